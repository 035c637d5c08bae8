#pragma once

// Resource ids of the sample plug-in: its sheet's menu and the command of that menu.

#define IDR_SAMPLE_SHEET 100
#define IDM_SHEET_HELLO 40001
