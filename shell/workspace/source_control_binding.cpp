/*
 * Starts and ends a workspace's source-control connection, with m_connector as the record of the
 * route in use. While it is null, calls go to exports looked up by name in the source-control
 * library, and one that is not found is skipped. Restart falls back to that library when the
 * connector cannot be initialised.
 */
#include "shell/workspace/source_control_binding.h"

#include "support/path.h"
#include "support/profile.h"

namespace kz {

void SourceControlBinding::Restart()
{
    const bool viaLibraryManager = lib_ReleaseWorkspaceConnector(m_root);
    Terminate();
    if (viaLibraryManager) {
        StartJavaVM();
        if (SUCCEEDED(lib_InitWorkspaceConnector(m_workspace, m_root->services, m_connector.GetAddressOf()))) {
            m_connector->Connect();
            return;
        }
    }
    CallLibrary("InitWorkSpaceSourceControl");
}

void SourceControlBinding::Terminate()
{
    // Emptied before Disconnect, so a nested Terminate cannot disconnect the same connector twice.
    if (const auto connector = std::exchange(m_connector, nullptr))
        connector->Disconnect();
    else
        CallLibrary("TerminateWorkSpaceSourceControl");
}

void SourceControlBinding::SetFullBuildRunning(bool running) const
{
    if (const auto set = FindExport<void(int)>(m_root->srcCtlLibrary, "SetSourceControlParam"))
        set(running);
}

void SourceControlBinding::StartJavaVM()
{
    // A missing setting counts as on, and a VM already held is kept.
    if (m_javaVM || ReadProfileText(L"JavaVM", L"CreateJavaVM", L"1") == L"0")
        return;
    if (const auto create = FindExport<int(IUnknown**, int)>(LoadProductLibrary(L"kzjvm170.dll"), "KZ_CreateJavaVM"))
        create(m_javaVM.GetAddressOf(), 0);
}

void SourceControlBinding::CallLibrary(const char* entry) const
{
    if (const auto call = FindExport<int(IKZ_Workspace*)>(m_root->srcCtlLibrary, entry))
        call(m_workspace);
}

} // namespace kz
