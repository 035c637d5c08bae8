// The selection list: a strip above the clause pages that shows the statement's output columns, in output order, as
// a row of small box windows (for an INSERT or UPDATE the columns given values, in the order of their pairs). The
// strip's label names the list, its scroll bar steps a box at a time, and dragging a box sideways moves its column.
//
// The strip holds an inner list window, which holds the boxes. Each box records its horizontal extent in the inner
// list's coordinates in its column (boxLeft, boxRight); laying out compares a box with its place and moves only the
// boxes that are not there.

#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/views/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace kz {

namespace {

// The strip and the inner list share one window class and one procedure, so that procedure tells
// them apart by comparing the window with the context's pageWindow; the boxes have a class of
// their own.
constexpr wchar_t kListClass[] = L"kzsqllt40";
constexpr wchar_t kBoxClass[] = L"kzsqlcl40";
constexpr int kStripId = 0;
constexpr int kInnerId = 1;
constexpr int kScrollBarId = 2;

// This choice decides more than the source of the boxes: a drop then reorders pairs instead of the
// selection, and the layout starts again at the first box whatever the scroll position was.
bool ShowsValues(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return kind == stmt::Insert || kind == stmt::Update || kind == stmt::UpdateCursor;
}

// The statement must exist, as it is read without a check; BoxList tests for it before coming
// here.
ItemList* ValuePairs(const tagPDVContext* context)
{
    if (context->statementKind == stmt::Insert)
        return context->statement->insertValues;
    return context->statement->updateValues;
}

// The columns that have boxes, in box order.
std::vector<tagPDVColumn*> BoxList(const tagPDVContext* context)
{
    std::vector<tagPDVColumn*> columns;
    if (!context->statement)
        return columns;
    // A pair without a column gets no box, so an index into this list need not be the index of the
    // pair in the statement's list.
    if (ShowsValues(context)) {
        for (const tagPDVValue* pair : PDV_Items<tagPDVValue>(ValuePairs(context))) {
            if (pair->column)
                columns.push_back(pair->column);
        }
        return columns;
    }
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->selection))
        columns.push_back(column);
    return columns;
}

// The gap before the first box and between neighbours, in whole pixels: a character unit of 16
// gives 4.
int Unit(tagPDVContext* context)
{
    return PDV_CharUnit(context) / 4;
}

int BoxHeight(tagPDVContext* context)
{
    return PDV_CharUnit(context) + 4;
}

HFONT TableFont(const tagPDVContext* context)
{
    return context->tableFont ? context->tableFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int TextWidth(tagPDVContext* context, const wchar_t* text)
{
    // The text is measured in the font that PaintBox and PaintLabel draw with; in the DC's default
    // font the widths would not fit what is drawn. A null text counts as empty and gives width 0.
    HDC dc = GetDC(context->columnListWindow);
    const HGDIOBJ old = SelectObject(dc, TableFont(context));
    SIZE size{};
    GetTextExtentPoint32W(dc, text ? text : L"", text ? static_cast<int>(wcslen(text)) : 0, &size);
    SelectObject(dc, old);
    ReleaseDC(context->columnListWindow, dc);
    return size.cx;
}

// The box's border and a margin of a fifth of a character on either side of the text.
int BoxWidth(tagPDVContext* context, const tagPDVColumn* column)
{
    // With a character unit of 16 the margin is 16 / 5 = 3 on either side, so a text 50 pixels
    // wide gets a box of 50 + 6 + 2 = 58.
    return TextWidth(context, column->name) + 2 * (PDV_CharUnit(context) / 5) + 2;
}

// The distance from this box's left edge to that of the next. boxRight is the last pixel inside
// the box, hence the added 1: a box from 4 to 61 with a unit of 4 spans 62, and the next one
// starts at 66.
int BoxSpan(const tagPDVColumn* column, int unit)
{
    return column->boxRight - column->boxLeft + unit + 1;
}

// The position is the index of the first box shown, not a number of pixels; it is 0 while there is
// no scroll bar.
int ScrollPosition(const tagPDVContext* context)
{
    return context->scrollBar ? GetScrollPos(context->scrollBar, SB_CTL) : 0;
}

// The column of a box, among those that have boxes; null for a box whose column has left the list.
tagPDVColumn* ColumnFromBox(HWND box, const std::vector<tagPDVColumn*>& columns)
{
    // Both the id and the window handle must agree, so a column that has since been given another
    // box does not answer for the old one.
    const UINT id = static_cast<UINT>(GetDlgCtrlID(box));
    for (tagPDVColumn* column : columns) {
        if (column->windowId == id && column->columnWindow == box)
            return column;
    }
    return nullptr;
}

// A box whose column left the list goes; its column, wherever it still is, forgets it.
void ForgetBox(HWND box, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    const auto forget = [box](ItemList* columns) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(columns)) {
            if (column->columnWindow == box)
                column->columnWindow = nullptr;
        }
    };
    if (statement) {
        // The column is no longer in the box list, so it is looked for among the computed columns
        // and the columns of the tables. Its handle has to be cleared, because
        // PDV_RefreshColumnList makes a new box only where the handle is null.
        forget(statement->computed);
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement->tables))
            forget(table->columns);
    }
    DestroyWindow(box);
}

