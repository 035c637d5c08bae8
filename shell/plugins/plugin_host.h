#pragma once

// The shell's side of the plug-in host: its registry of plug-ins, and the objects it keeps in the service table.

#include "kz/plugins/host.h"
#include "kz/shared/service_table.h"
#include "shell/plugins/automation.h"

#include <string>

namespace kz {

// Registers the host server beside the shell for the current user, as installing the product does.
HRESULT RegisterPluginHost(const std::wstring& programFolder);

HRESULT KZ_CreatePluginRegistry(IKZ_ServiceTable* services, IKZPPluginRegistry** registry);
HRESULT KZ_CreatePluginService(IKZ_ServiceTable* services, IKZPPluginService** service);

} // namespace kz
