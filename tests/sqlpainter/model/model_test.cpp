// The query model's bookkeeping: aliases of repeated tables, output names of selected columns, and release.

#include "sqlpainter/model/aliases.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/unions/unions.h"
#include "tests/sqlpainter/model_fixture.h"

#include <vector>

namespace kz::test {
namespace {

// Adds to the fixture the two things that the alias tests watch and do: the names the tables carry
// now, in list order, and the removal of one table.
class ModelTest : public ModelFixture {
protected:
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(m_context.statement->tables))
            names.emplace_back(table->name);
        return names;
    }

    // Gives the alias back while the entry is still alive and listed, then unlinks it, and frees
    // it last, so that the statement's list is not left pointing at a freed table.
    void Remove(tagPDVTable* table)
    {
        PDV_ReleaseTableAlias(table, &m_context);
        PDV_ListRemove(m_context.statement->tables, table);
        PDV_FreeTable(table, &m_context);
    }
};

TEST_F(ModelTest, RepeatedTablesTakeContiguousAliases)
{
    AddTable(L"emp", {L"id"});
    tagPDVTable* second = AddTable(L"emp", {L"id"});
    AddTable(L"emp", {L"id"});
    // A repeat renames the first copy too: alone it would be plain emp, with company it is emp_a.
    // The table's own name stays in realName.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"emp_a", L"emp_b", L"emp_c"}));
    EXPECT_STREQ(second->realName, L"emp");

    // Removing the middle copy closes the gap: what was emp_c becomes emp_b. Once a single copy is
    // left it needs no suffix and is emp again.
    Remove(second);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"emp_a", L"emp_b"}));
    Remove(static_cast<tagPDVTable*>(PDV_ListFirst(m_context.statement->tables)));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"emp"}));
}

TEST_F(ModelTest, ANestedSelectGivesBackItsAliasesWithoutTakingTheStartingPaintersOnes)
{
    AddTable(L"emp", {L"id"});
    AddTable(L"emp", {L"id"});
    // A message-only window is enough for the starting painter: it only has to carry the outer
    // context as its property, through which callerPainter leads to it.
    HWND starting = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    PDV_SetMainProp(starting, &m_context);
    tagPDVContext nested{};
    PDV_ContextInit(&nested, nullptr);
    // The nested context shares the fixture's heap, so whatever it fails to free shows up in the
    // fixture's block count.
    nested.heap = m_heap;
    nested.statementKind = stmt::NestedSelect;
    nested.callerPainter = starting;
    nested.statement = PDV_NewStatement(stmt::NestedSelect, &nested);
    std::vector<tagPDVTable*> inner;
    // Each entry is resolved before it joins the list. The outer statement already uses emp_a and
    // emp_b, yet the inner copies get the same two names, since the nested select counts its own
    // tables.
    for (int copy = 0; copy < 2; ++copy) {
        inner.push_back(PDV_NewTableEntry(L"emp", &nested));
        EXPECT_EQ(PDV_ResolveTable(inner.back(), &nested), 1);
        PDV_ListAppend(&nested.statement->tables, inner.back(), m_heap);
    }
    EXPECT_STREQ(inner[0]->name, L"emp_a");
    EXPECT_STREQ(inner[1]->name, L"emp_b");
    PDV_ReleaseTableAlias(inner[1], &nested);
    PDV_ListRemove(nested.statement->tables, inner[1]);
    PDV_FreeTable(inner[1], &nested);
    EXPECT_STREQ(inner[0]->name, L"emp");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"emp_a", L"emp_b"})) << "the outer statement keeps its names";
    PDV_RemoveMainProp(starting);
    DestroyWindow(starting);
    // Frees the nested statement along with inner[0], which is still in its list; this has to come
    // before the fixture counts the heap's blocks.
    PDV_ContextFree(&nested);
}

TEST_F(ModelTest, OwnerIsLeftOutOfTheAliasAndTheTwentySeventhCopyIsRefused)
{
    // The suffix is one letter, so 26 copies use up a to z. The owner hr is dropped: the names are
    // emp_a to emp_z.
    for (int copy = 0; copy < 26; ++copy)
        AddTable(L"hr.emp", {L"id"});
    EXPECT_EQ(Names().front(), L"emp_a");
    EXPECT_EQ(Names().back(), L"emp_z");
    // The refused entry was never appended to the statement, so nothing else would free it.
    tagPDVTable* extra = PDV_NewTableEntry(L"hr.emp", &m_context);
    EXPECT_EQ(PDV_ResolveTable(extra, &m_context), 0);
    PDV_FreeTable(extra, &m_context);
}

