// What the editor and the debugger work out without a window.
#include "kz/scripteditor/debugger.h"
#include "kz/scripteditor/source_mapping.h"
#include "scripteditor/breakpoints/breakpoint_block.h"
#include "scripteditor/breakpoints/first_line.h"
#include "scripteditor/breakpoints/signature.h"
#include "scripteditor/debugui/condition_check.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/source_history.h"
#include "scripteditor/debugui/watch_block.h"
#include "scripteditor/debugui/wide_name_holder.h"
#include "scripteditor/editor/list_widths.h"
#include "scripteditor/editor/script_text.h"
#include "support/encoding.h"
#include "support/handles.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Builds a string the way the stored blocks hold it: a 16-bit byte count, low byte first, then
// UTF-16 text whose terminator is part of the count. "c:\a.kzl" has 8 characters, so its count is
// (8 + 1) * 2 = 18. The high byte is fixed at zero, so the text may have at most 126 characters.
std::string Counted(const std::wstring& text)
{
    const std::string bytes = Encode(text + L'\0', Encoding::Utf16LE);
    return std::string{static_cast<char>(bytes.size()), '\0'} + bytes;
}

// Puts a 136-byte header before the data. Resizing pads the name with zeros, then the record count
// goes to byte 128 and the data size to bytes 132 and 133, low byte first. The name must encode to
// at most 128 bytes, or the count would overwrite its end.
std::string Block(const std::wstring& name, char records, const std::string& data)
{
    std::string block = Encode(name, Encoding::Utf16LE);
    block.resize(136);
    block[128] = records;
    block[132] = static_cast<char>(data.size());
    block[133] = static_cast<char>(data.size() >> 8);
    return block + data;
}

