// A rich text window with a megabyte of text: typing at its end and in its middle, and loading it as RTF.

#include "kz/richtext/rich_text.h"
#include "kz/ravelin/control.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/scratch.h"
#include "tests/harness/ui_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace kz::test {
namespace {

// Puts a rich text control in a frame, drives it by its API and by window messages, and times
// typing, loading, moving between rows and printing. Document owns the frame; the control and the
// grid from Rows are its children and go with it. The row tests insert the fields first, then
// share the grid with the control, and only then move or print. For a cancelled print, a second
// thread looks for the dialog and presses its button while the first is inside RTC_Print.
constexpr size_t kMegabyte = 1 << 20;

class Document {
public:
    Document()
    {
        WNDCLASSW type{};
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"RichTextBenchFrame";
        RegisterClassW(&type);
        m_frame = CreateWindowExW(0, type.lpszClassName, L"Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700,
                                  nullptr, nullptr, type.hInstance, nullptr);
        tagRTCCreate record{};
        record.vScrollBar = 1;
        record.statusBarVisible = 1;
        record.rulerVisible = 1;
        record.toolBarVisible = 1;
        record.unit = 1000;
        record.popMenu = 1;
        record.inputFieldsVisible = 1;
        window = CreateWindowExW(0, kRichTextClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 880, 660, m_frame, nullptr,
                                 type.hInstance, &record);
        text = FindWindowExW(FindWindowExW(window, nullptr, L"KZTxTextControl", nullptr), nullptr, nullptr, nullptr);
    }
    ~Document() { DestroyWindow(m_frame); }

    // One key as the keyboard gives it, until the text window has painted it.
    void Key(wchar_t c) const
    {
        // VkKeyScanW gives the virtual key in its low byte and the shift state above it, hence the
        // mask. The messages are sent, so each is handled before the next goes out.
        SendMessageW(text, WM_KEYDOWN, VkKeyScanW(c) & 0xFF, 1);
        SendMessageW(text, WM_CHAR, c, 1);
        SendMessageW(text, WM_KEYUP, VkKeyScanW(c) & 0xFF, 0xC0000001);
        UpdateWindow(text);
    }

    HWND window = nullptr;
    HWND text = nullptr;

private:
    HWND m_frame = nullptr;
};

std::wstring MegabyteOfText()
{
    std::wstring text;
    const std::wstring line =
        L"The quick brown fox jumps over the lazy dog while the tabulated figures wait their turn.";
    // Counts wide characters, not bytes, and adds whole lines, so the text has at least 1,048,576
    // characters and always ends with a line break.
    while (text.size() < kMegabyte) {
        text += line;
        text += L"\r\n";
    }
    return text;
}

std::string MegabyteOfRtf()
{
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}{\\f1 Courier New;}}{\\colortbl;\\red200\\green0\\blue0;}\n";
    int paragraph = 0;
    while (rtf.size() < kMegabyte) {
        rtf += paragraph % 7 == 0 ? "\\pard\\qc " : "\\pard\\qj\\li360 ";
        // The plain word resets the character format, so face and size have to follow it; fs20 is
        // in half points, which is 10 points.
        rtf += "\\plain\\f0\\fs20 Plain words then {\\b bold ones} and {\\i\\cf1 red italics} in "
               "{\\f1 another face}, with \\u233? accents and more plain words to fill the line.\\par\n";
        ++paragraph;
    }
    return rtf + "}";
}

TEST(RichText, TypingInAMegabyteStaysQuickAtTheEndAndInTheMiddle)
{
    Document document;
    ASSERT_TRUE(document.text);
    const std::wstring text = MegabyteOfText();
    ASSERT_EQ(RTC_LoadFromMemory(document.window, text.c_str(), 1, 1), 1);
    PumpMessages();
    // The middle comes second, and the keys typed at the end lie behind it, so its position still
    // holds.
    for (const auto& [where, position] :
         {std::pair{"end", -1}, std::pair{"middle", static_cast<int>(text.size() / 2)}}) {
        int at = position;
        RTC_Attr_SelectStart(document.window, &at, 1);
        PumpMessages();
        const double seconds = MedianSeconds(21, [&] { document.Key(L'x'); });
        ReportAtMost(std::string("typing a key in 1 MB of text, at the ") + where + ", to its paint", seconds * 1000,
                     10, "ms");
    }
}

TEST(RichText, LoadingAMegabyteOfRtf)
{
    const ScratchFolder scratch;
    const std::wstring file = scratch.Write(L"big.rtf", MegabyteOfRtf());
    // The window is made and destroyed inside the timed function, so its cost is part of the
    // figure; the file is written once, before.
    const double seconds = MedianSeconds(3, [&] {
        Document document;
        ASSERT_EQ(RTC_InsertDocument(document.window, file.c_str(), 1, 3), 1);
        UpdateWindow(document.text);
    });
    ReportAtMost("loading a 1 MB RTF file into a window, to its paint", seconds, 1, "s");
}

