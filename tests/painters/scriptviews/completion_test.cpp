// Code completion in the real IDE.
#include "kz/shared/profile.h"
#include "kz/shell/util.h"
#include "painters/scriptviews/script_resources.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/painters/scriptviews/script_painter.h"

namespace kz::test {
namespace {

class Completion : public ScriptPainterTest {
protected:
    // As the options page leaves the settings when it is first confirmed.
    static void TurnCompletionOn()
    {
        shr_ProfilePutString(L"Window", L"AutoScript", std::to_wstring(0x875F).c_str());
        shr_ProfilePutString(L"Window", L"AutoScriptType", std::to_wstring(0x67C7).c_str());
    }

    // Does not wait: the command has run when it returns.
    bool PopupShown() const
    {
        return std::ranges::any_of(TopLevelWindows(), [this](const Control& window) {
            return window != HWND{m_ide.Frame()} && IsWindowVisible(window) && !window.AllOfClass(L"ListBox").empty();
        });
    }

    // Types the text on an empty script and asks for completion.
    void Complete(std::wstring_view typed)
    {
        m_ide.Command(cmd::SelectAll);
        TypeIntoEditor(typed);
        m_ide.Command(cmd::ActivateAutoScript);
    }

    // Types each text into its script, expects what completion adds to it, and empties the script again.
    struct Typed {
        const wchar_t* object;
        const wchar_t* script;
        const wchar_t* typed;
        const wchar_t* added;
    };
    void ExpectCompleted(std::initializer_list<Typed> cases)
    {
        for (const auto& [object, script, typed, added] : cases) {
            Choose(object, script);
            Complete(typed);
            EXPECT_EQ(Editor().Text(), std::wstring(typed) + added) << object << L"." << script << L": " << typed;
            if (PopupShown())
                Press(VK_ESCAPE);
            // A half-written script could not be left.
            m_ide.Command(cmd::SelectAll);
            Press(VK_DELETE);
        }
    }
};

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
    TurnCompletionOn();
    OpenWindow(kMembers);
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"il_sec", L"ret"},
        {L"w_main lw_other; lw_oth", L"er"},
        {L"w_main lw; lw.cb_1.tabor", L"der"},
        {L"message.stringp", L"arm"},
        {L"// il_sec", L""},
        {L"super.il_sec", L"ret"},
        // Inside brackets the chain starts afresh; a comment, a brace or a word between a dot and the name breaks
        // it, and so does a step that names nothing.
        {L"this.of_put(il_sec", L"ret"},
        {L"this./* c */il_sec", L""},
        {L"{ il_sec", L""},
        {L"this.post of_p", L""},
        {L"this.il_nothing.tabor", L""},
    };
    for (const auto& [typed, added] : cases) {
        Complete(typed);
        EXPECT_EQ(Editor().Text(), typed + added);
    }
}

TEST_F(Completion, IsOffUntilTheOptionsAreConfirmed)
{
    OpenWindow(kMembers);
    Complete(L"this.");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Editor().Text(), L"this.");

    m_ide.Command(cmd::PainterOptions);
    const Control options = WaitForDialog(L"OK");
    options.OfClass(WC_TABCONTROLW).Select(L"AutoScript");
    options.Push(L"OK");
    Complete(L"this.");
    EXPECT_NE(RowStartingWith(Popup(), L"il_open"), L"");
}

