#include "sqlpainter/pages/clause_lists.h"

#include "kz/ravelin/control.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/page_grid.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/tables.h"
#include "support/label.h"
#include "support/text.h"
#include "support/window.h"

#include <windowsx.h>

#include <algorithm>
#include <array>

namespace kz {
namespace {

constexpr int kRowHeight = 18;
constexpr int kDirectionWidth = 56;
constexpr int kMargin = 4;
constexpr wchar_t kAscending[] = L"ASC";
constexpr wchar_t kDescending[] = L"DESC";
constexpr wchar_t kMarkerHidden[] = L"r1.visible=0 r2.visible=0 r3.visible=0";

struct ListIds {
    int source;
    int clause;
    int label;
};

ListIds IdsOf(bool sort)
{
    return sort ? ListIds{PDV_SORT_SOURCE, PDV_SORT_CLAUSE, PDV_SORT_LABEL}
                : ListIds{PDV_GROUP_SOURCE, PDV_GROUP_CLAUSE, PDV_GROUP_LABEL};
}

// Both lists show the same object: a column's name and, in the Sort page's clause list, its direction. Three lines
// across a row boundary mark where a dragged column would go.
std::wstring ListSource(bool clause, bool sort)
{
    std::wstring source = Format(L"ravelin(style=grid)\nheader(height=%d)\ndetail(height=%d)\n"
                                 L"table(column=(type=char(4000) name=name) column=(type=char(4) name=direction))\n",
                                 kRowHeight, kRowHeight);
    const std::wstring heading = LoadText(clause ? PDV_TEXT_HEADING_COLUMN : PDV_TEXT_HEADING_COLUMNS);
    source += Format(L"text(band=header name=name_t text=%s)\n", PDV_SourceText(heading));
    source += L"column(band=detail id=1 name=name x=0 width=200 edit.displayonly=yes)\n";
    if (clause && sort) {
        source +=
            Format(L"text(band=header name=direction_t text=%s)\n", PDV_SourceText(LoadText(PDV_TEXT_HEADING_ORDER)));
        source +=
            Format(L"column(band=detail id=2 name=direction x=200 width=%d edit.displayonly=yes)\n", kDirectionWidth);
    }
    for (const wchar_t* name : {L"r1", L"r2", L"r3"})
        source += Format(L"line(band=header name=%s x1=0 y1=0 x2=0 y2=0 visible=0)\n", name);
    return source;
}

HWND Source(HWND page, bool sort)
{
    return GetDlgItem(page, IdsOf(sort).source);
}

HWND Clause(HWND page, bool sort)
{
    return GetDlgItem(page, IdsOf(sort).clause);
}

ItemList*& ClauseItems(bool sort, tagPDVContext* context)
{
    return sort ? context->statement->orderBy : context->statement->groupBy;
}

int AppendRow(HWND list, const std::wstring& name, const wchar_t* direction)
{
    const int row = static_cast<int>(SendMessageW(list, rvm::InsertRow, 0, 0));
    rve_SetItem(list, row, 1, name.c_str());
    if (direction)
        rve_SetItem(list, row, 2, direction);
    return row;
}

void LayRows(HWND list)
{
    rve_SetColumnRows(list, 1, 1, PDV_GridRows(list), 0, L" ");
}

// The column that a row's text names: a column of the statement's tables, or a selected computed column.
tagPDVColumn* ColumnOfText(const std::wstring& text, bool computed, tagPDVContext* context)
{
    if (text.empty())
        return nullptr;
    if (tagPDVColumn* column = PDV_FindTableColumn(text.c_str(), context))
        return column;
    tagPDVColumn* selected = computed ? PDV_FindSelectedColumn(text.c_str(), context) : nullptr;
    return selected && (selected->flags & column_flag::Computed) ? selected : nullptr;
}

void FillSource(HWND page, bool sort, tagPDVContext* context)
{
    HWND list = Source(page, sort);
    SendMessageW(list, rvm::Reset, 0, 0);
    // A union is sorted by the places of its selected columns: one that is not selected has none to sort on.
    const bool selectedOnly = sort && context->statement->unions;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            if (!selectedOnly || PDV_ListFind(context->statement->selection, column))
                AppendRow(list, PDV_ColumnRefName(column, context), nullptr);
        }
    }
    // A computed column is sorted on by its place in the selection; it is not grouped on.
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->selection)) {
        if (sort && (column->flags & column_flag::Computed))
            AppendRow(list, column->name, nullptr);
    }
    LayRows(list);
}

