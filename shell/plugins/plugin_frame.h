#pragma once

// What the frame asks of the plug-in service: its menus in the menu bar, its commands, its toolbars.

#include "kz/plugins/host.h"
#include "support/com_object.h"

#include <windows.h>

#include <optional>

namespace kz {

struct tagThis;

ComPtr<IKZPPluginService> FindPluginService(const tagThis* context);

// Appends the plug-ins' popups to a menu bar, or takes them out of it before the bar is destroyed.
void AppendPluginMenus(const tagThis* context, HMENU bar);
void RemovePluginMenus(const tagThis* context, HMENU bar);

// The frame's plug-in commands and owner-control messages; nothing when no plug-in takes them.
std::optional<LRESULT> ForwardToPlugins(const tagThis* context, UINT message, WPARAM wParam, LPARAM lParam);

// The index-th plug-in toolbar: the count plus one, then the commands. Null when there is none.
const WORD* PluginToolbar(const tagThis* context, long index);
bool HasPluginToolbars(const tagThis* context);
// Before a menu shows: the states of the plug-in buttons on the frame's toolbars.
void RefreshPluginToolbarStates(const tagThis* context);

// After the Plug-in Manager: the docked views of the plug-ins follow their enable state.
void RestorePluginViews(const tagThis* context);

KZ_API INT_PTR KZ_PluginManagerDlg(tagThis* context, HWND owner);

} // namespace kz
