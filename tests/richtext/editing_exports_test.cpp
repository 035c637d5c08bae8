// The runtime's exports that move the caret, select, read lines, search and set formats, on a real window.

#include "richtext/resource.h"
#include "tests/harness/input.h"
#include "tests/richtext/rich_text_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace kz::test {
namespace {

// The buffer has one character more than the reported length for the terminator, and a negative
// length counts as 0. The result is then cut at the terminator, since the text can be shorter than
// the buffer.
std::wstring Selected(HWND window)
{
    std::wstring text(static_cast<size_t>(std::max(0, RTC_SelectedLength(window))) + 1, L'\0');
    RTC_SelectedText(window, text.data());
    text.resize(wcslen(text.c_str()));
    return text;
}

// Gives the selection's start as a position counted from 0, unlike the lines and columns, which
// count from 1. It stays -1 if the call fills nothing in.
int Start(const RichTextWindow& rich)
{
    int start = -1;
    RTC_Attr_SelectStart(rich.window, &start, 0);
    return start;
}

TEST(RichTextEditing, LinesWordsAndTheCaretAreCountedFromOne)
{
    RichTextWindow rich;
    // Three lines: "one two" (0-6), "don't_stop here" (8-22), "end" (24-26).
    RTC_ReplaceText(rich.window, L"one two\r\ndon't_stop here\r\nend");
    ASSERT_EQ(RTC_LineCount(rich.window), 3);

    // A column beyond a middle line's end stops before its break; on the last line only the text's end limits it.
    struct Caret {
        int column, line, start;
    } carets[] = {{3, 1, 2}, {99, 1, 7}, {1, 2, 8}, {3, 3, 26}, {99, 3, 27}};
    for (const auto& each : carets) {
        EXPECT_EQ(RTC_SetCursorPosition(rich.window, each.column, each.line), 1);
        EXPECT_EQ(Start(rich), each.start) << "column " << each.column << ", line " << each.line;
    }
    // Columns begin at 1, so 0 is refused.
    EXPECT_EQ(RTC_SetCursorPosition(rich.window, 0, 1), -1);

    // Column 4 of the line that starts at 8 is position 11, the value Start must still give after
    // the line has been read.
    RTC_SetCursorPosition(rich.window, 4, 2);
    EXPECT_EQ(RTC_SelectedLine(rich.window), 2);
    EXPECT_EQ(RTC_SelectedColumn(rich.window), 4);
    EXPECT_EQ(RTC_LineLength(rich.window), 15);
    wchar_t line[64] = {};
    EXPECT_EQ(RTC_TextLine(rich.window, line), 15);
    EXPECT_STREQ(line, L"don't_stop here");
    EXPECT_EQ(RTC_SelectedLength(rich.window), 0) << "reading the line gives the selection back";
    EXPECT_EQ(Start(rich), 11);

    // A word of letters, an apostrophe and an underscore is one word; a space is none.
    EXPECT_EQ(RTC_SelectTextWord(rich.window), 10);
    EXPECT_EQ(Selected(rich.window), L"don't_stop");
    // Position 18 is the blank after "don't_stop", which covers 8 to 17.
    rich.Select(18, 0);
    EXPECT_EQ(RTC_SelectTextWord(rich.window), -1);

    // Position 10 lies inside the second line; the call selects the whole line from 8 but not its
    // break.
    rich.Select(10, 0);
    EXPECT_EQ(RTC_SelectTextLine(rich.window), 15);
    EXPECT_EQ(Selected(rich.window), L"don't_stop here");
    rich.Select(25, 0);
    EXPECT_EQ(RTC_SelectTextLine(rich.window), 3) << "the last line has no break";

    // From the caret: k characters on the same line, or up to k into a later one.
    rich.Select(2, 0);
    EXPECT_EQ(RTC_SelectText(rich.window, 3, 0), 3);
    EXPECT_EQ(Selected(rich.window), L"e t");
    rich.Select(2, 0);
    // One line further on, the 5 counts from the start of that line: five characters of "e two",
    // one for the break and five of "don't" make 11.
    EXPECT_EQ(RTC_SelectText(rich.window, 5, 1), 11);
    EXPECT_EQ(Selected(rich.window), L"e two\ndon't");

    // The selection's ends, the caret's end first.
    rich.Select(4, 8);
    int line1 = 0, column1 = 0, line2 = 0, column2 = 0;
    EXPECT_EQ(RTC_Position(rich.window, &line1, &column1, &line2, &column2, 0), 1);
    EXPECT_EQ((std::vector<int>{line1, column1, line2, column2}), (std::vector<int>{1, 5, 2, 4}));
    // The second pair still holds 2 and 4 from the call before, so the zeros show that mode 2
    // overwrites it.
    EXPECT_EQ(RTC_Position(rich.window, &line1, &column1, &line2, &column2, 2), 1);
    EXPECT_EQ((std::vector<int>{line2, column2}), (std::vector<int>{0, 0})) << "mode 2 gives the caret alone";
}

// What the clipboard exports answer: a paste the characters it took without their carriage returns, a copy of
// nothing 0 with the clipboard left alone; header and footer are shown only in page view.
TEST(RichTextEditing, ClipboardAndHeaderFooterExportsAnswerAsTheRuntimeExpects)
{
    RichTextWindow rich;
    ASSERT_TRUE(PutTextOnTheClipboard(L"a\r\nb"));
    // The four characters a, carriage return, line feed and b count as three.
    EXPECT_EQ(RTC_Paste(rich.window), 3);
    rich.Select(0, 0);
    // Windows raises this number whenever the clipboard's content changes, so an equal number
    // afterwards proves that the copy wrote nothing.
    const DWORD sequence = GetClipboardSequenceNumber();
    EXPECT_EQ(RTC_Copy(rich.window), 0);
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
    EXPECT_EQ(RTC_ShowHeadFoot(rich.window, 1, 1), -1) << "not in page view";
}

// A paste that the runtime answers with another paste, while the first still runs, pastes once.
WNDPROC g_beforePasteAgain = nullptr;
// Stands in front of the window's own procedure and sends a second WM_PASTE as soon as the first
// reports a change, before that notification is passed on. SendMessageW runs the inner paste to
// its end while the outer one is still waiting.
LRESULT CALLBACK PasteAgainWhenModified(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && wParam == kRichTextNotify && lParam == rtnotify::Modified)
        SendMessageW(window, WM_PASTE, 0, 0);
    return CallWindowProcW(g_beforePasteAgain, window, message, wParam, lParam);
}

