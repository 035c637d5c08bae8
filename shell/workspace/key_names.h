#pragma once

// The user's registry has a key for each workspace and target, named after its file with "$" for every separator.

#include <optional>
#include <string>

namespace kz {

inline constexpr wchar_t kWorkspaceKeys[] = L"Workspace";
inline constexpr wchar_t kTargetKeys[] = L"Target";

std::wstring KeyNameForPath(std::wstring_view path);

// The existing file that a key name stands for. A "$" may be a separator or part of a name, so every reading is tried.
std::optional<std::wstring> FindFileForKeyName(const std::wstring& name);

// That file, or else the reading in which every "$" is a separator.
std::wstring PathForKeyName(const std::wstring& name);

} // namespace kz
