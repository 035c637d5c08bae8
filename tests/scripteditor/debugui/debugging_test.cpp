// The debugger, used on a real application in the running IDE.
#include "kz/devservices/application.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "kz/runtime/toolbar.h"
#include "kz/scripteditor/debugger.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/shared/list_controls.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/target.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "platform/shared/font_page_ids.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/images.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/source_view.h"
#include "scripteditor/debugui/tree_view.h"
#include "scripteditor/editor/resources.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/screenshot.h"
#include "tests/scripteditor/debugui/debugger_driver.h"

#include <prsht.h>

namespace kz::test {
namespace {

// The local x of the open event hides the global one.
constexpr wchar_t kGlobals[] =
    L"global variables\nlong gl_totals[3], x = 40\nstring gs_tabbed = \"a~tb\"\nend variables\n\n";

constexpr wchar_t kOpenEvent[] = LR"(event open;long x, i
x = 1
x = f_double(x)
for i = 1 to 9
	x = x + i
next
gl_totals[1] = x
open(w_main)
end event
)";

constexpr wchar_t kFunction[] = LR"(global type f_double from function_object
end type

forward prototypes
global function long f_double (long n)
end prototypes

global function long f_double (long n);n = n * 2
return n
// gs_tabbed
end function
)";

constexpr wchar_t kWindowScripts[] = LR"(type variables
long il_parts[2]
end variables

event open;long shown = 7
title = string(shown) + " " + string(gl_totals[2]) + " " + string(il_parts[2])
u_note lu_note; lu_note = create u_note; lu_note.event ue_note()
end event
)";

// Its ancestor w_mid only inherits the open event of w_main.
constexpr wchar_t kLeafScript[] = L"event open;call super::open\nend event\n\n";

// Built on a system class that no painter of its own edits.
constexpr wchar_t kNote[] = L"global type u_note from exception\nevent ue_note ( )\nend type\n\n"
                            L"event ue_note;gl_totals[3] = 1\nend event\n";

constexpr wchar_t kButtonScript[] = LR"(event clicked;long zero;zero = 0
text = "Pushed"
text = string(1 / zero)
end event

public function string of_label ();string label = "Push"
return label
end function
)";

// The button of w_leaf takes its header over from w_mid's.
constexpr wchar_t kLeafButtonScript[] = L"event clicked;long zero;zero = 0\ntext = string(zero)\nend event\n";

// The IDE of this process is the one whose menus a test can read.
class Debugging : public ::testing::Test {
protected:
    static constexpr wchar_t kLayoutKey[] = L"Layout\\Default";

    static HostedIde& Start()
    {
        return HostedIde::Shared([](HostedIde& ide) {
            const SampleWorkspace sample(ide.Folder());
            std::wstring application = ApplicationSource(kOpenEvent);
            sample.Write(L"sample.sra", application.insert(application.rfind(L"global type sample"), kGlobals));
            sample.Write(L"f_double.srf", kFunction);
            sample.Write(L"u_note.sru", kNote);
            sample.Write(L"w_mid.srw", DescendantWindowSource(L"w_mid", L"w_main"));
            std::wstring leaf = DescendantWindowSource(L"w_leaf", L"w_mid");
            leaf.insert(leaf.find(L"type cb_1 from"), kLeafScript).append(kLeafButtonScript);
            sample.Write(L"w_leaf.srw", leaf);
            sample.Write(L"w_main.srw", WindowSource(L"w_main", kWindowScripts, kButtonScript));
            sample.Build();
            return sample.Arguments();
        });
    }

    void TearDown() override
    {
        m_ide.Command(cmd::DebugStop);
        m_debugger.ViewCommand(m_debugger.View(L"Breakpoints"), cmd::ClearAllItems);
        m_debugger.ViewCommand(m_debugger.View(L"Watch"), cmd::ClearAllItems);
        CloseAllSheets();
    }

    void CloseAllSheets() const
    {
        WaitFor(L"all sheets to close", [this] {
            m_ide.Command(cmd::CloseSheet);
            return m_ide.Sheets().empty();
        });
    }

    void OpenAndStopAt(int line) const
    {
        m_debugger.Open();
        m_debugger.ToggleStop(line);
        m_debugger.RunToStop(cmd::DebugStart);
    }

    void OpenScript(const Texts& path) const
    {
        const Control browser = m_debugger.View(L"Source Browser");
        for (size_t i = 0; i + 1 < path.size(); ++i)
            browser.Expand(path[i]);
        DoubleClickAt(browser.ItemPoint(path.back()));
    }

    // Stops in a sheet laid out with two source views and the source history.
    std::vector<Control> StopWithTwoSourceViews() const
    {
        m_ide.Run([](tagThis* context) {
            KZ_UtilPutRegStr(context, kLayoutKey, L"Debug",
                             L"KZTR{0 KZTV{0 PDS{1 }40 PDS{1 }30 KZTB{0 PDSH{0 }PDSB{0 }PDCS{0 }0 }30 }100 }");
        });
        OpenAndStopAt(3);
        return m_debugger.Sheet().AllOfClass(wed::kWindowClass);
    }

    void ShowOpenEventIn(const Control& source, const Control& history) const
    {
        source.Click();
        history.Select(L"sample.open");
        m_debugger.ViewCommand(history, cmd::OpenSource);
        EXPECT_BECOMES(EditControl(source).LineText(0), L"long x, i");
    }

    // The tests after it have the sheet's own layout again.
    void EndWithDefaultLayout() const
    {
        m_debugger.RunToEnd(cmd::DebugStop);
        CloseAllSheets();
        m_ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, kLayoutKey, L"Debug", nullptr); });
        m_debugger.Open();
    }

    // Without the argument of the open event, which never changes.
    Texts Locals() const
    {
        Texts locals = m_debugger.View(L"Local").Items();
        std::erase(locals, L"string commandline = \"\"");
        return locals;
    }
    Texts Frames() const { return m_debugger.View(L"Call Stack").Items(); }

    // Puts the mouse on the source at a line, from 1, and column; the tip follows the mouse itself, and asks for
    // its text when it shows.
    HWND ValueTipAt(int line, int column) const
    {
        const EditControl source(m_debugger.Source());
        source.SetCaret(line - 1, column);
        const POINT at = source.CaretPoint();
        MoveMouseTo(m_debugger.Source().ToScreen({at.x + 2, at.y + 2}));
        TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
        HWND tip = nullptr;
        while ((tip = FindWindowExW(nullptr, tip, L"KZTooltips16_100", nullptr))
               && !(SendMessageW(tip, TTM_ENUMTOOLSW, 0, AsParam(&tool)) && tool.hwnd == source.Window()))
            ;
        return tip;
    }

    // What the source view keeps for a line, from 1; all 0 for a line that never had a mark.
    PDLineMarks Marks(int line) const
    {
        const auto* marks = static_cast<const PDLineMarks*>(EditControl(m_debugger.Source()).LineData(line - 1));
        return marks ? *marks : PDLineMarks{0, 0, 0, 0};
    }

    HostedIde& m_ide = Start();
    DebuggerDriver m_debugger{m_ide};
};

TEST_F(Debugging, StepsMoveThroughLinesAndFrames)
{
    OpenAndStopAt(3);
    EXPECT_NE(m_debugger.Output().find(L"Debug started"), std::wstring::npos);
    EXPECT_EQ(Locals(), (Texts{L"long i = 0", L"long x = 1"}));

    m_debugger.RunToStop(cmd::StepIn);
    EXPECT_EQ(Frames(), (Texts{L"f_double.1", L"sample.open.3"}));
    EXPECT_EQ(Locals(), Texts{L"long n = 1"});
    // The executing frame keeps its picture; the frame chosen as the context has its own, and only while chosen.
    const Control stack = m_debugger.View(L"Call Stack");
    const auto images = [&] {
        std::vector<int> found;
        for (HTREEITEM item = TreeView_GetRoot(stack); item; item = TreeView_GetNextSibling(stack, item)) {
            TVITEMW request{.mask = TVIF_IMAGE, .hItem = item};
            found.push_back(TreeView_GetItem(stack, &request) ? request.iImage : -1);
        }
        return found;
    };
    constexpr int kExecuting = static_cast<int>(FrameImage::Executing);
    DoubleClickAt(stack.ItemPoint(L"sample.open.3"));
    EXPECT_EQ(m_debugger.CaretLine(), 3);
    EXPECT_EQ(Locals().size(), 2u);
    EXPECT_EQ(images(), (std::vector{kExecuting, static_cast<int>(FrameImage::Context)}));
    DoubleClickAt(stack.ItemPoint(L"f_double.1"));
    EXPECT_BECOMES(images(), (std::vector{kExecuting, I_IMAGENONE}));
    DoubleClickAt(stack.ItemPoint(L"sample.open.3"));
    EXPECT_BECOMES(Locals().size(), 2u);

    m_debugger.RunToStop(cmd::StepOut);
    ASSERT_EQ(Frames().size(), 1u);
    m_debugger.PutCaretOn(7);
    m_debugger.RunToStop(cmd::RunToCursor);
    EXPECT_EQ(Locals().back(), L"long x = 47");
    m_debugger.PutCaretOn(2);
    m_debugger.RunToStop(cmd::SetNextStatement);
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_EQ(Frames(), Texts{L"sample.open.3"});
    EXPECT_EQ(Locals().back(), L"long x = 1");

    m_debugger.RunToEnd(cmd::DebugStop);
    EXPECT_TRUE(m_debugger.Output().ends_with(L"Debug stopped by user"));
    EXPECT_TRUE(Locals().empty());
    m_debugger.RunToStop(cmd::DebugStart);
    EXPECT_EQ(m_debugger.CaretLine(), 3);
}

TEST_F(Debugging, ResumingFromAnOuterFrameShowsTheExecutingOneAgain)
{
    OpenAndStopAt(3);
    m_debugger.RunToStop(cmd::StepIn);
    DoubleClickAt(m_debugger.View(L"Call Stack").ItemPoint(L"sample.open.3"));
    const EditControl source(m_debugger.Source());
    EXPECT_BECOMES(source.LineText(0), L"long x, i");
    m_ide.Command(cmd::DebugContinue);
    WaitForWindow(L"7 0 0");
    EXPECT_BECOMES(source.LineText(0), L"n = n * 2");
}

