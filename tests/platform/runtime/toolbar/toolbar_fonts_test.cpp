#include "kz/runtime/toolbar.h"

#include <gtest/gtest.h>

#include "support/handles.h"

namespace kz::test {
namespace {

using UniqueWindow = Unique<HWND, DestroyWindow>;

constexpr LONG kPlainButton = 24;

// A label's line is a quarter higher than its font.
LONG LabelLine(int height)
{
    return std::abs(height) * 5 / 4;
}

class ToolbarFonts : public ::testing::Test {
protected:
    ToolbarFonts()
        : m_frame(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr)),
          m_manager(vm_ToolbarCreate(m_frame.get(), nullptr, 0))
    {
        vm_ToolbarShowText(m_manager, TRUE);
    }
    ~ToolbarFonts() override { vm_ToolbarDestroy(m_manager); }

    SIZE Button() const
    {
        SIZE size{};
        vm_ToolbarGetButtonSize(m_manager, &size);
        return size;
    }

    UniqueWindow m_frame;
    fn_toolthis* m_manager;
};

// The flat look labels its buttons in its own font once it has one; the manager's font is the classic look's.
TEST_F(ToolbarFonts, TheContemporaryLookLabelsInItsOwnFont)
{
    vm_ToolbarSetFont(m_manager, L"Tahoma", -12, nullptr);
    EXPECT_EQ(Button().cy, kPlainButton + LabelLine(-12));
    vm_ToolbarSetContemporary(m_manager, RGB(200, 200, 200), RGB(0, 0, 255));
    EXPECT_EQ(Button().cy, kPlainButton + LabelLine(-12)) << "no font of its own yet";
    vm_ToolbarSetContemporaryFont(m_manager, L"Small Fonts", -8);
    EXPECT_EQ(Button().cy, kPlainButton + LabelLine(-8));
    vm_ToolbarSetFont(m_manager, L"Tahoma", -20, nullptr);
    EXPECT_EQ(Button().cy, kPlainButton + LabelLine(-8)) << "the manager's font does not label flat buttons";
}

// Buttons with text make room for the sample in the font that labels them, and keep it when the font changes.
TEST_F(ToolbarFonts, ButtonsMakeRoomForTheSampleLabel)
{
    vm_ToolbarSetFont(m_manager, L"Tahoma", -9, nullptr);
    const LONG eightLetters = Button().cx;
    EXPECT_EQ(eightLetters, 4 * LabelLine(-9));

    vm_ToolbarSetFont(m_manager, L"Tahoma", -9, L"A label much wider than eight letters");
    const LONG sampled = Button().cx;
    EXPECT_GT(sampled, 2 * eightLetters);
    vm_ToolbarSetFont(m_manager, L"Tahoma", -18, nullptr);
    EXPECT_GT(Button().cx, sampled + sampled / 2) << "the sample is kept and measured in the new font";
    vm_ToolbarSetContemporary(m_manager, RGB(200, 200, 200), RGB(0, 0, 255));
    vm_ToolbarSetContemporaryFont(m_manager, L"Tahoma", -9);
    EXPECT_EQ(Button().cx, sampled);
}

} // namespace
} // namespace kz::test
