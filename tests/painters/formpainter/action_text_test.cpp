// A button's action as text: the names and labels offered, the clicked script, and the arguments of its call.

#include "painters/formpainter/action_text.h"

#include <gtest/gtest.h>

namespace kz::form {
namespace {

TEST(ActionText, NamesAndLabels)
{
    EXPECT_EQ(ActionName(L"wf_add_order"), L"Wf_Add_Order");
    EXPECT_EQ(ArgumentLabel(L"a_dept_id"), L"A Dept Id:");
}

TEST(ActionText, TheStoredScriptGivesItsActionAndCall)
{
    const std::wstring script = ClickedScript(L"Close( parent )");
    EXPECT_EQ(script, L"on clicked;Close( parent )\r\nend on");
    EXPECT_EQ(CalledAction(script), L"Close");
    EXPECT_EQ(StoredCall(script), L"Close( parent )");
    EXPECT_EQ(CalledAction(L"event clicked;\r\nend event\r\n"), L"");
}

TEST(ActionText, ValuesKeepTheirQuotesAndStringsAreQuoted)
{
    EXPECT_EQ(CallValues(L"Wf_Add( 1, \"x y\", 3 )"), (std::vector<std::wstring>{L"1", L"\"x y\"", L"3"}));
    EXPECT_EQ(CallValues(L"Wf_Add()"), std::vector<std::wstring>{});
    constexpr std::pair<const wchar_t*, const wchar_t*> kStrings[] = {
        {L"abc", L"\"abc\""},      {L"'abc'", L"'abc'"},       {L"\"abc", L"\"abc\""},
        {L"  abc ", L"\"  abc\""}, {L" 'abc'", L"\" 'abc'\""}, {L"", L"\"\""},
    };
    for (const auto& [typed, expected] : kStrings)
        EXPECT_EQ(StringArgument(typed), expected) << typed;
    EXPECT_EQ(CallText(L"Wf_Add", {L"1", L"\"x\""}), L"Wf_Add( 1, \"x\" )");
}

} // namespace
} // namespace kz::form
