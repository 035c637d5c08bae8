/*
 * Prints through the shr_Print calls and checks what comes out by reading the resulting PDF back.
 * Each test opens a job, draws or writes, and closes it. Only then does it ask m_printed for the
 * PDF, whose texts, word positions or pictures PrintedPages extracts. The drawing calls return 0
 * on success and -1 on failure, and the tests check these codes as well as the pages.
 */
#include "kz/shared/printing.h"
#include "tests/harness/printed_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kz::test {
namespace {

// Counts overlapping matches too, since the search goes on one character after the last hit: aa is
// found twice in aaa.
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class PrintLayer : public testing::Test {
protected:
    PrintedPages m_printed;
};

TEST_F(PrintLayer, LinesWrapAtTheRightEdgeAndPagesBreakWithTheirHeader)
{
    PrintJob* job = shr_PrintOpen(nullptr, L"Layer lines");
    ASSERT_NE(job, nullptr);
    const int width = shr_PrintGetMetric(job, PrintMetric::PageWidth);
    const int height = shr_PrintGetMetric(job, PrintMetric::PageHeight);
    EXPECT_GT(width, 6000);
    EXPECT_GT(height, 9000);
    shr_PrintSetPageHeader(job, L"Listing: lines");
    // One paragraph of 60 numbered words and a last one. Finding word59 and lastword on the pages
    // shows that the wrapped end was not cut off.
    std::wstring longLine = L"long:";
    for (int word = 0; word < 60; ++word)
        longLine += L" word" + std::to_wstring(word);
    longLine += L" lastword\r\n";
    EXPECT_EQ(shr_PrintText(job, longLine.c_str()), 0);
    for (int line = 1; line <= 150; ++line)
        EXPECT_EQ(shr_PrintText(job, (L"line " + std::to_wstring(line) + L"\r\n").c_str()), 0);
    // The position must not lie past the right edge, even after the long line.
    EXPECT_LE(shr_PrintGetX(job), width);
    // The job has to be closed before the wait for its PDF.
    EXPECT_TRUE(shr_PrintClose(job));

    const std::wstring pdf = m_printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_GE(pages.size(), 3u);
    const std::string all = Joined(pages);
    // The long line is all there, on several lines, and every numbered line once.
    EXPECT_EQ(CountOf(all, "lastword"), 1);
    EXPECT_EQ(CountOf(all, "word59"), 1);
    EXPECT_EQ(CountOf(all, "line 150"), 1);
    EXPECT_EQ(CountOf(all, "line 1\n"), 1);
    for (size_t page = 0; page < pages.size(); ++page) {
        // The header was set once, before any text, and must be on each page exactly once, the
        // first and the last included.
        EXPECT_EQ(CountOf(pages[page], "Listing: lines"), 1) << "page " << page + 1;
        EXPECT_EQ(CountOf(pages[page], "Page: " + std::to_string(page + 1)), 1) << "page " << page + 1;
    }
    PrintedPages::SavePictures(pdf, L"print-layer-lines");
}

TEST_F(PrintLayer, FiguresTextAtPlacesAndPicturesPrint)
{
    PrintJob* job = shr_PrintOpen(nullptr, L"Layer figures");
    ASSERT_NE(job, nullptr);
    const PrintRect frame{500, 500, 4000, 2500};
    EXPECT_EQ(shr_PrintBox(job, &frame, 1), 0);
    EXPECT_EQ(shr_PrintEllipse(job, &frame, 1), 0);
    // The last two numbers are a width and a height, not a second corner: 400 as a lower edge
    // would lie above the top at 1000.
    const PrintRect button{1000, 1000, 1200, 400};
    EXPECT_EQ(shr_PrintRoundRect(job, &button, 100, 100, 1), 0);
    // Three points make two joined strokes, one across and one down. The call gets their number,
    // 3.
    const POINT corner[] = {{500, 3500}, {4500, 3500}, {4500, 4000}};
    EXPECT_EQ(shr_PrintLine(job, corner, 3, 1), 0);
    EXPECT_EQ(shr_PrintTextAt(job, L"inside the frame", 1100, 1050, -1), 0);
    EXPECT_EQ(shr_PrintGetY(job), 0) << "a text placed with -1 leaves the position alone";
    // With 0 as the last argument the position does move: it ends behind the text, at 3000 plus
    // the width of the word.
    EXPECT_EQ(shr_PrintTextAt(job, L"Right", 3000, 0, 0), 0);
    EXPECT_EQ(shr_PrintGetX(job), 3000 + shr_PrintTextWidth(job, L"Right"));
    // A picture that cannot be loaded fails by itself. The job stays usable, and its page is still
    // printed.
    EXPECT_EQ(shr_PrintPicture(nullptr, job, L"Z:\\no\\such\\picture.bmp", 500, 4500, 1000, 1000), -1);
    EXPECT_NE(shr_PrintGetJobHandle(job), nullptr);
    EXPECT_TRUE(shr_PrintClose(job));

    const std::wstring pdf = m_printed.WaitForJob();
    ASSERT_FALSE(pdf.empty());
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("inside the frame"), std::string::npos);
    EXPECT_NE(pages[0].find("Right"), std::string::npos);
    EXPECT_EQ(PrintedPages::SavePictures(pdf, L"print-layer-figures"), 1);
}

