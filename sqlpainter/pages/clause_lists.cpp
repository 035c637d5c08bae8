#include "sqlpainter/pages/clause_lists.h"

#include "kz/ravelin/control.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/page_grid.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/tables.h"
#include "support/handles.h"
#include "support/label.h"
#include "support/text.h"
#include "support/window.h"

#include <windowsx.h>

#include <algorithm>
#include <array>

namespace kz {
namespace {

// The lists' objects count in thousandths of an inch; a row is 166 of them.
constexpr int kRowUnits = 166;
constexpr int kHalfRowUnits = 83;
constexpr int kMarkMargin = 52;   // the end marks reach this far above the row boundary
constexpr int kMarkEndRight = 41; // and the right one sits this far from the list's right edge
constexpr int kDirectionUnits = 600;
constexpr int kNameUnits = 2400; // the Group page sets no widths: its names take this
constexpr wchar_t kAscending[] = L"ASC";
constexpr wchar_t kDescending[] = L"DESC";
constexpr wchar_t kMarkerHidden[] = L"r1.visible=0 r2.visible=0 r3.visible=0";
constexpr wchar_t kMarkerAndDirectionHidden[] = L"r1.visible=0 r2.visible=0 r3.visible=0 #2.visible=0";
constexpr wchar_t kMarkerShown[] = L"r1.visible=1 r2.visible=1 r3.visible=1 r1.y=%ld r2.y=%ld r3.y=%ld";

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

// The lists' objects: the Sort page's source list has the column's name alone; the order list, and both lists of the
// Group page, the name and its direction. The insertion marker is a bar across the row boundary (r1) with a mark at
// each end (r2, r3), placed by the page; the header band has no height, so the rows start at the top.
std::wstring ListSource(bool withDirection)
{
    std::wstring source = Format(L"ravelin(style=grid units=2)\nheader(height=0)\ndetail(height=%d)\n"
                                 L"table(column=(type=char(4000) name=name)%s)\n",
                                 kRowUnits, withDirection ? L" column=(type=char(4) name=direction)" : L"");
    source += Format(L"column(band=detail id=1 name=name x=0 width=%d edit.displayonly=yes)\n", kNameUnits);
    if (withDirection)
        source += Format(L"column(band=detail id=2 name=direction x=%d width=%d alignment=2 edit.displayonly=yes)\n",
                         kNameUnits, kDirectionUnits);
    source += L"rectangle(band=header name=r1 x=0 y=0 width=1000 height=21 pen.width=1 brush.color=0 visible=0)\n";
    for (const wchar_t* name : {L"r2", L"r3"})
        source += Format(L"rectangle(band=header name=%s x=0 y=0 width=%d height=%d pen.width=1 brush.color=0 "
                         L"visible=0)\n",
                         name, kMarkEndRight, 2 * kMarkMargin);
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

int PixelsPerInch(HWND control, int axis)
{
    const WindowDC dc(control);
    const int perInch = dc ? GetDeviceCaps(dc, axis) : 0;
    return perInch > 0 ? perInch : 96;
}

long Thousandths(int pixels, int perInch)
{
    return MulDiv(pixels, 1000, perInch);
}

// A width that the object does not give counts as 1.
long ColumnWidth(HWND list, const wchar_t* property)
{
    const long width = PDV_GridNumber(list, property, 1);
    return width > 0 ? width : 1;
}

// The marker spans the clause list; its right end mark stands a little inside the right edge.
void SizeMarker(HWND clause)
{
    const long width = Thousandths(Width(ClientRect(clause)), PixelsPerInch(clause, LOGPIXELSY));
    PDV_GridModify(clause, Format(L"r1.width=%ld r3.x=%ld", width,
                                  1000 / PixelsPerInch(clause, LOGPIXELSY) + width - kMarkEndRight));
}

void SetRedraw(HWND page, bool sort, bool on)
{
    for (HWND list : {Source(page, sort), Clause(page, sort)}) {
        SendMessageW(list, WM_SETREDRAW, on ? TRUE : FALSE, 0);
        if (on)
            InvalidateRect(list, nullptr, TRUE);
    }
}

void Commit(HWND page, bool sort, tagPDVContext* context)
{
    if (sort)
        PDV_SortPageCommit(page, context);
    else
        PDV_GroupPageCommit(page, context);
}

void MarkChanged(HWND page, bool sort, tagPDVContext* context)
{
    Commit(page, sort, context);
    context->structureModified = 1;
    PDV_DesignChanged(context);
}

// Where a drag would drop: the list under the pointer (the source first), the row its column would go before and
// the marker's boundary among the rows in sight. No list when the pointer is beside both.
struct DropPlace {
    HWND list = nullptr;
    int row = 0;
    long offset = 0; // rows from the first row in sight to the boundary
};

DropPlace HitTest(HWND page, bool sort, POINT screen)
{
    for (HWND list : {Source(page, sort), Clause(page, sort)}) {
        POINT point = screen;
        ScreenToClient(list, &point);
        const RECT client = ClientRect(list);
        if (!PtInRect(&client, point))
            continue;
        const int first = PDV_GridNumber(list, L"RAVELIN.FIRSTROWONPAGE", 0);
        const int last = PDV_GridNumber(list, L"RAVELIN.LASTROWONPAGE", 0);
        if (first == 0)
            return {list, 1, 0};
        // A half row rounds to the nearer boundary; below the last row, after it.
        long rows = (Thousandths(point.y, PixelsPerInch(list, LOGPIXELSY)) + kHalfRowUnits) / kRowUnits;
        if (last + 1 < first + rows)
            rows = last - first + 1;
        return {list, first + static_cast<int>(rows), rows};
    }
    return {};
}

void ShowMarker(HWND list, const DropPlace* place)
{
    if (!place) {
        PDV_GridModify(list, kMarkerHidden);
        return;
    }
    const long y = place->offset * kRowUnits;
    PDV_GridModify(list, Format(kMarkerShown, y, y - kMarkMargin, y - kMarkMargin));
}

// The Sort page marks the place in whichever list is under the pointer, the Group page only in its clause list.
DropPlace TrackDrag(HWND page, bool sort, POINT screen)
{
    const DropPlace place = HitTest(page, sort, screen);
    for (HWND list : {Source(page, sort), Clause(page, sort)}) {
        const bool marked = place.list == list && (sort || list == Clause(page, sort));
        ShowMarker(list, marked ? &place : nullptr);
    }
    return place;
}

void StartDrag(HWND page, bool sort, int id, tagPDVContext* context)
{
    HWND list = GetDlgItem(page, id);
    context->dragSourceId = id;
    const int row = static_cast<int>(SendMessageW(list, rvm::GetClickedRow, 0, 0));
    context->dragData = reinterpret_cast<void*>(static_cast<INT_PTR>(row));
    if (row <= 0)
        return;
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
    if (sort)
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
        if (place.row != dragged)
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
    PDV_GridModify(clause, kMarkerHidden);
    // The Sort page stores and lays itself out again only after a change; the Group page always stores.
    if (sort && !changed)
        return;
    LayRows(clause);
    if (changed)
        MarkChanged(page, sort, context);
    else
        Commit(page, sort, context);
    if (sort)
        PDV_SortPageLayout(page, context);
}

// A click on an order row's direction: the model follows the value the click switches to, at once.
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
    PDV_DesignChanged(context);
}

// The Group page's source never offers a name with an apostrophe: its own find expression could not quote it.
bool Groupable(const std::wstring& name)
{
    return name.find(L'\'') == std::wstring::npos;
}

void PDV_SortButtonDown(HWND page, int id, tagPDVContext* context)
{
    const int column = static_cast<int>(SendMessageW(GetDlgItem(page, id), rvm::GetClickedColumn, 0, 0));
    if (id == PDV_SORT_CLAUSE && column > 1)
        ToggleDirection(page, context);
    else
        StartDrag(page, true, id, context);
}

void PDV_GroupDragStart(int id, tagPDVContext* context, HWND page)
{
    const int column = static_cast<int>(SendMessageW(GetDlgItem(page, id), rvm::GetClickedColumn, 0, 0));
    if (id == PDV_GROUP_CLAUSE && column > 1)
        return;
    StartDrag(page, false, id, context);
}

void OnListNotification(HWND page, bool sort, int id, UINT code, tagPDVContext* context)
{
    const ListIds ids = IdsOf(sort);
    if (id != ids.source && id != ids.clause)
        return;
    if (context->dragActive)
        return;
    if (code != rvn::RowPressed)
        return;
    if (sort)
        PDV_SortButtonDown(page, id, context);
    else
        PDV_GroupDragStart(id, context, page);
}

} // namespace

// Sort page: every column of the tables, then the selected computed columns.
void PDV_SortFillSource(HWND page, tagPDVContext* context)
{
    HWND list = Source(page, true);
    SendMessageW(list, rvm::Reset, 0, 0);
    // A union is sorted by the places of its selected columns: one that is not selected has none to sort on.
    const bool selectedOnly = context->statement->unions != nullptr;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            if (!selectedOnly || PDV_ListFind(context->statement->selection, column))
                AppendRow(list, PDV_QualifiedColumnName(column, context), nullptr);
        }
    }
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->selection)) {
        if (column->flags & column_flag::Computed)
            AppendRow(list, column->name, nullptr);
    }
    LayRows(list);
}

