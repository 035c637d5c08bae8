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

#include <string>
#include <tuple>

#include <windowsx.h>

namespace kz {

namespace {

constexpr wchar_t kWorkspaceClass[] = L"kzsqlwk40";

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
    case WM_CONTEXTMENU: {
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (!context || context->noWorkspaceMenu)
            return 0;
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x == -1 && at.y == -1) {
            at = {0, 0};
            ClientToScreen(window, &at);
        }
        ShowWorkspaceMenu(at, context);
        return 0;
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
    // One row, in the order of the statement's tables, each keeping its size.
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
    HWND workspace = CreateWindowExW(0, kWorkspaceClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                     context->painterWindow, nullptr, ThisModule(), nullptr);
    if (workspace)
        SetWindowLongPtrW(workspace, 0, reinterpret_cast<LONG_PTR>(context));
    return workspace;
}

void PDV_RefreshWorkspace(tagPDVContext* context)
{
    PDV_ShowTableWindows(context);
    PDV_RefreshPages(context);
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

} // namespace kz
