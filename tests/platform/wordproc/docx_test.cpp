/*
 * Checks the way from a DOCX package to a Document and back, layer by layer: Inflate unpacks
 * compressed data, ZipMember finds a part in an archive, and ReadDocx turns the parts into
 * stories, paragraphs, formats and fields. The early tests work on kLetter, a ready-made package,
 * and on damaged copies of it; the later ones on FullDocument and on packages put together by
 * Package from XML in the test. Damaged input has to be refused as a whole. Each test builds its
 * own documents, so the order of the tests does not matter.
 */
#include "platform/wordproc/document.h"
#include "platform/wordproc/transfer.h"
#include "platform/wordproc/zip_archive.h"
#include "tests/platform/wordproc/full_document.h"
#include "tests/platform/wordproc/letter_package.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace wp;

// The length is passed because the data ends in a zero byte, which a string made from the bare
// literal would lose.
const std::string kFixed(
    "\x2b\xc9\x57\x48\x4a\x55\xc8\x2f\x52\xc8\xcb\x2f\x51\x28\x01\x71\x74\x14\x4a\x32\x12\x4b\x14\x32\x8b\x81\x74\xaa"
    "\x42\x61\x69\x6a\x71\x49\x66\x7e\x9e\x35\x44\x12\x45\x25\x00",
    43);
// Has to unpack to exactly kLorem, so neither can be changed without the other.
const std::string kDynamic(
    "\xed\x8d\x31\x0e\x02\x31\x0c\x04\xbf\xb2\x0f\x40\xbc\xe4\x3e\x61\x62\xeb\x64\x29\x76\x72\xb1\xdd\xf0\x7a\x22\x21"
    "\xd1\xd0\x53\x31\xed\x6a\x66\x8f\xb1\xc4\xa0\x33\xca\xc0\xa3\x8f\x85\xd0\x04\x99\xe4\x0d\x6d\x78\x48\x4b\xc9\x5a"
    "\x20\xd6\xa9\xd1\xd4\x4f\x48\xd7\x3d\x86\xf0\x16\x20\x5a\x61\x83\x91\x62\x73\xcb\xea\x4d\x59\xb9\x3c\x51\x89\x4e"
    "\x8f\x9d\x87\xe4\x3b\x2d\x30\x3a\x9d\x40\x5d\xaf\xa2\x3b\x8e\xff\xf7\xcf\xbf\x9f\x5f\x5c\x1f\x5e",
    108);
// The result is well over 100 characters long. The limit case in kDamaged needs that: a text of
// 100 characters or fewer would fit and no longer be refused.
const std::string kLorem = [] {
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
                "labore et dolore magna aliqua. ";
    return text + "zzzzzzzzzzzzzzzzzzqqqqqqqqqq";
}();

TEST(Docx, InflatesEachKindOfBlockAndRefusesDamage)
{
    // The block by hand: 01 marks the last block, of the stored type, 05 00 is the length 5 with
    // its low byte first, fa ff is the complement of that length, and five plain bytes follow.
    // That makes ten bytes; the explicit length is needed because the third one is zero.
    EXPECT_EQ(Inflate(std::string("\x01\x05\x00\xfa\xffhello", 10), 100), "hello") << "stored";
    EXPECT_EQ(Inflate(kFixed, 100), "to be or not to be, that is the question; to be or not to be") << "fixed codes";
    EXPECT_EQ(Inflate(kDynamic, 1000), kLorem) << "dynamic codes";
    struct Case {
        std::string data;
        size_t limit;
        const char* what;
    };
    // Each entry differs from input that is accepted above in one respect, except the lone byte
    // 07, whose two type bits are both set. The last entry is undamaged: the same data unpacks
    // with a limit of 1000, so only the limit of 100 can refuse it.
    const Case kDamaged[] = {
        {kFixed.substr(0, 20), 100, "cut short"},
        {kDynamic.substr(0, 30), 1000, "cut in its codes"},
        {"\x07", 100, "reserved block type"},
        {std::string("\x01\x05\x00\xfa\xfehello", 10), 100, "stored length and its complement differ"},
        {kDynamic, 100, "beyond the limit"},
    };
    for (const Case& each : kDamaged)
        EXPECT_FALSE(Inflate(each.data, each.limit)) << each.what;
}

