#pragma once

// The automation view of the workspace: an IWorkspace that lives inside the workspace, whose identity and count are
// the workspace's.

#include "kz/plugins/generic.h"
#include "kz/shell/workspace.h"

#include <memory>

namespace kz {

class WorkspaceAutomation;

struct WorkspaceAutomationDeleter {
    void operator()(WorkspaceAutomation* automation) const;
};
using WorkspaceAutomationPtr = std::unique_ptr<WorkspaceAutomation, WorkspaceAutomationDeleter>;

WorkspaceAutomationPtr CreateWorkspaceAutomation(IKZ_Workspace* owner, IKZ_ServiceTable* services);
// The view, without a reference of its own: the caller adds one, which goes to the workspace.
IWorkspace* AutomationInterface(WorkspaceAutomation& automation);

} // namespace kz
