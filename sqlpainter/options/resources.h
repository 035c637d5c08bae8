#pragma once

// Resource ids of the painter's preferences; the resource script includes this header too.

#define PDV_CMD_OPTIONS 4052
#define PDV_PAGE_GENERAL 4126
#define PDV_OPTION_DATATYPES 4630
#define PDV_OPTION_LABELS 4631
#define PDV_OPTION_COMMENTS 4632
#define PDV_OPTION_AUTOQUOTE 4633
#define PDV_OPTION_COLUMNS 4634

#define PDV_TEXT_PAINTER_TITLE 4745
#define PDV_TEXT_PREFERENCES 4747
#define PDV_TEXT_SQL_TITLE 4764
#define PDV_TEXT_SQL_PREFERENCES 4765
