#include "ide/sourcecontrol/Source/add_handler.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/credentials.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/notify_text.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/settings.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

// The folder and all below it; true when it is gone.
bool RemoveFolderTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(JoinPath(folder, L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = JoinPath(folder, name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(path);
            else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

} // namespace

int __cdecl GeneralAddActionHandler::OnGitAdded(const char* path, void* handler)
{
    if (path && static_cast<GeneralAddActionHandler*>(handler)->m_announced.insert(path).second)
        WriteSourceControlOutput(FormatSourceControlString(text::AddingFile, FromUtf8(path).c_str()), kLine);
    return 0;
}

std::vector<std::wstring> GeneralAddActionHandler::DecomposeForUpload(void* object, void* item, bool listLibraries)
{
    m_files.clear();
    m_exported.clear();
    if (!GetStatusManager())
        return {};
    const std::wstring folder = ReduceToExistingDirectory(FolderOf(GetWorkspacePath(item, object)));
    if (folder.empty())
        return {};
    if (const std::wstring objects = JoinPath(folder, L"ws_objects"); !FolderExists(objects))
        m_exported = objects;
    WriteLibraryManagerString(manager_text::ExportingLibraries);
    m_files = DecomposeWorkspace(folder, !listLibraries);
    WriteLibraryManagerString(manager_text::LibrariesExported);
    return m_files;
}

bool GeneralAddActionHandler::UploadWorkspace(void* object, const std::wstring& comment, void* item)
{
    auto* manager = GetStatusManager();
    if (!manager)
        return false;
    WriteLibraryManagerString(manager_text::UploadingWorkspace);
    const std::wstring url = manager->Data().GetValue(setting::ServerUrl);
    m_workspacePath = GetWorkspacePath(item, object);
    const std::wstring folder =
        m_workspacePath.empty() ? std::wstring() : ReduceToExistingDirectory(FolderOf(m_workspacePath));
    const std::wstring title = StemOf(m_workspacePath);
    std::vector<std::wstring> files = m_files;
    if (files.empty()) {
        WriteSourceControlOutput(LoadSourceControlString(text::NoFileSelected), kCompletion);
        DetachSourceControl();
        return false;
    }
    if (!files.empty() && files.front() == folder)
        std::erase(files, folder);
    bool uploaded = false;
    switch (manager->GetSourceControlType()) {
    case kSubversion: uploaded = UploadWithSvn(url, title, folder, files, comment); break;
    case kGit: uploaded = UploadWithGit(folder, files, comment); break;
    default: break;
    }
    if (!uploaded) {
        DetachSourceControl();
        WriteLibraryManagerString(manager_text::AddFailed);
    }
    return uploaded;
}

bool GeneralAddActionHandler::UploadWithGit(const std::wstring& folder, const std::vector<std::wstring>& files,
                                            const std::wstring& comment)
{
    auto* manager = GetStatusManager();
    if (!manager)
        return false;
    auto* client = GetGitClient();
    if (!client) {
        RegisterContextService(service::GitClient, client = new GitSourceControlClient);
        RegisterContextService(service::StatusConverter, new GitFileStatusConverter);
    }
    const std::wstring author = manager->Data().GetValue(setting::Author);
    const std::wstring email = manager->Data().GetValue(setting::Email);
    WriteSourceControlOutput(LoadSourceControlString(text::GitUploading), kLine);
    m_announced.clear();
    if (client->CreateRepository(folder, files, comment, author, email, OnGitAdded, this) != kGitOk) {
        WriteSourceControlOutput(LoadSourceControlString(text::GitErrorCodeLabel)
                                     + GetErrorText(kGitErrors, client->GetLastResult()),
                                 kLine);
        return false;
    }
    manager->Data().SetValue(setting::LocalPath, folder);
    RegisterContextService(service::StatusConverter, new GitFileStatusConverter);
    WriteSourceControlOutput(LoadSourceControlString(text::GitUploaded), kLine);
    return true;
}

bool GeneralAddActionHandler::UploadWithSvn(const std::wstring& url, const std::wstring& title,
                                            const std::wstring& folder, const std::vector<std::wstring>& files,
                                            const std::wstring& comment)
{
    auto* manager = GetStatusManager();
    if (!manager)
        return false;
    auto* client = GetSvnClient();
    if (!client) {
        RegisterContextService(service::SvnClient, client = new SVNSourceControlClient);
        RegisterContextService(service::StatusConverter, new SVNFileStatusConverter);
    }
    WriteSourceControlOutput(LoadSourceControlString(text::SvnUploading), kLine);
    if (client->ImportFolder(url, folder, title, files, comment, WriteCommitNotify, this) != kSvnOk) {
        WriteSourceControlOutput(LoadSourceControlString(text::SvnErrorCodeLabel)
                                     + GetErrorText(kSvnErrors, client->GetLastErrorCode()),
                                 kLine);
        return false;
    }
    const std::wstring placed = manager->Data().GetValue(setting::ServerUrl) + L"/" + title;
    manager->Data().SetValue(setting::ServerUrl, placed);
    manager->Data().SetValue(setting::LocalPath, folder);
    CredentialRecords records;
    if (LoadSvnUserInfo(records.Svn())) {
        CopyText(records.Svn().serverUrl, SccCredentialRecord::kTextSize, placed);
        SaveSvnUserInfo(records.Svn());
    }
    RegisterContextService(service::StatusConverter, new SVNFileStatusConverter);
    WriteSourceControlOutput(LoadSourceControlString(text::SvnUploaded), kLine);
    return true;
}

bool GeneralAddActionHandler::SaveWorkspaceSettings(void* item, void* object)
{
    const std::wstring path = GetWorkspacePath(item, object);
    auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo);
    if (!path.empty() && settings && settings->SaveSettings(path) == 0) {
        WriteLibraryManagerString(manager_text::SettingsSaved);
        return true;
    }
    WriteSourceControlOutput(LoadSourceControlString(text::ServerWriteFailed), kLine);
    DetachSourceControl();
    return false;
}

void GeneralAddActionHandler::DiscardExport()
{
    if (!m_exported.empty() && FolderExists(m_exported))
        RemoveFolderTree(m_exported);
    m_exported.clear();
}

void GeneralAddActionHandler::ResetSettingsAfterFailure()
{
    WriteLibraryManagerString(manager_text::AddCancelled);
    if (auto* manager = GetStatusManager())
        manager->Data().ClearValues();
}

} // namespace kz::scc
