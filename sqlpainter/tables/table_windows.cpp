// Table windows: a caption band with the table's name and a row per column, whose box marks the columns the
// statement selects. A window is found from its table by its control id; the caption moves it, its menu closes it.

#include "kz/database/catalog.h"
#include "kz/runtime/units.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/computed_columns.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/tables/tables.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <vector>

namespace kz {

namespace {

constexpr wchar_t kTableClass[] = L"kzsqlta40";
// The library whose pointers the table windows show.
HINSTANCE g_tableModule = nullptr;
constexpr int kDefaultRows = 8;
constexpr LONG_PTR kContextSlot = 0;
constexpr int kTopRowSlot = sizeof(void*);
constexpr UINT kSelectAll = 4305;
constexpr UINT kDeselectAll = 4306;
constexpr UINT kHoldlock = 4350;
constexpr UINT kCloseTable = 4474;

struct Metrics {
    int character;
    int caption;
    int row;
};

Metrics Measure(tagPDVContext* context)
{
    const int character = PDV_CharUnit(context);
    return {character, character + 6, character + 4};
}

tagPDVContext* ContextOf(HWND window)
{
    return reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, kContextSlot));
}

int TopRow(HWND window)
{
    return static_cast<int>(GetWindowLongPtrW(window, kTopRowSlot));
}

void SetTopRow(HWND window, int row)
{
    SetWindowLongPtrW(window, kTopRowSlot, row);
}

bool Selected(const tagPDVColumn* column, tagPDVContext* context)
{
    return PDV_ListIndexOf(context->statement->selection, column) > 0;
}

int VisibleRows(HWND window, const Metrics& metrics)
{
    RECT client{};
    GetClientRect(window, &client);
    return std::max(0, static_cast<int>(client.bottom - metrics.caption) / metrics.row);
}