TEST(RichTextEditing, APasteWhileAPasteRunsDoesNothing)
{
    RichTextWindow rich;
    ASSERT_TRUE(PutTextOnTheClipboard(L"once"));
    g_beforePasteAgain = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(rich.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PasteAgainWhenModified)));
    // The outer paste answers with the four characters of "once"; had the inner one pasted too,
    // the text would be doubled.
    EXPECT_EQ(SendMessageW(rich.window, WM_PASTE, 0, 0), 4);
    // The former procedure is put back before the window goes, so the hook stays within this test.
    SetWindowLongPtrW(rich.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_beforePasteAgain));
    EXPECT_EQ(rich.Count(rtnotify::Modified), 1) << "the runtime heard of the change";
    EXPECT_EQ(rich.Text(), L"once");
}

TEST(RichTextEditing, TheSelectedStartIsTheColumnAwayFromTheCaret)
{
    RichTextWindow rich;
    // The key presses further down need the window to have the keyboard focus.
    rich.Focus();
    RTC_ReplaceText(rich.window, L"one two");
    // Positions 2 to 4 are selected with the caret behind them, so the start is column 3.
    rich.Select(2, 3);
    EXPECT_EQ(RTC_SelectedStart(rich.window), 3) << "the caret at the end: the start's column";
    rich.Select(7, 0);
    // Going left from position 7 leaves the caret at 4 and the far end at 7. The last selected
    // character is at position 6, which is column 7.
    for (int i = 0; i < 3; ++i)
        Press(VK_LEFT, {VK_SHIFT});
    ASSERT_EQ(RTC_SelectedLength(rich.window), 3);
    EXPECT_EQ(RTC_SelectedStart(rich.window), 7) << "the caret at the start: the last character's column";
    // The far end stays at 7 while the caret goes to 0, so the length grows to 7 and the answer
    // remains column 7.
    Press(VK_HOME, {VK_SHIFT});
    ASSERT_EQ(RTC_SelectedLength(rich.window), 7);
    EXPECT_EQ(RTC_SelectedStart(rich.window), 7) << "also from the first column";
}