// Repaints the list from x to its right edge, background first and then the boxes that start at or
// beyond x. PDV_LayoutColumnBoxes needs this because it moves boxes without repainting them.
void InvalidateBoxes(const std::vector<tagPDVColumn*>& columns, tagPDVContext* context, int x)
{
    HWND inner = context->columnListWindow;
    RECT client = ClientRect(inner);
    if (x == 0)
        ShowWindow(inner, SW_SHOWNA);
    client.left = x;
    InvalidateRect(inner, &client, TRUE);
    UpdateWindow(inner);
    for (const tagPDVColumn* column : columns) {
        if (column->columnWindow && column->boxLeft >= x) {
            InvalidateRect(column->columnWindow, nullptr, TRUE);
            UpdateWindow(column->columnWindow);
        }
    }
}

// The thumb request that brings the current box into the visible part of the list: forward by whole boxes until
// its right edge lies within the list, or back to it when it lies before the first box shown.
void ScrollToColumn(const tagPDVColumn* current, tagPDVContext* context)
{
    const std::vector<tagPDVColumn*> columns = BoxList(context);
    const auto at = std::find(columns.begin(), columns.end(), current);
    if (at == columns.end())
        return;
    const int index = static_cast<int>(at - columns.begin());
    const int unit = Unit(context);
    const int width = Width(ClientRect(context->columnListWindow)) - GetSystemMetrics(SM_CXVSCROLL);
    const int count = static_cast<int>(columns.size());
    int position = ScrollPosition(context);
    // The recorded edges already include the present scroll offset, so each step forward takes one
    // span off the right edge. With boxes of span 62 from 4, a width of 150 and the fourth box
    // ending at 247, the edge goes 247, 185, 123 and the position ends at 2. A box wider than the
    // list stops at its own index and shows its left part.
    if (index < position) {
        position = index;
    } else {
        for (int right = current->boxRight; right > width && position < std::min(index, count - 1); ++position)
            right -= BoxSpan(columns[static_cast<size_t>(position)], unit);
    }
    PDV_ScrollColumnList(context, MAKEWPARAM(SB_THUMBPOSITION, position));
}

// The drag outline, in the inner list's coordinates.
void DrawOutline(tagPDVContext* context, HPEN pen)
{
    HWND inner = context->columnListWindow;
    HDC dc = GetDC(inner);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    // The null brush leaves the inside of the rectangle alone, so only the frame is drawn. The
    // same call with a white pen erases the frame against the list's white background.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const RECT& r = context->dragRect;
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    ReleaseDC(inner, dc);
}

bool Dragging(const tagPDVContext* context)
{
    // There is no separate flag: a drag is on exactly while dragRect has a width, so ending a drag
    // means emptying the rectangle.
    return context->dragRect.left != context->dragRect.right;
}

