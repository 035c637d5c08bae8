/*
 * Drives the shell's frame and its sheets end to end: the menu bar, closing and exit, refusals to
 * open, keys and focus, status panes, idle work and leaks. Calls into the shell are handed over
 * with ide.Run, or with ide.Begin where the call stops at a dialog that the test must answer
 * before it can return. Probe painters stand in for real ones: `answers` sets what a message
 * returns, while `received` and `commands` record what arrived. Tests that switch mode flags,
 * services, locks or the window host put them back before they end.
 */
#include "kz/devservices/idle.h"
#include "kz/runtime/run.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/docking.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/messaging.h"
#include "kz/shell/run.h"
#include "kz/shell/rv_project.h"
#include "kz/shell/util.h"
#include "support/com_object.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/window.h"
#include "tests/harness/screenshot.h"
#include "tests/shell/probe_painter.h"

namespace kz::test {
namespace {

using Sheets = ShellTest;
using Texts = std::vector<std::wstring>;

// Walks the top level by position, so the result keeps the order of the bar, and strips the
// mnemonics so that "&File" compares as "File".
Texts Titles(HMENU menu)
{
    Texts titles;
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
        titles.push_back(WithoutMnemonics(MenuItemText(menu, position, true)));
    return titles;
}

// The lookup is by command id and so reaches into the popups. GetMenuState answers -1 for an id
// that the menu lacks, which has the grey bit set, so an absent item counts as grey too.
bool IsGrey(HWND frame, CommandId item)
{
    return GetMenuState(GetMenu(frame), item, MF_BYCOMMAND) & MF_GRAYED;
}

// Each sheet brings a menu bar of its own, which the frame shows while that sheet is active. When
// the last sheet goes, the frame returns to its own bar, which has no Edit popup.
TEST_F(Sheets, TheMenuBarFollowsActivationAndOutlivesEverySheet)
{
    const Texts frameTitles = {L"File", L"Run", L"Tools", L"Window", L"Help"};
    const auto first = OpenPainter(L"first");
    const auto second = OpenPainter(L"second");
    const HMENU menu = GetMenu(ide.Frame());
    EXPECT_EQ(menu, KZ_GetSheetMenu(second->Sheet()));
    EXPECT_EQ(Titles(menu), (Texts{L"File", L"Edit", L"Run", L"Tools", L"Window", L"Help"}));
    // No tab and key name follow the text, unlike the frame's own Open item at the end of this
    // test.
    EXPECT_EQ(MenuItemText(menu, cmd::Inherit), L"&Inherit...");
    // The painter takes Ctrl+O for a command of its own.
    EXPECT_EQ(MenuItemText(menu, cmd::Open), L"&Open...");
    EXPECT_EQ(MenuItemText(menu, cmd::FileObjectsGroup), L"");
    EXPECT_EQ(MenuItemText(menu, cmd::HelpOnPainter), L"&Help on Window Painter");

    // Activating the first sheet swaps in its bar and tells the second, once, that it is no longer
    // active.
    ide.Command(cmd::FirstSheet);
    EXPECT_EQ(GetMenu(ide.Frame()), KZ_GetSheetMenu(first->Sheet()));
    EXPECT_EQ(second->received[msg::SheetDeactivated], 1);

    // Closing the first sheet makes the second active again, so the handle taken at the start is
    // the frame's bar once more.
    ide.Command(cmd::CloseSheet);
    EXPECT_FALSE(IsWindow(first->window));
    EXPECT_EQ(GetMenu(ide.Frame()), menu);
    // Ctrl+W closes the last sheet, and its bar is destroyed with it. From here on `menu` is a
    // dead handle, good only for the IsMenu check.
    Press('W', {VK_CONTROL});
    EXPECT_FALSE(IsWindow(second->window));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(Titles(GetMenu(ide.Frame())), frameTitles);
    EXPECT_NE(MenuItemText(GetMenu(ide.Frame()), cmd::Toolbars), L"");
    // With no painter to claim Ctrl+O, the item shows a shortcut after the tab again.
    EXPECT_TRUE(MenuItemText(GetMenu(ide.Frame()), cmd::Open).starts_with(L"&Open...\t"));
}

// A nonzero answer to WM_CLOSE is a refusal. The close command and the exit each ask the painter,
// hence two messages, and the sheet outlives both.
TEST_F(Sheets, ARefusingPainterStopsCloseAndExit)
{
    const auto painter = OpenPainter(L"stubborn");
    painter->answers[WM_CLOSE] = 1;
    ide.Command(cmd::CloseSheet);
    ide.Command(cmd::Exit);
    EXPECT_EQ(painter->received[WM_CLOSE], 2);
    EXPECT_TRUE(IsWindow(painter->window));
    // The flag is still 1 because the exit was called off: the session counts as running.
    EXPECT_EQ(shr_ProfileGetInt(L"kz", L"KzCrashFlag", 0), 1);
}

// Plays the welcome dialog in the exit test below. It destroys itself on CloseWelcome; all else
// gets the default handling, under which a plain WM_CLOSE would destroy it as well.
LRESULT CALLBACK WelcomeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == msg::CloseWelcome)
        DestroyWindow(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A second block with a session of its own claims a running form, and that alone must hold the
// frame open, whichever of the two close messages asks.
TEST_F(Sheets, ExitWaitsForTheRunningFormsToBeClosed)
{
    static tagThis* s_target;
    ide.Run([](tagThis* root) {
        s_target = KZ_CreateSecondaryKZThis(root);
        ASSERT_EQ(KZ_SysCreateSession(s_target, nullptr, nullptr, nullptr, 0, FALSE), S_OK);
        // No form window is created; the count is set by hand.
        s_target->windowHost->formCount = 1;
    });
    // The forms refuse the close, which both requests answer.
    static LRESULT s_answers[2] = {};
    // Both messages are sent from one request. The second is sent only after the first has
    // returned, so the two dialogs come one after the other and each needs its own answer below.
    ide.Begin([](tagThis* root) {
        s_answers[0] = SendMessageW(root->hwndFrame, WM_CLOSE, 0, 0);
        s_answers[1] = SendMessageW(root->hwndFrame, msg::CloseFrame, 0, 0);
    });
    AnswerDialog(L"All running Forms should be closed prior to exit.");
    AnswerDialog(L"All running Forms should be closed prior to exit.");
    ide.Settle();
    EXPECT_EQ(s_answers[0], 1);
    EXPECT_EQ(s_answers[1], 1);
    EXPECT_TRUE(IsWindowVisible(ide.Frame()));
    ide.Run([](tagThis*) { KZ_FreeSecondaryKZThis(s_target); });
}

// Restoring the environment while an application runs asks what to do with it. Cancel answers that the user
// cancelled, Terminate that he did not; Debug stays grey without a debugger waiting for the application.
TEST_F(Sheets, TheApplicationRunningDialogAnswersThroughItsRecord)
{
    // The record and the flags are static, so the request that Begin starts can use them without
    // capturing anything from this stack frame.
    static ApplicationRunningRecord s_record;
    static bool s_armed = false;
    // The run's host, as a run has one.
    static WindowHost s_runHost;
    static bool s_attached = false;
    // Shows the dialog over a fresh record, checks its state, pushes the named button and returns
    // the record's `cancelled`. What the run's host was told is left in s_attached for the caller.
    const auto answer = [&](const wchar_t* button) {
        s_record = {};
        ide.Begin([](tagThis* context) {
            s_record = {context, context->hwndFrame, FALSE, FALSE};
            context->jitArmed = s_armed;
            // The context borrows the test's window host while the modal dialog is up.
            // DialogBoxParamW returns only when the dialog has ended, so the context's own host is
            // restored after the dialog's last use of the other.
            WindowHost* const own = std::exchange(context->windowHost, &s_runHost);
            DialogBoxParamW(GetModuleHandleW(L"kzsys170.dll"), MAKEINTRESOURCEW(425), context->hwndFrame,
                            KZ_ApplicationRunningDlg, AsParam(&s_record));
            context->windowHost = own;
            context->jitArmed = false;
            // Reads the mark and clears it in one step, so that one button's result cannot leak
            // into the next call.
            s_attached = std::exchange(s_runHost.attached, false);
        });
        const Control dialog = WaitForDialog(L"An application is running:");
        SaveScreenshot(L"Sheets.ApplicationRunning");
        EXPECT_EQ(dialog.Text(), L"Korvane");
        EXPECT_EQ(dialog.Item(427).IsEnabled(), s_armed);
        EXPECT_EQ(FocusedControl().Text(), L"Cancel");
        EXPECT_TRUE(IsCentredOver(dialog, ide.Frame()));
        dialog.Push(button);
        // An empty request makes a round trip through the shell between the push and the reading
        // of the record.
        ide.Run([](tagThis*) {});
        return s_record.cancelled;
    };
    // Terminate comes second, so the check of s_attached after it speaks for Terminate: ending the
    // application does not mark it as debugged.
    EXPECT_TRUE(answer(L"Cancel"));
    EXPECT_FALSE(answer(L"Terminate"));
    EXPECT_FALSE(s_attached);
    // Debug, with a debugger waiting for the run, marks the run as the debugger's.
    s_armed = true;
    ide.Run([](tagThis* context) { KZ_UtilPutProfStr(context, L"kz", L"JustInTimeDebugging", L"1"); });
    // Debug answers TRUE as Cancel does; what sets it apart is the mark on the window host,
    // checked below.
    EXPECT_TRUE(answer(L"Debug"));
    ide.Run([](tagThis* context) { KZ_UtilPutProfStr(context, L"kz", L"JustInTimeDebugging", nullptr); });
    EXPECT_TRUE(s_attached);
}

// No application server comes with the runtime: debugging one of its components says so and starts nothing.
TEST_F(Sheets, DebuggingAServerComponentSaysThatNoServerIsThere)
{
    // Starts as TRUE, so that FALSE can only have come from the call. The value is polled below
    // because the call may still be returning when the dialog has been answered.
    static BOOL s_started = TRUE;
    ide.Begin([](tagThis* context) { s_started = KZ_DebugOcelleComponent(context, 0); });
    AnswerDialog(L"Application server components cannot be debugged: no application server is installed with the "
                 L"runtime.");
    EXPECT_BECOMES(s_started, FALSE);
}

// Two things hold up an exit in turn: first an operation open in the output view, then a welcome
// window. The frame must still be visible after each.
TEST_F(Sheets, ExitWaitsForARunningBuildAndClosesTheWelcomeDialogFirst)
{
    ComPtr<IKZ_MessagingView> view;
    bool outputShown = false;
    // The visibility of the output pane is noted before the operation begins and put back
    // afterwards, so the test leaves the layout as it found it.
    ide.Run([&](tagThis* context) {
        HWND pane = nullptr;
        FindService<IKZ_Dock>(context->services)->GetDockedWindow(dock::Output, &pane);
        outputShown = IsWindowVisible(pane);
        FindService<IKZ_MessagingService>(context->services)
            ->GetView(KZStringPtr(KZ_UtilGetDefaultMessageTabName()), nullptr, &view);
        view->BeginOperation(KZStringPtr(L"Build"), KZStringPtr(L"probe"));
    });
    ide.Command(cmd::Exit);
    AnswerDialog(L"Cannot exit when build session is still running.");
    ide.Run([&](tagThis* context) {
        // The exchange empties `view` and leaves the reference in a temporary, so it is released
        // inside this request, right after EndOperation, and not at the end of the test.
        std::exchange(view, nullptr)->EndOperation();
        FindService<IKZ_Dock>(context->services)->SetVisible(dock::Output, outputShown);
    });
    EXPECT_TRUE(IsWindowVisible(ide.Frame()));

    HWND welcome = nullptr;
    ide.Run([&](tagThis*) {
        const WNDCLASSW probe = {.lpfnWndProc = WelcomeProcedure, .lpszClassName = L"ProbeWelcome"};
        RegisterClassW(&probe);
        welcome =
            CreateWindowW(L"ProbeWelcome", L"WelcomeDlg", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    });
    // Closing it is all that the request does, and so it answers 0.
    ide.Run([](tagThis* root) { EXPECT_EQ(SendMessageW(root->hwndFrame, WM_CLOSE, 0, 0), 0); });
    // Polled, since the window may go after WM_CLOSE has been answered. The frame stays and the
    // flag is still 1, so a real exit would need another request.
    EXPECT_EVENTUALLY(!IsWindow(welcome));
    ide.Settle();
    EXPECT_TRUE(IsWindowVisible(ide.Frame()));
    EXPECT_EQ(shr_ProfileGetInt(L"kz", L"KzCrashFlag", 0), 1);
}

// Once an open painter says that it is a debugger, the next open shows a message and returns null.
// Only the debugger's own sheet is left.
TEST_F(Sheets, NoneOpensWhileTheDebuggerIsActive)
{
    OpenPainter(L"debugger")->isDebugger = true;
    ide.Begin([](tagThis* context) { EXPECT_EQ(ProbePainter::Open(context, L"late"), nullptr); });
    AnswerDialog(L"Painters cannot be invoked when the Debugger is active.");
    EXPECT_EQ(ide.Sheets().size(), 1u);
}

// The helper opens sheets up to the limit, and its own failed assertion would end this test.
// Closing a single sheet must free enough room for one more.
TEST_F(Sheets, TooManyToolbarsRefuseTheNextSheetUntilOneCloses)
{
    ASSERT_NO_FATAL_FAILURE(OpenTooManyToolbars());
    ide.Begin([](tagThis* context) { EXPECT_EQ(ProbePainter::Open(context, L"one too many"), nullptr); });
    AnswerDialog(L"Too many objects open. Please close some before proceeding.");
    ide.Command(cmd::CloseSheet);
    EXPECT_TRUE(OpenPainter(L"in its place"));
}

// A resource monitor that answers its query with a shortage refuses the next sheet; without one, sheets open.
TEST_F(Sheets, AResourceMonitorThatReportsAShortageRefusesTheSheet)
{
    // 99 is a value that the query does not carry, so finding 0 later proves that the monitor was
    // asked, and with which code.
    static WPARAM s_askedCode = 99;
    // Answers 1, a shortage, to message 1124 alone. The lambda captures nothing, which lets it
    // convert to a window procedure.
    const auto monitorProcedure = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != 1124)
            return DefWindowProcW(window, message, wParam, lParam);
        s_askedCode = wParam;
        return 1;
    };
    HWND monitor = nullptr;
    ide.Run([&](tagThis*) {
        const WNDCLASSW description = {.lpfnWndProc = monitorProcedure,
                                       .hInstance = GetModuleHandleW(nullptr),
                                       .lpszClassName = L"ResourceMonitorFrame"};
        RegisterClassW(&description);
        monitor = CreateWindowExW(0, L"ResourceMonitorFrame", L"Resource Monitor MDI Window", WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    });
    ASSERT_TRUE(monitor);
    ide.Begin([](tagThis* context) { EXPECT_EQ(ProbePainter::Open(context, L"short"), nullptr); });
    AnswerDialog(L"System resources low, cannot create painter");
    EXPECT_EQ(s_askedCode, 0u);
    // With the window gone nothing reports a shortage, so the next open succeeds.
    ide.Run([&](tagThis*) { DestroyWindow(monitor); });
    EXPECT_TRUE(OpenPainter(L"no monitor"));
}

// The query goes from the newest sheet down: top is asked and answers nothing, middle answers 7,
// and bottom is never reached.
TEST_F(Sheets, AQueryEndsAtTheFirstAnswer)
{
    const auto bottom = OpenPainter(L"bottom");
    OpenPainter(L"middle")->answers[msg::PrepareToRun] = 7;
    const auto top = OpenPainter(L"top");
    ide.Run([](tagThis* context) {
        EXPECT_EQ(KZ_SheetQuery(context, msg::PrepareToRun, 0), 7);
        // A block without sheets gets 0 from the targeted query. The counts below show that it did
        // not pass the message on to the sheets of the other block.
        tagThis* other = KZ_CreateSecondaryKZThis(context);
        EXPECT_EQ(KZ_SheetQueryTarget(other, msg::PrepareToRun, 0, 0), 0);
        KZ_FreeSecondaryKZThis(other);
    });
    EXPECT_EQ(top->received[msg::PrepareToRun], 1);
    EXPECT_EQ(bottom->received[msg::PrepareToRun], 0);
}

// A linked sheet is closed after its opener agrees. While the opener refuses, the linked one is
// not even asked; once it gives in, one Close All removes both.
TEST_F(Sheets, LinkedSheetsCloseFromTheirOpener)
{
    const auto opener = OpenPainter(L"opener");
    const auto opened = OpenPainter(L"opened");
    Control(opener->Sheet()).Send(msg::SheetLinked, AsParam(opened->Sheet()));
    opener->answers[WM_CLOSE] = 1;
    ide.Command(cmd::CloseAll);
    EXPECT_EQ(opened->received[WM_CLOSE], 0);
    opener->answers[WM_CLOSE] = 0;
    ide.Command(cmd::CloseAll);
    EXPECT_TRUE(ide.Sheets().empty());
}

// Both rectangles are in the coordinates of the client window, so equality means that no edge or
// gap is left around the sheet.
TEST_F(Sheets, ALayeredSheetFillsTheClientThatItsToolbarsLeave)
{
    const RECT sheet = RectInParent(OpenPainter(L"layered")->Sheet());
    const RECT client = ClientRect(Context()->hwndClient);
    EXPECT_TRUE(EqualRect(&sheet, &client));
}

// Ctrl+C is pressed twice but gives one Copy command: the second press belongs to the edit that
// has the focus by then. Ctrl+S is not a clipboard key and still becomes Save.
TEST_F(Sheets, AnEditKeepsItsClipboardKeysFromTheAccelerators)
{
    const auto painter = OpenPainter(L"keys");
    Press('C', {VK_CONTROL});
    ide.Run([&](tagThis*) {
        SetFocus(CreateWindowW(WC_EDITW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 90, 20, painter->window, nullptr, nullptr,
                               nullptr));
    });
    Press('C', {VK_CONTROL});
    Press('S', {VK_CONTROL});
    EXPECT_EQ(painter->commands, (std::vector{cmd::Copy, cmd::Save}));
}

TEST_F(Sheets, AWindowThatClaimsAKeyGetsItBeforeTheAccelerators)
{
    const auto painter = OpenPainter(L"claims");
    painter->answers[msg::ClaimKey] = TRUE;
    ide.Run([&](tagThis*) { SetFocus(painter->window); });
    // The count is taken after the focus has moved. The press adds two key-down messages, one for
    // Ctrl and one for S, and no command.
    const int pressed = painter->received[WM_KEYDOWN];
    Press('S', {VK_CONTROL});
    EXPECT_BECOMES(painter->received[WM_KEYDOWN], pressed + 2);
    EXPECT_TRUE(painter->commands.empty());
}

// The painter hears of the focus through its sheet; the focus that lands on the work window itself is the window's.
TEST_F(Sheets, ThePainterHearsOfTheFocusThroughItsSheet)
{
    const auto painter = OpenPainter(L"focus");
    ide.Run([&](tagThis*) {
        // Dropping the focus first makes the next SetFocus a real change; a window that already
        // has the focus would get no message.
        SetFocus(nullptr);
        const int before = painter->received[WM_SETFOCUS];
        SetFocus(painter->Sheet());
        EXPECT_EQ(painter->received[WM_SETFOCUS], before + 1);
        SetFocus(painter->window);
        EXPECT_EQ(painter->received[WM_SETFOCUS], before + 1);
        EXPECT_EQ(GetFocus(), painter->window);
    });
}

// With a single sheet, maximised for good, the menu bar shows neither the sheet's system menu and buttons nor the
// Window popup.
TEST_F(Sheets, TheSingleSheetsBarHasNoChildDecorations)
{
    const auto painter = OpenPainter(L"single");
    ide.Run([&](tagThis* context) {
        // The mode is switched on by hand and off again before the sheet is restored, so the
        // refreshed bar is built under it.
        context->modeFlags |= mode::SingleSheet;
        SendMessageW(context->hwndClient, WM_MDIMAXIMIZE, AsParam(painter->Sheet()), 0);
        SendMessageW(context->hwndClient, WM_MDIREFRESHMENU, 0, 0);
        const HMENU bar = GetMenu(context->hwndFrame);
        for (int position = 0; position < GetMenuItemCount(bar); ++position) {
            MENUITEMINFOW item = {.cbSize = sizeof item, .fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_SUBMENU};
            ASSERT_TRUE(GetMenuItemInfoW(bar, position, TRUE, &item));
            // The system menu and buttons that a maximised child adds to the bar are bitmap items,
            // so no item may carry a bitmap. They would also take the first and last places, which
            // File and Help must hold.
            EXPECT_EQ(item.hbmpItem, nullptr) << position;
            EXPECT_NE(item.hSubMenu, context->frameBlock->windowMenu) << position;
        }
        EXPECT_EQ(Titles(bar).front(), L"File");
        EXPECT_EQ(Titles(bar).back(), L"Help");
        context->modeFlags &= ~mode::SingleSheet;
        SendMessageW(context->hwndClient, WM_MDIRESTORE, AsParam(painter->Sheet()), 0);
    });
}

// Locks are counted: two TRUE calls need two FALSE calls. The count runs 1, 2, 1, 0, and New is
// enabled only at 0.
TEST_F(Sheets, CommandLocksNest)
{
    for (const auto& [lock, grey] : {std::pair(TRUE, true), {TRUE, true}, {FALSE, true}, {FALSE, false}}) {
        ide.Run([lock](tagThis* context) { KZ_SysResetMenu(context, lock); });
        EXPECT_EQ(IsGrey(ide.Frame(), cmd::New), grey);
    }
    EXPECT_TRUE(IsGrey(ide.Frame(), cmd::Run));
}

// A project of the designer that is only there.
class StandingProject : public ComObject<IKZ_RVProject> {
public:
    // Every method answers E_NOTIMPL. The menus go by the presence of the registered service, so
    // nothing here has to work.
    HRESULT KZ_CALL Close() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Save() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetPath(IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetServiceContainer(IKZ_ServiceTable**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Build() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetLibraryList(IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL QueryClose() override { return E_NOTIMPL; }
    HRESULT KZ_CALL CloseAll(BOOL) override { return E_NOTIMPL; }
    HRESULT KZ_CALL NotifyChanged() override { return E_NOTIMPL; }
};

// In the designer, what opens or runs objects follows its project alone: grey without one, and enabled with one even
// while the object and run commands are switched off.
TEST_F(Sheets, TheDesignersObjectCommandsFollowItsProject)
{
    ide.Run([](tagThis* context) {
        constexpr CommandId kFollowers[] = {cmd::Open, cmd::RunPreview, cmd::RecentObjects, cmd::ToDoList};
        context->modeFlags |= mode::Designer;
        // The lock is held until the end, which lets the second half show the followers enabled in
        // spite of it, while New stays grey.
        KZ_SysResetMenu(context, TRUE);
        for (const CommandId item : kFollowers)
            EXPECT_TRUE(IsGrey(context->hwndFrame, item)) << item;
        ComPtr<IKZ_RVProject> project;
        ASSERT_EQ(CreateCom<StandingProject>(project.GetAddressOf()), S_OK);
        context->services->Register(__uuidof(IKZ_RVProject), project.Get());
        // The menus are worked out anew here, after the registration.
        ResetFrameMenus(context);
        for (const CommandId item : kFollowers)
            EXPECT_FALSE(IsGrey(context->hwndFrame, item)) << item;
        EXPECT_TRUE(IsGrey(context->hwndFrame, cmd::New));
        // The project and the mode go before the lock is released, so the last reset builds the
        // menus for the ordinary state.
        context->services->Revoke(__uuidof(IKZ_RVProject));
        context->modeFlags &= ~mode::Designer;
        KZ_SysResetMenu(context, FALSE);
    });
}

TEST_F(Sheets, PaneItemsAreGreyWhereThereAreNoPanes)
{
    // As with a single sheet, or in a frame that another program embeds.
    ide.Run([](tagThis* context) {
        // This reference keeps the dock alive while it is out of the table, and the same object is
        // registered again below.
        const auto dock = FindService<IKZ_Dock>(context->services);
        context->services->Revoke(__uuidof(IKZ_Dock));
        ResetFrameMenus(context);
        for (const CommandId pane : {cmd::SystemTree, cmd::OutputWindow, cmd::ClipWindow})
            EXPECT_TRUE(IsGrey(context->hwndFrame, pane)) << pane;
        context->services->Register(__uuidof(IKZ_Dock), dock.Get());
        ResetFrameMenus(context);
        EXPECT_FALSE(IsGrey(context->hwndFrame, cmd::SystemTree));
    });
}

// A text set under one layout is carried to the same pane of the next. An index past the last
// pane, here 2 of 2 panes, changes nothing.
TEST_F(Sheets, PaneTextsSurviveANewLayoutAndAreCut)
{
    const auto painter = OpenPainter(L"panes");
    ide.Run([&](tagThis* context) {
        const int widths[] = {80, 120};
        KZ_MicroBarSetPanes(context, painter->window, 600, widths, 2);
        KZ_MicroBarSetItem(context, painter->window, 1, std::wstring(200, L'x').c_str());
        KZ_MicroBarSetItem(context, painter->window, 2, L"no such pane");
        KZ_MicroBarSetPanes(context, painter->window, 900, widths, 2);
        const MicroPane& pane = KZ_GetSheet(painter->Sheet())->microBar->panes[1];
        // The third argument is the right edge of the panes, not the start: 900 less the last
        // width of 120 gives 780.
        EXPECT_EQ(pane.x, 780);
        // 200 characters went in and 127 are kept.
        EXPECT_EQ(pane.text, std::wstring(127, L'x'));
    });
}

// A layout that a painter hands over is shown as it is, with its own pane texts and not those of the one before.
TEST_F(Sheets, ANewLayoutShowsItsOwnPanes)
{
    const auto painter = OpenPainter(L"layout");
    ide.Run([&](tagThis* context) {
        const int widths[] = {80};
        KZ_MicroBarSetPanes(context, painter->window, 600, widths, 1);
        KZ_MicroBarSetItem(context, painter->window, 0, L"Ln 1");
        // The record comes from the context's heap and becomes the sheet's own, as the pointer
        // comparison below shows. The test therefore does not free it, and later item texts are
        // written into it.
        auto* layout = static_cast<tagMicroBar*>(shr_MemAlloc(context->heap, sizeof(tagMicroBar)));
        layout->textWidth = 500;
        layout->paneCount = 1;
        layout->panes[0] = {500, 100, nullptr, FALSE};
        EXPECT_EQ(KZ_MicroBarSetSize(context, painter->window, layout), 0);
        const tagMicroBar* shown = KZ_GetSheet(painter->Sheet())->microBar;
        ASSERT_EQ(shown, layout);
        EXPECT_EQ(shown->panes[0].text, nullptr);
        KZ_MicroBarSetItem(context, painter->window, 0, L"Ln 2");
        EXPECT_STREQ(shown->panes[0].text, L"Ln 2");
    });
}

// The first pane covers the same 400 columns as the status text but has no text, so it must not
// paint over "Ready".
TEST_F(Sheets, AnEmptyPaneOverTheStatusTextLeavesItVisible)
{
    const auto painter = OpenPainter(L"leading pane");
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    ide.Run([&](tagThis* context) {
        constexpr int kTextWidth = 400;
        auto* layout = static_cast<tagMicroBar*>(shr_MemAlloc(context->heap, sizeof(tagMicroBar)));
        *layout = {kTextWidth, 2, {{0, kTextWidth}, {kTextWidth + 2, 150}}};
        KZ_MicroBarSetSize(context, painter->window, layout);
        ShowReady(context);
        // Forces the painting to finish now, since the pixels are read straight from the window.
        RedrawWindow(status, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const HDC dc = GetDC(status);
        int inked = 0;
        // Counts pixels in the button text colour within the text's columns. The second pane
        // starts at 402, so nothing that it draws is counted, and a single pixel is enough to
        // pass.
        for (int x = 0; x < kTextWidth; ++x) {
            for (int y = 0; y < Height(ClientRect(status)); ++y)
                inked += GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT);
        }
        ReleaseDC(status, dc);
        EXPECT_GT(inked, 0) << "\"Ready\" is hidden";
    });
}

TEST_F(Sheets, IdleWorkIsSteppedUntilItIsDone)
{
    struct Work : ComObject<IKZ_IdleRequest> {
        // S_FALSE asks for another step and S_OK ends the work. Counts below 3 ask for more, so 3
        // is the highest that should arrive, and it must still be so after the unsubscribing.
        HRESULT KZ_CALL OnIdle(UINT count) override
        {
            highest = std::max(highest, count);
            return count < 3 ? S_FALSE : S_OK;
        }
        UINT highest = 0;
    };
    const auto work = MakeCom<Work>();
    ide.Run([&](tagThis* context) { FindService<IKZ_IdleService>(context->services)->Subscribe(work.Get()); });
    EXPECT_BECOMES(work->highest, 3u);
    ide.Run([&](tagThis* context) { FindService<IKZ_IdleService>(context->services)->Unsubscribe(work.Get()); });
    EXPECT_EQ(work->highest, 3u);
}

TEST_F(Sheets, TheFrameUnregistersAClosedSheetsClass)
{
    const auto painter = OpenPainter(L"brief");
    // The name is copied because the sheet record is not to be relied on once the sheet is closed,
    // while the class is looked up by name afterwards.
    const std::wstring name = KZ_GetSheet(painter->Sheet())->className;
    WNDCLASSEXW type{sizeof type};
    EXPECT_TRUE(GetClassInfoExW(Context()->resInstance, name.c_str(), &type)) << name;
    ide.Command(cmd::CloseSheet);
    // Polled, since the class may be unregistered only after the close command has returned.
    EXPECT_BECOMES(GetClassInfoExW(Context()->resInstance, name.c_str(), &type), FALSE) << name;
}

// The first cycle sets the baseline, so whatever the shell keeps after a first open is not taken
// for a leak. Two more cycles must bring the heap blocks and the windows back to the same counts.
TEST_F(Sheets, OpeningAndClosingLeaksNothing)
{
    const auto cycle = [this] {
        ide.Run([](tagThis* context) { ProbePainter::Open(context, L"brief"); });
        ide.Command(cmd::CloseSheet);
        return std::pair(shr_HeapBlockCount(Context()->heap), CountWindows(ide.Frame()));
    };
    const auto settled = cycle();
    cycle();
    EXPECT_EQ(cycle(), settled);
}

} // namespace
} // namespace kz::test