TEST(RichTextEditing, ClearingWithRowsTakesWholeTableRowsThenTheRest)
{
    RichTextWindow rich;
    ASSERT_GT(RTC_PasteRTF(rich.window,
                           L"{\\rtf1 before\\par\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row"
                           L"\\trowd\\cellx2000\\cellx4000 c\\cell d\\cell\\row after\\par kept}",
                           16, 1),
              0);
    // The positions are looked up in the text, since the cells and row ends also take up places in
    // it.
    const std::wstring whole = rich.Text();
    const size_t from = whole.find(L"fore"), to = whole.find(L"kept");
    ASSERT_NE(to, std::wstring::npos);
    // From inside the first paragraph to the start of the last: both rows whole, and text on either side.
    rich.Select(static_cast<int>(from), static_cast<int>(to - from));
    EXPECT_EQ(RTC_Clear(rich.window, 1), static_cast<int>(to - from));
    const std::wstring left = rich.Text();
    // Neither "be" nor "kept" holds an a or a d, so one left over could only come from the cells
    // or from "after".
    EXPECT_EQ(left.find(L'a'), std::wstring::npos) << "the rows are gone";
    EXPECT_EQ(left.find(L'd'), std::wstring::npos);
    EXPECT_EQ(left.find(L"after"), std::wstring::npos) << "and the rest of the selection";
    // The paragraph's first two letters stood before the selection and now meet the last paragraph
    // directly.
    EXPECT_NE(left.find(L"bekept"), std::wstring::npos);
}

TEST(RichTextEditing, TheSearchOfTheRuntimeFindsAndFindsNext)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"bab");
    // After the text come four switches: 1 searches forwards and 0 upwards, 1 ignores case, 1
    // takes whole words only, and 1 starts at the caret. The result is the length of the match, or
    // 0 for none.
    EXPECT_EQ(RTC_Find(rich.window, L"a", 1, 1, 0, 0), 1);
    EXPECT_EQ(Start(rich), 1);
    EXPECT_EQ(RTC_FindNext(rich.window), 0);
    // A null text is refused with -1, yet the search text "a" is kept for the FindNext below.
    EXPECT_EQ(RTC_Find(rich.window, nullptr, 1, 1, 0, 0), -1);
    rich.Select(0, 0);
    EXPECT_EQ(RTC_FindNext(rich.window), 1) << "a null text keeps the one before";

    RTC_ClearAll(rich.window);
    RTC_ReplaceText(rich.window, L"Cat cat");
    EXPECT_EQ(RTC_Find(rich.window, L"cat", 1, 0, 0, 0), 3);
    EXPECT_EQ(Start(rich), 4) << "with case, the second";
    rich.Select(7, 0);
    EXPECT_EQ(RTC_Find(rich.window, L"cat", 0, 1, 0, 1), 3);
    EXPECT_EQ(Start(rich), 4) << "upwards from the caret";
    EXPECT_EQ(RTC_FindNext(rich.window), 3);
    EXPECT_EQ(Start(rich), 0) << "and on upwards";
    // The match at 0 was the last one upwards; the search does not wrap round to the end.
    EXPECT_EQ(RTC_FindNext(rich.window), 0);

    // Whole words upwards pass over a match inside a longer word and go on before it.
    RTC_ClearAll(rich.window);
    RTC_ReplaceText(rich.window, L"cat cats");
    // Going up, the "cat" in "cats" at 4 comes first and is passed over, which leaves the word at
    // 0.
    EXPECT_EQ(RTC_Find(rich.window, L"cat", 0, 1, 1, 1), 3);
    EXPECT_EQ(Start(rich), 0);

    // "Replace All" upwards goes from the caret to the start, and not into what it put in.
    RTC_ClearAll(rich.window);
    RTC_ReplaceText(rich.window, L"cat cat cat");
    // The caret stands behind the second "cat", so the third lies outside the upward search. As
    // "cats" contains "cat", searching the inserted text again would go on replacing.
    rich.Select(7, 0);
    // The hand is set up before the command that opens the dialog, and cancels the dialog as its
    // last step so that the command can return.
    DialogHand hand(L"Replace", [](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_RTC_FIND_WHAT, L"cat");
        SetDlgItemTextW(dialog, IDC_RTC_REPLACE_WITH, L"cats");
        SendDlgItemMessageW(dialog, IDC_RTC_DIRECTION, CB_SETCURSEL, 1, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RTC_REPLACE_ALL, BN_CLICKED), 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_REPLACE, 0);
    ASSERT_TRUE(hand.done);
    EXPECT_EQ(rich.Text(), L"cats cats cat");

    // "Replace" takes only a selection that is the text exactly, even without "Match Case", then finds the next.
    RTC_ClearAll(rich.window);
    RTC_ReplaceText(rich.window, L"Cat cat");
    // The selected "Cat" differs from "cat" in case, so the first click only moves on to the match
    // at 4 and the second click replaces it.
    rich.Select(0, 3);
    DialogHand replace(L"Replace", [](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_RTC_FIND_WHAT, L"cat");
        SetDlgItemTextW(dialog, IDC_RTC_REPLACE_WITH, L"dog");
        SendDlgItemMessageW(dialog, IDC_RTC_DIRECTION, CB_SETCURSEL, 0, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RTC_REPLACE_BUTTON, BN_CLICKED), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RTC_REPLACE_BUTTON, BN_CLICKED), 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_REPLACE, 0);
    ASSERT_TRUE(replace.done);
    EXPECT_EQ(rich.Text(), L"Cat dog");

    // "Find Next" under "All" starts at the top once and then goes on.
    RTC_ClearAll(rich.window);
    RTC_ReplaceText(rich.window, L"cat cat");
    // Atomic because the hand's code runs on a different thread from the window's. The -1 cannot
    // be mistaken for a position found.
    std::atomic<int> first = -1, second = -1;
    // The placeholder shows that the empty replacement checked at the end was really read from the
    // dialog.
    std::wstring findWhat, replaceWith = L"(not read)";
    DialogHand next(L"Replace", [&](HWND dialog) {
        // The selection is asked on the window's own thread.
        auto start = [&] { return LOWORD(SendMessageW(rich.window, EM_GETSEL, 0, 0)); };
        wchar_t shown[64] = L"";
        GetDlgItemTextW(dialog, IDC_RTC_FIND_WHAT, shown, 64);
        findWhat = shown;
        GetDlgItemTextW(dialog, IDC_RTC_REPLACE_WITH, shown, 64);
        replaceWith = shown;
        SetDlgItemTextW(dialog, IDC_RTC_FIND_WHAT, L"cat");
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RTC_FIND_NEXT_BUTTON, BN_CLICKED), 0);
        first = start();
        // The first click found the match at 0. Starting at the top again would find the same one,
        // whereas going on gives 4.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RTC_FIND_NEXT_BUTTON, BN_CLICKED), 0);
        second = start();
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_REPLACE, 0);
    ASSERT_TRUE(next.done);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(findWhat, L"cat") << "the dialog shows the text it found last";
    EXPECT_EQ(replaceWith, L"") << "and no replacement";
}