void UpdateScrollBar(HWND window, tagPDVTable* table, const Metrics& metrics)
{
    const int count = PDV_ListCount(table->columns);
    const int visible = VisibleRows(window, metrics);
    const int top = std::clamp(TopRow(window), 0, std::max(0, count - visible));
    SetTopRow(window, top);
    SCROLLINFO info{.cbSize = sizeof(info),
                    .fMask = SIF_ALL,
                    .nMin = 0,
                    .nMax = count - 1,
                    .nPage = static_cast<UINT>(visible),
                    .nPos = top};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// The caption names the table and, while comments are shown, gives its comment.
std::wstring CaptionText(const tagPDVTable* table, const tagPDVContext* context)
{
    std::wstring text = table->name ? table->name : L"";
    if (!context->hideComments && table->comment)
        text.append(L"  ").append(table->comment);
    return text;
}

// What follows a column's name: its comment and its label, each while shown.
std::wstring ColumnNotes(const tagPDVColumn* column, const tagPDVContext* context)
{
    std::wstring notes;
    if (!context->hideComments && column->comment)
        notes = column->comment;
    if (!context->hideLabels && column->label)
        notes.append(notes.empty() ? L"" : L"  ").append(L"\"").append(column->label).append(L"\"");
    return notes;
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    tagPDVContext* context = ContextOf(window);
    tagPDVTable* table = context ? PDV_TableFromWindow(window, context) : nullptr;
    if (table) {
        const Metrics metrics = Measure(context);
        RECT client{};
        GetClientRect(window, &client);
        HGDIOBJ font = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        RECT caption{0, 0, client.right, metrics.caption};
        // The table colours of the settings: the header band, the rows, the names and the notes beside them.
        HBRUSH header = CreateSolidBrush(color::ToRgb(context->tableHeaderColor));
        FillRect(dc, &caption, header);
        DeleteObject(header);
        SetTextColor(dc, color::ToRgb(context->tableHeaderTextColor));
        RECT name = caption;
        name.left += metrics.character / 2;
        DrawTextW(dc, CaptionText(table, context).c_str(), -1, &name,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        int y = metrics.caption;
        int row = 0;
        const int top = TopRow(window);
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            if (row++ < top)
                continue;
            if (y >= client.bottom)
                break;
            // Selected columns in select mode, joined ones in join mode.
            const bool selected = PDV_ColumnMarkedIn(context->workspaceMode, column, context);
            RECT line{0, y, client.right, y + metrics.row};
            if (selected)
                FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : color::ToRgb(context->columnNameTextColor));
            const int box = metrics.character - 4;
            RECT mark{metrics.character / 2, y + (metrics.row - box) / 2, metrics.character / 2 + box,
                      y + (metrics.row - box) / 2 + box};
            DrawFrameControl(dc, &mark, DFC_BUTTON, DFCS_BUTTONCHECK | (selected ? DFCS_CHECKED : 0));
            RECT text = line;
            text.left = mark.right + metrics.character / 2;
            DrawTextW(dc, column->name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            if (const std::wstring notes = ColumnNotes(column, context); !notes.empty()) {
                SIZE nameSize{};
                GetTextExtentPoint32W(dc, column->name, static_cast<int>(std::wcslen(column->name)), &nameSize);
                RECT noteText = text;
                noteText.left += nameSize.cx + metrics.character;
                SetTextColor(dc,
                             selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : color::ToRgb(context->tableDetailTextColor));
                DrawTextW(dc, notes.c_str(), -1, &noteText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            }
            if (!context->hideDatatypes) {
                const std::wstring type = PDV_ColumnTypeText(column, context);
                RECT typeText = line;
                typeText.right -= metrics.character / 2;
                SetTextColor(dc,
                             selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : color::ToRgb(context->tableDetailTextColor));
                DrawTextW(dc, type.c_str(), -1, &typeText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
            }
            y += metrics.row;
        }
        SelectObject(dc, font);
    }
    EndPaint(window, &paint);
}

tagPDVColumn* ColumnAt(HWND window, int y, tagPDVContext* context)
{
    tagPDVTable* table = PDV_TableFromWindow(window, context);
    const Metrics metrics = Measure(context);
    if (!table || y < metrics.caption)
        return nullptr;
    const int row = TopRow(window) + (y - metrics.caption) / metrics.row;
    return static_cast<tagPDVColumn*>(PDV_ListItemAt(table->columns, row + 1));
}

void RedrawJoins(tagPDVContext* context)
{
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(context->statement->joins)) {
        if (join->labelWindow)
            PDV_CreateJoinWindow(join, context);
    }
}

void Scroll(HWND window, int code, tagPDVContext* context)
{
    tagPDVTable* table = PDV_TableFromWindow(window, context);
    if (!table)
        return;
    const Metrics metrics = Measure(context);
    SCROLLINFO info{.cbSize = sizeof(info), .fMask = SIF_ALL};
    GetScrollInfo(window, SB_VERT, &info);
    int top = TopRow(window);
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: top += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = info.nTrackPos; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = PDV_ListCount(table->columns); break;
    default: return;
    }
    SetTopRow(window, top);
    UpdateScrollBar(window, table, metrics);
    InvalidateRect(window, nullptr, TRUE);
    RedrawJoins(context);
}

// Every column of the table into the selection, or every one out of it.
void SelectAllColumns(tagPDVTable* table, bool select, tagPDVContext* context)
{
    std::vector<tagPDVColumn*> columns;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        // Select All leaves out the columns that cannot be selected here.
        if (Selected(column, context) != select && (!select || PDV_FilterPasteItem(column->dataType, context)))
            columns.push_back(column);
    }
    for (tagPDVColumn* column : columns) {
        if (!PDV_ToggleSelection(column, context))
            break;
    }
    context->syntaxModified = 1;
    InvalidateRect(table->tableWindow, nullptr, TRUE);
    PDV_DesignChanged(context);
    PDV_UpdateCommandState(1, context);
}