TEST(Docx, ZipMembersAreFoundStoredOrDeflated)
{
    EXPECT_EQ(ZipMember(kLetter, "[Content_Types].xml"), "<Types/>");
    const auto document = ZipMember(kLetter, "word/document.xml");
    // Stops the test here if the part is missing, since the next line reaches through the
    // optional.
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("<w:t>bold</w:t>"), std::string::npos);
    EXPECT_FALSE(ZipMember(kLetter, "word/missing.xml"));
    // The end record of a zip archive takes at least 22 bytes, so dropping ten leaves it
    // incomplete and the central directory cannot be located.
    EXPECT_FALSE(ZipMember(kLetter.substr(0, kLetter.size() - 10), "word/document.xml")) << "no end record";
    EXPECT_FALSE(ZipMember("PK\x03\x04 no archive", "word/document.xml"));
    std::string damaged = kLetter;
    // The name stands in the local header and again in the central directory, so rfind lands on
    // the central entry. The four bytes before the name there hold the offset, low byte first;
    // flipping 0x40 moves it by 64 bytes, to a place where no local header starts.
    damaged[damaged.rfind("word/document.xml") - 4] ^= 0x40; // the central entry's local offset
    EXPECT_FALSE(ZipMember(damaged, "word/document.xml"));
}

TEST(Docx, ParagraphsAndRunsComeInWithTheirFormats)
{
    Document document;
    ASSERT_TRUE(ReadDocx(kLetter, document));
    const Story& story = document.story(StoryId::Main);
    // Only a line feed separates paragraphs. The vertical tab and the form feed are characters
    // inside a paragraph, so the two line feeds here make three paragraphs.
    EXPECT_EQ(story.text, L"Plain bold italic & under\tcaf\u00e9 \U0001F600\ncell\nsecond\vline\fnext page");
    ASSERT_EQ(story.ParagraphCount(), 3);
    EXPECT_EQ(story.paragraphs[0].align, Align::Center);
    EXPECT_EQ(story.paragraphs[0].spaceBefore, 120);
    EXPECT_EQ(story.paragraphs[0].spaceAfter, 60);
    EXPECT_EQ(story.paragraphs[0].lineSpacing, 150);
    EXPECT_EQ(story.paragraphs[2].align, Align::Justify);
    EXPECT_EQ(story.paragraphs[2].leftIndent, 720);
    EXPECT_EQ(story.paragraphs[2].firstIndent, -360);

    // Formats run parallel to the text, one entry for each character, and an entry is an index
    // that the document resolves. The format of the first character of the first match is
    // returned, as a copy. The piece must occur in the text, or npos would be used as an index.
    const auto formatAt = [&](std::wstring_view piece) {
        return document.format(story.formats[story.text.find(piece)]);
    };
    const CharFormat plain = formatAt(L"Plain");
    EXPECT_EQ(plain.font, L"Calibri") << "the document's defaults";
    // Sizes count half points, so 22 is 11 points.
    EXPECT_EQ(plain.sizeHalfPoints, 22);
    EXPECT_FALSE(plain.bold) << "the paragraph mark's format is not the text's";
    const CharFormat bold = formatAt(L"bold");
    EXPECT_TRUE(bold.bold);
    EXPECT_EQ(bold.sizeHalfPoints, 32);
    EXPECT_EQ(bold.color, RGB(255, 0, 0));
    EXPECT_EQ(bold.font, L"Courier New");
    const CharFormat italic = formatAt(L"italic");
    EXPECT_TRUE(italic.italic);
    EXPECT_FALSE(italic.bold) << "a property switched off";
    EXPECT_EQ(italic.color, kAutoColor) << "each run starts from the defaults";
    const CharFormat under = formatAt(L"under");
    EXPECT_TRUE(under.underline);
    EXPECT_TRUE(under.strike);
    EXPECT_EQ(under.baseline, 1);

    Document none;
    EXPECT_FALSE(ReadDocx("PK\x03\x04 not a package", none));
    std::string noBody = kLetter;
    // Both words have four letters, so the archive keeps its size and its offsets stay right. It
    // is still a readable archive, but one whose directory no longer lists the main part.
    noBody.replace(noBody.rfind("word/document.xml"), 4, "text"); // in the central directory
    EXPECT_FALSE(ReadDocx(noBody, none));
}

TEST(Docx, ADocumentWrittenAndReadBackIsTheSameDocument)
{
    // The format keeps no protection; all else comes back: page, header, footer, fields, table, picture, formats.
    ExpectRoundTrip([](const Document& document) { return WriteDocx(document); },
                    [](const std::string& bytes, Document& into) { return ReadDocx(bytes, into); }, false);
}

