#pragma once

// The shell's side of the plug-in host: its registry of plug-ins, and the objects it keeps in the service table.

#include "kz/plugins/host.h"
#include "kz/shared/service_table.h"
#include "shell/plugins/automation.h"

#include <string>
#include <vector>

namespace kz {

struct tagLibEntry;
struct tagThis;

// Registers the host server beside the shell for the current user, as installing the product does.
HRESULT RegisterPluginHost(const std::wstring& programFolder);

// An enabled "user" plug-in that answers the shell's commands.
struct Plugin {
    std::wstring classText;
    ComPtr<IKZPPluginCommands> commands;
};

ComPtr<IKZPPluginCommands> PluginCommandsOf(IKZ_ServiceTable* services, const std::wstring& classText);
// None when the user plug-ins are switched off; a plug-in that cannot be reached is passed over. Fails as the lookup
// of the plug-in registry does; the result of the last conversion of a plug-in's class id goes to converted.
HRESULT EnabledUserPlugins(IKZ_ServiceTable* services, std::vector<Plugin>& plugins, HRESULT* converted = nullptr);

HRESULT KZ_CreatePluginRegistry(IKZ_ServiceTable* services, IKZPPluginRegistry** registry);
HRESULT KZ_CreatePluginService(IKZ_ServiceTable* services, IKZPPluginService** service);

} // namespace kz
