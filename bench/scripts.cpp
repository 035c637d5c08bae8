// The speed of the compiler and the interpreter, and what waiting breakpoints cost.

#include "kz/debugger/session.h"
#include "kz/shell/context.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/script_session.h"

namespace kz::test {
namespace {

// Times the rebuilding of a library with one large window, and the running of a loop of simple
// statements, first alone and then with breakpoints on lines that do not run. WriteLoop has to
// come before Run, since it writes and rebuilds the script. The speeds are worked out from the
// constants, so these have to agree with the source text.
constexpr int kPasses = 1'000'000;
constexpr int kStatementsPerPass = 5;
constexpr int kIdleLines = 50;
constexpr int kFirstIdleLine = 10;

// The loop, then lines of the same script that never run.
void WriteLoop(const ScriptSession& session)
{
    std::wstring body =
        Format(L"long i, sum, values[10]\nstring text\nfor i = 1 to %d\nsum = sum + i * 2\nvalues[3] = sum\n"
               L"if sum > 1000 then sum = 0\ntext = 'x'\nnext\nif i < 0 then\n",
               kPasses);
    for (int line = 0; line < kIdleLines; ++line)
        body += L"sum++\n";
    session.Write(L"sample.sra", ApplicationSource(L"event open;" + body + L"end if\nend event\n"));
    ASSERT_EQ(session.Rebuild(), L"");
}

TEST(Scripts, Compiler)
{
    constexpr int kFunctions = 2000;
    // Twelve lines with the comment and the blank line at the end; 2,000 functions are 24,000
    // lines, which may take 0.12 s.
    constexpr int kLinesPerFunction = 12;
    const ScriptSession session;
    std::wstring functions;
    for (int i = 0; i < kFunctions; ++i) {
        // Each function calls the one at half its number, as wf_7 calls wf_3, so every call names
        // a function that exists.
        functions +=
            Format(L"public function long wf_%d (long al_count, string as_name);long ll_row, ll_sum\n// Adds up.\n"
                   L"for ll_row = 1 to al_count\n\tif Mod(ll_row, 2) = 0 and cb_1.Enabled then\n\t\tll_sum += ll_row * "
                   L"3 + Len(as_name)\n"
                   L"\telse\n\t\tcb_1.Text = as_name + String(ll_row)\n\tend if\nnext\nreturn ll_sum + wf_%d(1, "
                   L"'x')\nend function\n\n",
                   i, i / 2);
    }
    session.Write(L"w_large.srw", WindowSource(L"w_large", functions));
    const double seconds = MedianSeconds(5, [&] { ASSERT_EQ(session.Rebuild(), L""); });
    ReportAtLeast("compiling, from the library's source to its compiled entry",
                  kFunctions * kLinesPerFunction / seconds, 200'000, "lines/s");
}

TEST(Scripts, Interpreter)
{
    const ScriptSession session;
    WriteLoop(session);
    const double alone = MedianSeconds(7, [&] { session.Run(); });
    ReportAtLeast("simple statements", kPasses * kStatementsPerPass / alone / 1e6, 40, "million/s");

    // The debugger, whose stops are all on lines that do not run.
    struct : tagThis {
        HRESULT KZ_CALL QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        // The object lives on the stack, so these calls count nothing and never delete it; it has
        // to outlast the debugger, which is released at the end.
        ULONG KZ_CALL AddRef() override { return 1; }
        ULONG KZ_CALL Release() override { return 1; }
    } context;
    context.session = session;
    context.windowHost = session.Host();
    const DebugSessionRecord record{&context};
    IKZX_DebugSession* debugger = KZ_CreateDebugSession(&record);
    for (int line = kFirstIdleLine; line < kFirstIdleLine + kIdleLines; ++line) {
        IKZX_RoutineBreakpoint* stop = debugger->AddRoutineBreakpoint(L"sample.open", line);
        ASSERT_TRUE(stop && stop->SetEnabled(true));
    }
    ReportAtMost("a million passes with 50 stops elsewhere, against none",
                 MedianSeconds(7, [&] { session.Run(); }) / alone, 1.2, "times");
    debugger->Release();
}

} // namespace
} // namespace kz::test
