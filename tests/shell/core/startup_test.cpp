// The real program, from its command line to its exit code.

#include "kz/runtime/commands.h"
#include "kz/shared/profile.h"
#include "shell/core/resource_ids.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/key.h"
#include "support/path.h"
#include "support/profile.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/scratch.h"
#include "tests/harness/screenshot.h"

namespace kz::test {
namespace {

// The button of the question at exit that debugs the running application.
constexpr int kDebugButton = application_running::Debug;

// The value is read anew at each call, so the same key can be compared before and after an exit,
// as KzCrashFlag is when it goes from 1 to 0.
std::wstring Setting(const wchar_t* key)
{
    return ReadProfileText(L"kz", key);
}

// Opened with full access because the tests create subkeys and write values through it. It lies
// under the current user; InstalledToolkit uses the same path under the local machine, so the two
// don't touch each other's values.
Key ProductKey()
{
    return Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS);
}

// Tells whether a toolbar of that title exists, not whether it can be seen; a test that needs it
// on screen has to ask IsWindowVisible as well.
bool ShowsToolbar(const Ide& ide, const wchar_t* title)
{
    return std::ranges::count(ide.Frame().AllOfClass(L"KZTOOLBAR170"), title, &Control::Text) > 0;
}

// The script starts on the line of the event's header and must come without a final line break,
// which is added here. "Open(w_main)" becomes "event open;Open(w_main)", a line break and "end
// event".
std::wstring OpenEvent(const std::wstring& script)
{
    return ApplicationSource(L"event open;" + script + L"\nend event\n");
}

// Runs the application, gives `answer` to the question whether a file may be overwritten, and waits until the run,
// whose open event says "It runs", has ended.
void RunAnsweringOverwrite(Ide& ide, const wchar_t* answer)
{
    // The question comes before the application starts, so the steps have to be answered in this
    // order.
    ide.Command(cmd::Run);
    AnswerDialog(L"already exists. Overwrite?", answer);
    // After Cancel there is no run and so no message box to answer; waiting for one would fail.
    // The view makes this a comparison of characters, not of pointers.
    if (answer != std::wstring_view(L"Cancel"))
        AnswerDialog(L"It runs");
    // The frame is minimized while an application runs, so its return marks the end of the run.
    // Settling afterwards lets a caller read the files the run has written.
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
    ide.Settle();
}

TEST(Startup, TheFrameOpensAndACleanExitIsRecorded)
{
    Ide ide;
    ide.Start();
    EXPECT_EQ(ide.Frame().ClassName(), L"KZFRAME170");
    EXPECT_EQ(ide.Frame().Text(), L"Tamsley Korvane");
    EXPECT_EQ(ide.Frame().OfClass(L"KZHELP170").Text(), L"Ready");
    // The flag stands at 1 for as long as the program runs and falls to 0 only with an orderly
    // exit. PaintersReopenUnlessTheLastRunCrashed relies on the same pair of values.
    EXPECT_EQ(Setting(L"KzCrashFlag"), L"1");
    MoveWindow(ide.Frame(), 30, 40, 800, 600, TRUE);
    EXPECT_EQ(ide.Exit(), 0u);
    EXPECT_EQ(Setting(L"KzCrashFlag"), L"0");
    // The placement is kept as left, top, width and height, the same four numbers that went to
    // MoveWindow, not as the edges of a rectangle.
    EXPECT_EQ(Setting(L"Window"), L"30 40 800 600");
}

// The logo is the variant's picture at its own size, a quarter down the screen, until the frame has been up a while.
TEST(Startup, TheLogoShowsThePictureOfTheVariantUntilTheFrameIsUp)
{
    Ide ide;
    shr_ProfilePutString(L"kz", L"Logo", L"1");
    // The start is launched without waiting for the frame, because the logo has to be caught
    // before that; WaitForFrame follows once the picture has been measured.
    ide.Launch();
    HWND logo = nullptr;
    // The window can exist before it is shown, so both are asked for. The assignment inside the
    // condition leaves the handle in `logo` for the checks below.
    WaitFor(L"the logo",
            [&] { return (logo = FindWindowW(L"KZLOGO170", nullptr)) != nullptr && IsWindowVisible(logo); });
    // Its picture reaches the screen while the start pauses.
    Sleep(300);
    RECT rect{};
    GetWindowRect(logo, &rect);
    EXPECT_EQ(std::pair(rect.right - rect.left, rect.bottom - rect.top), std::pair(440L, 240L));
    // On a screen of 1920 by 1080 this expects left 960 - 220 = 740 and top 270 - 30 = 240. The L
    // suffixes keep both pairs of type LONG, which EXPECT_EQ needs to compare them.
    EXPECT_EQ(std::pair(rect.left, rect.top),
              std::pair(GetSystemMetrics(SM_CXSCREEN) / 2 - 440L / 2, GetSystemMetrics(SM_CYSCREEN) / 4 - 240L / 8));
    SaveScreenshot(L"start-up logo");
    ide.WaitForFrame();
    EXPECT_EVENTUALLY(!IsWindow(logo));
    shr_ProfilePutString(L"kz", L"Logo", L"0");
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Startup, AProfileThatCannotBeWrittenEndsIt)
{
    Ide ide;
    KZStringPtr profile;
    shr_GetProfileFileName(profile.Out());
    SetFileAttributesW(profile.Text(), FILE_ATTRIBUTE_READONLY);
    // Declared after `profile` and `ide`, so it runs before either is destroyed: the name it
    // refers to still exists, and the file is writable again when `ide` goes.
    const ScopeExit restore([&] { SetFileAttributesW(profile.Text(), FILE_ATTRIBUTE_NORMAL); });
    ide.Launch();
    AnswerDialog(L"Initialization file is not writable. Cannot continue.");
    EXPECT_EQ(ide.WaitForExit(), 1u);
}

TEST(Startup, ACommandLineThatCannotBeMetEndsIt)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    // A start that failed offers no news either.
    shr_ProfilePutString(L"KZ Welcome", L"IsEnable", L"1");
    // What opens the file says why first.
    const struct {
        // Each case pairs a command line with the messages it brings, in their order of
        // appearance. A missing workspace, for example, is reported by what opens the file and
        // then by the start that needed it.
        std::wstring arguments;
        std::vector<const wchar_t*> messages;
    } cases[] = {
        {L"/appname a", {L"You must specify both"}},
        {workspace.Arguments() + L" /t other.kzt", {L"Could not find target"}},
        {L"/w missing.kzw", {L"missing.kzw does not exist", L"Could not open the workspace"}},
        {L"/t missing.kzt", {L"missing.kzt\" could not be found", L"Could not open target"}},
        {L"/appname a /applibrary missing.kzl", {L"Could not create a temporary target"}},
    };
    for (const auto& [arguments, messages] : cases) {
        ide.Launch(arguments);
        for (const wchar_t* message : messages)
            AnswerDialog(message);
        // Waiting for the end inside the loop also keeps the cases apart: the next program is
        // launched only when the one before has gone.
        EXPECT_EQ(ide.WaitForExit(), 1u) << ToUtf8(arguments);
    }
    // News is enabled above, so the empty value shows that the failed starts held it back. The
    // plain start that follows opens one sheet and records the news as shown, which proves that
    // the setting was in effect.
    EXPECT_EQ(Setting(L"LatestProductNews"), L"");
    ide.Start();
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
    EXPECT_EQ(Setting(L"LatestProductNews"), L"1");
}

