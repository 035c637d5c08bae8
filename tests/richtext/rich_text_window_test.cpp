/*
 * Drives a real rich text window through its exported functions, its window messages and simulated
 * keys and mouse, and checks the text, formats, files, clipboard and printed pages that come out.
 * A test mostly makes a RichTextWindow, whose subclass procedure records the notices sent to the
 * runtime and gives back the answers the test has set. A dialog holds the window's thread, so its
 * helper on a second thread must exist before the message that opens it is sent. Print tests read
 * the PDF that the queue delivers, and the cancel tests share one global record filled by a
 * message hook.
 */
#include "kz/shared/memory.h"
#include "richtext/resource.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "tests/harness/input.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/scratch.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/wait.h"
#include "tests/richtext/rich_text_window.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <prsht.h>

#include <atomic>
#include <thread>

namespace kz::test {
namespace {

// Notice 7 comes once for the whole of "abc", because only the first change turns the document
// into a modified one. Notice 15 comes for the keys themselves, so three letters give at least
// three.
TEST(RichTextWindow, TypingTellsTheRuntimeOnceAndItsAnswerSwallowsAKey)
{
    RichTextWindow rich;
    ASSERT_TRUE(rich.window);
    rich.Focus();
    Type(L"abc");
    EXPECT_BECOMES(rich.Text(), L"abc");
    EXPECT_EQ(rich.Count(7), 1) << "the first change marks the document modified";
    EXPECT_GE(rich.Count(15), 3) << "every key is offered to the runtime first";

    // The window's subclass looks this up when notice 15 arrives and hands the 1 to
    // RTC_SetWndProcRC, which makes the window drop the key. The answer stays in force for later
    // keys until it is changed.
    rich.answers[15] = 1;
    Type(L"d");
    EXPECT_EQ(rich.Text(), L"abc");
    // The refused key must not have reset the flag that "abc" had set. The last argument 0 reads
    // the attribute into the variable, while 1 would write it.
    int modified = 0;
    RTC_Attr_Modified(rich.window, &modified, 0);
    EXPECT_EQ(modified, 1);
    SaveScreenshot(L"RichTextWindow.WithItsBars");
}

// Save type 3 carries formatting, which the text comparison alone could not prove, so bold is
// asked for inside and outside the word after the reload.
TEST(RichTextWindow, ABoldWordSurvivesSavingAndInsertingIntoAnotherWindow)
{
    const ScratchFolder scratch;
    const std::wstring file = scratch.Path(L"bold.rtf");
    {
        // The first window lives in a block of its own and is destroyed before the second one is
        // made, so what the second shows can only come from the file.
        RichTextWindow rich;
        RTC_ReplaceText(rich.window, L"plain bold");
        // "plain " takes positions 0 to 5, so start 6 and length 4 cover exactly "bold".
        rich.Select(6, 4);
        EXPECT_EQ(RTC_SetTextStyle(rich.window, 1, 0, 0, 0, 0, 0), 1);
        EXPECT_EQ(RTC_SaveDocument(rich.window, file.c_str(), 3), 1);
    }
    RichTextWindow other;
    EXPECT_EQ(RTC_InsertDocument(other.window, file.c_str(), 1, 3), 1);
    EXPECT_EQ(other.Text(), L"plain bold");
    // Two letters from the middle of "bold" and, further down, two from the middle of "plain" keep
    // both questions clear of the place where the format changes.
    other.Select(7, 2);
    EXPECT_EQ(RTC_GetTextBold(other.window), 1);
    other.Select(1, 2);
    EXPECT_EQ(RTC_GetTextBold(other.window), 0);

    // An empty file name, a type above 11 and a missing file are each answered with -1.
    EXPECT_EQ(RTC_SaveDocument(other.window, L"", 3), -1);
    EXPECT_EQ(RTC_SaveDocument(other.window, file.c_str(), 12), -1) << "a type outside 1 to 11";
    EXPECT_EQ(RTC_InsertDocument(other.window, scratch.Path(L"missing.txt").c_str(), 0, 1), -1);
}

// The second save meets a file that is already there and raises notice 4, and a nonzero answer
// stops it. The file must then still hold the first text.
TEST(RichTextWindow, AnOverwriteThatTheRuntimeRefusesLeavesTheFile)
{
    const ScratchFolder scratch;
    const std::wstring file = scratch.Path(L"kept.rtf");
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"first");
    ASSERT_EQ(RTC_SaveDocument(rich.window, file.c_str(), 3), 1);
    RTC_ReplaceText(rich.window, L" second");
    rich.answers[4] = 1;
    EXPECT_EQ(RTC_SaveDocument(rich.window, file.c_str(), 3), -1);
    // The count runs over both saves. Being 1, it shows that the first save, to a name that did
    // not exist yet, asked nothing.
    EXPECT_EQ(rich.Count(4), 1);
    // The check reads the file through a second window, since the first one still holds "first
    // second" in memory.
    RichTextWindow other;
    RTC_InsertDocument(other.window, file.c_str(), 1, 3);
    EXPECT_EQ(other.Text(), L"first");
}

// The sample mixes an accented letter, a character that takes two UTF-16 units and a Chinese one,
// so an encoding that loses any of these kinds fails the comparison.
TEST(RichTextWindow, TextFilesKeepEveryCharacterInEachEncoding)
{
    const ScratchFolder scratch;
    const std::wstring text = L"caf\u00e9 \U0001F600 \u4e2d";
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, text.c_str());
    for (const int type : {4, 6}) {
        const std::wstring file = scratch.Path(L"text" + std::to_wstring(type) + L".txt");
        ASSERT_EQ(RTC_SaveDocument(rich.window, file.c_str(), type), 1);
        RichTextWindow other;
        // Both files are read with the same type 1, though they were saved as types 4 and 6, so
        // the reader has to tell the encoding from the file itself.
        EXPECT_EQ(RTC_InsertDocument(other.window, file.c_str(), 1, 1), 1);
        EXPECT_EQ(other.Text(), text) << type;
    }
    // The text comes back in a buffer that now belongs to the caller and is given back with
    // shr_Delete once it has been copied or compared.
    wchar_t* saved = RTC_SaveToMemory(rich.window, 5);
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::wstring(saved), text);
    shr_Delete(saved);
}

// The insert shows a message box and does not return until that is answered, so a DialogHand has
// to be waiting before the call.
TEST(RichTextWindow, ADisplayOnlyWindowRefusesADocumentWithAWarning)
{
    const ScratchFolder scratch;
    const std::wstring file = scratch.Path(L"any.rtf");
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"kept");
    RTC_SaveDocument(rich.window, file.c_str(), 3);
    // Read-only is switched on after the file has been written from this window, so that the
    // refusal tested is that of the insert.
    int on = 1;
    RTC_Attr_ReadOnly(rich.window, &on, 1);
    std::wstring warning;
    // The work runs on the hand's thread but fills a string of the test's. It does so before it
    // sends OK, and the insert returns only after that, so the string is complete when the test
    // reads it.
    DialogHand hand(L"RichText Error", [&](HWND dialog) {
        // Item 0xFFFF is the static text of a standard message box.
        wchar_t text[256] = {};
        GetDlgItemTextW(dialog, 0xFFFF, text, 256);
        warning = text;
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(RTC_InsertDocument(rich.window, file.c_str(), 1, 3), -1);
    EXPECT_TRUE(hand.done);
    EXPECT_NE(warning.find(L"DisplayOnly"), std::wstring::npos) << warning;
}

// Two fields of one name hold one value: a single change shows in both places, and the value and
// the sharing come back from the file.
TEST(RichTextWindow, InputFieldsShareTheirDataAndKeepItThroughSaveAndLoad)
{
    const ScratchFolder scratch;
    const std::wstring file = scratch.Path(L"fields.rtf");
    {
        RichTextWindow rich;
        RTC_ReplaceText(rich.window, L"Sum: ");
        EXPECT_EQ(RTC_IFInsert(rich.window, 0, L"total"), 1);
        RTC_ReplaceText(rich.window, L" again ");
        EXPECT_EQ(RTC_IFInsert(rich.window, 0, L"total"), 1);
        EXPECT_EQ(RTC_IFChangeData(rich.window, L"total", L"42"), 1);
        EXPECT_EQ(rich.Text(), L"Sum: 42 again 42");
        // The name is counted with its braces and in capitals: five letters of TOTAL and two
        // braces make 7.
        EXPECT_EQ(RTC_IFGetCurrentNameLength(rich.window), 7) << "{TOTAL}";
        // The answer is -1 because no named field comes of it, yet a page number field does go
        // into the text. It is the reason why the reloaded text ends in one character more than
        // the two fields account for.
        EXPECT_EQ(RTC_IFInsert(rich.window, 0, L"PAGENO"), -1) << "a page number field is not a named field";
        ASSERT_EQ(RTC_SaveDocument(rich.window, file.c_str(), 3), 1);
    }
    RichTextWindow other;
    ASSERT_EQ(RTC_InsertDocument(other.window, file.c_str(), 1, 3), 1);
    wchar_t data[64];
    // The answer is the length of the data, 2 for "42". On a mismatch the saved file is printed to
    // show what was written.
    EXPECT_EQ(RTC_IFGetData(other.window, L"total", data), 2) << scratch.Read(L"fields.rtf").c_str();
    EXPECT_STREQ(data, L"42");
    // The field was put in as "total" and is found here as "TOTAL", so names are matched without
    // regard to case.
    EXPECT_EQ(RTC_IFChangeData(other.window, L"TOTAL", L"7"), 1);
    EXPECT_EQ(other.Text(), L"Sum: 7 again 7a") << "the page number field is there too";
    // One character more than the longest value a field takes, which is 15,999.
    const std::wstring tooLong(16000, L'x');
    EXPECT_EQ(RTC_IFChangeData(other.window, L"total", tooLong.c_str()), -1);
    // The length of "7", which shows that the refused value has left the old one whole and was not
    // cut to fit.
    EXPECT_EQ(RTC_IFGetDataLength(other.window, L"total"), 1);
    // The runtime's message for the field at the caret keeps to the same limit.
    ASSERT_EQ(RTC_IFLocate(other.window, 3, L"total"), 1);
    // Unlike the export, which answers -1, the message answers 1 even for a value that is too
    // long. Only the length read next tells that nothing was stored.
    EXPECT_EQ(SendMessageW(other.window, rtcmsg::SetFieldData, 0, reinterpret_cast<LPARAM>(tooLong.c_str())), 1);
    EXPECT_EQ(RTC_IFGetDataLength(other.window, L"total"), 1);
    EXPECT_EQ(SendMessageW(other.window, rtcmsg::SetFieldData, 0, reinterpret_cast<LPARAM>(L"8")), 1);
    EXPECT_EQ(other.Text(), L"Sum: 8 again 8a");
}

// How a field shows where it would show nothing: the environment may ask for a blank.
TEST(RichTextWindow, HiddenFieldsShowABlankOnlyWhenTheyAreHiddenOrTheEnvironmentAsks)
{
    // One row runs the whole sequence in a new window. The first text is expected after a write to
    // a hidden field, the second once the fields are shown again and the value is empty.
    struct Case {
        const char* environment;
        const wchar_t* hiddenWritten; // a value written while the fields are hidden
        const wchar_t* emptyShown;    // an empty value shown
    };
    const Case cases[] = {{"", L"ab", L"ab"}, {"TRUE", L"a b", L"a b"}, {"true", L"a b", L"a b"}, {"no", L"ab", L"ab"}};
    for (const Case& c : cases) {
        // The variable is set before the window is made. It belongs to the whole process, so it is
        // cleared after the loop to keep it out of later tests.
        _putenv_s("RTE_REPLACE_NULL_WT_SPACE", c.environment);
        RichTextWindow rich;
        RTC_ReplaceText(rich.window, L"a");
        RTC_IFInsert(rich.window, 0, L"total");
        RTC_ReplaceText(rich.window, L"b");
        RTC_IFChangeData(rich.window, L"total", L"42");
        ASSERT_EQ(rich.Text(), L"a42b") << c.environment;
        // Switching the fields off puts one blank in place of "42" whatever the environment says,
        // so "a42b" becomes "a b" in all four rows. The rows differ only from the next write on.
        int shown = 0;
        RTC_Attr_InputFieldsVisible(rich.window, &shown, 1);
        EXPECT_EQ(rich.Text(), L"a b") << "hiding the fields leaves a blank in each";
        // Writing a value while the field is hidden builds its display anew: "ab" by default and
        // "a b" when the variable holds TRUE in either case. The value "no" counts as not asking.
        RTC_IFChangeData(rich.window, L"total", L"43");
        EXPECT_EQ(rich.Text(), c.hiddenWritten) << c.environment;
        // A start of -1 puts the caret behind the last character, so the new field's blank is
        // expected at the end of the text.
        int end = -1;
        RTC_Attr_SelectStart(rich.window, &end, 1);
        RTC_IFInsert(rich.window, 0, L"other");
        EXPECT_EQ(rich.Text(), std::wstring(c.hiddenWritten) + L" ") << "a field put in while hidden shows a blank";
        shown = 1;
        RTC_Attr_InputFieldsVisible(rich.window, &shown, 1);
        RTC_IFChangeData(rich.window, L"total", L"");
        EXPECT_EQ(rich.Text(), std::wstring(c.emptyShown) + L"??") << c.environment;
    }
    _putenv_s("RTE_REPLACE_NULL_WT_SPACE", "");
}

// A window laid out again is there to be typed into; a bare one leaves the focus where it is.
TEST(RichTextWindow, AResizedWindowTakesTheFocusUnlessItIsBare)
{
    // The two runs differ in the bare flag alone, so the expected focus is simply its opposite.
    for (const bool bare : {false, true}) {
        tagRTCCreate record = RichTextWindow::Defaults();
        record.bare = bare;
        RichTextWindow rich(record);
        rich.Focus();
        const HWND frame = GetParent(rich.window);
        // The focus is first moved to the frame and checked there, otherwise a window that still
        // had it from before would pass without doing anything.
        SetFocus(frame);
        ASSERT_EQ(GetFocus(), frame);
        MoveWindow(rich.window, 0, 0, 500, 300, TRUE);
        RichTextWindow::Pump();
        // The keyboard belongs to a window inside the rich text window, so the test asks for a
        // descendant and not for the window itself.
        EXPECT_EQ(IsChild(rich.window, GetFocus()) != FALSE, !bare) << (bare ? "bare" : "with its bars");
    }
}

// A field of one name in the header and in the main text is one field: its data shows in both.
TEST(RichTextWindow, AFieldInTheHeaderAndTheTextIsOneField)
{
    tagRTCCreate record = RichTextWindow::Defaults();
    record.headerFooter = 1;
    // One field in RTF whose result still shows its name. The same string serves as header and as
    // main text, so both hold a field called TOTAL from the start.
    constexpr wchar_t kTotal[] =
        LR"({\rtf1 Total {\field{\*\fldinst{\kzfldtype0\kzfldedit1 {TOTAL}}}{\fldrslt{{TOTAL}}}}})";
    record.header = kTotal;
    record.text = kTotal;
    RichTextWindow rich(record);
    ASSERT_EQ(RTC_IFChangeData(rich.window, L"total", L"42"), 1);
    EXPECT_EQ(rich.Text(), L"Total 42");
    // Text() gives the main text alone, so the header is checked in the saved RTF, which holds
    // both parts.
    wchar_t* rtf = RTC_SaveToMemory(rich.window, 3);
    ASSERT_TRUE(rtf);
    const std::wstring saved = rtf;
    shr_Delete(rtf);
    ASSERT_NE(saved.find(L"\\header"), std::wstring::npos) << ToUtf8(saved);
    size_t shown = 0;
    // Each search starts two characters after the last hit, the length of "42", so no hit is
    // counted twice. One hit in the header and one in the main text make the expected 2.
    for (size_t at = saved.find(L"42"); at != std::wstring::npos; at = saved.find(L"42", at + 2))
        ++shown;
    EXPECT_EQ(shown, 2u) << "the header's field shows the data too: " << ToUtf8(saved);
}

// The limits of the field exports: a lower-case "pageno" is a field of that name, data up to 15,999 characters is
// taken, and looking for a next field from inside the last one finds none and keeps the current field.
TEST(RichTextWindow, FieldExportsKeepToTheirLimits)
{
    RichTextWindow rich;
    // In capitals the same word is refused as a named field, so here the case of the letters
    // decides.
    EXPECT_EQ(RTC_IFInsert(rich.window, 0, L"pageno"), 1);
    wchar_t name[16] = {};
    RTC_IFGetCurrentName(rich.window, name);
    EXPECT_STREQ(name, L"pageno");
    EXPECT_EQ(RTC_IFGetCurrentNameLength(rich.window), 8) << "{PAGENO}";
    // The longest value that is accepted. With one character more the same call answers -1.
    EXPECT_EQ(RTC_IFChangeData(rich.window, L"pageno", std::wstring(15999, L'x').c_str()), 1);
    EXPECT_EQ(RTC_IFGetDataLength(rich.window, L"pageno"), 15999);
    RTC_IFChangeData(rich.window, L"pageno", L"7");
    // The last field is made the current one first, so that the failed search below has something
    // to keep.
    ASSERT_EQ(RTC_IFLocate(rich.window, 4, nullptr), 1);
    rich.Select(1, 0); // inside the field's "7"
    EXPECT_EQ(RTC_IFLocate(rich.window, 1, nullptr), -1);
    EXPECT_EQ(RTC_IFGetCurrentNameLength(rich.window), 8) << "the field stays current";
}

// Replace All with whole words turns "cat cats cat" into "dog cats dog". The same text then goes
// through cut, paste and undo, so each later expectation builds on the one before.
TEST(RichTextWindow, ReplaceAllCutPasteAndUndo)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"cat cats cat");
    // The hand is made before the command is sent, because the window's thread stays with the
    // dialog until the hand cancels it.
    DialogHand hand(L"Replace", [](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_RTC_FIND_WHAT, L"cat");
        SetDlgItemTextW(dialog, IDC_RTC_REPLACE_WITH, L"dog");
        // Checking the box from code does not tell the dialog about a click, so the notice that a
        // real click would bring is sent by hand.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RTC_WHOLE_WORD, BN_CLICKED), 0);
        CheckDlgButton(dialog, IDC_RTC_WHOLE_WORD, BST_CHECKED);
        SaveScreenshot(L"RichTextWindow.ReplaceDialog");
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RTC_REPLACE_ALL, BN_CLICKED), 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_REPLACE, 0);
    ASSERT_TRUE(hand.done);
    EXPECT_EQ(rich.Text(), L"dog cats dog") << "whole words only";

    // "dog " with its blank is 4 characters, which both the cut and the later paste report as
    // their answer.
    rich.Select(0, 4);
    EXPECT_EQ(RTC_Cut(rich.window), 4);
    EXPECT_EQ(rich.Text(), L"cats dog");
    // After the cut "cats dog" is 8 characters long, so the paste goes in at the end. One undo
    // then takes the whole paste back and leaves the cut in place.
    rich.Select(8, 0);
    EXPECT_EQ(RTC_Paste(rich.window), 4);
    EXPECT_EQ(rich.Text(), L"cats dogdog ");
    EXPECT_EQ(RTC_UNDOUndo(rich.window), 1);
    EXPECT_EQ(rich.Text(), L"cats dog");
}

