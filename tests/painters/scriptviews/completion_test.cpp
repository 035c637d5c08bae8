// Code completion in the real IDE.
#include "kz/shared/profile.h"
#include "tests/harness/input.h"
#include "tests/painters/scriptviews/script_painter.h"

namespace kz::test {
namespace {

using Completion = ScriptPainterTest;

constexpr wchar_t kMembers[] = L"type variables\nlong il_open\nprivate long il_secret\nend variables\n"
                               L"forward prototypes\npublic subroutine of_put (long a, string b)\nend prototypes\n"
                               L"public subroutine of_put (long a, string b);\nend subroutine\n";

TEST_F(Completion, OffersTheVisibleMembersAndLeadsThroughTheArguments)
{
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", kMembers));
    m_workspace.Write(L"w_child.srw", DescendantWindowSource(L"w_child", L"w_main"));
    // On, with properties and functions; after a dot, properties, instance variables, functions and events.
    shr_ProfilePutString(L"Window", L"AutoScript", std::to_wstring(0x8110).c_str());
    shr_ProfilePutString(L"Window", L"AutoScriptType", L"7");
    Open(L"w_child.srw");
    m_ide.Command(cmd::EditScript);
    TypeIntoEditor(L"this.");
    m_ide.Command(cmd::ActivateAutoScript);
    for (const wchar_t* member : {L"il_open", L"title", L"cb_1", L"of_put (", L"resize ("})
        EXPECT_NE(RowStartingWith(Popup(), member), L"") << member;
    EXPECT_EQ(RowStartingWith(Popup(), L"il_secret"), L"");

    // Characters that share a code with the keys that steer the list are typed, not taken.
    Type(L"&!\"#$");
    EXPECT_EQ(Editor().Text(), L"this.&!\"#$");
    for (int typed = 0; typed < 5; ++typed)
        Press(VK_BACK);
    Press(VK_SPACE, {VK_CONTROL});
    Type(L"of_");
    SaveScreenshot(L"completion_list");
    Type(L"\t1");
    m_ide.Command(cmd::NextMarker);
    Type(L"''");
    EXPECT_EQ(Editor().Text(), L"this.of_put( 1, '')");
}

TEST_F(Completion, FollowsLocalsAndChains)
{
    OpenWindow(kMembers);
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"il_sec", L"ret"},
        {L"w_main lw_other; lw_oth", L"er"},
        {L"w_main lw; lw.cb_1.tabor", L"der"},
        {L"message.stringp", L"arm"},
        {L"// il_sec", L""},
        {L"super.il_sec", L"ret"},
    };
    for (const auto& [typed, added] : cases) {
        m_ide.Command(cmd::SelectAll);
        TypeIntoEditor(typed);
        m_ide.Command(cmd::ActivateAutoScript);
        EXPECT_EQ(Editor().Text(), typed + added);
    }
}

TEST_F(Completion, OffersStatementTemplatesOnceTheOptionIsOn)
{
    OpenWindow();
    m_ide.Command(cmd::PainterOptions);
    const Control options = WaitForDialog(L"OK");
    options.OfClass(WC_TABCONTROLW).Select(L"AutoScript");
    options.WithText(L"Statement Templates").SetChecked(true);
    SaveScreenshot(L"autoscript_options");
    options.Push(L"OK");

    TypeIntoEditor(L"choose");
    m_ide.Command(cmd::ActivateAutoScript);
    EXPECT_EQ(Popup().Items().size(), 2u);
    Type(L"\n7");
    EXPECT_TRUE(Contains(Editor().Text(), L"choose case 7\r\n"));

    // A blank ends the typed name: the list closes, though templates go on with one ("do until", "do while").
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"do");
    m_ide.Command(cmd::ActivateAutoScript);
    const Control templates = Popup();
    EXPECT_GT(templates.Items().size(), 1u);
    Type(L" ");
    EXPECT_BECOMES(IsWindow(templates) && IsWindowVisible(templates), false);

    // The only statement that fits is put in selected, so that one key takes it back.
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"do u");
    m_ide.Command(cmd::ActivateAutoScript);
    EXPECT_TRUE(Contains(Editor().Text(), L"do until "));
    Press(VK_DELETE);
    EXPECT_EQ(Editor().Text(), L"do u");
}

} // namespace
} // namespace kz::test
