#pragma once

// Ways from a context block to the workspace, its targets and the other blocks.

#include "kz/shell/frame.h"
#include "kz/shell/targets.h"

#include <vector>

namespace kz {

// Null when there is none.
ComPtr<IKZ_Workspace> OpenWorkspace(const tagThis* context);
ComPtr<IKZ_Target> CurrentTarget(const tagThis* context);

std::vector<tagThis*> AllContexts();
// The block whose application is running, or null.
tagThis* RunningContext();

// The root block and its end, shared by the IDE's start and the hosted starts.
tagThis* CreateRoot(UINT modeFlags);
void ReleaseServices(tagThis& context);
void EndSessions(tagThis& context);
// The compiler session of a block that has its runtime session; false after the user has been told.
bool CreateCompiler(tagThis& context);
void FreeRoot(tagThis* context);
// The block that a start made, or null.
tagThis* RootBlock();

} // namespace kz
