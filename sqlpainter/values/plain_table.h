#pragma once

// The table of a values dialog: a window inside the dialog that draws a line per column of the statement's table and
// takes the clicks that choose columns for the dialog's rows. Its table is a copy of the statement's, held by the
// painter as its current table while the dialog is open.

#include "kz/sqlpainter/context.h"
#include "sqlpainter/syntax/sql_parser.h"

namespace kz {

void PDV_RegisterPlainTableClass(HINSTANCE module);
void PDV_UnregisterPlainTableClass(HINSTANCE module);

// Shows a copy of the source table in a window of the parent, placed in the area given (position: y in the high and
// x in the low 16 bits), right-aligned in it; the copy becomes the painter's current table. Null when the table
// cannot be shown.
tagPDVTable* PDV_CreateTableControl(const tagPDVTable* source, HWND parent, int height, int width, DWORD position,
                                    tagPDVContext* context);
HWND PDV_CreatePlainTableWindow(HWND parent, tagPDVContext* context);
// Makes the window's table from the source, sizes and places the window in the area and shows it.
tagPDVTable* PDV_FillPlainTableWindow(HWND window, const tagPDVTable* source, int height, int width, DWORD position,
                                      tagPDVContext* context);
LRESULT CALLBACK PDV_PlainTableWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A column's mark flipped, and its line drawn again.
void PDV_ToggleColumnMark(tagPDVColumn* column, tagPDVContext* context);
// Draws the current table's lines again after marks changed.
void PDV_RedrawPlainTable(tagPDVContext* context);

} // namespace kz