// A package of a body, styles and relationships, and more parts, each with the namespaces of its elements.
std::string Package(const std::string& body, const std::string& styles, const std::string& relations = {},
                    std::vector<std::pair<std::string, std::string>> more = {})
{
    // Both prefixes are declared on every root element because the parts use w: for their elements
    // and r: for references to relationships.
    const std::string ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The declarations go in before the first '>', so "<w:hdr><w:p>" becomes "<w:hdr
    // xmlns:w=...><w:p>". A part must therefore begin with its root element, with no XML
    // declaration before it. The vector is taken by value, so the caller's parts stay as they
    // were.
    for (auto& [name, xml] : more)
        xml.insert(xml.find('>'), " " + ns);
    // Comes after the loop because these parts are already complete: run through the loop, the
    // first two would declare the same prefixes twice, which is not well-formed XML.
    more.insert(more.begin(),
                {{"word/document.xml", "<w:document " + ns + "><w:body>" + body + "</w:body></w:document>"},
                 {"word/styles.xml", "<w:styles " + ns + ">" + styles + "</w:styles>"},
                 {"word/_rels/document.xml.rels",
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relations
                      + "</Relationships>"}});
    return ZipStored(more);
}

TEST(Docx, StylesFieldsAndHeadersOfOtherWritersComeIn)
{
    // Heading gives only a size, 40 over the default 24, and has to get bold and centring from
    // Base. Loop is based on itself, so following the chain of styles must come to an end without
    // reaching a style that has no base.
    const std::string styles =
        "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:pPr><w:spacing w:after=\"200\"/>"
        "</w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/>"
        "</w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading\"><w:basedOn w:val=\"Base\"/><w:rPr><w:sz "
        "w:val=\"40\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Loop\"><w:basedOn w:val=\"Loop\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Red\"><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:style>";
    // The second paragraph holds a merge field in each of the two notations: fldSimple with its
    // instruction in an attribute, and a run of begin, instruction, separate, result and end
    // marks. The footer refers to an id for which there is no relationship.
    const std::string body =
        "<w:p><w:pPr><w:pStyle w:val=\"Heading\"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"Loop\"/></w:pPr><w:r><w:rPr><w:rStyle w:val=\"Red\"/></w:rPr><w:t>Dear "
        "</w:t></w:r><w:fldSimple w:instr=\" MERGEFIELD  name \\* MERGEFORMAT \"><w:r><w:t>Name</w:t></w:r>"
        "</w:fldSimple><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> MERGEFIELD "
        "\"home town\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>Town</w:t>"
        "</w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"h\"/><w:footerReference w:type=\"default\" "
        "r:id=\"missing\"/><w:pgMar w:top=\"720\" w:left=\"900\"/></w:sectPr>";
    // Targets are relative to the folder of the main part, so header2.xml is found as
    // word/header2.xml. The target of x climbs out of the package; no element refers to it, and
    // its presence must not make the read fail.
    const std::string package =
        Package(body, styles,
                "<Relationship Id=\"h\" Type=\"header\" Target=\"header2.xml\"/><Relationship Id=\"x\" "
                "Target=\"../../outside.xml\"/>",
                {{"word/header2.xml", "<w:hdr><w:p><w:r><w:t>Head</w:t></w:r></w:p></w:hdr>"}});
    Document document;
    ASSERT_TRUE(ReadDocx(package, document));
    const Story& story = document.story(StoryId::Main);
    // Only the results of the fields are text; their instructions must not show up here.
    EXPECT_EQ(story.text, L"Title\nDear NameTown");
    const CharFormat title = document.format(story.formats[0]);
    EXPECT_TRUE(title.bold) << "from the style the heading is based on";
    EXPECT_EQ(title.sizeHalfPoints, 40);
    EXPECT_EQ(story.paragraphs[0].align, Align::Center);
    EXPECT_EQ(story.paragraphs[0].spaceAfter, 0) << "a style of its own replaces the default paragraph style";
    // "Title" and its line feed take positions 0 to 5, so 6 is the first letter of "Dear".
    EXPECT_EQ(document.format(story.formats[6]).color, RGB(255, 0, 0)) << "the character style";
    EXPECT_EQ(document.format(story.formats[6]).sizeHalfPoints, 24) << "the document's defaults";
    ASSERT_EQ(story.fields.size(), 2u);
    // The instruction is stored in one shape whatever its spacing: the kind, a tab, the name.
    // Quotes go too, but the blank inside "home town" stays, as the second field shows.
    EXPECT_EQ(story.fields[0].data, L"MERGEFIELD\tname") << "the switches are left out";
    EXPECT_EQ(story.text.substr(story.fields[0].start, story.fields[0].end - story.fields[0].start), L"Name");
    EXPECT_EQ(story.fields[1].data, L"MERGEFIELD\thome town");
    EXPECT_EQ(story.fields[1].type, 7);
    EXPECT_EQ(document.story(StoryId::Header).text, L"Head");
    EXPECT_TRUE(document.headerFooter);
    EXPECT_EQ(document.story(StoryId::Footer).text, L"") << "a part that is not there is left out";
    EXPECT_EQ(document.page.marginTop, 720);
    EXPECT_EQ(document.page.marginLeft, 900);
    EXPECT_EQ(document.page.marginRight, 1440) << "a margin not given keeps its default";
}

} // namespace
} // namespace kz::test