TEST(Startup, TheCommandLineChoosesTheActiveTargetByFileOrByApplication)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    // The second target is a plain copy of the first, so both name the same application in the
    // same library and only the file name tells which one became active.
    ide.Folder().Write(L"second.kzt", ide.Folder().Read(L"sample.kzt"));
    ide.Folder().Write(L"sample.kzw", "Korvane keys 1\n[Targets]\n0 = \"sample.kzt\"\n1 = \"second.kzt\"\nend\n");
    // The searched text is 17 characters long, quote included, so the name begins 17 after its
    // start. For an entry at 0 that names second.kzt, the closing quote is at 27 and 27 - 0 - 17 =
    // 10 characters are taken. Without an entry the result is empty.
    const auto activeTarget = [&] {
        const std::string file = ide.Folder().Read(L"sample.kzw");
        const size_t start = file.find("DefaultTarget = \"");
        return start == file.npos ? "" : file.substr(start + 17, file.find('"', start + 17) - start - 17);
    };
    // A painter makes the active target current, which the workspace keeps.
    for (const auto& [arguments, active] :
         {std::pair<std::wstring, std::string>(L" /t second.kzt", "second.kzt"),
          {L" /appname SAMPLE /applibrary \"" + workspace.LibraryPath() + L'"', "sample.kzt"}}) {
        // The order of the cases matters: the first leaves second.kzt active in the workspace, so
        // the second has to change it back to sample.kzt. Its application name is in capitals to
        // show that case doesn't count.
        ide.Start(workspace.Arguments() + arguments + L" /p structure");
        ide.Sheet(L"Structure");
        EXPECT_EQ(ide.Exit(), 0u);
        EXPECT_EQ(activeTarget(), active) << ToUtf8(arguments);
    }
}

TEST(Startup, ALastWorkspaceThatCannotBeOpenedIsForgotten)
{
    Ide ide;
    // Write returns the full path of the file it made, which goes straight into the setting, so
    // the start without arguments below tries to open that file.
    shr_ProfilePutString(L"kz", L"LastWorkspace", ide.Folder().Write(L"damaged.kzw", "not a workspace").c_str());
    ide.Launch();
    AnswerDialog(L"Could not read the workspace");
    AnswerDialog(L"Could not open the workspace");
    EXPECT_EQ(ide.WaitForExit(), 1u);
    // The setting is cleared, or every later start would meet the same two messages. Only the
    // reference goes: the damaged file keeps its content, and the next start brings up the frame.
    EXPECT_EQ(Setting(L"LastWorkspace"), L"");
    EXPECT_EQ(ide.Folder().Read(L"damaged.kzw"), "not a workspace");
    ide.Start();
}

TEST(Startup, AnApplicationWithoutAWorkspaceGetsATemporaryOne)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Build();
    // No /w is given, only an application and its library. The quotes around the path keep it one
    // argument when the folder has a space in its name.
    ide.Start(L"/appname sample /applibrary \"" + workspace.LibraryPath() + L'"');
    ide.Command(cmd::Run);
    AnswerDialog(L"This application needs a script for its open event.", L"No");
    EXPECT_EQ(ide.Exit(), 0u);
    // The temporary workspace must not be remembered, as the next start would then look for a
    // workspace that the user never made.
    EXPECT_EQ(Setting(L"LastWorkspace"), L"");
}

TEST(Startup, AnEntryOfTheCommandLineOpensOnce)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Write(L"w_main.srw", WindowSource(L"w_main"));
    workspace.Build();
    // A custom toolbar command, stored before the start so that the program finds it. Its Cmd
    // names the entry that the command line opens as well.
    const Key again = ProductKey().Create(L"Toolbar\\Command\\2410");
    again.SetText(L"RefCount", L"1");
    again.SetText(L"Cmd", L"window://" + workspace.LibraryPath() + L"?entry=w_main&action=open");
    // The short forms of the switches.
    ide.Start(L"/w \"" + ide.Folder().Path(L"sample.kzw") + L"\" /p window /l \"" + workspace.LibraryPath()
              + L"\" /o w_main");
    ide.Sheet(L"w_main");
    ide.Command(cmd::FirstCustom);
    // The command asks for an entry that is already open. One sheet means that the open one was
    // used again rather than a second one added.
    EXPECT_EQ(ide.Sheets().size(), 1u);
    EXPECT_EQ(ide.Exit(), 0u);

    // The same entry as a URL.
    shr_ProfilePutString(L"kz", L"ReloadPainters", L"0");
    ide.Start(workspace.Arguments() + L" /url \"" + again.Text(L"Cmd").value_or(L"") + L'"');
    ide.Sheet(L"w_main");
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Startup, PaintersReopenUnlessTheLastRunCrashed)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.StartWithWindow(ide, L"w_main");
    // An orderly exit with the painter open; it clears the crash flag and so allows the next start
    // to reopen w_main.
    ide.Exit();
    ide.Start(workspace.Arguments());
    ide.Sheet(L"w_main");
    // Kill gives the program no chance to clear the flag, so it is still 1 at the next start,
    // which then comes up without sheets although the workspace is the same.
    ide.Kill();
    EXPECT_EQ(Setting(L"KzCrashFlag"), L"1");
    ide.Start(workspace.Arguments());
    EXPECT_EQ(ide.Sheets().size(), 0u);
}

