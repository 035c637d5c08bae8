#pragma once

// What the clause pages ask of their Ravelin controls: made from an object's source, read and written by row and
// column, and searched for a text.

#include "kz/base.h"

#include <string>
#include <string_view>

namespace kz {

// A control of the page made of the source, placed later by the page's layout; null when either cannot be made.
HWND PDV_CreatePageGrid(HWND page, int id, const std::wstring& source);
// The text of a cell; empty for none.
std::wstring PDV_GridText(HWND grid, int row, int column);
int PDV_GridRows(HWND grid);
// What the control refused of the statements; empty when it applied them.
std::wstring PDV_GridModify(HWND grid, const std::wstring& statements);
// A property of the control as a number, or the fallback when it has none.
int PDV_GridNumber(HWND grid, const wchar_t* property, int fallback);
// The first row whose column holds exactly the text; 0 when none does.
int PDV_GridFindText(HWND grid, int column, std::wstring_view text);
// The row commands after the rest of a cell's menu (Clear, and the page's Insert and Delete), the menu tracked at the
// pointer for the page and destroyed; the command chosen, or 0.
UINT PDV_TrackRowMenu(HMENU menu, HWND page, UINT insertText, UINT deleteText, bool grayed);
// A text quoted for an object's source: between double quotes, tildes, quotes and control characters escaped.
std::wstring PDV_SourceText(std::wstring_view text);

} // namespace kz
