#pragma once

// The ids of the SQL painter's resources. The resource scripts include this header too.

// The controls that several dialogs and pages have alike, each by one number; a dialog's own names for them stand
// for these.
#define PDV_CTL_LIST 4200
#define PDV_CTL_DELETE 4201
#define PDV_CTL_SCROLL 4261
#define PDV_CTL_INSERT 4266
#define PDV_CTL_NEW 4330
#define PDV_CTL_CLEAR 4332
#define PDV_CTL_SYSTEM 4351
#define PDV_CTL_SOURCE 4352
#define PDV_CTL_SOURCE_LABEL 4369
#define PDV_CTL_HELP 4397

#define PDV_MENU_GRAPHICS 4032
#define PDV_MENU_SYNTAX 4048
#define PDV_ACCEL_SYNTAX 4050
#define PDV_ACCEL_GRAPHICS 4053

// The pointers over a table window: selecting columns, joining them.
#define PDV_CURSOR_SELECT 4161
#define PDV_CURSOR_DRAG 2979
#define PDV_CURSOR_JOIN 4162

#define PDV_TEXT_OPEN_PARENTHESIS 4212
#define PDV_TEXT_CLOSE_PARENTHESIS 4213
#define PDV_TEXT_INVALID_NAME 4415
#define PDV_TEXT_UNTITLED 4478
#define PDV_TEXT_PREVIEW_TITLE 4496
#define PDV_TEXT_COULD_NOT_RECONSTRUCT 4525
#define PDV_TEXT_QUERY_CAPTION 4541
#define PDV_TEXT_SAVE_CHANGES 4542
#define PDV_TEXT_RAVELIN_CAPTION 4543
#define PDV_TEXT_OBJECT_IN_LIBRARY 4544
#define PDV_TEXT_COULD_NOT_OPEN_QUERY 4557
#define PDV_TEXT_QUERY_REQUIRED 4558
#define PDV_TEXT_OPEN_LIBRARY_FAILED 4648
#define PDV_TEXT_OPEN_ENTRY_FAILED 4649
#define PDV_TEXT_NEEDS_SOLUTION_AND_TARGET 4799
#define PDV_TEXT_NEEDS_TARGET 4800
#define PDV_TEXT_WRITE_ENTRY_FAILED 4650
#define PDV_TEXT_CLOSE_ENTRY_FAILED 4651
#define PDV_TEXT_CLOSE_LIBRARY_FAILED 4652
#define PDV_TEXT_QUERY_TITLE 4748
#define PDV_TEXT_NO_TARGET 4752

// Texts of the statement parsers.
#define PDV_TEXT_EXPECTING_STATEMENT 4830
#define PDV_TEXT_ONLY_SELECT 4831
#define PDV_TEXT_ONLY_SELECT_CORRECT 4581
#define PDV_TEXT_CONTINUE_GRAPHIC 4559
#define PDV_TEXT_CHECK_PROFILE 4561
#define PDV_TEXT_ARGUMENT_UNDEFINED 4485
#define PDV_TEXT_ARGUMENT_UNREFERENCED 4497
#define PDV_TEXT_SYNTAX_EMPTY 4834
#define PDV_TEXT_FROM_FAILED 4835
#define PDV_TEXT_ALIAS_LOST 4836
#define PDV_TEXT_COLUMNS_FAILED 4837
#define PDV_TEXT_WHERE_FAILED 4838
#define PDV_TEXT_GROUP_FAILED 4839
#define PDV_TEXT_HAVING_FAILED 4840
#define PDV_TEXT_ORDER_FAILED 4841
#define PDV_TEXT_NO_CONNECTION 4842
#define PDV_TEXT_INVALID_TABLE 4843
#define PDV_TEXT_NO_CATALOG 4844
#define PDV_TEXT_COLUMN_NOT_FOUND 4845
#define PDV_TEXT_COLUMN_LIST_INVALID 4846
#define PDV_TEXT_EXPECTING_VALUES 4847
#define PDV_TEXT_MISSING_VALUES 4848
#define PDV_TEXT_VALUE_MISMATCH 4849
#define PDV_TEXT_EXPECTING_SET 4850
#define PDV_TEXT_EXPECTING_ASSIGNMENT 4851
#define PDV_TEXT_WHERE_UNSUPPORTED 4852
#define PDV_TEXT_BAD_NUMBER 4853
#define PDV_TEXT_BAD_DATE 4854
#define PDV_TEXT_CLAUSE_NOT_HELD 4855

