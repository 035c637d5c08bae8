#pragma once

// The web deployment toolkit, an add-on that brings a toolbar of its own commands.

#include "kz/shell/context.h"

#include <optional>
#include <string>

namespace kz {

struct Toolkit {
    std::wstring version;
    std::wstring language;
    std::wstring location;
};

std::optional<Toolkit> KZ_DetectToolkit();

// Stores the commands of "Toolbar\ToolbarConfig.xml", if that lies beside the program, as the frame's last toolbar.
void ImportToolkitToolbar(tagThis* context);
// That toolbar shows only while the toolkit is installed.
void KZ_ToolBarApplyToolkit(tagThis* context);

bool KZ_IsToolkitCommand(CommandId command);
bool RunToolkitCommand(const std::wstring& command, bool asAdministrator);

} // namespace kz
