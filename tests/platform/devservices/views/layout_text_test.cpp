/*
 * Checks that ParseLayout and WriteLayout reverse each other, and that damaged text gives no
 * layout at all.
 */
#include "platform/devservices/views/layout_text.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

TEST(LayoutText, IsWrittenAsItWasRead)
{
    for (const std::wstring text : {
             L"WSL{0 }",
             L"KZTV{0 KZTB{1 WSL{0 }WSS{0 40%40%20 33 33 0 0 1}1 }70 KZTR{0 KZPL{0 0}60 WSCL{0 }40 }30 }",
             L"WSL{0 }KZF{0 KZPL{0 0}}-20 40 300 500",
         }) {
        const std::optional<Layout> layout = ParseLayout(text);
        ASSERT_TRUE(layout) << text;
        EXPECT_EQ(WriteLayout(*layout), text);
    }
}

TEST(LayoutText, AViewsStateMayHoldAnyCharacter)
{
    // Braces and spaces also build the layout text itself, so they have to be escaped in a state
    // or reading would stop at the wrong place.
    const std::wstring state = L" a;b,{c}~} ~";
    const auto layout = ParseLayout(WriteLayout({LayoutEntry{.code = L"WSS", .state = state}, {}}));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->docked->state, state);
}

TEST(LayoutText, DamagedTextIsNoLayout)
{
    // Ten thousand nested views that never close must end in a refusal and not in a stack
    // overflow.
    std::wstring bottomless;
    for (int depth = 0; depth < 10'000; ++depth)
        bottomless += L"KZTV{0 ";
    for (const wchar_t* text : {L"", L"WSL", L"WSL{0 ~", L"WSL{0 }WSS{0 }", L"KZTV{0 WSL{0 }}", L"WSL{99999999999 }",
                                L"KZF{0 WSL{0 }}1 2 3", bottomless.c_str()})
        EXPECT_FALSE(ParseLayout(text)) << text;
}

} // namespace
} // namespace kz