void StartDrag(HWND box, tagPDVContext* context)
{
    // An INSERT whose statement is linked keeps its order: dragRect stays empty, and the move and
    // release handlers then find no drag to act on.
    if (context->statementKind == stmt::Insert && context->statement && context->statement->linked)
        return;
    // The outline is one pixel larger than the box on all sides, so its left edge starts at the
    // box's left minus 1. A click without movement therefore drops the column back in its own
    // place: a box at 66 gives 65, and the next box at 128 is the first one beyond that.
    RECT rect = RectInParent(box);
    InflateRect(&rect, 1, 1);
    context->dragRect = rect;
    DrawOutline(context, context->joinPen ? context->joinPen : static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    SetCapture(box);
    GetCursorPos(&context->dragPoint);
}

// The outline follows the pointer sideways, and stays with at least a pixel inside the list.
void DragTo(tagPDVContext* context)
{
    POINT point{};
    GetCursorPos(&point);
    const int dx = point.x - context->dragPoint.x;
    if (dx == 0 || !Dragging(context))
        return;
    // The old outline must be erased before dragRect changes, since DrawOutline knows no position
    // but the one stored there.
    DrawOutline(context, static_cast<HPEN>(GetStockObject(WHITE_PEN)));
    RECT& r = context->dragRect;
    const int width = r.right - r.left;
    const RECT client = ClientRect(context->columnListWindow);
    // For an outline 60 wide in a list 300 wide, left stays between -59 and 299.
    int left = r.left + dx;
    if (left + width < client.left + 1)
        left = client.left + 1 - width;
    if (left > client.right - 1)
        left = client.right - 1;
    r.left = left;
    r.right = left + width;
    DrawOutline(context, context->joinPen ? context->joinPen : static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    context->dragPoint = point;
}

void EndDrag(HWND box, tagPDVContext* context)
{
    // PDV_MoveColumnBox reads the drop place from dragRect, so the rectangle is emptied after the
    // move. It has to be empty before ReleaseCapture, which sends WM_CAPTURECHANGED to the box,
    // where a drag still on would be erased a second time.
    if (Dragging(context)) {
        DrawOutline(context, static_cast<HPEN>(GetStockObject(WHITE_PEN)));
        if (tagPDVColumn* column = ColumnFromBox(box, BoxList(context)))
            PDV_MoveColumnBox(column, context);
        context->dragRect = {};
    }
    if (GetCapture() == box)
        ReleaseCapture();
}

void PaintBox(HWND box, tagPDVContext* context)
{
    // BeginPaint and EndPaint run even when there is no context or no column for the box; without
    // them the region would stay invalid and WM_PAINT would keep coming.
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(box, &paint);
    if (tagPDVColumn* column = context ? ColumnFromBox(box, BoxList(context)) : nullptr) {
        const HGDIOBJ old = SelectObject(dc, TableFont(context));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        TextOutW(dc, 1, 1, column->name, static_cast<int>(wcslen(column->name)));
        SelectObject(dc, old);
    }
    EndPaint(box, &paint);
}

void PaintLabel(HWND strip, tagPDVContext* context)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(strip, &paint);
    // The inner list arrives here too, through the shared procedure, and gets its background but
    // no label.
    if (context && GetDlgCtrlID(strip) == kStripId && context->pageWindow == strip) {
        const HGDIOBJ old = SelectObject(dc, TableFont(context));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const std::wstring label = LoadText(PDV_ColumnListLabel(context));
        TextOutW(dc, PDV_CharUnit(context) / 4, PDV_CharUnit(context) / 5, label.c_str(),
                 static_cast<int>(label.size()));
        SelectObject(dc, old);
    }
    EndPaint(strip, &paint);
}

LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The creation parameter is the painter's window, passed by MakeList; sharing its property
        // is what lets PDV_PainterFromWindow find the context from this window later.
        PDV_ShareMainProp(window, static_cast<HWND>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return 0;
    case WM_DESTROY: PDV_RemoveMainProp(window); return 0;
    case WM_PAINT: PaintLabel(window, PDV_PainterFromWindow(window)); return 0;
    case WM_HSCROLL:
        if (tagPDVContext* context = PDV_PainterFromWindow(window))
            PDV_ScrollColumnList(context, wParam);
        return 0;
    case WM_SIZE:
        // WM_SIZE also comes for the inner list, when PDV_PlaceColumnList moves it; without the
        // comparison with pageWindow that would start the placing again from within itself. It
        // also skips sizes that arrive before the strip has been stored in the context.
        if (tagPDVContext* context = PDV_PainterFromWindow(window); context && context->pageWindow == window)
            PDV_PlaceColumnList(context);
        return 0;
    case PDV_MSG_RELOAD:
        if (tagPDVContext* context = PDV_PainterFromWindow(window); context && context->pageWindow == window)
            PDV_RefreshColumnList(context);
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        PDV_ShareMainProp(box, static_cast<HWND>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return 0;
    case WM_DESTROY: PDV_RemoveMainProp(box); return 0;
    case WM_PAINT: PaintBox(box, PDV_PainterFromWindow(box)); return 0;
    case WM_LBUTTONDOWN:
        if (tagPDVContext* context = PDV_PainterFromWindow(box))
            StartDrag(box, context);
        return 0;
    case WM_MOUSEMOVE:
        if (tagPDVContext* context = PDV_PainterFromWindow(box); context && (wParam & MK_LBUTTON))
            DragTo(context);
        return 0;
    case WM_LBUTTONUP:
        if (tagPDVContext* context = PDV_PainterFromWindow(box))
            EndDrag(box, context);
        else
            ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // The capture taken away ends the drag where it stands, without moving anything.
        if (tagPDVContext* context = PDV_PainterFromWindow(box); context && Dragging(context)) {
            DrawOutline(context, static_cast<HPEN>(GetStockObject(WHITE_PEN)));
            context->dragRect = {};
        }
        return 0;
    // The class asks for double clicks, so the second press of a pair arrives as this message and
    // starts no drag.
    case WM_LBUTTONDBLCLK: return 0;
    default: return DefWindowProcW(box, message, wParam, lParam);
    }
}

HWND MakeList(HWND parent, int id, DWORD style, tagPDVContext* context)
{
    // Windows start with no size; PDV_PlaceColumnList gives the inner list its place, while the
    // strip is sized from outside this function.
    return CreateWindowExW(0, kListClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), context->painterWindow);
}

} // namespace

