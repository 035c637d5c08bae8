#pragma once

// Connecting to a workspace: the files are checked out or cloned from the server into the local folder, the
// settings are written for the workspace file found there, and the workspace is opened. The libraries are made from
// their object sources before the workspace opens and compiled once it is open.

#include "kz/sourcecontrol/library_manager.h"

#include <string>

namespace kz::scc {

class GeneralConnectToWorkspaceActionHandler {
public:
    // Takes the provider and the server, folder and sign-on the user gave, and binds the provider's client.
    bool Prepare(int type, const SccCredentialRecord& record);
    bool DownloadWorkspace();
    bool WriteConnectSettings();
    bool OpenConnectedWorkspace(void* object);

private:
    bool CloneWithGit(const std::wstring& url, const std::wstring& folder);
    bool CheckOutWithSvn(const std::wstring& url, const std::wstring& folder);
    void ApplyGitIdentity();
    void CompileConnectedLibraries(void* object) const;

    std::wstring m_workspacePath;
    std::wstring m_repository;
};

} // namespace kz::scc