// Order rows whose text is no longer a source row go, from the last to the first.
void PDV_SortDropMissing(HWND page, tagPDVContext* context)
{
    HWND source = Source(page, true);
    HWND clause = Clause(page, true);
    bool dropped = false;
    for (int row = PDV_GridRows(clause); row >= 1; --row) {
        if (!PDV_GridFindText(source, 1, PDV_GridText(clause, row, 1))) {
            SendMessageW(clause, rvm::DeleteRow, 0, row);
            dropped = true;
        }
    }
    if (dropped)
        PDV_SortPageLayout(page, context);
}

// Group page: the tables' columns that the list does not hold yet are appended; computed columns are not grouped on.
void PDV_GroupFillSource(HWND page, tagPDVContext* context)
{
    HWND list = Source(page, false);
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            const std::wstring name = PDV_QualifiedColumnName(column, context);
            if (Groupable(name) && !PDV_GridFindText(list, 1, name))
                AppendRow(list, name, nullptr);
        }
    }
    LayRows(list);
}

// Source rows that name no column of the tables go, with the group row of the same text.
void PDV_GroupDropMissing(HWND page, tagPDVContext* context)
{
    HWND source = Source(page, false);
    HWND clause = Clause(page, false);
    bool dropped = false;
    for (int row = PDV_GridRows(source); row >= 1; --row) {
        const std::wstring text = PDV_GridText(source, row, 1);
        if (PDV_FindTableColumn(text.c_str(), context))
            continue;
        if (const int grouped = PDV_GridFindText(clause, 1, text))
            SendMessageW(clause, rvm::DeleteRow, 0, grouped);
        SendMessageW(source, rvm::DeleteRow, 0, row);
        dropped = true;
    }
    if (dropped) {
        LayRows(source);
        LayRows(clause);
    }
}

