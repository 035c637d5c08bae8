#pragma once

// The ids of the shell's dialogs, their controls and pictures. dialogs.rc reads this header too.

// New
#define IDD_NEW 429
#define IDD_NEW_IN_IDE 430
#define IDC_NEW_TABS 400
#define IDC_NEW_TOOLS 1031
#define IDC_NEW_TARGET_LABEL 1044
#define IDC_NEW_TARGETS 1045
#define IDC_NEW_WARNING 1107
#define IDC_NEW_WARNING_PICTURE 1108
#define IDI_NEW_WARNING 21004

// The pages of the application selection sheet
#define IDD_RECENT_PAGE 102
#define IDC_RECENT_LIST 1032
#define IDR_RECENT_MENU 462
#define IDM_RECENT_DELETE 8022
#define IDD_BROWSE_PAGE 1026
#define IDC_BROWSE_PLACEHOLDER 428
#define IDC_BROWSE_NAME 1042
#define IDD_SELECT_APP_NEW_PAGE 1027
#define IDC_SELECT_APP_TOOLS 1033

// Target selection, target file and registry clean up
#define IDD_SELECT_TARGET 479
#define IDC_SELECT_TARGET_PROMPT 1046
#define IDC_TARGET_LIST 480
#define IDD_TARGET_FILE 484
#define IDC_TARGET_FILE_PROMPT 1072
#define IDC_TARGET_FILE_PATH 1073
#define IDC_TARGET_FILE_BROWSE 1074
#define IDD_CLEAN_UP 506
#define IDC_CLEAN_UP_LIST 1086

// A file outside the target's source folder
#define IDD_OUTSIDE_SOURCE 512
#define IDC_OUTSIDE_SOURCE_FILE 513
#define IDC_OUTSIDE_SOURCE_DEPLOY 514
#define IDC_OUTSIDE_SOURCE_CONTINUE 515
#define IDC_OUTSIDE_SOURCE_NOT_AGAIN 516

// Open, Inherit and Run: the controls that its two pages share, the places and the tool buttons' pictures
#define IDD_OPEN 1056
#define IDC_OPEN_USING_LABEL 1083
#define IDC_OPEN_USING 1084
#define IDC_OPEN_NAME 10056
#define IDC_OPEN_LIBRARIES 10070
#define IDC_OPEN_TYPES 10153
#define IDC_OPEN_TARGETS 10154
#define IDC_OPEN_LOOK_IN 10156
#define IDC_OPEN_PLACE_LABEL 10157
#define IDC_OPEN_OBJECTS 10158
#define IDC_OPEN_NAME_LABEL 10162
#define IDC_OPEN_TYPE_LABEL 10163
#define IDC_OPEN_UP 10165
#define IDC_OPEN_NEW_FOLDER 10166
#define IDC_OPEN_DETAILS_VIEW 10171
#define IDC_OPEN_PLAIN_VIEW 10172
#define IDC_OPEN_HELP 10173
// The places, in the order of PlaceImage.
#define IDI_PLACE_COMPUTER 488
#define IDI_PLACE_FIXED_DRIVE 489
#define IDI_PLACE_NETWORK_DRIVE 490
#define IDI_PLACE_REMOVABLE_DRIVE 491
#define IDI_PLACE_CD_DRIVE 492
#define IDI_PLACE_FOLDER 493
#define IDI_PLACE_OPEN_FOLDER 494
// The tool buttons' faces, 23 by 22 pixels each, in the order of OpenButtonFace.
#define IDB_OPEN_BUTTONS 474

// Targets that could not be found, migrated or opened
#define IDD_MISSING_TARGETS 1062
#define IDD_MIGRATE_TARGETS 1064
#define IDD_UNOPENED_TARGETS 1066
#define IDC_PROBLEM_HELP 1075
#define IDC_PROBLEM_NO_PROMPTING 1077
#define IDC_PROBLEM_BROWSE 1078
#define IDC_PROBLEM_REMOVE 1079
#define IDC_PROBLEM_SKIP 1087
#define IDC_PROBLEM_STOP 1088