TEST(Startup, ABuildFromTheCommandLineLogsAndEndsWithItsOutcome)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    const std::wstring arguments = workspace.Arguments() + L" /fullbuild /output log.txt";
    // A build from the command line ends by itself, so the test waits for the exit code and sends
    // no exit command.
    ide.Launch(arguments);
    EXPECT_EQ(ide.WaitForExit(), 0u);
    std::wstring log;
    LoadTextFile(ide.Folder().Path(L"log.txt"), log);
    EXPECT_NE(log.find(L"Full build of workspace "), log.npos) << ToUtf8(log);

    // The call of a function that doesn't exist breaks the build. The arguments stay the same, so
    // the exit code of 1 comes from the source alone.
    workspace.Write(L"sample.sra", OpenEvent(L"no_such_function()"));
    ide.Launch(arguments);
    EXPECT_EQ(ide.WaitForExit(), 1u);
}

TEST(Startup, ACancelledExitKeepsTheWorkspaceAndTheCrashFlag)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    shr_ProfilePutString(L"kz", L"PromptOnExit", L"1");
    ide.Start(workspace.Arguments());
    // Taken with the workspace open, so the caption can show later whether that workspace is open:
    // it differs while the question stands and must be the same after Cancel.
    const std::wstring caption = ide.Frame().Text();
    ide.Command(cmd::Exit);
    // The question comes last, when the workspace and its painters have closed; a user who stays gets it back.
    WaitForDialog(L"This will end your Tamsley Korvane session");
    EXPECT_NE(ide.Frame().Text(), caption);
    // The workspace has already been closed here, yet it must be stored as the last one.
    EXPECT_TRUE(Setting(L"LastWorkspace").ends_with(L".kzw"));
    AnswerDialog(L"This will end your Tamsley Korvane session", L"Cancel");
    EXPECT_EVENTUALLY(ide.Frame().Text() == caption);
    EXPECT_EQ(Setting(L"KzCrashFlag"), L"1");

    // The question is taken out before the second exit, which nothing here answers.
    shr_ProfilePutString(L"kz", L"PromptOnExit", nullptr);
    ide.Exit();
    ide.Start();
    // Started without arguments, the program can have this caption only if it reopened the
    // workspace itself, so the cancelled exit hasn't cost the user the remembered workspace.
    EXPECT_EQ(ide.Frame().Text(), caption);
}

// The application is recognised by the text of the button on its window, not by a process or a
// handle. That lets the same function serve as the condition of a wait and as the check that the
// run has ended.
bool ApplicationRuns()
{
    return std::ranges::any_of(TopLevelWindows(),
                               [](const Control& each) { return each.AllText().find(L"Push") != std::wstring::npos; });
}

// The sample application opens a window with a button, and runs until that is closed.
void StartTheApplication(Ide& ide, const SampleWorkspace& workspace)
{
    // Both sources must be in place before Build, and Build must come before the run: the open
    // event opens w_main, which has to be in the library by then.
    workspace.Write(L"w_main.srw", WindowSource(L"w_main"));
    workspace.Write(L"sample.sra", OpenEvent(L"Open(w_main)"));
    workspace.Build();
    ide.Start(workspace.Arguments());
    ide.Command(cmd::Run);
    // Callers may count on the application's window being up when this returns, and some check at
    // once that the frame is minimized.
    WaitFor(L"the application's window", ApplicationRuns);
}

TEST(Startup, WithoutReopeningTheStartDialogIsOffered)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    ide.Start(workspace.Arguments());
    // This first round only leaves a last workspace behind, so that there is one for the dialog to
    // offer to reopen.
    ide.Exit();
    shr_ProfilePutString(L"kz", L"ReopenWorkspace", L"0");
    shr_ProfilePutString(L"kz", L"StartDialog", L"1");
    // The dialog comes before the frame, so the test launches the program, answers the dialog and
    // only then waits for the frame.
    ide.Launch();
    // Headed by the product's name, its boxes as the settings say; a box that the user ticks is written at once.
    const Control start = WaitForDialog(L"Your work lives in a workspace");
    EXPECT_NE(start.AllText().find(L"Tamsley Korvane"), std::wstring::npos);
    const Control reopen = start.WithText(L"Reopen the last workspace at start-up");
    const Control notAgain = start.WithText(L"Don't show this dialog again");
    EXPECT_FALSE(reopen.IsChecked());
    EXPECT_FALSE(notAgain.IsChecked());
    reopen.SetChecked(true);
    notAgain.SetChecked(true);
    // The second box is the reverse of its setting: ticked means StartDialog 0, while the first
    // box ticked means ReopenWorkspace 1. The stored 0 and 1 therefore show both boxes empty at
    // first. The check comes before Cancel, so the values can't have been written by the closing
    // dialog.
    EXPECT_EVENTUALLY(Setting(L"ReopenWorkspace") == L"1" && Setting(L"StartDialog") == L"0");
    start.Push(L"Cancel");
    ide.WaitForFrame();
    // The caption is the bare product name: Cancel opens no workspace in this start, although
    // reopening has just been switched on.
    EXPECT_EQ(ide.Frame().Text(), L"Tamsley Korvane");
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Running, ExitStopsTheApplicationFirstAndRemembersTheWorkspace)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    shr_ProfilePutString(L"kz", L"ProfEnable", L"1");
    StartTheApplication(ide, workspace);
    EXPECT_EQ(ide.Exit(), 0u);
    EXPECT_TRUE(Setting(L"LastWorkspace").ends_with(L".kzw"));
    // With ProfEnable on, a run leaves its profile beside the library under the same name with the
    // extension .kzp. The file has to be there although the application was stopped by the exit
    // and not by its user.
    EXPECT_TRUE(FileExists(WithExtension(workspace.LibraryPath(), L".kzp")));
}

