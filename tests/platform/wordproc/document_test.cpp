/*
 * Edits documents through Replace and checks that the text, paragraph starts, paragraph formats
 * and field ranges stay in step, also after Undo and Redo. Positions are character offsets into a
 * story, where a paragraph's line feed counts as one character. The tests hold references to a
 * story and read them again after each edit, so they rely on the document changing that story in
 * place.
 */
#include "platform/wordproc/document.h"
#include "platform/wordproc/transfer.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace wp;

std::wstring Text(const Document& document, StoryId id = StoryId::Main)
{
    return document.story(id).text;
}

// A pure insertion: nothing is removed, and each call is an undo step of its own.
void Type(Document& document, int position, std::wstring_view text, uint16_t format = 0)
{
    document.Replace(StoryId::Main, position, 0, document.MakeText(text, format));
}

TEST(Document, ParagraphsAndTheirFormatsFollowEdits)
{
    Document document;
    ParagraphFormat centred;
    centred.align = Align::Center;
    Type(document, 0, L"one\ntwo\nthree");
    document.SetParagraphFormat(StoryId::Main, 1, 1, centred);
    const Story& story = document.story(StoryId::Main);
    // "one" and its line feed take four characters, so "two" starts at 4 and "three" at 8.
    EXPECT_EQ(story.paragraphStarts, (std::vector<int>{0, 4, 8}));

    // Joining "one" and "two" keeps the format of the paragraph whose text goes on: two's.
    document.Replace(StoryId::Main, 3, 1, {});
    EXPECT_EQ(Text(document), L"onetwo\nthree");
    EXPECT_EQ(story.paragraphStarts, (std::vector<int>{0, 7}));
    EXPECT_EQ(story.paragraphs[0].align, Align::Center);

    // Takes back the join alone, which must also restore the left alignment that the joined
    // paragraph had lost.
    document.Undo();
    EXPECT_EQ(Text(document), L"one\ntwo\nthree");
    EXPECT_EQ(story.paragraphs[0].align, Align::Left);
    EXPECT_EQ(story.paragraphs[1].align, Align::Center);
    EXPECT_EQ(story.paragraphStarts, (std::vector<int>{0, 4, 8}));

    document.Undo(); // the centring
    EXPECT_EQ(story.paragraphs[1].align, Align::Left);
    document.Redo();
    EXPECT_EQ(story.paragraphs[1].align, Align::Center);
}

TEST(Document, EachKeyUndoesAloneAndGroupsHoldTogether)
{
    Document document;
    for (int i = 0; i < 5; ++i)
        Type(document, i, L"x");
    document.Undo();
    EXPECT_EQ(Text(document), L"xxxx");
    document.Redo();
    document.BeginGroup();
    // Positions in a group count in the text as already changed: "xxxxx" becomes "abxxxx" here,
    // and the next call replaces the two characters at 4, giving "abxxcd".
    document.Replace(StoryId::Main, 0, 1, document.MakeText(L"ab", 0));
    document.Replace(StoryId::Main, 4, 2, document.MakeText(L"cd", 0));
    document.EndGroup();
    EXPECT_EQ(Text(document), L"abxxcd");
    EXPECT_EQ(document.Undo(), 1);
    EXPECT_EQ(Text(document), L"xxxxx");
    for (int i = 0; i < 5; ++i)
        document.Undo();
    EXPECT_EQ(Text(document), L"");
    EXPECT_FALSE(document.CanUndo());
    // Six steps: the five single keys and the group as one.
    for (int i = 0; i < 6; ++i)
        document.Redo();
    EXPECT_EQ(Text(document), L"abxxcd");
}

TEST(Document, FieldRangesFollowEditsAroundAndInside)
{
    // The field covers "total", from 4 up to but not including 9. Deleting three characters at 3
    // takes the space and "to", which leaves "tal" at 3 to 6.
    const struct {
        int position;
        int length;
        const wchar_t* inserted;
        int start; // -1: the field is gone
        int end;
    } cases[] = {
        {0, 0, L"12", 6, 11}, // before: moves
        {4, 0, L"12", 6, 11}, // at its start: moves
        {6, 0, L"12", 4, 11}, // inside: grows
        {9, 0, L"12", 4, 9},  // at its end: stays
        {3, 3, L"", 3, 6},    // over its start: cut
        {4, 5, L"", -1, 0},   // all of it: gone
        {2, 9, L"z", -1, 0},  // around it: gone
    };
    for (const auto& [position, length, inserted, start, end] : cases) {
        Document document;
        Type(document, 0, L"abc total def");
        // The field is put into the story directly, not by an edit, so the Undo below takes back
        // only the Replace.
        document.story(StoryId::Main).fields.push_back({1, 7, L"MERGEFIELD\ttotal", 4, 9});
        document.Replace(StoryId::Main, position, length, document.MakeText(inserted, 0));
        const auto& fields = document.story(StoryId::Main).fields;
        if (start < 0) {
            EXPECT_TRUE(fields.empty()) << position;
            document.Undo();
            ASSERT_EQ(fields.size(), 1u) << "undo brings it back";
            EXPECT_EQ(fields[0].start, 4);
            EXPECT_EQ(fields[0].data, L"MERGEFIELD\ttotal");
            continue;
        }
        ASSERT_EQ(fields.size(), 1u) << position;
        EXPECT_EQ(fields[0].start, start) << position;
        EXPECT_EQ(fields[0].end, end) << position;
    }
}

TEST(Document, AnEmptyFieldTakesWhatIsTypedIntoIt)
{
    Document document;
    Type(document, 0, L"ab");
    // Start and end coincide here, so the rules for text at a field's start (it moves) and at its
    // end (it stays) would both leave the typing outside. An empty field grows instead: three
    // characters at 1 give 1 to 4.
    document.story(StoryId::Main).fields.push_back({1, 1, L"", 1, 1});
    Type(document, 1, L"xyz");
    const Field& field = document.story(StoryId::Main).fields[0];
    EXPECT_EQ(field.start, 1);
    EXPECT_EQ(field.end, 4);
}

} // namespace
} // namespace kz::test
