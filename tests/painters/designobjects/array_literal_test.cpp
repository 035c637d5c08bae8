/*
 * Checks how list literals in braces are read as texts and numbers; ItemsOf copies the parsed
 * items into plain strings, so that whole lists can be compared, empty and unclosed ones included.
 */
#include "painters/designobjects/control_services.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

Texts ItemsOf(std::wstring_view literal)
{
    Texts items;
    for (const ControlText& item : KZWS_ParseItemList(literal))
        items.emplace_back(item.c_str());
    return items;
}

TEST(ArrayLiteral, ReadsTextsAndStopsAtTheEnd)
{
    // A tilde escapes what follows it: ~" gives a quote, ~t a tab and ~~ one tilde; an empty text
    // still counts as an item.
    EXPECT_EQ(ItemsOf(LR"({"a", "b~"c~t~~",""})"), (Texts{L"a", L"b\"c\t~", L""}));
    EXPECT_EQ(ItemsOf(L"{\"open~"), Texts{L"open"});
    EXPECT_EQ(ItemsOf(L"{}"), Texts{});
    // The x is no number and adds nothing, which leaves 4 and 12.
    EXPECT_EQ(KZWS_ParseIntList(L"{4, 12,x}").size(), 2u);
}

} // namespace
} // namespace kz::test