// Its open event holds the run in a message box, which an asked stop cannot take away.
void StartABusyApplication(Ide& ide, const SampleWorkspace& workspace)
{
    // The script opens the window first and then waits in the message box. Answering the box ends
    // the script but leaves the window, which keeps the application running until it is closed or
    // stopped.
    workspace.Write(L"sample.sra", OpenEvent(L"Open(w_main)\nMessageBox(\"\", \"Still busy\")"));
    // After this w_main is open in its painter, which is why tests that start this way count one
    // sheet.
    workspace.StartWithWindow(ide, L"w_main");
    ide.Command(cmd::Run);
    WaitForDialog(L"Still busy");
}

// With no painter open the frame's own menus speak, but not while the application's script is under way.
TEST(Running, TheFrameMenusGiveNoItemHelpWhileTheApplicationIsBusy)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    // The steps of StartABusyApplication are written out here because the painter has to be closed
    // between the start and the run.
    workspace.Write(L"sample.sra", OpenEvent(L"Open(w_main)\nMessageBox(\"\", \"Still busy\")"));
    workspace.StartWithWindow(ide, L"w_main");
    ide.Sheet(L"w_main").Post(WM_CLOSE);
    EXPECT_EVENTUALLY(ide.Sheets().empty());
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    ide.Command(cmd::Run);
    WaitForDialog(L"Still busy");
    const std::wstring busy = status.Text();
    // Sent rather than posted, so the frame has handled the message when the status text is read
    // in the next line.
    ide.Frame().Send(WM_MENUSELECT, cmd::Exit);
    EXPECT_EQ(status.Text(), busy);
    AnswerDialog(L"Still busy");
    // With the box answered the script is over, but the run lasts until this window is closed.
    // Only then does the same menu message change the status text.
    const Control application = WaitForWindow(L"Sample window");
    application.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsWindow(application));
    ide.Settle();
    ide.Frame().Send(WM_MENUSELECT, cmd::Exit);
    EXPECT_NE(status.Text(), busy);
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Running, AnExitWhileTheApplicationRunsWaitsForItsEndAndThenClosesByItself)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    StartABusyApplication(ide, workspace);
    ide.Command(cmd::Exit);
    // The exit has been asked for but can't be carried out while the script waits. Settling gives
    // a wrong early exit the time to happen before the checks that follow.
    ide.Settle();
    // The frame stays out of the application's way, with its painter, until the application has ended.
    EXPECT_TRUE(ide.IsRunning());
    EXPECT_TRUE(IsIconic(ide.Frame()));
    EXPECT_EQ(ide.Sheets().size(), 1u);
    // This answer is the last thing the test does: the script ends, and the exit asked for earlier
    // must finish without another command.
    AnswerDialog(L"Still busy");
    EXPECT_EQ(ide.WaitForExit(), 0u);
    EXPECT_EQ(Setting(L"KzCrashFlag"), L"0");
    EXPECT_TRUE(Setting(L"LastWorkspace").ends_with(L".kzw"));

    // It was a whole exit: the workspace and its painter come back.
    ide.Start();
    ide.Sheet(L"w_main");
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Running, AnExitCancelledAfterTheApplicationEndedIsNotRepeatedByTheNextRun)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    shr_ProfilePutString(L"kz", L"PromptOnExit", L"1");
    StartABusyApplication(ide, workspace);
    ide.Command(cmd::Exit);
    ide.Settle();
    AnswerDialog(L"Still busy");
    // The question appears only after the application has ended. Cancel must also drop the exit
    // that was waiting, or the end of the next run would set it off again.
    AnswerDialog(L"This will end your Tamsley Korvane session", L"Cancel");
    ide.Settle();
    EXPECT_TRUE(ide.IsRunning());

    ide.Command(cmd::Run);
    AnswerDialog(L"Still busy");
    const Control application = WaitForWindow(L"Sample window");
    // In this run no exit is pending that would stop the application, so the test has to close its
    // window itself.
    application.Post(WM_CLOSE);
    // Both parts are needed: the window can be gone a moment before the frame is back from its
    // minimized state.
    EXPECT_EVENTUALLY(!IsWindow(application) && !IsIconic(ide.Frame()));
    ide.Settle();
    EXPECT_TRUE(ide.IsRunning());
    EXPECT_EQ(ide.Sheets().size(), 1u);
    ide.Command(cmd::Exit);
    AnswerDialog(L"This will end your Tamsley Korvane session");
    EXPECT_EQ(ide.WaitForExit(), 0u);
}

TEST(Running, AnExitWhileTheApplicationRunsKeepsThePlacementTheUserGaveTheFrame)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    // The frame starts maximized so that the later change to a normal window differs from what was
    // stored; old values that were merely kept would fail the checks at the end.
    shr_ProfilePutString(L"kz", L"Maximized", L"1");
    StartTheApplication(ide, workspace);
    for (const Control& window : TopLevelWindows()) {
        if (window.AllText().find(L"Push") != std::wstring::npos)
            window.Post(WM_CLOSE);
    }
    EXPECT_EVENTUALLY(!ApplicationRuns() && IsZoomed(ide.Frame()));
    // The frame leaves its maximized state before it is moved, so the rectangle is that of a
    // normal window.
    ide.Frame().Send(WM_SYSCOMMAND, SC_RESTORE);
    MoveWindow(ide.Frame(), 30, 40, 800, 600, TRUE);

    ide.Command(cmd::Run);
    WaitFor(L"the application's window", ApplicationRuns);
    // An assertion, because the test says nothing unless the exit meets a minimized frame: what is
    // stored must be the user's rectangle, not the minimized state.
    ASSERT_TRUE(IsIconic(ide.Frame()));
    EXPECT_EQ(ide.Exit(), 0u);
    EXPECT_EQ(Setting(L"Window"), L"30 40 800 600");
    EXPECT_EQ(Setting(L"Maximized"), L"0");
}