TEST(RichTextEditing, PointerSpacingMarginsAndPaper)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"text");
    wchar_t pointer[32] = L"hourglass!";
    // The copy is taken before the call, as the stored name comes back in capitals and the
    // caller's own buffer must keep its small letters.
    const std::wstring given = pointer;
    EXPECT_EQ(RTC_SetCursor(rich.window, pointer), 1);
    EXPECT_EQ(given, pointer) << "the caller's text is not changed";
    wchar_t stored[32] = {};
    RTC_Attr_Pointer(rich.window, stored, 0);
    EXPECT_STREQ(stored, L"HOURGLASS!");
    RTC_SetCursor(rich.window, L"hand!");
    RTC_Attr_Pointer(rich.window, stored, 0);
    EXPECT_STREQ(stored, L"HAND!");
    // A null name sets the arrow again.
    RTC_SetCursor(rich.window, nullptr);
    RTC_Attr_Pointer(rich.window, stored, 0);
    EXPECT_STREQ(stored, L"ARROW!");

    // Each pair is the spacing set and the spacing read back: 1 and 2 are kept, while 3 reads back
    // as 0.
    struct Spacing {
        int set, got;
    } spacings[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}};
    for (const auto& each : spacings) {
        rich.Select(0, 4);
        RTC_SetSpacing(rich.window, each.set);
        EXPECT_EQ(RTC_GetSpacing(rich.window), each.got) << "spacing " << each.set;
    }

    // In thousandths of an inch, one inch goes there and back.
    const tagRTCMargins inch{1000, 1000, 1000, 500};
    EXPECT_EQ(RTC_SetMargins(rich.window, &inch), 1);
    tagRTCMargins read{};
    RTC_GetMargins(rich.window, &read);
    // The bottom margin alone is 500, so a mix-up of the bottom with another side would show.
    EXPECT_EQ((std::vector<int>{read.left, read.right, read.top, read.bottom}),
              (std::vector<int>{1000, 1000, 1000, 500}));
    EXPECT_EQ(RTC_GetParagraphSetting(rich.window, 2), 1000);
    EXPECT_EQ(RTC_GetParagraphSetting(rich.window, 9), 0);

    // A4 on the default printer, turned on its side once however often it is asked.
    auto page = [&] {
        int width = 0, height = 0;
        RTC_Attr_PaperWidth(rich.window, &width, 0);
        RTC_Attr_PaperHeight(rich.window, &height, 0);
        return std::pair{width, height};
    };
    RTC_SetPaperSize(rich.window, DMPAPER_A4, 0);
    const auto portrait = page();
    // 210 mm divided by 25.4 is 8.268 inches; the tolerance leaves room for rounding.
    EXPECT_NEAR(portrait.first, 8268, 10) << "210 mm in thousandths of an inch";
    EXPECT_LT(portrait.first, portrait.second);
    RTC_SetPaperSize(rich.window, DMPAPER_A4, 1);
    EXPECT_EQ(page(), std::pair(portrait.second, portrait.first));
    // Paper -1 keeps the current size, and asking for landscape again must not swap the sides
    // back.
    RTC_SetPaperSize(rich.window, -1, 1);
    EXPECT_EQ(page(), std::pair(portrait.second, portrait.first));
    RTC_SetPaperSize(rich.window, 9999, 0);
    EXPECT_EQ(page(), portrait) << "an unknown paper keeps the size, and portrait turns it back";

    EXPECT_EQ(RTC_Scroll(rich.window, 0), 1);
}

