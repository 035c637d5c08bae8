// The workspace: the part of the painter that shows the statement's design, its table windows with the join lines
// between them.

#include "kz/shell/context.h"
#include "kz/shell/sheets.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/tables/tables.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include <windowsx.h>

namespace kz {

namespace {

constexpr wchar_t kWorkspaceClass[] = L"kzsqlwk40";
// The workspace is a fixed area of this many scroll units each way; a unit is the shell's scroll unit of painter
// workspaces in that direction.
constexpr int kAreaUnits = 502;
constexpr int kFallbackUnit = 8;

tagPDVContext* ContextOf(HWND window)
{
    return reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
}

int UnitPixels(const tagPDVContext* context, int bar)
{
    const tagThis* shell = context ? context->shellContext : nullptr;
    const int unit = !shell ? 0 : bar == SB_HORZ ? shell->charWidth : shell->charHeight;
    return unit > 0 ? unit : kFallbackUnit;
}

int UnitPixels(HWND window, int bar)
{
    return UnitPixels(ContextOf(window), bar);
}

// The bar's range: the area less what the client shows; the position stays within it. Answers the position.
int FitScrollBar(HWND window, int bar, int clientPixels)
{
    SCROLLINFO info{.cbSize = sizeof(info), .fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL};
    info.nMin = 0;
    info.nMax = kAreaUnits - 1;
    info.nPage = static_cast<UINT>(std::clamp(clientPixels / UnitPixels(window, bar), 0, kAreaUnits));
    SetScrollInfo(window, bar, &info, TRUE);
    return GetScrollPos(window, bar);
}

// Moves the area to a position of the bar, the table windows and join labels with it.
void ScrollTo(HWND window, int bar, int position)
{
    SCROLLINFO info{.cbSize = sizeof(info), .fMask = SIF_ALL};
    GetScrollInfo(window, bar, &info);
    const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    position = std::clamp(position, 0, last);
    const int moved = position - info.nPos;
    if (moved == 0)
        return;
    SetScrollPos(window, bar, position, TRUE);
    const int pixels = -moved * UnitPixels(window, bar);
    // The table windows moved with the area ask for no repaint of the join lines: the whole area is repainted.
    tagPDVContext* context = ContextOf(window);
    if (context)
        context->workspaceFrozen = 1;
    ScrollWindowEx(window, bar == SB_HORZ ? pixels : 0, bar == SB_VERT ? pixels : 0, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    if (context)
        context->workspaceFrozen = 0;
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

// A line is a unit, a page what the client shows; dragging the thumb moves the area only when it is let go.
void Scrolled(HWND window, int bar, WPARAM request)
{
    SCROLLINFO info{.cbSize = sizeof(info), .fMask = SIF_ALL};
    GetScrollInfo(window, bar, &info);
    const int page = std::max(1, static_cast<int>(info.nPage));
    switch (LOWORD(request)) {
    case SB_LINEUP: ScrollTo(window, bar, info.nPos - 1); break;
    case SB_LINEDOWN: ScrollTo(window, bar, info.nPos + 1); break;
    case SB_PAGEUP: ScrollTo(window, bar, info.nPos - page); break;
    case SB_PAGEDOWN: ScrollTo(window, bar, info.nPos + page); break;
    case SB_THUMBPOSITION: ScrollTo(window, bar, HIWORD(request)); break;
    case SB_TOP: ScrollTo(window, bar, 0); break;
    case SB_BOTTOM: ScrollTo(window, bar, kAreaUnits); break;
    default: break;
    }
}

// The menu of the workspace outside the table windows: the sheet menu's Select Tables and Arrange Tables, in the
// states the sheet menu gives them, and the Show items.
void ShowWorkspaceMenu(POINT at, tagPDVContext* context)
{
    HMENU sheet = context->shellContext ? KZ_SheetGetMenu(context->shellContext, context->painterWindow) : nullptr;
    const auto state = [sheet](UINT command) {
        const UINT flags = sheet ? GetMenuState(sheet, command, MF_BYCOMMAND) : 0;
        return flags == static_cast<UINT>(-1) ? MF_GRAYED : flags & (MF_GRAYED | MF_DISABLED);
    };
    HMENU menu = CreatePopupMenu();
    HMENU show = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | state(PDV_CMD_SELECT_TABLES), PDV_CMD_SELECT_TABLES,
                LoadText(PDV_TEXT_MENU_SELECT_TABLES).c_str());
    if (!context->odataSource)
        AppendMenuW(menu, MF_STRING | state(PDV_CMD_ARRANGE_TABLES), PDV_CMD_ARRANGE_TABLES,
                    LoadText(PDV_TEXT_MENU_ARRANGE_TABLES).c_str());
    for (const auto& [command, text, hidden] :
         {std::tuple{PDV_CMD_SHOW_DATATYPES, PDV_TEXT_MENU_DATATYPES, context->hideDatatypes},
          std::tuple{PDV_CMD_SHOW_LABELS, PDV_TEXT_MENU_LABELS, context->hideLabels},
          std::tuple{PDV_CMD_SHOW_COMMENTS, PDV_TEXT_MENU_COMMENTS, context->hideComments}})
        AppendMenuW(show, MF_STRING | (hidden ? MF_UNCHECKED : MF_CHECKED), command, LoadText(text).c_str());
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(show), LoadText(PDV_TEXT_MENU_SHOW).c_str());
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                       context->workspaceWindow, nullptr);
    DestroyMenu(menu);
    if (chosen)
        PDV_DoCommand(chosen, 0, context);
}

LRESULT CALLBACK WorkspaceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (context) {
            if (context->statement && PDV_ListCount(context->statement->tables) > 0) {
                PDV_DrawJoins(dc, context);
            } else {
                RECT area{};
                GetClientRect(window, &area);
                InflateRect(&area, -8, -8);
                HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
                SetBkMode(dc, TRANSPARENT);
                const std::wstring text = LoadText(PDV_TEXT_NO_TABLES);
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_TOP | DT_WORDBREAK);
                SelectObject(dc, font);
            }
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SIZE:
        // The positions may have to come back when the client grows: the area moves with them.
        for (const auto& [bar, pixels] : {std::pair{SB_HORZ, static_cast<int>(LOWORD(lParam))},
                                          std::pair{SB_VERT, static_cast<int>(HIWORD(lParam))}})
            ScrollTo(window, bar, FitScrollBar(window, bar, pixels));
        return 0;
    case WM_COMMAND: {
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (!context || !context->statement)
            return 0;
        // The table windows' notifications, and the commands of their menus.
        if (lParam)
            return PDV_TableNotification(FromParam<HWND__>(lParam), HIWORD(wParam), context);
        if (!PDV_TableMenuCommand(LOWORD(wParam), context))
            PDV_DoCommand(LOWORD(wParam), 0, context);
        return 0;
    }
    case PDV_MSG_REPAINT_JOINS:
        if (auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0)))
            PDV_RepaintJoins(context);
        return 0;
    case WM_HSCROLL: Scrolled(window, SB_HORZ, wParam); return 0;
    case WM_VSCROLL: Scrolled(window, SB_VERT, wParam); return 0;
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU: {
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (!context || context->noWorkspaceMenu)
            return 1;
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (message == WM_RBUTTONDOWN) {
            ClientToScreen(window, &at);
        } else if (at.x == -1 && at.y == -1) {
            // From the keyboard: at the area's corner.
            at = {0, 0};
            ClientToScreen(window, &at);
        } else {
            // The mouse's menu opened as its button went down.
            return 0;
        }
        ShowWorkspaceMenu(at, context);
        return 1;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

void PDV_RegisterWorkspaceClass(HINSTANCE module)
{
    const WNDCLASSW workspace{.style = CS_HREDRAW | CS_VREDRAW,
                              .lpfnWndProc = WorkspaceProcedure,
                              .cbWndExtra = sizeof(void*),
                              .hInstance = module,
                              .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                              .hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                              .lpszClassName = kWorkspaceClass};
    RegisterClassW(&workspace);
}

void PDV_UnregisterWorkspaceClass(HINSTANCE module)
{
    UnregisterClassW(kWorkspaceClass, module);
}

void PDV_ArrangeTables(tagPDVContext* context)
{
    // One row, in the order of the statement's tables, each keeping its size, from the area's origin.
    PDV_ScrollWorkspaceHome(context);
    const int y = context->charUnit / 2 + context->tableTop;
    int x = context->charUnit / 2;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement ? context->statement->tables : nullptr)) {
        if (!table->tableWindow)
            continue;
        RECT frame{};
        GetWindowRect(table->tableWindow, &frame);
        SetWindowPos(table->tableWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += (frame.right - frame.left) + 2 * GetSystemMetrics(SM_CXSIZE);
    }
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

HWND PDV_CreateWorkspace(tagPDVContext* context)
{
    HWND workspace =
        CreateWindowExW(0, kWorkspaceClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                        0, 0, 0, 0, context->painterWindow, nullptr, ThisModule(), nullptr);
    if (workspace)
        SetWindowLongPtrW(workspace, 0, reinterpret_cast<LONG_PTR>(context));
    return workspace;
}

void PDV_ScrollWorkspaceHome(tagPDVContext* context)
{
    if (HWND workspace = context->workspaceWindow) {
        ScrollTo(workspace, SB_HORZ, 0);
        ScrollTo(workspace, SB_VERT, 0);
    }
}

int PDV_ScrollForTableWindow(int x, int width, tagPDVContext* context)
{
    HWND workspace = context->workspaceWindow;
    if (!workspace)
        return x;
    if (GetScrollPos(workspace, SB_VERT) > 0)
        ScrollTo(workspace, SB_VERT, 0);
    RECT client{};
    GetClientRect(workspace, &client);
    if (x >= client.left && x + width <= client.right)
        return x;
    // Beyond the client: the window ends half a character short of the client's right edge, the area scrolled so
    // that it stays where it was laid.
    const int unit = UnitPixels(context, SB_HORZ);
    const int half = context->charUnit / 2;
    const int old = GetScrollPos(workspace, SB_HORZ);
    const int position = std::max(0, (old * unit + half + width + x) / unit - static_cast<int>(client.right) / unit);
    SCROLLINFO info{.cbSize = sizeof(info), .fMask = SIF_RANGE | SIF_PAGE};
    GetScrollInfo(workspace, SB_HORZ, &info);
    if (position > info.nMax - static_cast<int>(info.nPage) + 1) {
        info.fMask = SIF_RANGE;
        info.nMax = position + static_cast<int>(info.nPage) - 1;
        SetScrollInfo(workspace, SB_HORZ, &info, TRUE);
    }
    ScrollTo(workspace, SB_HORZ, position);
    return client.right - half - width;
}

void PDV_RefreshWorkspace(tagPDVContext* context)
{
    PDV_ShowTableWindows(context);
    PDV_RefreshPages(context);
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

} // namespace kz
