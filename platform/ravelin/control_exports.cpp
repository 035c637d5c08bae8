// The exports that work on a control.

#include "kz/ravelin/control.h"
#include "platform/ravelin/engine_text.h"
#include "platform/ravelin/grid_control.h"

namespace kz {
namespace {

// The result has two levels: a null pointer means no control or no such item, while a pointer to
// an empty CellValue means an item that is null.
const ravelin::CellValue* ItemOf(HWND control, int row, int column)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->Item({row, column}) : nullptr;
}

// -1 means that there was nowhere to write. The getters below also return -1 when there is nothing
// to read.
int CopyOut(const std::wstring& text, wchar_t* buffer, int size)
{
    if (!buffer || size <= 0)
        return -1;
    return static_cast<int>(CopyText(buffer, static_cast<size_t>(size), text));
}

} // namespace

HWND rve_CreateControl(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width, int height,
                       HWND parent, UINT id, HINSTANCE, RavelinObject* object)
{
    // The class name is compared without regard to case; a null one counts as empty and is
    // refused.
    if (!object || !EqualsNoCase(OrEmpty(className), kRavelinControlClass))
        return nullptr;
    // Turns a position and size into edges: x 10 with width 100 gives a right edge of 110.
    return GridControl::Create(exStyle, style, RECT{x, y, x + width, y + height}, parent, id, object);
}

RavelinObject* rve_GetObjectHandle(HWND control)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->Object() : nullptr;
}

// Null means success; a string holds the error.
wchar_t* rve_Modify(HWND control, const wchar_t* statements)
{
    GridControl* grid = GridControl::Of(control);
    const std::wstring error = grid ? grid->Modify(OrEmpty(statements)) : L"The window is no Ravelin control.";
    return error.empty() ? nullptr : ravelin::NewString(error);
}

wchar_t* rve_Describe(HWND control, const wchar_t* properties)
{
    const GridControl* grid = GridControl::Of(control);
    if (!grid)
        return rve_ObjectDescribe(nullptr, properties);
    // Tabs part the properties and line breaks part the answers, in the same order: two properties
    // give two lines.
    std::vector<std::wstring> values = Split(OrEmpty(properties), L'\t');
    for (std::wstring& value : values)
        value = grid->Describe(value);
    return ravelin::NewString(Join(values, L"\n"));
}

BOOL rve_SetItem(HWND control, int row, int column, const wchar_t* text)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->SetItem({row, column}, OrEmpty(text));
}

// Refuses a column that is not numeric before anything is written. The number then goes in as
// text, through the same SetItem as typed text.
BOOL rve_SetItemNumber(HWND control, int row, int column, double value)
{
    GridControl* grid = GridControl::Of(control);
    return grid && ravelin::IsNumeric(grid->ColumnType(column))
           && grid->SetItem({row, column}, ravelin::ExprValue::Of(value).Text());
}

// Counts characters without the closing null, so a buffer for rve_GetItemString needs one more. A
// null item gives 0, just as an empty text does, and a missing one gives -1.
int rve_GetItemStringLength(HWND control, int row, int column)
{
    const ravelin::CellValue* item = ItemOf(control, row, column);
    return item ? static_cast<int>(item->value_or(L"").size()) : -1;
}

// A null item reads as empty text here; rve_GetItemValue tells the two apart.
int rve_GetItemString(HWND control, int row, int column, wchar_t* buffer, int size)
{
    const ravelin::CellValue* item = ItemOf(control, row, column);
    return item ? CopyOut(item->value_or(L""), buffer, size) : -1;
}

// Returns 0 with a number, 1 for a null item with 0 written, and -1 with nothing written. The
// item's text "12.5" gives 12.5, and text that does not begin with a number gives 0.
int rve_GetItemValue(HWND control, int row, int column, double* value)
{
    const ravelin::CellValue* item = ItemOf(control, row, column);
    if (!item || !value)
        return -1;
    *value = *item ? wcstod((*item)->c_str(), nullptr) : 0;
    return *item ? 0 : 1;
}

