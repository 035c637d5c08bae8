#pragma once

// The Ravelin control (KZRVE170, window class "kzrv170"): shows a Ravelin object (kz/ravelin/object.h) with its rows,
// lets them be edited, and retrieves and updates them through a transaction. Rows and columns count from 1.

#include "kz/base.h"
#include "kz/ravelin/object.h"

namespace kz {

inline constexpr wchar_t kRavelinControlClass[] = L"kzrv170";

// The control's own style bits, in the low word of the window style.
namespace rvs {
constexpr DWORD HSplitScroll = 0x1;
constexpr DWORD LiveScroll = 0x2;
constexpr DWORD RightToLeft = 0x800;
} // namespace rvs

// The control's messages. A row goes in lParam.
namespace rvm {
constexpr UINT DeleteRow = 1307; // row 0: the current row
constexpr UINT Sort = 1308;      // by the sort criteria of the object or of SetSort
constexpr UINT Filter = 1310;    // applies the filter: rows that fail it go to the filtered buffer
constexpr UINT SetFilter = 1311; // lParam: the expression (wide text), or 0 to keep the object's; answers 0 or -1
constexpr UINT InsertRow = 1312; // before the row, or for 0 at the end; answers the new row's number, 0 on failure
constexpr UINT GetRow = 1313;    // of the current cell
constexpr UINT GetColumn = 1314;
constexpr UINT GetRowCount = 1320;    // of the primary buffer
constexpr UINT Reset = 1329;          // deletes all rows of every buffer
constexpr UINT SelectRow = 1333;      // wParam: whether to select it; row 0 means all
constexpr UINT GetSelectedRow = 1334; // the first selected after the row (0 starts at the top); 0 when there is none
constexpr UINT GetClickedColumn = 1335;
constexpr UINT GetClickedRow = 1336;
constexpr UINT IsSelected = 1337;
constexpr UINT AcceptText = 1338; // takes what has been typed into the current cell; -1 when validation refuses it
constexpr UINT HasChanges = 1339; // 1 when rows were changed or deleted since they were retrieved or last updated
constexpr UINT GetEditWindow = 1353;
constexpr UINT DesignTime = 1372; // from now on the control shows its object without data and edits nothing
// What a presentation of the control's object hands along with an event that it fires as the control's own: set
// before the event, read by whoever hears it. wParam: the argument, 0 to 3.
constexpr UINT SetEventArgument = 1373; // lParam: the value; answers 1, or 0 for another argument
constexpr UINT GetEventArgument = 1374; // the value last set, 0 before any
} // namespace rvm

// What it tells its parent, in the high word of WM_COMMAND's wParam.
namespace rvn {
constexpr UINT EditChanged = 256;
constexpr UINT ItemError = 512; // a typed value failed its type or validation; the cell keeps the typed text
constexpr UINT RowPressed = 1281;
constexpr UINT CellChanged = 1792; // the user has gone to another cell
constexpr UINT RowFocusChanged = 1793;
constexpr UINT ItemChanged = 2048; // typed text has been accepted
constexpr UINT GotFocus = 2305;
constexpr UINT FurtherRow = 2308; // Down in the last row: the parent may add a row, which the current cell then goes to
constexpr UINT MouseMoved = 2311;
constexpr UINT ButtonReleased = 2313;
constexpr UINT Clicked = 2314;
constexpr UINT RightClicked = 2315;
constexpr UINT RightPressed = 2337;  // the right button went down; the menu of a click follows as RightClicked
constexpr UINT DoubleClicked = 2316; // on a row; the press before it has been reported as a click
constexpr UINT RowsScrolled = 2318;  // the rows shown have moved: scrolled, or the window moved or sized
// The mouse is over the control: the parent may set the pointer, by rve_SetCursorForHitTest or by answering nonzero.
constexpr UINT CursorWanted = 2336;
constexpr UINT DbError = 2320; // a retrieval or update failed; rve_GetLastError tells why
constexpr UINT RetrieveEnd = 2321;
constexpr UINT UpdateStart = 2322;
constexpr UINT UpdateEnd = 2323;
constexpr UINT ObjectModified = 2357; // a modify has changed the object's source
} // namespace rvn

// Null when the class is not "kzrv170" or the window cannot be made; the object stays the caller's then.
// Otherwise the control takes the object over.
KZ_API HWND rve_CreateControl(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width, int height,
                              HWND parent, UINT id, HINSTANCE instance, RavelinObject* object);
// The object that the control shows; the control keeps it.
KZ_API RavelinObject* rve_GetObjectHandle(HWND control);

// Applies statements: assignments such as "emp_name.width=120", "create text(...)" and "destroy name". Null, or
// what was wrong, when none has been applied.
KZ_API wchar_t* rve_Modify(HWND control, const wchar_t* statements);
// The values of properties between tabs, a line for each; one that begins with "?" tells there is none. Besides the
// object's own, "ravelin.firstrowonpage" and "ravelin.lastrowonpage" answer the first and last row in sight.
KZ_API wchar_t* rve_Describe(HWND control, const wchar_t* properties);
KZ_API void rve_FreeString(wchar_t* text);

// False, or -1, when there is no such cell or the value does not suit the column.
KZ_API BOOL rve_SetItem(HWND control, int row, int column, const wchar_t* text);
KZ_API BOOL rve_SetItemNumber(HWND control, int row, int column, double value);
KZ_API int rve_GetItemStringLength(HWND control, int row, int column);
KZ_API int rve_GetItemString(HWND control, int row, int column, wchar_t* buffer, int size);
// -1 for no such cell, 1 for a null value (0 in value), else 0.
KZ_API int rve_GetItemValue(HWND control, int row, int column, double* value);
KZ_API RavelinType rve_GetColumnType(HWND control, int column);
// The number of the column of that name; 0 when there is none.
KZ_API int rve_ColumnNumber(HWND control, const wchar_t* name);

KZ_API BOOL rve_SetCurrentCell(HWND control, int row, int column);
// The cell under the mouse; 0 for either when it is beside them.
KZ_API void rve_GetCellAtPointer(HWND control, int* row, int* column);
// "name" of the object under the mouse (a column, text or band such as "header" or "detail"), a tab and the row.
KZ_API int rve_GetObjectAtPointer(HWND control, wchar_t* buffer, int size);
// The same for the object of the last click.
KZ_API int rve_GetCurrentObject(HWND control, wchar_t* buffer, int size);

// The first row from the first to the last whose expression is true; 0 when none, -1 for a bad expression.
KZ_API int rve_Find(HWND control, const wchar_t* expression, int first, int last);
// The value of an expression for a row, as text (free it with rve_FreeString); null for a bad expression or row.
KZ_API wchar_t* rve_Evaluate(HWND control, const wchar_t* expression, int row);
// Moves the rows first to last before the row "before" (past the end: to the end).
KZ_API BOOL rve_RowsMove(HWND control, int first, int last, int before);

// Where an x of the control's object stands in its window, and back: a right-to-left control shows its object
// mirrored, from its right edge, and a scrolled one shifted. An edge of a place maps to the other edge; 0 without a
// control.
KZ_API int rve_WindowX(HWND control, int objectX);
KZ_API int rve_ObjectX(HWND control, int windowX);

// Sets the cursor that the control shows over a part of itself, a hit-test code such as HTCLIENT or HTVSCROLL. Over
// the client area it is the object's "ravelin.pointer": a name such as "Arrow!", "Cross!", "HourGlass!", "IBeam!" or
// "Hand!", or a cursor file.
KZ_API void rve_SetCursorForHitTest(HWND control, int hitTest, int reserved);
// Lays the rows first to last out again after their texts have changed; a null text leaves empty cells empty.
KZ_API void rve_SetColumnRows(HWND control, int column, int first, int last, int reserved, const wchar_t* empty);
// The code table of a column's drop-down list: entry "index" (from 1) shows and stores the text.
KZ_API BOOL rve_SetValue(HWND control, int column, int index, const wchar_t* text);
KZ_API BOOL rve_ClearValues(HWND control, int column);

// Dialogs in which a painter edits an expression of an object of the control: its validation rule, or a computed
// field's expression. The buffer holds the text on the way in and out; 0 when the user chose OK, else 1. The
// check button tells whether the text is an expression of the object's language.
KZ_API int rve_ValidationDialog(HWND control, HWND owner, const wchar_t* object, wchar_t* buffer, int size, int mode);
KZ_API int rve_ExpressionDialog(HWND control, HWND owner, const wchar_t* object, wchar_t* buffer, int size, int mode);

// Design time: the control has been placed and set up, and may draw its object.
KZ_API void rve_ControlReady(HWND control);
// 0 opaque to 100 clear.
KZ_API void rve_SetTransparency(HWND control, int percent);
// The kind of presentation style of an object: 1 tabular, 3 freeform, 5 grid, 7 query.
KZ_API int rve_GetStyleKind(const RavelinObject* object);

// The transaction stays the caller's; the control uses it for Retrieve and Update until it is released.
KZ_API BOOL rve_SetTransaction(HWND control, db::tagDBRequest* transaction);
KZ_API BOOL rve_ReleaseTransaction(HWND control);
// Retrieves with the arguments in the order of the object's own; answers the row count, or -1.
KZ_API int rve_Retrieve(HWND control, const wchar_t* const* arguments, int count);
// 1, or -1 with nothing written: every statement runs in one transaction, rolled back on the first failure.
KZ_API int rve_Update(HWND control);
// What the last retrieval, update or modify found wrong; empty when nothing was.
KZ_API wchar_t* rve_GetLastError(HWND control);

// Prints the control's rows on the chosen printer as the control draws them: the header band at the top of every page,
// the detail rows flowing from page to page, the footer at the bottom of every page and the summary after the last
// row. In a computed field, page() is the page's number and pagecount() the job's number of pages. Answers the
// number of pages printed, or -1 when there is no printer or the job failed.
KZ_API int rve_Print(HWND control, const wchar_t* documentName);

} // namespace kz