UINT PDV_ColumnListLabel(const tagPDVContext* context)
{
    if (context->statementKind == stmt::Insert)
        return PDV_TEXT_INSERTION_LIST;
    if (context->statementKind == stmt::Update || context->statementKind == stmt::UpdateCursor)
        return PDV_TEXT_UPDATE_LIST;
    return PDV_TEXT_SELECTION_LIST;
}

void PDV_RegisterColumnListClass(HINSTANCE module)
{
    // The windows are created with ThisModule(), so the module given here has to be the same one
    // for the classes to be found.
    for (const auto& [name, procedure] : {std::pair{kListClass, &ListProcedure}, std::pair{kBoxClass, &BoxProcedure}}) {
        const WNDCLASSW type{.style = CS_DBLCLKS,
                             .lpfnWndProc = procedure,
                             .cbWndExtra = sizeof(void*),
                             .hInstance = module,
                             .hCursor = LoadCursorW(module, MAKEINTRESOURCEW(PDV_CURSOR_SELECT)),
                             .hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                             .lpszClassName = name};
        RegisterClassW(&type);
    }
}

void PDV_UnregisterColumnListClass(HINSTANCE module)
{
    // Windows refuses to unregister a class while a window of it exists, so the strip and its
    // boxes must be destroyed before this call.
    UnregisterClassW(kBoxClass, module);
    UnregisterClassW(kListClass, module);
}

HWND PDV_CreateColumnList(tagPDVContext* context)
{
    // The strip is created without WS_VISIBLE and stays hidden until it is shown.
    // PDV_PlaceColumnList comes last because it does nothing until the strip, the inner list and
    // the scroll bar are all in the context.
    HWND strip = MakeList(context->painterWindow, kStripId, 0, context);
    if (!strip)
        return nullptr;
    context->pageWindow = strip;
    context->columnListWindow = MakeList(strip, kInnerId, WS_VISIBLE | WS_BORDER, context);
    context->scrollBar =
        CreateWindowExW(0, WC_SCROLLBARW, L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, strip,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollBarId)), ThisModule(), nullptr);
    SetScrollRange(context->scrollBar, SB_CTL, 0, 0, FALSE);
    PDV_PlaceColumnList(context);
    return strip;
}

int PDV_ColumnListHeight(tagPDVContext* context)
{
    // The inner list's height as PDV_PlaceColumnList sets it, plus a fifth of a character above
    // and below; the two sums must change together. With a character unit of 16 and a border of 1
    // this is 20 + 2 + 2 + 6 = 30.
    return BoxHeight(context) + 2 + 2 * GetSystemMetrics(SM_CYBORDER) + 2 * (PDV_CharUnit(context) / 5);
}