// Commands of the painter's menus (New, Save, Close and the edit commands are the frame's, kz/runtime/commands.h).
#define PDV_CMD_PREVIEW 1746
#define PDV_CMD_OPEN_QUERY 2178
#define PDV_CMD_CONVERT 4026
#define PDV_CMD_DISTINCT 4029
#define PDV_CMD_BROWSE_CURSOR 4030
#define PDV_CMD_SAVE_AS 4550
#define PDV_CMD_DELETE_QUERY 4551
#define PDV_CMD_UNDO_ALL 4552
#define PDV_CMD_CUSTOM_COLORS 4051
#define PDV_CMD_FIND 4739
#define PDV_CMD_FIND_NEXT 4740
#define PDV_CMD_REPLACE 4741
#define PDV_CMD_GO_TO 4742
#define PDV_CMD_EDITOR_OPTIONS 4743
#define PDV_TEXT_EDITOR_OPTIONS 4744

// The Return button of the painter, by who opened it (the form painter's is cmd::ReturnToFormPainter; the report
// painter's shares its number with the Report tool, cmd::ToolReport).
#define PDV_CMD_RETURN_CLOSE 2138
#define PDV_CMD_RETURN_TO_PAINTER 2146
#define PDV_CMD_RETURN_TO_SCRIPT 2148
#define PDV_CMD_RETURN_TO_CURSOR 2150
#define PDV_CMD_RETURN_TO_SELECT 2152
#define PDV_CMD_RETURN_TO_VIEW 2154
#define PDV_CMD_RETURN_TO_INSERT 2156
#define PDV_CMD_RETURN_TO_DELETE 2162
#define PDV_CMD_RETURN_TO_NESTED_SELECT 2164
#define PDV_CMD_RETURN_TO_UNION 2166
#define PDV_CMD_RETURN_TO_UPDATE 2168
#define PDV_CMD_RETURN_TO_SINGLETON 2172
#define PDV_CMD_RETURN_CREATE_VIEW 2174
#define PDV_CMD_RETURN_TO_PIPELINE 2176
#define PDV_CMD_RETURN_TO_QUERY 2008

// Texts of the painter.
#define PDV_TEXT_CONVERT_TO_SYNTAX 4900
#define PDV_TEXT_CONVERT_TO_GRAPHICS 4901
#define PDV_TEXT_CONFIRM_CLEAR 4429
#define PDV_TEXT_SIGN_ON_AGAIN 4499
#define PDV_TEXT_CONNECTION_LOST 4963
#define PDV_TEXT_NO_RESULT_HOST 4975
#define PDV_TEXT_ODATA_REPLACE_ENTITY 4976
#define PDV_TEXT_ODATA_CAPTION 4977
#define PDV_TEXT_PREVIEW_ABSENT 4903
#define PDV_TEXT_TABLES_AND_COLUMNS 4904
#define PDV_TEXT_PLAIN 4906
#define PDV_TEXT_NESTED_SELECT_ITEM 4920
#define PDV_TEXT_CLEAR_ROWS 4647
#define PDV_TEXT_SORT_LABEL 4601
#define PDV_TEXT_GROUP_LABEL 4597
#define PDV_TEXT_HEADING_COLUMN 4660
#define PDV_TEXT_HEADING_ORDER 4661
#define PDV_TEXT_HEADING_OPERATOR 4662
#define PDV_TEXT_HEADING_VALUE 4663
#define PDV_TEXT_HEADING_LOGICAL 4664
#define PDV_TEXT_HEADING_COLUMNS 4665
#define PDV_TEXT_HEADING_COMPUTED 4666
#define PDV_TEXT_HEADING_NAME 4667
#define PDV_TEXT_INSERT_CLAUSE 4655
#define PDV_TEXT_DELETE_CLAUSE 4656
#define PDV_TEXT_INSERT_COMPUTE 4657
#define PDV_TEXT_DELETE_COMPUTE 4658
// The profile section of the database settings, such as the Columns limit of a new table window.
#define PDV_TEXT_DATABASE_SECTION 4501
#define PDV_TEXT_EMBEDDED_TYPE 4502
// The workspace menu.