// The text of the entry chosen in a combo box. With nothing chosen the index is -1, the second
// message fails and the result is the empty string. CB_GETLBTEXT is not told the size of the
// buffer, so the entries must stay below 128 characters.
std::wstring ComboText(HWND page, int item)
{
    wchar_t text[128] = {};
    const LRESULT at = SendDlgItemMessageW(page, item, CB_GETCURSEL, 0, 0);
    SendDlgItemMessageW(page, item, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
    return text;
}

// The hand's work is written first but runs later: it waits until the DocumentSheet message brings
// the sheet up, by which time the margins have been set to one inch.
TEST(RichTextWindow, TheObjectSheetChangesTheMarginsUnitAndPaper)
{
    RichTextWindow rich;
    std::wstring shownMargin;
    std::vector<std::wstring> papers;
    DialogHand hand(L"Rich Text Object", [&](HWND sheet) {
        SaveScreenshot(L"RichTextWindow.PropertySheet");
        // Centimetres on the general page: the margins keep their length.
        HWND general = SheetPage(sheet, 0);
        // The unit is changed on one page and its effect read on another, so the sheet has to pass
        // it on before OK is pressed. One inch, 1000 in the old unit, must then read 2.540.
        SendDlgItemMessageW(general, IDC_RTC_CENTIMETRES, BM_CLICK, 0, 0);
        HWND print = SheetPage(sheet, 2);
        SaveScreenshot(L"RichTextWindow.PrintSpecifications");
        wchar_t text[32] = {};
        GetDlgItemTextW(print, IDC_RTC_MARGIN_LEFT, text, 32);
        shownMargin = text;
        const HWND sizes = GetDlgItem(print, IDC_RTC_PAPER_SIZE);
        // The whole list is copied, so that its first and last entries and one size in between can
        // be checked after the sheet has closed.
        for (LRESULT item = 0; item < SendMessageW(sizes, CB_GETCOUNT, 0, 0); ++item) {
            wchar_t name[128] = {};
            SendMessageW(sizes, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(name));
            papers.emplace_back(name);
        }
        SetDlgItemTextW(print, IDC_RTC_MARGIN_LEFT, L"5.080");
        // The notice tells the page that its margin field was edited, as it would hear from
        // typing.
        SendMessageW(print, WM_COMMAND, MAKEWPARAM(IDC_RTC_MARGIN_LEFT, EN_CHANGE), 0);
        // Count minus one is the index of the last entry, which the test expects to be
        // "Customized".
        SendMessageW(sizes, CB_SETCURSEL, SendMessageW(sizes, CB_GETCOUNT, 0, 0) - 1, 0);
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    tagRTCMargins margins{1000, 1000, 1000, 1000};
    RTC_SetMargins(rich.window, &margins);
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::DocumentSheet, 0, 0), 1);
    ASSERT_TRUE(hand.done);
    EXPECT_EQ(shownMargin, L"2.540") << "an inch in thousandths of a centimetre";
    ASSERT_GE(papers.size(), 2u);
    EXPECT_EQ(papers.front(), L"Default");
    EXPECT_EQ(papers.back(), L"Customized");
    EXPECT_NE(std::find(papers.begin(), papers.end(), L"A4 210 x 297 mm"), papers.end())
        << "the queue's printer offers A4";
    int unit = 0;
    RTC_Attr_Unit(rich.window, &unit, 0);
    // A unit of 2540 stands for centimetres and 1000 for inches: thousandths of a centimetre in
    // one inch against thousandths of an inch.
    EXPECT_EQ(unit, 2540);
    RTC_GetMargins(rich.window, &margins);
    // The margin typed as 5.080 comes back as 5080. The right margin was not touched and is the
    // old inch in the new unit, 1000 turned into 2540.
    EXPECT_EQ(margins.left, 5080);
    EXPECT_EQ(margins.right, 2540);
}

// The selection decides which sheet opens: a selected picture brings the picture sheet, selected
// words the text sheet.
TEST(RichTextWindow, ThePicturesAndTheSelectedTextsSheetsKeepToTheirRanges)
{
    const ScratchFolder scratch;
    constexpr unsigned char kDot[] = {66, 77, 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0,   0, 0, 1, 0,
                                      0,  0,  1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0,   0, 0, 0, 0,
                                      0,  0,  0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  255, 0, 0};
    const std::wstring picture =
        scratch.Write(L"dot.bmp", std::string(reinterpret_cast<const char*>(kDot), sizeof kDot));
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"words");
    ASSERT_EQ(RTC_InsertPicture(rich.window, picture.c_str(), 0), 1);
    // A picture counts as one character. It follows the five letters of "words", so start 5 and
    // length 1 select just the picture.
    rich.Select(5, 1);
    {
        DialogHand hand(L"Rich Text - Picture Object", [](HWND sheet) {
            HWND page = SheetPage(sheet, 0);
            SaveScreenshot(L"RichTextWindow.PictureSheet");
            // One value lies below the allowed range and the other above it. On OK they are moved
            // to the nearest limit, 5 to 10 and 300 to 250, as the saved RTF shows.
            SetDlgItemInt(page, IDC_RTC_SCALE_WIDTH, 5, TRUE);
            SetDlgItemInt(page, IDC_RTC_SCALE_HEIGHT, 300, TRUE);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_RTC_SCALE_WIDTH, EN_CHANGE), 0);
            SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        SendMessageW(rich.window, WM_COMMAND, IDC_RTC_PROPERTIES, 0);
        ASSERT_TRUE(hand.done);
    }
    wchar_t* rtf = RTC_SaveToMemory(rich.window, 3);
    ASSERT_TRUE(rtf);
    const std::wstring saved = rtf;
    shr_Delete(rtf);
    EXPECT_NE(saved.find(L"\\picscalex10\\picscaley250"), std::wstring::npos) << "5 and 300 are kept to 10 to 250";
    // The alignment is the number given to the export, shown the entry the list then stands on,
    // chosen the list index picked by the hand, and after the number the export answers in the
    // end.
    struct Case {
        int alignment;
        const wchar_t* shown;
        int chosen;
        int after;
    };
    // The list and the export number the alignments differently. In the first row 3 shows as
    // "Justify", and picking index 2 makes the export answer 0. In the second row 1 shows as
    // "Right", and picking index 0 gives 2.
    constexpr Case kCases[] = {{3, L"Justify", 2, 0}, {1, L"Right", 0, 2}};
    for (const Case& each : kCases) {
        rich.Select(0, 5);
        RTC_SetAlignment(rich.window, each.alignment);
        std::wstring shown;
        DialogHand hand(L"Rich Text - Selected Text Object", [&](HWND sheet) {
            HWND page = SheetPage(sheet, 0);
            // Both rows open the same sheet, so one picture of it is enough.
            if (each.alignment == kCases[0].alignment)
                SaveScreenshot(L"RichTextWindow.SelectedTextSheet");
            shown = ComboText(page, IDC_RTC_ALIGNMENT);
            SendDlgItemMessageW(page, IDC_RTC_ALIGNMENT, CB_SETCURSEL, each.chosen, 0);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_RTC_ALIGNMENT, CBN_SELCHANGE), 0);
            SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        SendMessageW(rich.window, rtcmsg::ObjectSheet, 0, 0);
        ASSERT_TRUE(hand.done);
        EXPECT_EQ(shown, each.shown);
        EXPECT_EQ(RTC_GetAlignment(rich.window), each.after);
    }
}