TEST(Running, AfterARunTheFrameComesBackAsTheUserLeftIt)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    shr_ProfilePutString(L"kz", L"Maximized", L"1");
    StartTheApplication(ide, workspace);
    // Posted, not sent, so the test doesn't wait on the application while that is closing its own
    // window.
    const auto closeTheApplication = [] {
        for (const Control& window : TopLevelWindows()) {
            if (window.AllText().find(L"Push") != std::wstring::npos)
                window.Post(WM_CLOSE);
        }
    };
    closeTheApplication();
    EXPECT_EVENTUALLY(!ApplicationRuns() && IsZoomed(ide.Frame()));
    ide.Frame().Send(WM_SYSCOMMAND, SC_RESTORE);
    MoveWindow(ide.Frame(), 30, 40, 800, 600, TRUE);

    ide.Command(cmd::Run);
    WaitFor(L"the application's window", ApplicationRuns);
    closeTheApplication();
    // The edges that belong to the move above: 30 + 800 = 830 and 40 + 600 = 640.
    constexpr RECT kLeft{30, 40, 830, 640};
    // All conditions are read afresh each time this is asked. The frame can already be restored
    // but not yet in its place, so the rectangle counts only together with the state of the
    // window.
    const auto asLeft = [&] {
        const RECT frame = ScreenRect(ide.Frame());
        return !ApplicationRuns() && !IsIconic(ide.Frame()) && !IsZoomed(ide.Frame()) && EqualRect(&frame, &kLeft);
    };
    EXPECT_EVENTUALLY(asLeft());
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Running, RestoringTheMinimizedFrameAsksWhatBecomesOfTheApplication)
{
    Ide ide;
    StartTheApplication(ide, SampleWorkspace(ide.Folder()));
    ShowWindow(ide.Frame(), SW_MINIMIZE);

    // Enter cancels; only Terminate ends the application.
    for (const bool terminate : {false, true}) {
        // Posted, because the frame answers with a modal dialog: a sent message would not return
        // until the dialog was closed, and the test could not reach the dialog to close it.
        ide.Frame().Post(WM_SYSCOMMAND, SC_RESTORE);
        const Control dialog = WaitForDialog(L"An application is running:");
        // Debugging can take over only where the debugger was armed before the run.
        EXPECT_FALSE(dialog.Item(kDebugButton).IsEnabled());
        if (terminate)
            dialog.Push(L"Terminate");
        else
            Press(VK_RETURN);
        EXPECT_EVENTUALLY(!IsWindow(dialog));
        ide.Settle();
        // After Cancel the frame stays minimized and the application goes on, which is what the
        // second round needs. After Terminate the restore that was asked for goes through.
        EXPECT_EQ(IsIconic(ide.Frame()), !terminate);
    }
    EXPECT_EVENTUALLY(!ApplicationRuns());
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Running, ClosingTheMinimizedFrameAsksOnlyWhileTheApplicationWaitsForInput)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    StartTheApplication(ide, workspace);
    ASSERT_TRUE(IsIconic(ide.Frame()));
    // Cancel comes first because it leaves everything running. Terminate then ends the application
    // and lets the close go on, so the program exits without a further message.
    for (const wchar_t* answer : {L"Cancel", L"Terminate"}) {
        ide.Frame().Post(WM_SYSCOMMAND, SC_CLOSE);
        AnswerDialog(L"An application is running:", answer);
    }
    EXPECT_EQ(ide.WaitForExit(), 0u);

    // With a script under way the close waits for the application's end without a question.
    StartABusyApplication(ide, workspace);
    ide.Frame().Post(WM_SYSCOMMAND, SC_CLOSE);
    ide.Settle();
    // Checked after settling, so that a question would have had time to appear, and before the box
    // is answered, while the script is still under way.
    EXPECT_TRUE(std::ranges::none_of(TopLevelWindows(), [](const Control& window) {
        return window.AllText().find(L"An application is running:") != std::wstring::npos;
    }));
    AnswerDialog(L"Still busy");
    EXPECT_EQ(ide.WaitForExit(), 0u);
}

TEST(Running, AnArmedJustInTimeDebuggerOffersToTakeOver)
{
    Ide ide;
    // Set before the program starts, so the debugger is armed when the run begins. That is the
    // only difference from the test in which the same button is disabled.
    shr_ProfilePutString(L"kz", L"JustInTimeDebugging", L"1");
    StartTheApplication(ide, SampleWorkspace(ide.Folder()));
    ShowWindow(ide.Frame(), SW_MINIMIZE);
    ide.Frame().Post(WM_SYSCOMMAND, SC_RESTORE);
    const Control dialog = WaitForDialog(L"An application is running:");
    EXPECT_TRUE(dialog.Item(kDebugButton).IsEnabled());
    dialog.Push(L"Terminate");
    EXPECT_EVENTUALLY(!ApplicationRuns());
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(Running, AnExistingProfileIsOverwrittenOnlyWhenWished)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Write(L"sample.sra", OpenEvent(L"MessageBox(\"\", \"It runs\")"));
    workspace.Build();
    ide.Folder().Write(L"sample.kzp", "earlier");
    shr_ProfilePutString(L"kz", L"ProfEnable", L"1");
    ide.Start(workspace.Arguments());
    // Yes has to come last, since it replaces the file. Cancel and No leave "earlier" in place, so
    // each round finds an existing file and is asked the question.
    for (const wchar_t* answer : {L"Cancel", L"No", L"Yes"}) {
        RunAnsweringOverwrite(ide, answer);
        // Two truth values are compared: the old text must still be there for Cancel and No and
        // must be gone for Yes.
        EXPECT_EQ(ide.Folder().Read(L"sample.kzp") == "earlier", answer != std::wstring_view(L"Yes")) << ToUtf8(answer);
    }
}

