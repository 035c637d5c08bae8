// The tab control. The common control lays out the items and takes the input; this class paints them, each in its
// page's colours, and keeps the pages' windows in step with them.
#pragma once

#include "kz/runtime/control_record.h"

namespace kz::vm {

inline WNDPROC g_baseTabProc = nullptr;
LRESULT CALLBACK TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool IsTabControl(HWND window);
void RefreshTab(ControlRecord& tab);
// Does nothing for a user object that is no page.
void RefreshPage(ControlRecord& page);
void AppendPage(HWND tab, ControlRecord& page);

// Null when there is no such item.
ControlRecord* PageOfItem(HWND tab, int item);
// Selects the item and shows its page alone.
void SelectTabItem(HWND tab, int item);
// In a running application: one item for each visible page. `selected` counts all pages from 1.
void RebuildTabItems(const ControlRecord& tab, int selected);

} // namespace kz::vm
