#pragma once

// What the results view does with the rows of its grid on the Rows menu's commands. Each asks what it needs over
// the owner and tells there what went wrong.

#include <windows.h>

#include <string>
#include <string_view>

namespace kz::rvp {

// The rows as text, a line each and the values between tabs: what Copy and Cut put on the clipboard and what Paste
// and Import take.
std::wstring RowText(HWND grid, int row);
// Inserts a row for each line before the row "before" (0: at the end). All or none: a line with more values than
// the grid has columns, or a value that does not suit its column, inserts nothing and says why. Empty values stay
// null. Answers the number of rows inserted.
int InsertRows(HWND grid, std::wstring_view text, int before, std::wstring* problem);
// Whether the grid's object names a table that its rows are written to.
bool IsUpdatable(HWND grid);

// Asks for an expression and goes to the next row where it holds, after the current row and then from the top.
void FindRow(HWND grid, HWND owner, std::wstring& expression);
// Asks for an expression and keeps only the rows where it holds; an empty one shows every row again.
void FilterRows(HWND grid, HWND owner, std::wstring& expression);
// Asks for columns, each with A or D, and sorts the rows by them.
void SortRows(HWND grid, HWND owner);
// Writes the changed, new and deleted rows in one transaction; a failure writes nothing and says why.
bool UpdateRows(HWND grid, HWND owner);
// Asks for a text file of rows (as RowText writes them) and inserts them at the end.
void ImportRows(HWND grid, HWND owner);
// Shows the columns of the results: their names, types, where they come from and whether they are written.
void DescribeColumns(HWND grid, HWND owner);
// The current row goes to the clipboard and out of the grid.
void CutRow(HWND grid, HWND owner);
// The clipboard's lines become rows before the current row.
void PasteRows(HWND grid, HWND owner);

} // namespace kz::rvp
