#pragma once

// Adding a workspace to source control: its libraries are decomposed into object source folders, and what the
// user keeps of the collected files becomes the first commit of a new repository, or is imported into a new folder
// of a Subversion server.

#include <string>
#include <vector>

namespace kz::scc {

class GeneralAddActionHandler {
public:
    std::vector<std::wstring> DecomposeForUpload(void* object, void* item, bool listLibraries);
    std::vector<std::wstring>& CollectedFiles() { return m_files; }
    bool UploadWorkspace(void* object, const std::wstring& comment, void* item);
    bool SaveWorkspaceSettings(void* item, void* object);
    void ResetSettingsAfterFailure();

private:
    bool UploadWithGit(const std::wstring& folder, const std::vector<std::wstring>& files, const std::wstring& comment);
    bool UploadWithSvn(const std::wstring& url, const std::wstring& title, const std::wstring& folder,
                       const std::vector<std::wstring>& files, const std::wstring& comment);

    std::vector<std::wstring> m_files;
    std::wstring m_workspacePath;
};

} // namespace kz::scc