TEST_F(Debugging, TheSheetsKeysWorkAtAStop)
{
    OpenAndStopAt(3);
    m_debugger.Source().Click();
    Press(VK_F8);
    EXPECT_EQ(Frames(), (Texts{L"f_double.1", L"sample.open.3"}));
    Press(VK_F8, {VK_SHIFT});
    EXPECT_EQ(Frames(), Texts{L"sample.open.4"});
    Press(VK_F10);
    EXPECT_EQ(Frames(), Texts{L"sample.open.5"});
    // Ctrl+C is Continue at a stop, even with text selected in the source.
    const EditControl source(m_debugger.Source());
    source.SelectLine(1);
    ASSERT_TRUE(source.HasSelection());
    Press('C', {VK_CONTROL});
    WaitForWindow(L"7 0 0");
    EXPECT_FALSE(m_debugger.IsStopped());
}

TEST_F(Debugging, TheTitleNamesTheScriptAtAStopAndTheApplicationWhileItRuns)
{
    OpenAndStopAt(3);
    const std::wstring atStop = m_debugger.Sheet().Text();
    EXPECT_NE(atStop.find(L"open"), std::wstring::npos) << atStop;
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_EQ(m_debugger.Sheet().Text(), atStop);
    m_debugger.Source().Click();
    Press('C', {VK_CONTROL});
    WaitForWindow(L"7 0 0");
    std::wstring library;
    m_ide.Run([&](tagThis*) { library = KZ_GetKzThis()->appRecord->library; });
    EXPECT_EQ(m_debugger.Sheet().Text(), L"Debugger - " + library);
    // While the application runs on, the frame that made way for it shows nothing of the stop.
    m_ide.Frame().Send(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_EQ(Frames(), Texts{});
    // The variables views keep the values of the stop, greyed until the next one; so they are read without taking
    // the focus.
    const Control local = m_debugger.Sheet().Find(L"the Local view", [](const Control& each) {
        return each.ClassName() == kSharedTreeClass && WindowText(GetParent(GetParent(each))) == L"Local";
    });
    EXPECT_FALSE(local.IsEnabled());
    EXPECT_EQ(local.Items(), (Texts{L"long i = 0", L"long x = 2", L"string commandline = \"\""}));
}

// The frame makes way for the application and comes forward at each stop, but in the place and size the user gave it.
TEST_F(Debugging, AtAStopAndAfterTheRunTheFrameIsWhereTheUserLeftIt)
{
    const Control frame = m_ide.Frame();
    const RECT before = ScreenRect(frame);
    // Maximized once, as at a first start, and then restored.
    frame.Send(WM_SYSCOMMAND, SC_MAXIMIZE);
    frame.Send(WM_SYSCOMMAND, SC_RESTORE);
    MoveWindow(frame, 30, 40, 800, 600, TRUE);
    constexpr RECT kLeft{30, 40, 830, 640};
    const auto asLeft = [&] {
        const RECT now = ScreenRect(frame);
        return !IsIconic(frame) && !IsZoomed(frame) && EqualRect(&now, &kLeft);
    };

    OpenAndStopAt(3);
    EXPECT_TRUE(asLeft()) << "at the stop";
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_TRUE(asLeft()) << "after a step";
    m_debugger.Source().Click();
    Press('C', {VK_CONTROL});
    const Control application = WaitForWindow(L"7 0 0");
    application.Post(WM_CLOSE);
    WaitFor(L"the run to end", [&] { return !IsWindow(application) && !m_debugger.IsStopped(); });
    EXPECT_EVENTUALLY(asLeft());
    MoveWindow(frame, before.left, before.top, before.right - before.left, before.bottom - before.top, TRUE);
}

TEST_F(Debugging, ASecondDebuggerIsRefused)
{
    m_debugger.Open();
    m_ide.Command(cmd::Debug);
    AnswerDialog(L"There is already an instance of the Debugger");
    EXPECT_EQ(m_ide.Sheets().size(), 1u);
}

TEST_F(Debugging, DoubleClickingALineSetsAndClearsItsStop)
{
    m_debugger.Open();
    m_debugger.PutCaretOn(3);
    const EditControl source(m_debugger.Source());
    const POINT onLine = source.CaretPoint();
    const POINT inWord = m_debugger.Source().ToScreen({onLine.x + 12, onLine.y + 4});
    DoubleClickAt(inWord);
    EXPECT_BECOMES(m_debugger.View(L"Breakpoints").Items(), Texts{L"sample.open.3 "});
    // The list is the shared library's.
    EXPECT_EQ(m_debugger.View(L"Breakpoints").ClassName(), kSharedListClass);
    EXPECT_EQ(source.SelectedText(), L"");
    DoubleClickAt(inWord);
    EXPECT_BECOMES(m_debugger.View(L"Breakpoints").Items(), Texts{});
}

// The margin shows the stops of the shown script that were made in the view's target.
TEST_F(Debugging, TheMarginMarksTheStopsOfTheShownScriptInItsTarget)
{
    m_debugger.Open();
    m_debugger.ToggleStop(3);
    EXPECT_BECOMES(Marks(3).breakpoint, 1);
    EXPECT_EQ(Marks(3).enabled, 1);
    EXPECT_EQ(Marks(3).valid, 1);
    // Another target's block: the stop keeps it only to be told apart.
    alignas(tagThis) static std::byte elsewhere[sizeof(tagThis)];
    m_ide.Run([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        SourceLocation open;
        TextId error = 0;
        PD_SourceMapping_ParseLocationString(L"sample.open.5", &open.owner, &open.script, &open.line, &error,
                                             context->session);
        static_cast<PDDebugger*>(context->debugging)
            ->Stops()
            .List()
            .AddStop(open.owner, open.script, open.line, TRUE, 0, nullptr, 0, reinterpret_cast<tagThis*>(elsewhere),
                     TRUE);
    });
    EXPECT_BECOMES(m_debugger.View(L"Breakpoints").Items().size(), 2u);
    EXPECT_EQ(Marks(5).breakpoint, 0);

    // The drag and drop service finds the view under its own id.
    m_ide.Run([](tagThis*) {
        for (PDView* view : static_cast<PDDebugger*>(KZ_GetKzThis()->debugging)->Views()) {
            ComPtr<IUnknown> asked, identity;
            view->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf()));
            const HRESULT answer =
                view->QueryInterface(__uuidof(IDragDropService), reinterpret_cast<void**>(asked.GetAddressOf()));
            EXPECT_EQ(SUCCEEDED(answer), view->Code() == L"PDS") << std::wstring(view->Code());
            if (SUCCEEDED(answer)) {
                EXPECT_EQ(asked.Get(), identity.Get());
            }
        }
    });

    // Switched off at the caret, and off again as the engine gave it back.
    m_debugger.PutCaretOn(3);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::SwitchStopAtCaret);
    EXPECT_BECOMES(Marks(3).enabled, 0);
    EXPECT_EQ(Marks(3).breakpoint, 1);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::ToggleStopAtCaret);
    EXPECT_BECOMES(Marks(3).breakpoint, 0);
    m_debugger.ViewCommand(m_debugger.View(L"Breakpoints"), cmd::ClearAllItems);

    // A stop in another script leaves this margin as it is, and is marked once its script is shown.
    m_ide.Command(cmd::Breakpoints);
    const Control dialog = WaitForDialog(L"Edit Breakpoints");
    dialog.Push(L"New");
    dialog.Item(stops_page::Location).SetText(L"f_double.2");
    dialog.Push(L"OK");
    EXPECT_BECOMES(m_debugger.View(L"Breakpoints").Items(), Texts{L"f_double.2 "});
    EXPECT_EQ(Marks(2).breakpoint, 0);
    OpenScript({L"Functions", L"f_double"});
    EXPECT_BECOMES(EditControl(m_debugger.Source()).LineText(0), L"n = n * 2");
    EXPECT_EQ(Marks(2).breakpoint, 1);
}

// The current line is marked where the stop is shown: at the stop, by Current Location and by the history, but not
// when the stopped script is opened from elsewhere.
TEST_F(Debugging, TheCurrentLineIsMarkedWhereTheStopIsShown)
{
    OpenAndStopAt(3);
    const EditControl source(m_debugger.Source());
    EXPECT_EQ(Marks(3).currentLine, 1);
    OpenScript({L"Functions", L"f_double"});
    EXPECT_BECOMES(source.LineText(0), L"n = n * 2");
    EXPECT_EQ(Marks(1).currentLine, 0);
    OpenScript({L"Application", L"sample", L"sample.open"});
    EXPECT_BECOMES(source.LineText(0), L"long x, i");
    EXPECT_EQ(Marks(3).currentLine, 0);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::CurrentLocation);
    EXPECT_BECOMES(Marks(3).currentLine, 1);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::HistoryBack);
    EXPECT_BECOMES(source.LineText(0), L"n = n * 2");
    m_debugger.ViewCommand(m_debugger.Source(), cmd::HistoryForward);
    EXPECT_BECOMES(Marks(3).currentLine, 1);
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_EQ(Marks(3).currentLine, 0);
    EXPECT_EQ(Marks(4).currentLine, 1);
}

// Switching the stop at the caret reaches the running application both ways.
TEST_F(Debugging, SwitchingTheStopAtTheCaretReachesTheRun)
{
    m_debugger.Open();
    m_debugger.ToggleStop(5);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::SwitchStopAtCaret);
    m_debugger.ToggleStop(3);
    m_debugger.RunToStop(cmd::DebugStart);
    m_debugger.PutCaretOn(5);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::SwitchStopAtCaret);
    EXPECT_BECOMES(Marks(5).enabled, 1);
    m_debugger.RunToStop(cmd::DebugContinue);
    EXPECT_EQ(Frames(), Texts{L"sample.open.5"});
    EXPECT_EQ(Locals().back(), L"long x = 2");
    SaveScreenshot(L"debugger-source-marks");
    m_debugger.ViewCommand(m_debugger.Source(), cmd::SwitchStopAtCaret);
    EXPECT_BECOMES(Marks(5).enabled, 0);
    m_ide.Command(cmd::DebugContinue);
    WaitForWindow(L"7 0 0");
    EXPECT_FALSE(m_debugger.IsStopped());
}

TEST_F(Debugging, AStopSavedDisabledFiresOnceItIsEnabled)
{
    m_debugger.Open();
    m_debugger.ToggleStop(7);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::SwitchStopAtCaret);
    CloseAllSheets();

    m_debugger.Open();
    EXPECT_EQ(m_debugger.View(L"Breakpoints").Items(), Texts{L"sample.open.7 "});
    m_debugger.PutCaretOn(7);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::SwitchStopAtCaret);
    m_debugger.RunToStop(cmd::DebugStart);
    EXPECT_EQ(Frames(), Texts{L"sample.open.7"});
}

