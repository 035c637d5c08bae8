/*
 * Measures how long the IDE takes to start, to exit, to show its Open dialog and to take a flood
 * of output lines. The workspace tests enlarge the fixture's sample workspace on disk first and
 * start the IDE afterwards, so that it finds the added objects. MedianSeconds takes the step to
 * time and, where needed, a preparation that runs untimed before it and brings the IDE back to the
 * state the step needs.
 */
#include "kz/devservices/application.h"
#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/shell/messaging.h"
#include "shell/dialogs/resource_ids.h"
#include "support/encoding.h"
#include "support/key.h"
#include "support/library.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "tests/harness/benchmark.h"
#include "tests/shell/workspace/workspace_fixture.h"

namespace kz::test {
namespace {

// Adds windows w_0 to w_(count-1) in one commit. The assertion leaves only this function, so after
// a failed commit the caller still goes on.
void AddWindows(const std::wstring& path, int count)
{
    Library library(path, LibMode::Write);
    for (int i = 0; i < count; ++i)
        library.WriteSource(Format(L"w_%d.srw", i), WindowSource(Format(L"w_%d", i)), L"A window");
    ASSERT_EQ(library.Commit(), LibStatus::Ok);
}

using Workspace = WorkspaceFixture;

TEST_F(Workspace, StartUp)
{
    constexpr int kTargets = 30;
    const Key workspace = ReadKeyFile(Path(L"sample.kzw"));
    const std::string target = ide.Folder().Read(L"sample.kzt");
    for (int i = 0; i < kTargets; ++i) {
        const std::wstring name = Format(L"app%d", i);
        dev_ApplicationCreate(name.c_str(), Path(name + L".kzl").c_str());
        // Integer division gives 166, and one more makes 167 windows per library: 30 libraries
        // hold 5,010, just over the 5,000 reported.
        AddWindows(Path(name + L".kzl"), 5'000 / kTargets + 1);
        // The sample's target serves as a template: replacing its name throughout makes app7.kzt
        // refer to app7 wherever the original said sample.
        ide.Folder().Write(name + L".kzt", ToUtf8(ReplaceAll(FromUtf8(target), L"sample", name)));
        workspace.Create(L"Targets").SetText(std::to_wstring(i), name + L".kzt");
    }
    // The added targets must reach the workspace file before the IDE is started on it.
    workspace.Flush();
    shr_ProfilePutString(L"kz", L"ReopenWorkspace", L"0");

    const auto startUp = [&](const std::wstring& arguments) {
        return MedianSeconds(
            5, [&] { ide.Start(arguments); },
            [&] {
                // Nothing runs before the first start; later the IDE of the previous run, or of
                // the previous series, has to end first.
                if (ide.IsRunning())
                    ide.Exit();
            });
    };
    // The start without arguments is the baseline: 1.0 s empty and 1.3 s with the workspace would
    // report 0.3 s.
    const double empty = startUp(L"");
    ReportAtMost("what 30 targets and 5,000 objects add to the start", startUp(sample.Arguments()) - empty, 0.5, "s");
}

TEST_F(Workspace, Exit)
{
    const double seconds = MedianSeconds(
        3, [&] { ide.Exit(); },
        [&] {
            ide.Start(sample.ArgumentsToOpen(L"w_main.srw"));
            // The result is not used; the call is here so that the painter is open before the exit
            // is timed.
            ide.Sheet(L"w_main");
        });
    ReportAtMost("exit with a window painter open, until the process has ended", seconds, 1, "s");
}

// The painters that the workspace reopens are those it kept at its last close; ten are kept for it here.
TEST_F(Workspace, ExitWithTenPainters)
{
    constexpr int kPainters = 10;
    AddWindows(sample.LibraryPath(), kPainters);
    ide.Start(sample.ArgumentsToOpen(L"w_0.srw"));
    ide.Sheet(L"w_0");
    ide.Exit();
    std::wstring workspaceName = sample.WorkspacePath();
    // The path becomes the name of a single registry key, where a backslash would separate keys:
    // C:\a\b.kzw turns into C:$a$b.kzw.
    std::ranges::replace(workspaceName, L'\\', L'$');
    std::ranges::replace(workspaceName, L'/', L'$');
    const Key painters = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS)
                             .Open(L"Workspace", KEY_ALL_ACCESS)
                             .Open(workspaceName, KEY_ALL_ACCESS)
                             .Open(L"Painters", KEY_ALL_ACCESS);
    // The entry kept for w_0 is the pattern for all ten. A missing value becomes an empty text,
    // which fails the next assertion.
    const std::wstring first = painters.Text(L"0").value_or(L"");
    ASSERT_NE(first.find(L"w_0"), std::wstring::npos) << "no painter was kept";
    const auto keepTen = [&] {
        for (int i = 0; i < kPainters; ++i)
            painters.SetText(std::to_wstring(i), ReplaceAll(first, L"w_0", Format(L"w_%d", i)));
        painters.SetInt(L"Count", kPainters);
    };
    const double seconds = MedianSeconds(
        3, [&] { ide.Exit(); },
        [&] {
            // Written anew before each start, because every exit stores the painters again.
            keepTen();
            ide.Start(sample.Arguments());
            EXPECT_BECOMES(ide.Sheets().size(), size_t{kPainters});
        });
    ReportAtMost("exit with 10 window painters open, until the process has ended", seconds, 0.5, "s");
}

TEST_F(Workspace, OpenDialog)
{
    AddWindows(sample.LibraryPath(), 10'000);
    ide.Start(sample.Arguments());
    // The dialog starts on the kind chosen last; the first time, on applications.
    ide.Command(cmd::Open);
    const Control first = WaitForDialog(L"Objects of Type");
    first.Item(IDC_OPEN_TYPES).Select(L"Windows");
    first.Push(L"Cancel");
    Control dialog;
    const auto show = [&] {
        ide.Command(cmd::Open);
        dialog = WaitForDialog(L"Objects of Type");
        // The sample has windows of its own besides the 10,000 added, hence strictly more. A list
        // showing another kind of object would fail here.
        ASSERT_GT(dialog.OfClass(WC_LISTVIEWW).Send(LVM_GETITEMCOUNT), 10'000);
    };
    const auto close = [&] {
        if (dialog)
            dialog.Push(L"Cancel");
    };
    ReportAtMost("the Open dialog with 10,000 objects", MedianSeconds(5, show, close), 0.5, "s");
}

TEST(Output, ManyLines)
{
    HostedIde& ide = HostedIde::Shared();
    const auto write = [](tagThis* root) {
        constexpr int kLines = 50'000;
        ComPtr<IKZ_MessagingView> view;
        FindService<IKZ_MessagingService>(root->services)->GetView(KZStringPtr(L"Default"), nullptr, &view);
        view->BeginOperation(KZStringPtr(L"Flood"), nullptr);
        BOOL stop = FALSE;
        for (int line = 1; line <= 2 * kLines && !stop; ++line) {
            view->AddLinkedLine(KZStringPtr(Format(L"w_%d.open.1: Error", line)), KZStringPtr(L"window://"), root);
            if (line == kLines)
                PostMessageW(root->hwndFrame, WM_COMMAND, cmd::StopOperation, 0);
            if (line % 100 == 0)
                view->IsStopRequested(&stop);
        }
        view->EndOperation();
        EXPECT_TRUE(stop);
    };
    ReportAtMost("50,000 lines of output, ended by Stop", MedianSeconds(3, [&] { ide.Run(write); }), 2, "s");
}

} // namespace
} // namespace kz::test
