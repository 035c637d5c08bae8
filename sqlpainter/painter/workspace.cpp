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
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>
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
    default: break;
    }
}

// The menu of the workspace outside the table windows: Select Tables in the state the sheet menu gives it, Arrange
// Tables, and the Show items checked while their columns show.
void ShowWorkspaceMenu(POINT at, tagPDVContext* context)
{
    const UniqueMenu bar(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(PDV_MENU_WORKSPACE)));
    HMENU menu = bar ? GetSubMenu(bar.get(), 0) : nullptr;
    if (!menu)
        return;
    HMENU sheet = context->shellContext ? KZ_SheetGetMenu(context->shellContext, context->painterWindow) : nullptr;
    const UINT state = sheet ? GetMenuState(sheet, PDV_CMD_SELECT_TABLES, MF_BYCOMMAND) : 0;
    EnableMenuItem(menu, PDV_CMD_SELECT_TABLES,
                   MF_BYCOMMAND | (state == static_cast<UINT>(-1) ? MF_GRAYED : state & (MF_GRAYED | MF_DISABLED)));
    if (context->odataSource)
        DeleteMenu(menu, PDV_CMD_ARRANGE_TABLES, MF_BYCOMMAND);
    for (const auto& [command, hidden] :
         {std::pair{PDV_CMD_SHOW_DATATYPES, context->hideDatatypes},
          std::pair{PDV_CMD_SHOW_LABELS, context->hideLabels}, std::pair{PDV_CMD_SHOW_COMMENTS, context->hideComments}})
        CheckMenuItem(menu, command, MF_BYCOMMAND | (hidden ? MF_UNCHECKED : MF_CHECKED));
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                       context->workspaceWindow, nullptr);
    if (chosen)
        SendMessageW(context->workspaceWindow, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// Select Tables and Arrange Tables go to the frame, which hands them to the active sheet as its menu's would be.
void FrameCommand(UINT command, tagPDVContext* context)
{
    if (context->shellContext && context->shellContext->hwndFrame)
        SendMessageW(context->shellContext->hwndFrame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    else
        PDV_DoCommand(command, 0, context);
}

// What the workspace's own menu and the Show items do.
void WorkspaceCommand(UINT command, tagPDVContext* context)
{
    switch (command) {
    case PDV_CMD_SELECT_TABLES:
    case PDV_CMD_ARRANGE_TABLES: FrameCommand(command, context); return;
    default: PDV_DoCommand(command, 0, context); return;
    }
}

LRESULT CALLBACK PDV_WorkspaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (context) {
            PDV_DrawJoins(dc, context);
            // The selection list strip above the area shows again once the design does.
            if (context->graphicsMode) {
                if (context->pageWindow) {
                    ShowWindow(context->pageWindow, SW_SHOWNA);
                    SetWindowPos(context->pageWindow, nullptr, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
                }
                for (HWND shown : {context->columnListWindow, context->scrollBar}) {
                    if (shown)
                        ShowWindow(shown, SW_SHOWNA);
                }
            }
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SIZE: {
        // The positions may have to come back when the client grows: the area moves with them. The text of the
        // syntax mode has no area, nor has the design before its selection list strip exists.
        const tagPDVContext* context = ContextOf(window);
        if (context && (context->syntaxMode || (context->graphicsMode && !context->pageWindow)))
            return 0;
        for (const auto& [bar, pixels] : {std::pair{SB_HORZ, static_cast<int>(LOWORD(lParam))},
                                          std::pair{SB_VERT, static_cast<int>(HIWORD(lParam))}})
            ScrollTo(window, bar, FitScrollBar(window, bar, pixels));
        return 0;
    }
    case WM_COMMAND: {
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (!context || !context->statement)
            return 0;
        // The table windows' notifications, and the commands of their menus.
        if (lParam)
            return PDV_TableNotification(FromParam<HWND__>(lParam), HIWORD(wParam), context);
        if (!PDV_TableMenuCommand(LOWORD(wParam), context))
            WorkspaceCommand(LOWORD(wParam), context);
        return 0;
    }
    case PDV_MSG_REPAINT_JOINS:
        if (auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0)))
            PDV_RepaintJoins(context);
        return 0;
    case WM_HSCROLL: Scrolled(window, SB_HORZ, wParam); return 0;
    case WM_VSCROLL: Scrolled(window, SB_VERT, wParam); return 0;
    case WM_RBUTTONDOWN: {
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (!context || context->noWorkspaceMenu)
            return 1;
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &at);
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
                              .lpfnWndProc = PDV_WorkspaceProc,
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
        CreateWindowExW(0, kWorkspaceClass, L"",
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_HSCROLL | WS_VSCROLL,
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