// Latin text goes in the printer's own face, other text in the TrueType face: both read back, on one left edge and
// one line pitch.
TEST_F(PrintLayer, LinesInThePrintersFontAndOthersStandAlike)
{
    PrintJob* job = shr_PrintOpen(nullptr, L"Layer faces");
    ASSERT_NE(job, nullptr);
    for (const wchar_t* line : {L"first: caf\u00e9 42\r\n", L"second: \u041f\u0440\u0438\u0432\u0435\u0442 \u20ac\r\n",
                                L"third: plain\r\n", L"fourth: \u03b1\u03b2\u03b3\r\n"})
        EXPECT_EQ(shr_PrintText(job, line), 0);
    EXPECT_TRUE(shr_PrintClose(job));

    const std::wstring pdf = m_printed.WaitForJob();
    ASSERT_FALSE(pdf.empty());
    const std::string text = Joined(PrintedPages::PageTexts(pdf));
    for (const char* part : {"caf\xc3\xa9 42", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x82\xac",
                             "third: plain", "fourth: \xce\xb1\xce\xb2\xce\xb3"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " is missing from:\n" << text;
    const std::vector<PageLayout> layouts = PrintedPages::PageLayouts(pdf);
    ASSERT_EQ(layouts.size(), 1u);
    std::vector<PageLayout::Word> starts;
    for (const char* word : {"first:", "second:", "third:", "fourth:"}) {
        // Compares whole words, and the colon belongs to the word. The hits are kept in the order
        // of the lines, which the index arithmetic below relies on.
        const auto found = std::ranges::find(layouts[0].words, std::string(word), &PageLayout::Word::text);
        ASSERT_NE(found, layouts[0].words.end()) << word;
        starts.push_back(*found);
    }
    // A word's top is its face's, and the two faces reach up differently: the pitch is taken within one face.
    const double pitch = (starts[2].top - starts[0].top) / 2;
    // Lines printed over each other would have a pitch near 0, and the comparisons below would
    // then prove little.
    EXPECT_GT(pitch, 5);
    for (size_t line = 1; line < starts.size(); ++line) {
        EXPECT_NEAR(starts[line].left, starts[0].left, 0.5) << starts[line].text;
        // Allows a quarter of the pitch either way for the different height of the faces: at a
        // pitch of 12, steps from 9 to 15 pass.
        EXPECT_NEAR(starts[line].top - starts[line - 1].top, pitch, pitch / 4) << starts[line].text;
    }
}

TEST_F(PrintLayer, AnAbortedJobNeverReachesTheQueue)
{
    PrintJob* job = shr_PrintOpen(nullptr, L"Layer aborted");
    ASSERT_NE(job, nullptr);
    // More lines than fit on one page, so the job is well under way when it is cancelled.
    for (int line = 0; line < 200; ++line)
        shr_PrintText(job, L"aborted text\r\n");
    // A cancel only stops further output: the job still exists, answers -1 to more text and has to
    // be ended by the abort.
    shr_PrintCancel(job);
    EXPECT_EQ(shr_PrintText(job, L"after the cancel\r\n"), -1);
    shr_PrintAbort(job);

    // Jobs leave the queue in order: had the first been sent, it would come before this one.
    PrintJob* marker = shr_PrintOpen(nullptr, L"Layer marker");
    ASSERT_NE(marker, nullptr);
    shr_PrintText(marker, L"the marker\r\n");
    ASSERT_TRUE(shr_PrintClose(marker));
    const std::wstring pdf = m_printed.WaitForJob();
    ASSERT_FALSE(pdf.empty());
    const std::string text = Joined(PrintedPages::PageTexts(pdf));
    EXPECT_NE(text.find("the marker"), std::string::npos);
    EXPECT_EQ(text.find("aborted"), std::string::npos);
    // The marker is the only output: no second PDF has turned up, and no job is left waiting in
    // the queue.
    EXPECT_TRUE(m_printed.Unseen().empty());
    EXPECT_EQ(PrintedPages::QueuedJobs(), "");
}

} // namespace
} // namespace kz::test
