#include "platform/wordproc/document.h"
#include "platform/wordproc/transfer.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace wp;

// A one-pixel PNG.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde\0\0\0\x0cIDATx\x9c"
                       "c\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef\0\0\0\0IEND\xae\x42\x60\x82",
                       69);

void Append(Document& document, StoryId id, std::wstring_view text, const CharFormat& format = {},
            const ParagraphFormat& paragraph = {})
{
    const int at = document.story(id).Length();
    document.Replace(id, at, 0, document.MakeText(text, document.Intern(format)));
    const Story& story = document.story(id);
    const int first = story.ParagraphAt(at) + (text.starts_with(L'\n') ? 1 : 0);
    document.SetParagraphFormat(id, first, story.ParagraphCount() - 1, paragraph);
}

// Everything a document has, in one: header, footer, fields, a table, a picture, margins, alignment, spacing.
Document FullDocument()
{
    Document document;
    document.page.marginLeft = 1000;
    document.page.marginTop = 800;
    document.page.width = 11906;
    document.headerFooter = true;
    Append(document, StoryId::Header, L"Page header");
    Append(document, StoryId::Footer, L"Footer {x}");

    CharFormat bold;
    bold.bold = true;
    bold.font = L"Tahoma";
    bold.sizeHalfPoints = 28;
    bold.color = RGB(200, 10, 10);
    ParagraphFormat justified;
    justified.align = Align::Justify;
    justified.lineSpacing = 150;
    justified.leftIndent = 360;
    Append(document, StoryId::Main, L"Title ", bold, justified);
    CharFormat special;
    special.italic = true;
    special.underline = true;
    special.strike = true;
    special.protect = true;
    special.back = RGB(255, 255, 0);
    Append(document, StoryId::Main, L"\u00e9t\u00e9 \U0001F600 {braces} \\ tab\tend\n", special, justified);
    const int fieldAt = document.story(StoryId::Main).Length();
    Append(document, StoryId::Main, L"42");
    document.story(StoryId::Main).fields.push_back({0, 7, L"MERGEFIELD\ttotal\tx", fieldAt, fieldAt + 2, false});
    Append(document, StoryId::Main, L" after\f");
    ParagraphFormat row;
    row.cellRight = {2000, 4000};
    Append(document, StoryId::Main, L"\na\u0007b", {}, row);
    CharFormat picture;
    picture.object = document.AddPicture({PictureKind::Png, kPng, 1, 1, 15, 15, 100, 100});
    Append(document, StoryId::Main, L"\nlast ", {}, {});
    Append(document, StoryId::Main, L"\uFFFC", picture, {});
    Append(document, StoryId::Main, L"\n");
    return document;
}

void ExpectSameStory(const Document& a, const Document& b, StoryId id)
{
    const Story& left = a.story(id);
    const Story& right = b.story(id);
    ASSERT_EQ(left.text, right.text);
    EXPECT_EQ(left.paragraphs, right.paragraphs);
    EXPECT_EQ(left.paragraphStarts, right.paragraphStarts);
    for (int i = 0; i < left.Length(); ++i) {
        CharFormat l = a.format(left.formats[i]);
        CharFormat r = b.format(right.formats[i]);
        if (l.object >= 0) {
            ASSERT_GE(r.object, 0);
            EXPECT_EQ(a.pictures()[l.object], b.pictures()[r.object]);
            l.object = r.object = 0;
        }
        ASSERT_EQ(l, r) << "character " << i;
    }
    ASSERT_EQ(left.fields.size(), right.fields.size());
    for (size_t i = 0; i < left.fields.size(); ++i) {
        EXPECT_EQ(left.fields[i].type, right.fields[i].type);
        EXPECT_EQ(left.fields[i].data, right.fields[i].data);
        EXPECT_EQ(left.fields[i].start, right.fields[i].start);
        EXPECT_EQ(left.fields[i].end, right.fields[i].end);
        EXPECT_EQ(left.fields[i].editable, right.fields[i].editable);
    }
}

TEST(Rtf, ADocumentReadBackIsTheSameDocument)
{
    const Document original = FullDocument();
    const std::string rtf = WriteRtf(original);
    Document read;
    ASSERT_TRUE(ReadRtf(rtf, read));
    EXPECT_EQ(read.page, original.page);
    EXPECT_TRUE(read.headerFooter);
    for (StoryId id : {StoryId::Main, StoryId::Header, StoryId::Footer})
        ExpectSameStory(original, read, id);
    EXPECT_EQ(WriteRtf(read), rtf) << "a second round changes nothing";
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
    EXPECT_EQ(story.text, L"A\u00e9\u20acbold\nName");
    EXPECT_EQ(story.paragraphs[0].align, Align::Center);
    EXPECT_EQ(document.format(story.formats[0]).font, L"Courier");
    EXPECT_EQ(document.format(story.formats[0]).sizeHalfPoints, 20);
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
    const Fragment fragment = TakeStory(read, StoryId::Main, target);
    target.Replace(StoryId::Main, 0, 0, fragment);
    EXPECT_EQ(target.story(StoryId::Main).text, L"Title");
    EXPECT_TRUE(target.format(target.story(StoryId::Main).formats[0]).bold);
    EXPECT_EQ(target.story(StoryId::Header).text, L"") << "a selection has no header";
}

TEST(PlainText, LineEndsBecomeParagraphsAndBack)
{
    Document document;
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
    const int expected[][2] = {{5, 7}, {14, 16}, {16, 17}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fields[i].start, expected[i][0]) << i;
        EXPECT_EQ(fields[i].end, expected[i][1]) << i;
    }
    EXPECT_EQ(fields[1].data, L"{TOTAL}");
}

} // namespace
} // namespace kz::test
