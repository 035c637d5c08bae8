#pragma once

// Adding a workspace to source control: its libraries are decomposed into object source folders, and what the
// user keeps of the collected files becomes the first commit of a new repository, or is imported into a new folder
// of a Subversion server.

#include <set>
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
    // After a cancelled add: takes away the object source folders that this add's collect step exported, unless they
    // were there before it.
    void DiscardExport();

private:
    // Git reports each file as it is added and again as it is committed; the user is told of it once.
    static int __cdecl OnGitAdded(const char* path, void* handler);

    bool UploadWithGit(const std::wstring& folder, const std::vector<std::wstring>& files, const std::wstring& comment);
    bool UploadWithSvn(const std::wstring& url, const std::wstring& title, const std::wstring& folder,
                       const std::vector<std::wstring>& files, const std::wstring& comment);

    std::vector<std::wstring> m_files;
    std::wstring m_workspacePath;
    std::wstring m_exported;
    std::set<std::string> m_announced;
};

} // namespace kz::scc
