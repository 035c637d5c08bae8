#pragma once

// The Ravelin engine (KZRVE170): a control that shows rows as an object definition says (docs/ravelin-objects.md).
// Rows and columns count from 1.

#include "kz/base.h"

namespace kz {

struct RavelinObject;

inline constexpr wchar_t kRavelinControlClass[] = L"kzrv170";

// The control's messages. A row goes in lParam.
namespace rvm {
constexpr UINT DeleteRow = 1307;
constexpr UINT InsertRow = 1312; // before the row, or for 0 at the end; answers the new row's number
constexpr UINT GetRow = 1313;    // of the current cell
constexpr UINT GetColumn = 1314;
constexpr UINT GetRowCount = 1320;
constexpr UINT Reset = 1329;          // deletes all rows
constexpr UINT SelectRow = 1333;      // wParam: whether to select it; row 0 means all
constexpr UINT GetSelectedRow = 1334; // the first after the row; 0 when there is none
constexpr UINT GetClickedColumn = 1335;
constexpr UINT GetClickedRow = 1336;
constexpr UINT IsSelected = 1337;
constexpr UINT AcceptText = 1338; // takes what has been typed into the current cell
constexpr UINT GetEditWindow = 1353;
} // namespace rvm

// What it tells its parent, in WM_COMMAND.
namespace rvn {
constexpr UINT EditChanged = 256;
constexpr UINT RowPressed = 1281;
constexpr UINT CellChanged = 1792; // the user has gone to another cell
constexpr UINT ItemChanged = 2048; // typed text has been accepted
constexpr UINT GotFocus = 2305;
constexpr UINT MouseMoved = 2311;
constexpr UINT ButtonReleased = 2313;
constexpr UINT RightClicked = 2315;
} // namespace rvn

// Null for a text that is no definition, and for a name that is not one of the built-in objects.
KZ_API RavelinObject* rve_ObjectCreate(const wchar_t* source);
KZ_API RavelinObject* rve_ObjectLoad(const wchar_t* name);
// The control takes the object over.
KZ_API HWND rve_CreateControl(DWORD style, HWND parent, UINT id, RavelinObject* object);

// Applies assignments such as "var_name.width=120". Null, or what was wrong, when none has been applied.
KZ_API wchar_t* rve_Modify(HWND control, const wchar_t* assignments);
// The values of properties between tabs, a line for each; "?" stands for an unknown one.
KZ_API wchar_t* rve_Describe(HWND control, const wchar_t* properties);
KZ_API void rve_FreeString(wchar_t* text);

// False, or -1, when there is no such cell.
KZ_API BOOL rve_SetItem(HWND control, int row, int column, const wchar_t* text);
KZ_API int rve_GetItemStringLength(HWND control, int row, int column);
KZ_API int rve_GetItemString(HWND control, int row, int column, wchar_t* buffer, int size);
KZ_API BOOL rve_SetCurrentCell(HWND control, int row, int column);
// The cell under the mouse; 0 for either when it is beside them.
KZ_API void rve_GetCellAtPointer(HWND control, int* row, int* column);

} // namespace kz