TEST_F(Debugging, TheProgramUsesEditedValues)
{
    m_debugger.Open();
    OpenScript({L"Windows", L"w_main", L"w_main.open"});
    m_debugger.ToggleStop(2);
    m_debugger.RunToStop(cmd::DebugStart);
    m_debugger.SetVariable(m_debugger.View(L"Local"), L"long shown = 7", L"8");
    for (const auto& [view, array] : {std::pair(L"Global", L"gl_totals"), {L"Instance", L"il_parts"}}) {
        const Control tree = m_debugger.View(view);
        const Texts items = tree.Items();
        tree.Expand(*std::ranges::find_if(items, [&](auto& item) { return item.find(array) != item.npos; }));
        m_debugger.SetVariable(tree, L"long [2] = 0", L"5");
        // The opened array stays open; its elements are made anew.
        EXPECT_BECOMES(std::ranges::count(tree.Items(), L"long [2] = 5"), 1);
    }
    m_ide.Command(cmd::DebugContinue);
    WaitForWindow(L"8 5 5").Post(WM_CLOSE);
    m_debugger.RunToEnd(cmd::Nothing);
    EXPECT_TRUE(m_debugger.Output().ends_with(L"Debug stopped because process ended"));
}

TEST_F(Debugging, AWatchFollowsTheStepsAndIsKept)
{
    OpenAndStopAt(3);
    m_debugger.AddWatch(L"x + 1");
    // An expression has no type, so its name alone follows the blank that would have come after one.
    EXPECT_EQ(m_debugger.View(L"Watch").Items(), Texts{L" x + 1 = 2"});
    // At a stop, an expression with no value there is not added.
    m_debugger.AddWatch(L"no_such_variable + 1");
    m_ide.Settle();
    EXPECT_EQ(m_debugger.View(L"Watch").Items(), Texts{L" x + 1 = 2"});
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_EQ(m_debugger.View(L"Watch").Items(), Texts{L" x + 1 = 3"});

    m_debugger.FocusSource();
    EditControl(m_debugger.Source()).SendText(wed::Find, L"x + i");
    m_ide.Command(cmd::QuickWatch);
    const Control quick = WaitForDialog(L"QuickWatch");
    EXPECT_EQ(quick.Item(quick_watch::Tree).Items(), Texts{L" x + i = 2"});
    quick.Push(L"Add Watch");

    // An edited watch comes back as a new one, at the end; a text with no value here changes nothing.
    const Control watch = m_debugger.View(L"Watch");
    for (const wchar_t* edited : {L"no_such_variable", L"x + 2"}) {
        watch.Select(L" x + 1 = 3");
        m_debugger.ViewCommand(watch, cmd::EditExpression);
        const Control dialog = WaitForDialog(L"Edit Expression");
        dialog.Item(new_expression::Expression).SetText(edited);
        dialog.Push(L"OK");
        EXPECT_EVENTUALLY(!IsWindow(dialog));
        m_ide.Settle();
    }
    EXPECT_EQ(watch.Items(), (Texts{L" x + i = 2", L" x + 2 = 4"}));

    CloseAllSheets();
    m_debugger.Open();
    EXPECT_EQ(m_debugger.View(L"Watch").Items(), (Texts{L"x + i", L"x + 2"}));
}

// The open event's local x hides the global one, which the watch must go on showing.
TEST_F(Debugging, AWatchTakenFromAViewLooksWhereTheVariableWas)
{
    OpenAndStopAt(3);
    for (const auto& [view, variable] : {std::pair(L"Global", L"long x = 40"), {L"Local", L"long x = 1"}}) {
        const Control tree = m_debugger.View(view);
        tree.Select(variable);
        m_debugger.ViewCommand(tree, cmd::WatchVariable);
    }
    EXPECT_EQ(m_debugger.View(L"Watch").Items(), (Texts{L"long x = 40", L"long x = 1"}));
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_EQ(m_debugger.View(L"Watch").Items(), (Texts{L"long x = 40", L"long x = 2"}));
}

TEST_F(Debugging, ANewExpressionTakesAtMost255Characters)
{
    m_debugger.Open();
    m_debugger.ViewCommand(m_debugger.View(L"Watch"), cmd::InsertWatch);
    const Control dialog = WaitForDialog(L"New Expression");
    dialog.Item(new_expression::Expression).SetText(std::wstring(300, L'a'));
    dialog.Push(L"OK");
    EXPECT_BECOMES(m_debugger.View(L"Watch").Items(), Texts{std::wstring(255, L'a')});
}

// Until the engine has taken a watch as an expression there is nothing to edit; a blank text is a text for OK.
TEST_F(Debugging, OnlyAnEvaluatedExpressionIsEdited)
{
    m_debugger.Open();
    m_debugger.ViewCommand(m_debugger.View(L"Watch"), cmd::InsertWatch);
    const Control dialog = WaitForDialog(L"New Expression");
    const Control field = dialog.Item(new_expression::Expression);
    field.SetText(L"  ");
    EXPECT_BECOMES(dialog.Item(IDOK).IsEnabled(), true);
    field.SetText(L"");
    EXPECT_BECOMES(dialog.Item(IDOK).IsEnabled(), false);
    field.SetText(L"x + 1");
    dialog.Push(L"OK");
    const Control watch = m_debugger.View(L"Watch");
    EXPECT_BECOMES(watch.Items(), Texts{L"x + 1"});
    watch.Select(L"x + 1");
    m_debugger.ViewCommand(watch, cmd::EditExpression);
    m_ide.Settle();
    EXPECT_EQ(FindWindowW(L"#32770", L"Edit Expression"), nullptr);
    EXPECT_EQ(watch.Items(), Texts{L"x + 1"});
}

// The field shows the selected item's expression, and a new value is shown for that expression.
TEST_F(Debugging, QuickWatchEvaluatesTheSelectedExpressionAgain)
{
    OpenAndStopAt(3);
    // The stop's refill makes the variables view the one in use; the source takes the role back when it is used.
    m_debugger.View(L"Local");
    m_debugger.FocusSource();
    EditControl(m_debugger.Source()).SendText(wed::Find, L"gl_totals");
    m_ide.Command(cmd::QuickWatch);
    const Control quick = WaitForDialog(L"QuickWatch");
    const Control tree = quick.Item(quick_watch::Tree);
    tree.Expand(L"long gl_totals  [3]");
    // An array offers no change of value; its elements do.
    tree.Select(L"long gl_totals  [3]");
    EXPECT_BECOMES(IsWindowEnabled(quick.Item(quick_watch::Change)), FALSE);
    tree.Select(L"long [2] = 0");
    EXPECT_BECOMES(quick.Item(quick_watch::Expression).Text(), L"gl_totals[2]");
    EXPECT_TRUE(IsWindowEnabled(quick.Item(quick_watch::Change)));
    quick.Push(L"Change Value");
    const Control dialog = WaitForDialog(L"Modify Variable");
    dialog.Item(modify_variable::NewValue).SetText(L"5");
    dialog.Push(L"OK");
    EXPECT_BECOMES(tree.Items(), Texts{L"long gl_totals[2] = 5"}) << quick.Item(quick_watch::Expression).Text();
    quick.Push(L"Close");
}

// The source offers its expression, and Copy, only while it is the view in use; at a stop the variables view that
// shows the stop's variables becomes the view in use.
TEST_F(Debugging, QuickWatchAndCopyTakeTheSourceOnlyWhileItIsInUse)
{
    m_debugger.Open();
    m_debugger.ToggleStop(3);
    m_debugger.FocusSource();
    m_debugger.RunToStop(cmd::DebugStart);
    EditControl(m_debugger.Source()).SendText(wed::Find, L"gl_totals");
    EXPECT_BECOMES(m_debugger.IsOffered(cmd::CopySource), false);
    m_ide.Command(cmd::QuickWatch);
    const Control quick = WaitForDialog(L"QuickWatch");
    EXPECT_EQ(quick.Item(quick_watch::Expression).Text(), L"");
    quick.Push(L"Close");

    m_debugger.View(L"Local");
    m_debugger.FocusSource();
    EditControl(m_debugger.Source()).SendText(wed::Find, L"gl_totals");
    EXPECT_BECOMES(m_debugger.IsOffered(cmd::CopySource), true);
}

TEST_F(Debugging, ConditionsAndVariableChangesStopTheRun)
{
    m_debugger.Open();
    m_ide.Command(cmd::Breakpoints);
    const Control dialog = WaitForDialog(L"Edit Breakpoints");
    dialog.Push(L"New");
    dialog.Item(stops_page::Location).SetText(L"sample.open.1");
    dialog.Push(L"OK");
    EXPECT_EQ(dialog.Item(stops_page::MessageLine).Text(), L"The location is not an executable line.");
    dialog.Item(stops_page::Location).SetText(L"sample.open.5");
    dialog.Item(stops_page::Condition).SetText(L"i = 5");
    dialog.Push(L"OK");

    m_debugger.RunToStop(cmd::DebugStart);
    const Control locals = m_debugger.View(L"Local");
    EXPECT_EQ(Locals(), (Texts{L"long i = 5", L"long x = 12"}));
    locals.Select(L"long x = 12");
    m_debugger.ViewCommand(locals, cmd::BreakOnChange);
    const Control stops = m_debugger.View(L"Breakpoints");
    EXPECT_EQ(stops.Items(), (Texts{L"sample.open.5 when i = 5", L"when long x changes"}));
    m_debugger.RunToStop(cmd::DebugContinue);
    EXPECT_EQ(Locals().back(), L"long x = 17");

    stops.Select(L"when long x changes");
    m_debugger.ViewCommand(stops, cmd::ClearItem);
    m_ide.Command(cmd::DebugContinue);
    WaitForWindow(L"7 0 0");
}

// Each edit is applied in turn, so the first finds its new line still taken by the other stop.
TEST_F(Debugging, StopsThatSwapTheirLinesAreBothKept)
{
    m_debugger.Open();
    for (const int line : {3, 5})
        m_debugger.ToggleStop(line);
    m_ide.Command(cmd::Breakpoints);
    const Control dialog = WaitForDialog(L"Edit Breakpoints");
    for (const auto& [from, to] :
         {std::pair(L"sample.open.3 ", L"sample.open.5"), {L"sample.open.5 ", L"sample.open.3"}}) {
        dialog.Item(stops_page::List).Select(from);
        EXPECT_BECOMES(dialog.Item(stops_page::Location).Text(), std::wstring(from).substr(0, 13));
        dialog.Item(stops_page::Location).SetText(to);
    }
    dialog.Push(L"OK");

    EXPECT_BECOMES(m_debugger.View(L"Breakpoints").Items(), (Texts{L"sample.open.5 ", L"sample.open.3 "}));
    m_debugger.RunToStop(cmd::DebugStart);
    EXPECT_EQ(Frames(), Texts{L"sample.open.3"});
    m_debugger.RunToStop(cmd::DebugContinue);
    EXPECT_EQ(Frames(), Texts{L"sample.open.5"});
}