// Apply changes the window at once and only for the page that changed; a sheet cancelled after it still answers that
// it changed the window.
TEST(RichTextWindow, ASheetsApplyButtonChangesTheWindowAtOnce)
{
    constexpr int kApplyButton = 0x3021; // of every property sheet
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"words");
    rich.Select(0, 5);
    // Both flags start with the value that would fail the test, so a hand that did not get that
    // far cannot pass it.
    bool enabledBefore = true, enabledAfter = false;
    std::wstring comboClass;
    DialogHand hand(L"Rich Text - Selected Text Object", [&](HWND sheet) {
        HWND page = SheetPage(sheet, 0);
        const HWND apply = GetDlgItem(sheet, kApplyButton);
        // The button has to be both visible and enabled to count. The state is read before and
        // after the change to show that the change is what switches it on.
        enabledBefore = IsWindowVisible(apply) && IsWindowEnabled(apply);
        wchar_t name[32] = L"";
        GetClassNameW(GetDlgItem(page, 2006), name, 32);
        comboClass = name;
        SendDlgItemMessageW(page, IDC_RTC_ALIGNMENT, CB_SETCURSEL, 3, 0);
        // Setting the selection of a combo box from code sends no notice, so without this message
        // the page would not know of a change and Apply would stay off.
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_RTC_ALIGNMENT, CBN_SELCHANGE), 0);
        enabledAfter = IsWindowVisible(apply) && IsWindowEnabled(apply);
        SaveScreenshot(L"RichTextWindow.SheetWithApply");
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    // The answer tells whether the window was changed, not how the sheet was closed.
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::ObjectSheet, 0, 0), 1) << "cancelled after an apply";
    ASSERT_TRUE(hand.done);
    EXPECT_FALSE(enabledBefore) << "nothing to apply yet";
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(comboClass, L"ComboBox") << "the alignment list";
    // List index 3 is "Right", which the export reports as 1.
    EXPECT_EQ(RTC_GetAlignment(rich.window), 1) << "Right, applied before the cancel";
}

// The first "cat" lies at position 1 inside "scat" and is passed over because a letter stands
// before it. The match is the word at position 5.
TEST(RichTextWindow, TheFindDialogFindsWholeWordsOnBothSides)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"scat cat");
    std::atomic<bool> enabledEmpty = true, enabledGiven = false;
    DialogHand hand(L"Find", [&](HWND dialog) {
        // OK is looked at before and after the search text goes in, which shows that it follows
        // the content of the edit field.
        enabledEmpty = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        SetDlgItemTextW(dialog, IDC_RTC_FIND_WHAT, L"cat");
        enabledGiven = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        CheckDlgButton(dialog, IDC_RTC_WHOLE_WORD, BST_CHECKED);
        SaveScreenshot(L"RichTextWindow.FindDialog");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_FIND, 0);
    ASSERT_TRUE(hand.done);
    EXPECT_FALSE(enabledEmpty) << "nothing to find, no OK";
    EXPECT_TRUE(enabledGiven);
    int start = -1;
    RTC_Attr_SelectStart(rich.window, &start, 0);
    EXPECT_EQ(start, 5) << "the cat inside scat is not a word";
    // There is no further whole word after the one at position 5, so a repeated search answers 0.
    EXPECT_EQ(RTC_FindNext(rich.window), 0);
}

// The first job takes the whole document, the second takes one page by its range, and the third
// passes no settings to see which ones the window uses by itself.
TEST(RichTextWindow, PrintsThePagesTheScreenShowsWithTheirFields)
{
    PrintedPages printed;
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"Invoice for ");
    RTC_IFInsert(rich.window, 0, L"customer");
    // The printed page must show the value of the field, so it is set before printing and looked
    // for as part of the sentence.
    RTC_IFChangeData(rich.window, L"customer", L"Brightwater Mills");
    // A page break gives the document a second page.
    EXPECT_GT(RTC_PasteRTF(rich.window, L"{\\rtf1\\ansi \\page Second page}", 16, 1), 0);
    ASSERT_EQ(RTC_PageCount(rich.window), 2);
    // Without a context and without settings the job goes to the default printer, and the last
    // argument 1 keeps the progress dialog away.
    ASSERT_EQ(RTC_Print(rich.window, nullptr, nullptr, 1), 1);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Invoice for Brightwater Mills"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Second page"), std::string::npos) << pages[1];
    PrintedPages::SavePictures(pdf, L"RichTextWindow.Printed");

    // The runtime's print message, with the pages it names.
    tagRTCPrintSettings settings{};
    // The range is given as text. Of the two pages only the second may come out, so the PDF has a
    // single page.
    settings.range = L"2";
    settings.copies = 1;
    settings.collate = 1;
    ASSERT_EQ(SendMessageW(rich.window, rtcmsg::Print, 0, reinterpret_cast<LPARAM>(&settings)), 1);
    const std::wstring second = printed.WaitForJob();
    ASSERT_FALSE(second.empty());
    const std::vector<std::string> only = PrintedPages::PageTexts(second);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_NE(only[0].find("Second page"), std::string::npos) << only[0];
    // What the runtime asked for is the window's own from then on.
    ASSERT_EQ(SendMessageW(rich.window, rtcmsg::Print, 0, 0), 1);
    const std::wstring again = printed.WaitForJob();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(PrintedPages::PageTexts(again).size(), 1u);
}

// What the cancel dialog of a print says, in turn (its title first, then its text); the first page it reports is
// cancelled.
struct CancelWatch {
    std::vector<std::wstring> said;
    HWND dialog = nullptr;
    HHOOK hook = nullptr;
};
// A hook procedure is given no pointer of its own, so it can reach the record only as a global.
CancelWatch g_watch;

// Tells whether a window is a dialog by the system's class name for one. A null window gives
// false, which lets the hook pass a parent that may not exist.
bool IsDialog(HWND window)
{
    wchar_t type[16] = {};
    return window && GetClassNameW(window, type, 16) && std::wstring_view(type) == L"#32770";
}

// Runs before a window procedure of this thread gets a sent message, so it sees each text that the
// dialog is given at the moment it is set.
LRESULT CALLBACK CancelAfterAPage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The text may be set on the dialog itself, as its title, or on a control in it. In the second
    // case the dialog is the parent of the window that gets the message.
    const HWND dialog = IsDialog(call->hwnd) ? call->hwnd : GetParent(call->hwnd);
    // Three things let a text through: it is not null, it belongs to a dialog, and it is either
    // that dialog's title or the text of its status line. Texts of buttons and of other windows
    // are left out.
    if (code == HC_ACTION && call->message == WM_SETTEXT && call->lParam && IsDialog(dialog)
        && (dialog == call->hwnd || GetDlgCtrlID(call->hwnd) == IDC_RTC_PRINT_STATUS)) {
        g_watch.dialog = dialog;
        g_watch.said.emplace_back(reinterpret_cast<const wchar_t*>(call->lParam));
        if (g_watch.said.back().starts_with(L"Preparing page")) {
            // What the dialog painted reaches the screen once messages are looked at.
            MSG pending;
            // Looking at the queue without taking anything out of it leaves the message for the
            // print loop.
            PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE);
            SaveScreenshot(L"RichTextWindow.PrintingDialog");
            // The cancel is posted and not sent, so the page text is set first and the dialog
            // handles the cancel when it next takes its messages.
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
    // The message is passed on to further hooks in any case, since this one watches and changes
    // nothing.
    return CallNextHookEx(g_watch.hook, code, wParam, lParam);
}

// Expects an empty window. The pasted RTF starts with a page break and holds a second one, which
// with the text already there makes three pages.
void WriteThreePages(RichTextWindow& rich)
{
    RTC_ReplaceText(rich.window, L"First page");
    EXPECT_GT(RTC_PasteRTF(rich.window, L"{\\rtf1\\ansi \\page Second page\\page Third page}", 16, 1), 0);
    EXPECT_EQ(RTC_PageCount(rich.window), 3);
}

// A device context of the default printer, the checkout's queue, given back when it goes out of scope: a job in it
// reaches the queue at the latest then.
class PrinterContext {
public:
    // Without a default printer, or when the context cannot be made, the handle stays null. The
    // tests therefore check Get() before they print.
    PrinterContext()
    {
        wchar_t printer[256] = L"";
        DWORD size = 256;
        if (GetDefaultPrinterW(printer, &size))
            m_dc = CreateDCW(nullptr, printer, nullptr, nullptr);
    }
    ~PrinterContext()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    // A copy would delete the same context a second time, so copying is ruled out.
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc = nullptr;
};

// One window and one settings block are printed twice, first with the dialog and a cancel after
// page 1, then silently. The queue may deliver only the second job, with all three pages.
TEST(RichTextWindow, PrintingOntoTheCallersContextCanBeCancelledFromItsDialog)
{
    PrintedPages printed;
    RichTextWindow rich;
    WriteThreePages(rich);
    tagRTCPrintSettings settings{};
    // The names appear in the title of the dialog, "Print: Front desk on queue:". The job itself
    // goes into the context that the caller passes.
    settings.device = L"Front desk";
    settings.port = L"queue:";
    settings.copies = 1;
    settings.collate = 1;
    g_watch = {};
    // The hook is set for the current thread, which also runs the window and its dialog.
    g_watch.hook = SetWindowsHookExW(WH_CALLWNDPROC, CancelAfterAPage, nullptr, GetCurrentThreadId());

    // The cancel comes in after the first page: the job stops there, and the dialog goes.
    {
        // The context lives in a block of its own, so it is deleted before the dialog's texts are
        // compared and before the next job starts.
        const PrinterContext printer;
        ASSERT_TRUE(printer.Get());
        // A job stopped by its dialog still answers 1, so the test tells the cancel by the texts
        // and by the pages that reach the queue.
        EXPECT_EQ(RTC_Print(rich.window, printer.Get(), &settings, 0), 1);
    }
    // The comparison takes the whole list: one title and one page report. A second report would
    // mean that printing went on after the cancel.
    EXPECT_EQ(g_watch.said, (std::vector<std::wstring>{L"Print: Front desk on queue:", L"Preparing page 1 of 3."}));
    // The handle must have been seen and must no longer name a window.
    EXPECT_TRUE(g_watch.dialog && !IsWindow(g_watch.dialog));

    // Silent: no dialog, every page.
    g_watch.said.clear();
    {
        // The hook is still set during the silent job, so a dialog that came up after all would
        // leave its texts in the record.
        const PrinterContext printer;
        ASSERT_TRUE(printer.Get());
        EXPECT_EQ(RTC_Print(rich.window, printer.Get(), &settings, 1), 1);
    }
    UnhookWindowsHookEx(g_watch.hook);
    EXPECT_TRUE(g_watch.said.empty());
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    // The cancelled job had prepared one page. Had it reached the queue, the PDF waited for here
    // could be that one, and the count would not be 3.
    ASSERT_EQ(pages.size(), 3u) << "the cancelled job must not reach the queue";
    EXPECT_NE(pages[2].find("Third page"), std::string::npos) << pages[2];
}

// Without a context of the caller's the default printer takes the job, under the window's own cancel dialog, in the
// orientation that the block asks for, with the copies asked for.
TEST(RichTextWindow, WithoutAContextTheDefaultPrinterPrintsInTheOrientationAndCopiesAsked)
{
    PrintedPages printed;
    RichTextWindow rich;
    WriteThreePages(rich);
    tagRTCPrintSettings settings{};
    settings.device = L"Front desk";
    settings.port = L"queue:";
    settings.copies = 1;
    settings.collate = 1;
    g_watch = {};
    g_watch.hook = SetWindowsHookExW(WH_CALLWNDPROC, CancelAfterAPage, nullptr, GetCurrentThreadId());
    // With a null context the window opens the default printer itself. The dialog and the point of
    // the cancel are the same as with a context of the caller's.
    EXPECT_EQ(RTC_Print(rich.window, nullptr, &settings, 0), 1);
    UnhookWindowsHookEx(g_watch.hook);
    EXPECT_EQ(g_watch.said, (std::vector<std::wstring>{L"Print: Front desk on queue:", L"Preparing page 1 of 3."}));

    settings.orientation = 1;
    // Two copies of three pages give six pages in one PDF. They are collated, so index 3, the
    // fourth page, is the first page of the second copy.
    settings.copies = 2;
    EXPECT_EQ(RTC_Print(rich.window, nullptr, &settings, 1), 1);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 6u) << "two copies of three pages, the cancelled job not among them";
    EXPECT_NE(pages[3].find("First page"), std::string::npos) << pages[3];
    // The orientation is read from the page size in the PDF: a landscape page is wider than it is
    // high.
    const PageLayout first = PrintedPages::PageLayouts(pdf).at(0);
    EXPECT_GT(first.width, first.height) << "landscape";
}

// Inside a job of the caller's own, each page of the window is still a page of its own, and the caller's context
// keeps its mapping.
TEST(RichTextWindow, PrintingIntoTheCallersJobGivesEachPageItsOwnPage)
{
    PrintedPages printed;
    RichTextWindow rich;
    WriteThreePages(rich);
    {
        const PrinterContext printer;
        const HDC dc = printer.Get();
        ASSERT_TRUE(dc);
        DOCINFOW info{sizeof info, L"Caller's job"};
        ASSERT_GT(StartDocW(dc, &info), 0);
        // A mode other than the default is chosen on purpose, so that a context left in the
        // default mode would be noticed after printing.
        SetMapMode(dc, MM_LOMETRIC);
        tagRTCPrintSettings settings{};
        // Zero copies are treated as one, and the number is written back into the caller's block.
        settings.copies = 0;
        settings.options[0] = 1;
        EXPECT_EQ(RTC_Print(rich.window, dc, &settings, 1), 1);
        EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC) << "the caller's context comes back as it was";
        EXPECT_EQ(settings.copies, 1) << "no copies is one, and the caller's block says so";
        // The job is closed here by the test that opened it, and the context is deleted at the end
        // of the block.
        EndDoc(dc);
    }
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("First page"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Second page"), std::string::npos) << pages[1];
    EXPECT_NE(pages[2].find("Third page"), std::string::npos) << pages[2];
}

