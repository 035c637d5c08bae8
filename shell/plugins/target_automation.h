#pragma once

// The automation view of the workspace: an IWorkspace that lives inside the workspace, whose identity and count are
// the workspace's.

#include "kz/plugins/generic.h"
#include "kz/shell/workspace.h"

#include <memory>

namespace kz {

class CGS_Workspace;

struct WorkspaceAutomationDeleter {
    void operator()(CGS_Workspace* automation) const;
};
using WorkspaceAutomationPtr = std::unique_ptr<CGS_Workspace, WorkspaceAutomationDeleter>;

WorkspaceAutomationPtr CreateWorkspaceAutomation(IKZ_Workspace* owner, IKZ_ServiceTable* services);
// The view, without a reference of its own: the caller adds one, which goes to the workspace.
IWorkspace* AutomationInterface(CGS_Workspace& automation);

} // namespace kz