TEST_F(ModelTest, SelectedColumnsGetUniqueOutputNames)
{
    tagPDVTable* emp = AddTable(L"emp", {L"id"});
    tagPDVTable* dept = AddTable(L"dept", {L"id"});
    Select(Column(emp, L"id"));
    Select(Column(dept, L"id"));
    // Unlike repeated tables, the first column keeps its plain name and only the later one gets a
    // suffix.
    EXPECT_STREQ(Column(emp, L"id")->alias, L"id");
    EXPECT_STREQ(Column(dept, L"id")->alias, L"id_a");
}

TEST_F(ModelTest, ReleaseReachesUnionsNestedSelectsAndTheLinkedSelect)
{
    // The fixture's heap check fails when anything below is left behind or freed twice.
    tagPDVTable* emp = AddTable(L"emp", {L"id", L"name"});
    Select(Column(emp, L"id"));
    // The same column is now in its table's columns, in the selection and in the sort list, yet it
    // must be freed once.
    Order(Column(emp, L"id"), true);
    tagPDVCriterion* criterion = Where(L"emp.id", L"in", L"(select 1)");
    criterion->nested = PDV_NewStatement(stmt::NestedSelect, &m_context);
    tagPDVStatement* member = PDV_NewStatement(stmt::UnionMember, &m_context);
    // A union member with a union of its own makes the release go down more than one level.
    PDV_ListAppend(&member->unions, PDV_NewStatement(stmt::UnionMember, &m_context), m_heap);
    PDV_ListAppend(&m_context.statement->unions, member, m_heap);
    m_context.statement->linked = PDV_NewStatement(stmt::Select, &m_context);
}

// A union may follow the first statement with as many selected columns, pairwise of one type unless either is
// computed; when neither selects any, over the same tables in the same order; without tables, always.
TEST_F(ModelTest, AUnionIsCompatibleByItsSelectedColumnsOrElseByItsTables)
{
    constexpr int kDate = 7;
    constexpr int kNumber = 4;
    tagPDVStatement* first = m_context.statement;
    tagPDVTable* emp = AddTable(L"emp", {L"hired"});
    Column(emp, L"hired")->dataType = kDate;
    Select(Column(emp, L"hired"));
    // Each member is built as the current statement, then kept among the first one's unions to be released.
    const auto member = [&](auto build) {
        // The fixture's helpers write into the context's current statement, so the member takes
        // that place while build runs and the first statement is put back afterwards.
        tagPDVStatement* made = PDV_NewStatement(stmt::UnionMember, &m_context);
        m_context.statement = made;
        build();
        m_context.statement = first;
        PDV_ListAppend(&first->unions, made, m_heap);
        return made;
    };
    // Adds a table with one column of the given type but does not select it; the cases that want
    // it selected pass the result to Select.
    const auto column = [&](const wchar_t* table, int type) {
        tagPDVColumn* made = Column(AddTable(table, {L"c"}), L"c");
        made->dataType = type;
        return made;
    };
    // The first statement selects one date column. A member without tables passes, a date passes
    // and a number fails; count(*) passes because it is computed, though its table's column is a
    // number; two columns against one fail.
    EXPECT_TRUE(PDV_UnionCompatible(first, member([] {})));
    EXPECT_TRUE(PDV_UnionCompatible(first, member([&] { Select(column(L"dept", kDate)); })));
    EXPECT_FALSE(PDV_UnionCompatible(first, member([&] { Select(column(L"dept", kNumber)); })));
    EXPECT_TRUE(PDV_UnionCompatible(first, member([&] {
                                        column(L"dept", kNumber);
                                        Compute(L"count(*)");
                                    })));
    EXPECT_FALSE(PDV_UnionCompatible(first, member([&] {
                                         Select(column(L"dept", kDate));
                                         Compute(L"count(*)");
                                     })));

    // With its selection emptied, the first statement selects nothing either, so the tables
    // decide: emp against emp passes, dept fails, and emp followed by dept fails for the extra
    // table.
    PDV_ListDestroy(&first->selection);
    EXPECT_TRUE(PDV_UnionCompatible(first, member([&] { column(L"emp", kDate); })));
    EXPECT_FALSE(PDV_UnionCompatible(first, member([&] { column(L"dept", kDate); })));
    EXPECT_FALSE(PDV_UnionCompatible(first, member([&] {
                                         column(L"emp", kDate);
                                         column(L"dept", kDate);
                                     })));
}