TEST(Running, AnExistingTraceIsAppendedToUnlessItMayBeOverwritten)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Write(L"sample.sra", OpenEvent(L"MessageBox(\"\", \"It runs\")"));
    workspace.Build();
    const std::wstring trace = ide.Folder().Write(L"trace.dbg", "earlier\r\n");
    shr_ProfilePutString(L"kz", L"KZDEBUG", L"on");
    shr_ProfilePutString(L"kz", L"DebugOutFile", trace.c_str());
    shr_ProfilePutString(L"kz", L"KZDebugPromptOverwrite", L"1");
    ide.Start(workspace.Arguments());
    for (const wchar_t* answer : {L"Cancel", L"No", L"Yes"}) {
        RunAnsweringOverwrite(ide, answer);
        const std::string written = ide.Folder().Read(L"trace.dbg");
        EXPECT_EQ(written.starts_with("earlier"), answer != std::wstring_view(L"Yes")) << ToUtf8(answer);
        // "earlier" with its line break is 9 bytes long. Cancel leaves it at that; No adds the
        // trace after it; Yes replaces it with a trace that is itself longer than 9 bytes.
        EXPECT_EQ(written.size() > 9, answer != std::wstring_view(L"Cancel")) << ToUtf8(answer);
    }
}

// Yes to the missing open script opens the application in its painter; the run stays off either way.
TEST(Running, AnApplicationWithoutAnOpenScriptOffersToWriteOne)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Build();
    ide.Start(workspace.Arguments());
    ide.Command(cmd::Run);
    AnswerDialog(L"This application needs a script for its open event.", L"Yes");
    // No painter was open before, so the one sheet is the application's. Its title is checked
    // next, and a frame that isn't minimized shows that no run began.
    EXPECT_EVENTUALLY(ide.Sheets().size() == 1u);
    EXPECT_NE(ide.Sheets().front().Text().find(L"sample"), std::wstring::npos) << ToUtf8(ide.Sheets().front().Text());
    EXPECT_FALSE(IsIconic(ide.Frame()));
}

// A profile that cannot be written is said; OK runs without it, Cancel does not run.
TEST(Running, AProfileThatCannotBeOpenedIsSaid)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Write(L"sample.sra", OpenEvent(L"MessageBox(\"\", \"It runs\")"));
    workspace.Build();
    shr_ProfilePutString(L"kz", L"ProfEnable", L"1");
    // The folder "missing" is never made, so the file can't be created there whatever the rights
    // of the user are.
    shr_ProfilePutString(L"kz", L"ProfFileName", ide.Folder().Path(L"missing\\sample.kzp").c_str());
    ide.Start(workspace.Arguments());
    for (const wchar_t* answer : {L"Cancel", L"OK"}) {
        ide.Command(cmd::Run);
        AnswerDialog(L"Could not open the profiling output file", answer);
        // Only OK goes on to the run, so only then is there a message box to close.
        if (answer == std::wstring_view(L"OK"))
            AnswerDialog(L"It runs");
        EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
        ide.Settle();
        EXPECT_TRUE(ide.Sheets().empty());
    }
}

// Without KZDEBUG the run's trace goes to the diagnostic log's file, which a run must not empty.
TEST(Running, WithoutKzDebugARunAddsToTheDiagnosticLog)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Write(L"sample.sra", OpenEvent(L"MessageBox(\"\", \"It runs\")"));
    workspace.Build();
    const std::wstring trace = ide.Folder().Write(L"trace.log", "");
    shr_ProfilePutString(L"kz", L"DebugOutFile", trace.c_str());
    shr_ProfilePutString(L"kz", L"__Diagnostics", L"30 31");
    ide.Start(workspace.Arguments());
    // Returns the whole log as it stands after the run. It waits for the frame and settles first,
    // so the text isn't read while the run is still ending.
    const auto run = [&] {
        ide.Command(cmd::Run);
        AnswerDialog(L"It runs");
        EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
        ide.Settle();
        return ide.Folder().Read(L"trace.log");
    };
    const std::string first = run();
    // Every text starts with an empty one, so without this assertion the comparison of the two
    // logs could pass with nothing traced.
    ASSERT_FALSE(first.empty()) << "the run is traced";
    const std::string second = run();
    EXPECT_TRUE(second.starts_with(first)) << second.substr(0, 80);
    EXPECT_GT(second.size(), first.size()) << "the second run is traced after the first";
}

TEST(Running, AWindowIsChosenFromAListOrSaidToBeMissing)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Build();
    ide.Start(workspace.Arguments());
    ide.Command(cmd::RunWindow);
    AnswerDialog(L"There are no windows to run");

    // Longer than a name could be once.
    workspace.Write(L"w_a_window_whose_name_is_longer_than_forty.srw",
                    WindowSource(L"w_a_window_whose_name_is_longer_than_forty",
                                 L"event open;MessageBox(\"\", \"It runs\")\nClose(this)\nend event\n"));
    // Built while the program is running: the same command that found no window must now find this
    // one. Its name has 42 characters, and it closes itself at the end of its open event, so the
    // run ends without help.
    workspace.Build();
    ide.Command(cmd::RunWindow);
    AnswerDialog(L"Run Window", L"Start");
    AnswerDialog(L"It runs");
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
}

