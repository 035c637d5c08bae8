#pragma once

#include "kz/library/entries.h"
#include "kz/shell/context.h"
#include "support/com_object.h"

namespace kz {

// Connects a workspace to source control: through the library manager if that wants it, or else through the
// source-control library, when there is one.
class SourceControlBinding {
public:
    SourceControlBinding(tagThis* root, IKZ_Workspace* workspace) : m_root(root), m_workspace(workspace) {}

    void Restart();
    void Terminate();
    void SetFullBuildRunning(bool running) const;
    IKZ_WorkspaceConnector* Connector() const { return m_connector.Get(); }

    // Unless the user has switched it off, or it is not installed.
    void StartJavaVM();

private:
    void CallLibrary(const char* entry) const;

    tagThis* m_root;
    IKZ_Workspace* m_workspace;
    ComPtr<IKZ_WorkspaceConnector> m_connector;
    ComPtr<IUnknown> m_javaVM;
};

} // namespace kz
