/*
 * Drives the edit control through its window messages: each test makes a fresh window, sets or
 * loads text, sends a command and compares the answer, the selection, the text or the saved bytes.
 * The search tests check offsets and counts in text held in memory. The file tests put their input
 * into a scratch folder and compare what is on disk afterwards, rather than having the control
 * load what it saved.
 */
#include "support/encoding.h"
#include "tests/harness/scratch.h"
#include "tests/platform/editcontrol/edit_window_fixture.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace wed::search;

TEST(Search, FindsByTheFlags)
{
    const struct {
        const wchar_t* sought;
        WPARAM flags;
        int from;
        // Offsets count a line break as two characters, though the text below is set with a lone
        // \n: "Cat cat" ends at 7, the break takes 7 and 8, and "dogs" is 9 to 13.
        int start; // -1: not found
        int end;
    } cases[] = {
        {L"cat", 0, 0, 4, 7},
        {L"cat", IgnoreCase, 0, 0, 3},
        {L"cat", Backwards, 13, 4, 7},
        {L"Cat", 0, 1, -1},
        {L"Cat", Wrap, 1, 0, 3},
        {L"42", Backwards | Wrap, 0, 19, 21},
        {L"\\d+$", RegularExpression, 0, 19, 21},
        {L"^(dog|cat)s?\\b", RegularExpression, 0, 9, 13},
        {L"[A-C]AT", RegularExpression | IgnoreCase, 1, 4, 7},
        {L"d.*?s", RegularExpression, 0, 9, 13},
        {L"(cat", RegularExpression, 0, -1},
        {L"[z-a]", RegularExpression, 0, -1},
        {L"*", RegularExpression, 0, -1},
    };
    const TestEditWindow edit;
    edit.SetText(L"Cat cat\ndogs cats 42");
    for (const auto& [sought, flags, from, start, end] : cases) {
        // The empty selection is where the search starts, and also what must remain after a miss
        // or a malformed pattern such as "(cat".
        edit.Select({from, from});
        EXPECT_EQ(edit.SendText(wed::Find, sought, flags), start >= 0) << sought;
        EXPECT_EQ(edit.GetSelection().start, start >= 0 ? start : from) << sought;
        EXPECT_EQ(edit.GetSelection().end, start >= 0 ? end : from) << sought;
    }
}

TEST(Search, ReplacesAllAsOneUndoStep)
{
    const TestEditWindow edit;
    const std::wstring text = L"a=1 b=2\r\nc=3\r\nd=4";
    edit.SetText(text);
    EXPECT_EQ(edit.SendRecord(wed::ReplaceAll, wed::Replacement{L"(\\w)=(\\d)", L"\\2:\\1"}, RegularExpression), 4);
    EXPECT_EQ(edit.Text(), L"1:a 2:b\r\n3:c\r\n4:d");
    edit.Send(EM_UNDO);
    EXPECT_EQ(edit.Text(), text);

    // 4 to 12 spans "b=2\r\nc=3", so two of the four signs are replaced. The replacement contains
    // the sought text, and a count of 2 shows that it is not matched again.
    edit.Select({4, 12});
    EXPECT_EQ(edit.SendRecord(wed::ReplaceAll, wed::Replacement{L"=", L"=="}, InSelection | Backwards), 2);
    EXPECT_EQ(edit.Text(), L"a=1 b==2\r\nc==3\r\nd=4");
}

TEST(Search, AMegabyteLineIsPaintedAndSearched)
{
    const TestEditWindow edit;
    edit.SendText(wed::SetColoring, wed::kScriptColoring);
    edit.SetText(std::wstring(1'000'000, L'a') + L"b");
    // With no c in the text, the nested repeats would cost a plainly backtracking matcher
    // exponential time before it gave up.
    EXPECT_FALSE(edit.SendText(wed::Find, L"(a*)*c", RegularExpression));
    EXPECT_TRUE(edit.SendText(wed::Find, L"ab$", RegularExpression));
    UpdateWindow(edit.Window());
    // The match ends at offset 1,000,001, far beyond this x unless the view has followed the
    // caret.
    EXPECT_LT(edit.CaretPoint().x, 780);
}

TEST(Files, AnUneditedFileIsSavedWithTheSameBytes)
{
    const std::wstring text = L"caf\u00E9\r\nunix\nold mac\r\r\nend";
    std::string binary;
    // 7 and 256 share no factor, so the 512 bytes hold each byte value twice, zero included.
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>(i * 7);
    const std::pair<std::string, int> files[] = {
        {ToAnsi(text), wed::encoding::Ansi},
        {"\xEF\xBB\xBF" + ToUtf8(text + L"\U0001F600"), wed::encoding::Utf8},
        {"\xFF\xFE" + Encode(text, Encoding::Utf16LE), wed::encoding::Utf16LE},
        {"\xFE\xFF" + Encode(text, Encoding::Utf16BE), wed::encoding::Utf16BE},
        {binary, wed::encoding::Ansi},
        {"", wed::encoding::Ansi},
    };
    const ScratchFolder folder;
    const TestEditWindow edit;
    for (const auto& [bytes, encoding] : files) {
        EXPECT_EQ(edit.SendText(wed::LoadFile, folder.Write(L"in", bytes)), encoding);
        EXPECT_EQ(edit.SendText(wed::SaveFile, folder.Path(L"out"), encoding), wed::kSaved);
        EXPECT_EQ(folder.Read(L"out"), bytes);
    }
}

TEST(Files, FailuresLeaveTheTextAndTheFileAlone)
{
    const ScratchFolder folder;
    const TestEditWindow edit;
    edit.SetText(L"\u4E2D");
    EXPECT_FALSE(edit.SendText(wed::LoadFile, folder.Path(L"missing")));
    // The mark announces UTF-8, but C3 needs a continuation byte and "(" is none, so the load
    // fails instead of falling back to Ansi.
    EXPECT_FALSE(edit.SendText(wed::LoadFile, folder.Write(L"damaged", "\xEF\xBB\xBF\xC3(")));
    EXPECT_EQ(edit.Text(), L"\u4E2D");
    EXPECT_EQ(edit.SendText(wed::SaveFile, folder.Write(L"ansi", "old"), wed::encoding::Ansi), wed::kNotAnsi);
    // The old contents survive only if the text is found unfit for Ansi before the file is
    // overwritten.
    EXPECT_EQ(folder.Read(L"ansi"), "old");
    EXPECT_EQ(edit.SendText(wed::SaveFile, folder.Path(L"no\\folder"), wed::encoding::Utf8), wed::kCannotCreate);
}

} // namespace
} // namespace kz::test