TEST(Startup, TheVersionAndTheEditionArePrintedWithoutAWindow)
{
    // Nothing is started through this object; the programs run through OutputOf, each to its end,
    // while it lives.
    const Ide settings;
    for (const auto& [arguments, printed] : {std::pair(L"/version", "17.2.0.1858"),
                                             {L"/pr", "Korvane Standard"},
                                             {L"-designer /product", "Ravelin Designer"},
                                             {L"-reporting /product", "Nexmire"}}) {
        // What is printed and the exit code are compared together. /pr asks for the product
        // although /p alone names a painter, and the variant switch before /product changes the
        // answer.
        EXPECT_EQ(OutputOf(JoinPath(InstallFolder(), L"kz170.exe"), arguments),
                  std::pair(std::string(printed), DWORD{0}))
            << ToUtf8(arguments);
    }
}

TEST(Startup, ASingleSheetEndsTheProgramWhenItCloses)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Write(L"w_main.srw", WindowSource(L"w_main"));
    workspace.Build();
    ide.Start(L"/sdi " + workspace.ArgumentsToOpen(L"w_main.srw"));
    // The sheet must fill the frame, as it is the only one there will be.
    EXPECT_TRUE(IsZoomed(ide.Sheet(L"w_main")));
    SaveScreenshot(L"Startup.SingleSheet");
    // The frame has none of its own toolbars, the sheet its.
    EXPECT_FALSE(ShowsToolbar(ide, L"Tessara1"));
    EXPECT_TRUE(ShowsToolbar(ide, L"PainterBar1"));
    // Closing the sheet is all the test asks for; the program must take this as its end and return
    // 0.
    ide.Command(cmd::CloseSheet);
    EXPECT_EQ(ide.WaitForExit(), 0u);
}

