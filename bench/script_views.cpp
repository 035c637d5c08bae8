// How fast the script view and the function list are on a very large window.
#include "kz/shared/list_controls.h"
#include "kz/shared/profile.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/input.h"
#include "tests/painters/scriptviews/script_painter.h"

namespace kz::test {
namespace {

// Opens a window with 1,000 functions and an event script of 5,000 lines, then times the
// completion list, switching between scripts and the function list. SetUp writes the settings
// before the window is opened and chooses the long script last. Commands go through Run, which
// also paints, so the figures include the painting. Each test then checks a count or a size, so
// that a fast result with nothing in it does not pass.
constexpr int kFunctions = 1000;
constexpr int kLines = 5000;
constexpr int kRuns = 7;
constexpr double kMilliseconds = 1000;

std::wstring Numbered(int count, const wchar_t* format)
{
    std::wstring text;
    for (int number = 0; number < count; ++number)
        text += Format(format, number);
    return text;
}

class ScriptViews : public ScriptPainterTest {
protected:
    void SetUp() override
    {
        // AutoScript on, as the options page leaves it when it is first confirmed.
        shr_ProfilePutString(L"Window", L"AutoScript", std::to_wstring(0x875F).c_str());
        shr_ProfilePutString(L"Window", L"AutoScriptType", std::to_wstring(0x67C7).c_str());
        // Each function number occurs in a prototype and in a body. The event's format holds two
        // lines, so 2,500 rounds of it make 5,000.
        OpenWindow(L"forward prototypes\n" + Numbered(kFunctions, L"public function long of_%d (long a)\n")
                   + L"end prototypes\n"
                   + Numbered(kFunctions, L"public function long of_%d (long a);return a\nend function\n")
                   + L"event open;" + Numbered(kLines / 2, L"long ll_%d\nof_1(2) // once more\n") + L"\nend event\n");
        Choose(L"w_main", L"open");
    }

    // Sent, so that nothing but the command and its painting is timed.
    void Run(CommandId command) const
    {
        m_ide.Frame().Send(WM_COMMAND, command);
        // Paints at once what the command left invalid; without it the painting would wait for the
        // message loop.
        RedrawWindow(m_ide.Frame(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
};

TEST_F(ScriptViews, CompletionList)
{
    TypeIntoEditor(L"");
    Press(VK_END, {VK_CONTROL});
    Type(L"this.");
    const auto open = [this] { Run(cmd::ActivateAutoScript); };
    ReportAtMost("first completion list", MedianSeconds(1, open) * kMilliseconds, 50, "ms");
    // Escape has to run before an opening, not after the last one, since the open popup is counted
    // below.
    ReportAtMost("completion list", MedianSeconds(kRuns, open, [] { Press(VK_ESCAPE); }) * kMilliseconds, 50, "ms");
    EXPECT_GT(Popup().Send(LB_GETCOUNT), kFunctions);
}

TEST_F(ScriptViews, SwitchingScripts)
{
    const Control list = ScriptList();
    const Control bar = GetParent(list);
    const auto choose = [&](const wchar_t* script) {
        list.Send(CB_SELECTSTRING, -1, AsParam(script));
        // CB_SELECTSTRING does not notify the parent, so the two notifications of a user's choice
        // are sent by hand.
        for (const int notification : {CBN_SELENDOK, CBN_SELCHANGE})
            bar.Send(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notification), AsParam(HWND{list}));
        Run(0);
    };
    const double seconds = MedianSeconds(
        kRuns, [&] { choose(L"open"); }, [&] { choose(L"resize"); });
    ReportAtMost("switching to a script of 5,000 lines", seconds * kMilliseconds, 50, "ms");
    EXPECT_GT(Editor().Text().size(), size_t{kLines});

    Choose(L"(Functions)", L"of_1 ");
    // CB_SELECTSTRING matches the start of an entry; the space keeps of_1 from finding of_10 or
    // of_100.
    const double amongFunctions = MedianSeconds(
        kRuns, [&] { choose(L"of_2 "); }, [&] { choose(L"of_1 "); });
    ReportAtMost("switching among 1,000 functions", amongFunctions * kMilliseconds, 50, "ms");
}

TEST_F(ScriptViews, FunctionList)
{
    const double seconds = MedianSeconds(1, [this] { Run(cmd::ViewFunctionList); });
    ReportAtMost("listing 1,000 functions", seconds, 0.3, "s");
    EXPECT_GT(m_ide.Sheet().OfClass(kSharedListClass).Send(LVM_GETITEMCOUNT), kFunctions);
}

} // namespace
} // namespace kz::test