// The AutoScript page checks "Methods" by the functions' bit alone, writes the bits of its boxes, reads the delay from
// the digits that the edit's first nine characters begin with, and keeps the sheet open for a delay out of range.
TEST_F(Completion, TheAutoScriptPageWritesItsBitsAndRefusesADelayOutOfRange)
{
    OpenWindow();
    const auto stored = [](const wchar_t* section, const wchar_t* key) { return shr_ProfileGetInt(section, key, -1); };
    const auto openPage = [&] {
        m_ide.Command(cmd::PainterOptions);
        const Control options = WaitForDialog(L"OK");
        options.OfClass(WC_TABCONTROLW).Select(L"AutoScript");
        return std::pair{options, Control(reinterpret_cast<HWND>(options.Send(PSM_GETCURRENTPAGEHWND)))};
    };
    struct Case {
        int autoScript;
        bool methods;
        const wchar_t* delay;
        int written; // AutoScript as the page writes it back
        int writtenDelay;
    };
    for (const Case& each : {Case{0x0200, false, L"12abc", 0x0400, 12}, Case{0x0100, true, L"0000000015", 0x8700, 1}}) {
        shr_ProfilePutString(L"Window", L"AutoScript", std::to_wstring(each.autoScript).c_str());
        const auto [options, page] = openPage();
        EXPECT_EQ(page.Item(autoscript_page::Methods).IsChecked(), each.methods);
        for (const wchar_t* refused : {L"0", L"1501", L"abc"}) {
            page.Item(autoscript_page::Delay).SetText(refused);
            options.Push(L"OK");
            EXPECT_TRUE(Contains(AnswerDialog(L"Delay must be between 1 to 1500"), L"AutoScript")) << refused;
            EXPECT_TRUE(IsWindow(options));
        }
        page.Item(autoscript_page::Delay).SetText(each.delay);
        options.Push(L"OK");
        EXPECT_BECOMES(IsWindow(options), FALSE);
        EXPECT_EQ(stored(L"Window", L"AutoScript"), each.written);
        EXPECT_EQ(stored(L"kz", L"AutoScriptDelay"), each.writtenDelay);
    }
    // With nothing after a dot nor without context checked, the type mask is the bits always written.
    const auto [options, page] = openPage();
    for (const int box :
         {autoscript_page::DotProperties, autoscript_page::DotInstance, autoscript_page::DotMethods,
          autoscript_page::NoContextArguments, autoscript_page::NoContextLocals, autoscript_page::NoContextInstance,
          autoscript_page::NoContextProperties, autoscript_page::NoContextMethods})
        page.Item(box).SetChecked(false);
    page.Item(autoscript_page::Delay).SetText(L"1500");
    options.Push(L"OK");
    EXPECT_BECOMES(IsWindow(options), FALSE);
    EXPECT_EQ(stored(L"Window", L"AutoScriptType"), 0x6000);
    EXPECT_EQ(stored(L"kz", L"AutoScriptDelay"), 1500);
}

// The list holds every member that goes on from the typed name, and follows the typing from the first of them.
TEST_F(Completion, TheListOffersEveryFittingMemberAndSelectsTheFirst)
{
    TurnCompletionOn();
    OpenWindow(kMembers);
    Complete(L"this.");
    const Control members = Popup();
    for (const wchar_t* member : {L"il_open", L"il_secret", L"title", L"titlebar", L"of_put (", L"resize ("})
        EXPECT_NE(RowStartingWith(members, member), L"") << member;
    EXPECT_EQ(members.Send(LB_GETCURSEL), 0);
    Type(L"tit");
    EXPECT_BECOMES(ToLower(members.SelectedItem()), L"title");
    Press(VK_ESCAPE);

    Complete(L"il_");
    EXPECT_EQ(Popup().Items(), (std::vector<std::wstring>{L"il_open", L"il_secret"}));
    EXPECT_EQ(Popup().SelectedItem(), L"il_open");
    Press(VK_ESCAPE);

    // After a blank there is nothing to go on from: the object's members, the script's locals and its functions.
    Complete(L"long ll_here\nil_open = ");
    const Control everything = Popup();
    for (const wchar_t* member : {L"ll_here", L"il_open", L"title", L"of_put ("})
        EXPECT_NE(RowStartingWith(everything, member), L"") << member;
    Press(VK_ESCAPE);

    // A variable declared a moment ago is offered at once.
    m_ide.Command(cmd::SelectAll);
    Press(VK_DELETE);
    m_ide.Command(cmd::GoToInstanceVariables);
    TypeIntoEditor(L"");
    Press(VK_END, {VK_CONTROL});
    Type(L"\nlong il_other");
    m_ide.Command(cmd::EditScript);
    Choose(L"w_main", L"open");
    for (const wchar_t* typed : {L"il_", L"this.il_"}) {
        Complete(typed);
        EXPECT_EQ(Popup().Items(), (std::vector<std::wstring>{L"il_open", L"il_other", L"il_secret"})) << typed;
        Press(VK_ESCAPE);
    }
}