TEST(Startup, StartedForEmbeddingTheFrameStaysHidden)
{
    Ide ide;
    ide.Launch(L"-embedding");
    HWND frame = nullptr;
    // The assignment yields the handle, and a null handle counts as "not yet". The window is
    // looked up directly by its class because the wait is for a frame that isn't visible.
    WaitFor(L"the frame", [&] { return frame = FindWindowW(L"KZFRAME170", nullptr); });
    // Its loop runs, although nothing shows.
    EXPECT_EQ(SendMessageW(frame, WM_NULL, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(frame));
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(ide.WaitForExit(), 0u);
}

TEST(FrameToolbars, AHiddenToolbarStaysHidden)
{
    Ide ide;
    ide.Start();
    ASSERT_TRUE(ShowsToolbar(ide, L"Tessara1"));
    ide.Command(cmd::Toolbars);
    // Hide leaves the dialog open, so the same dialog is answered a second time to close it.
    AnswerDialog(L"Select Toolbar:", L"Hide");
    AnswerDialog(L"Select Toolbar:", L"Close");
    // Stored while the program is still running, not first at the exit. The start that follows has
    // to take the state from here.
    EXPECT_EQ(ProductKey().Open(L"Toolbar\\Info\\12").Text(L"Visible"), L"0");
    ide.Exit();
    ide.Start();
    EXPECT_FALSE(ShowsToolbar(ide, L"Tessara1"));
}

TEST(FrameToolbars, AToolkitsConfigurationReplacesItsEarlierCommands)
{
    Ide ide;
    // The items stand out of order on purpose: their place comes from `index`, not from their
    // position in the file. They also differ in reference count and in the languages they are
    // named in, which decides what the checks below expect.
    ide.Folder().Write(L"Toolbar\\ToolbarConfig.xml", R"(<config><version lan="en"/><command>
        <item id="2426" index="2"><Cmd value="$|DEV|$b.exe $|DEV|$"/><RefCount value="1"/><PicPath value="b.bmp"/>
            <Text value="B"/><la name="de" value="Zwei"/><la name="EN" value="Two"/></item>
        <item id="-1" index="1"/>
        <item id="2424" index="0"><RefCount value="0"/><Text value="A"/><la name="en" value=""/></item>
        <item id="2456" index="3"><Text value="C"/><la name="de" value="Drei"/></item>
        </command></config>)");
    // What an earlier configuration left behind: a toolbar with one command, both of which must be
    // gone after the start.
    ProductKey().Create(L"Toolbar\\1000 15").SetText(L"Items", L"2530");
    ProductKey().Create(L"Toolbar\\Command\\2530").SetText(L"RefCount", L"1");
    // The file must lie beside the program.
    const std::wstring program = ide.Folder().Path(L"kz170.exe");
    CopyFileW(JoinPath(InstallFolder(), L"kz170.exe").c_str(), program.c_str(), FALSE);
    ide.UseProgram(program);
    ide.Start();

    // By index this is 2424 at 0, -1 at 1 and 2426 at 2. The item at 3, which has only a German
    // name and no reference count, is left out.
    EXPECT_EQ(ProductKey().Open(L"Toolbar\\1000 15").Text(L"Items"), L"2424 -1 2426");
    const Key commands = ProductKey().Open(L"Toolbar\\Command");
    // 2424 is on the toolbar but has a reference count of 0 and gets no key of its own; the key of
    // the earlier 2530 is removed.
    EXPECT_EQ(commands.KeyNames(), std::vector<std::wstring>{L"2426"});
    // The configuration's language is "en" and the name is marked "EN", so languages are matched
    // without regard to case.
    EXPECT_EQ(commands.Open(L"2426").Text(L"Micro"), L"Two");
    // Without the toolkit its folder is empty; the placeholder stands for it once.
    EXPECT_EQ(commands.Open(L"2426").Text(L"Cmd"), L"b.exe $|DEV|$");
    // The file gives a bare picture name; it is stored as a full path in the folder of the
    // configuration.
    EXPECT_EQ(commands.Open(L"2426").Text(L"PicPath"), ide.Folder().Path(L"Toolbar\\b.bmp"));
    EXPECT_FALSE(ShowsToolbar(ide, L"Tessara4"));
}

// The registry values by which the toolkit is known as installed, while it lives.
class InstalledToolkit : NonCopyable {
public:
    // The values go to the local machine's part of the registry, so the test needs the right to
    // write there. They must exist before the program starts, and the object may not be copied, as
    // a second destructor would remove them too early.
    InstalledToolkit()
    {
        SetValue(kProductKey, L"PelliumToolkitVersion", L"3.1");
        for (const wchar_t* name : {L"Version", L"multi_language", L"Location"})
            SetValue(kToolkitKey, name, L"en");
    }
    // From the product's key only the one value is taken, so the rest of that key stays. The
    // toolkit's own branch goes with all its subkeys.
    ~InstalledToolkit()
    {
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, L"PelliumToolkitVersion");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tamsley");
    }

private:
    // The version in this path is the same 3.1 that the constructor stores under the product's
    // key.
    static constexpr wchar_t kToolkitKey[] = L"SOFTWARE\\Tamsley\\TKZ\\3.1\\QTK";

    static void SetValue(const wchar_t* key, const wchar_t* name, const std::wstring& text)
    {
        // The size is in bytes and includes the closing null: "3.1" has 3 characters, so (3 + 1) *
        // 2 = 8. RegSetKeyValueW creates the key if it isn't there yet.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, name, REG_SZ, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
};

// The toolkit's toolbar is offered exactly when the toolkit is installed: a toolbar stored in its place is no reason to
// offer it. Its about box is an available item there.
TEST(FrameToolbars, TheToolkitsToolbarIsOfferedExactlyWhenTheToolkitIsInstalled)
{
    {
        // The first half has its own scope, so its program and settings are gone before the second
        // half sets up others.
        Ide ide;
        ProductKey().Create(L"Toolbar\\1000 15").SetText(L"Items", L"2530");
        ProductKey().Create(L"Toolbar\\Command\\2530").SetText(L"RefCount", L"1");
        ide.Start();
        EXPECT_FALSE(ShowsToolbar(ide, L"Tessara4"));
        ide.Exit();
    }
    Ide ide;
    ide.Folder().Write(L"Toolbar\\ToolbarConfig.xml", R"(<config><version lan="en"/><command>
        <item id="2574" index="0"><RefCount value="1"/><Text value="About"/><la name="en" value="About"/></item>
        </command></config>)");
    const std::wstring program = ide.Folder().Path(L"kz170.exe");
    CopyFileW(JoinPath(InstallFolder(), L"kz170.exe").c_str(), program.c_str(), FALSE);
    ide.UseProgram(program);
    // Made just before the start, and destroyed before `ide` because it is declared later.
    const InstalledToolkit toolkit;
    ide.Start();
    EXPECT_EQ(ProductKey().Open(L"Toolbar\\1000 15").Text(L"Items"), L"2574");
    ASSERT_TRUE(ShowsToolbar(ide, L"Tessara4"));
    const Control bar = ide.Frame().Find(L"Tessara4", [](const Control& each) {
        return each.ClassName() == L"KZTOOLBAR170" && each.Text() == L"Tessara4";
    });
    ASSERT_TRUE(IsWindowVisible(bar));
    constexpr int kGrip = 8;
    constexpr int kButton = 24;
    SaveScreenshot(L"toolkit_toolbar");
    // The middle of the first button: 8 + 24 / 2 = 20 across and 24 / 2 = 12 down, turned into
    // screen coordinates for the click.
    ClickAt(bar.ToScreen({kGrip + kButton / 2, kButton / 2}));
    // #32770 is the window class of standard dialogs. The about box is known by that class, by the
    // frame as its owner and by being visible, not by its text.
    EXPECT_EVENTUALLY([&] {
        for (const Control& window : TopLevelWindows()) {
            if (window.ClassName() == L"#32770" && GetWindow(window, GW_OWNER) == ide.Frame()
                && IsWindowVisible(window))
                return true;
        }
        return false;
    }());
}

// With no library of its own the variant asks for one before it opens what its command line names; the library it
// worked on last opens again without a question.
TEST(Variants, TheReportingVariantAsksForItsLibraryUnlessOneIsStored)
{
    Ide ide;
    const SampleWorkspace sample(ide.Folder());
    // Without a stored library the variant has to ask. The setting is cleared again further down,
    // so the designer variant starts without it too.
    shr_ProfilePutString(L"Application", L"DefLib", nullptr);
    ide.Start(L"-reporting /painter FileEdit /new");
    EXPECT_EQ(ide.Frame().Text(), L"Tamsley Nexmire");
    // The sheet that must be answered first stands in the middle of the frame.
    const RECT frame = ScreenRect(ide.Frame());
    const Control choose = WaitForDialog(L"Nexmire requires a library");
    const RECT sheet = ScreenRect(choose);
    // The midpoints are whole numbers, so an odd width or height can move one by a pixel; hence
    // the tolerance of 1.
    EXPECT_NEAR((sheet.left + sheet.right) / 2, (frame.left + frame.right) / 2, 1);
    EXPECT_NEAR((sheet.top + sheet.bottom) / 2, (frame.top + frame.bottom) / 2, 1);
    SaveScreenshot(L"reporting_library_sheet");
    ide.Settle();
    EXPECT_TRUE(ide.Sheets().empty()) << "the new file waits for the library";
    // The path is typed on the Browse page, so that page has to be chosen before its edit field is
    // filled.
    choose.OfClass(WC_TABCONTROLW).Select(L"Browse");
    choose.OfClass(WC_EDITW).SetText(sample.LibraryPath());
    choose.Push(L"OK");
    // The file asked for on the command line opens only now, after the library has been chosen.
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
    EXPECT_EQ(ide.Exit(), 0u);

    ide.Start(L"-reporting");
    ide.Settle();
    // The title is checked on visible windows only, after settling, so that a late question would
    // be noticed.
    for (const Control& window : TopLevelWindows())
        EXPECT_FALSE(IsWindowVisible(window) && window.Text().find(L"requires a library") != std::wstring::npos);
    EXPECT_EQ(ide.Exit(), 0u);
    shr_ProfilePutString(L"Application", L"DefLib", nullptr);

    ide.Start(L"-designer");
    EXPECT_EQ(ide.Frame().Text(), L"Ravelin Designer");
    EXPECT_EQ(ide.Exit(), 0u);
}

} // namespace
} // namespace kz::test
