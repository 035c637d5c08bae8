/*
 * Offers the grid control and its object definition as plain functions on window handles and raw
 * pointers. The calls on a control first map the handle to its GridControl and give a failure
 * value when there is none. Texts from rve_Modify and rve_Describe are allocated here and go back
 * through rve_FreeString, while an object from rve_ObjectCreate or rve_ObjectLoad is handed on to
 * rve_CreateControl.
 */
#include <memory>

#include "kz/ravelin/control.h"
#include "platform/ravelin/grid_control.h"

namespace kz {
namespace {

wchar_t* NewString(std::wstring_view text)
{
    // One more for the closing zero. The array form has to pair with the delete[] in
    // rve_FreeString.
    auto* copy = new wchar_t[text.size() + 1];
    CopyText(copy, text.size() + 1, text);
    return copy;
}

const std::wstring* ItemOf(HWND control, int row, int column)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->Item({row, column}) : nullptr;
}

} // namespace

RavelinObject* rve_ObjectCreate(const wchar_t* source)
{
    auto object = RavelinObject::Parse(OrEmpty(source));
    return object ? new RavelinObject(std::move(*object)) : nullptr;
}

// The built-in objects are written in ASCII.
RavelinObject* rve_ObjectLoad(const wchar_t* name)
{
    const HRSRC resource = FindResourceW(ThisModule(), name, RT_RCDATA);
    if (!resource)
        return nullptr;
    const auto* source = static_cast<const char*>(LockResource(LoadResource(ThisModule(), resource)));
    // A resource has a size but no closing zero of its own, so the range sets the length. Each
    // char widens to one wchar_t, which suits ASCII only.
    return rve_ObjectCreate(std::wstring(source, source + SizeofResource(ThisModule(), resource)).c_str());
}

HWND rve_CreateControl(DWORD style, HWND parent, UINT id, RavelinObject* object)
{
    // Takes the object over even when creation fails, so the caller must not use it again.
    const std::unique_ptr<RavelinObject> owned(object);
    return owned ? GridControl::Create(style, parent, id, std::move(*owned)) : nullptr;
}

wchar_t* rve_Modify(HWND control, const wchar_t* assignments)
{
    GridControl* grid = GridControl::Of(control);
    const std::wstring error = grid ? grid->Modify(OrEmpty(assignments)) : L"The window is no Ravelin control.";
    // Null means success here, not a failure.
    return error.empty() ? nullptr : NewString(error);
}

wchar_t* rve_Describe(HWND control, const wchar_t* properties)
{
    const GridControl* grid = GridControl::Of(control);
    std::vector<std::wstring> values = Split(OrEmpty(properties), L'\t');
    // Answers keep the order of the questions: two properties joined by a tab give two lines.
    for (std::wstring& value : values)
        value = grid ? grid->Definition().Describe(value) : L"?";
    return NewString(Join(values, L"\n"));
}

void rve_FreeString(wchar_t* text)
{
    delete[] text;
}

BOOL rve_SetItem(HWND control, int row, int column, const wchar_t* text)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->SetItem({row, column}, OrEmpty(text));
}

int rve_GetItemStringLength(HWND control, int row, int column)
{
    const std::wstring* item = ItemOf(control, row, column);
    // -1 means no item, 0 an empty text. The closing zero is not counted.
    return item ? static_cast<int>(item->size()) : -1;
}

int rve_GetItemString(HWND control, int row, int column, wchar_t* buffer, int size)
{
    const std::wstring* item = ItemOf(control, row, column);
    return item && size > 0 ? static_cast<int>(CopyText(buffer, size, *item)) : -1;
}

BOOL rve_SetCurrentCell(HWND control, int row, int column)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->SetCurrentCell({row, column});
}

void rve_GetCellAtPointer(HWND control, int* row, int* column)
{
    const GridControl* grid = GridControl::Of(control);
    // Both outputs are written even without a grid, so the pointers must be valid.
    const GridControl::Cell cell = grid ? grid->CellAtPointer() : GridControl::Cell();
    *row = cell.row;
    *column = cell.column;
}

} // namespace kz
