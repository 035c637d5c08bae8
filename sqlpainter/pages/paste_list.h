#pragma once

// The paste list of the clause pages: a column of the statement's tables, a function of the database or a program
// variable or argument, chosen from a list at the pointer and pasted into the edit the menu was opened on.

#include "kz/sqlpainter/context.h"

namespace kz {

namespace paste_list {
constexpr int Columns = 0;
constexpr int Functions = 1;
constexpr int Arguments = 2;
constexpr int Values = 3;
} // namespace paste_list

// A new popup of an expression's menu with "Columns...", "Functions...", "Arguments..." (or "Parameters...") and
// "Value...", its items set by PDV_EnablePasteMenu; values are those of the column, when there is one.
HMENU PDV_ExpressionMenu(const tagPDVColumn* column, tagPDVContext* context);
// Sets the paste items of that menu: each enabled when its list can have entries; "Arguments..." reads
// "Parameters..." for a data source of parameters.
void PDV_EnablePasteMenu(tagPDVContext* context, HMENU menu, const tagPDVColumn* column);
// Runs the paste list of a mode (paste_list; the values are those of the painter's pasteObject) at the pointer over
// the active page; 1 when the chosen text was put on the clipboard.
int PDV_RunPasteList(tagPDVContext* context, int mode);
// Adds "Messaging..." when the Eclipse host offers its messaging for the connection.
void PDV_AppendMessagingItem(HMENU menu, tagPDVContext* context);
// Runs the paste list for a command of those items; the chosen text replaces the edit's selection. Messaging pastes
// the host's text. False for another command, and when nothing was pasted.
// Whether a command is one of the expression menu's paste commands.
bool PDV_IsPasteCommand(UINT command);
bool PDV_RunPasteCommand(UINT command, HWND edit, const tagPDVColumn* column, tagPDVContext* context);

} // namespace kz
