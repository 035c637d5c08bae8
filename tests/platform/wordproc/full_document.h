/*
 * Builds one document that uses the features the writers must keep, and compares it with what a
 * reader makes of the written bytes. Append adds text to the end of a story, FullDocument strings
 * such calls together, and ExpectRoundTrip writes the result, reads it into an empty document and
 * hands each story to ExpectSameStory. The order of the Append calls matters, because each one
 * also sets the format of the paragraphs it touches. Tests pass their format's writer and reader
 * in as callables.
 */
#pragma once

// A document with everything the word processor keeps, for the formats that write and read it back.

#include "platform/wordproc/document.h"

#include <gtest/gtest.h>

namespace kz::test {

using namespace wp;

// A one-pixel PNG.
inline const std::string
    kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde\0\0\0\x0cIDATx\x9c"
         "c\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef\0\0\0\0IEND\xae\x42\x60\x82",
         69);

// Adds text at the end of a story with one character format, then gives the paragraph format to
// every paragraph from the one where the text begins to the last. Text that continues a paragraph
// thus resets that paragraph's format too, so callers must repeat the format they want to keep.
inline void Append(Document& document, StoryId id, std::wstring_view text, const CharFormat& format = {},
                   const ParagraphFormat& paragraph = {})
{
    const int at = document.story(id).Length();
    document.Replace(id, at, 0, document.MakeText(text, document.Intern(format)));
    const Story& story = document.story(id);
    // A leading line feed only ends the paragraph that was there, whose format must stay. For
    // "\na" added to paragraph 2, formatting starts at paragraph 3.
    const int first = story.ParagraphAt(at) + (text.starts_with(L'\n') ? 1 : 0);
    document.SetParagraphFormat(id, first, story.ParagraphCount() - 1, paragraph);
}

// Everything a document has, in one: header, footer, fields, a table, a picture, margins, alignment, spacing.
inline Document FullDocument()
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
    // Braces and the backslash are control characters in RTF, and the emoji takes two UTF-16
    // units. The final line feed opens an empty paragraph that is justified as well, until the
    // next call resets it.
    Append(document, StoryId::Main, L"\u00e9t\u00e9 \U0001F600 {braces} \\ tab\tend\n", special, justified);
    const int fieldAt = document.story(StoryId::Main).Length();
    Append(document, StoryId::Main, L"42");
    // The range runs from the first character to one past the last, so it covers the two digits of
    // "42". It stays right because later calls only add text behind it.
    document.story(StoryId::Main).fields.push_back({0, 7, L"MERGEFIELD\ttotal\tx", fieldAt, fieldAt + 2, false});
    Append(document, StoryId::Main, L" after\f");
    ParagraphFormat row;
    row.cellRight = {2000, 4000};
    Append(document, StoryId::Main, L"\na\u0007b", {}, row);
    CharFormat picture;
    // The picture hangs on the character format of a single U+FFFC, as an index into the
    // document's pictures.
    picture.object = document.AddPicture({PictureKind::Png, kPng, 1, 1, 15, 15, 100, 100});
    Append(document, StoryId::Main, L"\nlast ", {}, {});
    Append(document, StoryId::Main, L"\uFFFC", picture, {});
    Append(document, StoryId::Main, L"\n");
    return document;
}

// A format that knows no protection keeps neither the characters' nor the fields'.
inline void ExpectSameStory(const Document& a, const Document& b, StoryId id, bool protection = true)
{
    const Story& left = a.story(id);
    const Story& right = b.story(id);
    // Has to stop on a difference: the loop below uses positions of the left text for both
    // stories.
    ASSERT_EQ(left.text, right.text);
    EXPECT_EQ(left.paragraphs, right.paragraphs);
    EXPECT_EQ(left.paragraphStarts, right.paragraphStarts);
    for (int i = 0; i < left.Length(); ++i) {
        // Two documents may number the same format differently, so the resolved formats are
        // compared and not the indexes.
        CharFormat l = a.format(left.formats[i]);
        CharFormat r = b.format(right.formats[i]);
        if (!protection)
            l.protect = r.protect = false;
        // Picture indexes may differ as well. The pictures themselves are compared, then both
        // indexes are set to 0 so that the comparison of the whole format does not trip over them.
        if (l.object >= 0) {
            ASSERT_GE(r.object, 0);
            EXPECT_EQ(a.pictures()[l.object], b.pictures()[r.object]);
            l.object = r.object = 0;
        }
        // Ends at the first difference, as one wrong run would otherwise report every character in
        // it.
        ASSERT_EQ(l, r) << "character " << i;
    }
    ASSERT_EQ(left.fields.size(), right.fields.size());
    for (size_t i = 0; i < left.fields.size(); ++i) {
        EXPECT_EQ(left.fields[i].type, right.fields[i].type);
        EXPECT_EQ(left.fields[i].data, right.fields[i].data);
        EXPECT_EQ(left.fields[i].start, right.fields[i].start);
        EXPECT_EQ(left.fields[i].end, right.fields[i].end);
        if (protection) {
            EXPECT_EQ(left.fields[i].editable, right.fields[i].editable);
        }
    }
}

// The document written and read back is the same document, and a second round writes the same bytes.
template <class Write, class Read>
void ExpectRoundTrip(Write write, Read read, bool protection)
{
    const Document original = FullDocument();
    const std::string bytes = write(original);
    Document back;
    ASSERT_TRUE(read(bytes, back));
    EXPECT_EQ(back.page, original.page);
    EXPECT_TRUE(back.headerFooter);
    for (StoryId id : {StoryId::Main, StoryId::Header, StoryId::Footer})
        ExpectSameStory(original, back, id, protection);
    // Holds for a format without protection too, since the first bytes carried none either.
    EXPECT_EQ(write(back), bytes) << "a second round changes nothing";
}

} // namespace kz::test
