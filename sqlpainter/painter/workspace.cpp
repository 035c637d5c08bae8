// The workspace: the part of the painter that shows the statement's design. The graphical painter places its table
// windows, join lines and clause pages on it; until it has, the workspace lists the statement's tables with their
// selected columns, its joins and its criteria, so that what a design holds is always visible.

#include "kz/shell/context.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "support/text.h"

#include <string>

namespace kz {

namespace {

constexpr wchar_t kWorkspaceClass[] = L"kzsqlwk40";

std::wstring Describe(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement || PDV_ListCount(statement->tables) == 0)
        return LoadText(PDV_TEXT_NO_TABLES);
    std::wstring text = LoadText(PDV_TEXT_TABLES_AND_COLUMNS) + L"\r\n\r\n";
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement->tables)) {
        text += table->name;
        if (table->realName)
            text += std::wstring(L" (") + table->realName + L")";
        text += L":";
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            const bool selected = PDV_ListIndexOf(statement->selection, column) > 0;
            text += std::wstring(L"  ") + (selected ? L"[x] " : L"[ ] ") + column->name;
        }
        text += L"\r\n";
    }
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->computed))
        text += std::wstring(L"= ") + column->name + L"\r\n";
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(statement->joins)) {
        if (!join->leftColumn || !join->rightColumn || !join->leftColumn->table || !join->rightColumn->table)
            continue;
        text += std::wstring(join->leftColumn->table->name) + L"." + join->leftColumn->name + L" " + join->opText + L" "
                + join->rightColumn->table->name + L"." + join->rightColumn->name
                + (join->outerKind ? L" (outer)" : L"") + L"\r\n";
    }
    for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(statement->where)) {
        text += std::wstring(criterion->left ? criterion->left : L"") + L" "
                + (criterion->opText ? criterion->opText : L"") + L" " + (criterion->right ? criterion->right : L"")
                + L" " + (criterion->logicText ? criterion->logicText : L"") + L"\r\n";
    }
    return text;
}

LRESULT CALLBACK WorkspaceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
        if (context) {
            RECT area{};
            GetClientRect(window, &area);
            InflateRect(&area, -8, -8);
            HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            const std::wstring text = Describe(context);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_TOP | DT_WORDBREAK);
            SelectObject(dc, font);
        }
        EndPaint(window, &paint);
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

HWND PDV_CreateWorkspace(tagPDVContext* context)
{
    HWND workspace = CreateWindowExW(0, kWorkspaceClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                     context->painterWindow, nullptr, ThisModule(), nullptr);
    if (workspace)
        SetWindowLongPtrW(workspace, 0, reinterpret_cast<LONG_PTR>(context));
    return workspace;
}

void PDV_RefreshWorkspace(tagPDVContext* context)
{
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

} // namespace kz
