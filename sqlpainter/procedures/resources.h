#pragma once

#include "sqlpainter/resources.h"

// Resource ids of the remote procedure browser; the resource script includes this header too.

#define PDV_DIALOG_REMOTE_PROCEDURES 4119
#define PDV_RPC_LIST PDV_CTL_LIST
#define PDV_RPC_HELP PDV_CTL_HELP

#define PDV_TEXT_LOADING_PROCEDURES 4486
#define PDV_TEXT_PASTE_RPC 4049
#define PDV_TEXT_RETRIEVING_PARAMETERS 4611

// Commands of the statement painters that work from a declared cursor or procedure.
#define PDV_CMD_CURSORS 2144
#define PDV_CMD_PROCEDURES 2170
#define PDV_CMD_PARAMETERS 2160

// The lists of program variables in the values, into-variables and parameters dialogs.
#define PDV_HOST_LIST 4216
#define PDV_HOST_LABEL 4267
#define PDV_TEXT_ARGUMENTS_LABEL 4769
#define PDV_TEXT_PARAMETERS_LABEL 4757
#define PDV_TEXT_RETRIEVAL_ARGUMENTS_LABEL 4484

// Select Declared Cursor and Select Procedure: a list of names, the chosen one's source.
#define PDV_DIALOG_SELECT_CURSOR 4104
#define PDV_DIALOG_SELECT_PROCEDURE 4114
#define PDV_PICK_LIST PDV_CTL_LIST
#define PDV_PICK_LIST_LABEL 4199
#define PDV_PICK_SYSTEM PDV_CTL_SYSTEM
#define PDV_PICK_SOURCE_LABEL PDV_CTL_SOURCE_LABEL
#define PDV_PICK_SOURCE PDV_CTL_SOURCE
#define PDV_PICK_HELP PDV_CTL_HELP

// Parameters: four rows of a marker, the parameter's name and its value.
#define PDV_DIALOG_PARAMETERS 4115
#define PDV_PARAM_ROW_FIRST 4353 // marker 4353+4i, name 4354+4i, "=" 4355+4i, value 4356+4i
#define PDV_PARAM_SCROLL PDV_CTL_SCROLL
#define PDV_PARAM_HELP PDV_CTL_HELP

#define PDV_TEXT_NO_CURSORS 4653
#define PDV_TEXT_CURSOR_UNSAVED 4493
#define PDV_TEXT_COLUMN 4490
#define PDV_TEXT_NO_PROCEDURES 4654
#define PDV_TEXT_PROCEDURE_UNSAVED 4494
#define PDV_TEXT_SELECT_DECLARED_PROCEDURE 4488
#define PDV_TEXT_DECLARED_PROCEDURES 4491
#define PDV_TEXT_ACTUAL_SOURCE 4492
