/*
 * Times a step and the expansion of an array in the debugger on an application with 2,000 globals,
 * and checks that opening and closing the debugger leaves nothing behind. Both tests get their IDE
 * from one helper, which builds the generated application, and drive it through a DebuggerDriver.
 * The second test accepts the state the first one leaves: it clears the stops and closes the
 * debugger before its rounds.
 */
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/retained.h"
#include "tests/scripteditor/debugui/debugger_driver.h"

namespace kz::test {
namespace {

std::wstring LargeApplication()
{
    std::wstring globals = L"global variables\n";
    for (int i = 0; i < 2000; ++i)
        globals += Format(L"long gl_%d\n", i);
    std::wstring open = L"event open;long many[10000]\n";
    for (int i = 0; i < 40; ++i)
        open += Format(L"gl_%d = %d\n", i, i + 1);
    std::wstring source = ApplicationSource(open + L"end event\n");
    // The globals go in front of the last occurrence of the type's header, hence rfind. Without
    // that header insert would throw, as the position would be npos.
    return source.insert(source.rfind(L"global type sample"), globals + L"end variables\n\n");
}

const HostedIde& LargeApplicationIde()
{
    return HostedIde::Shared([](HostedIde& prepared) {
        const SampleWorkspace sample(prepared.Folder());
        sample.Write(L"sample.sra", LargeApplication());
        sample.Build();
        return sample.Arguments();
    });
}

TEST(DebuggerViews, SteppingAndExpanding)
{
    const HostedIde& ide = LargeApplicationIde();
    const DebuggerDriver debugger(ide);
    debugger.Open();
    debugger.ToggleStop(2);
    debugger.RunToStop(cmd::DebugStart);
    debugger.AddWatch(L"gl_1 + 1");
    ide.Command(cmd::ShowInstances);
    debugger.View(L"Global");
    ReportAtMost("A step with 2,000 globals in view", 1000 * MedianSeconds(21, [&] { ide.Command(cmd::StepOver); }), 50,
                 "ms");
    EXPECT_EQ(debugger.CaretLine(), 23);

    const Control locals = debugger.View(L"Local");
    const LRESULT array = locals.Send(TVM_GETNEXTITEM, TVGN_ROOT);
    const auto expand = [&] {
        locals.Send(TVM_EXPAND, TVE_EXPAND, array);
        ide.Settle();
    };
    // A single run, because the array stays expanded and a second one would find nothing left to
    // do.
    ReportAtMost("Expand an array of 10,000 elements", MedianSeconds(1, expand), 0.5, "s");
    // The 10,000 elements, the array's own item and one more.
    EXPECT_EQ(locals.Send(TVM_GETCOUNT), 10'002);
    debugger.RunToEnd(cmd::DebugStop);
}

TEST(DebuggerViews, OpeningAndClosingTheDebuggerLeaksNothing)
{
    constexpr int kRounds = 10;
    const HostedIde& ide = LargeApplicationIde();
    const DebuggerDriver debugger(ide);
    const auto close = [&] {
        const Control sheet = debugger.Sheet();
        ide.Command(cmd::CloseSheet);
        WaitFor(L"the debugger to close", [&] { return !IsWindow(sheet); });
    };
    // The debugger is open if the stepping test ran before, and closed if this test runs alone.
    if (std::ranges::none_of(ide.Sheets(), [](HWND sheet) { return WindowText(sheet).starts_with(L"Debugger - "); }))
        debugger.Open();
    // A stop left from stepping would hold every run.
    debugger.ViewCommand(debugger.View(L"Breakpoints"), cmd::ClearAllItems);
    close();
    const auto round = [&] {
        debugger.Open();
        debugger.RunToEnd(cmd::DebugStart);
        close();
    };
    ReportRoundsLeft(ide, " left by 10 rounds of the debugger", kRounds, round);
}

} // namespace
} // namespace kz::test