void ShowTableMenu(HWND window, POINT screen, tagPDVContext* context)
{
    tagPDVTable* table = PDV_TableFromWindow(window, context);
    if (!table)
        return;
    bool anyOut = false;
    bool anyIn = false;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
        (Selected(column, context) ? anyIn : anyOut) = true;
    // The columns of an INSERT, UPDATE or DELETE are not chosen here; a nested select is not filled wholesale.
    const bool dml = context->dmlStatement || context->statementKind == stmt::Insert
                     || context->statementKind == stmt::Update || context->statementKind == stmt::Delete;
    const auto state = [](bool on) { return MF_STRING | (on ? MF_ENABLED : MF_GRAYED); };
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, state(anyOut && !dml && context->statementKind != stmt::NestedSelect), kSelectAll,
                LoadText(PDV_TEXT_SELECT_ALL_COLUMNS).c_str());
    AppendMenuW(menu, state(anyIn && !dml), kDeselectAll, LoadText(PDV_TEXT_DESELECT_ALL_COLUMNS).c_str());
    AppendMenuW(menu, MF_STRING, kCloseTable, LoadText(PDV_TEXT_CLOSE_TABLE).c_str());
    if (context->dbHoldlock)
        AppendMenuW(menu, MF_STRING | ((table->flags & table_flag::Holdlock) ? MF_CHECKED : 0), kHoldlock,
                    LoadText(PDV_TEXT_HOLDLOCK).c_str());
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window, nullptr);
    DestroyMenu(menu);
    switch (chosen) {
    case kSelectAll: SelectAllColumns(table, true, context); break;
    case kDeselectAll: SelectAllColumns(table, false, context); break;
    case kHoldlock:
        table->flags ^= table_flag::Holdlock;
        context->syntaxModified = 1;
        PDV_DesignChanged(context);
        break;
    case kCloseTable: PDV_RemoveTable(table, context); break;
    default: break;
    }
}