// The list that follows the typing stays open while the sheet that holds the script moves.
TEST_F(Completion, TheListStaysOpenWhenTheSheetMoves)
{
    TurnCompletionOn();
    OpenWindow(kMembers);
    Complete(L"this.");
    const Control members = Popup();
    const HWND sheet = m_ide.Sheet();
    const RECT before = ScreenRect(sheet);
    RECT bounds = before;
    MapWindowPoints(nullptr, GetParent(sheet), reinterpret_cast<POINT*>(&bounds), 2);
    SetWindowPos(sheet, nullptr, bounds.left + 12, bounds.top + 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_ide.Settle();
    ASSERT_EQ(ScreenRect(sheet).left, before.left + 12);
    EXPECT_FALSE(Eventually([&] { return !IsWindow(members) || !IsWindowVisible(members); }, 1000));
    Press(VK_ESCAPE);
}

// In a control's script a name means the control's member before the window's, as the compiler reads it.
TEST_F(Completion, AControlsMemberStandsInFrontOfTheWindowsOfTheSameName)
{
    TurnCompletionOn();
    OpenWindow(L"type variables\nsinglelineedit text\nlong il_open\nend variables\n", L"event clicked;\nend event\n");
    ExpectCompleted({
        {L"w_main", L"open", L"text.passw", L"ord"},
        {L"w_main", L"open", L"flatst", L""},
        {L"cb_1", L"clicked", L"flatst", L"yle"},
        {L"cb_1", L"clicked", L"text.passw", L""},
        {L"cb_1", L"clicked", L"parent.text.passw", L"ord"},
        {L"cb_1", L"clicked", L"il_op", L"en"},
        {L"w_main", L"open", L"il_op", L"en"},
    });
}

// An argument is offered by its name, without a type, so nothing follows it after a dot; an array has members only
// once it is indexed, and then those of its element.
TEST_F(Completion, AnArgumentHasNoMembersAndAnArrayOnlyThoseOfItsElements)
{
    TurnCompletionOn();
    OpenWindow(L"type variables\nsinglelineedit iw_edits[2]\nend variables\n"
               L"forward prototypes\npublic subroutine of_take (singlelineedit ae)\nend prototypes\n"
               L"public subroutine of_take (singlelineedit ae);\nend subroutine\n");
    ExpectCompleted({
        {L"w_main", L"open", L"iw_edits[1].passw", L"ord"},
        {L"w_main", L"open", L"this.iw_edits[2].passw", L"ord"},
        {L"w_main", L"open", L"iw_edits.passw", L""},
        {L"(Functions)", L"of_take ", L"ae.passw", L""},
        {L"(Functions)", L"of_take ", L"iw_edits[1].passw", L"ord"},
    });
}

TEST_F(Completion, OffersStatementTemplatesOnceTheOptionIsOn)
{
    // Without lower case a statement goes in in capitals, after the letters typed as they were typed.
    shr_ProfilePutString(kProfileSection, L"PasteLowercase", L"0");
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
    EXPECT_TRUE(Contains(Editor().Text(), L"choose CASE 7\r\n"));
    shr_ProfilePutString(kProfileSection, L"PasteLowercase", L"1");

    // A blank ends the typed name: the list closes, though templates go on with one ("do until", "do while").
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"do");
    m_ide.Command(cmd::ActivateAutoScript);
    const Control templates = Popup();
    EXPECT_GT(templates.Items().size(), 1u);
    Type(L" ");
    EXPECT_BECOMES(IsWindow(templates) && IsWindowVisible(templates), false);

    // The only statement that fits is put in selected, so that one key takes it back; an indented one too.
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"\tdo w");
    m_ide.Command(cmd::ActivateAutoScript);
    EXPECT_TRUE(Contains(Editor().Text(), L"\tdo while /*condition*/\r\n\t\t/*statementblock*/"));
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"do u");
    m_ide.Command(cmd::ActivateAutoScript);
    EXPECT_TRUE(Contains(Editor().Text(), L"do until "));
    Press(VK_DELETE);
    EXPECT_EQ(Editor().Text(), L"do u");
}

} // namespace
} // namespace kz::test
