#include "kz/shell/messages.h"
#include "support/window.h"
#include "tests/platform/editcontrol/edit_window_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace kz::test {
namespace {

using Selection = EditControl::Selection;

LPARAM PointOf(const TestEditWindow& edit, int line, int column)
{
    edit.SetCaret(line, column);
    const POINT point = edit.CaretPoint();
    return MAKELPARAM(point.x + 1, point.y + 1);
}

TEST(Editing, PositionsCountEveryLineBreakAsTwo)
{
    const TestEditWindow edit;
    edit.SetText(L"a\nbc\rd\r\n");
    EXPECT_EQ(edit.Text(), L"a\r\nbc\r\nd\r\n");
    EXPECT_EQ(edit.Send(EM_LINEINDEX, 2), 7);
    edit.Select({2, 8}); // from between a CR and its LF
    EXPECT_EQ(edit.SelectedText(), L"\r\nbc\r\nd");
}

TEST(Editing, UndoAndRedoWalkThroughEveryEdit)
{
    const TestEditWindow edit;
    const wchar_t* pieces[] = {L"", L"x", L"one\r\ntwo", L"\n\n", L"\tif a then"};
    std::mt19937 random(7);
    std::vector<std::wstring> history{L"first\r\nsecond\r\nthird"};
    edit.SetText(history[0]);
    for (int i = 0; i < 300; ++i) {
        std::wstring text = history.back();
        edit.Select({static_cast<int>(random() % (text.size() + 1)), static_cast<int>(random() % (text.size() + 1))});
        const auto [start, end] = edit.GetSelection();
        const std::wstring piece = pieces[random() % std::size(pieces)];
        if (start == end && piece.empty())
            continue;
        edit.SendText(EM_REPLACESEL, piece);
        history.push_back(text.replace(start, end - start, ReplaceAll(ReplaceAll(piece, L"\r", L""), L"\n", L"\r\n")));
        ASSERT_EQ(edit.Text(), history.back());
    }
    for (size_t step = history.size() - 1; step-- > 0;) {
        edit.Key('Z', {VK_CONTROL});
        ASSERT_EQ(edit.Text(), history[step]);
    }
    EXPECT_FALSE(edit.Send(EM_CANUNDO));
    for (size_t step = 1; step < history.size(); ++step)
        edit.Key('Y', {VK_CONTROL});
    EXPECT_EQ(edit.Text(), history.back());
}

TEST(Editing, KeysMoveSelectAndErase)
{
    const TestEditWindow edit;
    edit.SetText(L"\tlong ll_count\r\nx\r\n\tll_count = 1");
    edit.Key(VK_HOME);
    edit.Key(VK_RIGHT, {VK_CONTROL});
    edit.Key(VK_END, {VK_SHIFT});
    EXPECT_EQ(edit.SelectedText(), L"ll_count");
    edit.Key(VK_DOWN);
    edit.Key(VK_DOWN);
    EXPECT_EQ(edit.CaretColumn(), 13) << "the short line between must not pull the caret left";

    edit.Type(L"\U0001F600");
    edit.Key(VK_LEFT);
    EXPECT_EQ(edit.CaretColumn(), 13);
    edit.Key(VK_DELETE);
    edit.Key(VK_BACK, {VK_CONTROL});
    EXPECT_EQ(edit.LineText(2), L"\tll_count = ");

    edit.Type(L"abc");
    edit.Send(EM_UNDO);
    EXPECT_EQ(edit.LineText(2), L"\tll_count = ");
}

TEST(Editing, TheWheelScrollsAndWhatTheControlDoesNotKnowAnswersZero)
{
    const TestEditWindow edit;
    std::wstring text;
    for (int line = 0; line < 200; ++line)
        text += L"line\r\n";
    edit.SetText(text);
    edit.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(100, 100));
    EXPECT_GT(edit.Send(EM_GETFIRSTVISIBLELINE), 0);

    EXPECT_EQ(GetWindowLongPtrW(edit.Window(), 0), 0) << "the first window word holds no block of the control";
    EXPECT_EQ(edit.Send(msg::ClaimKey, VK_RETURN), 0);
    EXPECT_EQ(edit.Send(WM_KEYDOWN, VK_RETURN), 0);
    EXPECT_EQ(edit.LineCount(), 202) << "Enter takes effect as the key goes down";
}

TEST(Editing, TheMouseSelectsWordsAndLines)
{
    const TestEditWindow edit;
    edit.SetText(L"alpha beta gamma\r\nsecond");
    const LPARAM gamma = PointOf(edit, 0, 12);
    const LPARAM beta = PointOf(edit, 0, 7);
    edit.Click(beta, MK_LBUTTON);
    edit.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, beta);
    EXPECT_EQ(edit.SelectedText(), L"beta");
    edit.Send(WM_MOUSEMOVE, MK_LBUTTON, gamma);
    edit.Send(WM_LBUTTONUP, 0, gamma);
    EXPECT_EQ(edit.SelectedText(), L"beta gamma");
    edit.Click(MAKELPARAM(2, 2), MK_LBUTTON);
    EXPECT_EQ(edit.SelectedText(), L"alpha beta gamma\r\n");

    POINT onScreen = PointFrom(PointOf(edit, 1, 2));
    ClientToScreen(edit.Window(), &onScreen);
    EXPECT_EQ(edit.TextAtPoint(onScreen), L"second");
}