// What a dialog run by the painter saw of the pointer.
struct PointerSeen {
    int calls = 0;
    LPARAM parameter = 0;
    HCURSOR atStart = nullptr;
    HCURSOR keptAtStart = nullptr;
    // Starts as a value that is no cursor, because null is the expected result and must differ
    // from never having been recorded.
    HCURSOR keptOverDialog = reinterpret_cast<HCURSOR>(-1);
    bool moveOver = false;
};
// The dialog's parameter is taken by the painter context, so the procedure reports through this
// pointer; it must be set before each dialog runs.
PointerSeen* g_seen = nullptr;

// Records everything while the dialog initialises and ends it there, so that no user input is
// needed; 42 is a result the test can recognise.
INT_PTR CALLBACK WatchPointer(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* context = reinterpret_cast<tagPDVContext*>(lParam);
    ++g_seen->calls;
    g_seen->parameter = lParam;
    g_seen->atStart = GetCursor();
    g_seen->keptAtStart = context->savedCursor;
    if (g_seen->moveOver) {
        // Sent, not posted, so that its effect on the saved cursor can be read on the next line.
        SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        g_seen->keptOverDialog = context->savedCursor;
    }
    EndDialog(dialog, 42);
    return TRUE;
}

TEST_F(ModelTest, APainterDialogWaitsWhileItOpensAndGivesThePointerBack)
{
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    for (const bool moveOver : {true, false}) {
        SCOPED_TRACE(moveOver ? "the mouse moves over the dialog" : "the dialog ends untouched");
        PointerSeen seen;
        seen.moveOver = moveOver;
        g_seen = &seen;
        // Each round starts from the cross, which differs from the wait cursor, so that a pointer
        // given back can be told from one left waiting.
        SetCursor(cross);
        EXPECT_EQ(PDV_RunDialog(nullptr, PDV_DIALOG_ALIAS, 0, &WatchPointer, &m_context), 42);
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.parameter, reinterpret_cast<LPARAM>(&m_context)) << "the dialog is given the painter";
        EXPECT_EQ(seen.atStart, wait);
        EXPECT_EQ(seen.keptAtStart, cross);
        if (moveOver) {
            EXPECT_EQ(seen.keptOverDialog, nullptr) << "the mouse over the dialog ends the wait";
        } else {
            EXPECT_EQ(GetCursor(), cross) << "the end of the dialog ends the wait";
        }
        EXPECT_EQ(m_context.savedCursor, nullptr);
    }

    PointerSeen skipped;
    g_seen = &skipped;
    SetCursor(cross);
    // With 1 as the third argument the dialog is not run: the result is 0, the procedure is never
    // called and the pointer stays as it was.
    EXPECT_EQ(PDV_RunDialog(nullptr, PDV_DIALOG_ALIAS, 1, &WatchPointer, &m_context), 0);
    EXPECT_EQ(skipped.calls, 0);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(m_context.savedCursor, nullptr);
    // The pointer must not outlive the local records it was aimed at.
    g_seen = nullptr;
}

// A click in a dialog's marker band, left of its edge control, finds the row at that height.
TEST_F(ModelTest, AClickInTheMarkerBandFindsItsRow)
{
    HWND dialog = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    const auto child = [dialog](int id, int x, int y, int width, int height) {
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, x, y, width, height, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    // The rows get the ids 500, 502 and 504 and the tops 20, 50 and 80, each 20 high. So y 55
    // falls in the second row, 89 in the third, and 45 in the gap between 40 and 50.
    for (int row = 0; row < 3; ++row)
        child(500 + 2 * row, 40, 20 + 30 * row, 100, 20);
    const struct {
        POINT point;
        int row;
    } cases[] = {
        {{10, 25}, 500}, {{10, 55}, 502}, {{29, 89}, 504}, // in the band, at each row's height
        {{10, 45}, 0},                                     // between two rows
        {{30, 25}, 0},                                     // on the edge: no longer in the band
        {{60, 25}, 0},                                     // on the row itself
        {{10, 150}, 0},                                    // below the rows
    };
    EXPECT_EQ(PDV_RowControlAt(dialog, {10, 25}, 500, 2, 504), 0) << "a dialog without the band's edge has none";
    // The edge stands at x 30, so x 29 is the last column of the band.
    child(PDV_ROW_MARKER_EDGE, 30, 0, 2, 200);
    for (const auto& c : cases)
        EXPECT_EQ(PDV_RowControlAt(dialog, c.point, 500, 2, 504), c.row) << c.point.x << "," << c.point.y;
    // A step of 4 from 500 visits only 500 and 504, so the row 502 at this height is passed over.
    EXPECT_EQ(PDV_RowControlAt(dialog, {10, 55}, 500, 4, 504), 0) << "only the ids of the step are rows";
    DestroyWindow(dialog);
}

} // namespace
} // namespace kz::test