// The names of the fields are matched with the columns of the control, so "name" and "city" show
// the data of the current row. Printing then goes through all three rows.
TEST(RichTextWindow, FieldsShowTheRowsOfARavelinControlAndPrintOneDocumentARow)
{
    PrintedPages printed;
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"Dear ");
    RTC_IFInsert(rich.window, 0, L"name");
    RTC_ReplaceText(rich.window, L" of ");
    RTC_IFInsert(rich.window, 0, L"city");
    const HWND grid = Customers(GetParent(rich.window));
    ASSERT_EQ(RTC_RVShareData(rich.window, reinterpret_cast<intptr_t>(grid)), 1);
    EXPECT_EQ(rich.Text(), L"Dear Ada of Lisbon");
    // The answer is the row the window now stands on, counted from 1. It goes 2, then 3, and stays
    // at 3 because there are three rows.
    EXPECT_EQ(RTC_ScrollNextRow(rich.window), 2);
    EXPECT_EQ(rich.Text(), L"Dear Bram of Utrecht");
    EXPECT_EQ(RTC_ScrollNextRow(rich.window), 3);
    EXPECT_EQ(RTC_ScrollNextRow(rich.window), 3) << "the last row stays";
    // Row 0 is accepted and leads to the first row, while -1 is refused. The 1 answered here means
    // success and is not a row number.
    EXPECT_EQ(RTC_ScrollToRow(rich.window, 0), 1);
    EXPECT_EQ(RTC_ScrollToRow(rich.window, -1), -1);

    // A whole document read in over the letter keeps its fields tied to the columns.
    const ScratchFolder scratch;
    const std::wstring letter = scratch.Path(L"letter.rtf");
    ASSERT_EQ(RTC_SaveDocument(rich.window, letter.c_str(), 3), 1);
    // The window moves to the second row before the letter, which was saved on the first, is read
    // in. The text must then show Bram, the current row, and not the Ada that the file holds.
    EXPECT_EQ(RTC_ScrollToRow(rich.window, 2), 1);
    ASSERT_EQ(RTC_InsertDocument(rich.window, letter.c_str(), 1, 3), 1);
    EXPECT_EQ(rich.Text(), L"Dear Bram of Utrecht");
    // Moving once more shows that the fields read in from the file still follow the rows.
    EXPECT_EQ(RTC_ScrollToRow(rich.window, 0), 1);
    EXPECT_EQ(rich.Text(), L"Dear Ada of Lisbon");

    ASSERT_EQ(RTC_Print(rich.window, nullptr, nullptr, 1), 1);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    // One document per row: three customers make three pages, though the window stands on the
    // first row when printing starts.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("Dear Ada of Lisbon"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Dear Bram of Utrecht"), std::string::npos) << pages[1];
    EXPECT_NE(pages[2].find("Dear Cleo of Tarragona"), std::string::npos) << pages[2];
    EXPECT_EQ(rich.Text(), L"Dear Ada of Lisbon") << "the row before printing comes back";
}

// The load is to replace the selection, and here all of the text is selected. When the content
// does not fit the type, the answer is -1 and the old text must still be there.
TEST(RichTextWindow, ALoadThatFailsKeepsTheTextItWasToReplace)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"keep me");
    RTC_SelectTextAll(rich.window);
    EXPECT_EQ(RTC_LoadFromMemory(rich.window, L"not a document of this kind", 0, 8), -1);
    EXPECT_EQ(rich.Text(), L"keep me");
    // The selection is made anew, so the second load replaces the whole text whatever the failed
    // one did to the selection.
    RTC_SelectTextAll(rich.window);
    EXPECT_EQ(RTC_LoadFromMemory(rich.window, L"{\\rtf1 new}", 0, 3), 1);
    EXPECT_EQ(rich.Text(), L"new");
}

// The value carries a flag in its upper bits and zeros in the 24 colour bits. Read as a plain
// colour it would be black.
TEST(RichTextWindow, ATransparentBackgroundIsNotTakenForBlack)
{
    RichTextWindow rich;
    SendMessageW(rich.window, rtcmsg::SetAttribute, rtcattr::BackColor, 0x20000000);
    // With a scroll bar nothing shows through: the page is white.
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::GetAttribute, rtcattr::BackColor, 0),
              static_cast<LRESULT>(RGB(255, 255, 255)));
    // An ordinary colour must still come back unchanged, so the flag does not switch colours off
    // for later writes.
    SendMessageW(rich.window, rtcmsg::SetAttribute, rtcattr::BackColor, static_cast<LPARAM>(RGB(0, 0, 128)));
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::GetAttribute, rtcattr::BackColor, 0),
              static_cast<LRESULT>(RGB(0, 0, 128)));
}

// A value longer than a short edit field would hold is typed on the sheet's first page. It is
// written when the page is left or confirmed, and a cancel while still on the page drops it.
TEST(RichTextWindow, AnInputFieldTakesItsWholeValueFromTheSheetOnceThePageIsLeftOrApplied)
{
    RichTextWindow rich;
    RTC_IFInsert(rich.window, 0, L"notes");
    rich.Select(1, 0);
    const std::wstring value(3000, L'n');
    // Cancelled while on the page: nothing; confirmed: all of it.
    for (const bool confirm : {false, true}) {
        DialogHand hand(L"Rich Text - Input Field Object", [&](HWND sheet) {
            HWND page = SheetPage(sheet, 0);
            // The field's size, width, alignment and lines have controls that the page does not show.
            for (const int item : {2003, 2004, 2005, 2006, 2007, 2009})
                EXPECT_TRUE(GetDlgItem(page, item) && !IsWindowVisible(GetDlgItem(page, item))) << item;
            SetDlgItemTextW(page, IDC_RTC_FIELD_DATA, value.c_str());
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_RTC_FIELD_DATA, EN_CHANGE), 0);
            SendMessageW(sheet, PSM_PRESSBUTTON, confirm ? PSBTN_OK : PSBTN_CANCEL, 0);
        });
        SendMessageW(rich.window, rtcmsg::ObjectSheet, 0, 0);
        ASSERT_TRUE(hand.done);
        EXPECT_EQ(RTC_IFGetDataLength(rich.window, L"notes"), confirm ? 3000 : 2) << confirm;
    }
    // Leaving the page for the font page writes the value; a cancel afterwards leaves it.
    const std::wstring other(1500, L'o');
    // The last value differs in length from the 3000 that are stored now, so 1500 can only come
    // from this sheet.
    DialogHand hand(L"Rich Text - Input Field Object", [&](HWND sheet) {
        HWND page = SheetPage(sheet, 0);
        SetDlgItemTextW(page, IDC_RTC_FIELD_DATA, other.c_str());
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_RTC_FIELD_DATA, EN_CHANGE), 0);
        // Changing to page 1 of the sheet, counted from 0, makes the first page give up its value
        // before the sheet is cancelled.
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    SendMessageW(rich.window, rtcmsg::ObjectSheet, 0, 0);
    ASSERT_TRUE(hand.done);
    EXPECT_EQ(RTC_IFGetDataLength(rich.window, L"notes"), 1500);
}

// A red square of 16 by 16 pixels.
constexpr unsigned char kSquare[] = {137, 80,  78,  71,  13, 10,  26, 10,  0,   0,   0,   13,  73, 72,  68,  82,
                                     0,   0,   0,   16,  0,  0,   0,  16,  8,   2,   0,   0,   0,  144, 145, 104,
                                     54,  0,   0,   0,   22, 73,  68, 65,  84,  120, 156, 99,  56, 161, 161, 65,
                                     18,  98,  24,  213, 48, 170, 97, 248, 106, 0,   0,   124, 51, 24,  16,  248,
                                     248, 235, 210, 0,   0,  0,   0,  73,  69,  78,  68,  174, 66, 96,  130};

// A window made without margins has none: its text starts at its top left, not an inch into a page it does not show.
// The unit of the creation record: one of the three is kept, any other becomes the user's measuring system's and is
// written back for the creator.
TEST(RichTextWindow, TheCreationRecordsUnitIsKeptOrReplacedByTheUsersMeasure)
{
    wchar_t measure[4] = L"";
    GetProfileStringW(L"intl", L"iMeasure", L"1", measure, 4);
    // In the user's settings "1" stands for the U.S. measure and "0" for the metric one. The
    // expected unit therefore depends on the machine and is worked out here in place of a fixed
    // number.
    const int users = measure[0] == L'1' ? 1000 : 2540;
    // The first number is given, the second must stand in the record afterwards. The value 5 is
    // none of the three known units and is replaced by the user's.
    for (const auto& [given, kept] : {std::pair{1000, 1000}, {2540, 2540}, {2541, 2541}, {5, users}}) {
        tagRTCCreate record = RichTextWindow::Defaults();
        record.unit = given;
        RichTextWindow rich(record);
        EXPECT_EQ(rich.Record().unit, kept) << given;
        int unit = 0;
        RTC_Attr_Unit(rich.window, &unit, 0);
        // The record keeps 2541 as it was given, but the attribute tells inches and centimetres
        // apart and nothing else, so it answers 2540 for that one too.
        EXPECT_EQ(unit, kept == 1000 ? 1000 : 2540) << given;
    }
}

// The runtime's colours: four flags for system colours, tested in order, an index form, else the RGB value itself.
TEST(RichTextWindow, TheRuntimesColoursResolveAsItCodesThem)
{
    RichTextWindow rich;
    // The pair is the value as the runtime sends it and the colour it must become. The first and
    // third rows set two flags at once, which shows that the pair is tested before the single
    // flag. Indexes 130 and 131 resolve to the same colour.
    const struct {
        uint32_t given;
        COLORREF resolved;
    } cases[] = {
        {0x40000000 | 0x02000000, GetSysColor(COLOR_WINDOW)},
        {0x02000000, GetSysColor(COLOR_WINDOWTEXT)},
        {0x10000000 | 0x04000000, GetSysColor(COLOR_APPWORKSPACE)},
        {0x04000000, GetSysColor(COLOR_BTNFACE)},
        {0x08000000 | 5, GetSysColor(5)},
        {0x08000000 | 128, 0xFF0000},
        {0x08000000 | 129, 0x0000FF},
        {0x08000000 | 130, 0x800080},
        {0x08000000 | 131, 0x800080},
        {0x08000000 | 132, 0xFFFFFF},
        {0x123456, 0x123456},
    };
    // The field colour and the selection's text background both take the runtime's code; setting answers the
    // value as it was given.
    for (const auto& c : cases)
        for (const int attribute : {rtcattr::FieldBackColor, rtcattr::TextBackColor}) {
            // An empty selection at the start gives the text colour the same place to act on in
            // each round.
            rich.Select(0, 0);
            // The write answers the value as it came in, flags included. The read below answers
            // the resolved colour, so the two are compared with different columns of the table.
            EXPECT_EQ(SendMessageW(rich.window, rtcmsg::SetAttribute, attribute, static_cast<LPARAM>(c.given)),
                      static_cast<LRESULT>(c.given))
                << std::hex << c.given << " " << std::dec << attribute;
            EXPECT_EQ(static_cast<COLORREF>(SendMessageW(rich.window, rtcmsg::GetAttribute, attribute, 0)), c.resolved)
                << std::hex << c.given << " " << std::dec << attribute;
        }
}

// The creation record's character format is the text's first format: the size without its sign, strikeout too,
// and bold only for the weight 700.
TEST(RichTextWindow, TheCreationRecordsCharacterFormatIsWhatTheTextStartsWith)
{
    // The rows go from -14 with weight 700, which is size 14 and bold, to weight 800, which is not
    // bold although it is heavier, because the weight is compared with 700 exactly.
    const struct {
        LONG height, weight;
        BYTE italic, underline, strikeout;
        int bold;
    } cases[] = {{-14, 700, 0, 1, 1, 1}, {12, 800, 1, 0, 0, 0}, {9, 400, 0, 0, 1, 0}};
    for (const auto& c : cases) {
        LOGFONTW font{};
        font.lfHeight = c.height;
        font.lfWeight = c.weight;
        font.lfItalic = c.italic;
        font.lfUnderline = c.underline;
        font.lfStrikeOut = c.strikeout;
        wcscpy(font.lfFaceName, L"Courier New");
        tagRTCCreate record = RichTextWindow::Defaults();
        // The record holds a pointer to the font, so the font has to outlive the creation of the
        // window. It is declared before the window and goes after it.
        record.font = &font;
        RichTextWindow rich(record);
        EXPECT_EQ(RTC_GetTextBold(rich.window), c.bold) << c.weight;
        EXPECT_EQ(RTC_GetTextItalic(rich.window), c.italic) << c.weight;
        EXPECT_EQ(RTC_GetTextUnderline(rich.window), c.underline) << c.weight;
        EXPECT_EQ(RTC_GetTextStrikeOut(rich.window), c.strikeout) << c.weight;
        // The height's sign tells Windows how to measure the font. The size attribute drops it, so
        // -14 is answered as 14.
        EXPECT_EQ(SendMessageW(rich.window, rtcmsg::GetAttribute, rtcattr::FontSize, 0), std::abs(c.height));
        EXPECT_STREQ(
            reinterpret_cast<const wchar_t*>(SendMessageW(rich.window, rtcmsg::GetAttribute, rtcattr::FontName, 0)),
            L"Courier New");
    }
}

// EM_SETSEL selects only in a window with a floating bar, elsewhere it only collapses the selection; the status
// bar's shown flag can be read through the attribute message, not set.
TEST(RichTextWindow, EditSelectionAndTheStatusBarFlagAnswerAsTheRuntimeExpects)
{
    // Positions 4 to 6 are selected first and 1 to 3 asked for afterwards. The floating window
    // answers 1 and 3, while the other keeps the start of its old selection and answers 4 and 4.
    for (const bool floating : {false, true}) {
        tagRTCCreate record = RichTextWindow::Defaults();
        record.floatingToolBar = floating;
        RichTextWindow rich(record);
        RTC_ReplaceText(rich.window, L"abcdef");
        rich.Select(4, 2);
        SendMessageW(rich.window, EM_SETSEL, 1, 3);
        // EM_GETSEL packs the start into the low word and the end into the high word of its
        // answer.
        const LRESULT selection = SendMessageW(rich.window, EM_GETSEL, 0, 0);
        const std::pair<WORD, WORD> expected = floating ? std::pair<WORD, WORD>{1, 3} : std::pair<WORD, WORD>{4, 4};
        EXPECT_EQ(std::pair(LOWORD(selection), HIWORD(selection)), expected) << (floating ? "floating" : "with bars");
    }
    RichTextWindow rich;
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::GetAttribute, rtcattr::StatusBarShown, 0), 1);
    // The write is refused with 0, and the read after it proves that the flag kept its value.
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::SetAttribute, rtcattr::StatusBarShown, 0), 0);
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::GetAttribute, rtcattr::StatusBarShown, 0), 1) << "not set";
}