// The engine watches a variable once, so a second stop on it is none of the run's.
TEST_F(Debugging, AVariableStopThatTheEngineRefusesIsNotListed)
{
    OpenAndStopAt(3);
    const Control locals = m_debugger.View(L"Local");
    for (int i = 0; i < 2; ++i) {
        locals.Select(L"long x = 1");
        m_debugger.ViewCommand(locals, cmd::BreakOnChange);
    }
    m_ide.Settle();
    EXPECT_EQ(m_debugger.View(L"Breakpoints").Items(), (Texts{L"sample.open.3 ", L"when long x changes"}));
    m_debugger.RunToStop(cmd::DebugContinue);
    EXPECT_EQ(Locals().back(), L"long x = 2");
}

TEST_F(Debugging, ClosingAtAStopInAControlOpensThePainterOnThatLine)
{
    m_debugger.Open();
    OpenScript({L"Windows", L"w_main", L"cb_1", L"w_main.cb_1.clicked"});
    m_ide.Command(cmd::Find);
    const Control find = WaitForDialog(L"Find Text");
    Type(L"pushed\n");
    find.Push(L"Close");
    ASSERT_EQ(m_debugger.CaretLine(), 2);
    m_debugger.ToggleStop(2);

    m_ide.Command(cmd::DebugStart);
    const Control window = WaitForWindow(L"7 0 0");
    window.WithText(L"Push").Click();
    EXPECT_EVENTUALLY(m_debugger.IsStopped());
    EXPECT_EQ(m_debugger.View(L"Source History").Items(), (Texts{L"w_main.cb_1.clicked", L"sample.open"}));

    m_ide.Command(cmd::CloseSheet);
    const EditControl script(m_ide.Sheet(L"w_main").OfClass(wed::kWindowClass));
    EXPECT_BECOMES(script.LineText(script.CaretLine()), L"text = \"Pushed\"");
    EXPECT_FALSE(IsWindow(window));
    m_debugger.Open();
}

TEST_F(Debugging, ClosingAtAStopInAFunctionOpensItsPainterOnThatLine)
{
    OpenAndStopAt(3);
    m_debugger.RunToStop(cmd::StepIn);
    m_debugger.RunToStop(cmd::StepOver);
    m_ide.Command(cmd::CloseSheet);
    const EditControl script(m_ide.Sheet(L"f_double").OfClass(wed::kWindowClass));
    EXPECT_BECOMES(script.LineText(script.CaretLine()), L"return n");
    m_debugger.Open();
}

TEST_F(Debugging, ClosingAtAStopInAnObjectThatNoPainterEditsOpensNothing)
{
    m_debugger.Open();
    m_ide.Command(cmd::Breakpoints);
    const Control dialog = WaitForDialog(L"Edit Breakpoints");
    dialog.Push(L"New");
    dialog.Item(stops_page::Location).SetText(L"u_note.ue_note.1");
    dialog.Push(L"OK");
    m_debugger.RunToStop(cmd::DebugStart);
    EXPECT_EQ(Frames().front(), L"u_note.ue_note.1");

    m_ide.Command(cmd::CloseSheet);
    m_ide.Settle();
    EXPECT_BECOMES(m_ide.Sheets().size(), 0u);
    m_debugger.Open();
}

// The sheet's own Close and the frame's Close All.
TEST_F(Debugging, ClosingTheSheetWhileTheApplicationRunsStopsItFirst)
{
    for (const CommandId close : {cmd::CloseSheet, cmd::CloseAll}) {
        m_debugger.Open();
        m_ide.Command(cmd::DebugStart);
        const Control window = WaitForWindow(L"7 0 0");
        m_ide.Command(close);
        EXPECT_BECOMES(m_ide.Sheets().size(), 0u) << close;
        EXPECT_FALSE(IsWindow(window)) << close;
    }
    m_debugger.Open();
}

// A close aimed at the sheet itself stops the run and closes again through the frame's Close.
TEST_F(Debugging, ASheetClosedWhileTheApplicationRunsClosesThroughTheFrame)
{
    m_debugger.Open();
    m_ide.Command(cmd::DebugStart);
    const Control window = WaitForWindow(L"7 0 0");
    static int closes = 0;
    static WNDPROC previous = nullptr;
    const HWND frame = m_ide.Frame();
    const WNDPROC listen = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_COMMAND && LOWORD(wParam) == cmd::CloseSheet)
            ++closes;
        return CallWindowProcW(previous, hwnd, message, wParam, lParam);
    };
    m_ide.Run([&](tagThis*) {
        closes = 0;
        previous =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listen)));
    });
    m_debugger.Sheet().Post(WM_CLOSE);
    EXPECT_BECOMES(m_ide.Sheets().size(), 0u);
    m_ide.Run([&](tagThis*) { SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous)); });
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(closes, 1);
    m_debugger.Open();
}

TEST_F(Debugging, ClosingTheApplicationsWindowAtAStopEndsTheRun)
{
    m_debugger.Open();
    OpenScript({L"Windows", L"w_main", L"cb_1", L"w_main.cb_1.clicked"});
    m_debugger.ToggleStop(2);
    m_ide.Command(cmd::DebugStart);
    const Control window = WaitForWindow(L"7 0 0");
    window.Push(L"Push");
    EXPECT_EVENTUALLY(m_debugger.IsStopped());
    window.Post(WM_SYSCOMMAND, SC_CLOSE);
    m_debugger.RunToEnd(cmd::Nothing);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Debugging, ARuntimeErrorOpensTheDebuggerJustInTime)
{
    shr_ProfilePutString(L"kz", L"JustInTimeDebugging", L"1");
    m_ide.Command(cmd::Run);
    WaitForWindow(L"7 0 0").Push(L"Push");
    shr_ProfilePutString(L"kz", L"JustInTimeDebugging", nullptr);
    AnswerDialog(L"dividebyzeroerror", L"Break");
    EXPECT_EQ(Frames(), Texts{L"w_main.cb_1.clicked.3"});

    m_debugger.RunToEnd(cmd::DebugStop);
    m_debugger.ToggleStop(2);
    m_ide.Command(cmd::DebugStart);
    WaitForWindow(L"7 0 0").Push(L"Push");
    EXPECT_EVENTUALLY(m_debugger.IsStopped());
}

TEST_F(Debugging, ExceptionSettingsReachTheRunsOnlyThroughOk)
{
    const wchar_t* const useParent = L"Use parent setting";
    const wchar_t* const breakIn = L"Break into the debugger";
    const auto setDivideByZero = [&](const wchar_t* from, const wchar_t* to, const wchar_t* button) {
        m_ide.Command(cmd::Exceptions);
        const Control dialog = WaitForDialog(L"Exception Setting");
        dialog.Item(exception_setting::Tree).Select(L"dividebyzeroerror");
        EXPECT_TRUE(dialog.WithText(from).IsChecked()) << testing::PrintToString(from);
        dialog.Push(to);
        dialog.Push(button);
    };
    m_debugger.Open();
    setDivideByZero(useParent, breakIn, L"Cancel");
    // The next run has a session that is made when this one ends.
    m_ide.Command(cmd::DebugStart);
    WaitForWindow(L"7 0 0").Post(WM_CLOSE);
    m_debugger.RunToEnd(cmd::Nothing);
    m_ide.Command(cmd::DebugStart);
    WaitForWindow(L"7 0 0").Push(L"Push");
    AnswerDialog(L"Application Error");
    m_debugger.RunToEnd(cmd::Nothing);

    setDivideByZero(useParent, breakIn, L"OK");
    m_ide.Command(cmd::DebugStart);
    WaitForWindow(L"7 0 0").Push(L"Push");
    // Only its two buttons end the question: it has no close box, and Escape leaves it open.
    const Control thrown = WaitForDialog(L"dividebyzeroerror");
    EXPECT_FALSE(GetWindowLongW(thrown, GWL_STYLE) & WS_SYSMENU);
    thrown.Send(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(thrown));
    thrown.Push(L"Break");
    EXPECT_EQ(Frames(), Texts{L"w_main.cb_1.clicked.3"});
    m_debugger.RunToEnd(cmd::DebugStop);
    setDivideByZero(breakIn, useParent, L"OK");
}

TEST_F(Debugging, ALongStoredLayoutIsReadWhole)
{
    // The call stack keeps no state of its own, so it takes any.
    const std::wstring layout =
        L"KZTR{0 KZTV{0 PDS{1 }60 KZTB{0 PDI{0 }PDCS{0 " + std::wstring(3000, L'x') + L"}PDV{0 2}0 }40 }100 }";
    m_ide.Run([&](tagThis* context) { KZ_UtilPutRegStr(context, kLayoutKey, L"Debug", layout.c_str()); });
    m_debugger.Open();
    m_debugger.Sheet().WithText(L"Instances");
    // No engine here reports instances: for want of a current one the title ends in a blank.
    EXPECT_BECOMES(m_debugger.Sheet().Text().ends_with(L"sample "), true) << m_debugger.Sheet().Text();
    CloseAllSheets();
    m_ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, kLayoutKey, L"Debug", nullptr); });
    m_debugger.Open();
}

// Neither engine is installed with the environment.
TEST_F(Debugging, ARemoteOrDotNetDebuggerSaysThatItCannotStart)
{
    CloseAllSheets();
    for (const bool remote : {false, true}) {
        m_ide.Begin([remote](tagThis* context) {
            void* argument = new (shr_New(sizeof(DebugLaunchRecord))) DebugLaunchRecord{};
            if (remote) {
                shr_Delete(argument);
                argument = new (shr_New(sizeof(RemoteDebugArgument)))
                    RemoteDebugArgument{new (shr_New(sizeof(RemoteDebugRecord))) RemoteDebugRecord{}};
            }
            KZ_SysPainterCmd(context, cmd::Debug, Number(PainterCommand::Debugger),
                             static_cast<tagLibEntry*>(argument));
        });
        AnswerDialog(L"The debugger cannot start debugging.");
        m_ide.Settle();
        EXPECT_TRUE(m_ide.Sheets().empty());
    }
    m_debugger.Open();
}