TEST(ScriptText, TheFirstArgumentOfAPastedCallIsSelected)
{
    // A null expectation means that no argument is found, as with empty brackets or no bracket at
    // all. Square brackets open an argument list just as parentheses do.
    const std::pair<std::wstring, const wchar_t*> cases[] = {
        {L"x = f( long al_row, string as_name )", L"long al_row"},
        {L"x = f()", nullptr},
        {L"x = f( alone)", L"alone"},
        {L"x = grid[row, column]", L"row"},
        {L"x = 1", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        // The position passed is the end of the case's text. The comment added behind it has a
        // bracket and a comma of its own, so a search that looked past the position would give a
        // different result.
        const auto found = FirstArgumentBefore(text + L" // (after, this)", static_cast<int>(text.size()));
        EXPECT_EQ(found ? text.substr(found->start, found->end - found->start) : L"none",
                  expected ? expected : L"none");
    }
}

TEST(ScriptText, TheBodyLiesBetweenTheHeaderAndTheEndLine)
{
    EXPECT_EQ(ScriptBody(L"event open;a = 1\r\nb = 2\r\nend event\r\n"), L"a = 1\r\nb = 2");
    // With the flag set, a leading call to the ancestor's event is left out of the body. The next
    // case has no such call, and its first statement must stay although it also ends in a
    // semicolon.
    EXPECT_EQ(ScriptBody(L"event open;call super::open;a = 1\r\nend event", true), L"a = 1");
    EXPECT_EQ(ScriptBody(L"event open;a = 1; b = 2\r\nend event", true), L"a = 1; b = 2");
    EXPECT_EQ(ScriptBody(L"type variables\nend variables\n"), L"");
    EXPECT_EQ(ScriptBody(L"none"), L"");
    // Only the slashes go; the indentation is kept but comes back with the tab ahead of the two
    // blanks.
    EXPECT_EQ(UncommentedLine(L"  \t//a"), L"\t  a");
    EXPECT_EQ(HelpKeyword(L" n_cst.uf_total( "), L"uf_total");
}

TEST(ListWidths, NoListGetsTooNarrow)
{
    constexpr int kBar = 1008;
    // Each drag starts from newly made widths, so the cases don't depend on one another.
    const auto afterDrag = [](int splitter, int x, int bar) {
        ListWidths widths;
        widths.MoveSplitter(splitter, x, bar);
        return widths.ToText();
    };
    // Eight units of the bar are not shared out, so 300 of 1008 is 300 / 1000 = 30%. Moving the
    // first splitter leaves the last list at 20%, and the middle one gets the remaining 50%.
    EXPECT_EQ(afterDrag(0, 300, kBar), L"30%50%20");
    // Dragged to the far end, the first list stops at 88% because the other two keep 6% each.
    EXPECT_EQ(afterDrag(0, kBar, kBar), L"88%6%6");
    // Position 410 would leave the middle list 1%, so it is held at 6%. The printed shares add up
    // to 99 here, so code that reads them must not count on 100.
    EXPECT_EQ(afterDrag(1, 410, kBar), L"40%6%53");
    // The share is worked out in single precision: 225 of 500 comes out just under 45.
    EXPECT_EQ(afterDrag(0, 225, 508), L"44%36%20");
    EXPECT_EQ(ListWidths::Parse(L"30%50%20").ToText(), L"30%50%20");
    // Shares missing from the text are filled in: 40% is taken from it, and the other two come out
    // as 40% and 20%.
    EXPECT_EQ(ListWidths::Parse(L"40").ToText(), L"40%40%20");
}

TEST(Signature, IsReducedToTheArgumentTypes)
{
    // A null signature means the prototype is refused with the error beside it. Rows without an
    // error leave that field at zero. In an accepted prototype, argument names, passing modes,
    // decimal precision and the return type drop out, "integer" becomes "int", and an array is
    // marked by a single "[" whatever its bounds.
    const struct {
        const wchar_t* prototype;
        const wchar_t* signature;
        TextId error;
    } cases[] = {
        {L"calc (integer a, string b[])", L"calc(int,string[)"},
        {L"calc(ref int x, readonly string y [2, 3]) returns long", L"calc(int,string[)"},
        // Bounds hold digits and commas only.
        {L"calc(string y[0 to 5])", nullptr, mapping_error::UnexpectedCharacter},
        {L"calc(string y[-5])", nullptr, mapping_error::UnexpectedCharacter},
        {L"f ( decimal{2} d )", L"f(dec)"},
        {L"f ( )", L"f()"},
        {L"", nullptr, mapping_error::NameExpected},
        {L"(x)", nullptr, mapping_error::UnexpectedCharacter},
        {L"calc", nullptr, mapping_error::ArgumentsExpected},
        {L"calc(", nullptr, mapping_error::UnmatchedParentheses},
        {L"calc(integer a[", nullptr, mapping_error::UnmatchedBrackets},
        {L"calc() returns", nullptr, mapping_error::UnexpectedCharacter},
        {L"calc() returns  ", nullptr, mapping_error::ReturnTypeExpected},
        // As the reader's states have it: an empty argument after a comma, and "returns" with one blank and no type.
        {L"f(a,)", L"f(a,)"},
        {L"calc() returns ", L"calc()"},
        {L"f(w_main`s_point p, int [])", L"f(w_main`s_point,int[)"},
    };
    for (const auto& [prototype, signature, expectedError] : cases) {
        // Zero is what an accepted prototype must leave here, so an error set along with a valid
        // result fails the comparison below.
        TextId error = 0;
        EXPECT_EQ(NormalizeSignature(prototype, error).value_or(L"none"), signature ? signature : L"none");
        EXPECT_EQ(error, expectedError) << prototype;
    }
}

TEST(Signature, DeclarationWordsAreStrippedFromAnExpression)
{
    // A declaration pasted as an expression loses its modifiers and type. The unchanged cases
    // include "a and b" and "not lb_flag", where a word followed by another word is an operator
    // and not a type.
    EXPECT_STREQ(PD_StripPrefixedModifiers(L" constant integer li_x"), L"li_x");
    EXPECT_STREQ(PD_StripPrefixedModifiers(L"string w_a.title"), L"w_a.title");
    for (const wchar_t* unchanged : {L"li_x", L"a and b", L"li_x + 1", L"not lb_flag", L"(a)"})
        EXPECT_STREQ(PD_StripPrefixedModifiers(unchanged), unchanged);
}

// The buffer is filled with a mark first, so that a write past its size shows.
TEST(FormatString, NeverWritesPastTheBufferAndSaysWhenItCut)
{
    const HRESULT kCut = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    // The full text has 13 characters and needs 14 with its terminator. Size 14 therefore fits, 13
    // keeps 12 characters and reports the cut, and 1 leaves room for the terminator alone. Sizes
    // of zero or above INT_MAX are refused before anything is written.
    const struct {
        size_t size;
        HRESULT result;
        std::wstring text;
    } cases[] = {
        {16, S_OK, L"line 12 of 40"}, {14, S_OK, L"line 12 of 40"},
        {13, kCut, L"line 12 of 4"},  {1, kCut, L""},
        {0, E_INVALIDARG, L"##"},     {size_t{INT_MAX} + 1, E_INVALIDARG, L"##"},
    };
    for (const auto& [size, result, text] : cases) {
        wchar_t buffer[20];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        // Ends the filled buffer after two marks, so that an untouched buffer reads as "##" in the
        // refused cases.
        buffer[2] = L'\0';
        EXPECT_EQ(PD_FormatString(buffer, size, L"line %d of %s", 12, L"40"), result) << size;
        EXPECT_EQ(std::wstring(buffer), text) << size;
        // The size above INT_MAX is no index into this small buffer, so the check for the mark is
        // left out there.
        if (size < std::size(buffer)) {
            // Index 2 holds the test's own terminator, so the mark is looked for at index 3 or
            // later.
            EXPECT_EQ(buffer[std::max<size_t>(size, 3)], L'#') << size;
        }
    }
}

TEST(Condition, FaultsAreNamed)
{
    // No value means the condition is accepted. In the first case the tilde escapes the quote, so
    // the bracket and the dot after it belong to the string and are not checked. In the last case
    // the tilde escapes the closing quote, which leaves the string open. "a) (" has equal numbers
    // of both brackets and still fails, because their order counts.
    const std::pair<const wchar_t*, std::optional<ConditionFault>> cases[] = {
        {L"(a[i1] >= 5) and s = 'it~'s (.'", std::nullopt},
        {L"a.b = 1", ConditionFault{text::ConditionCharacter, L'.'}},
        {L"a = 1x", ConditionFault{text::NameInNumber}},
        {L"a = 12_b", ConditionFault{text::NameInNumber}},
        {L"li-1x > 0 and 2-x < 1", std::nullopt},
        {L"a = 1-x", std::nullopt},
        {L"a) (", ConditionFault{text::ConditionParentheses}},
        {L"a[1", ConditionFault{text::ConditionBrackets}},
        {L"s = \"a~\"", ConditionFault{text::UnclosedString}},
    };
    for (const auto& [condition, fault] : cases)
        EXPECT_EQ(CheckCondition(condition), fault) << condition;
}

TEST(StoredStops, HaveFixedBytesAndSurviveDamage)
{
    // A section is the library name, a 16-bit count of stops and then the records. In a record,
    // "e" or "d" says whether the stop is enabled, followed by the place with its line, a number
    // and the condition. The condition runs to the end of the record, so the comma in "f(1.5, 2)"
    // does not split it.
    const std::string section = Counted(L"c:\\a.kzl");
    const std::string first = Counted(L"d,w_a..open.3,2,f(1.5, 2) > 0");
    const std::string second = Counted(L"e,w_a.cb_1.clicked.12,0,");
    // The count is given with an explicit length because a plain literal would end at its zero
    // byte.
    const std::string block = Block(L"Breakpoints", 2, section + std::string("\2\0", 2) + first + second);
    const StoredStops stops = ReadBreakpointBlock(block);
    ASSERT_EQ(CountStops(stops), 2u);
    EXPECT_EQ(stops.front().stops.begin()->second.condition, L"f(1.5, 2) > 0");
    EXPECT_EQ(WriteBreakpointBlock(stops), block);

    // Cuts the block at every length. A stop counts only once its whole record is there: while the
    // second record is incomplete the first still reads, and any shorter block gives none.
    for (size_t length = 0; length < block.size(); ++length)
        EXPECT_EQ(CountStops(ReadBreakpointBlock(block.substr(0, length))),
                  length >= block.size() - second.size() ? 1u : 0u);
    // This record lacks its last comma and condition. Its byte count still tells where the next
    // record begins, so only the malformed one is lost.
    const std::string malformed = Counted(L"e,w_a..open.3,2");
    EXPECT_EQ(CountStops(ReadBreakpointBlock(Block(L"", 2, section + std::string("\2\0", 2) + malformed + second))),
              1u);

    // A later record of the same stop takes its place, in its own spelling.
    const std::string shouted = Counted(L"e,W_A..OPEN.3,0,");
    const StoredStops one = ReadBreakpointBlock(Block(L"", 2, section + std::string("\2\0", 2) + shouted + first));
    ASSERT_EQ(CountStops(one), 1u);
    const auto& [place, settings] = *one.front().stops.begin();
    EXPECT_EQ(std::tie(place.name.object, place.name.script, settings.enabled), std::tuple(L"w_a", L"open", false));
}

TEST(StoredStops, KeepTheLibrariesInTheOrderAndSpellingOfTheirFirstStop)
{
    StoredStops stops;
    const auto store = [&](const wchar_t* library, const wchar_t* object, uint16_t line) {
        // The empty part of the place is the one between the two dots of "w_a..open". Default
        // settings are written as "d", 0 and no condition.
        StoreStop(stops, {{library, object, L"", L"open"}, line}, {});
    };
    // The first and third names differ only in case and must share one section, spelled as first
    // stored.
    store(L"c:\\z.kzl", L"w_c", 3);
    store(L"C:\\A.KZL", L"w_b", 2);
    store(L"c:\\Z.KZL", L"w_a", 1);
    // Within a library the stops are sorted: w_a comes before w_c although it was stored later.
    // The header's count of 3 covers the stops of both libraries.
    const std::string first =
        Counted(L"c:\\z.kzl") + std::string("\2\0", 2) + Counted(L"d,w_a..open.1,0,") + Counted(L"d,w_c..open.3,0,");
    const std::string block =
        Block(L"Breakpoints", 3, first + Counted(L"C:\\A.KZL") + std::string("\1\0", 2) + Counted(L"d,w_b..open.2,0,"));
    EXPECT_EQ(WriteBreakpointBlock(stops), block);
    EXPECT_EQ(WriteBreakpointBlock(ReadBreakpointBlock(block)), block);

    // A library that has lost its stops writes no section.
    FindLibrary(stops, L"c:\\a.kzl")->stops.clear();
    // The lookup ignores case too, so the section of "C:\A.KZL" is the one emptied, and the header
    // counts the two stops left.
    EXPECT_EQ(WriteBreakpointBlock(stops), Block(L"Breakpoints", 2, first));
}

TEST(StoredStops, WhatASectionCannotCountIsKept)
{
    // More stops than a section can count go on in a further section; a short library name is written all the same.
    StoredStops many;
    for (uint32_t n = 0; n < 65536; ++n)
        StoreStop(many,
                  {{L"c:x", L"w_" + std::to_wstring(n / 60000), L"", L"open"}, static_cast<uint16_t>(n % 60000 + 1)},
                  {});
    const StoredStops read = ReadBreakpointBlock(WriteBreakpointBlock(many));
    // Both sections name the same library, and reading joins them again.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().library, L"c:x");
    EXPECT_EQ(CountStops(read), 65536u);

    // A record longer than its 16-bit length can count is cut to fit, and still reads.
    StoredStops longer;
    StoreStop(longer, {{L"c:\\a.kzl", L"w_a", L"", L"open"}, 1}, {true, 0, std::wstring(40000, L'x')});
    const StoredStops cut = ReadBreakpointBlock(WriteBreakpointBlock(longer));
    ASSERT_EQ(CountStops(cut), 1u);
    // The largest even byte count is 65534, which is 32767 characters or 32766 without the
    // terminator. The text before the condition takes 16 of them, so 32750 remain.
    EXPECT_EQ(cut.front().stops.begin()->second.condition.size(),
              32766 - std::wstring_view(L"e,w_a..open.1,0,").size());
}

// Line 1 of an extended event takes a stop only when the developer's own first line there is a statement.
TEST(FirstLine, TakesAStopWhenItHoldsAStatement)
{
    // What follows the second semicolon of the line decides. A declaration, a type name alone, a
    // comment or nothing but blanks takes no stop, even if a statement follows on the next line.
    // Source without an end line takes none either.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"event open;call super::open;li_row = 1\r\nend event", true},
        {L"event open;call super::open;integer li_row\r\nli_row = 1\r\nend event", false},
        {L"event open;call super::open;\t Int \r\nend event", false},
        {L"event open;call super::open; // first\r\nx = 1\r\nend event", false},
        {L"event open;call super::open;  \r\nx = 1\r\nend event", false},
        {L"event open;call super::open;dec{ 2} ld_x\r\nend event", false},
        {L"event open;call super::open;dec{2} ld_x\r\nend event", true},
        {L"event open;call super::open;x\nend event\n", true},
        {L"event open\r\nstring ls_name\r\nend event", false},
        // An overriding event: past the second ";" of the line.
        {L"event open;int li_a; li_a = 1\r\nend event", true},
        {L"event open;li_a = 1; int li_b\r\nend event", false},
        {L"no end", false},
    };
    for (const auto& [source, takes] : cases)
        EXPECT_EQ(FirstBodyLineTakesStop(source), takes) << source;
}