TEST(RichTextWindow, AWindowMadeWithoutMarginsHasNone)
{
    RichTextWindow rich;
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::IsPageView, 0, 0), 0);
    // All four start at -1, so a call that did not fill them in would not pass for margins of
    // zero.
    tagRTCMargins margins{-1, -1, -1, -1};
    RTC_GetMargins(rich.window, &margins);
    EXPECT_EQ(margins.left, 0);
    EXPECT_EQ(margins.right, 0);
    EXPECT_EQ(margins.top, 0);
    EXPECT_EQ(margins.bottom, 0);
}

// Builds one page with everything the creation record can carry, for the screenshot, and then
// looks into the saved RTF for the control word of each part.
TEST(RichTextWindow, PagesShowTheirHeaderFooterTableAndPicture)
{
    const ScratchFolder scratch;
    const std::wstring picture =
        scratch.Write(L"square.png", std::string(reinterpret_cast<const char*>(kSquare), sizeof kSquare));
    tagRTCCreate record = RichTextWindow::Defaults();
    record.headerFooter = 1;
    record.header = LR"({\rtf1 {\b Quarterly letter}})";
    record.footer = LR"({\rtf1 \qr Page footer})";
    record.text =
        LR"({\rtf1 \qc {\fs32 A title}\par \pard\qj Justified words run on and on until the line is full )"
        LR"(and wraps round to the next one.\par \trowd\cellx2000\cellx5000\intbl Cell one\cell Cell two\cell\row )"
        LR"(\pard After the table.})";
    // The margins are in thousandths of an inch, since the default record's unit is 1000. One inch
    // is 1440 twips, which is why the saved RTF must contain \margl1440.
    record.marginLeft = 1000;
    record.marginTop = 1000;
    record.marginRight = 1000;
    record.marginBottom = 1000;
    RichTextWindow rich(record);
    RTC_SetCursorPosition(rich.window, 1, 1);
    EXPECT_EQ(RTC_InsertPicture(rich.window, picture.c_str(), 0), 1);
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::IsPageView, 0, 0), 1) << "page view";
    // The header is opened for editing and closed again, so the screenshot shows the page with the
    // caret back in the main text.
    EXPECT_EQ(RTC_ShowHeadFoot(rich.window, 1, 1), 1);
    RTC_ShowHeadFoot(rich.window, 0, 1);
    RichTextWindow::Pump();
    SaveScreenshot(L"RichTextWindow.PageView");
    wchar_t* rtf = RTC_SaveToMemory(rich.window, 3);
    ASSERT_TRUE(rtf);
    const std::wstring saved = rtf;
    shr_Delete(rtf);
    for (const wchar_t* part : {L"\\header", L"\\footer", L"\\pngblip", L"\\trowd", L"\\margl1440"})
        EXPECT_NE(saved.find(part), std::wstring::npos) << part;
}

// Cut and Copy must be greyed without a selection and available with one. The menu holds the
// window's thread in its own loop, so a second thread looks at it and closes it.
TEST(RichTextWindow, TheContextMenuOffersWhatTheSelectionAllows)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"some words");
    rich.Focus();
    for (const bool selected : {false, true}) {
        rich.Select(0, selected ? 4 : 0);
        UINT cut = 0, copy = 0;
        std::atomic<bool> seen = false;
        std::thread hand([&] {
            const DWORD until = GetTickCount() + kPatienceMs;
            while (GetTickCount() < until) {
                // The system's class name for a popup menu. The search is repeated until the menu
                // is visible or the patience runs out, so the thread ends in either case.
                if (HWND menu = FindWindowW(L"#32768", nullptr); menu && IsWindowVisible(menu)) {
                    // The menu window hands out its menu handle, and the state of an item can then
                    // be read by its command.
                    const auto items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                    cut = GetMenuState(items, IDC_RTC_CUT, MF_BYCOMMAND);
                    copy = GetMenuState(items, IDC_RTC_COPY, MF_BYCOMMAND);
                    if (selected)
                        SaveScreenshot(L"RichTextWindow.ContextMenu");
                    seen = true;
                    // The menu is closed in two ways, by a message to its owner and by a pressed
                    // and released Escape key, so that the window's thread gets free again.
                    PostMessageW(rich.window, WM_CANCELMODE, 0, 0);
                    keybd_event(VK_ESCAPE, 0, 0, 0);
                    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
                    return;
                }
                Sleep(30);
            }
        });
        RECT box;
        GetWindowRect(rich.window, &box);
        RightClickAt({box.left + 300, box.top + 200});
        // The states are written by the other thread, so they are read only after it has ended.
        hand.join();
        ASSERT_TRUE(seen);
        EXPECT_EQ((cut & MF_GRAYED) != 0, !selected);
        EXPECT_EQ((copy & MF_GRAYED) != 0, !selected);
    }
}

// Closes every dialog that the window's thread shows while it lives, and keeps their captions.
class DialogsClosed {
public:
    // The thread starts while the object is being constructed and uses the other two members,
    // which are built before it because they are declared before it.
    DialogsClosed()
        : m_thread([this] {
              while (!m_done) {
                  EnumWindows(&DialogsClosed::Close, reinterpret_cast<LPARAM>(this));
                  Sleep(30);
              }
          })
    {
    }
    ~DialogsClosed() { Stop(); }
    // Ends the thread and hands over the captions. The list has no lock, so it is read after the
    // join. A second call, as from the destructor, finds the thread already joined and just
    // returns the same list.
    std::vector<std::wstring> Stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_captions;
    }

private:
    // EnumWindows takes a plain function, so the object comes in through the parameter. TRUE is
    // returned in each case to let the enumeration go on to the next window.
    static BOOL CALLBACK Close(HWND window, LPARAM self)
    {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t type[16] = L"";
        GetClassNameW(window, type, 16);
        // The enumeration covers the windows of all programs on the desktop, so anything that is
        // not a visible dialog of this process is passed over.
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) || std::wstring(type) != L"#32770")
            return TRUE;
        wchar_t caption[100] = L"";
        GetWindowTextW(window, caption, 100);
        auto& captions = reinterpret_cast<DialogsClosed*>(self)->m_captions;
        // A dialog may still be there in the next round, 30 milliseconds later, and would be
        // listed twice. The price is that two dialogs of one caption in a row count as one.
        if (captions.empty() || captions.back() != caption)
            captions.emplace_back(caption);
        // Posting lets the watching thread go on without waiting for the dialog to close.
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

    std::vector<std::wstring> m_captions;
    std::atomic<bool> m_done = false;
    // Declared last, so that the list and the flag exist before the thread runs.
    std::thread m_thread;
};

// Each item of the window's right-button menu, chosen with a word selected, changes the text, the selection or the
// clipboard, or opens its dialog. Before any search Find Next and Find Previous ask what to find; after one they go
// to the next match and back.
TEST(RichTextWindow, EachItemOfItsRightButtonMenuDoesSomething)
{
    constexpr UINT kItems[] = {IDC_RTC_INSERT_FILE, IDC_RTC_CUT,       IDC_RTC_COPY,      IDC_RTC_PASTE,
                               IDC_RTC_DELETE,      IDC_RTC_FIND,      IDC_RTC_FIND_NEXT, IDC_RTC_FIND_PREVIOUS,
                               IDC_RTC_REPLACE,     IDC_RTC_PROPERTIES};
    // A new window for each item leaves no earlier search or change behind, which matters for Find
    // Next and Find Previous.
    for (const UINT item : kItems) {
        RichTextWindow rich;
        RTC_ReplaceText(rich.window, L"alpha beta alpha");
        rich.Select(6, 4);
        // Paste needs something to insert, and the text differs from the selected word, so that
        // pasting it over the word is seen as a change.
        ASSERT_TRUE(PutTextOnTheClipboard(L"pasted"));
        const std::wstring text = rich.Text();
        // Windows counts this number up whenever the content of the clipboard changes. It is the
        // only trace that Copy leaves, since text and selection stay the same.
        const DWORD clipboard = GetClipboardSequenceNumber();
        const std::pair selection{RTC_SelectedStart(rich.window), RTC_SelectedLength(rich.window)};
        // The watcher starts after the state has been noted and before the command is sent,
        // because a dialog would hold this thread until somebody closes it.
        DialogsClosed dialogs;
        SendMessageW(rich.window, WM_COMMAND, item, 0);
        RichTextWindow::Pump();
        const std::vector<std::wstring> shown = dialogs.Stop();
        const bool changed = rich.Text() != text || GetClipboardSequenceNumber() != clipboard
                             || std::pair{RTC_SelectedStart(rich.window), RTC_SelectedLength(rich.window)} != selection;
        EXPECT_TRUE(changed || !shown.empty()) << "item " << item;
        // No search has been made in this window yet, so both commands have to open the Find
        // dialog and no other.
        if (item == IDC_RTC_FIND_NEXT || item == IDC_RTC_FIND_PREVIOUS) {
            EXPECT_EQ(shown, std::vector<std::wstring>{L"Find"}) << "item " << item;
        }
    }

    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"alpha beta alpha");
    rich.Select(0, 0);
    // Positions count from 1.
    ASSERT_GT(RTC_Find(rich.window, L"alpha", 1, 1, 0, 1), 0);
    EXPECT_EQ(RTC_SelectedStart(rich.window), 1);
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_FIND_NEXT, 0);
    // The second "alpha" begins at index 11, behind "alpha beta ", which is position 12 when
    // counting from 1.
    EXPECT_EQ(RTC_SelectedStart(rich.window), 12);
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_FIND_PREVIOUS, 0);
    EXPECT_EQ(RTC_SelectedStart(rich.window), 1);
}

// With names shown, a key that would type takes the caret to the start of a field that takes no typing; a field
// that takes typing keeps the caret where it is.
TEST(RichTextWindow, AKeyThatWouldTypeEntersAFieldThatTakesNoTyping)
{
    // The digit in the RTF says whether the field takes typing, so two runs with the same text and
    // caret differ in nothing else.
    for (const int editable : {0, 1}) {
        RichTextWindow rich;
        const std::wstring rtf = L"{\\rtf1 To {\\field{\\*\\fldinst{\\kzfldtype0\\kzfldedit" + std::to_wstring(editable)
                                 + L" {NAME}}}{\\fldrslt{{NAME}}}} end}";
        ASSERT_GT(RTC_PasteRTF(rich.window, rtf.c_str(), 16, 1), 0);
        int on = 1;
        RTC_Attr_InputFieldNamesVisible(rich.window, &on, 1);
        ASSERT_EQ(rich.Text(), L"To {NAME} end");
        // In "To {NAME} end" the field begins at position 3, and 5 lies inside the name.
        rich.Select(5, 0);
        // Sends the text control's own key event straight to the window, so the test sees what the
        // window does before the character would be typed.
        SendMessageW(rich.window, WM_COMMAND, MAKEWPARAM(kTextControlId, event::Key), MAKELPARAM('A', 1));
        int start = -1;
        RTC_Attr_SelectStart(rich.window, &start, 0);
        // The closed field moves the caret back to its start at 3. The other leaves it at 5.
        EXPECT_EQ(start, editable ? 5 : 3) << (editable ? "a field that takes typing" : "a closed field");
    }
}

// Ctrl+I is taken by the window; the other shortcuts go on to the text control as well.
TEST(RichTextWindow, OnlyCtrlIIsTakenOfTheShortcuts)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"word");
    rich.Select(0, 4);
    // The style is a pointer to the export that reads it, so both shortcuts go through the same
    // three steps.
    struct Case {
        int key;
        int (*style)(HWND);
        LRESULT answer;
    };
    // An answer of 1 means that the window has dealt with the key and the text control must not
    // act on it too. Ctrl+B answers 0 although it has also changed the style.
    for (const Case& c : {Case{'I', RTC_GetTextItalic, 1}, Case{'B', RTC_GetTextBold, 0}}) {
        const int before = c.style(rich.window);
        EXPECT_EQ(SendMessageW(rich.window, WM_COMMAND, MAKEWPARAM(kTextControlId, event::Key), MAKELPARAM(c.key, 2)),
                  c.answer)
            << static_cast<char>(c.key);
        EXPECT_NE(c.style(rich.window), before) << static_cast<char>(c.key);
    }
}