// The paste list of the clause pages.
#define PDV_DIALOG_PASTE_LIST 4590
// The popup menus of a table window's header band and of the workspace beside the table windows.
#define PDV_MENU_TABLE 4617
#define PDV_MENU_WORKSPACE 4618
#define PDV_TEXT_PASTE_PARAMETERS 4758
#define PDV_TEXT_MESSAGING 4762
#define PDV_CMD_EXECUTE 1290   // a host's Preview: the rows go to its results view
#define PDV_CMD_HOST_ROWS 2014 // the plug-out host's own row of the Rows menu
#define PDV_TEXT_EXECUTE 1290
#define PDV_TEXT_PREVIEW_PAGE 4768

#define PDV_TEXT_LIBRARY_MISSING 4750
#define PDV_TEXT_LIBRARY_MISSING_CAPTION 4751
#define PDV_TEXT_RESULTS 4756
#define PDV_TEXT_CONNECTING 4498
#define PDV_CMD_SHOW_COMMENTS 4610
#define PDV_CMD_SHOW_DATATYPES 4613
#define PDV_CMD_SHOW_LABELS 4614
#define PDV_TEXT_NO_RAVELIN_PAINTER 4921
#define PDV_TEXT_SELECT_TABLES_COLUMNS 4801
#define PDV_TEXT_SELECT_COLUMNS 4802

// The retrieval argument dialogs: the arguments alone, and with a value column for parameters and when values are
// asked for.
#define PDV_DIALOG_ARGUMENTS 4117
#define PDV_DIALOG_ARGUMENT_VALUES 4121
#define PDV_ARG_ROW_FIRST 4376 // four controls a row: position box, number, name, type
#define PDV_ARG_ROW_STEP 4
#define PDV_ARG_VALUE_FIRST 4770
#define PDV_ARG_SCROLL 4392
#define PDV_ARG_INSERT 4393
#define PDV_ARG_DELETE 4394
#define PDV_ARG_ADD 4395
#define PDV_ARG_HELP PDV_CTL_HELP
#define PDV_ARG_GROUP 4398
#define PDV_ARG_VALUE_HEADING 4774
#define PDV_ARG_UNMARK 4396        // posted when the focus leaves a row: the marker goes when it left the rows
#define PDV_BITMAP_ROW_MARKER 4002 // the argument rows' marker, magenta transparent
#define PDV_ROW_MARKER_EDGE 4265   // a row dialog's control at the right edge of its marker band
#define PDV_TEXT_VALUE 4775
#define PDV_TEXT_ARGUMENTS 4776
#define PDV_TEXT_PARAMETERS 4759
#define PDV_TEXT_ARG_INVALID 4522
#define PDV_TEXT_ARG_DUPLICATE 4545
#define PDV_CMD_ARGUMENTS 4047

// The column alias dialogs.
#define PDV_DIALOG_ALIAS 4100
#define PDV_DIALOG_ALIASES 4101
#define PDV_ALIAS_EDIT 4304
#define PDV_ALIAS_COLUMN 4316
#define PDV_ALIAS_LABEL 4317
#define PDV_ALIASES_ROW_FIRST 4318 // three controls a row: frame, label, edit
#define PDV_ALIASES_SCROLL PDV_CTL_SCROLL
#define PDV_TEXT_ALIAS_EXISTS 4413
#define PDV_TEXT_TOO_MANY_ALIASES 4416
// Posted by an alias edit whose name was refused: the text id in the high word, the edit as lParam.
#define PDV_MSG_ALIAS_REFUSED 4031
#define PDV_CMD_ALIASES 4021
#define PDV_CMD_CHECK_OPTION 4025
#define PDV_CMD_ARRANGE_TABLES 4022
#include "sqlpainter/tables/resources.h"