RavelinType rve_GetColumnType(HWND control, int column)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->ColumnType(column) : RavelinType::None;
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

// Both pointers are written without a test, so the caller must pass both. A window that is no
// control gives the values of a default Cell.
void rve_GetCellAtPointer(HWND control, int* row, int* column)
{
    const GridControl* grid = GridControl::Of(control);
    const GridControl::Cell cell = grid ? grid->CellAtPointer() : GridControl::Cell();
    *row = cell.row;
    *column = cell.column;
}

int rve_GetObjectAtPointer(HWND control, wchar_t* buffer, int size)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? CopyOut(grid->ObjectAtPointer(), buffer, size) : -1;
}

int rve_WindowX(HWND control, int objectX)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->WindowX(objectX) : 0;
}

int rve_ObjectX(HWND control, int windowX)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->ObjectX(windowX) : 0;
}

int rve_GetCurrentObject(HWND control, wchar_t* buffer, int size)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? CopyOut(grid->ClickedObject(), buffer, size) : -1;
}

int rve_Find(HWND control, const wchar_t* expression, int first, int last)
{
    const GridControl* grid = GridControl::Of(control);
    return grid ? grid->Find(OrEmpty(expression), first, last) : -1;
}

// Null stands for a window that is no control as well as for an expression without a value.
wchar_t* rve_Evaluate(HWND control, const wchar_t* expression, int row)
{
    const GridControl* grid = GridControl::Of(control);
    const auto value = grid ? grid->Evaluate(OrEmpty(expression), row) : std::nullopt;
    return value ? ravelin::NewString(*value) : nullptr;
}

BOOL rve_RowsMove(HWND control, int first, int last, int before)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->MoveRows(first, last, before);
}

void rve_SetCursorForHitTest(HWND control, int hitTest, int)
{
    if (GridControl* grid = GridControl::Of(control))
        grid->SetHitTestCursor(hitTest);
}

void rve_SetColumnRows(HWND control, int, int, int, int, const wchar_t*)
{
    if (GridControl::Of(control))
        InvalidateRect(control, nullptr, FALSE);
}

BOOL rve_SetValue(HWND control, int column, int index, const wchar_t* text)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->SetCodeValue(column, index, OrEmpty(text));
}

BOOL rve_ClearValues(HWND control, int column)
{
    GridControl* grid = GridControl::Of(control);
    return grid && grid->ClearCodeValues(column);
}

void rve_ControlReady(HWND control)
{
    if (GridControl* grid = GridControl::Of(control))
        grid->Ready();
}

void rve_SetTransparency(HWND control, int percent)
{
    if (GridControl* grid = GridControl::Of(control))
        grid->SetTransparency(percent);
}

// A window that is no control gets a message of its own here, so the caller can show the result
// either way.
wchar_t* rve_GetLastError(HWND control)
{
    const GridControl* grid = GridControl::Of(control);
    return ravelin::NewString(grid ? grid->LastError() : L"The window is no Ravelin control.");
}

// TRUE says that the window is a control, and nothing about the transaction. Null is accepted and
// takes the transaction away, which is how rve_ReleaseTransaction works.
BOOL rve_SetTransaction(HWND control, db::tagDBRequest* transaction)
{
    GridControl* grid = GridControl::Of(control);
    if (grid)
        grid->SetTransaction(transaction);
    return grid != nullptr;
}

BOOL rve_ReleaseTransaction(HWND control)
{
    return rve_SetTransaction(control, nullptr);
}

int rve_Retrieve(HWND control, const wchar_t* const* arguments, int count)
{
    GridControl* grid = GridControl::Of(control);
    if (!grid)
        return -1;
    std::vector<std::wstring> values;
    // A null array gives no arguments, whatever the count says. A null entry becomes an empty text
    // and keeps its place, so the arguments after it do not shift.
    for (int i = 0; arguments && i < count; ++i)
        values.emplace_back(OrEmpty(arguments[i]));
    return grid->Retrieve(values);
}

int rve_Update(HWND control)
{
    GridControl* grid = GridControl::Of(control);
    return grid ? grid->Update() : -1;
}

} // namespace kz
