#include "sqlpainter/pages/page_grid.h"

#include "kz/ravelin/control.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {

HWND PDV_CreatePageGrid(HWND page, int id, const std::wstring& source)
{
    RavelinObject* object = rve_ObjectCreate(source.c_str(), nullptr, 0);
    if (!object)
        return nullptr;
    HWND grid = rve_CreateControl(kRavelinControlClass, WS_EX_CLIENTEDGE,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL, 0, 0, 0, 0, page,
                                  static_cast<UINT>(id), ThisModule(), object);
    if (!grid)
        rve_ObjectDestroy(object);
    return grid;
}

std::wstring PDV_GridText(HWND grid, int row, int column)
{
    const int length = rve_GetItemStringLength(grid, row, column);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    rve_GetItemString(grid, row, column, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

int PDV_GridRows(HWND grid)
{
    return static_cast<int>(SendMessageW(grid, rvm::GetRowCount, 0, 0));
}

std::wstring PDV_GridModify(HWND grid, const std::wstring& statements)
{
    wchar_t* error = rve_Modify(grid, statements.c_str());
    std::wstring text = OrEmpty(error);
    rve_FreeString(error);
    return text;
}

int PDV_GridNumber(HWND grid, const wchar_t* property, int fallback)
{
    wchar_t* answer = rve_Describe(grid, property);
    const std::optional<int> value = ParseInt(OrEmpty(answer));
    rve_FreeString(answer);
    return value.value_or(fallback);
}

int PDV_GridFindText(HWND grid, int column, std::wstring_view text)
{
    const std::wstring expression = Format(L"string(#%d)=%s", column, TildeQuoted(text).c_str());
    return std::max(rve_Find(grid, expression.c_str(), 1, 0x7FFFFFFF), 0);
}

UINT PDV_TrackRowMenu(HMENU menu, HWND page, UINT insertText, UINT deleteText, bool grayed)
{
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const auto& [command, text] :
         {std::pair<UINT, UINT>{PDV_CMD_CLEAR_ROWS, PDV_TEXT_CLEAR_ROWS},
          std::pair<UINT, UINT>{PDV_CMD_INSERT_ROW, insertText}, std::pair<UINT, UINT>{PDV_CMD_DELETE_ROW, deleteText}})
        AppendMenuW(menu, MF_STRING | (grayed ? MF_GRAYED : 0), command, LoadText(text).c_str());
    const POINT at = PointFrom(GetMessagePos());
    const UINT chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, page, nullptr);
    DestroyMenu(menu);
    return chosen;
}

std::wstring PDV_SourceText(std::wstring_view text)
{
    return TildeQuoted(text, L'"', true);
}

} // namespace kz