void PDV_CreateClauseLists(HWND page, bool sort, tagPDVContext*)
{
    const ListIds ids = IdsOf(sort);
    HWND label = CreateWindowExW(0, LabelClass(), LoadText(sort ? PDV_TEXT_SORT_LABEL : PDV_TEXT_GROUP_LABEL).c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, page,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids.label)), ThisModule(), nullptr);
    SendMessageW(label, WM_SETFONT, AsParam(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    PDV_CreatePageGrid(page, ids.source, ListSource(!sort));
    PDV_CreatePageGrid(page, ids.clause, ListSource(true));
}

void PDV_SortPageLoad(HWND page, tagPDVContext* context)
{
    context->activePage = page;
    SetRedraw(page, true, false);
    PDV_GridModify(Clause(page, true), kMarkerHidden);
    if (context->tableFont)
        SendDlgItemMessageW(page, PDV_SORT_LABEL, WM_SETFONT, AsParam(context->tableFont), FALSE);
    PDV_SortFillSource(page, context);
    PDV_SortFillList(page, context);
    PDV_SortPageLayout(page, context);
    SetRedraw(page, true, true);
}

void PDV_GroupPageLoad(HWND page, tagPDVContext* context)
{
    context->activePage = page;
    if (context->tableFont)
        SendDlgItemMessageW(page, PDV_GROUP_LABEL, WM_SETFONT, AsParam(context->tableFont), FALSE);
    for (HWND list : {Source(page, false), Clause(page, false)})
        PDV_GridModify(list, kMarkerAndDirectionHidden);
    PDV_GroupFillList(page, context);
    PDV_GroupPageLayout(page, context);
}

void PDV_SortFillList(HWND page, tagPDVContext* context)
{
    HWND clause = Clause(page, true);
    SetRedraw(page, true, false);
    PDV_SortFillSource(page, context);
    SendMessageW(clause, rvm::Reset, 0, 0);
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->orderBy)) {
        AppendRow(clause, PDV_QualifiedColumnName(column, context),
                  column->sortOrder == sort_order::Ascending ? kAscending : kDescending);
    }
    LayRows(clause);
    if (context->statement->orderBy)
        PDV_SortPageLayout(page, context);
    SetRedraw(page, true, true);
}

void PDV_GroupFillList(HWND page, tagPDVContext* context)
{
    HWND clause = Clause(page, false);
    SendMessageW(clause, rvm::Reset, 0, 0);
    PDV_GroupFillSource(page, context);
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->groupBy)) {
        const std::wstring name = PDV_QualifiedColumnName(column, context);
        if (!PDV_GridFindText(clause, 1, name))
            AppendRow(clause, name, nullptr);
    }
    LayRows(clause);
}

