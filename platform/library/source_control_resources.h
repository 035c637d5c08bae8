#pragma once

// The source-control dialogs and texts of the library manager.

#define IDD_SCC_CONNECT 21100
#define IDD_SCC_PROVIDER 21101
#define IDD_SCC_AUTHOR 21102
#define IDD_SCC_INPUT 21103
#define IDD_SCC_SELECT 21104

#define IDC_SCC_GIT 101
#define IDC_SCC_SVN 102
#define IDC_SCC_URL 103
#define IDC_SCC_FOLDER 104
#define IDC_SCC_NAME 105
#define IDC_SCC_PASSWORD 106
#define IDC_SCC_AUTHOR 107
#define IDC_SCC_EMAIL 108
#define IDC_SCC_OPTION 109
#define IDC_SCC_SERVER 110
#define IDC_SCC_COMMENT 111
#define IDC_SCC_TREE 112
#define IDC_SCC_STATE 113

#define IDS_SCC_FINDING 21100
#define IDS_SCC_FOUND 21101
#define IDS_SCC_NEEDS_URL 21102
#define IDS_SCC_OUTPUT_TAB 21103
