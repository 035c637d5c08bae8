#pragma once

#include "sqlpainter/resources.h"

// Resource ids of the column values and into-variables dialogs; the resource script includes this header too.

#define PDV_CMD_INTO_VARIABLES 2140
#define PDV_CMD_COLUMN_VALUES 2142

#define PDV_DIALOG_INSERT_VALUES 4107
#define PDV_DIALOG_UPDATE_VALUES 4111
#define PDV_DIALOG_INTO_VARIABLES 4112

#define PDV_VALUES_SCROLL PDV_CTL_SCROLL
#define PDV_VALUES_NULL 4264
#define PDV_VALUES_CLEAR PDV_CTL_CLEAR
#define PDV_VALUES_DELETE PDV_CTL_DELETE
#define PDV_VALUES_INSERT PDV_CTL_INSERT
#define PDV_VALUES_HELP PDV_CTL_HELP
#define PDV_VALUES_SELECT 4236 // an INSERT's rows from a SELECT
#define PDV_VALUES_HEADER 4335
#define PDV_VALUES_TABLE_AREA 4263     // where the table shows
#define PDV_VALUES_EDIT_ARGUMENTS 4760 // the retrieval arguments of a host's statement
#define PDV_VALUES_ROW_FIRST 4268      // four controls a row: marker, column, "=", value
#define PDV_VALUES_OP_FIRST 4208       // "+" "-" "*" "/" "(" ")"
#define PDV_INTO_ROW_FIRST 4337        // three controls a row: marker, column, variable
#define PDV_INTO_SOURCE_LABEL PDV_CTL_SOURCE_LABEL
#define PDV_INTO_SOURCE PDV_CTL_SOURCE

#define PDV_TEXT_CLEAR_VALUES 4790
#define PDV_TEXT_INSERT_SELECT_MISMATCH 4833
#define PDV_TEXT_NEEDS_INTO 4791
#define PDV_TEXT_NULL 4792
#define PDV_TEXT_PROCEDURE_SOURCE 4793
#define PDV_TEXT_CLEAR_SELECT 4856
#define PDV_TEXT_SELECT_COLUMN 4857
