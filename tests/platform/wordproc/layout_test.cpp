/*
 * Lays out the main story of a document and checks where its lines fall. The layout is bound to
 * the document and the fonts when it is made, but takes in text and formats only when Update is
 * called, so each test edits first, updates, and then reads Lines. An edit after that has to be
 * reported through Changed before the next Update.
 */
#include "platform/wordproc/document.h"
#include "platform/wordproc/layout.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace wp;

TEST(Layout, LinesWrapAndPagesBreakWhereTheTextSays)
{
    Document document;
    Fonts fonts;
    Layout layout(document, StoryId::Main, fonts);
    std::wstring words;
    for (int i = 0; i < 400; ++i)
        words += L"word" + std::to_wstring(i) + L" ";
    document.Replace(StoryId::Main, 0, 0, document.MakeText(words + L"\f" + L"after", 0));
    layout.Update();
    const auto& lines = layout.Lines();
    ASSERT_GT(lines.size(), 5u);
    // The right edge of the text, measured from the left edge of the page, as XOf measures too.
    const int width = document.page.width - document.page.marginRight;
    // Leaves out the last two lines: the one ended by the page break, which need not end in a
    // blank, and "after".
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].end, lines[i + 1].start) << "lines follow each other";
        // Measured at the start of the line's last character, the blank, which may itself reach
        // into the margin.
        EXPECT_LE(layout.XOf(lines[i], lines[i].end - 1), width) << i;
        EXPECT_EQ(document.story(StoryId::Main).text[lines[i].end - 1], L' ') << "a line breaks after a word";
    }
    // The page break puts what follows it at the top of the next page.
    const Line& last = lines.back();
    EXPECT_EQ(document.story(StoryId::Main).text.substr(last.start), L"after");
    // Pages count from 0, so this is the second one.
    EXPECT_EQ(last.page, 1);
    EXPECT_EQ(last.top, 0);
    EXPECT_EQ(layout.PageCount(), 2);
    // A position at a wrap is shown at the start of the next line.
    EXPECT_EQ(layout.LineOf(lines[1].start), 1);
}

TEST(Layout, AlignmentAndTableCellsPlaceTheirLines)
{
    Document document;
    Fonts fonts;
    Layout layout(document, StoryId::Main, fonts);
    document.Replace(StoryId::Main, 0, 0, document.MakeText(L"middle\nleft\u0007right", 0));
    ParagraphFormat centred;
    centred.align = Align::Center;
    document.SetParagraphFormat(StoryId::Main, 0, 0, centred);
    ParagraphFormat row;
    // Right edges of the cells, counted from the left margin: the second cell starts at 3000.
    row.cellRight = {3000, 6000};
    document.SetParagraphFormat(StoryId::Main, 1, 1, row);
    layout.Update();
    const auto& lines = layout.Lines();
    ASSERT_EQ(lines.size(), 3u);
    const int content = document.page.width - document.page.marginLeft - document.page.marginRight;
    const int textWidth = layout.XOf(lines[0], lines[0].end) - lines[0].left;
    EXPECT_NEAR(lines[0].left - document.page.marginLeft, (content - textWidth) / 2, 2);
    EXPECT_EQ(lines[1].top, lines[2].top) << "cells of a row stand side by side";
    EXPECT_GT(lines[2].left, document.page.marginLeft + 3000);
    EXPECT_EQ(layout.PositionAtX(lines[2], lines[2].left + 1), lines[2].start);

    // Typing in the first paragraph moves the lines of the next one, which is not laid out again.
    document.Replace(StoryId::Main, 0, 0, document.MakeText(L"the ", 0));
    layout.Changed(0, 0, 0);
    layout.Update();
    const Story& story = document.story(StoryId::Main);
    EXPECT_EQ(story.text.substr(layout.Lines()[2].start, 5), L"right");
}

} // namespace
} // namespace kz::test
