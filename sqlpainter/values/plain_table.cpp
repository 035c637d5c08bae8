// The table of a values dialog: a caption with the table's name over a line per column, each with the box that marks
// the columns the dialog's rows have. A table longer than its area scrolls by a bar of its own; the window stays
// where the dialog put it.

#include "sqlpainter/values/plain_table.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/values/values_dialog.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace kz {

namespace {

// The class the painter names among its child window classes for its values tables.
constexpr wchar_t kPlainTableClass[] = L"kzsqlta40";
constexpr int kScrollBarId = 1;

struct Pitch {
    int character; // the table font's character height
    int line;      // from one column line to the next
    int first;     // the first line's distance from the client top
};

Pitch PitchOf(tagPDVContext* context)
{
    const int character = PDV_CharUnit(context);
    return {character, character + 2, character / 5};
}

tagPDVContext* ContextOf(HWND window)
{
    return PDV_PainterFromWindow(window);
}

tagPDVTable* TableOf(HWND window, tagPDVContext* context)
{
    tagPDVTable* table = context ? context->currentTable : nullptr;
    return table && table->tableWindow == window ? table : nullptr;
}

int TextWidth(HDC dc, const wchar_t* text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    return static_cast<int>(size.cx);
}

// The width the lines take: the window's, less the table's own scroll bar (but for one pixel).
int LinesRight(HWND window, const tagPDVTable* table)
{
    return Width(ScreenRect(window)) - (table->scrollBar ? GetSystemMetrics(SM_CXVSCROLL) - 1 : 0);
}

// A marked column's line is black with its name in white, any other white with its name in black. A line scrolled
// above the first line's place, or below the window's bottom, is not drawn.
void DrawColumnLine(HWND window, HDC dc, const tagPDVColumn* column, int right, tagPDVContext* context)
{
    const int unit = PDV_CharUnit(context);
    const int y = column->lineTop;
    const int caption = Height(ScreenRect(window)) - Height(ClientRect(window));
    if (y < unit / 5 || Height(ScreenRect(window)) - caption < y + 1)
        return;
    const bool marked = (column->flags & column_flag::Marked) != 0;
    RECT line{0, y, right, y + unit + 3};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(marked ? BLACK_BRUSH : WHITE_BRUSH)));
    SetTextColor(dc, marked ? RGB(255, 255, 255) : RGB(0, 0, 0));
    TextOutW(dc, unit / 4, y, column->name, static_cast<int>(std::wcslen(column->name)));
    SetTextColor(dc, RGB(0, 0, 0));
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    tagPDVContext* context = ContextOf(window);
    if (tagPDVTable* table = TableOf(window, context)) {
        if (GetWindowTextLengthW(window) == 0 || WindowText(window) != table->name)
            SetWindowTextW(window, table->name);
        RECT client{};
        GetClientRect(window, &client);
        const int right = LinesRight(window, table);
        RECT area{0, 0, right, client.bottom};
        FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
        HGDIOBJ font = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
            DrawColumnLine(window, dc, column, right, context);
        SelectObject(dc, font);
    }
    EndPaint(window, &paint);
}

void InvalidateLines(HWND window, const tagPDVTable* table, tagPDVContext* context)
{
    RECT client{};
    GetClientRect(window, &client);
    RECT lines{0, PitchOf(context).first, LinesRight(window, table), client.bottom};
    InvalidateRect(window, &lines, FALSE);
}

void Scroll(HWND window, WPARAM wParam, tagPDVContext* context)
{
    tagPDVTable* table = TableOf(window, context);
    if (!table || !table->scrollBar)
        return;
    SCROLLINFO info{.cbSize = sizeof(info), .fMask = SIF_ALL};
    GetScrollInfo(table->scrollBar, SB_CTL, &info);
    const int last = info.nMax;
    int position = info.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= std::max(0, table->visibleRows - 1); break;
    case SB_PAGEDOWN: position += std::max(0, table->visibleRows - 1); break;
    case SB_THUMBTRACK: position = static_cast<int>(HIWORD(wParam)); break;
    case SB_THUMBPOSITION:
        // The lines followed the drag already: the thumb only stays where it was let go.
        SetScrollPos(table->scrollBar, SB_CTL, static_cast<int>(HIWORD(wParam)), TRUE);
        return;
    default: return;
    }
    position = std::clamp(position, 0, last);
    if (position == info.nPos)
        return;
    const int moved = (info.nPos - position) * PitchOf(context).line;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
        column->lineTop += moved;
    SetScrollPos(table->scrollBar, SB_CTL, position, TRUE);
    InvalidateLines(window, table, context);
    UpdateWindow(window);
}