TEST_F(Debugging, AVariablesViewIsNamedAfterItsLists)
{
    OpenAndStopAt(3);
    const Control view = m_debugger.View(L"Instance");
    const Texts members = view.Items();
    m_debugger.ViewCommand(view, cmd::ListInstance);
    EXPECT_BECOMES(m_debugger.View(L"No Variables").Items(), Texts{});
    for (const CommandId list : {cmd::ListGlobal, cmd::ListInstance, cmd::ListParent, cmd::ListShared})
        m_debugger.ViewCommand(view, list);
    const Texts all = m_debugger.View(L"Global-Instance-Parent_Shared").Items();
    EXPECT_NE(std::ranges::find(all, L"long x = 40"), all.end());
    EXPECT_NE(std::ranges::find(all, members.front()), all.end());
    for (const CommandId list : {cmd::ListGlobal, cmd::ListParent, cmd::ListShared})
        m_debugger.ViewCommand(view, list);
    EXPECT_EQ(m_debugger.View(L"Instance").Items(), members);
}

// An element is named by its array's label followed by its own; the values are the element's.
TEST_F(Debugging, ModifyVariableNamesAnElementAfterItsArray)
{
    OpenAndStopAt(3);
    const Control global = m_debugger.View(L"Global");
    const Texts items = global.Items();
    global.Expand(*std::ranges::find_if(items, [](auto& item) { return item.find(L"gl_totals") != item.npos; }));
    global.Select(L"long [2] = 0");
    m_debugger.ViewCommand(global, cmd::EditVariable);
    const Control dialog = WaitForDialog(L"Modify Variable");
    EXPECT_EQ(dialog.Item(modify_variable::Name).Text(), L"long gl_totalslong [2]");
    EXPECT_EQ(dialog.Item(modify_variable::CurrentValue).Text(), L"0");
    EXPECT_EQ(dialog.Item(modify_variable::NewValue).Text(), L"0");
    dialog.Push(L"Cancel");
}

// A step fills the lists again; an opened variable that is still there stays open, with its present elements.
TEST_F(Debugging, AnOpenedVariableStaysOpenAfterAStep)
{
    OpenAndStopAt(3);
    const Control global = m_debugger.View(L"Global");
    const Texts items = global.Items();
    global.Expand(*std::ranges::find_if(items, [](auto& item) { return item.find(L"gl_totals") != item.npos; }));
    const Texts opened = global.Items();
    ASSERT_GT(opened.size(), items.size());
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_EQ(global.Items(), opened);
}

TEST_F(Debugging, AWatchOutlivesTheListsThatOtherViewsAskFor)
{
    OpenAndStopAt(3);
    m_debugger.AddWatch(L"gl_totals");
    const Control watch = m_debugger.View(L"Watch");
    watch.Expand(L"long gl_totals  [3]");
    for (const wchar_t* view : {L"Global", L"Objects in Memory", L"Local"})
        m_debugger.View(view);
    m_debugger.SetVariable(m_debugger.View(L"Watch"), L"long [2] = 0", L"6");
    EXPECT_EQ(watch.Items(), (Texts{L"long gl_totals  [3]", L"long [1] = 0", L"long [2] = 6", L"long [3] = 0"}));
    const auto rootImage = [&] {
        TVITEMW item{.mask = TVIF_IMAGE, .hItem = TreeView_GetRoot(watch)};
        return item.hItem && TreeView_GetItem(watch, &item) ? item.iImage : -1;
    };
    m_ide.Command(cmd::DebugContinue);
    const auto shown = WaitForWindow(L"7 6 0");
    // While the application runs on, the watch keeps the value of the stop.
    EXPECT_NE(rootImage(), static_cast<int>(VariableImage::Unevaluated));
    shown.Post(WM_CLOSE);
    m_debugger.RunToEnd(cmd::Nothing);
    // When nothing runs the watch stays, its value marked as out of date.
    EXPECT_BECOMES(rootImage(), static_cast<int>(VariableImage::Unevaluated));
}

HTREEITEM VisibleItem(HWND tree, const std::wstring& text)
{
    for (auto item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
        wchar_t label[64] = {};
        TVITEMW request{.mask = TVIF_TEXT, .hItem = item, .pszText = label, .cchTextMax = std::size(label)};
        if (TreeView_GetItem(tree, &request) && text == label)
            return item;
    }
    return nullptr;
}

// Unsaved changes of objects that nobody has open go now and then, but not those of the objects the browser shows.
TEST_F(Debugging, BrowsingReleasesUnusedObjectsButKeepsTheShownOnes)
{
    struct Edited {
        ClassHandle owner;
        ScriptIndex script;
    };
    Edited window{}, function{};
    m_debugger.Open();
    m_ide.Run([&](tagThis*) {
        RuntimeSession* session = KZ_GetKzThis()->session;
        window.owner = vm_ClassFindGlobal(session, L"w_main", nullptr);
        ASSERT_TRUE(window.owner);
        window.script = vm_ScriptFindByName(session, window.owner, L"open");
        function.script = vm_FunctionGetScript(session, L"f_double", &function.owner);
        ASSERT_TRUE(function.owner);
        for (const Edited& edited : {window, function})
            vm_ScriptClearSource(session, edited.owner, edited.script);
    });
    const Control browser = m_debugger.View(L"Source Browser");
    browser.Expand(L"Application");
    browser.Expand(L"Windows");
    browser.Expand(L"w_main");
    WaitFor(L"the window's scripts",
            [&] { return TreeView_GetChild(browser, VisibleItem(browser, L"w_main")) != nullptr; });
    const auto toggle = [&](const wchar_t* object, int times) {
        for (int i = 0; i < times; ++i) {
            DoubleClickAt(browser.ItemPoint(object));
            WaitFor(L"the object to open", [&] { return TreeView_GetChild(browser, VisibleItem(browser, object)); });
            DoubleClickAt(browser.ItemPoint(object));
            WaitFor(L"the object to close", [&] { return !TreeView_GetChild(browser, VisibleItem(browser, object)); });
        }
    };
    ASSERT_TRUE(VisibleItem(browser, L"sample"));
    toggle(L"sample", 8);
    m_ide.Run(
        [&](tagThis*) { EXPECT_FALSE(vm_ScriptHasCode(KZ_GetKzThis()->session, function.owner, function.script)); });
    toggle(L"sample", 1);
    m_ide.Run([&](tagThis*) {
        RuntimeSession* session = KZ_GetKzThis()->session;
        EXPECT_FALSE(vm_ScriptHasCode(session, window.owner, window.script));
        EXPECT_TRUE(vm_ScriptHasCode(session, function.owner, function.script));
        vm_SessionReleaseUnused(session);
        EXPECT_TRUE(vm_ScriptHasCode(session, window.owner, window.script));
    });
}

TEST_F(Debugging, TheSourceViewGoesBackAndForthThroughItsHistory)
{
    OpenAndStopAt(3);
    m_debugger.RunToStop(cmd::StepIn);
    const auto shown = [this] { return EditControl(m_debugger.Source()).LineText(0); };
    EXPECT_EQ(shown(), L"n = n * 2");
    m_debugger.ViewCommand(m_debugger.Source(), cmd::HistoryBack);
    EXPECT_BECOMES(shown(), L"long x, i");
    m_debugger.ViewCommand(m_debugger.Source(), cmd::HistoryForward);
    EXPECT_BECOMES(shown(), L"n = n * 2");

    // An entry opened without a source view brings one back; a double click opens the selected entry wherever it
    // lands, below the items too.
    m_debugger.ViewCommand(m_debugger.Source(), cmd::CloseView);
    const Control history = m_debugger.View(L"Source History");
    EXPECT_EQ(history.Items(), (Texts{L"f_double", L"sample.open"}));
    history.Select(L"sample.open");
    RECT area{};
    GetClientRect(history, &area);
    DoubleClickAt(history.ToScreen({area.right / 2, area.bottom - 4}));
    EXPECT_BECOMES(shown(), L"long x, i");
}

// A number below the first line means "nowhere": the dialog closes and the caret stays.
TEST_F(Debugging, TheSearchTextTakesAtMost128Characters)
{
    m_debugger.Open();
    m_ide.Command(cmd::Find);
    const Control find = WaitForDialog(L"Find Text");
    Type(std::wstring(130, L'q'));
    EXPECT_EQ(find.Item(find_text::Search).Text(), std::wstring(128, L'q'));
    find.Push(L"Close");
}

// Case can be chosen before a source view exists; the direction always starts forward; a text searched again keeps
// its place in the list.
TEST_F(Debugging, TheFindDialogKeepsItsListInOrderAndStartsForward)
{
    // As a longer list of another time would have left it.
    m_ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, L"Search", L"Search20", L"left over"); });
    m_debugger.Open();
    m_ide.Command(cmd::Find);
    Control find = WaitForDialog(L"Find Text");
    // It stays as it is when the user goes elsewhere.
    find.Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(GetWindowLongW(find, GWL_EXSTYLE) & WS_EX_LAYERED);
    SaveScreenshot(L"debugger-find-inactive");
    find.Item(find_text::Backwards).Click();
    ASSERT_TRUE(find.Item(find_text::Backwards).IsChecked());
    for (const wchar_t* text : {L"f_double", L"gl_totals", L"f_double"}) {
        const Control combo = find.Item(find_text::Search);
        combo.SetText(text);
        find.Send(WM_COMMAND, MAKEWPARAM(find_text::Search, CBN_EDITCHANGE), AsParam(HWND(combo)));
        find.Push(L"Find Next");
    }
    const Texts searched = find.Item(find_text::Search).Items();
    EXPECT_EQ(Texts(searched.begin(), searched.begin() + 2), (Texts{L"gl_totals", L"f_double"}));
    // Wherever it was left, it opens again in the middle.
    const RECT centred = ScreenRect(find);
    SetWindowPos(find, nullptr, centred.left + 120, centred.top + 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    find.Push(L"Close");
    m_ide.Run([](tagThis* context) {
        EXPECT_EQ(RegistryText(context, L"Search", L"Search1"), L"gl_totals");
        EXPECT_EQ(RegistryText(context, L"Search", L"Search20", L"none"), L"");
    });
    m_ide.Command(cmd::Find);
    find = WaitForDialog(L"Find Text");
    EXPECT_EQ(ScreenRect(find).left, centred.left);
    EXPECT_EQ(ScreenRect(find).top, centred.top);
    find.Push(L"Close");

    m_debugger.ViewCommand(m_debugger.Source(), cmd::CloseView);
    m_ide.Command(cmd::Find);
    find = WaitForDialog(L"Find Text");
    EXPECT_FALSE(find.Item(find_text::Backwards).IsChecked());
    EXPECT_TRUE(IsWindowEnabled(find.Item(find_text::MatchCase)));
    EXPECT_FALSE(IsWindowEnabled(find.Item(find_text::Backwards)));
    find.Push(L"Close");
    OpenScript({L"Application", L"sample", L"sample.open"});

    // A search that finds nothing closes the dialog and says so.
    m_ide.Command(cmd::Find);
    find = WaitForDialog(L"Find Text");
    const Control combo = find.Item(find_text::Search);
    combo.SetText(L"no_such_text");
    find.Send(WM_COMMAND, MAKEWPARAM(find_text::Search, CBN_EDITCHANGE), AsParam(HWND(combo)));
    find.Push(L"Find Next");
    EXPECT_BECOMES(IsWindow(find) != FALSE, false);
    EXPECT_EQ(m_ide.Frame().OfClass(L"KZHELP170").Text(), L"Cannot find text \"no_such_text\"");
}

