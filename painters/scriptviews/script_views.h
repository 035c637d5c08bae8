#pragma once

// What the painters' view factory calls to make the views in which scripts are listed and written.

#include "kz/base.h"

namespace kz {

struct IKZ_ServiceTable;
struct IVS_ViewPane;
struct IVS_ViewWindow;

HRESULT CreateScriptView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view);
// A script view that stays on the declaration sections.
HRESULT CreateDeclareView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view);

HRESULT CreateEventListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view);
HRESULT CreateFunctionListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view);

} // namespace kz