tagPDVColumn* ColumnAt(HWND window, int y, tagPDVContext* context)
{
    tagPDVTable* table = TableOf(window, context);
    if (!table)
        return nullptr;
    const Pitch pitch = PitchOf(context);
    if (y < pitch.first)
        return nullptr;
    // A line takes the pixel above it too (16-bit places, as the window reports them).
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        const auto top = static_cast<short>(column->lineTop);
        if (static_cast<short>(y) >= top - 1 && static_cast<short>(y) < top + pitch.character + 1)
            return column;
    }
    return nullptr;
}

// A click on a column's line flips its mark, which the active page hears of; the values dialog then takes the column
// into its rows or undoes the click. A column of a type that only an embedded statement can take is refused.
void ColumnClick(tagPDVColumn* column, tagPDVContext* context)
{
    if (!PDV_FilterPasteItem(column->dataType, context)) {
        PDV_MessageBox(context->painterWindow, PDV_TEXT_EMBEDDED_TYPE, nullptr, MB_OK | MB_ICONWARNING, context);
        return;
    }
    PDV_ToggleColumnMark(column, context);
    if (context->activePage)
        PostMessageW(context->activePage,
                     (column->flags & column_flag::Marked) ? PDV_MSG_COLUMN_SELECTED : PDV_MSG_COLUMN_DESELECTED, 0, 0);
    if (!context->valuesList)
        return;
    if (context->statementKind == stmt::Insert)
        PDV_InsertColumnClicked(column, context);
    else
        PDV_UpdateColumnClicked(column, context);
}

} // namespace