void Changed(HWND page, bool sort, tagPDVContext* context)
{
    PDV_CommitClauseList(page, sort, context);
    context->structureModified = 1;
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
}

// Where a drag would drop: the list under the pointer (the source first), the row its column would go before and
// the boundary's place among the rows in sight. No list when the pointer is beside both.
struct DropPlace {
    HWND list = nullptr;
    int row = 0;
    int markerY = 0; // in the object's rows, from the top of the header band
};

DropPlace HitTest(HWND page, bool sort, POINT screen)
{
    for (HWND list : {Source(page, sort), Clause(page, sort)}) {
        const RECT bounds = ScreenRect(list);
        if (!PtInRect(&bounds, screen))
            continue;
        POINT point = screen;
        ScreenToClient(list, &point);
        const int header = PDV_GridNumber(list, L"ravelin.header.height", kRowHeight);
        const int height = std::max(PDV_GridNumber(list, L"ravelin.detail.height", kRowHeight), 1);
        const int first = PDV_GridNumber(list, L"ravelin.firstrowonpage", 0);
        const int last = PDV_GridNumber(list, L"ravelin.lastrowonpage", 0);
        if (first == 0)
            return {list, 1, header};
        // A half row rounds to the nearer boundary; below the last row, after it.
        int rows = (std::max<int>(point.y - header, 0) + height / 2) / height;
        if (last + 1 < first + rows)
            rows = last - first + 1;
        return {list, first + rows, header + (first - 1 + rows) * height};
    }
    return {};
}

void ShowMarker(HWND list, const DropPlace* place)
{
    if (!place) {
        PDV_GridModify(list, kMarkerHidden);
        return;
    }
    const int y = place->markerY;
    PDV_GridModify(list, Format(L"r1.visible=1 r2.visible=1 r3.visible=1 r1.y1=%d r1.y2=%d r2.y1=%d r2.y2=%d "
                                L"r3.y1=%d r3.y2=%d",
                                y, y, y - 1, y - 1, y + 1, y + 1));
}

// The Sort page marks the place in whichever list is under the pointer, the Group page only in its clause list.
void TrackDrag(HWND page, bool sort, POINT screen)
{
    const DropPlace place = HitTest(page, sort, screen);
    for (HWND list : {Source(page, sort), Clause(page, sort)}) {
        const bool marked = place.list == list && (sort || list == Clause(page, sort));
        ShowMarker(list, marked ? &place : nullptr);
    }
}

void StartDrag(HWND page, bool sort, int id, tagPDVContext* context)
{
    HWND list = GetDlgItem(page, id);
    const int row = static_cast<int>(SendMessageW(list, rvm::GetClickedRow, 0, 0));
    if (row <= 0)
        return;
    context->dragSourceId = id;
    context->dragData = reinterpret_cast<void*>(static_cast<INT_PTR>(row));
    SendMessageW(list, rvm::SelectRow, 1, row);
    rve_SetCursorForHitTest(list, HTCLIENT, 0);
    SetCapture(page);
    context->dragActive = 1;
    TrackDrag(page, sort, PointFrom(GetMessagePos()));
}

void EndDrag(HWND page, bool sort, tagPDVContext* context)
{
    context->dragActive = 0;
    for (HWND list : {Source(page, sort), Clause(page, sort)}) {
        SendMessageW(list, rvm::SelectRow, 0, 0);
        ShowMarker(list, nullptr);
    }
}

// A column from the source goes before the row; one of that name already in the clause moves there.
void PutInClause(HWND page, bool sort, const std::wstring& name, int before)
{
    HWND clause = Clause(page, sort);
    int found = PDV_GridFindText(clause, 1, name);
    const int count = PDV_GridRows(clause);
    const int row = static_cast<int>(SendMessageW(clause, rvm::InsertRow, 0, before > count ? 0 : before));
    if (found >= row)
        ++found;
    rve_SetItem(clause, row, 1, name.c_str());
    rve_SetItem(clause, row, 2, kAscending);
    if (found)
        SendMessageW(clause, rvm::DeleteRow, 0, found);
}