// The format at the selection is told only by a window with a floating bar that tracks it, and only when it changed.
TEST(RichTextWindow, FormatChangesAreToldOnlyWhileAFloatingBarTracksThem)
{
    // Static, because a window procedure cannot capture a local variable. It keeps its content
    // between the rounds and is therefore emptied in each.
    static std::vector<int> heard;
    struct Parent {
        static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            // Notifications of a control carry its window handle in lParam, so commands without
            // one are left out.
            if (message == WM_COMMAND && lParam)
                heard.push_back(HIWORD(wParam));
            return DefWindowProcW(window, message, wParam, lParam);
        }
    };
    for (const bool floating : {false, true}) {
        tagRTCCreate record = RichTextWindow::Defaults();
        record.floatingToolBar = floating;
        RichTextWindow rich(record);
        const HWND frame = GetParent(rich.window);
        // The frame gets a procedure that listens, and the old one is put back before the window
        // goes at the end of the round.
        const auto old = SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Parent::Procedure));
        heard.clear();
        rich.notices.clear();
        // This message switches the tracking on and 3144 switches it off again. Of the three
        // format events two fall in between, and the second of those finds the same format, so
        // just one is passed on.
        SendMessageW(rich.window, 3143, 0, 0);
        for (int twice = 0; twice < 2; ++twice)
            SendMessageW(rich.window, WM_COMMAND, MAKEWPARAM(kTextControlId, event::FormatChanged), 0);
        SendMessageW(rich.window, 3144, 0, 0);
        SendMessageW(rich.window, WM_COMMAND, MAKEWPARAM(kTextControlId, event::FormatChanged), 0);
        SetWindowLongPtrW(frame, GWLP_WNDPROC, old);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), rtnotify::FormatChanged), floating ? 1 : 0)
            << (floating ? "floating" : "with its bars");
        EXPECT_EQ(rich.Count(rtnotify::FormatChanged), 0) << "a floating window tells its parent";
    }
}

// The dialog belongs to the window's frame, so its centre must lie over the centre of the frame.
TEST(RichTextWindow, TheInsertFileDialogComesUpOverTheWindowItIsFor)
{
    RichTextWindow rich;
    const HWND frame = GetParent(rich.window);
    RECT dialogBounds{}, frameBounds{};
    GetWindowRect(frame, &frameBounds);
    DialogHand hand(L"Select a File Name", [&](HWND dialog) {
        // The bounds are taken before the cancel is posted, and the test reads them after the
        // command has returned.
        GetWindowRect(dialog, &dialogBounds);
        SaveScreenshot(L"RichTextWindow.InsertFileDialog");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(rich.window, WM_COMMAND, IDC_RTC_INSERT_FILE, 0);
    ASSERT_TRUE(hand.done);
    // Halving the sums drops a remainder, so up to two pixels of difference are allowed.
    EXPECT_NEAR((dialogBounds.left + dialogBounds.right) / 2, (frameBounds.left + frameBounds.right) / 2, 2);
    EXPECT_NEAR((dialogBounds.top + dialogBounds.bottom) / 2, (frameBounds.top + frameBounds.bottom) / 2, 2);
}

// Two kinds of refusal: a field that shows its name ignores the key, and a window with a length
// limit takes back what goes beyond it.
TEST(RichTextWindow, KeysThatTheWindowRefusesChangeNothing)
{
    RichTextWindow rich;
    rich.Focus();
    // A field that shows its name takes no typing.
    RTC_ReplaceText(rich.window, L"To ");
    RTC_IFInsert(rich.window, 0, L"name");
    int on = 1;
    RTC_Attr_InputFieldNamesVisible(rich.window, &on, 1);
    EXPECT_EQ(rich.Text(), L"To {NAME}");
    rich.Select(5, 0);
    Type(L"x");
    EXPECT_EQ(rich.Text(), L"To {NAME}");
    int off = 0;
    RTC_Attr_InputFieldNamesVisible(rich.window, &off, 1);
    EXPECT_EQ(rich.Text(), L"To ??") << "the data comes back";

    // A window of at most five characters takes the sixth back.
    RichTextWindow limited;
    limited.Focus();
    SendMessageW(limited.window, rtcmsg::SetAttribute, rtcattr::MaxLength, 5);
    Type(L"abc");
    EXPECT_BECOMES(limited.Text(), L"abc");
    EXPECT_EQ(RTC_UNDOCanUndo(limited.window), 0) << "each counted change clears what could be undone";
    // Two more letters fit after "abc". The text ends as "abcde", without the sixth.
    Type(L"def");
    EXPECT_BECOMES(limited.Text(), L"abcde");
}

TEST(RichTextWindow, ABitmapAloneOnTheClipboardGoesInAsAPicture)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"before ");
    // A 4 by 4 bitmap of 24 bits, as the clipboard holds one.
    BITMAPINFOHEADER header{sizeof header, 4, 4, 1, 24, BI_RGB};
    const size_t size = sizeof header + 4 * 4 * 3;
    // The block must be movable for the clipboard. It is filled with zeros, so the pixels need not
    // be written.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    std::memcpy(GlobalLock(block), &header, sizeof header);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(rich.window));
    // What an earlier test left has to go, otherwise a text on the clipboard could be pasted in
    // place of the bitmap.
    EmptyClipboard();
    // From here on the system owns the block, so the test does not free it.
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
    EXPECT_EQ(RTC_Paste(rich.window), -1) << "a picture answers -1, as it always has";
    // A picture stands in the text as the one character U+FFFC, the object replacement character.
    EXPECT_EQ(rich.Text(), L"before \uFFFC");
}

// A file on the clipboard goes in as a picture when its name says it is a photograph.
TEST(RichTextWindow, ADroppedPhotographGoesInAsAPicture)
{
    const ScratchFolder scratch;
    const std::string square(reinterpret_cast<const char*>(kSquare), sizeof kSquare);
    struct Case {
        const wchar_t* file;
        bool picture;
    };
    // The four files hold the same bytes, so only the name can make the difference. The last
    // extension decides, in either case of letters: "Photo.JPEG" goes in, while "photo.jpg.txt"
    // and "photo.png" do not.
    for (const Case& c : {Case{L"photo.jpg", true}, Case{L"Photo.JPEG", true}, Case{L"photo.jpg.txt", false},
                          Case{L"photo.png", false}}) {
        const std::wstring path = scratch.Write(c.file, square);
        RichTextWindow rich;
        RTC_ReplaceText(rich.window, L"before ");
        // A list of files ends with two null characters, one for the last path and one for the
        // list, hence the path's length plus 2.
        const size_t size = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
        // The offset from the start of the block to the first path, which follows right behind the
        // structure.
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        // Only the characters of the path are copied. Both closing nulls are already there,
        // because the block was filled with zeros.
        std::memcpy(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(rich.window));
        EmptyClipboard();
        SetClipboardData(CF_HDROP, block);
        CloseClipboard();
        RTC_Paste(rich.window);
        EXPECT_EQ(rich.Text(), c.picture ? L"before \uFFFC" : L"before ") << c.file;
    }
}

// The preview must be repeatable, cover the window without its bars, refuse changes, and give back
// an editable window when it is switched off.
TEST(RichTextWindow, ThePreviewShowsWholePagesAndGivesTheWindowBack)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"Preview me");
    EXPECT_EQ(RTC_Preview(rich.window, 1), 1);
    EXPECT_EQ(RTC_IsPreview(rich.window), 1);
    EXPECT_EQ(RTC_Preview(rich.window, 1), 1) << "twice changes nothing";
    RichTextWindow::Pump();
    SaveScreenshot(L"RichTextWindow.Preview");
    // Resized, the preview still covers the whole window, without the bars.
    auto covers = [&] {
        RECT client{}, shown{};
        GetClientRect(rich.window, &client);
        GetWindowRect(FindWindowExW(rich.window, nullptr, L"KZTxTextControl", nullptr), &shown);
        MapWindowPoints(nullptr, rich.window, reinterpret_cast<POINT*>(&shown), 2);
        return EqualRect(&client, &shown) != 0;
    };
    EXPECT_TRUE(covers());
    // Sized directly and not through the frame, so the layout under test is that of the rich text
    // window itself.
    SetWindowPos(rich.window, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    RichTextWindow::Pump();
    SaveScreenshot(L"RichTextWindow.PreviewResized");
    EXPECT_TRUE(covers()) << "after a resize";
    for (const wchar_t* type : {L"KZTxButtonBar", L"KZTxRuler", L"KZTxStatusBar"})
        EXPECT_FALSE(IsWindowVisible(FindWindowExW(rich.window, nullptr, type, nullptr))) << "over the preview";
    rich.Select(0, 0);
    // The export is used in place of keys, so the refusal covers changes made by calls as well.
    RTC_ReplaceText(rich.window, L"no ");
    EXPECT_EQ(rich.Text(), L"Preview me") << "the preview takes no typing";
    EXPECT_EQ(RTC_Preview(rich.window, 0), 1);
    EXPECT_EQ(RTC_IsPreview(rich.window), 0);
    rich.Select(10, 0);
    RTC_ReplaceText(rich.window, L"!");
    EXPECT_EQ(rich.Text(), L"Preview me!") << "editing comes back";
}

// Two sets of margins exist side by side: those given for printing and the document's own. The
// preview shows the first and must give back the second.
TEST(RichTextWindow, ThePreviewShowsThePrintMarginsEvenWhenTheyAreZero)
{
    // The print margins are the last ones given; the paragraph settings then move the document's own.
    const struct {
        const char* name;
        tagRTCMargins print;
    } cases[] = {{"zero", {0, 0, 0, 0}}, {"one inch", {1000, 1000, 1000, 1000}}, {"mixed", {0, 1000, 0, 1000}}};
    for (const auto& each : cases) {
        RichTextWindow rich;
        RTC_ReplaceText(rich.window, L"Margins");
        EXPECT_EQ(RTC_SetMargins(rich.window, &each.print), 1) << each.name;
        // Moves two of the document's own margins away from the print margins, so that the preview
        // and the edit view can be told apart. The result is read before the preview comes on.
        RTC_SetParagraphSetting(rich.window, 1, 500);
        RTC_SetParagraphSetting(rich.window, 2, 700);
        tagRTCMargins own{};
        RTC_GetMargins(rich.window, &own);
        EXPECT_EQ(RTC_Preview(rich.window, 1), 1);
        tagRTCMargins shown{};
        RTC_GetMargins(rich.window, &shown);
        EXPECT_EQ((std::vector<int>{shown.left, shown.right, shown.top, shown.bottom}),
                  (std::vector<int>{each.print.left, each.print.right, each.print.top, each.print.bottom}))
            << each.name;
        EXPECT_EQ(RTC_Preview(rich.window, 0), 1);
        tagRTCMargins back{};
        RTC_GetMargins(rich.window, &back);
        EXPECT_EQ((std::vector<int>{back.left, back.right, back.top, back.bottom}),
                  (std::vector<int>{own.left, own.right, own.top, own.bottom}))
            << each.name << ": the document's own come back";
    }
    // Setting margins answers how the control took them; nothing to set them on answers 0.
    const tagRTCMargins inch{1000, 1000, 1000, 1000};
    // Without a window or without margins there is nothing to do, and the answer is 0 in place of
    // the 1 for success.
    EXPECT_EQ(RTC_SetMargins(nullptr, &inch), 0);
    RichTextWindow rich;
    EXPECT_EQ(RTC_SetMargins(rich.window, nullptr), 0);
}

// One text is worked on from start to end, so each expected position depends on the steps before
// it.
TEST(RichTextWindow, KeysAndTheMouseMoveSelectAndEditAsAPersonExpects)
{
    RichTextWindow rich;
    rich.Focus();
    // "first line" fills positions 0 to 9, its line end is position 10, and "second line" runs
    // from 11 to 21. The positions expected below follow from that.
    Type(L"first line\nsecond line");
    EXPECT_BECOMES(rich.Text(), L"first line\nsecond line");
    auto selection = [&] {
        int start = -1, length = -1;
        RTC_Attr_SelectStart(rich.window, &start, 0);
        RTC_Attr_SelectLength(rich.window, &length, 0);
        return std::pair{start, length};
    };
    Press(VK_HOME);
    EXPECT_EQ(selection(), std::pair(11, 0)) << "the start of the caret's line";
    Press(VK_END, {VK_SHIFT});
    EXPECT_EQ(selection(), std::pair(11, 11));
    // The caret is at column 11 of the second line and the first line has 10 characters, so it
    // stops at 10.
    Press(VK_UP);
    EXPECT_EQ(selection().first, 10) << "up from the end of a longer line stops at the end of the shorter one";
    // From the end of "first line" Ctrl+Left goes to the start of "line" at 6. Backspace then
    // removes the blank before it and joins the two words.
    Press(VK_LEFT, {VK_CONTROL});
    EXPECT_EQ(selection().first, 6);
    Press(VK_BACK);
    EXPECT_EQ(rich.Text(), L"firstline\nsecond line");
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(rich.Text(), L"first line\nsecond line");
    Press('Y', {VK_CONTROL});
    EXPECT_EQ(rich.Text(), L"firstline\nsecond line");
    Press(VK_DOWN);
    Press(VK_RETURN);
    const std::wstring split = rich.Text();
    EXPECT_EQ(std::count(split.begin(), split.end(), L'\n'), 2) << "Enter splits the paragraph";

    // A double click selects the word under the mouse.
    const HWND text =
        FindWindowExW(FindWindowExW(rich.window, nullptr, L"KZTxTextControl", nullptr), nullptr, nullptr, nullptr);
    ASSERT_TRUE(text);
    RTC_SetCursorPosition(rich.window, 3, 1);
    POINT caret{};
    // The caret's place is given in the coordinates of the window that owns it, so it is turned
    // into a screen position for the mouse.
    GetCaretPos(&caret);
    ClientToScreen(text, &caret);
    // A little to the right of the caret and below its top, so the click lands on a letter of the
    // first line.
    DoubleClickAt({caret.x + 1, caret.y + 4});
    EXPECT_EQ(selection(), std::pair(0, 9)) << "firstline";
    Drag({caret.x + 1, caret.y + 4}, {caret.x + 1, caret.y + 20});
    EXPECT_GT(selection().second, 5) << "dragging down selects into the next line";

    // Ctrl+B bolds the selection, and what is typed after it where nothing is selected.
    rich.Select(0, 5);
    Press('B', {VK_CONTROL});
    EXPECT_EQ(RTC_GetTextBold(rich.window), 1) << "the selection";
    rich.Select(0, 0);
    // The text at the start is bold by now, so the shortcut switches bold off for what is typed
    // next.
    Press('B', {VK_CONTROL});
    Type(L"X");
    rich.Select(0, 1);
    EXPECT_EQ(RTC_GetTextBold(rich.window), 0) << "typed after bold was switched off again";
    // Behind the plain "X" the same shortcut switches bold on, so "Y" comes out bold. The two
    // letters test both directions.
    rich.Select(1, 0);
    Press('B', {VK_CONTROL});
    Type(L"Y");
    rich.Select(1, 1);
    EXPECT_EQ(RTC_GetTextBold(rich.window), 1) << "typed after bold was switched on";
}

