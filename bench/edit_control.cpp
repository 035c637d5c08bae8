/*
 * Measures the script edit control on generated text of up to 50,000 lines: loading beside
 * RichEdit, painting a typed character, and replacing all matches of a word. The timed steps end
 * with UpdateWindow, so that painting is counted and not left pending. Work that has to be redone
 * between runs goes to MedianSeconds as a second callable, apart from the timed one.
 */
#include "support/window.h"
#include "tests/harness/benchmark.h"
#include "tests/platform/editcontrol/edit_window_fixture.h"

#include <richedit.h>

namespace kz::test {
namespace {

std::wstring Script(int lines)
{
    std::wstring text;
    for (int i = 0; i < lines; ++i)
        text += Format(L"if ll_row_%d > 12.5 then ls_name = \"row\" + string(%d) // %s\r\n", i, i,
                       i % 5 ? L"plain" : L"needle");
    return text;
}

double SecondsToShow(HWND window, const std::wstring& text, int runs)
{
    return MedianSeconds(runs, [&] {
        SendMessageW(window, WM_SETTEXT, 0, AsParam(text.c_str()));
        UpdateWindow(window);
    });
}

TEST(EditControl, Loading)
{
    const std::wstring text = Script(50'000);
    const TestEditWindow edit;
    edit.SendText(wed::SetColoring, wed::kScriptColoring);
    const double own = SecondsToShow(edit.Window(), text, 5);

    // Loading the module registers the RichEdit class, so it comes before CreateWindowExW, and the
    // module stays loaded until the window is destroyed.
    const UniqueModule library(LoadLibraryW(L"msftedit.dll"));
    const HWND rich =
        CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE, 0, 0,
                        780, 560, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(rich, EM_EXLIMITTEXT, 0, text.size());
    const double system = SecondsToShow(rich, text, 1);
    DestroyWindow(rich);
    // The slower time is on top: 10 s for RichEdit against 0.4 s gives 25, which passes the bound
    // of 20.
    ReportAtLeast("Load 50,000 coloured lines, speed against RichEdit", system / own, 20, "times");
}

TEST(EditControl, Typing)
{
    // Both lengths have the same bound, so a cost per key that grows with the text shows in the
    // second round.
    for (const int lines : {50, 50'000}) {
        const TestEditWindow edit;
        edit.SendText(wed::SetColoring, wed::kScriptColoring);
        edit.SetText(Script(lines));
        // The caret goes back to the tenth line from the end and the window is painted before the
        // clock starts, so scrolling there is not counted.
        const auto showLine = [&] {
            edit.SetCaret(lines - 10, 0);
            UpdateWindow(edit.Window());
        };
        const auto typeOne = [&] {
            edit.Type(L"x");
            UpdateWindow(edit.Window());
        };
        ReportAtMost("Key to painted character in " + std::to_string(lines) + " lines",
                     1000 * MedianSeconds(101, typeOne, showLine), 4, "ms");
    }
}

TEST(EditControl, ReplacingAll)
{
    const std::wstring text = Script(50'000);
    const TestEditWindow edit;
    edit.SendText(wed::SetColoring, wed::kScriptColoring);
    const auto replace = [&] {
        EXPECT_EQ(edit.SendRecord(wed::ReplaceAll, wed::Replacement{L"needle", L"thread"}, wed::search::IgnoreCase),
                  10'000);
        UpdateWindow(edit.Window());
    };
    // A run leaves no needle behind, so the text is set again before each one; without that the
    // second run would replace nothing.
    ReportAtMost("Replace All, 10,000 matches", MedianSeconds(5, replace, [&] { edit.SetText(text); }), 0.3, "s");
}

} // namespace
} // namespace kz::test
