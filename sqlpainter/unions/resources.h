#pragma once

// Resource ids of unions and child painters; the resource script includes this header too.

#define PDV_CMD_CREATE_UNION 4038
#define PDV_CMD_UNIONS 4039
#define PDV_DIALOG_UNIONS 4110
#define PDV_UNIONS_LIST 4200
#define PDV_UNIONS_DELETE 4201
#define PDV_UNIONS_NEW 4330
#define PDV_UNIONS_HELP 4397

#define PDV_TEXT_ABOUT_TO_DELETE 4412
#define PDV_TEXT_NOT_UNION_COMPATIBLE 4417
#define PDV_TEXT_UNION 4477
#define PDV_TEXT_UNION_SORT_REMOVED 4481
