#include "kz/shared/profile.h"
#include "kz/shell/frame.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/heap_blocks.h"
#include "tests/shell/probe_painter.h"

#include <psapi.h>

#include <chrono>

namespace kz::test {
namespace {

constexpr int kRuns = 7;
constexpr double kMegabyte = 1024 * 1024;

double ProcessorSeconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto seconds = [](FILETIME time) { return (uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
}

// The times from the program's creation at which a start reached each of its steps as seen from outside: the
// process first waiting for input, its window shown, and its window answering a message.
struct StartSteps {
    double firstIdle = 0;
    double shown = 0;
    double answered = 0;
};

// From starting the program until its window is up and it waits for input; the program is closed again afterwards.
double StartSeconds(std::wstring program, const wchar_t* windowClass, double* megabytes, StartSteps* steps = nullptr)
{
    PROCESS_INFORMATION process{};
    const auto end = [&] {
        if (!process.hProcess)
            return;
        PROCESS_MEMORY_COUNTERS memory{};
        if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
            *megabytes = memory.WorkingSetSize / kMegabyte;
        PostMessageW(FindWindowW(windowClass, nullptr), WM_CLOSE, 0, 0);
        WaitForSingleObject(process.hProcess, kPatienceMs);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    };
    const ScopeExit last(end);
    StartSteps taken;
    const auto begun = std::chrono::steady_clock::now();
    const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(); };
    const double seconds = MedianSeconds(1, [&] {
        STARTUPINFOW startup = {sizeof startup};
        CreateProcessW(nullptr, program.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
        WaitForInputIdle(process.hProcess, kPatienceMs);
        taken.firstIdle = since();
        WaitFor(windowClass, [&] { return IsWindowVisible(FindWindowW(windowClass, nullptr)); });
        taken.shown = since();
        SendMessageW(FindWindowW(windowClass, nullptr), WM_NULL, 0, 0);
        taken.answered = since();
    });
    if (steps)
        *steps = taken;
    return seconds;
}

double Median(std::vector<double> figures)
{
    std::ranges::sort(figures);
    return figures[figures.size() / 2];
}

struct Starts {
    std::vector<StartSteps> steps, notepadSteps;
    double ofNotepad; // the median of each start over the notepad start just before it
    double lessPause; // the same, less the logo's pause
    double seconds;   // the median start
    double megabytes; // after the last start
    double notepadMegabytes;
};

// The starts of the IDE take turns with those of notepad, so that both see the machine under the same load.
Starts StartsOfNotepad(double pause)
{
    Starts starts{};
    std::vector<double> ratios, lessPause, shell;
    for (int run = 0; run < kRuns; ++run) {
        const double notepad =
            StartSeconds(L"notepad.exe", L"Notepad", &starts.notepadMegabytes, &starts.notepadSteps.emplace_back());
        shell.push_back(StartSeconds(L"kz170.exe", kFrameClass, &starts.megabytes, &starts.steps.emplace_back()));
        ratios.push_back(shell.back() / notepad);
        lessPause.push_back((shell.back() - pause) / notepad);
    }
    starts.ofNotepad = Median(ratios);
    starts.lessPause = Median(lessPause);
    starts.seconds = Median(shell);
    return starts;
}

// The median time of each step of the starts, for the IDE and for notepad.
void PrintSteps(const char* what, const Starts& starts)
{
    const auto median = [](const std::vector<StartSteps>& steps, double StartSteps::*step) {
        std::vector<double> times;
        for (const StartSteps& each : steps)
            times.push_back(each.*step);
        return Median(times);
    };
    for (const auto& [name, steps] : {std::pair("IDE", &starts.steps), std::pair("notepad", &starts.notepadSteps)})
        printf("%s, %s: first waits for input %.3f s, window shown %.3f s, answers %.3f s\n", what, name,
               median(*steps, &StartSteps::firstIdle), median(*steps, &StartSteps::shown),
               median(*steps, &StartSteps::answered));
}

TEST(Shell, Start)
{
    const Ide settings;
    const Starts plain = StartsOfNotepad(0);
    printf("notepad %.0f MB, shell %.3f s\n", plain.notepadMegabytes, plain.seconds);
    PrintSteps("without the logo", plain);
    ReportAtMost("start to an idle frame without the logo, in starts of notepad", plain.ofNotepad, 1.5, "x");
    ReportAtMost("working set after the start, shared pages included", plain.megabytes, 60, "MB");

    // The logo holds the start for a second and a half by design.
    constexpr double kLogoPause = 1.5;
    shr_ProfilePutString(L"kz", L"Logo", L"1");
    const Starts withLogo = StartsOfNotepad(kLogoPause);
    shr_ProfilePutString(L"kz", L"Logo", L"0");
    printf("with the logo %.3f s, %.2f starts of notepad, of which the logo's pause is 1.5 s\n", withLogo.seconds,
           withLogo.ofNotepad);
    PrintSteps("with the logo", withLogo);
    ReportAtMost("start to an idle frame with the logo, less its pause, in starts of notepad", withLogo.lessPause, 1.5,
                 "x");
}

using ShellSheets = ShellTest;

TEST_F(ShellSheets, Idle)
{
    constexpr int kSheets = 50;
    constexpr DWORD kSeconds = 5;
    for (int sheet = 0; sheet < kSheets; ++sheet)
        OpenPainter(L"idle");
    const double before = ProcessorSeconds();
    Sleep(kSeconds * 1000);
    ReportAtMost("processor use with 50 idle sheets", (ProcessorSeconds() - before) / kSeconds * 100, 2, "%");
}

TEST_F(ShellSheets, Leaks)
{
    const auto cycle = [this](int times, BlocksBySize& processBlocks) {
        for (int sheet = 0; sheet < times; ++sheet) {
            ide.Run([](tagThis* context) { ProbePainter::Open(context, L"brief"); });
            ide.Command(cmd::CloseSheet);
        }
        ide.Settle();
        ide.Run([&](tagThis*) { processBlocks = BusyHeapBlocks(); });
        return std::array{CountWindows(ide.Frame()), CountGdiObjects(),
                          static_cast<int>(shr_HeapBlockCount(Context()->heap)),
                          static_cast<int>(TotalBlocks(processBlocks))};
    };
    BlocksBySize blocksBefore, blocksAfter;
    const auto before = cycle(20, blocksBefore);
    const auto after = cycle(100, blocksAfter);
    for (int kind = 0; const std::string name : {"windows", "GDI objects", "heap blocks", "process heap blocks"}) {
        printf("%s: %d\n", name.c_str(), before[kind]);
        ReportAtMost(name + " left by 100 sheets", after[kind] - before[kind], 0, "");
        ++kind;
    }
    if (after.back() > before.back())
        printf("grown: %s\n", GrownBlocks(blocksBefore, blocksAfter).c_str());
}

} // namespace
} // namespace kz::test
