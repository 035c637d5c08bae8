/*
 * Reads the file that SampleFile builds and compares the resulting document with the values
 * written there, so the sample and these expectations must change together. The second test
 * damages the same bytes, or supplies others, and expects the reader to return false for each.
 */
#include "platform/wordproc/document.h"
#include "platform/wordproc/transfer.h"
#include "tests/platform/wordproc/binary_document_sample.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace wp;

TEST(BinaryDocument, TheTextOfBothKindsOfPieceComesInWithItsFormatsFieldsTableHeaderAndFooter)
{
    Document document;
    ASSERT_TRUE(ReadBinaryDocument(SampleFile(), document));
    const Story& story = document.story(StoryId::Main);
    // Paragraph marks become line feeds, and of the field only its result, "Ada", stays in the
    // text. The mark between cells is kept, while the last cell's mark and the row's own become
    // one line feed.
    EXPECT_EQ(story.text, L"Dear Ada, caf\u00e9\nBold \u263A\na\u0007b\nlast");
    ASSERT_EQ(story.ParagraphCount(), 4);
    EXPECT_EQ(story.paragraphs[0].align, Align::Center);
    EXPECT_EQ(story.paragraphs[0].leftIndent, 720);
    // The sample stores the edges 100, 2100 and 4100; the right edges count from the first: 2100 -
    // 100 = 2000 and 4100 - 100 = 4000.
    EXPECT_EQ(story.paragraphs[2].cellRight, (std::vector<int>{2000, 4000})) << "the row's cells";
    EXPECT_FALSE(story.paragraphs[3].IsTableRow());
    ASSERT_EQ(story.fields.size(), 1u);
    EXPECT_EQ(story.fields[0].type, 7);
    EXPECT_EQ(story.fields[0].data, L"MERGEFIELD\tname");
    EXPECT_EQ(story.text.substr(story.fields[0].start, story.fields[0].end - story.fields[0].start), L"Ada");
    const CharFormat plain = document.format(story.formats[0]);
    EXPECT_EQ(plain.font, L"Times New Roman") << "the first font is the default";
    EXPECT_FALSE(plain.bold);
    const CharFormat bold = document.format(story.formats[story.text.find(L"Bold")]);
    EXPECT_TRUE(bold.bold);
    EXPECT_EQ(bold.sizeHalfPoints, 28);
    EXPECT_EQ(bold.color, RGB(200, 10, 10));
    EXPECT_EQ(bold.font, L"Courier New");
    EXPECT_EQ(document.story(StoryId::Header).text, L"Head");
    EXPECT_EQ(document.story(StoryId::Footer).text, L"Foot");
    EXPECT_TRUE(document.headerFooter);
    EXPECT_EQ(document.page.width, 11906);
    EXPECT_EQ(document.page.marginLeft, 1000);
    EXPECT_EQ(document.page.marginTop, 800);
    EXPECT_EQ(document.page.footerDistance, 500);
    EXPECT_EQ(document.page.marginRight, 1440) << "a margin the section does not give keeps its default";
}

TEST(BinaryDocument, DamagedAndEncryptedFilesAreRefused)
{
    const std::string good = SampleFile();
    // The flags word at 0x0A is stored low byte first, so this sets bit 0x0100 and keeps 0x0200,
    // which names the table stream.
    std::string encrypted = good;
    // The flags of the document stream, which starts in the third sector.
    encrypted[3 * 512 + 0x0B] |= 0x01;
    // The allocation table begins at byte 512 with four bytes a sector. Sector 3's entry changes
    // from 4 to 2, so the chain runs 2, 3, 2, 3 without end.
    std::string loop = good;
    Put(loop, 512 + 3 * 4, 2, 4); // the document stream's chain turns back on itself
    struct Case {
        std::string file;
        const char* what;
    };
    const Case kDamaged[] = {
        {good.substr(0, 511), "shorter than its header"},
        {"plain text, not a compound file", "no signature"},
        {encrypted, "encrypted"},
        {loop, "a chain that loops"},
        {CompoundFile({{L"Other", "x"}}), "no document stream"},
        {good.substr(0, 3 * 512 + 600), "cut inside its streams"},
    };
    for (const Case& each : kDamaged) {
        Document document;
        EXPECT_FALSE(ReadBinaryDocument(each.file, document)) << each.what;
    }
}

} // namespace
} // namespace kz::test