TEST(StoredWatches, HaveFixedBytesAndSurviveDamage)
{
    // The bytes after the text are two 16-bit values, 1 and 2, and two 32-bit values, 3 and 5.
    const std::string record = Counted(L"x + 1") + std::string("\1\0\2\0\3\0\0\0\5\0\0\0", 12);
    const std::string block = Block(L"WatchItems", 2, record + record);
    // The same watch twice is kept twice, unlike a repeated stop.
    EXPECT_EQ(WriteWatchBlock(ReadWatchBlock(block)), block);
    EXPECT_EQ(ReadWatchBlock(block.substr(0, block.size() - 1)).size(), 1u);
    // The first three values are packed into one number: 1 * 2^24 + 2 * 2^16 + 3 * 2^8 = 16909056.
    // The last is written by itself.
    EXPECT_EQ(WatchStateText(ReadWatchBlock(Block(L"", 1, record))), L";x + 1,16909056,5");
}

TEST(SourceHistory, KeepsTheNewestHundredVisitsNewestFirst)
{
    const UniqueHeap heap(shr_HeapCreate(L"history"));
    // Each n gives another type id, so each is a script of its own, and the line tells the entries
    // apart later.
    const auto place = [](int n) { return SourceLocation{{1, static_cast<TypeId>(0x8000 + n)}, 0, n}; };
    {
        // The inner scope destroys the history before the heap's blocks are counted.
        SourceHistory history(heap.get());
        const SourceHistory::Added first = history.Add(place(0));
        EXPECT_TRUE(first.isNew);
        // Another line of the newest script is the same visit.
        SourceLocation again = place(0);
        again.line = 9;
        const SourceHistory::Added same = history.Add(again);
        EXPECT_FALSE(same.isNew);
        EXPECT_EQ(same.entry, first.entry);

        SourceHistory::Added last;
        for (int n = 1; n <= 100; ++n)
            last = history.Add(place(n));
        // With place(0) already in the list, the visit for n = 100 is the 101st, so the oldest one
        // is dropped and handed back to the caller.
        EXPECT_EQ(last.dropped, first.entry);
        const std::vector<HistoryEntry> entries = history.Entries();
        ASSERT_EQ(entries.size(), 100u);
        EXPECT_EQ(entries.front()->line, 100);
        EXPECT_EQ(entries.back()->line, 1);

        // A step of 1 leads to the older visit and -1 to the newer one, following the order of the
        // entries. Past either end there is none.
        EXPECT_EQ(history.Neighbour(entries[5], 1), entries[6]);
        EXPECT_EQ(history.Neighbour(entries[5], -1), entries[4]);
        EXPECT_EQ(history.Neighbour(entries.front(), -1), nullptr);
        EXPECT_EQ(history.Neighbour(entries.back(), 1), nullptr);
        // A view may still show a visit that has dropped out.
        EXPECT_EQ(history.Neighbour(first.entry, 1), nullptr);

        history.Clear();
        EXPECT_TRUE(history.Entries().empty());
        // Leaves one visit in the list, so that the destructor has something to free after Clear.
        history.Add(place(7));
    }
    // The list and its items are given back to the heap.
    EXPECT_EQ(shr_HeapBlockCount(heap.get()), 0u);
}

TEST(WideNameHolder, AppendsOrTakesTheOthersText)
{
    WideNameHolder empty, result;
    empty.Assign(nullptr);
    EXPECT_EQ(empty.GetText(), nullptr);

    const WideNameHolder tail(L" there");
    empty.Append(tail, result);
    EXPECT_STREQ(empty.GetText(), L" there");
    // Comparing the interface pointers shows that an empty holder takes over the other's string
    // object instead of copying its text.
    EXPECT_EQ(static_cast<IKZ_String*>(empty), static_cast<IKZ_String*>(tail));

    WideNameHolder text(L"hello");
    // Append changes the holder it is called on, and the result then refers to that same string
    // object.
    text.Append(tail, result);
    EXPECT_STREQ(text.GetText(), L"hello there");
    EXPECT_EQ(static_cast<IKZ_String*>(result), static_cast<IKZ_String*>(text));
    // An empty other adds nothing.
    text.Append(WideNameHolder(), result);
    EXPECT_STREQ(result.GetText(), L"hello there");
}

} // namespace
} // namespace kz::test