// The scroll bar stands after the label, four arrows wide; the inner list takes the rest of the strip.
void PDV_PlaceColumnList(tagPDVContext* context)
{
    HWND strip = context->pageWindow;
    if (!strip || !context->columnListWindow || !context->scrollBar)
        return;
    const int unit = PDV_CharUnit(context);
    const std::wstring label = LoadText(PDV_ColumnListLabel(context));
    // With a unit of 16, a label 80 wide and arrows of 17, the bar starts at 4 + 80 + 4 = 88, is
    // 68 wide, and the list starts at 160. In a strip narrower than that the list gets width 0
    // instead of a negative one.
    const int x = unit / 4 + TextWidth(context, label.c_str()) + unit / 4;
    const int arrows = 4 * GetSystemMetrics(SM_CXHSCROLL);
    const RECT client = ClientRect(strip);
    MoveWindow(context->scrollBar, x, unit / 5, arrows, unit, TRUE);
    const int listLeft = x + arrows + unit / 4;
    MoveWindow(context->columnListWindow, listLeft, unit / 5 - 1,
               std::max(0, static_cast<int>(client.right) - listLeft),
               BoxHeight(context) + 2 + 2 * GetSystemMetrics(SM_CYBORDER), TRUE);
}

HWND PDV_CreateColumnBox(tagPDVColumn* column, bool show, tagPDVContext* context)
{
    const int unit = Unit(context);
    int left = unit;
    // The new box goes behind the rightmost existing one, wherever its column stands in the order;
    // PDV_LayoutColumnBoxes then brings it to its place. The column itself is skipped, as it may
    // already be in the box list.
    for (const tagPDVColumn* other : BoxList(context)) {
        if (other != column && other->columnWindow)
            left = std::max(left, other->boxRight + unit + 1);
    }
    const int width = BoxWidth(context, column);
    // Ids are counted up and not handed out again here, which keeps ColumnFromBox from taking a
    // new box for an earlier one.
    column->windowId = context->nextColumnId++;
    column->boxLeft = left;
    column->boxRight = left + width - 1;
    column->columnWindow = CreateWindowExW(0, kBoxClass, column->name, WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS, left, 1,
                                           width, BoxHeight(context), context->columnListWindow,
                                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(column->windowId)),
                                           ThisModule(), context->painterWindow);
    if (show && column->columnWindow) {
        ShowWindow(column->columnWindow, SW_SHOWNA);
        UpdateWindow(column->columnWindow);
    }
    return column->columnWindow;
}

void PDV_DestroyColumnBox(tagPDVColumn* column, tagPDVContext* context)
{
    context->syntaxModified = 1;
    // The handle is taken out of the column before the window goes, so messages sent during the
    // destruction do not find the column through it.
    if (HWND box = std::exchange(column->columnWindow, nullptr)) {
        ShowWindow(box, SW_HIDE);
        DestroyWindow(box);
    }
    PDV_MarkQueryTitle(context);
}

