#pragma once

// A workspace's source-control settings in the registry, under the workspace's key, read into and written from the
// status manager's store.

#include "ide/sourcecontrol/Source/context.h"

#include <string>

namespace kz::scc {

class SourceControlRegInfo final : public Service {
public:
    void DeleteSettings(const std::wstring& workspacePath);
    void DeleteCurrentSettings(const std::wstring& workspacePath);
    // 0 when at least one value was read, else -1.
    long LoadSettings(const std::wstring& workspacePath);
    // 0 when every value was written, else -1.
    long SaveSettings(const std::wstring& workspacePath);
};

// The workspace's key below the settings key path: its path with each backslash replaced by "$".
std::wstring WorkspaceKey(const std::wstring& workspacePath);

} // namespace kz::scc