// The source hears that a search begins when the Find dialog loads its settings, and again when it opens.
TEST_F(Debugging, TheFindDialogTellsTheSourceThatASearchBegins)
{
    m_debugger.Open();
    static std::vector<UINT> told;
    static WNDPROC previous = nullptr;
    const HWND source = m_debugger.Source();
    const WNDPROC listen = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == wed::BeginSearch || message == wed::SetSearchStart)
            told.push_back(message);
        return CallWindowProcW(previous, window, message, wParam, lParam);
    };
    m_ide.Run([&](tagThis*) {
        told.clear();
        previous =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(source, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listen)));
    });
    m_ide.Command(cmd::Find);
    WaitForDialog(L"Find Text").Push(L"Close");
    m_ide.Run([&](tagThis*) { SetWindowLongPtrW(source, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous)); });
    EXPECT_EQ(told, (std::vector<UINT>{wed::BeginSearch, wed::SetSearchStart}));
}

TEST_F(Debugging, GoToLineInTheSourceView)
{
    const struct {
        const wchar_t* typed;
        int caretLine;
    } cases[] = {{L"4", 4}, {L"0", 2}, {L"-3", 2}, {L"99", 8}};
    m_debugger.Open();
    for (const auto& [typed, caretLine] : cases) {
        m_debugger.PutCaretOn(2);
        m_debugger.ViewCommand(m_debugger.Source(), cmd::GoToSourceLine);
        const Control dialog = WaitForDialog(L"Goto Line");
        dialog.Item(go_to_line::Line).SetText(typed);
        dialog.Push(L"OK");
        EXPECT_BECOMES(IsWindow(dialog), false) << typed;
        EXPECT_EQ(m_debugger.CaretLine(), caretLine) << typed;
    }

    // What is no number only beeps.
    m_debugger.ViewCommand(m_debugger.Source(), cmd::GoToSourceLine);
    const Control dialog = WaitForDialog(L"Goto Line");
    dialog.Item(go_to_line::Line).SetText(L"x");
    dialog.Push(L"OK");
    m_ide.Settle();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(FindWindowW(nullptr, L"Message"), nullptr);
    dialog.Push(L"Cancel");
}

// An event of a control names the control and its window; a function names only the object it belongs to.
TEST_F(Debugging, TheSourceViewsCaptionNamesWhereTheScriptBelongs)
{
    m_debugger.Open();
    const auto caption = [this] { return WindowText(GetParent(GetParent(m_debugger.Source()))); };
    OpenScript({L"Windows", L"w_main", L"cb_1", L"w_main.cb_1.clicked"});
    EXPECT_BECOMES(caption(), L"clicked ( ) returns long for cb_1 of w_main");
    OpenScript({L"Functions", L"f_double"});
    EXPECT_BECOMES(caption(), L"f_double ( long n ) returns long");

    // No list offers the functions of a control: they are shown as the sheet's views ask for them. Its routine text
    // names the control, so that a stop in it reads back to the same function.
    static std::wstring named;
    m_ide.Run([](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        ScriptToShow function;
        TextId error = 0;
        PD_SourceMapping_ParseRoutineString(L"w_main.cb_1.of_label()", &function.location.owner,
                                            &function.location.script, &error, context->session);
        ASSERT_EQ(error, 0u);
        wchar_t* text = nullptr;
        PD_SourceMapping_GetRoutineString(function.location.owner, function.location.script, &text, context->session);
        named = OrEmpty(HeapBlock<wchar_t>(text).get());
        static_cast<PDDebugger*>(context->debugging)->NotifyViews(note::ShowLocation, &function);
    });
    EXPECT_EQ(named, L"w_main.cb_1.of_label()");
    EXPECT_BECOMES(caption(), L"of_label ( ) returns string for w_main");
    EXPECT_EQ(EditControl(m_debugger.Source()).LineText(1), L"return label");
}

// The header of an event is left out, and the end line with the line break before it; an event whose class takes
// its header over from the ancestor also leaves out a statement that ends in ";" on the header's line.
TEST_F(Debugging, TheSourceViewShowsTheBodyOfAScript)
{
    const struct {
        Texts path;
        const wchar_t* first;
        const wchar_t* last;
    } kScripts[] = {
        {{L"Windows", L"w_main", L"cb_1", L"w_main.cb_1.clicked"}, L"long zero;zero = 0", L"text = string(1 / zero)"},
        {{L"Windows", L"w_leaf", L"cb_1", L"w_leaf.cb_1.clicked"}, L"zero = 0", L"text = string(zero)"},
        {{L"Windows", L"w_leaf", L"w_leaf.open"}, L"call super::open", L"call super::open"},
    };
    m_debugger.Open();
    const EditControl source(m_debugger.Source());
    for (const auto& [path, first, last] : kScripts) {
        OpenScript(path);
        EXPECT_BECOMES(source.LineText(0), first) << path.back();
        EXPECT_EQ(source.LineText(source.LineCount() - 1), last) << path.back();
    }
}

TEST_F(Debugging, AncestorAndDescendantScriptWalkTheInheritanceChain)
{
    m_debugger.Open();
    OpenScript({L"Windows", L"w_leaf", L"w_leaf.open"});
    const auto shown = [this] { return EditControl(m_debugger.Source()).LineText(0); };
    for (int i = 0; i < 2; ++i)
        m_debugger.ViewCommand(m_debugger.Source(), cmd::AncestorScript);
    EXPECT_BECOMES(shown(), L"long shown = 7");
    for (int i = 0; i < 2; ++i)
        m_debugger.ViewCommand(m_debugger.Source(), cmd::DescendantScript);
    EXPECT_BECOMES(shown(), L"call super::open");
}

int ImageOfItem(HWND tree, const std::wstring& text)
{
    TVITEMW request{.mask = TVIF_IMAGE, .hItem = VisibleItem(tree, text)};
    return TreeView_GetItem(tree, &request) ? request.iImage : -2;
}

// Two source views show one entry; the one the user is in decides its picture.
TEST_F(Debugging, TheSourceHistoryMarksWhatTheViewInUseShows)
{
    constexpr int kShownHere = static_cast<int>(FrameImage::ShownHere);
    constexpr int kShownElsewhere = static_cast<int>(FrameImage::ShownElsewhere);
    const auto sources = StopWithTwoSourceViews();
    ASSERT_EQ(sources.size(), 2u);
    const Control history = m_debugger.View(L"Source History");
    for (const Control& source : {sources[1], sources[0]}) {
        ShowOpenEventIn(source, history);
        EXPECT_BECOMES(ImageOfItem(history, L"sample.open"), kShownHere);
    }
    sources[1].Click();
    OpenScript({L"Functions", L"f_double"});
    EXPECT_BECOMES(ImageOfItem(history, L"sample.open"), kShownElsewhere);
    EXPECT_BECOMES(ImageOfItem(history, L"f_double"), kShownHere);

    // Clicking into a view swaps the pictures; closing the view in use hands its role to the other.
    const auto pictures = [&] {
        return std::pair{ImageOfItem(history, L"sample.open"), ImageOfItem(history, L"f_double")};
    };
    sources[0].Click();
    EXPECT_BECOMES(pictures(), std::pair(kShownHere, kShownElsewhere));
    sources[1].Click();
    EXPECT_BECOMES(pictures(), std::pair(kShownElsewhere, kShownHere));
    m_debugger.ViewCommand(sources[1], cmd::CloseView);
    EXPECT_BECOMES(pictures(), std::pair(kShownHere, static_cast<int>(I_IMAGENONE)));

    // A cleared history starts again with what is shown next.
    m_debugger.ViewCommand(history, cmd::ClearItem);
    EXPECT_BECOMES(history.Items(), Texts{});
    OpenScript({L"Functions", L"f_double"});
    EXPECT_BECOMES(history.Items(), Texts{L"f_double"});
    EXPECT_EQ(ImageOfItem(history, L"f_double"), kShownHere);

    EndWithDefaultLayout();
}

// A stop goes to the source view that the sheet opened first; the other one keeps the script the user opened there.
TEST_F(Debugging, AStopIsShownInTheFirstSourceViewAndTheOtherKeepsItsScript)
{
    const auto sources = StopWithTwoSourceViews();
    ASSERT_EQ(sources.size(), 2u);
    const bool firstShowsStop = EditControl(sources[0]).LineText(0) == L"long x, i";
    const Control& follows = sources[firstShowsStop ? 0 : 1];
    const Control& other = sources[firstShowsStop ? 1 : 0];
    EXPECT_NE(EditControl(other).LineText(0), L"long x, i");
    other.Click();
    OpenScript({L"Functions", L"f_double"});
    EXPECT_BECOMES(EditControl(other).LineText(0), L"n = n * 2");
    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_EQ(Frames(), Texts{L"sample.open.4"});
    EXPECT_EQ(EditControl(follows).CaretLine(), 3);
    EXPECT_EQ(EditControl(other).LineText(0), L"n = n * 2");
    EndWithDefaultLayout();
}

// The stepping commands take the caret of the source view that holds their role; a view opened after the last one
// went away takes it.
TEST_F(Debugging, RunToCursorTakesASourceViewOpenedAgain)
{
    OpenAndStopAt(3);
    m_debugger.ViewCommand(m_debugger.Source(), cmd::CloseView);
    EXPECT_BECOMES(m_debugger.Sheet().AllOfClass(wed::kWindowClass).size(), 0u);
    // Offered at every stop; without a source view it takes no line and leaves the stop as it is.
    EXPECT_TRUE(m_debugger.IsOffered(cmd::RunToCursor));
    m_debugger.FocusSource();
    m_debugger.PutCaretOn(7);
    ASSERT_TRUE(m_debugger.IsOffered(cmd::RunToCursor));
    m_debugger.RunToStop(cmd::RunToCursor);
    EXPECT_EQ(Locals().back(), L"long x = 47");
}

