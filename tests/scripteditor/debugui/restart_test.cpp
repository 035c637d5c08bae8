#include "tests/scripteditor/debugui/debugger_driver.h"

namespace kz::test {
namespace {

// The sample, built, with an open event whose third line is a place to stop.
SampleWorkspace SteppedSample(const Ide& ide)
{
    const SampleWorkspace sample(ide.Folder());
    sample.Write(L"sample.sra", ApplicationSource(L"event open;long x\nx = 1\nx = 2\nend event\n"));
    sample.Build();
    return sample;
}

TEST(DebuggedIde, ExitsAtAStopAndKeepsTheStop)
{
    Ide ide;
    const SampleWorkspace sample = SteppedSample(ide);
    const DebuggerDriver debugger(ide);
    for (const bool firstTime : {true, false}) {
        ide.Start(sample.Arguments());
        debugger.Open();
        if (firstTime)
            debugger.ToggleStop(3);
        ide.Command(cmd::DebugStart);
        EXPECT_BECOMES(debugger.View(L"Call Stack").Items(), Texts{L"sample.open.3"});
        // By the frame's menu, then by its close box: each stops the run first.
        if (firstTime) {
            EXPECT_EQ(ide.Exit(), 0u);
        } else {
            ide.Frame().Post(WM_CLOSE);
            EXPECT_EQ(ide.WaitForExit(), 0u);
        }
    }
}

TEST(DebuggedIde, KeepsItsStopsWhenTheWholeFolderMoves)
{
    Ide ide;
    const SampleWorkspace sample = SteppedSample(ide);
    const DebuggerDriver debugger(ide);
    ide.Start(sample.Arguments());
    debugger.Open();
    debugger.ToggleStop(3);
    EXPECT_EQ(ide.Exit(), 0u);

    const std::wstring moved = ide.Folder().Path(L"moved");
    // The target folder must exist before the moves, since MoveFileW creates no folders. The IDE
    // has exited by then.
    ASSERT_TRUE(CreateDirectoryW(moved.c_str(), nullptr));
    for (const wchar_t* name : {L"sample.kzw", L"sample.kzt", L"sample.kzl", L"sample.usr.opt"})
        ASSERT_TRUE(MoveFileW(ide.Folder().Path(name).c_str(), (moved + L"\\" + name).c_str())) << name;
    // The new path is given here, so the stop must be found again without the old folder.
    ide.Start(L"/workspace \"" + moved + L"\\sample.kzw\"");
    debugger.Open();
    ide.Command(cmd::DebugStart);
    EXPECT_BECOMES(debugger.View(L"Call Stack").Items(), Texts{L"sample.open.3"});
    EXPECT_EQ(ide.Exit(), 0u);
}

} // namespace
} // namespace kz::test
