#pragma once

// Binds an opened workspace to its provider, as its stored settings name it, and unbinds it.

#include "kz/shell/workspace.h"

#include <string>

namespace kz::scc {

std::wstring GetWorkspaceFilePath(IKZ_Workspace* workspace);
// The path itself when it is a folder, else the nearest folder above it that exists.
std::wstring ReduceToExistingDirectory(const std::wstring& path);

long OpenWorkspaceSourceControl(IKZ_Workspace* workspace, bool sameWorkspace);
long CloseWorkspaceSourceControl(IKZ_Workspace* workspace);

} // namespace kz::scc