void PDV_FitColumnBox(tagPDVColumn* column, tagPDVContext* context)
{
    if (!column->columnWindow)
        return;
    const int width = BoxWidth(context, column);
    // The window text is the record of the name last shown: PDV_RefreshColumnList compares it with
    // the column's name to find boxes that need fitting.
    SetWindowTextW(column->columnWindow, column->name);
    SetWindowPos(column->columnWindow, nullptr, 0, 0, width, BoxHeight(context),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    column->boxRight = column->boxLeft + width - 1;
    InvalidateRect(column->columnWindow, nullptr, TRUE);
    // The layout then moves this box and every box after it.
    ++column->boxLeft;
}

int PDV_LayoutColumnBoxes(bool repaint, bool redraw, int x, tagPDVContext* context)
{
    if (!context->columnListWindow || !context->scrollBar)
        return 0;
    const std::vector<tagPDVColumn*> columns = BoxList(context);
    const int unit = Unit(context);
    const int count = static_cast<int>(columns.size());
    const int rangeEnd = std::max(count - 1, 0);
    int oldMin = 0;
    int oldMax = 0;
    GetScrollRange(context->scrollBar, SB_CTL, &oldMin, &oldMax);
    const int oldPosition = ScrollPosition(context);
    // Columns may have gone since the last layout, so the old position is brought back into range:
    // with 3 columns left, a position of 5 becomes 2.
    const int position = ShowsValues(context) ? 0 : std::clamp(oldPosition, 0, rangeEnd);
    int firstMoved = INT_MAX;
    // Moves a box only if its recorded left edge differs from the wanted one, keeps its width, and
    // remembers the leftmost new place so that the repaint can start there.
    const auto place = [&](tagPDVColumn* column, int left) {
        if (!column->columnWindow || column->boxLeft == left)
            return;
        const int width = column->boxRight - column->boxLeft + 1;
        MoveWindow(column->columnWindow, left, 1, width, BoxHeight(context), FALSE);
        column->boxRight += left - column->boxLeft;
        column->boxLeft = left;
        firstMoved = std::min(firstMoved, left);
    };
    int next = unit;
    for (int i = position; i < count; ++i) {
        tagPDVColumn* column = columns[static_cast<size_t>(i)];
        place(column, next);
        next = column->boxRight + unit + 1;
    }
    int edge = count > position ? columns[static_cast<size_t>(position)]->boxLeft : unit;
    // Boxes before the first one shown are laid out leftwards, out of view. With a unit of 4, the
    // first shown box at 4 and a box 58 wide before it, that box gets 4 - 4 - 58 = -58 and ends at
    // -1. Keeping true coordinates here lets scrolling back work by a plain shift.
    for (int i = position - 1; i >= 0; --i) {
        tagPDVColumn* column = columns[static_cast<size_t>(i)];
        place(column, edge - unit - (column->boxRight - column->boxLeft + 1));
        edge = column->boxLeft;
    }
    // Moved boxes decide the repaint by themselves; repaint and x count only when nothing moved.
    if (firstMoved != INT_MAX) {
        InvalidateBoxes(columns, context, std::max(firstMoved, 0));
    } else if (repaint) {
        RECT rest = ClientRect(context->columnListWindow);
        rest.left = x;
        InvalidateRect(context->columnListWindow, &rest, TRUE);
    }
    // One step for each box, so three columns give the range 0 to 2. The bar is touched only when
    // something differs.
    if (oldMin != 0 || oldMax != rangeEnd)
        SetScrollRange(context->scrollBar, SB_CTL, 0, rangeEnd, FALSE);
    if (position != oldPosition || oldMax != rangeEnd)
        SetScrollPos(context->scrollBar, SB_CTL, position, redraw);
    return position;
}

void PDV_ScrollColumnList(tagPDVContext* context, WPARAM request)
{
    const int code = LOWORD(request);
    // Codes above SB_THUMBPOSITION are ignored, among them SB_THUMBTRACK, so the list follows a
    // dragged thumb when it is released.
    if (code > SB_THUMBPOSITION || !context->scrollBar)
        return;
    const std::vector<tagPDVColumn*> columns = BoxList(context);
    const int rangeEnd = std::max(static_cast<int>(columns.size()) - 1, 0);
    const int position = ScrollPosition(context);
    int target = position;
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT: target = std::max(position - 1, 0); break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: target = std::min(position + 1, rangeEnd); break;
    default: target = std::clamp(static_cast<int>(static_cast<short>(HIWORD(request))), 0, rangeEnd); break;
    }
    if (target == position)
        return;
    const int unit = Unit(context);
    // The shift is the sum of the spans passed over, so the target box lands where the first shown
    // box stood. From 0 to 2 with spans of 62 it is -124, and the box at 128 comes to 4.
    int amount = 0;
    for (int i = std::min(position, target); i < std::max(position, target); ++i)
        amount += BoxSpan(columns[static_cast<size_t>(i)], unit);
    if (target > position)
        amount = -amount;
    SetScrollPos(context->scrollBar, SB_CTL, target, TRUE);
    // ScrollWindow with no rectangles moves the child windows along, so the boxes need no
    // MoveWindow, but their recorded edges must be shifted by the same amount. Otherwise the next
    // layout and the drop test would work with stale places.
    for (tagPDVColumn* column : columns) {
        column->boxLeft += amount;
        column->boxRight += amount;
    }
    ScrollWindow(context->columnListWindow, amount, 0, nullptr, nullptr);
    UpdateWindow(context->columnListWindow);
}

