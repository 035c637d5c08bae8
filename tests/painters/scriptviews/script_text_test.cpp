// The stored form of scripts, undo steps, and the script view's saved state and geometry.
#include <gtest/gtest.h>

#include "painters/scriptviews/script_text.h"
#include "painters/scriptviews/view/pane_geometry.h"
#include "painters/scriptviews/view/text_change.h"
#include "painters/scriptviews/view/view_state.h"

namespace kz {
namespace {

TEST(ScriptText, HeadersSpellOutThePrototype)
{
    ScriptPrototype prototype{L"f", L"integer", Access::Private, {{L"a", L"long", PassBy::Reference}}};
    // The body starts right behind the semicolon of the header, and the stored form ends its lines
    // with \r\n. An argument's way of passing is written before its type.
    EXPECT_EQ(ComposeFunctionScript(prototype, false, L"return 1"),
              L"private function integer f (ref long a);return 1\r\nend function\r\n");
    // The flag after the prototype picks the kind of header. With true the return type and
    // arguments follow "event type"; with false only the name is written, below with its control
    // and the call of the ancestor's script. Neither form shows the access.
    EXPECT_EQ(ComposeEventScript({prototype, true}, L"x"), L"event type integer f(ref long a);x\r\nend event\r\n");
    EXPECT_EQ(ComposeEventScript({prototype, false, L"cb_1", true}, L"x"),
              L"event cb_1::f;call super::f;x\r\nend event\r\n");

    // The "(None)" choice turns the function into a subroutine, and the true passed below writes
    // "global" in place of the access. Array brackets stay with the argument's name.
    prototype = {L"g", kNoneChoice, Access::Public, {{L"s[]", L"string", PassBy::ReadOnly}}, L"n_error"};
    EXPECT_EQ(ComposeFunctionScript(prototype, true, L""),
              L"global subroutine g (readonly string s[]) throws n_error;\r\nend subroutine\r\n");
    EXPECT_EQ(ComposeSection(SectionKind::InstanceVariables, L"long il_a"),
              L"type variables\r\nlong il_a\r\nend variables");
}

TEST(ScriptText, BodiesComeBackAsTheyWereTyped)
{
    // These bodies hold what could be taken for the wrapper: a semicolon like the one that ends
    // the header, "end event" in a comment, empty lines at both ends, a blank at the end, and
    // nothing at all.
    for (const std::wstring body : {L"", L"a = 1; b = 2", L"\r\n\tx\r\n\r\n", L"// end event", L"x = \"end\" "}) {
        SCOPED_TRACE(::testing::PrintToString(body));
        EXPECT_EQ(StripSectionWrapper(ComposeFunctionScript({L"f"}, false, body)), body);
        EXPECT_EQ(StripSectionWrapper(ComposeSection(SectionKind::SharedVariables, body)), body);
        for (const bool extends : {false, true}) {
            // Read back as an inherited object's event in both rounds, so `extends` alone decides
            // whether there is a call to take off.
            const std::wstring stored = ComposeEventScript({{L"open"}, false, L"", extends}, body);
            EXPECT_EQ(ExtractScriptBody(stored, true).text, body);
            EXPECT_EQ(ExtractScriptBody(stored, true).callsAncestor, extends);
        }
    }
}

TEST(ScriptText, ImportedSourceLosesNothing)
{
    // Imported lines may end with \n alone, and the end of the body has to be found all the same.
    EXPECT_EQ(ExtractScriptBody(L"event open;x = 12\nend event\n", false).text, L"x = 12");
    // None of these has a header closed by a semicolon, so there is no body to find and the result
    // is empty text.
    for (const wchar_t* damaged : {L"", L" ", L"end", L"event open"})
        EXPECT_EQ(StripSectionWrapper(damaged), L"");
}

// The call of the ancestor's script is known by its shape on the header line, whatever it names, and only in an
// inherited object's event.
TEST(ScriptText, TheAncestorCallIsTakenOffTheHeaderLine)
{
    const struct {
        const wchar_t* stored;
        bool inherited;
        const wchar_t* body;
        // Kept apart from `body`, because the two can differ. In an object that is not inherited
        // the call stays in the text while the flag is still true, and an inherited event without
        // stored text counts as calling its ancestor.
        bool calls;
    } kCases[] = {
        {L"event cb_1::clicked;call super::clicked;x = 1\r\nend event\r\n", true, L"x = 1", true},
        {L"event open;call super::close;x\r\nend event\r\n", true, L"x", true},
        {L"event open;call w_base::open ;x\r\nend event\r\n", true, L"x", true},
        {L"event open;x = 1\r\nend event\r\n", true, L"x = 1", false},
        {L"event open;Call super::open;x\r\nend event\r\n", true, L"Call super::open;x", false},
        {L"event open;call super::open\r\nx;\r\nend event\r\n", true, L"call super::open\r\nx;", false},
        {L"event open;call super::open;x\r\nend event\r\n", false, L"call super::open;x", true},
        {L"", true, L"", true},
    };
    for (const auto& [stored, inherited, body, calls] : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(stored)));
        const EventBody extracted = ExtractScriptBody(stored, inherited);
        EXPECT_EQ(extracted.text, body);
        EXPECT_EQ(extracted.callsAncestor, calls);
    }
}