LRESULT CALLBACK TableProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    tagPDVContext* context = ContextOf(window);
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH rows = CreateSolidBrush(context ? color::ToRgb(context->tableDetailColor) : GetSysColor(COLOR_WINDOW));
        FillRect(reinterpret_cast<HDC>(wParam), &client, rows);
        DeleteObject(rows);
        return 1;
    }
    case WM_NCHITTEST: {
        const LRESULT hit = DefWindowProcW(window, message, wParam, lParam);
        if (hit != HTCLIENT || !context)
            return hit;
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(window, &point);
        return point.y < Measure(context).caption ? HTCAPTION : HTCLIENT;
    }
    case WM_NCRBUTTONDOWN:
        if (wParam == HTCAPTION && context) {
            ShowTableMenu(window, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, context);
            return 0;
        }
        break;
    case WM_CONTEXTMENU:
        if (context) {
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (point.x == -1 && point.y == -1) {
                point = {0, 0};
                ClientToScreen(window, &point);
            }
            ShowTableMenu(window, point, context);
        }
        return 0;
    case WM_NCLBUTTONDOWN: SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); break;
    case WM_LBUTTONDOWN:
        if (context) {
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            tagPDVColumn* column = ColumnAt(window, static_cast<short>(HIWORD(lParam)), context);
            if (!column)
                return 0;
            if (context->workspaceMode == workspace_mode::Join) {
                PDV_JoinClick(column, context);
            } else if (context->statementKind != stmt::Insert && context->statementKind != stmt::Update
                       && context->statementKind != stmt::Delete) {
                if (!PDV_FilterPasteItem(column->dataType, context)) {
                    PDV_MessageBox(context->painterWindow, PDV_TEXT_EMBEDDED_TYPE, nullptr, MB_OK | MB_ICONWARNING,
                                   context);
                    return 0;
                }
                PDV_ToggleSelection(column, context);
            }
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_SETCURSOR:
        if (context && LOWORD(lParam) == HTCLIENT) {
            SetCursor(PDV_TableCursor(context));
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL:
        if (context)
            Scroll(window, static_cast<short>(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, context);
        return 0;
    case WM_VSCROLL:
        if (context)
            Scroll(window, LOWORD(wParam), context);
        return 0;
    case WM_SIZE:
        if (context) {
            if (tagPDVTable* table = PDV_TableFromWindow(window, context))
                UpdateScrollBar(window, table, Measure(context));
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
        if (context)
            RedrawJoins(context);
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Width and height that show the name, every column name with its type, and at most the rows the settings give.
SIZE MeasureTable(tagPDVTable* table, tagPDVContext* context)
{
    const Metrics metrics = Measure(context);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
    const auto width = [&](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    int widest = width(CaptionText(table, context)) + metrics.character;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        int line = metrics.character * 2 + width(column->name);
        if (const std::wstring notes = ColumnNotes(column, context); !notes.empty())
            line += metrics.character + width(notes);
        if (!context->hideDatatypes)
            line += metrics.character + width(PDV_ColumnTypeText(column, context));
        widest = std::max(widest, line + metrics.character / 2);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The Columns setting gives the rows a new table window shows at most.
    const int most = context->tableCount > 0 ? context->tableCount : kDefaultRows;
    const int rows = std::min(most, std::max(1, PDV_ListCount(table->columns)));
    RECT frame{0, 0, widest + GetSystemMetrics(SM_CXVSCROLL), metrics.caption + rows * metrics.row};
    AdjustWindowRectEx(&frame, WS_CHILD | WS_BORDER | WS_THICKFRAME | WS_VSCROLL, FALSE, 0);
    return {std::min(400L, frame.right - frame.left), frame.bottom - frame.top};
}

} // namespace

void PDV_RegisterTableClasses(HINSTANCE module)
{
    g_tableModule = module;
    const WNDCLASSW table{.style = CS_DBLCLKS,
                          .lpfnWndProc = TableProcedure,
                          .cbWndExtra = 2 * sizeof(void*),
                          .hInstance = module,
                          .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                          .lpszClassName = kTableClass};
    RegisterClassW(&table);
    void PDV_RegisterJoinClass(HINSTANCE module);
    PDV_RegisterJoinClass(module);
}

void PDV_UnregisterTableClasses(HINSTANCE module)
{
    UnregisterClassW(kTableClass, module);
    void PDV_UnregisterJoinClass(HINSTANCE module);
    PDV_UnregisterJoinClass(module);
}

HCURSOR PDV_TableCursor(const tagPDVContext* context)
{
    if (context->workspaceMode != workspace_mode::Join && context->selectCursor)
        return context->selectCursor;
    const int id = context->workspaceMode == workspace_mode::Join ? PDV_CURSOR_JOIN : PDV_CURSOR_SELECT;
    // Loaded from the library's resources, the pointer is shared and never destroyed.
    HCURSOR cursor = LoadCursorW(g_tableModule, MAKEINTRESOURCEW(id));
    return cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
}

void PDV_SetTableCursors(tagPDVContext* context)
{
    POINT point{};
    if (!context->statement || !GetCursorPos(&point))
        return;
    const HWND under = WindowFromPoint(point);
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (table->tableWindow && table->tableWindow == under) {
            ScreenToClient(under, &point);
            if (point.y >= Measure(context).caption)
                SetCursor(PDV_TableCursor(context));
            return;
        }
    }
}

tagPDVTable* PDV_TableFromWindow(HWND window, tagPDVContext* context)
{
    if (context->currentTable && context->currentTable->tableWindow == window)
        return context->currentTable;
    const UINT id = static_cast<UINT>(GetDlgCtrlID(window));
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (table->tableWindow && table->windowId == id)
            return table;
    }
    return nullptr;
}

bool PDV_ColumnRowPoint(const tagPDVColumn* column, bool rightEdge, POINT* point, tagPDVContext* context)
{
    tagPDVTable* table = column->table;
    if (!table || !table->tableWindow)
        return false;
    const Metrics metrics = Measure(context);
    RECT client{};
    GetClientRect(table->tableWindow, &client);
    const int row = PDV_ListIndexOf(table->columns, column) - 1 - TopRow(table->tableWindow);
    const bool shown = row >= 0 && row < VisibleRows(table->tableWindow, metrics);
    RECT frame{};
    GetWindowRect(table->tableWindow, &frame);
    MapWindowPoints(nullptr, context->workspaceWindow, reinterpret_cast<POINT*>(&frame), 2);
    if (!shown) {
        point->x = rightEdge ? frame.right : frame.left;
        point->y = frame.top + metrics.caption / 2;
        return false;
    }
    POINT inside{rightEdge ? client.right : 0, metrics.caption + row * metrics.row + metrics.row / 2};
    MapWindowPoints(table->tableWindow, context->workspaceWindow, &inside, 1);
    point->x = rightEdge ? frame.right : frame.left;
    point->y = inside.y;
    return true;
}

namespace {

// Makes the window of a table of the statement, right of the rightmost one.
bool MakeTableWindow(tagPDVTable* table, tagPDVContext* context)
{
    if (!context->workspaceWindow)
        return false;
    const Metrics metrics = Measure(context);
    int x = metrics.character / 2;
    for (tagPDVTable* other : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (other == table || !other->tableWindow)
            continue;
        RECT frame{};
        GetWindowRect(other->tableWindow, &frame);
        MapWindowPoints(nullptr, context->workspaceWindow, reinterpret_cast<POINT*>(&frame), 2);
        x = std::max(x, static_cast<int>(frame.right) + 2 * GetSystemMetrics(SM_CXSIZE));
    }
    table->windowId = ++context->nextTableId;
    // Comments and labels come from the database only while they are shown.
    if ((!context->hideComments || !context->hideLabels) && !PDV_LoadTableComments(context, table))
        PDV_ShowDbError(context);
    const SIZE size = MeasureTable(table, context);
    table->windowWidth = size.cx;
    table->windowHeight = size.cy;
    table->tableWindow = CreateWindowExW(
        0, kTableClass, table->name, WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_THICKFRAME | WS_VSCROLL, x,
        metrics.character / 2, size.cx, size.cy, context->workspaceWindow,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(table->windowId)), ThisModule(), nullptr);
    if (!table->tableWindow)
        return false;
    SetWindowLongPtrW(table->tableWindow, kContextSlot, reinterpret_cast<LONG_PTR>(context));
    UpdateScrollBar(table->tableWindow, table, metrics);
    ShowWindow(table->tableWindow, SW_SHOWNA);
    PDV_ScrollIntoView(table->tableWindow, context);
    return true;
}

} // namespace

tagPDVTable* PDV_OpenTableWindow(const wchar_t* owner, const wchar_t* name, tagPDVContext* context, int assumeJoins)
{
    db::tagDBTableInfo* desc = PDV_DescribeTable(context, owner, name);
    if (!desc)
        return nullptr;
    tagPDVTable* table = PDV_TableFromDesc(context, desc);
    if (desc->comment && *desc->comment)
        table->comment = shr_StrDup(context->heap, desc->comment);
    if (!PDV_ResolveTable(table, context)) {
        PDV_MessageBox(context->painterWindow, PDV_TEXT_TOO_MANY_ALIASES, nullptr, MB_OK | MB_ICONWARNING, context);
        PDV_FreeTable(table, context);
        return nullptr;
    }
    PDV_ListAppend(&context->statement->tables, table, context->heap);
    if (context->graphicsMode && !MakeTableWindow(table, context)) {
        PDV_ListRemove(context->statement->tables, table);
        PDV_FreeTable(table, context);
        return nullptr;
    }
    // Repeated tables took aliases: their captions follow.
    for (tagPDVTable* other : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (other->tableWindow)
            SetWindowTextW(other->tableWindow, other->name);
    }
    if (assumeJoins && PDV_ListCount(context->statement->tables) >= 2)
        PDV_AssumeJoins(table, context);
    context->structureModified = 1;
    PDV_DesignChanged(context);
    return table;
}

tagPDVTable* PDV_OpenTableWindow(const wchar_t* name, int position, tagPDVContext* context, int assumeJoins,
                                 ItemList* tables)
{
    const db::tagDBTableInfo* table = PDV_FindSiteTable(name, position, tables, context);
    return table ? PDV_OpenTableWindow(table->owner ? table->owner : L"", table->name, context, assumeJoins) : nullptr;
}

int PDV_CharUnit(tagPDVContext* context)
{
    if (context->charUnit <= 0) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        context->charUnit = std::max(8, static_cast<int>(metrics.tmHeight));
    }
    return context->charUnit;
}

