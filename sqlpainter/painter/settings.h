#pragma once

// The painter's settings and the small services every part of it uses: the context of a window, the profile's
// colours, hide flags and options, the database's capabilities, errors, names of columns.

#include "kz/sqlpainter/context.h"

#include <string>

namespace kz {

// The painter a window belongs to: the first of it and its parents that carries "MAIN"; null for none.
tagPDVContext* PDV_PainterFromWindow(HWND window);
void PDV_SetMainProp(HWND window, tagPDVContext* context);
tagPDVContext* PDV_ShareMainProp(HWND target, HWND source);
void PDV_RemoveMainProp(HWND window);

void PDV_ReadTableColors(tagPDVContext* context);
void PDV_ReadHideFlags(tagPDVContext* context);
// The painter's background colour setting, kept in the context.
void PDV_ReadBackgroundColor(tagPDVContext* context);
void PDV_SaveHideFlags(tagPDVContext* context);
int PDV_ReadColumnsSetting(tagPDVContext* context);
// Autoquote, the capabilities of the database site and, with full set, the login text and the data types.
void PDV_ReadDatabaseOptions(tagPDVContext* context, int full);
HFONT PDV_CreateTableFont(int height);

// The transaction record's error, and the site's, in a warning with the painter's title; false when there is none.
bool PDV_ShowDbError(tagPDVContext* context);
bool PDV_ShowSiteError(tagPDVContext* context);
// The site's last error text; empty without a site or an error.
std::wstring PDV_SiteErrorText(tagPDVContext* context);

// The same quoted by the site, with the database first when it is not the connection's.
std::wstring PDV_QualifiedColumnName(const tagPDVColumn* column, tagPDVContext* context);
tagPDVTable* PDV_FindTableByName(const wchar_t* name, tagPDVContext* context);
// In the selection and in the ORDER BY list, the column of that qualified name or shown under that name as the
// clause pages show it; a computed column by its expression.
tagPDVColumn* PDV_FindSelectedColumn(const wchar_t* name, tagPDVContext* context);
tagPDVColumn* PDV_FindOrderColumn(const wchar_t* name, tagPDVContext* context);
void PDV_RemoveFromOrder(tagPDVColumn* column, tagPDVContext* context);
// The first column of a list with exactly that name.
tagPDVColumn* PDV_ListFindByName(ItemList* columns, const wchar_t* name);
// The column of a table named by a dialog control: a combo box's chosen item, or the control's text.
tagPDVColumn* PDV_ColumnFromDlgItem(HWND dialog, int id, tagPDVTable* table);
// Among the columns of the statement's tables, the one of that qualified name, or shown under that name as the
// clause pages show it ("table.column", in any case).
tagPDVColumn* PDV_FindTableColumn(const wchar_t* name, tagPDVContext* context);
// The column's data type as the database names it, lower case, with its length and scale when the type has them.
std::wstring PDV_ColumnTypeText(const tagPDVColumn* column, tagPDVContext* context);

// Closes the painter once pending edits are committed and the hide flags kept.
void PDV_ClosePainter(tagPDVContext* context);

} // namespace kz
