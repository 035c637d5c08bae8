#pragma once

// How a workspace or a target shows itself.

#include "kz/shared/service_table.h"

#include <string>

namespace kz {

// The file's base name, or that text when there is no file.
std::wstring DisplayName(const std::wstring& path, TextId temporaryName);
std::wstring DisplayTitle(const std::wstring& path, TextId temporaryName);

// The index of a shell icon in the shared image list, to which it is added under the key when it is not there yet.
int RegisterIcon(IKZ_ServiceTable* services, REFGUID key, UINT iconId);
int WorkspaceIcon(IKZ_ServiceTable* services);

// Runs a dialog of the automation object. S_FALSE when the user cancelled it.
HRESULT RunToolDialog(IKZ_ServiceTable* services, const wchar_t* name);

} // namespace kz
