#pragma once

#include "sqlpainter/resources.h"

// Resource ids of unions and child painters; the resource script includes this header too.

#define PDV_CMD_CREATE_UNION 4038
#define PDV_CMD_UNIONS 4039
#define PDV_DIALOG_UNIONS 4110
#define PDV_UNIONS_LIST PDV_CTL_LIST
#define PDV_UNIONS_DELETE PDV_CTL_DELETE
#define PDV_UNIONS_NEW PDV_CTL_NEW
#define PDV_UNIONS_HELP PDV_CTL_HELP

#define PDV_TEXT_ABOUT_TO_DELETE 4412
#define PDV_TEXT_NOT_UNION_COMPATIBLE 4417
#define PDV_TEXT_UNION 4477
#define PDV_TEXT_UNION_SORT_REMOVED 4481
