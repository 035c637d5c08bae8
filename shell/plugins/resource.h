#pragma once

// Resource ids of the plug-in host: the Plug-in Manager's page and its texts.

#define IDD_PLUGIN_MANAGER 1109
#define IDC_PLUGIN_LIST 1110
#define IDS_PLUGIN_MANAGER 10444
#define IDS_PLUGIN_NOT_INSTALLED 10445
#define IDB_PLUGIN_PICTURES 10446
#define IDH_PLUGIN_MANAGER 672