// A function's "(None)" is any case; an event's only as spelled.
TEST(ScriptText, OnlyAFunctionReadsNoneInAnyCase)
{
    // The return type is spelled in lower case on purpose; kNoneChoice has a capital N.
    const ScriptPrototype prototype{L"ue_go", L"(none)", Access::Protected, {}, L"n_a,n_b"};
    EXPECT_EQ(ComposeFunctionScript(prototype, false, L"x"),
              L"protected subroutine ue_go () throws n_a,n_b;x\r\nend subroutine\r\n");
    // Here "(none)" is written out as if it were a type, while the exact spelling in the next
    // check leaves the type out.
    EXPECT_EQ(ComposeEventScript({prototype, true}, L"x"), L"event type (none) ue_go();x\r\nend event\r\n");
    EXPECT_EQ(ComposeEventScript({{L"ue_go", kNoneChoice}, true}, L"x"), L"event ue_go();x\r\nend event\r\n");
}

TEST(ScriptText, OnlyTheWholeWordVoidMeansNoReturnType)
{
    EXPECT_EQ(ShownReturnType(L"void"), kNoneChoice);
    // The name ends in the letters "void", so a search inside the word would wrongly show it as
    // returning nothing.
    EXPECT_EQ(ShownReturnType(L"n_avoid"), L"n_avoid");
}

TEST(ScriptText, AChangeOfCaseAloneLeavesThePrototypeTheSame)
{
    const ScriptPrototype base{L"of_total", L"long", Access::Public, {{L"al_count", L"long"}}, L"exception", L""};
    struct Case {
        const char* what;
        // Alters one field of the copy it is given. None of the lambdas below captures anything,
        // so a plain function pointer can hold them.
        void (*change)(ScriptPrototype&);
        bool same;
    };
    const Case cases[] = {
        {"name case", [](ScriptPrototype& p) { p.name = L"OF_Total"; }, true},
        {"return type case", [](ScriptPrototype& p) { p.returnType = L"Long"; }, true},
        {"argument case",
         [](ScriptPrototype& p) {
             p.arguments[0] = {L"AL_Count", L"LONG"};
         },
         true},
        {"throws case", [](ScriptPrototype& p) { p.throws = L"Exception"; }, true},
        {"name", [](ScriptPrototype& p) { p.name = L"of_sum"; }, false},
        {"pass by", [](ScriptPrototype& p) { p.arguments[0].passBy = PassBy::Reference; }, false},
        {"access", [](ScriptPrototype& p) { p.access = Access::Private; }, false},
        {"event id", [](ScriptPrototype& p) { p.eventId = L"pbm_custom01"; }, false},
    };
    for (const Case& test : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        ScriptPrototype changed = base;
        test.change(changed);
        EXPECT_EQ(IsSamePrototype(base, changed), test.same) << test.what;
    }
}

TEST(TextChange, TurnsOneTextIntoTheOtherAndBack)
{
    // In "aaa" and "abab" the change could be placed at more than one position. The last pair
    // shares its first surrogate and differs in the second, so a change cut down to the differing
    // unit would start in the middle of a character.
    const std::pair<std::wstring, std::wstring> cases[] = {{L"", L"abc"},          {L"aaa", L"aa"},
                                                           {L"if a", L"if\r\n a"}, {L"a\r\nb", L"a\r\n\r\nb"},
                                                           {L"abab", L"ab"},       {L"\U0001F600", L"\U0001F601"}};
    for (const auto& [before, after] : cases) {
        const TextChange change = TextChange::Between(before, after);
        // A change fits where the text it removes really stands at its position, so the reversed
        // change is tried on the later text.
        ASSERT_TRUE(change.Fits(before) && change.Reversed().Fits(after));
        EXPECT_EQ(std::wstring(before).replace(change.position, change.removed.size(), change.inserted), after);
        // An insertion that starts with \n or a low surrogate would split a line end or a
        // character. When nothing is inserted, index 0 reads the string's terminating null, which
        // is neither.
        EXPECT_FALSE(change.inserted.starts_with(L'\n') || IS_LOW_SURROGATE(change.inserted[0]));
    }
    // The change removes "b" at position 1, where this text has an "x", so it may not be applied
    // here.
    EXPECT_FALSE(TextChange::Between(L"abc", L"ac").Fits(L"axc"));
}

