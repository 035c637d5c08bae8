#pragma once

// What the readers and writers learn from the connection: table descriptions (kept in the painter's cache while a
// text is read), the user, the case rules of names, the site's quoting and capabilities. Without a connection every
// lookup fails and every capability is absent.

#include "kz/sqlpainter/context.h"

#include <string>
#include <string_view>
#include <vector>

namespace kz {

namespace db {
struct tagDBTableInfo;
}

// The connection's transaction record: the shell context's, else the one the database site belongs to.
db::tagDBRequest* PDV_Request(tagPDVContext* context);

// The description of owner.table (owner may be empty), found once per reading; null when the connection has no
// such table, with the reason in the transaction record.
db::tagDBTableInfo* PDV_DescribeTable(tagPDVContext* context, const wchar_t* owner, const wchar_t* table);
// A new model table for a description, named as the table dialog names it, with one column per described column.
// Not yet in any list.
tagPDVTable* PDV_TableFromDesc(tagPDVContext* context, db::tagDBTableInfo* desc);
// "table" for the user's own tables (unless the site always writes owners), else "owner.table".
std::wstring PDV_QualifyName(tagPDVContext* context, std::wstring_view owner, std::wstring_view table);
void PDV_FreeTableCache(tagPDVContext* context);
// The comments of a table and its columns, and the columns' labels, as the database keeps them (asked once a table);
// each text up to its first line break. False when the database refused: its message is in the request.
bool PDV_LoadTableComments(tagPDVContext* context, tagPDVTable* table);
// A cached description by name: the exact "owner.table" first, then one without owner of that table name, then one
// whose name differs only in case.
db::tagDBTableInfo* PDV_FindDbTable(const wchar_t* name, tagPDVContext* context);
// A table of a table list by name, the site's list when none is given (read again once when it lacks the name: the
// table may be newer than the list): the one at the caller's position (from 1) when it has that name, else the one
// named so exactly, as "owner.table" or as the table dialog names it, else, for "owner.table", the last one
// without owner named "table". Null when none is.
db::tagDBTableInfo* PDV_FindSiteTable(const wchar_t* name, int position, ItemList* tables, tagPDVContext* context);

// The owner whose tables are the user's own.
std::wstring PDV_CurrentUser(tagPDVContext* context);
// The user the connection signed on as.
std::wstring PDV_ConnectedUser(tagPDVContext* context);
// Empty, the site's owner of the user's own tables, or the connected user.
bool PDV_IsOwnOwner(tagPDVContext* context, std::wstring_view owner);
std::wstring PDV_CurrentDatabase(tagPDVContext* context);
std::wstring PDV_DbmsName(tagPDVContext* context);
bool PDV_EqualNames(tagPDVContext* context, std::wstring_view a, std::wstring_view b);

// A name as statements carry it: quoted by the site when Autoquote is on and the name needs it.
std::wstring PDV_QuoteName(tagPDVContext* context, std::wstring_view name);
// A capability of the site; fallback when the site has none or does not know the number.
int PDV_SiteCapability(tagPDVContext* context, int code, int fallback = 0);
// Whether a column of this data type may be selected or pasted here: binary data never, long text in the statements
// that fetch into program variables only where the data source can select it.
bool PDV_FilterPasteItem(int dataType, tagPDVContext* context);
// The lower-cased names of the functions the site lists.
void PDV_LoadFunctionNames(tagPDVContext* context);
// The texts of a request that answers a list of texts ended by an empty one (the databases, the aggregate
// functions), blank texts left out; none when the connection cannot give them.
std::vector<std::wstring> PDV_RequestTexts(db::tagDBRequest* request, int code);

// "table.column" (the owner left out when the site always writes owners), or a computed column's expression.
std::wstring PDV_ColumnRefName(const tagPDVColumn* column, const tagPDVContext* context);

// The data source's types (request 252), loaded once; they belong to the layer, which frees them.
void PDV_LoadTypeList(tagPDVContext* context);
void PDV_FreeTypeList(tagPDVContext* context);

// Tells the transaction record of a failure, unless it holds one already.
void PDV_SetRequestError(tagPDVContext* context, int code, const wchar_t* text);

} // namespace kz