// Measuring and drawing are given RTF of their own and leave the window's document out of it.
TEST(RichTextWindow, RendersRtfIntoADeviceContextAndMeasuresItsHeight)
{
    RichTextWindow rich;
    const wchar_t* rtf = LR"({\rtf1 {\b Rendered} text\par second line\par third line})";
    // The width to wrap at goes in with the message, and the height comes back as the answer.
    const LRESULT oneLine =
        SendMessageW(rich.window, rtcmsg::Measure, 4000, reinterpret_cast<LPARAM>(LR"({\rtf1 one})"));
    const LRESULT threeLines = SendMessageW(rich.window, rtcmsg::Measure, 4000, reinterpret_cast<LPARAM>(rtf));
    EXPECT_GT(oneLine, 100);
    // No line wraps at this width, so three paragraphs should be three times as high as one. Half
    // a line is allowed for spacing and rounding.
    EXPECT_NEAR(threeLines, 3 * oneLine, oneLine / 2);

    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 200);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 400, 200};
    // The drawing is found by looking for pixels that are not white, so the bitmap has to be white
    // before it starts.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    tagRTCRender record{};
    record.dc = dc;
    record.text = rtf;
    record.topMargin = 0;
    record.leftMargin = 0;
    record.pageWidth = 4000;
    record.scale = 1;
    record.zoom = 100;
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::Render, 0, reinterpret_cast<LPARAM>(&record)), 1);
    // Every second pixel of every second row is enough to prove that something was drawn, and it
    // saves three quarters of the slow GetPixel calls.
    int dark = 0;
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 400; x += 2)
            dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
    EXPECT_GT(dark, 20) << "the text is drawn";
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back in
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(RichTextWindow, TheClipboardCarriesFormatsAndEveryCharacter)
{
    RichTextWindow from;
    RTC_ReplaceText(from.window, L"plain \U0001F600 bold");
    // The emoji takes two positions, 6 and 7, and a blank follows at 8. "bold" therefore starts at
    // 9, and the whole text counts 13.
    from.Select(9, 4);
    RTC_SetTextStyle(from.window, 1, 0, 0, 0, 0, 0);
    from.Select(0, 13);
    EXPECT_EQ(RTC_Copy(from.window), 13);

    RichTextWindow to;
    EXPECT_EQ(RTC_Paste(to.window), 13);
    EXPECT_EQ(to.Text(), L"plain \U0001F600 bold");
    // Two letters from the middle of the pasted word. Plain text on the clipboard would have lost
    // their format.
    to.Select(10, 2);
    EXPECT_EQ(RTC_GetTextBold(to.window), 1) << "the RTF on the clipboard keeps the bold";

    // A character outside the first plane comes as two keys and goes with one Backspace.
    const HWND text =
        FindWindowExW(FindWindowExW(to.window, nullptr, L"KZTxTextControl", nullptr), nullptr, nullptr, nullptr);
    to.Select(13, 0);
    // The two halves of one character arrive as separate messages, as Windows sends them for
    // U+1F680. They must join into one, and a single Backspace must remove both.
    SendMessageW(text, WM_CHAR, 0xD83D, 1);
    SendMessageW(text, WM_CHAR, 0xDE80, 1);
    EXPECT_EQ(to.Text(), L"plain \U0001F600 bold\U0001F680");
    SendMessageW(text, WM_KEYDOWN, VK_BACK, 1);
    EXPECT_EQ(to.Text(), L"plain \U0001F600 bold");
}

// Two messages describe the same font in two layouts. Both are read here byte by byte, as the
// runtime would do it.
TEST(RichTextWindow, TellsTheSelectionsFontInTheRecordsOfTheRuntime)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"text");
    rich.Select(0, 4);
    RTC_SetTextStyle(rich.window, 1, 0, 0, 0, 1, 0);
    BYTE record[120] = {};
    // The caller writes the size of its record into the first four bytes. With 85 the message
    // refuses, with 86 it fills the record.
    int32_t size = 85;
    std::memcpy(record, &size, 4);
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::FontRecord, 0, reinterpret_cast<LPARAM>(record)), -1) << "too small";
    size = 86;
    std::memcpy(record, &size, 4);
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::FontRecord, 0, reinterpret_cast<LPARAM>(record)), 1);
    int32_t points = 0;
    // Fields are copied out with memcpy, which does not depend on how the byte array is aligned.
    std::memcpy(&points, record + 12, 4);
    EXPECT_EQ(points, 10);
    // The name starts at byte 22, which leaves 64 bytes of the 86 for it, room for 32 wide
    // characters.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(record + 22), L"Tahoma");

    // The second layout has a 16-bit size in front, then a LOGFONTW at offset 2.
    BYTE font[2 + sizeof(LOGFONTW) + 4] = {};
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::SelectionFont, 0, reinterpret_cast<LPARAM>(font)), 1);
    int16_t quarters = 0;
    std::memcpy(&quarters, font, 2);
    LOGFONTW described{};
    std::memcpy(&described, font + 2, sizeof described);
    // The size is counted in quarter points, so 10 points are 40.
    EXPECT_EQ(quarters, 40);
    EXPECT_EQ(described.lfWeight, FW_BOLD);
    EXPECT_TRUE(described.lfItalic);
}

TEST(RichTextWindow, AttributesReadBackWhatTheyWrite)
{
    RichTextWindow rich;
    using Attribute = int (*)(HWND, int*, int);
    // The value written and the value expected on reading back differ where the window normalises
    // or refuses. WordWrap turns 5 into 1, while ReadOnly keeps a 4.
    struct Case {
        const char* name;
        Attribute attribute;
        int written;
        int read;
    };
    const Case cases[] = {
        {"WordWrap", RTC_Attr_WordWrap, 0, 0},
        {"WordWrap", RTC_Attr_WordWrap, 5, 1},
        {"PictureFrame", RTC_Attr_PictureFrame, 1, 1},
        {"PictureFrame", RTC_Attr_PictureFrame, 0, 0},
        {"PopMenu", RTC_Attr_PopMenu, 0, 0},
        // The runtime's own values are kept as it gave them.
        {"PopMenu", RTC_Attr_PopMenu, 3, 3},
        {"ReadOnly", RTC_Attr_ReadOnly, 4, 4},
        {"ReadOnly", RTC_Attr_ReadOnly, 0, 0},
        {"InputFieldsVisible", RTC_Attr_InputFieldsVisible, 0, 0},
        {"InputFieldNamesVisible", RTC_Attr_InputFieldNamesVisible, 2, 1},
        {"HScrollBar", RTC_Attr_HScrollBar, 1, 1},
        {"VScrollBar", RTC_Attr_VScrollBar, 0, 0},
        {"Unit", RTC_Attr_Unit, 2540, 2540},
        {"Unit", RTC_Attr_Unit, 1000, 1000},
        {"PaperWidth", RTC_Attr_PaperWidth, 8500, 8500},
        // Narrower than an inch: refused.
        {"PaperWidth", RTC_Attr_PaperWidth, 500, 8500},
        {"PaperOrientation", RTC_Attr_PaperOrientation, 1, 1},
        {"PaperOrientation", RTC_Attr_PaperOrientation, 0, 0},
        {"Modified", RTC_Attr_Modified, 1, 1},
        {"InputFieldBackColor", RTC_Attr_InputFieldBackColor, static_cast<int>(RGB(1, 2, 3)),
         static_cast<int>(RGB(1, 2, 3))},
        // Chosen at creation only.
        {"HeaderFooter", RTC_Attr_HeaderFooter, 1, 0},
    };
    // All rows run in one window and in this order. The refused width of 500 leaves 8500 because
    // the row before it has set that.
    for (const Case& c : cases) {
        int value = c.written;
        EXPECT_EQ(c.attribute(rich.window, &value, 1), 0) << c.name;
        // A value that no row expects, so an attribute that left the variable alone would be
        // noticed.
        value = -7;
        EXPECT_EQ(c.attribute(rich.window, &value, 0), 0) << c.name;
        EXPECT_EQ(value, c.read) << c.name << " written as " << c.written;
        EXPECT_EQ(c.attribute(rich.window, nullptr, 0), -1) << c.name;
    }
    // The undo list is the control's own: its depth is answered, and the value is left as it was.
    for (const int write : {0, 1}) {
        int depth = -7;
        EXPECT_EQ(RTC_Attr_UndoDepth(rich.window, &depth, write), 50);
        EXPECT_EQ(depth, -7);
    }
    // A square page lies on its side.
    int side = 9000;
    RTC_Attr_PaperWidth(rich.window, &side, 1);
    RTC_Attr_PaperHeight(rich.window, &side, 1);
    int landscape = -1;
    RTC_Attr_PaperOrientation(rich.window, &landscape, 0);
    EXPECT_EQ(landscape, 1);
    wchar_t name[64] = L"Letters";
    ASSERT_EQ(RTC_Attr_DocumentName(rich.window, name, 1), 0);
    name[0] = 0;
    ASSERT_EQ(RTC_Attr_DocumentName(rich.window, name, 0), 0);
    EXPECT_STREQ(name, L"Letters");
    EXPECT_EQ(RTC_Attr_DocumentName(rich.window, nullptr, 0), -1);
}

// The header and the footer have windows of their own, and their keys must still be offered to the
// runtime before they are typed.
TEST(RichTextWindow, KeysInTheHeaderAndFooterPassThroughTheWindowFirst)
{
    tagRTCCreate record = RichTextWindow::Defaults();
    record.headerFooter = 1;
    RichTextWindow rich(record);
    rich.Focus();
    const HWND text =
        FindWindowExW(FindWindowExW(rich.window, nullptr, L"KZTxTextControl", nullptr), nullptr, nullptr, nullptr);
    // Both are children of the text window, the header first and the footer next to it.
    const HWND header = GetWindow(text, GW_CHILD);
    const HWND footer = header ? GetWindow(header, GW_HWNDNEXT) : nullptr;
    ASSERT_TRUE(header && footer) << "the header and the footer have windows of their own";
    struct Case {
        int show; // header 1, footer 0
        HWND window;
        int answer; // what the runtime's key event answers
        const wchar_t* after;
    };
    // The same header is tried twice: an answer of 1 swallows the key and leaves the part empty,
    // an answer of 0 lets the "h" through. The footer row shows that it works alike.
    const Case kCases[] = {{1, header, 1, L""}, {1, header, 0, L"h"}, {0, footer, 0, L"f"}};
    for (const Case& each : kCases) {
        rich.answers[rtnotify::Key] = each.answer;
        ASSERT_EQ(RTC_ShowHeadFoot(rich.window, 1, each.show), 1);
        RichTextWindow::Pump();
        EXPECT_EQ(GetFocus(), each.window) << "the part's window holds the keyboard";
        EXPECT_TRUE(GetPropW(each.window, L"TxTextProc")) << "and passes its keys through the rich text window";
        Type(each.show ? L"h" : L"f");
        RichTextWindow::Pump();
        wchar_t part[16] = {};
        // While a part is open, selecting and reading act on that part, which is how its text can
        // be checked by the usual exports.
        RTC_SelectTextAll(rich.window);
        RTC_SelectedText(rich.window, part);
        EXPECT_STREQ(part, each.after) << each.show << " " << each.answer;
        // Empties the part, so the second header row does not find text from the first.
        RTC_Clear(rich.window, 0);
    }
    rich.answers[rtnotify::Key] = 0;
    RTC_ShowHeadFoot(rich.window, 0, 1);
    RichTextWindow::Pump();
    EXPECT_EQ(GetFocus(), text) << "the main text takes the keyboard back";
}

// A frame that paints its own background, red, into the context that a transparent control asks it to.
LRESULT CALLBACK RedFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == rtcmsg::PaintParentBackground) {
        RECT all{0, 0, 4000, 4000};
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(reinterpret_cast<HDC>(wParam), &all, red);
        DeleteObject(red);
        return 1;
    }
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetPropW(window, L"OldProcedure")), window, message, wParam,
                           lParam);
}

TEST(RichTextWindow, ATransparentControlIsBlendedOverWhatLiesBehindIt)
{
    // The transparency is a percentage. At 50 half of the white's green, about 127, remains over
    // the red. At 100 none of it does, and the pixel is pure red.
    struct Case {
        short transparency;
        int green; // white blended over red: the red stays, green and blue come from the white's share
    };
    for (const Case each : {Case{50, 127}, Case{100, 0}}) {
        tagRTCCreate record = RichTextWindow::Defaults();
        record.transparency = each.transparency;
        // The bars are left out, so the text control begins at the top left corner of the window.
        record.rulerVisible = record.toolBarVisible = record.statusBarVisible = 0;
        RichTextWindow rich(record);
        const HWND frame = GetParent(rich.window);
        SetPropW(
            frame, L"OldProcedure",
            reinterpret_cast<HANDLE>(SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RedFrame))));
        const HWND text =
            FindWindowExW(FindWindowExW(rich.window, nullptr, L"KZTxTextControl", nullptr), nullptr, nullptr, nullptr);
        // Painted at once, because the pixel is read right after it and no messages are handled in
        // between.
        RedrawWindow(text, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const HDC dc = GetDC(text);
        const COLORREF pixel = GetPixel(dc, 5, 5);
        ReleaseDC(text, dc);
        EXPECT_EQ(GetRValue(pixel), 255) << each.transparency;
        EXPECT_NEAR(GetGValue(pixel), each.green, 2) << each.transparency;
        // The frame gets its own procedure back before it is destroyed at the end of the round.
        SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(frame, L"OldProcedure")));
    }
}