// With two source views on the stopped script, the line is the one clicked last, in whichever view: the other view's
// caret stays on a line that the run has passed.
TEST_F(Debugging, RunToCursorTakesTheLineClickedLastInTwoSourceViews)
{
    const auto sources = StopWithTwoSourceViews();
    ASSERT_EQ(sources.size(), 2u);
    const Control history = m_debugger.View(L"Source History");
    for (const Control& source : {sources[1], sources[0]})
        ShowOpenEventIn(source, history);
    const auto clickLine = [](const Control& source, int line) {
        const EditControl edit(source);
        edit.SetCaret(line - 1, 2);
        const POINT at = edit.CaretPoint();
        edit.SetCaret(0, 0);
        ClickAt(source.ToScreen({at.x + 2, at.y + 2}));
        EXPECT_BECOMES(edit.CaretLine(), line - 1);
    };
    const struct {
        size_t before, last;
        int line;
        const wchar_t* frame;
    } kRuns[] = {{1, 0, 5, L"sample.open.5"}, {0, 1, 7, L"sample.open.7"}};
    for (const auto& run : kRuns) {
        clickLine(sources[run.before], 2);
        clickLine(sources[run.last], run.line);
        Press(VK_F10, {VK_CONTROL});
        EXPECT_BECOMES(Frames(), Texts{run.frame});
    }

    EndWithDefaultLayout();
}

TEST_F(Debugging, TheValueTipShowsWhatTheScriptSees)
{
    OpenAndStopAt(3);
    const HWND tip = ValueTipAt(2, 0);
    ASSERT_TRUE(tip);
    EXPECT_BECOMES(IsWindowVisible(tip) != FALSE, true);
    EXPECT_EQ(Control(tip).Text(), L"x = 1");
}

// A tab would end the tip's text, so it shows as the control character 1.
TEST_F(Debugging, TheValueTipShowsATabOfAValueAsACharacterOfItsOwn)
{
    OpenAndStopAt(3);
    OpenScript({L"Functions", L"f_double"});
    EXPECT_BECOMES(EditControl(m_debugger.Source()).LineText(2), L"// gs_tabbed");
    const HWND tip = ValueTipAt(3, 4);
    ASSERT_TRUE(tip);
    EXPECT_BECOMES(Control(tip).Text(), L"gs_tabbed = \"a\1b\"");
}

TEST_F(Debugging, ViewsLetGoOfTheVariablesOfAStopThatHasEnded)
{
    OpenAndStopAt(3);
    m_debugger.AddWatch(L"x");
    const Control watch = m_debugger.View(L"Watch");
    watch.Select(L"long x = 1");
    m_ide.Command(cmd::DebugContinue);
    const Control window = WaitForWindow(L"7 0 0");

    // The engine has freed what it showed at the stop.
    m_debugger.ViewCommand(watch, cmd::EditVariable);
    m_debugger.ViewCommand(watch, cmd::BreakOnChange);
    m_ide.Command(cmd::Breakpoints);
    WaitForDialog(L"Edit Breakpoints").Push(L"Cancel");

    window.Post(WM_CLOSE);
    m_debugger.RunToEnd(cmd::Nothing);
    EXPECT_EQ(m_debugger.View(L"Breakpoints").Items(), Texts{L"sample.open.3 "});
    EXPECT_EQ(watch.Items(), Texts{L"long x = 1"});
    EXPECT_BECOMES(m_debugger.View(L"Local").Items(), Texts{});
}

TEST_F(Debugging, TheDialogsWorkBeforeARunAndWithoutASourceView)
{
    m_debugger.Open();
    m_ide.Command(cmd::Breakpoints);
    const Control dialog = WaitForDialog(L"Edit Breakpoints");
    std::wstring condition = L"i = 5";
    while (condition.size() < 300)
        condition += L" or i = " + std::to_wstring(condition.size());
    dialog.Push(L"New");
    dialog.Item(stops_page::Location).SetText(L"sample.open.5");
    dialog.Item(stops_page::Condition).SetText(condition);
    dialog.Push(L"Apply");
    PropSheet_SetCurSel(dialog, nullptr, 1);
    dialog.Push(L"New");
    dialog.Item(stops_page::Variable).SetText(L"i");
    dialog.Push(L"OK");
    EXPECT_BECOMES(dialog.Item(stops_page::MessageLine).Text(), L"The variable could not be found.");
    dialog.Item(stops_page::Variable).SetText(L"x");
    dialog.Push(L"OK");
    EXPECT_BECOMES(m_debugger.View(L"Breakpoints").Items(),
                   (Texts{L"sample.open.5 when " + condition, L"when x changes"}));

    m_debugger.ViewCommand(m_debugger.Source(), cmd::CloseView);
    m_ide.Command(cmd::DebuggerOptions);
    WaitForDialog(L"Options").Push(L"OK");
    OpenScript({L"Application", L"sample", L"sample.open"});
    m_debugger.ToggleStop(2);
    m_debugger.RunToStop(cmd::DebugStart);
    EXPECT_EQ(Frames(), Texts{L"sample.open.2"});
}

std::wstring StoredSetting(const wchar_t* key)
{
    wchar_t value[64]{};
    shr_ProfileGetString(L"kz", key, L"", value, 64);
    return value;
}

// The page starts from the stored colours: one number is the text colour and leaves the window's background; what is
// chosen is written under the editor's keys.
TEST_F(Debugging, TheOptionsPageStartsFromTheStoredColoursAndStoresWhatIsChosen)
{
    shr_ProfilePutString(L"kz", L"EditorColor", L"255");
    m_debugger.Open();
    m_ide.Command(cmd::DebuggerOptions);
    const Control dialog = WaitForDialog(L"Options");
    EXPECT_EQ(dialog.Item(font_page::TextColorList).SelectedItem(), L"Red");
    EXPECT_EQ(dialog.Item(font_page::BackColorList).SelectedItem(), L"Window Background");
    SaveScreenshot(L"debugger-options");
    dialog.Item(font_page::StyleList).Select(L"Bold Italic");
    dialog.Item(font_page::TextColorList).Select(L"Window Text");
    dialog.Push(L"OK");
    EXPECT_EVENTUALLY(!IsWindow(dialog));
    EXPECT_EQ(StoredSetting(L"EditorColor"), L"33554432 1073741824");
    EXPECT_EQ(StoredSetting(L"EditorFontBold"), L"1");
    EXPECT_EQ(StoredSetting(L"EditorFontItalic"), L"1");

    m_ide.Command(cmd::DebuggerOptions);
    const Control again = WaitForDialog(L"Options");
    EXPECT_EQ(again.Item(font_page::TextColorList).SelectedItem(), L"Window Text");
    EXPECT_EQ(again.Item(font_page::StyleList).SelectedItem(), L"Bold Italic");
    again.Item(font_page::StyleList).Select(L"Regular");
    again.Push(L"OK");
    EXPECT_EVENTUALLY(!IsWindow(again));
    EXPECT_EQ(StoredSetting(L"EditorFontBold"), L"0");
    shr_ProfilePutString(L"kz", L"EditorColor", nullptr);
}

// The place of a popup of the frame's menu bar, whose texts a maximized sheet moves on by its system menu.
int PopupPlace(HMENU bar, const std::wstring& text)
{
    for (int place = 0; place < GetMenuItemCount(bar); ++place) {
        wchar_t found[64]{};
        GetMenuStringW(bar, place, found, 64, MF_BYPOSITION);
        if (found == text)
            return place;
    }
    return -1;
}

Texts PopupTexts(HMENU popup)
{
    Texts texts;
    for (int place = 0; place < GetMenuItemCount(popup); ++place) {
        wchar_t text[64]{};
        GetMenuStringW(popup, place, text, 64, MF_BYPOSITION);
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(Debugging, TheSheetsMenuAndToolbarLeaveOutRemoteDebugging)
{
    m_debugger.Open();
    EXPECT_TRUE(PD_DebugStatus());
    const HMENU bar = GetMenu(m_ide.Frame());
    m_debugger.IsOffered(cmd::DebugStart);
    const HMENU debug = GetSubMenu(bar, PopupPlace(bar, L"&Debug"));
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(PopupTexts(debug)[2], L"");
    EXPECT_TRUE(PopupTexts(debug)[3].starts_with(L"&Continue\t"));
    EXPECT_EQ(GetMenuState(debug, cmd::SelectComponents, MF_BYCOMMAND), static_cast<UINT>(-1));
    // The layouts are a list of their own below the View popup's last item.
    const HMENU view = GetSubMenu(bar, PopupPlace(bar, L"&View"));
    const HMENU layouts = GetSubMenu(view, GetMenuItemCount(view) - 1);
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(PopupTexts(view).back(), L"La&youts");
    EXPECT_EQ(PopupTexts(layouts), Texts{L"(&Default)"});

    constexpr CommandId kGap = cmd::Separator;
    const std::vector<CommandId> expected{cmd::DebugStart,
                                          cmd::DebugStop,
                                          kGap,
                                          cmd::DebugContinue,
                                          cmd::StepIn,
                                          cmd::StepOver,
                                          cmd::StepOut,
                                          cmd::RunToCursor,
                                          cmd::SetNextStatement,
                                          kGap,
                                          cmd::SelectScript,
                                          cmd::Breakpoints,
                                          kGap,
                                          cmd::AddWatch,
                                          cmd::RemoveWatch,
                                          cmd::QuickWatch,
                                          kGap,
                                          kGap,
                                          cmd::CloseSheet};
    const Control work = m_debugger.Sheet().Find(
        L"the debugger's window", [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    for (const WPARAM kind : {toolbar::MainBar, toolbar::Palette, WPARAM{1}}) {
        WORD commands[100]{};
        const auto count = static_cast<size_t>(work.Send(msg::ToolbarCommands, kind, AsParam(commands)));
        EXPECT_EQ(std::vector<CommandId>(commands, commands + count), kind == 1 ? std::vector<CommandId>{} : expected)
            << kind;
    }

    // The frame lets go of a process it attached to, and the sheet closes even though nothing was attached.
    work.Post(WM_COMMAND, cmd::DetachFromProcess);
    EXPECT_BECOMES(m_ide.Sheets().size(), 0u);
    EXPECT_FALSE(PD_DebugStatus());
    // The views' list class lives with the sheets.
    WNDCLASSEXW type{.cbSize = sizeof type};
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(L"kzscr170.dll"), L"PDListView", &type));
    m_debugger.Open();
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(L"kzscr170.dll"), L"PDListView", &type));
}