// A Ravelin control of rows by twenty columns, each cell its row and column.
HWND Rows(HWND parent, int count)
{
    std::wstring source = L"ravelin(style=grid) header(height=20) detail(height=20) table(";
    for (int column = 1; column <= 20; ++column)
        source += L"column=(type=char(20) name=c" + std::to_wstring(column) + L") ";
    source += L")";
    // The names and the order match the table above. Each column is 40 wide and starts where the
    // last one ends: column 3 covers 120 to 160.
    for (int column = 1; column <= 20; ++column)
        source += L" column(band=detail id=" + std::to_wstring(column) + L" name=c" + std::to_wstring(column) + L" x="
                  + std::to_wstring(column * 40) + L" width=40)";
    RavelinObject* object = rve_ObjectCreate(source.c_str(), nullptr, 0);
    const HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD, 0, 0, 300, 200, parent, 9, nullptr, object);
    for (int row = 1; row <= count; ++row) {
        // The cells are then set under the row's own number, which needs the new row to be the
        // last one; row 3, column 7 reads r3c7.
        SendMessageW(grid, rvm::InsertRow, 0, 0);
        for (int column = 1; column <= 20; ++column)
            rve_SetItem(grid, row, column, (L"r" + std::to_wstring(row) + L"c" + std::to_wstring(column)).c_str());
    }
    return grid;
}

// The dialog that a thread shows while it prints; null before it is up.
HWND CancelDialogOf(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM out) {
            wchar_t type[16] = L"";
            // #32770 is the window class of Windows dialogs. A longer class name is cut to 15
            // characters and cannot match.
            if (!IsWindowVisible(window) || !GetClassNameW(window, type, 16) || std::wstring_view(type) != L"#32770")
                return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Prints a document of twenty fields once for each row; gives the seconds it took.
double PrintRows(int count, bool cancel)
{
    Document document;
    for (int column = 1; column <= 20; ++column) {
        // The fields bear the column names that Rows gives, c1 to c20, so the two have to change
        // together.
        RTC_ReplaceText(document.window, (L"Field " + std::to_wstring(column) + L": ").c_str());
        RTC_IFInsert(document.window, 0, (L"c" + std::to_wstring(column)).c_str());
        RTC_ReplaceText(document.window, L"\r\n");
    }
    const HWND grid = Rows(GetParent(document.window), count);
    RTC_RVShareData(document.window, reinterpret_cast<intptr_t>(grid));
    std::thread canceller;
    // Taken here because inside the lambda the call would give the new thread's id.
    const DWORD printing = GetCurrentThreadId();
    if (cancel)
        canceller = std::thread([printing] {
            // The print's own window, titled by the printer it prints on: its Cancel stops the job.
            for (int tries = 0; tries < 600; ++tries) {
                if (HWND window = CancelDialogOf(printing)) {
                    Sleep(300);
                    if (HWND button = FindWindowExW(window, nullptr, L"Button", nullptr))
                        PostMessageW(button, BM_CLICK, 0, 0);
                    return;
                }
                // 600 tries of 20 ms are about 12 seconds; then the thread gives up, so the join
                // below comes back even if no dialog shows.
                Sleep(20);
            }
        });
    const auto start = std::chrono::steady_clock::now();
    // An EXPECT, since ASSERT cannot be used in a function that returns a value and the join below
    // has to be reached: destroying a joinable std::thread ends the program.
    EXPECT_EQ(RTC_Print(document.window, nullptr, nullptr, cancel ? 0 : 1), 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (canceller.joinable())
        canceller.join();
    return seconds;
}

TEST(RichText, MovingToTheNextRowOfTwentyFields)
{
    Document document;
    for (int column = 1; column <= 20; ++column) {
        RTC_ReplaceText(document.window, (L"Field " + std::to_wstring(column) + L": ").c_str());
        RTC_IFInsert(document.window, 0, (L"c" + std::to_wstring(column)).c_str());
        RTC_ReplaceText(document.window, L"\r\n");
    }
    const HWND grid = Rows(GetParent(document.window), 100);
    RTC_RVShareData(document.window, reinterpret_cast<intptr_t>(grid));
    const double seconds = MedianSeconds(21, [&] { RTC_ScrollNextRow(document.window); });
    ReportAtMost("moving to the next row, 20 fields filled", seconds * 1000, 50, "ms");
}

TEST(RichText, PrintingARowOfTwentyFieldsAPageTakesLinearTimeAndCanBeCancelled)
{
    const double hundred = PrintRows(100, false);
    const double thousand = PrintRows(1000, false);
    printf("printing 1,000 rows by 20 fields, one page a row: %.1f s (100 rows: %.1f s)\n", thousand, hundred);
    // Exactly linear growth gives 1: with 2 s for 100 rows, 1,000 rows may take up to 30 s.
    ReportAtMost("time of 1,000 rows over ten times that of 100", thousand / (10 * hundred), 1.5, "");
    const double cancelled = PrintRows(1000, true);
    ReportAtMost("a print of 1,000 rows cancelled from its window, against the whole", cancelled / thousand, 0.5, "");
}

} // namespace
} // namespace kz::test
