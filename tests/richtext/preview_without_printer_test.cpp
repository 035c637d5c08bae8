// The print preview where Wine finds no printer at all: CTest runs this program with the queue out of reach.
#include "kz/shared/printing.h"
#include "support/encoding.h"
#include "tests/harness/screenshot.h"
#include "tests/richtext/rich_text_window.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// The bars of the window that are shown, by their host windows' classes.
std::vector<std::wstring> ShownBars(HWND window)
{
    // The names come out in the order of the list below, not in the order of the windows on the
    // screen, so two results can be compared as whole vectors.
    std::vector<std::wstring> shown;
    for (const wchar_t* type : {L"KZTxButtonBar", L"KZTxRuler", L"KZTxStatusBar"})
        if (const HWND bar = FindWindowExW(window, nullptr, type, nullptr); bar && IsWindowVisible(bar))
            shown.emplace_back(type);
    return shown;
}

TEST(RichTextPreviewWithoutPrinter, ThePreviewStaysOffAndTheWindowAsItWas)
{
    wchar_t name[256] = L"";
    // The rest of the test holds only where there is no default printer, so it ends here when one
    // is found and shows its name.
    ASSERT_FALSE(shr_PrinterGetDefault(name, 256)) << ToUtf8(name);
    RichTextWindow rich;
    EXPECT_EQ(rich.Record().paperSize, 0) << "no printer gives a paper size to write back";
    EXPECT_EQ(rich.Record().orientation, 0) << "nor an orientation";
    RTC_ReplaceText(rich.window, L"No pages");
    const tagRTCMargins print{1000, 1000, 1000, 1000};
    RTC_SetMargins(rich.window, &print);
    // This moves the document's own margins after the print margins were given, and they are read
    // back just below. A preview that came on by mistake and put in the print margins would then
    // show in the comparison.
    RTC_SetParagraphSetting(rich.window, 2, 700);
    tagRTCMargins own{};
    RTC_GetMargins(rich.window, &own);
    const std::vector<std::wstring> bars = ShownBars(rich.window);
    ASSERT_EQ(bars.size(), 3u);

    EXPECT_EQ(RTC_Preview(rich.window, 1), 0) << "no preview comes on without a printer";
    EXPECT_EQ(RTC_IsPreview(rich.window), 0);
    EXPECT_EQ(SendMessageW(rich.window, 3013, 1, 0), 0) << "the window message answers the same";
    RichTextWindow::Pump();
    SaveScreenshot(L"RichTextPreviewWithoutPrinter.Window");
    EXPECT_EQ(ShownBars(rich.window), bars) << "the bars stay";
    tagRTCMargins shown{};
    RTC_GetMargins(rich.window, &shown);
    EXPECT_EQ((std::vector<int>{shown.left, shown.right, shown.top, shown.bottom}),
              (std::vector<int>{own.left, own.right, own.top, own.bottom}))
        << "the document keeps its margins";
    // "No pages" has 8 characters and positions start at 0, so position 8 with length 0 is the
    // caret behind the last letter.
    rich.Select(8, 0);
    RTC_ReplaceText(rich.window, L"!");
    EXPECT_EQ(rich.Text(), L"No pages!") << "editing goes on";
    EXPECT_EQ(RTC_Preview(rich.window, 0), 1) << "off when it is off changes nothing";
}

} // namespace
} // namespace kz::test