void PDV_SortPageLayout(HWND page, tagPDVContext* context)
{
    const RECT client = ClientRect(page);
    const int width = Width(client);
    const int label = PDV_CharUnit(context) + 4;
    const int below = std::max(1, Height(client) - label);
    MoveWindow(GetDlgItem(page, PDV_SORT_LABEL), 0, 0, width, label, TRUE);
    HWND source = Source(page, true);
    HWND clause = Clause(page, true);
    MoveWindow(source, 0, label, std::max(1, width / 2 - 1), below, TRUE);
    MoveWindow(clause, width / 2, label, std::max(1, width - width / 2), below, TRUE);
    SizeMarker(clause);
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    // The order list's names widen to what the direction leaves, and never narrow.
    const int perInchClause = PixelsPerInch(clause, LOGPIXELSX);
    const long names =
        Thousandths(Width(ClientRect(clause)) - scroll, perInchClause) - ColumnWidth(clause, L"#2.WIDTH");
    if (names > ColumnWidth(clause, L"#1.WIDTH"))
        PDV_GridModify(clause, Format(L"#1.width = '%lu'", static_cast<unsigned long>(names)));
    const int perInchSource = PixelsPerInch(source, LOGPIXELSX);
    const long sourceNames = Thousandths(Width(ClientRect(source)), perInchSource)
                             - Thousandths(2 * GetSystemMetrics(SM_CXBORDER) + scroll, perInchSource);
    PDV_GridModify(source, Format(L"#1.width = '%lu'", static_cast<unsigned long>(std::max(sourceNames, 1L))));
}

void PDV_GroupPageLayout(HWND page, tagPDVContext*)
{
    const RECT client = ClientRect(page);
    const int width = Width(client);
    const int unit = HIWORD(GetDialogBaseUnits());
    const int top = unit * 7 / 8;
    const int sourceWidth = std::max(1, width / 2 - 6);
    const int height = std::max(1, Height(client) - top);
    MoveWindow(GetDlgItem(page, PDV_GROUP_LABEL), 3, 0, std::max(1, width - 6), top, TRUE);
    MoveWindow(Source(page, false), 3, top, sourceWidth, height, TRUE);
    MoveWindow(Clause(page, false), sourceWidth + 6, top, std::max(1, width - width / 2 - 6), height, TRUE);
    SizeMarker(Clause(page, false));
    LayRows(Clause(page, false));
}

void PDV_SortPageCommit(HWND page, tagPDVContext* context)
{
    HWND clause = Clause(page, true);
    SendMessageW(clause, rvm::AcceptText, 0, 0);
    ItemList*& items = ClauseItems(true, context);
    PDV_ListDestroy(&items);
    for (int row = 1; row <= PDV_GridRows(clause); ++row) {
        const std::wstring text = PDV_GridText(clause, row, 1);
        tagPDVColumn* column = text.empty() ? nullptr : PDV_FindTableColumn(text.c_str(), context);
        if (!column && !text.empty())
            column = PDV_FindSelectedColumn(text.c_str(), context);
        // Rows that name nothing any more are left out.
        if (!column || PDV_ListFind(items, column))
            continue;
        PDV_ListAppend(&items, column, context->heap);
        const std::wstring direction = PDV_GridText(clause, row, 2);
        const bool descending = !direction.empty() && (direction.front() == L'D' || direction.front() == L'd');
        column->sortOrder = descending ? sort_order::Descending : sort_order::Ascending;
    }
}

void PDV_GroupPageCommit(HWND page, tagPDVContext* context)
{
    HWND clause = Clause(page, false);
    ItemList*& items = ClauseItems(false, context);
    PDV_ListDestroy(&items);
    for (int row = 1; row <= PDV_GridRows(clause); ++row) {
        const std::wstring text = PDV_GridText(clause, row, 1);
        tagPDVColumn* column = text.empty() ? nullptr : PDV_FindTableColumn(text.c_str(), context);
        if (column && !(column->flags & column_flag::Computed) && !PDV_ListFind(items, column))
            PDV_ListAppend(&items, column, context->heap);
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
    case PDV_MSG_COLUMNS_REMOVED:
    case PDV_MSG_COLUMN_DESELECTED:
        if (sort) {
            PDV_SortFillSource(page, context);
            PDV_SortDropMissing(page, context);
        } else if (message == PDV_MSG_COLUMNS_REMOVED) {
            PDV_GroupFillSource(page, context);
            PDV_GroupDropMissing(page, context);
        }
        return true;
    case PDV_MSG_TABLES_ADDED:
    case PDV_MSG_COLUMN_SELECTED:
        if (sort) {
            PDV_SortFillSource(page, context);
        } else if (message == PDV_MSG_TABLES_ADDED) {
            PDV_GroupFillSource(page, context);
            PDV_GroupDropMissing(page, context);
        }
        return true;
    case PDV_MSG_PAGE_QUERY: *result = sort ? 1 : 0; return true;
    default: return false;
    }
}

} // namespace kz
