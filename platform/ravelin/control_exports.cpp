// The exports that work on a control.

#include "kz/ravelin/control.h"
#include "platform/ravelin/engine_text.h"
#include "platform/ravelin/grid_control.h"

namespace kz {
namespace {

const std::wstring* ItemOf(HWND control, int row, int column)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->Item({row, column}) : nullptr;
}

} // namespace

HWND rve_CreateControl(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width, int height,
                       HWND parent, UINT id, HINSTANCE, RavelinObject* object)
{
    if (!object || !EqualsNoCase(OrEmpty(className), kRavelinControlClass))
        return nullptr;
    return GridControl::Create(exStyle, style, RECT{x, y, x + width, y + height}, parent, id, object);
}

RavelinObject* rve_GetObjectHandle(HWND control)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->Object() : nullptr;
}

wchar_t* rve_Modify(HWND control, const wchar_t* statements)
{
    GridControl* grid = GridControl::Of(control);
    const std::wstring error = grid ? grid->Modify(OrEmpty(statements)) : L"The window is no Ravelin control.";
    return error.empty() ? nullptr : ravelin::NewString(error);
}

wchar_t* rve_Describe(HWND control, const wchar_t* properties)
{
    const GridControl* grid = GridControl::Of(control);
    return rve_ObjectDescribe(grid ? grid->Object() : nullptr, properties);
}

BOOL rve_SetItem(HWND control, int row, int column, const wchar_t* text)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->SetItem({row, column}, OrEmpty(text));
}

int rve_GetItemStringLength(HWND control, int row, int column)
{
    const std::wstring* item = ItemOf(control, row, column);
    return item ? static_cast<int>(item->size()) : -1;
}

int rve_GetItemString(HWND control, int row, int column, wchar_t* buffer, int size)
{
    const std::wstring* item = ItemOf(control, row, column);
    return item && size > 0 ? static_cast<int>(CopyText(buffer, size, *item)) : -1;
}

int rve_ColumnNumber(HWND control, const wchar_t* name)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->Definition().ColumnNumber(OrEmpty(name)) : 0;
}

BOOL rve_SetCurrentCell(HWND control, int row, int column)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->SetCurrentCell({row, column});
}

void rve_GetCellAtPointer(HWND control, int* row, int* column)
{
    const GridControl* grid = GridControl::Of(control);
    const GridControl::Cell cell = grid ? grid->CellAtPointer() : GridControl::Cell();
    *row = cell.row;
    *column = cell.column;
}

} // namespace kz