void PDV_MoveColumnBox(tagPDVColumn* column, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    // What the active page holds goes in before the order changes under it.
    PDV_CommitPages(context);
    context->syntaxModified = 1;
    const int outline = context->dragRect.left;
    if (ShowsValues(context)) {
        ItemList* pairs = ValuePairs(context);
        // The search does not stop at the first match, so a column that stands in several pairs is
        // moved with the last of them.
        tagPDVValue* moved = nullptr;
        for (tagPDVValue* pair : PDV_Items<tagPDVValue>(pairs)) {
            if (pair->column == column)
                moved = pair;
        }
        if (!moved)
            return;
        // The pair is taken out first, so its own box cannot be found as the place to insert at.
        PDV_ListRemove(pairs, moved);
        tagPDVValue* before = nullptr;
        for (tagPDVValue* pair : PDV_Items<tagPDVValue>(pairs)) {
            if (pair->column && pair->column->boxLeft >= outline) {
                before = pair;
                break;
            }
        }
        // Without a box at or beyond the outline the pair goes to the end. The append needs the
        // address of the statement's own list pointer, which ValuePairs does not give, so the
        // field is named again here.
        if (before && shr_ListSetCurrent(pairs, before))
            shr_ListInsert(pairs, moved);
        else
            PDV_ListAppend(context->statementKind == stmt::Insert ? &statement->insertValues : &statement->updateValues,
                           moved, context->heap);
    } else {
        PDV_ListRemove(statement->selection, column);
        tagPDVColumn* before = nullptr;
        // The outline's left edge decides, not the pointer. With boxes at 4, 66 and 128, the first
        // dragged to 70 passes over 66 and lands before 128.
        for (tagPDVColumn* other : PDV_Items<tagPDVColumn>(statement->selection)) {
            if (other->boxLeft >= outline) {
                before = other;
                break;
            }
        }
        if (before && shr_ListSetCurrent(statement->selection, before))
            shr_ListInsert(statement->selection, column);
        else
            PDV_ListAppend(&statement->selection, column, context->heap);
    }
    PDV_DesignChanged(context);
    PDV_RefreshPages(context);
    // Only the outline moved during the drag; the boxes themselves take their new places here,
    // once the list has its new order.
    PDV_LayoutColumnBoxes(false, true, 0, context);
}

void PDV_RefreshColumnList(tagPDVContext* context)
{
    HWND inner = context->columnListWindow;
    if (!inner)
        return;
    // The boxes follow the box list: a box for each column that came in, none for those that left, and the width of
    // the text that each shows.
    const std::vector<tagPDVColumn*> columns = BoxList(context);
    // The windows are collected first and destroyed afterwards, because destroying a child during
    // the walk would break the chain that GW_HWNDNEXT follows.
    std::vector<HWND> gone;
    for (HWND box = GetWindow(inner, GW_CHILD); box; box = GetWindow(box, GW_HWNDNEXT)) {
        if (!ColumnFromBox(box, columns))
            gone.push_back(box);
    }
    for (HWND box : gone)
        ForgetBox(box, context);
    // The list then scrolls to the last column that came in or changed.
    const tagPDVColumn* current = nullptr;
    for (tagPDVColumn* column : columns) {
        if (!column->columnWindow) {
            PDV_CreateColumnBox(column, true, context);
            current = column;
        } else if (WindowText(column->columnWindow) != OrEmpty(column->name)) {
            PDV_FitColumnBox(column, context);
            current = column;
        }
    }
    if (context->statementKind == stmt::NestedSelect)
        InvalidateRect(inner, nullptr, TRUE);
    // The label depends on the statement's kind and its width sets where the list begins, so
    // placing comes first. Scrolling comes last, because ScrollToColumn relies on the edges that
    // the layout has just set.
    PDV_PlaceColumnList(context);
    PDV_LayoutColumnBoxes(false, true, 0, context);
    if (current)
        ScrollToColumn(current, context);
    InvalidateRect(context->scrollBar, nullptr, TRUE);
    PDV_UpdateCommandState(0, context);
}

} // namespace kz
