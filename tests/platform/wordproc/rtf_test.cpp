/*
 * Covers the other ways in and out of a Document: RTF in both directions, plain text in both
 * directions, and HTML, which is only written. FullDocument is the source for the round trip, the
 * selection and the HTML; the remaining tests read literal text and check positions counted by
 * hand. A selection takes the longest path: written as RTF, read into a document of its own, taken
 * out as a fragment and put into a third.
 */
#include "platform/wordproc/document.h"
#include "platform/wordproc/transfer.h"
#include "tests/platform/wordproc/full_document.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace wp;

TEST(Rtf, ADocumentReadBackIsTheSameDocument)
{
    ExpectRoundTrip([](const Document& document) { return WriteRtf(document); },
                    [](const std::string& bytes, Document& into) { return ReadRtf(bytes, into); }, true);
}

TEST(Rtf, ReadsWhatOtherWritersPut)
{
    const char* rtf = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1 Courier;}}
{\colortbl;\red255\green0\blue0;}{\*\generator Someone;}{\info{\title t}}
\pard\qc\f1\fs20 A\'e9\u8364?{\b\cf1 bold}\par
{\field{\*\fldinst MERGEFIELD  name }{\fldrslt Name}}\par
})";
    Document document;
    ASSERT_TRUE(ReadRtf(rtf, document));
    const Story& story = document.story(StoryId::Main);
    // Two \par but one line feed: the last one ends the final paragraph and opens no new one.
    EXPECT_EQ(story.text, L"A\u00e9\u20acbold\nName");
    EXPECT_EQ(story.paragraphs[0].align, Align::Center);
    EXPECT_EQ(document.format(story.formats[0]).font, L"Courier");
    EXPECT_EQ(document.format(story.formats[0]).sizeHalfPoints, 20);
    // Positions 0 to 2 are the three single characters, 3 to 6 "bold", 7 the line feed, and "Name"
    // runs from 8 to 12.
    const CharFormat& bold = document.format(story.formats[3]);
    EXPECT_TRUE(bold.bold);
    EXPECT_EQ(bold.color, RGB(255, 0, 0));
    EXPECT_FALSE(document.format(story.formats[7]).bold) << "the group ended";
    ASSERT_EQ(story.fields.size(), 1u);
    EXPECT_EQ(story.fields[0].type, 7);
    EXPECT_EQ(story.fields[0].data, L"MERGEFIELD\tname");
    EXPECT_EQ(story.fields[0].start, 8);
    EXPECT_EQ(story.fields[0].end, 12);

    Document none;
    EXPECT_FALSE(ReadRtf("plain words", none));
    EXPECT_TRUE(ReadRtf("{\\rtf1 {\\b cut short", none)) << "a truncated file keeps what it has";
    EXPECT_EQ(none.story(StoryId::Main).text, L"cut short");
}

TEST(Rtf, ASelectionCarriesItsFormatsIntoAnotherDocument)
{
    const Document source = FullDocument();
    const std::string rtf = WriteRtf(source, {StoryId::Main, 0, 5});
    Document read;
    ASSERT_TRUE(ReadRtf(rtf, read));
    Document target;
    // Format indexes have a meaning only within one document. TakeStory is therefore given the
    // target as well, and its fragment can go straight into that document.
    const Fragment fragment = TakeStory(read, StoryId::Main, target);
    target.Replace(StoryId::Main, 0, 0, fragment);
    EXPECT_EQ(target.story(StoryId::Main).text, L"Title");
    EXPECT_TRUE(target.format(target.story(StoryId::Main).formats[0]).bold);
    EXPECT_EQ(target.story(StoryId::Header).text, L"") << "a selection has no header";
}

TEST(PlainText, LineEndsBecomeParagraphsAndBack)
{
    Document document;
    // All three kinds of line end count as one break each. Were \r\n taken as two, there would be
    // five paragraphs instead of four.
    const Fragment fragment = PlainTextFragment(document, L"a\r\nb\rc\nd", 0);
    document.Replace(StoryId::Main, 0, 0, fragment);
    EXPECT_EQ(document.story(StoryId::Main).ParagraphCount(), 4);
    EXPECT_EQ(WritePlainText(document), L"a\r\nb\r\nc\r\nd");
}

TEST(Html, WritesFormatsTablesAndPictures)
{
    const std::string html = WriteHtml(FullDocument());
    EXPECT_NE(html.find("text-align:justify"), std::string::npos);
    EXPECT_NE(html.find("font-weight:bold;"), std::string::npos);
    EXPECT_NE(html.find("\xc3\xa9t\xc3\xa9"), std::string::npos) << "UTF-8";
    EXPECT_NE(html.find("{braces}"), std::string::npos);
    const size_t row = html.find("<tr><td>");
    ASSERT_NE(row, std::string::npos);
    // The first cell must close and the second open before the row ends. If the pattern is
    // missing, find gives npos, the largest value, and the check fails as well.
    EXPECT_LT(html.find(">a</span></td><td><span", row), html.find("</tr>", row));
    EXPECT_NE(html.find("data:image/png;base64,iVBOR"), std::string::npos);
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

TEST(Rtf, FieldsSideBySideKeepTheirRanges)
{
    const char* rtf =
        R"({\rtf1\ansi Sum: {\field{\*\fldinst{\kzfldtype0 \{TOTAL\}}}{\fldrslt{42}}} again )"
        R"({\field{\*\fldinst{\kzfldtype0 \{TOTAL\}}}{\fldrslt{42}}}{\field{\*\fldinst{\kzfldtype3 }}{\fldrslt{a}}}\par })";
    wp::Document document;
    ASSERT_TRUE(wp::ReadRtf(rtf, document));
    const auto& fields = document.story(wp::StoryId::Main).fields;
    ASSERT_EQ(fields.size(), 3u);
    // "Sum: " is 5 long, so the first "42" is 5 to 7; " again " adds 7, so the second is 14 to 16.
    // The third starts at 16, exactly where the second ends, and neither may take in the other's
    // text.
    const int expected[][2] = {{5, 7}, {14, 16}, {16, 17}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fields[i].start, expected[i][0]) << i;
        EXPECT_EQ(fields[i].end, expected[i][1]) << i;
    }
    EXPECT_EQ(fields[1].data, L"{TOTAL}");
}

} // namespace
} // namespace kz::test