void PDV_ShowTableWindows(tagPDVContext* context)
{
    if (!context->graphicsMode || !context->statement)
        return;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (!table->tableWindow)
            MakeTableWindow(table, context);
    }
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(context->statement->joins)) {
        if (!join->labelWindow && join->leftColumn && join->rightColumn)
            PDV_CreateJoinWindow(join, context);
    }
}

bool PDV_ToggleSelection(tagPDVColumn* column, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (PDV_ListFind(statement->selection, column)) {
        PDV_ListRemove(statement->selection, column);
        PDV_DropColumnAlias(column, context);
        // The column is still sorted by and grouped on: the Sort and Group pages offer every column of the tables.
        column->flags &= ~column_flag::Marked;
    } else {
        PDV_KeepSingleSelection(context);
        if (!PDV_AssignColumnAlias(column, context))
            return false;
        column->flags |= column_flag::Marked;
        PDV_ListAppend(&statement->selection, column, context->heap);
    }
    context->designModified = 1;
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
    return true;
}

void PDV_RemoveTable(tagPDVTable* table, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    const auto ofTable = [table](void* item) { return static_cast<tagPDVColumn*>(item)->table == table; };
    const auto drop = [&](ItemList* list, auto belongs) {
        std::vector<void*> gone;
        for (void* item : PDV_Items<void>(list)) {
            if (belongs(item))
                gone.push_back(item);
        }
        for (void* item : gone)
            PDV_ListRemove(list, item);
        return gone;
    };
    for (void* column : drop(statement->selection, ofTable))
        PDV_DropColumnAlias(static_cast<tagPDVColumn*>(column), context);
    drop(statement->groupBy, ofTable);
    drop(statement->orderBy, ofTable);
    PDV_DropPendingJoin(context);
    for (void* join : drop(statement->joins, [table](void* item) {
             auto* j = static_cast<tagPDVJoin*>(item);
             return (j->leftColumn && j->leftColumn->table == table)
                    || (j->rightColumn && j->rightColumn->table == table);
         }))
        PDV_FreeJoin(join, context);
    for (void* value : drop(statement->insertValues, [table](void* item) {
             auto* v = static_cast<tagPDVValue*>(item);
             return v->column && v->column->table == table;
         }))
        PDV_FreeValue(value, context);
    for (void* value : drop(statement->updateValues, [table](void* item) {
             auto* v = static_cast<tagPDVValue*>(item);
             return v->column && v->column->table == table;
         }))
        PDV_FreeValue(value, context);
    PDV_FreeList(
        &statement->unions,
        [](void* member, tagPDVContext* c) { PDV_ReleaseStatement(static_cast<tagPDVStatement*>(member), c); },
        context);
    const bool last = PDV_ListCount(statement->tables) == 1;
    if (last && (statement->kind == stmt::Update || statement->kind == stmt::Delete || statement->kind == stmt::Select))
        PDV_FreeList(&statement->where, PDV_FreeCriterion, context);
    // The SELECT that gave an INSERT its rows was made for what the statement held: it goes too.
    PDV_ReleaseStatement(statement->linked, context);
    statement->linked = nullptr;
    PDV_ListRemove(statement->tables, table);
    PDV_FreeTable(table, context);
    // Repeated tables gave their aliases back: their captions follow.
    for (tagPDVTable* other : PDV_Items<tagPDVTable>(statement->tables)) {
        if (other->tableWindow) {
            SetWindowTextW(other->tableWindow, other->name);
            InvalidateRect(other->tableWindow, nullptr, TRUE);
        }
    }
    if (PDV_ListCount(statement->tables) < 2 && context->workspaceMode == workspace_mode::Join)
        PDV_SetJoinMode(context, false);
    context->structureModified = 1;
    PDV_DesignChanged(context);
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
    if (PDV_ListCount(statement->tables) == 0)
        PostMessageW(context->painterWindow, WM_COMMAND, PDV_CMD_SELECT_TABLES, 0);
}

void PDV_DesignChanged(tagPDVContext* context)
{
    if (context->statementKind == stmt::Query && context->titleModified != 1) {
        context->titleModified = 1;
        PDV_Retitle(context);
    }
    PDV_UpdateCommandState(0, context);
    PDV_PostPagesChanged(context);
}

} // namespace kz