void Drop(HWND page, bool sort, tagPDVContext* context)
{
    if (!context->dragActive)
        return;
    if (GetCapture() == page)
        ReleaseCapture();
    EndDrag(page, sort, context);
    const int dragged = static_cast<int>(reinterpret_cast<INT_PTR>(context->dragData));
    const bool fromClause = context->dragSourceId == IdsOf(sort).clause;
    HWND clause = Clause(page, sort);
    const DropPlace place = HitTest(page, sort, PointFrom(GetMessagePos()));
    bool changed = false;
    if (place.list == clause && fromClause) {
        if (place.row != dragged && place.row != dragged + 1)
            changed = rve_RowsMove(clause, dragged, dragged, place.row);
    } else if (place.list == clause) {
        const std::wstring name = PDV_GridText(Source(page, sort), dragged, 1);
        if (!name.empty()) {
            PutInClause(page, sort, name, place.row);
            changed = true;
        }
    } else if (fromClause) {
        SendMessageW(clause, rvm::DeleteRow, 0, dragged);
        changed = true;
    }
    if (!changed)
        return;
    LayRows(clause);
    Changed(page, sort, context);
}

// A double click moves a column across: from the source to the end of the clause, out of the clause.
void MoveAcross(HWND page, bool sort, int id, tagPDVContext* context)
{
    if (context->dragActive) {
        if (GetCapture() == page)
            ReleaseCapture();
        EndDrag(page, sort, context);
    }
    HWND list = GetDlgItem(page, id);
    const int row = static_cast<int>(SendMessageW(list, rvm::GetClickedRow, 0, 0));
    if (row <= 0)
        return;
    HWND clause = Clause(page, sort);
    if (id == IdsOf(sort).clause)
        SendMessageW(clause, rvm::DeleteRow, 0, row);
    else
        PutInClause(page, sort, PDV_GridText(list, row, 1), PDV_GridRows(clause) + 1);
    LayRows(clause);
    Changed(page, sort, context);
}

// A click on a sort row's direction switches it, and the statement's sort with it, at once.
void ToggleDirection(HWND page, tagPDVContext* context)
{
    HWND clause = Clause(page, true);
    SendMessageW(clause, rvm::AcceptText, 0, 0);
    const int row = static_cast<int>(SendMessageW(clause, rvm::GetClickedRow, 0, 0));
    if (row <= 0)
        return;
    const bool wasAscending = PDV_GridText(clause, row, 2).starts_with(L'A');
    rve_SetItem(clause, row, 2, wasAscending ? kDescending : kAscending);
    const std::wstring name = PDV_GridText(clause, row, 1);
    if (tagPDVColumn* column = PDV_FindOrderColumn(name.c_str(), context))
        column->sortOrder = wasAscending ? sort_order::Descending : sort_order::Ascending;
    context->structureModified = 1;
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
}

void OnListNotification(HWND page, bool sort, int id, UINT code, tagPDVContext* context)
{
    const ListIds ids = IdsOf(sort);
    if (id != ids.source && id != ids.clause)
        return;
    if (code == rvn::DoubleClicked) {
        MoveAcross(page, sort, id, context);
        return;
    }
    if (code != rvn::RowPressed || context->dragActive)
        return;
    const int column = static_cast<int>(SendMessageW(GetDlgItem(page, id), rvm::GetClickedColumn, 0, 0));
    if (sort && id == ids.clause && column > 1)
        ToggleDirection(page, context);
    else
        StartDrag(page, sort, id, context);
}

} // namespace

void PDV_CreateClauseLists(HWND page, bool sort, tagPDVContext* context)
{
    const ListIds ids = IdsOf(sort);
    HFONT font = context->tableFont ? context->tableFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND label = CreateWindowExW(0, LabelClass(), LoadText(sort ? PDV_TEXT_SORT_LABEL : PDV_TEXT_GROUP_LABEL).c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, page,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids.label)), ThisModule(), nullptr);
    SendMessageW(label, WM_SETFONT, AsParam(font), FALSE);
    PDV_CreatePageGrid(page, ids.source, ListSource(false, sort));
    PDV_CreatePageGrid(page, ids.clause, ListSource(true, sort));
}

