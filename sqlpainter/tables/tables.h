#pragma once

// The graphical painter's tables: the Select Tables dialog, a table window per table of the statement with a row
// per column, and the join lines between them with their labels and the Join dialog.

#include "kz/sqlpainter/context.h"

namespace kz {

namespace db {
struct tagDBTableInfo;
}

void PDV_RegisterTableClasses(HINSTANCE module);
void PDV_UnregisterTableClasses(HINSTANCE module);

// Select Tables: the connection's tables, of which the chosen ones are opened; over a connection that offers several
// databases, the tables of each.
void PDV_SelectTables(tagPDVContext* context);
void PDV_SelectTablesMultiDb(tagPDVContext* context);
// Whether a system table is listed when system tables are shown: the database's internal ones only where the data
// source offers them.
bool PDV_OffersSystemTable(const db::tagDBTableInfo* table, const tagPDVContext* context);
// The transaction of a named database: the connection itself when it lists that database, else one the data
// sources know by the profile and the database, else a new sign-on. Null when none connects.
db::tagDBRequest* PDV_ConnectDatabase(tagThis* shell, const wchar_t* database, db::tagDBRequest* connection);
// The tables of a named database, as a layer's list to give back to *source: with *own a table list load
// (shr_DbTableListFree), else a request's answer (shr_DbObjectFree). Null when the database has none or refused.
ItemList* PDV_DatabaseTables(const wchar_t* database, tagPDVContext* context, db::tagDBRequest** source, bool* own);
// Opens owner.table (owner may be empty) as a new table of the statement with its window; with assumeJoins the
// joins its keys (or else a shared column name) imply are made. Null when the table cannot be opened.
tagPDVTable* PDV_OpenTableWindow(const wchar_t* owner, const wchar_t* name, tagPDVContext* context, int assumeJoins);
// The same for a table named as the table dialog names it, found in a table list (the site's when none is given),
// at the position given first when there is one. A database's list (the database tree's) comes with the database's
// name, which the table keeps, and the connection the list came from, on which the table is described.
tagPDVTable* PDV_OpenTableWindow(const wchar_t* name, int position, tagPDVContext* context, int assumeJoins,
                                 ItemList* tables, const wchar_t* database = nullptr,
                                 db::tagDBRequest* source = nullptr);
// Removes a table with everything of the statement that refers to it.
void PDV_RemoveTable(tagPDVTable* table, tagPDVContext* context);
tagPDVTable* PDV_TableFromWindow(HWND window, tagPDVContext* context);
// Gives every table and join of the statement that has none its window (a statement read from text has none).
void PDV_ShowTableWindows(tagPDVContext* context);
// The height of the table font's characters, the unit of the design's spacing.
int PDV_CharUnit(tagPDVContext* context);

// A table window is a Ravelin control showing the column list object: a row per column, the selected (or, in join
// mode, joined) ones selected. These write its rows, show the Comments, Labels and Datatypes columns as the settings
// and the catalog ask, colour it with the table colours and size it.
void PDV_FillTableRows(tagPDVContext* context, HWND window, tagPDVTable* table, bool refreshOnly);
void PDV_ShowTableColumns(tagPDVContext* context, HWND window);
void PDV_ColorTableWindow(tagPDVContext* context, HWND window);
void PDV_MeasureTableWindow(tagPDVContext* context, HWND window, tagPDVTable* table, int* width, int* height);
void PDV_SizeTableWindow(tagPDVContext* context, HWND window, tagPDVTable* table);
// Every table window again after a Show setting changed.
void PDV_RefreshTableWindows(tagPDVContext* context);
// Selects the rows of the marked columns and no others.
void PDV_ShowColumnMarks(tagPDVTable* table);
// What a table window tells the workspace: its pointer, clicks, its menu, its rows scrolled. Answers 1 when the
// pointer has been set.
LRESULT PDV_TableNotification(HWND window, UINT code, tagPDVContext* context);
// The commands of a table window's menu, for the table it was opened on; false for other commands.
bool PDV_TableMenuCommand(UINT command, tagPDVContext* context);
// The join lines drawn again and their labels placed where their lines now run.
void PDV_RepaintJoins(tagPDVContext* context);

// Selects the column, or takes it out of the selection; false when the user cancelled its alias.
bool PDV_ToggleSelection(tagPDVColumn* column, tagPDVContext* context);
// The row of a column in its table window, in workspace coordinates; false while the row is scrolled out of view.
bool PDV_ColumnRowPoint(const tagPDVColumn* column, bool rightEdge, POINT* point, tagPDVContext* context);

// Joins.
tagPDVJoin* PDV_NewJoin(tagPDVContext* context, tagPDVColumn* left, tagPDVColumn* right, BOOL assumed);
void PDV_AssumeJoins(tagPDVTable* added, tagPDVContext* context);
// A click on a column in join mode: the first starts a join, held apart until a second completes it.
void PDV_JoinClick(tagPDVColumn* column, tagPDVContext* context);
void PDV_DropPendingJoin(tagPDVContext* context);
void PDV_DrawJoins(HDC dc, tagPDVContext* context);
// The join's line and its label's place; without a device context, on one of the workspace's own.
void PDV_DrawJoin(HDC dc, tagPDVJoin* join, tagPDVContext* context);
// The join whose label the window is.
tagPDVJoin* PDV_JoinFromWindow(HWND window, tagPDVContext* context);
// Whether a join links a column of the table the window shows.
bool PDV_TableHasJoins(HWND window, tagPDVContext* context);
void PDV_CreateJoinWindow(tagPDVJoin* join, tagPDVContext* context);
// Join mode on or off (the Joins command).
void PDV_SetJoinMode(tagPDVContext* context, bool on);
// Select mode or join mode: the columns' marks and the table pointers follow a change.
void PDV_SetWorkspaceMode(int mode, tagPDVContext* context);
// In join mode, the marks and pointers drawn again after joins went.
void PDV_RefreshJoinMode(tagPDVContext* context);
// Whether a column is marked in a mode: joined (or starting a join) in join mode, selected in select mode.
bool PDV_ColumnMarkedIn(int mode, const tagPDVColumn* column, tagPDVContext* context);
// Gives every column the mark of its role in the mode, and redraws the table windows whose marks changed.
void PDV_RedrawJoinMarks(tagPDVContext* context, int mode);
// The pointer over the painter's table windows in its workspace mode: joining columns or selecting them.
HCURSOR PDV_TableCursor(const tagPDVContext* context);
// Shows the pointer of the workspace mode at once when the mouse is over one of the painter's table windows.
void PDV_SetTableCursors(tagPDVContext* context);

// The query governor's rules, read afresh; and their check of the design: 1 nothing to report, 0 reported (with ask,
// the user will correct it), 2 reported and the user declined to correct it.
// The Ravelin painter's library, whose options and colours the painter shares; null when it is not installed.
HMODULE PDV_RavelinPainterLibrary();
void PDV_ReadGovernor(tagPDVContext* context);
int PDV_CheckGovernor(tagPDVContext* context, bool ask);

// The statement changed: the title's mark, the command states, the pages.
void PDV_DesignChanged(tagPDVContext* context);

} // namespace kz
