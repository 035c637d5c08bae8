#pragma once

// Ids of the clause pages' own windows and of the commands of their menus, which the pages make in code.

#include "sqlpainter/resources.h"

// The Syntax page and its text.
#define PDV_DIALOG_SYNTAX_PAGE 4118
// The Sort, Group and Compute pages, whose controls the pages make themselves.
#define PDV_DIALOG_SORT_PAGE 4109
#define PDV_DIALOG_GROUP_PAGE 4106
#define PDV_DIALOG_COMPUTE_PAGE 4102
#define PDV_SYNTAX_TEXT 4399

// The templates of the Where and Having pages, and of the Where page of an OData service; the grid of each stands
// in the template as a placeholder whose text names the presentation object the grid shows.
#define PDV_DIALOG_CRITERIA_PAGE 4113
#define PDV_DIALOG_WHERE_ODATA_PAGE 4125

// The grids of the Compute and of the Where and Having pages.
#define PDV_COMPUTE_GRID 4301
#define PDV_CRITERIA_GRID 4398

// The Sort and Group pages: the columns to choose from, the clause's list and its label (the label's text has its
// number).
#define PDV_SORT_SOURCE 4600
#define PDV_SORT_CLAUSE 4598
#define PDV_SORT_LABEL PDV_TEXT_SORT_LABEL
#define PDV_GROUP_SOURCE 4595
#define PDV_GROUP_CLAUSE 4596
#define PDV_GROUP_LABEL PDV_TEXT_GROUP_LABEL

// A grid's row menu.
#define PDV_CMD_CLEAR_ROWS PDV_CTL_CLEAR
#define PDV_CMD_INSERT_ROW PDV_CTL_INSERT
#define PDV_CMD_DELETE_ROW PDV_CTL_DELETE
// The Where and Having pages' menu: a nested SELECT as the value, and the clause that the painter's command edits
// (the Where clause's is PDV_CMD_DEFINE_WHERE).
#define PDV_CMD_NESTED_SELECT 4236
#define PDV_CMD_DEFINE_HAVING 2134

// The menu of an expression cell; its first popup holds the paste list's items.
#define PDV_MENU_EXPRESSION 4599
// The paste list's menu.
#define PDV_CMD_PASTE_VALUES 4586
#define PDV_CMD_PASTE_COLUMNS 4587
#define PDV_CMD_PASTE_FUNCTIONS 4588
#define PDV_CMD_PASTE_ARGUMENTS 4589
// The paste list's lists, each the number of its menu item: columns, functions (sorted) and arguments; the values
// of a column stand in a Ravelin control in the place of the columns.
#define PDV_PASTE_COLUMNS_LIST PDV_CMD_PASTE_COLUMNS
#define PDV_PASTE_FUNCTIONS_LIST PDV_CMD_PASTE_FUNCTIONS
#define PDV_PASTE_ARGUMENTS_LIST PDV_CMD_PASTE_ARGUMENTS
#define PDV_PASTE_VALUES_CONTROL PDV_CMD_PASTE_VALUES