TEST(Editing, TypingIsIndentedButPastingIsNot)
{
    const TestEditWindow edit;
    edit.SendText(wed::SetIndenting, wed::kScriptIndenting);
    edit.Type(
        L"if a then // why\nif b then c()\nchoose case d\ncase 1\ne()\ncase else\nend choose\nelse\nf()\nend if\ng()");
    const std::wstring expected =
        L"if a then // why\r\n\tif b then c()\r\n\tchoose case d\r\n\t\tcase 1\r\n\t\t\te()\r\n"
        L"\t\tcase else\r\n\tend choose\r\nelse\r\n\tf()\r\nend if\r\ng()";
    EXPECT_EQ(edit.Text(), expected);
    edit.SendText(EM_REPLACESEL, L"\r\ndo\r\nh()");
    EXPECT_EQ(edit.Text(), expected + L"\r\ndo\r\nh()");
}

TEST(Editing, LineDataFollowsItsLine)
{
    const struct {
        wed::Range range;
        const wchar_t* text;
        int line; // -1: gone
    } cases[] = {
        {{0, 0, 0, 0}, L"new\nnew\n", 3}, {{1, 0, 1, 0}, L"\n", 2},
        {{1, 1, 1, 1}, L"\n", 1},         {{0, 0, 1, 0}, L"", 0},
        {{1, 0, 2, 0}, L"", -1},          {{0, 2, 1, 2}, L"", -1},
        {{0, 2, 1, 0}, L"", 0},           {{0, 0, 2, 2}, L"//a\n//b\n//c", 1},
    };
    const TestEditWindow edit;
    int marker = 0;
    for (const auto& [range, text, expected] : cases) {
        edit.SetText(L"aa\nbb\ncc");
        edit.SetLineData(1, &marker);
        edit.SendRecord(wed::SelectRange, range);
        edit.SendText(EM_REPLACESEL, text);
        for (int line = 0; line < edit.LineCount(); ++line)
            EXPECT_EQ(edit.LineData(line) == &marker, line == expected) << edit.Text() << " at " << line;
    }
}

TEST(Editing, OnlyEditsAreReportedAsChangesAndReadOnlyRefusesThem)
{
    const TestEditWindow edit;
    int changes = 0;
    const auto count = [](int code, void*, void* counter)
                           KZ_CALL { return *static_cast<int*>(counter) += code == wed::notify::TextChanged; };
    edit.SendRecord(wed::SetNotifyTarget, wed::NotifyTarget{count, &changes});
    edit.SetText(L"a\nb");
    EXPECT_EQ(changes, 0);
    edit.Type(L"x");
    EXPECT_EQ(changes, 1);

    edit.Send(wed::SetReadOnly, TRUE);
    edit.Type(L"y\n\t");
    edit.Key(VK_DELETE);
    edit.Send(EM_UNDO);
    edit.Send(wed::DeleteLine, 0, 0);
    EXPECT_EQ(edit.SendRecord(wed::ReplaceAll, wed::Replacement{L"a", L"c"}), 0);
    EXPECT_EQ(edit.Text(), L"xa\r\nb");
    EXPECT_EQ(changes, 1);
}

TEST(Editing, SettingTheCaretKeepsOnlyARangeThatWasJustSelected)
{
    const TestEditWindow edit;
    edit.SetText(L"one\ntwo");
    edit.SelectLine(1);
    EXPECT_EQ(edit.GetSelection(), (Selection{5, 8}));
    EXPECT_EQ(edit.CaretColumn(), 0);
    edit.SetCaret(1, -1);
    EXPECT_EQ(edit.GetSelection(), (Selection{5, 5}));
}

TEST(Coloring, ACommentOpenedAboveRepaintsTheLinesBelow)
{
    constexpr COLORREF kCommentBack = RGB(255, 255, 0);
    constexpr int kCommentStyle = 12;
    const TestEditWindow edit;
    edit.SendText(wed::SetColoring, wed::kSqlColoring);
    EXPECT_EQ(edit.Send(wed::GetStyleCount), 14);
    edit.SendText(wed::SetColoring, wed::kScriptColoring);
    EXPECT_EQ(edit.Send(wed::GetStyleCount), 15);
    edit.SendRecord(wed::SetStyleBackColor, wed::Color{FALSE, kCommentBack}, kCommentStyle);
    edit.SetText(L"\n'/*' /* /* */ */\nx     y");
    const POINT gap = PointFrom(PointOf(edit, 2, 3));
    edit.SetCaret(0, 0);
    const auto isComment = [&] {
        UpdateWindow(edit.Window());
        return GetPixel(WindowDC(edit.Window()), gap.x, gap.y) == kCommentBack;
    };
    EXPECT_FALSE(isComment());
    edit.Type(L"/*");
    EXPECT_TRUE(isComment());
    edit.Key(VK_BACK);
    EXPECT_FALSE(isComment());
}

TEST(Coloring, TheLanguagesWordsAreKeywords)
{
    constexpr COLORREF kKeywordBack = RGB(0, 255, 255);
    constexpr int kKeywordStyle = 1;
    const TestEditWindow edit;
    edit.SendText(wed::SetColoring, wed::kScriptColoring);
    edit.SendRecord(wed::SetStyleBackColor, wed::Color{FALSE, kKeywordBack}, kKeywordStyle);
    // Reserved, call and statement words, then names that only look like them.
    const struct {
        const wchar_t* word;
        bool keyword;
    } kWords[] = {{L"ELSEIF", true},    {L"progma_pack", true}, {L"_debug", true}, {L"Post", true},
                  {L"reference", true}, {L"try", true},         {L"where", true},  {L"pragma_pack", false},
                  {L"elseifs", false},  {L"posted", false},     {L"ll_try", false}};
    for (const auto& [word, keyword] : kWords) {
        edit.SetText(word);
        const POINT inside = PointFrom(PointOf(edit, 0, 2));
        edit.SetCaret(0, 0);
        UpdateWindow(edit.Window());
        EXPECT_EQ(GetPixel(WindowDC(edit.Window()), inside.x, inside.y) == kKeywordBack, keyword) << word;
    }
}

} // namespace
} // namespace kz::test
