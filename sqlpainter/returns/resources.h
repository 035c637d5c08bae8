#pragma once

#include "sqlpainter/resources.h"

// Resource ids of the view's name dialog; the resource script includes this header too.

#define PDV_DIALOG_VIEW_NAME 4105
#define PDV_VIEW_NAME_EDIT 4304
#define PDV_VIEW_LOG_ONLY 4302
#define PDV_VIEW_HELP PDV_CTL_HELP

#define PDV_TEXT_SAVE_CURSOR 4406
#define PDV_TEXT_SAVE_PROCEDURE 4487
#define PDV_TEXT_BUTTON_OK 4409
#define PDV_TEXT_BUTTON_YES 4410
#define PDV_TEXT_BUTTON_NO 4411

#define PDV_TEXT_SAVE_VIEW 4430
#define PDV_TEXT_VIEW_PREFIX 4482

#define PDV_TEXT_COLUMNS_REQUIRED 4553

// The close question: the painter returned to, then what it takes back.
#define PDV_TEXT_WITH_NESTED_SELECT 4427
#define PDV_TEXT_WITH_SELECT 4432
#define PDV_TEXT_WITH_STATEMENT 4437
#define PDV_TEXT_WITH_UNION 4476
#define PDV_TEXT_RETURN_CHOICES 4796
