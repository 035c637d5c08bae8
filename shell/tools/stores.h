#pragma once

// Ways to the registry keys and targets that the tools keep their data for.

#include "kz/shell/service_ids.h"
#include "kz/shell/targets.h"
#include "shell/core/context_blocks.h"
#include "support/key.h"

namespace kz::tools {

// Null when the table has no key of that id.
Key KeyService(IKZ_ServiceTable* services, REFGUID id);

// Null when no workspace is open or it lacks the target.
ComPtr<IKZ_Target> FindTarget(const tagThis* context, const std::wstring& path);

// A list as the values "0", "1", ... and "Count". A value that is missing reads as an empty text.
std::vector<std::wstring> ReadCountedValues(const Key& key);
// Replaces the subkey, and returns it.
Key WriteCountedValues(const Key& parent, const wchar_t* name, const std::vector<std::wstring>& texts);

// The class path of the loaded Java machine as its dialog shows it in the edit.
std::wstring WrappedClassPath(HWND edit, const std::wstring& classPath);

} // namespace kz::tools