TEST_F(Debugging, AnApplicationLeftInvalidByABuildIsNotDebugged)
{
    CloseAllSheets();
    // The record of the application that the debugger takes, the current target's.
    const auto rename = [&](const wchar_t* name) {
        m_ide.Run([name](tagThis* context) {
            ComPtr<IKZ_Target> target;
            ComPtr<IKZ_ServiceTable> services;
            FindService<IKZ_Workspace>(context->services)->GetCurrentTarget(target.GetAddressOf());
            if (target)
                target->GetServiceContainer(services.GetAddressOf());
            const auto own = FindService<tagThis>(services.Get());
            AppRecord* record = (own ? own.Get() : context)->appRecord;
            wcscpy_s(record->name, std::size(record->name), name);
        });
    };
    rename(L"sample_missing");
    m_ide.Command(cmd::Debug);
    AnswerDialog(L"A build has been interrupted and some objects are invalid. Perform a full build before continuing.");
    m_ide.Settle();
    EXPECT_TRUE(m_ide.Sheets().empty());
    EXPECT_FALSE(PD_DebugStatus());

    rename(L"sample");
    m_debugger.Open();
}

// Run To Cursor is offered at every stop; Set Next Statement only while the source view in use shows the script of the
// frame that the views show.
TEST_F(Debugging, SetNextStatementNeedsTheSourceViewOnTheShownFramesScript)
{
    OpenAndStopAt(3);
    const auto offered = [&] {
        return std::pair{m_debugger.IsOffered(cmd::RunToCursor), m_debugger.IsOffered(cmd::SetNextStatement)};
    };
    EXPECT_EQ(offered(), std::pair(true, true));
    m_debugger.RunToStop(cmd::StepIn);
    EXPECT_EQ(offered(), std::pair(true, true));
    // The caller's frame is shown with its own script.
    DoubleClickAt(m_debugger.View(L"Call Stack").ItemPoint(L"sample.open.3"));
    EXPECT_BECOMES(offered(), std::pair(true, true));
    DoubleClickAt(m_debugger.View(L"Call Stack").ItemPoint(L"f_double.1"));
    EXPECT_BECOMES(offered(), std::pair(true, true));
    OpenScript({L"Windows", L"w_main", L"cb_1", L"w_main.cb_1.clicked"});
    EXPECT_BECOMES(offered(), std::pair(true, false));
}

TEST_F(Debugging, WatchCommandsAreOfferedByTheItemsOfTheirViews)
{
    OpenAndStopAt(3);
    const Control local = m_debugger.View(L"Local");
    TreeView_SelectItem(local, nullptr);
    EXPECT_TRUE(m_debugger.IsOffered(cmd::AddWatch));
    EXPECT_FALSE(m_debugger.IsOffered(cmd::RemoveWatch));
    // With nothing selected the command takes nothing.
    m_ide.Command(cmd::AddWatch);
    m_ide.Settle();
    EXPECT_EQ(m_debugger.View(L"Watch").Items(), Texts{});

    m_debugger.AddWatch(L"x");
    const Control watch = m_debugger.View(L"Watch");
    EXPECT_BECOMES(watch.Items(), Texts{L"long x = 1"});
    TreeView_SelectItem(watch, nullptr);
    EXPECT_TRUE(m_debugger.IsOffered(cmd::RemoveWatch));
}

TEST_F(Debugging, TheEndOfTheRunGivesTheDebugMenuBack)
{
    m_debugger.Open();
    m_ide.Command(cmd::DebugStart);
    const Control window = WaitForWindow(L"7 0 0");
    const HMENU bar = GetMenu(m_ide.Frame());
    const int debug = PopupPlace(bar, L"&Debug");
    EnableMenuItem(bar, debug, MF_BYPOSITION | MF_GRAYED);
    window.Post(WM_SYSCOMMAND, SC_CLOSE);
    m_debugger.RunToEnd(cmd::Nothing);
    EXPECT_FALSE(GetMenuState(bar, debug, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(m_debugger.Output().ends_with(L"Debug stopped because process ended"));
    // The shell asks the sheets in turn, and the debugger is the one that takes the end of the run.
    const Control work = m_debugger.Sheet().Find(
        L"the debugger's window", [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    EXPECT_EQ(work.Send(msg::RunEnded), 1);
}

// The items of a debugger's tree sort by picture, then by label without case; a node without a label goes after any
// other of its picture.
TEST(DebuggerTrees, ItemsSortByPictureThenByLabel)
{
    struct Case {
        int image;
        const wchar_t* label;
        int otherImage;
        const wchar_t* otherLabel;
        int order;
    };
    constexpr Case kCases[] = {
        {1, L"b", 2, L"a", -1},          {2, L"a", 1, L"b", 1},    {3, L"Apple", 3, L"apple", 0},
        {3, L"apple", 3, L"Banana", -1}, {3, nullptr, 3, L"a", 1}, {3, L"a", 3, nullptr, 1},
        {3, nullptr, 3, nullptr, 0},
    };
    const auto node = [](int image, const wchar_t* label) {
        auto made = std::make_unique<PDTreeNode>();
        made->image = image;
        made->label = shr_StrDup(nullptr, label);
        return made;
    };
    for (const Case& each : kCases) {
        const auto one = node(each.image, each.label);
        const auto other = node(each.otherImage, each.otherLabel);
        const int order = PD_TreeViewCompare(AsParam(one.get()), AsParam(other.get()), 0);
        EXPECT_EQ((order > 0) - (order < 0), each.order)
            << each.image << ' ' << (each.label ? each.label : L"(none)") << " against " << each.otherImage << ' '
            << (each.otherLabel ? each.otherLabel : L"(none)");
    }
}

POINT IconPoint(const Control& tree, const std::wstring& text)
{
    RECT label{};
    const HTREEITEM item = VisibleItem(tree, text);
    EXPECT_TRUE(item && TreeView_GetItemRect(tree, item, &label, TRUE));
    int width = 0, height = 0;
    ImageList_GetIconSize(TreeView_GetImageList(tree, TVSIL_NORMAL), &width, &height);
    return tree.ToScreen({label.left - width / 2 - 2, label.top + Height(label) / 2});
}

bool IsModifyVariableShown()
{
    return std::ranges::any_of(TopLevelWindows(), [](const Control& window) {
        return IsWindowVisible(window) && window.Text() == L"Modify Variable";
    });
}

// Of all the ways into an item, only a double click on a variable's label offers to change its value.
TEST_F(Debugging, OnlyADoubleClickOnTheLabelOfAVariableOffersToChangeIt)
{
    OpenAndStopAt(3);
    const Control local = m_debugger.View(L"Local");
    local.Select(L"long x = 1");
    Press(VK_RETURN);
    DoubleClickAt(IconPoint(local, L"long x = 1"));
    m_ide.Settle();
    EXPECT_FALSE(IsModifyVariableShown());
    DoubleClickAt(local.ItemPoint(L"long x = 1"));
    const Control dialog = WaitForDialog(L"Modify Variable");
    EXPECT_EQ(dialog.Item(modify_variable::Name).Text(), L"long x");
    dialog.Push(L"Cancel");
}

int ImageOfItem(const Control& tree, const std::wstring& text)
{
    TVITEMW request{.mask = TVIF_IMAGE, .hItem = VisibleItem(tree, text)};
    return request.hItem && TreeView_GetItem(tree, &request) ? request.iImage : -1;
}

// A step fills the view again: an opened class stays open and shows its present objects, made anew, so that an
// object opened below it is closed.
TEST_F(Debugging, AStepKeepsAnOpenedClassOpenAndClosesTheObjectsBelowIt)
{
    m_debugger.Open();
    OpenScript({L"Windows", L"w_main", L"cb_1", L"w_main.cb_1.clicked"});
    m_debugger.ToggleStop(2);
    m_ide.Command(cmd::DebugStart);
    WaitForWindow(L"7 0 0").WithText(L"Push").Click();
    EXPECT_EVENTUALLY(m_debugger.IsStopped());

    // A class without a type of its own has no word before its name.
    const std::wstring window = L" w_main (1 Item)";
    const Control objects = m_debugger.View(L"Objects in Memory");
    const Texts classes = objects.Items();
    ASSERT_NE(std::ranges::find(classes, window), classes.end()) << Join(classes, L"|");
    EXPECT_EQ(ImageOfItem(objects, window), static_cast<int>(VariableImage::Window));
    objects.Expand(window);
    EXPECT_BECOMES(objects.Items().size(), classes.size() + 1);
    const Texts opened = objects.Items();
    const std::wstring object = *(std::ranges::find(opened, window) + 1);
    EXPECT_EQ(ImageOfItem(objects, object), static_cast<int>(VariableImage::Instance));
    objects.Expand(object);
    EXPECT_EVENTUALLY(objects.Items().size() > opened.size());

    m_debugger.RunToStop(cmd::StepOver);
    EXPECT_BECOMES(objects.Items(), opened);
    EXPECT_TRUE(TreeView_GetItemState(objects, VisibleItem(objects, window), TVIS_EXPANDED) & TVIS_EXPANDED);
}

// A variables view that goes away hands its role on: the frame's Add Watch then takes another view's selection.
TEST_F(Debugging, ClosingTheCurrentVariablesViewMakesAnotherOneCurrent)
{
    OpenAndStopAt(3);
    const Control global = m_debugger.View(L"Global");
    global.Select(L"long x = 40");
    m_debugger.ViewCommand(global, cmd::CloseView);
    EXPECT_EVENTUALLY(!IsWindow(global));
    m_ide.Command(cmd::AddWatch);
    const Texts watches = m_debugger.View(L"Watch").Items();
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_NE(watches.front(), L"long x = 40");
    EndWithDefaultLayout();
}

// A variable dragged from its view onto the watches becomes a watch that looks where the variable was.
TEST_F(Debugging, ADraggedVariableBecomesAWatchOrAStopOnItsChange)
{
    OpenAndStopAt(3);
    const Control watch = m_debugger.View(L"Watch");
    const Control local = m_debugger.View(L"Local");
    Drag(local.ItemPoint(L"long x = 1"), watch.Center());
    EXPECT_BECOMES(watch.Items(), Texts{L"long x = 1"});
    // Onto the breakpoints, it becomes a stop on a change of the variable.
    const Control breakpoints = m_debugger.View(L"Breakpoints");
    Drag(m_debugger.View(L"Local").ItemPoint(L"long x = 1"), breakpoints.Center());
    EXPECT_BECOMES(breakpoints.Items().size(), 2u);
    EXPECT_EQ(std::ranges::count_if(breakpoints.Items(),
                                    [](const std::wstring& stop) { return stop.find(L'x') != stop.npos; }),
              1)
        << Join(breakpoints.Items(), L"|");
}

} // namespace
} // namespace kz::test