TEST(RichTextEditing, AMergeFieldsNameKeepsTheTabsInsideItsBraces)
{
    RichTextWindow rich;
    // The escaped braces are literal text in RTF, so the first field's name reads {a, tab, b},
    // followed by another tab and c.
    ASSERT_GT(RTC_PasteRTF(rich.window,
                           L"{\\rtf1 Dear {\\field{\\*\\fldinst MERGEFIELD \\{a\\tab b\\}\\tab c}{\\fldrslt x}} "
                           L"and {\\field{\\*\\fldinst MERGEFIELD plain\\tab rest}{\\fldrslt y}}}",
                           16, 1),
              0);
    EXPECT_GE(RTC_IFGetDataLength(rich.window, L"a\tb"), 0) << "the braces' tab is part of the name";
    // A result of 0 or more means the field was found; asking in capitals also shows that case
    // does not matter.
    EXPECT_GE(RTC_IFGetDataLength(rich.window, L"PLAIN"), 0) << "a name without braces ends at its tab";
}

TEST(RichTextEditing, TheControlsHostClassesLastAsLongAsTheirWindows)
{
    const HMODULE library = GetModuleHandleW(L"kzrtn170.dll");
    ASSERT_TRUE(library);
    // The classes are looked up under the library's own module handle, and both must be there for
    // a true result.
    auto registered = [&] {
        WNDCLASSW type{};
        return GetClassInfoW(library, L"KZTxTextControl", &type) && GetClassInfoW(library, L"KZTxRuler", &type);
    };
    {
        // Held by a pointer so that it can be destroyed while the second window, created later, is
        // still open.
        auto first = std::make_unique<RichTextWindow>();
        RichTextWindow second;
        EXPECT_TRUE(registered());
        first.reset();
        EXPECT_TRUE(registered()) << "another window still uses them";
        RTC_ReplaceText(second.window, L"still here");
        EXPECT_EQ(second.Text(), L"still here");
    }
    // The block's end destroyed the second window, the last user of the classes.
    EXPECT_FALSE(registered()) << "they go with the last window";
    // A new window must register both classes afresh after they were removed, and work as before.
    RichTextWindow again;
    EXPECT_TRUE(registered());
    RTC_ReplaceText(again.window, L"back");
    EXPECT_EQ(again.Text(), L"back");
}

} // namespace
} // namespace kz::test