LRESULT CALLBACK PDV_PlainTableWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        PDV_ShareMainProp(window, static_cast<HWND>(create->lpCreateParams));
        return 0;
    }
    case WM_DESTROY: {
        if (tagPDVContext* context = ContextOf(window)) {
            if (context->workspaceWindow)
                InvalidateRect(context->workspaceWindow, nullptr, TRUE);
            if (context->activePage)
                PostMessageW(context->activePage, PDV_MSG_COLUMNS_REMOVED, 0, 0);
            if (context->currentTable && context->currentTable->tableWindow == window) {
                context->currentTable->tableWindow = nullptr;
                context->currentTable->scrollBar = nullptr;
            }
        }
        PDV_RemoveMainProp(window);
        return 0;
    }
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCLBUTTONDOWN:
        // The window stays where its dialog placed it.
        if (wParam == HTCAPTION)
            return 0;
        break;
    case WM_VSCROLL: Scroll(window, wParam, ContextOf(window)); return 0;
    case WM_LBUTTONDOWN:
        if (tagPDVContext* context = ContextOf(window)) {
            if (PDV_ListCount(context->statement ? context->statement->tables : nullptr) != 1)
                SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            if (tagPDVColumn* column = ColumnAt(window, static_cast<short>(HIWORD(lParam)), context))
                ColumnClick(column, context);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PDV_RegisterPlainTableClass(HINSTANCE module)
{
    const WNDCLASSW plain{.style = CS_HREDRAW | CS_VREDRAW,
                          .lpfnWndProc = PDV_PlainTableWindowProc,
                          .cbWndExtra = sizeof(void*),
                          .hInstance = module,
                          .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                          .hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                          .lpszClassName = kPlainTableClass};
    RegisterClassW(&plain);
}

void PDV_UnregisterPlainTableClass(HINSTANCE module)
{
    UnregisterClassW(kPlainTableClass, module);
}

HWND PDV_CreatePlainTableWindow(HWND parent, tagPDVContext* context)
{
    // The painter's table counter gives the id; one the dialog's own controls use is passed over.
    UINT id = ++context->nextTableId;
    while (GetDlgItem(parent, static_cast<int>(id)))
        id = ++context->nextTableId;
    const wchar_t* type = *context->windowClassNames[4] ? context->windowClassNames[4] : kPlainTableClass;
    return CreateWindowExW(0, type, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ThisModule(), context->painterWindow);
}

tagPDVTable* PDV_FillPlainTableWindow(HWND window, const tagPDVTable* source, int height, int width, DWORD position,
                                      tagPDVContext* context)
{
    const Pitch pitch = PitchOf(context);
    tagPDVTable* table = PDV_NewTableEntry(source->name, context);
    table->tableWindow = window;
    table->owner = source->owner ? shr_StrDup(context->heap, source->owner) : nullptr;
    table->comment = source->comment ? shr_StrDup(context->heap, source->comment) : nullptr;
    table->flags = source->flags & table_flag::NoCatalog;
    table->windowId = static_cast<UINT>(GetDlgCtrlID(window));
    PDV_ReleaseCurrentTable(context);
    context->currentTable = table;

    HDC dc = GetDC(window);
    HGDIOBJ font = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
    int inner = std::max(4 * GetSystemMetrics(SM_CXSIZE), TextWidth(dc, table->name) + 2 * pitch.character);
    for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(source->columns)) {
        tagPDVColumn* copy =
            PDV_NewColumnEntry(table, column->name, column->length, column->attribute1, column->dataType,
                               column->attribute2, (column->flags & column_flag::Computed) ? 1 : 0, context);
        inner = std::max(inner, TextWidth(dc, copy->name) + 2 * pitch.character);
    }
    SelectObject(dc, font);
    ReleaseDC(window, dc);

    // The caption and the frame round the lines.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE, 0);
    const int caption = static_cast<int>(frame.bottom - frame.top);
    const int count = PDV_ListCount(table->columns);
    const int needed = caption + pitch.line * count + pitch.character / 3 + 1;
    int windowWidth = inner + static_cast<int>(frame.right - frame.left);
    int windowHeight = height;
    if (height < needed) {
        // As many whole lines as the area holds below the first line's offset, and a bar to scroll the others.
        table->flags |= table_flag::OwnScrollBar;
        windowWidth += GetSystemMetrics(SM_CXVSCROLL);
        const int oneLine = caption + pitch.line + pitch.character / 3 + pitch.first + 1;
        table->visibleRows = height < oneLine ? 0 : (height - oneLine) / pitch.line + 1;
        windowHeight = oneLine + pitch.line * (table->visibleRows - 1);
    } else {
        table->visibleRows = count;
    }
    windowWidth = std::min(windowWidth, width);
    const int x = static_cast<short>(LOWORD(position)) + width - windowWidth;
    const int y = static_cast<short>(HIWORD(position));
    SetWindowPos(window, nullptr, x, y, windowWidth, windowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    int line = 0;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
        column->lineTop = pitch.first + pitch.line * line++;
    if (table->flags & table_flag::OwnScrollBar) {
        RECT client{};
        GetClientRect(window, &client);
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        table->scrollBar = CreateWindowExW(
            0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, static_cast<int>(client.right) - bar, 0, bar,
            static_cast<int>(client.bottom), window, reinterpret_cast<HMENU>(kScrollBarId), ThisModule(), nullptr);
        SetScrollRange(table->scrollBar, SB_CTL, 0, count - table->visibleRows, FALSE);
        SetScrollPos(table->scrollBar, SB_CTL, 0, TRUE);
    }
    table->windowHeight = windowHeight;
    table->windowWidth = windowWidth;
    SetWindowTextW(window, table->name);
    SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    return table;
}

tagPDVTable* PDV_CreateTableControl(const tagPDVTable* source, HWND parent, int height, int width, DWORD position,
                                    tagPDVContext* context)
{
    if (!source || !parent)
        return nullptr;
    HWND window = PDV_CreatePlainTableWindow(parent, context);
    if (!window)
        return nullptr;
    return PDV_FillPlainTableWindow(window, source, height, width, position, context);
}

void PDV_ToggleColumnMark(tagPDVColumn* column, tagPDVContext* context)
{
    column->flags ^= column_flag::Marked;
    tagPDVTable* table = context->currentTable;
    if (table && table->tableWindow && column->table == table) {
        RECT line{0, column->lineTop, LinesRight(table->tableWindow, table), column->lineTop + PitchOf(context).line};
        InvalidateRect(table->tableWindow, &line, FALSE);
    }
}

void PDV_RedrawPlainTable(tagPDVContext* context)
{
    if (tagPDVTable* table = context->currentTable; table && table->tableWindow)
        InvalidateLines(table->tableWindow, table, context);
}

} // namespace kz
