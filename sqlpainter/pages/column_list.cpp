// The selection list: a strip under the table windows with a box for each selected column, in the order of the
// SELECT. Dragging a box sideways moves its column; the arrows of the strip's scroll bar go a box at a time.

#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/tables/tables.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kz {

namespace {

constexpr wchar_t kColumnListClass[] = L"kzsqlcl40";
constexpr int kGap = 4;
constexpr int kPadding = 8;

struct ColumnListState {
    tagPDVContext* context;
    int first = 0; // the box shown first
    int dragging = -1;
    int dragX = 0;
    int dragStart = 0;
    RECT outline{};
};

ColumnListState* StateOf(HWND window)
{
    return reinterpret_cast<ColumnListState*>(GetWindowLongPtrW(window, 0));
}

// An INSERT's and an UPDATE's strip shows the columns given values, in the order of their pairs.
ItemList* ValuePairs(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    if (kind == stmt::Insert)
        return context->statement->insertValues;
    return kind == stmt::Update || kind == stmt::UpdateCursor ? context->statement->updateValues : nullptr;
}

bool ShowsValues(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return kind == stmt::Insert || kind == stmt::Update || kind == stmt::UpdateCursor;
}

std::vector<tagPDVColumn*> Columns(tagPDVContext* context)
{
    std::vector<tagPDVColumn*> columns;
    if (!context->statement)
        return columns;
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

// A value's pair moves with its column's box.
void MovePair(ItemList* pairs, tagPDVColumn* column, tagPDVColumn* before, tagPDVContext* context)
{
    tagPDVValue* moved = nullptr;
    tagPDVValue* target = nullptr;
    for (tagPDVValue* pair : PDV_Items<tagPDVValue>(pairs)) {
        if (pair->column == column)
            moved = pair;
        if (before && pair->column == before)
            target = pair;
    }
    if (!moved)
        return;
    PDV_ListRemove(pairs, moved);
    if (target) {
        shr_ListSetCurrent(pairs, target);
        shr_ListInsert(pairs, moved);
    } else {
        PDV_ListAppend(&pairs, moved, context->heap);
    }
}

std::wstring Label(const tagPDVColumn* column, tagPDVContext* context)
{
    return PDV_ColumnRefName(column, context);
}

// The boxes in the window's coordinates, the first shown at the left edge.
std::vector<RECT> Boxes(HWND window, ColumnListState* state)
{
    const std::vector<tagPDVColumn*> columns = Columns(state->context);
    std::vector<RECT> boxes(columns.size());
    RECT client = ClientRect(window);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    std::vector<int> widths;
    for (const tagPDVColumn* column : columns) {
        const std::wstring text = Label(column, state->context);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widths.push_back(size.cx + 2 * kPadding);
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    int x = kGap;
    for (int i = state->first; i < static_cast<int>(columns.size()); ++i) {
        boxes[static_cast<size_t>(i)] = {x, 2, x + widths[static_cast<size_t>(i)], client.bottom - 2};
        x += widths[static_cast<size_t>(i)] + kGap;
    }
    x = kGap;
    for (int i = state->first - 1; i >= 0; --i) {
        boxes[static_cast<size_t>(i)] = {x - kGap - widths[static_cast<size_t>(i)], 2, x - kGap, client.bottom - 2};
        x = boxes[static_cast<size_t>(i)].left;
    }
    return boxes;
}

void UpdateScrollBar(HWND window, ColumnListState* state)
{
    const int count = static_cast<int>(Columns(state->context).size());
    state->first = std::clamp(state->first, 0, std::max(count - 1, 0));
    SCROLLINFO info{.cbSize = sizeof(SCROLLINFO),
                    .fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL,
                    .nMin = 0,
                    .nMax = std::max(count - 1, 0),
                    .nPage = 1,
                    .nPos = state->first};
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
}

void Paint(HWND window, ColumnListState* state)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client = ClientRect(window);
    FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const std::vector<tagPDVColumn*> columns = Columns(state->context);
    const std::vector<RECT> boxes = Boxes(window, state);
    for (size_t i = 0; i < columns.size(); ++i) {
        RECT box = boxes[i];
        if (box.right < 0 || box.left > client.right)
            continue;
        FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
        DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
        const std::wstring text = Label(columns[i], state->context);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (state->dragging >= 0)
        DrawFocusRect(dc, &state->outline);
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

// The column goes before the first other box whose left edge is at or right of the outline's.
void Drop(HWND window, ColumnListState* state)
{
    tagPDVContext* context = state->context;
    std::vector<tagPDVColumn*> columns = Columns(context);
    const std::vector<RECT> boxes = Boxes(window, state);
    const size_t moved = static_cast<size_t>(state->dragging);
    if (moved >= columns.size())
        return;
    tagPDVColumn* column = columns[moved];
    size_t before = columns.size();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i != moved && boxes[i].left >= state->outline.left) {
            before = i;
            break;
        }
    }
    if (before == moved || before == moved + 1 || (before == columns.size() && moved + 1 == columns.size()))
        return;
    if (ShowsValues(context)) {
        MovePair(ValuePairs(context), column, before < columns.size() ? columns[before] : nullptr, context);
    } else {
        ItemList* selection = context->statement->selection;
        PDV_ListRemove(selection, column);
        if (before < columns.size()) {
            shr_ListSetCurrent(selection, columns[before]);
            shr_ListInsert(selection, column);
        } else {
            PDV_ListAppend(&context->statement->selection, column, context->heap);
        }
    }
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
}

LRESULT CALLBACK ColumnListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ColumnListState* state = StateOf(window);
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: Paint(window, state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
        const POINT point = PointFrom(lParam);
        const std::vector<RECT> boxes = Boxes(window, state);
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (PtInRect(&boxes[i], point)) {
                state->dragging = static_cast<int>(i);
                state->dragStart = point.x;
                state->outline = boxes[i];
                InflateRect(&state->outline, 1, 1);
                SetCapture(window);
                InvalidateRect(window, nullptr, FALSE);
                break;
            }
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->dragging >= 0 && (wParam & MK_LBUTTON)) {
            const POINT point = PointFrom(lParam);
            const RECT client = ClientRect(window);
            const int width = state->outline.right - state->outline.left;
            int left = state->outline.left + (point.x - state->dragStart);
            left = std::clamp(left, 1 - width, static_cast<int>(client.right) - 1);
            state->outline.left = left;
            state->outline.right = left + width;
            state->dragStart = point.x;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->dragging >= 0) {
            Drop(window, state);
            state->dragging = -1;
            InvalidateRect(window, nullptr, FALSE);
        }
        ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        state->dragging = -1;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_HSCROLL: {
        const int count = static_cast<int>(Columns(state->context).size());
        int first = state->first;
        switch (LOWORD(wParam)) {
        case SB_LINELEFT:
        case SB_PAGELEFT: --first; break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT: ++first; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: first = HIWORD(wParam); break;
        default: return 0;
        }
        state->first = std::clamp(first, 0, std::max(count - 1, 0));
        UpdateScrollBar(window, state);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case kPDVReload:
        UpdateScrollBar(window, state);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_NCDESTROY: delete state; break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void PDV_RegisterColumnListClass(HINSTANCE module)
{
    const WNDCLASSW list{.lpfnWndProc = ColumnListProcedure,
                         .cbWndExtra = sizeof(void*),
                         .hInstance = module,
                         .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                         .lpszClassName = kColumnListClass};
    RegisterClassW(&list);
}

void PDV_UnregisterColumnListClass(HINSTANCE module)
{
    UnregisterClassW(kColumnListClass, module);
}

HWND PDV_CreateColumnList(tagPDVContext* context)
{
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, kColumnListClass, L"", WS_CHILD | WS_HSCROLL | WS_CLIPSIBLINGS, 0, 0,
                                0, 0, context->painterWindow, nullptr, ThisModule(), nullptr);
    if (!list)
        return nullptr;
    SetWindowLongPtrW(list, 0, reinterpret_cast<LONG_PTR>(new ColumnListState{context}));
    UpdateScrollBar(list, StateOf(list));
    return list;
}

} // namespace kz