// The Rows menu of the hosts: the commands of the results view, which shows and edits the rows of the statement.
#define PDV_MENU_ROWS 4754
#define PDV_MENU_EDITOR_CONTEXT 4797

// The sheet's icons, by the statement's kind.
#define PDV_ICON_SELECT 4150
#define PDV_ICON_DELETE_CURSOR 4151
#define PDV_ICON_DELETE 4152
#define PDV_ICON_FETCH 4153
#define PDV_ICON_INSERT 4154
#define PDV_ICON_SINGLETON 4155
#define PDV_ICON_UPDATE_CURSOR 4156
#define PDV_ICON_UNION 4157
#define PDV_ICON_UPDATE 4158
#define PDV_ICON_VIEW 4159
#define PDV_ICON_DECLARE_PROCEDURE 4164
#define PDV_ICON_NESTED_SELECT 4166
#define PDV_ICON_FETCH_PROCEDURE 4167
#define PDV_ICON_QUERY 9000
#define PDV_CMD_ROWS_INSERT 4940
#define PDV_CMD_ROWS_DELETE 4941
#define PDV_CMD_ROWS_UPDATE 4942
#define PDV_CMD_ROWS_IMPORT 4943
#define PDV_CMD_ROWS_RETRIEVE 4944
#define PDV_CMD_ROWS_DESCRIBED 4945
#define PDV_CMD_ROWS_FILTER 4946
#define PDV_CMD_ROWS_SORT 4947
#define PDV_CMD_ROWS_FIRST_PAGE 4948
#define PDV_CMD_ROWS_PRIOR_PAGE 4949
#define PDV_CMD_ROWS_NEXT_PAGE 4950
#define PDV_CMD_ROWS_LAST_PAGE 4951
#define PDV_CMD_ROWS_CUT 4952
#define PDV_CMD_ROWS_COPY 4953
#define PDV_CMD_ROWS_PASTE 4954
#define PDV_CMD_ROWS_FIND 4955

// The data set page: one table of a data set, chosen for a wizard.
#define PDV_DIALOG_DATA_SET_TABLE 4124
#define PDV_BITMAP_DATA_SET 4003
#define PDV_DATA_SET_LIST PDV_CTL_LIST
#define PDV_DATA_SET_BACK 4209
#define PDV_DATA_SET_HELP PDV_CTL_HELP
#define PDV_TEXT_DATA_SET_CONNECT_FAILED 4922
#define PDV_TEXT_DATA_SET_NO_SCHEMA 4960
#define PDV_TEXT_DATA_SET_NO_TABLE 4961
#define PDV_TEXT_DATA_SET_CAPTION 4962

// The painter's own window messages.
// Commit the edit pending in a page before the model is read.
#define PDV_MSG_COMMIT_EDIT 1227
// Reload the pages from the model.
#define PDV_MSG_RELOAD 1130
// To the active page: tables or columns left the statement, tables came in, a column was selected or deselected in
// its table window.
#define PDV_MSG_COLUMNS_REMOVED 1127
#define PDV_MSG_TABLES_ADDED 1128
#define PDV_MSG_COLUMN_SELECTED 1131
#define PDV_MSG_COLUMN_DESELECTED 1132
// A page's expression menu, posted by the page to itself after a click on an expression cell.
#define PDV_MSG_EXPRESSION_MENU 1135
// Answered 1 by the Sort page.
#define PDV_MSG_PAGE_QUERY 1136
// A nested select painter handed its statement back (lParam) to the page that opened it.
#define PDV_MSG_NESTED_RETURNED 1133
// The workspace posts itself this to repaint its join lines once after many moves and scrolls of table windows.
#define PDV_MSG_REPAINT_JOINS 1134
// From the painter to itself, for its host: the painter is ready (no parameters), and a message to show before the
// painter finishes (lParam: a text on the context heap, which the painter frees).
#define PDV_MSG_HOST_READY 1108
#define PDV_MSG_HOST_ERROR 1137
// Settings that the options pages changed: the table windows' colours, and how many rows a new table window shows.
#define PDV_MSG_LOAD_TABLE_COLORS 1069
#define PDV_MSG_LOAD_COLUMNS 1070
