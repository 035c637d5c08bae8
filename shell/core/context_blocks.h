#pragma once

// Ways from a context block to the workspace, its targets and the other blocks.

#include "kz/shell/frame.h"
#include "support/targets.h"

#include <vector>

namespace kz {

// Null when there is none.
ComPtr<IKZ_Workspace> OpenWorkspace(const tagThis* context);
ComPtr<IKZ_Target> CurrentTarget(const tagThis* context);

std::vector<tagThis*> AllContexts();
// The block whose application is running, or null.
tagThis* RunningContext();

} // namespace kz