TEST(RichTextWindow, TheFloatingBarComesUpBesideTheTextAndGoesAgain)
{
    tagRTCCreate record = RichTextWindow::Defaults();
    record.floatingToolBar = 1;
    RichTextWindow rich(record);
    HWND bar = nullptr;
    // The bar is a top-level window, so it is not among the children of the rich text window. Bars
    // of other programs or threads may have the same class, so the thread that made it decides.
    for (HWND each = FindWindowExW(nullptr, nullptr, L"KZTxButtonBar", nullptr); each && !bar;
         each = FindWindowExW(nullptr, each, L"KZTxButtonBar", nullptr))
        if (GetWindowThreadProcessId(each, nullptr) == GetCurrentThreadId())
            bar = each;
    ASSERT_TRUE(bar) << "a floating bar is a window of its own";
    EXPECT_FALSE(IsWindowVisible(bar));
    SendMessageW(rich.window, rtcmsg::ShowFloatingBar, 0, 0);
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT placed{}, text{};
    GetWindowRect(bar, &placed);
    GetWindowRect(FindWindowExW(rich.window, nullptr, L"KZTxTextControl", nullptr), &text);
    EXPECT_EQ(placed.right - placed.left, 825);
    // Directly above the text control if its bottom meets the text's top, otherwise 5 pixels below
    // it.
    EXPECT_TRUE(placed.bottom == text.top || placed.top == text.bottom + 5) << "above the text, or below it";
    EXPECT_NE(GetForegroundWindow(), bar) << "the bar does not take the focus";
    RichTextWindow::Pump();
    SaveScreenshot(L"RichTextWindow.FloatingBar");
    SendMessageW(rich.window, rtcmsg::HideFloatingBar, 0, 0);
    EXPECT_FALSE(IsWindowVisible(bar));
    // The message answers whether a window handle is this window's bar: 1 for the bar and 0 for
    // the frame.
    EXPECT_EQ(SendMessageW(rich.window, 3136, reinterpret_cast<WPARAM>(bar), 0), 1) << "the bar is the window's own";
    EXPECT_EQ(SendMessageW(rich.window, 3136, reinterpret_cast<WPARAM>(GetParent(rich.window)), 0), 0);
}

// Outside the preview a move past the last page still answers 1 and stays on page 2. In the
// preview the answer is 0 as soon as no page was turned.
TEST(RichTextWindow, PageMovesStopAtTheEndsOfTheDocument)
{
    RichTextWindow rich;
    ASSERT_GT(RTC_PasteRTF(rich.window, L"{\\rtf1\\ansi First\\page Second}", 16, 1), 0);
    ASSERT_EQ(RTC_PageCount(rich.window), 2);
    RTC_SetCursorPosition(rich.window, 1, 1);
    EXPECT_EQ(RTC_ScrollNextPage(rich.window), 1);
    EXPECT_EQ(RTC_SelectedPage(rich.window), 2);
    EXPECT_EQ(RTC_ScrollNextPage(rich.window), 1) << "no row to go on to";
    EXPECT_EQ(RTC_SelectedPage(rich.window), 2);
    // In the preview the answer says whether the page turned.
    ASSERT_EQ(RTC_Preview(rich.window, 1), 1);
    EXPECT_EQ(RTC_ScrollNextPage(rich.window), 0);
    EXPECT_EQ(RTC_ScrollPriorPage(rich.window), 1);
    EXPECT_EQ(RTC_ScrollPriorPage(rich.window), 0);
    RTC_Preview(rich.window, 0);
}

// A frame that keeps what a rich text window in the painter tells it.
struct PainterFrame {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The text in lParam is copied at once, so it does not matter how long the sender keeps
        // it.
        if (message == 5555)
            statuses.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        if (message == WM_COMMAND && wParam == 0x00180001)
            ++clicks;
        return CallWindowProcW(old, window, message, wParam, lParam);
    }
    static inline WNDPROC old = nullptr;
    static inline std::vector<std::wstring> statuses;
    static inline int clicks = 0;
};

TEST(RichTextWindow, InThePainterAClickTellsTheParentWhereItWasAndWhatIsSelected)
{
    // Declared before the window, so the context that the record points to lives longer than the
    // window does.
    void* painterObject = nullptr;
    void* context[4] = {&painterObject, nullptr, nullptr, nullptr};
    tagRTCCreate record = RichTextWindow::Defaults();
    record.painterContext = context;
    RichTextWindow rich(record);
    const HWND frame = GetParent(rich.window);
    PainterFrame::old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PainterFrame::Procedure)));
    RTC_ReplaceText(rich.window, L"Total: ");
    RTC_IFInsert(rich.window, 0, L"total");
    // Puts the caret at the field, so the click sent next is taken as one inside it.
    ASSERT_EQ(RTC_IFLocate(rich.window, 3, L"total"), 1);
    const WPARAM click = MAKEWPARAM(kTextControlId, event::LeftUp);
    SendMessageW(rich.window, WM_COMMAND, click, 0);
    // The window leaves the record of the click as a property of its parent frame. The pointer is
    // kept here to see whether later clicks fill the same record.
    const auto* kept = static_cast<const tagRTCClick*>(GetPropW(frame, L"RTC_CLICK"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->window, rich.window);
    EXPECT_EQ(kept->inField, 1);
    // Columns in the record start at 0, and "Total: " takes seven characters, so the field begins
    // at 7.
    EXPECT_EQ(kept->column, 7);
    rich.Select(0, 5);
    SendMessageW(rich.window, WM_COMMAND, click, 0);
    EXPECT_EQ(GetPropW(frame, L"RTC_CLICK"), kept) << "a second click keeps the record";
    EXPECT_EQ(kept->inField, 0);
    EXPECT_EQ(PainterFrame::statuses, (std::vector<std::wstring>{L"Column: total", L"Text Selected "}));
    EXPECT_EQ(PainterFrame::clicks, 2);

    // The line is counted over every page before the click's.
    std::wstring lines;
    for (int line = 1; line <= 150; ++line)
        lines += L"line " + std::to_wstring(line) + L"\r\n";
    RTC_SetCursorPosition(rich.window, 1, 1);
    RTC_ReplaceText(rich.window, lines.c_str());
    // The position is given as column and line counted from 1. The click record counts from 0, so
    // 3 and 140 become 2 and 139.
    ASSERT_EQ(RTC_SetCursorPosition(rich.window, 3, 140), 1);
    ASSERT_GT(RTC_SelectedPage(rich.window), 1) << "the click is on a later page";
    SendMessageW(rich.window, WM_COMMAND, click, 0);
    EXPECT_EQ(kept->line, 139);
    EXPECT_EQ(kept->column, 2);
    EXPECT_EQ(RTC_SelectedLine(rich.window), 140) << "the caret stays where it was";
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PainterFrame::old));
}

// A window of another class stands in for a handle that has no rich text behind it. The exports
// have to answer -1 without relying on any data of that window.
TEST(RichTextWindow, ExportsAnswerMinusOneForAWindowThatIsNotOne)
{
    const HWND plain = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    int value = 0;
    EXPECT_EQ(RTC_Attr_Modified(plain, &value, 0), -1);
    EXPECT_EQ(RTC_SelectTextAll(plain), -1);
    EXPECT_EQ(RTC_IFInsert(plain, 0, L"x"), -1);
    EXPECT_EQ(RTC_PageCount(plain), -1);
    EXPECT_EQ(RTC_WndProc(plain, rtcmsg::SelectText, 1, 0), -1) << "the message answers as its export";
    DestroyWindow(plain);
    wchar_t extension[8];
    // The extension is cut to three characters, so "docx" becomes "doc". A name without a dot
    // gives an empty string.
    RTC_GetExtension(L"a.docx", extension);
    EXPECT_STREQ(extension, L"doc");
    RTC_GetExtension(L"none", extension);
    EXPECT_STREQ(extension, L"");
}

// How much darker than white the window's pixels come out on the screen, summed.
long long InkOf(HWND window)
{
    PaintedNow(window);
    RichTextWindow::Pump();
    RECT box;
    GetWindowRect(window, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    const WindowDC screen(nullptr);
    const UniqueDC memory(CreateCompatibleDC(screen));
    const UniqueBitmap picture(CreateCompatibleBitmap(screen, width, height));
    {
        // The inner block ends before the pixels are fetched, because GetDIBits requires a bitmap
        // that is not selected into a context.
        const SelectedObject selected(memory.get(), picture.get());
        BitBlt(memory.get(), 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    }
    BITMAPINFO info{};
    // A negative height asks for the rows from top to bottom, and with 32 bits a pixel fills
    // exactly one DWORD.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    GetDIBits(memory.get(), picture.get(), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    // Three channels of 255 make 765, so a white pixel adds 0 and a black one 765. The order of
    // the channels in memory does not matter for the sum.
    long long ink = 0;
    for (const DWORD pixel : pixels)
        ink += 765 - GetRValue(pixel) - GetGValue(pixel) - GetBValue(pixel);
    return ink;
}

// A line of words in a face and a size in half points, with the control words of a style.
std::wstring StyledLine(const std::wstring& face, int size, const std::wstring& style)
{
    return L"{\\rtf1{\\fonttbl{\\f0 " + face + L";}}\\f0\\fs" + std::to_wstring(size) + L" " + style
           + L" Sphinx of black quartz, judge my vow}";
}

// Bold shows heavier than the same words not bold at every size and zoom, in the control's default face too, whose
// bold face keeps the regular strokes at some sizes; underline and italic show as well.
TEST(RichTextWindow, BoldUnderlineAndItalicShowAtEverySizeAndZoom)
{
    // Without the bars and the scroll bar the ink of the window comes from the text, and a ratio
    // between two pictures says something about the strokes.
    tagRTCCreate record = RichTextWindow::Defaults();
    record.rulerVisible = 0;
    record.statusBarVisible = 0;
    record.toolBarVisible = 0;
    record.vScrollBar = 0;
    RichTextWindow rich(record);
    // Loading replaces the document that the window held, so each measurement sees one sentence
    // alone.
    const auto shown = [&](const std::wstring& rtf) {
        SendMessageW(rich.window, rtcmsg::LoadRtf, 0, reinterpret_cast<LPARAM>(rtf.c_str()));
        return InkOf(rich.window);
    };
    for (const wchar_t* face : {L"Tahoma", L"Arial"})
        for (const int size : {16, 20, 32})
            for (short zoom : {100, 150, 200}) {
                // The zoom is passed by address as a 16-bit number.
                SendMessageW(rich.window, rtcmsg::Zoom, 0, reinterpret_cast<LPARAM>(&zoom));
                const long long plain = shown(StyledLine(face, size, L""));
                const long long bold = shown(StyledLine(face, size, L"\\b"));
                const long long underlined = shown(StyledLine(face, size, L"\\ul"));
                const long long italic = shown(StyledLine(face, size, L"\\i"));
                const std::string said =
                    ToUtf8(face) + " at " + std::to_string(size / 2) + " points, zoom " + std::to_string(zoom);
                // With no ink at all the comparisons by ratio below would hold as 0 against 0, so
                // the plain text has to show first.
                ASSERT_GT(plain, 0) << said;
                // The ratio is tested in whole numbers: with 1000 for plain, bold needs at least
                // 1200. Underline needs 1100, and italic has no fixed direction, so it only has to
                // differ.
                EXPECT_GE(bold * 100, plain * 120) << said << ": bold inks a fifth more than plain";
                EXPECT_GE(underlined * 100, plain * 110) << said << ": the underline shows";
                EXPECT_NE(italic, plain) << said << ": italic is drawn slanted";
            }
    // The last round left the zoom at 200, and the picture is to show the normal size.
    short zoom = 100;
    SendMessageW(rich.window, rtcmsg::Zoom, 0, reinterpret_cast<LPARAM>(&zoom));
    SendMessageW(rich.window, rtcmsg::LoadRtf, 0,
                 reinterpret_cast<LPARAM>(L"{\\rtf1{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 Plain {\\b bold} "
                                          L"{\\i italic} {\\ul underlined}\\par\\fs32 Plain {\\b bold} "
                                          L"{\\i italic} {\\ul underlined}}"));
    PaintedNow(rich.window);
    SaveScreenshot(L"RichTextWindow.BoldItalicUnderline");
}

// Printed bold is heavier than the same words printed plain.
TEST(RichTextWindow, PrintedBoldIsHeavierThanPlain)
{
    PrintedPages printed;
    RichTextWindow rich;
    // Loads, prints and measures one line. The job is awaited before the next one starts, so each
    // PDF belongs to the text just loaded.
    const auto printedInk = [&](const std::wstring& rtf) {
        SendMessageW(rich.window, rtcmsg::LoadRtf, 0, reinterpret_cast<LPARAM>(rtf.c_str()));
        EXPECT_EQ(RTC_Print(rich.window, nullptr, nullptr, 1), 1);
        const std::wstring pdf = printed.WaitForJob();
        EXPECT_FALSE(pdf.empty()) << "no PDF came from the queue";
        // A missing PDF counts as no ink, which then stops the test at the check of the plain
        // text.
        return pdf.empty() ? 0 : PrintedPages::FirstPageInk(pdf);
    };
    for (const wchar_t* face : {L"Tahoma", L"Arial"}) {
        const long long plain = printedInk(StyledLine(face, 20, L""));
        const long long bold = printedInk(StyledLine(face, 20, L"\\b"));
        ASSERT_GT(plain, 0) << ToUtf8(face);
        EXPECT_GE(bold * 100, plain * 120) << ToUtf8(face);
    }
}
} // namespace
} // namespace kz::test