TEST(ScriptViewState, ReadsWhatItWritesAndSurvivesDamage)
{
    EXPECT_EQ(ScriptViewState::Parse(L"40%40%20 25 33 1 2 0")->Format(), L"40%40%20 25 33 1 2 0");
    // The shares are brought into the range 0 to 100, so 900 becomes 100 and -4 becomes 0. The two
    // values missing at the end are filled in as 0 and 1.
    EXPECT_EQ(ScriptViewState::Parse(L"40%40%20 900 -4 0")->Format(), L"40%40%20 100 0 0 0 1");
    // A word where a number belongs gives no state at all, not one made of defaults.
    EXPECT_FALSE(ScriptViewState::Parse(L"40%40%20 x"));
}

TEST(PaneGeometry, PanesNeverOverlap)
{
    // At 80 and at 100 the two panes together ask for more than the whole height, so the shares
    // cannot both be granted. The editor may shrink to nothing, but its bottom may not come above
    // its top.
    for (const int percent : {0, 33, 80, 100}) {
        PaneShare prototype{true, percent};
        PaneShare errors{true, percent};
        const PaneGeometry panes = ArrangePanes({0, 0, 600, 424}, 24, prototype, errors);
        EXPECT_LE(panes.prototype.bottom, panes.editor.top);
        EXPECT_LE(panes.editor.top, panes.editor.bottom);
        EXPECT_LE(panes.editor.bottom, panes.errorSplitter.top);
    }
}

// A dragged splitter's share is reckoned in single precision, as a hundred over the times its height goes into the
// space below the drop-down lists, and cut towards zero.
TEST(PaneGeometry, ASplittersShareIsCutTowardsZero)
{
    // The 24 pixels of lists leave 100 for the panes, so an exact share would equal the height.
    // For 45 the sum is 100 / (100 / 45), which falls just short of 45 in single precision and is
    // cut to 44; for 50 it is exact.
    const RECT client{0, 0, 600, 124};
    const std::pair<int, int> kShares[] = {{45, 44}, {90, 89}, {50, 50}, {33, 33}, {0, 0}, {100, 100}};
    for (const auto& [height, share] : kShares)
        EXPECT_EQ(ShareOfHeight(client, 24, height), share) << height;
}

TEST(PaneGeometry, ThePopupListStaysOnTheScreenAndOffTheLine)
{
    // Fifty rows of 16 pixels need 800, more than the screen's 700, so the list cannot be shown at
    // full length.
    const PopupMetrics list{50, 16, 300, 4};
    const RECT screen{0, 0, 1000, 700};
    // The list starts just under the line: 100 for the caret and 15 for the line's height.
    EXPECT_EQ(PlacePopupList(list, {100, 100}, 15, screen).top, 115);
    const RECT inCorner = PlacePopupList(list, {950, 660}, 15, screen);
    // Below the line at 660 hardly any room is left, so the list opens upwards and ends where the
    // line begins. At 950 a width of 300 would pass the edge, so its right side is moved to 1000.
    EXPECT_EQ(inCorner.bottom, 660);
    EXPECT_EQ(inCorner.right, 1000);
}

// Rows of 16 pixels below a line of 16; room is counted in whole rows, with 4 pixels of frame.
TEST(PaneGeometry, PasteAndCompletionListsEachHaveTheirOwnPlacement)
{
    const struct {
        int rowsBelow;
        int rowsAbove;
        bool completion;
        // Where a paste list has two rows of room on both sides it still shows three, more than
        // fit. A completion list with one below and two above takes the two.
        int shown;
        bool opensUp;
    } kCases[] = {
        {10, 30, false, 10, false}, {10, 30, true, 10, false}, // room below
        {4, 30, false, 4, false},   {4, 30, true, 10, true},   // a paste list keeps to the line
        {2, 30, false, 10, true},   {2, 30, true, 10, true},
        {2, 2, false, 3, false},    {1, 2, true, 2, true}, // no room either way
        {6, 5, true, 6, false},
    };
    for (const auto& [rowsBelow, rowsAbove, completion, shown, opensUp] : kCases) {
        SCOPED_TRACE(testing::Message() << rowsBelow << " below, " << rowsAbove << " above, completion " << completion);
        // There are twelve rows to show, but even with room for thirty above, no case expects more
        // than ten.
        const PopupMetrics list{12, 16, 300, 4, completion};
        // Leaves exactly the wanted rows and a frame on each side of the caret's line. With 4
        // below and 30 above, the line runs from 484 to 500 and the bounds end at 568.
        const RECT bounded{0, 0, 1000, 16 * rowsAbove + 4 + 16 + 16 * rowsBelow + 4};
        const POINT caret{100, 16 * rowsAbove + 4};
        const RECT placed = PlacePopupList(list, caret, 16, bounded);
        // Takes off the frame and divides by the row's height, which turns the rectangle back into
        // a count of rows.
        EXPECT_EQ((placed.bottom - placed.top - 4) / 16, shown);
        EXPECT_EQ(placed.top < caret.y, opensUp);
    }
}

} // namespace
} // namespace kz