void PDV_FillClauseLists(HWND page, bool sort, tagPDVContext* context)
{
    HWND clause = Clause(page, sort);
    SendMessageW(clause, WM_SETREDRAW, FALSE, 0);
    SendMessageW(Source(page, sort), WM_SETREDRAW, FALSE, 0);
    FillSource(page, sort, context);
    SendMessageW(clause, rvm::Reset, 0, 0);
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(ClauseItems(sort, context))) {
        const std::wstring name = PDV_ColumnRefName(column, context);
        if (sort)
            AppendRow(clause, name, column->sortOrder == sort_order::Ascending ? kAscending : kDescending);
        else if (!PDV_GridFindText(clause, 1, name))
            AppendRow(clause, name, nullptr);
    }
    LayRows(clause);
    for (HWND list : {Source(page, sort), clause}) {
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
}

void PDV_LayoutClauseLists(HWND page, bool sort, const RECT& inside, tagPDVContext* context)
{
    const ListIds ids = IdsOf(sort);
    const int width = std::max(0, static_cast<int>(inside.right - inside.left));
    const int height = std::max(0, static_cast<int>(inside.bottom - inside.top));
    const int half = std::max(1, (width - kMargin) / 2);
    const int label = PDV_CharUnit(context) + kMargin;
    const int below = std::max(1, height - label);
    MoveWindow(GetDlgItem(page, ids.label), inside.left, inside.top, width, label, TRUE);
    MoveWindow(Source(page, sort), inside.left, inside.top + label, half, below, TRUE);
    MoveWindow(Clause(page, sort), inside.left + half + kMargin, inside.top + label, half, below, TRUE);
    // The names take the width that the direction leaves, less the scroll bar's.
    const int room = std::max(1, half - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL));
    PDV_GridModify(Source(page, sort), Format(L"#1.width=%d", room));
    PDV_GridModify(Clause(page, sort), Format(L"#1.width=%d", std::max(1, room - (sort ? kDirectionWidth : 0))));
    if (sort)
        PDV_GridModify(Clause(page, sort), Format(L"#2.x=%d", std::max(1, room - kDirectionWidth)));
}

void PDV_CommitClauseList(HWND page, bool sort, tagPDVContext* context)
{
    HWND clause = Clause(page, sort);
    SendMessageW(clause, rvm::AcceptText, 0, 0);
    ItemList*& items = ClauseItems(sort, context);
    PDV_ListDestroy(&items);
    for (int row = 1; row <= PDV_GridRows(clause); ++row) {
        // Rows that name nothing any more are left out.
        tagPDVColumn* column = ColumnOfText(PDV_GridText(clause, row, 1), sort, context);
        if (!column || PDV_ListFind(items, column))
            continue;
        PDV_ListAppend(&items, column, context->heap);
        if (sort) {
            const std::wstring direction = PDV_GridText(clause, row, 2);
            const bool descending = !direction.empty() && (direction.front() == L'D' || direction.front() == L'd');
            column->sortOrder = descending ? sort_order::Descending : sort_order::Ascending;
        }
    }
}

bool PDV_ClauseListsMessage(HWND page, bool sort, UINT message, WPARAM wParam, LPARAM lParam, tagPDVContext* context,
                            LRESULT* result)
{
    *result = 0;
    switch (message) {
    case WM_COMMAND: OnListNotification(page, sort, LOWORD(wParam), HIWORD(wParam), context); return true;
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
        if (!context->dragActive)
            return false;
        SetCursor(context->dragCursor ? context->dragCursor : LoadCursorW(nullptr, IDC_ARROW));
        if (message == WM_MOUSEMOVE)
            TrackDrag(page, sort, PointFrom(GetMessagePos()));
        *result = 1;
        return true;
    case WM_LBUTTONUP: Drop(page, sort, context); return true;
    case WM_CAPTURECHANGED:
        if (context->dragActive && reinterpret_cast<HWND>(lParam) != page)
            EndDrag(page, sort, context);
        return false;
    default: return false;
    }
}

} // namespace kz
