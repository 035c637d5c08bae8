#include "ide/sourcecontrol/Source/workspace_binding.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/settings.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/texts.h"
#include "support/file.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz::scc {

std::wstring GetWorkspaceFilePath(IKZ_Workspace* workspace)
{
    KZStringPtr path;
    if (!workspace || FAILED(workspace->GetPath(path.Out())) || !path.Text())
        return {};
    return path.Text();
}

std::wstring ReduceToExistingDirectory(const std::wstring& path)
{
    std::wstring folder = path;
    while (!folder.empty() && !FolderExists(folder)) {
        const std::wstring up = FolderOf(folder);
        if (up == folder)
            return {};
        folder = up;
    }
    return folder;
}

namespace {

long BindSubversion(StatusManager& manager, const std::wstring& folder)
{
    auto* client = GetContextService<SVNSourceControlClient>(service::SvnClient);
    std::unique_ptr<SVNSourceControlClient> created;
    if (!client) {
        created = std::make_unique<SVNSourceControlClient>();
        client = created.get();
    }
    const int prepared = client->PrepareWorkingCopy(folder);
    if (prepared == kSvnVersion) {
        WriteSourceControlOutput(LoadSourceControlString(text::SvnWorkingCopyVersion) + folder, kLine);
        return -1;
    }
    if (prepared != 0) {
        WriteSourceControlOutput(LoadSourceControlString(text::SvnOpenProjectFailed)
                                     + GetErrorText(kSvnErrors, client->GetLastErrorCode()),
                                 kLine);
        return -1;
    }
    if (created)
        RegisterContextService(service::SvnClient, created.release());
    RegisterContextService(service::StatusConverter, new SVNFileStatusConverter);
    std::wstring url, user, password;
    if (client->GetServerInfo(manager.Data().GetValue(setting::LocalPath), url, user, password)) {
        manager.Data().SetValue(setting::ServerUrl, url);
        manager.Data().SetValue(setting::Name, user);
        manager.Data().SetValue(setting::Password, password);
    }
    return 0;
}

long BindGit(StatusManager& manager, const std::wstring& folder)
{
    auto* client = EnsureGitClient();
    const int opened = client->OpenRepository(folder);
    long result = -1;
    if (opened == kGitVersion) {
        WriteSourceControlOutput(LoadSourceControlString(text::GitWorkingCopyVersion) + folder, kLine);
    } else if (opened != 0) {
        WriteSourceControlOutput(LoadSourceControlString(text::GitOpenProjectFailed)
                                     + GetErrorText(kGitErrors, client->GetLastResult()),
                                 kLine);
    } else {
        std::wstring url, user, password, author, email;
        if (client->GetServerInfo(url, user, password)) {
            manager.Data().SetValue(setting::ServerUrl, url);
            manager.Data().SetValue(setting::Name, user);
            manager.Data().SetValue(setting::Password, password);
        }
        if (client->GetSignature(author, email) == 0) {
            manager.Data().SetValue(setting::Author, author);
            manager.Data().SetValue(setting::Email, email);
        }
        result = 0;
    }
    RegisterContextService(service::StatusConverter, new GitFileStatusConverter);
    return result;
}

} // namespace

long OpenWorkspaceSourceControl(IKZ_Workspace* workspace, bool sameWorkspace)
{
    if (!IsInitialised())
        return 1;
    const GlobalLock lock;
    const std::wstring path = GetWorkspaceFilePath(workspace);
    auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo);
    auto* manager = GetStatusManager();
    if (path.empty() || !settings || !manager || settings->LoadSettings(path) != 0)
        return -1;
    if (manager->Data().GetValue(setting::LocalPath).empty())
        manager->Data().SetValue(setting::LocalPath, ReduceToExistingDirectory(FolderOf(path)));

    const std::wstring folder = ReduceToExistingDirectory(FolderOf(path));
    long result = -1;
    switch (manager->GetSourceControlType()) {
    case kSubversion: result = BindSubversion(*manager, folder); break;
    case kGit: result = BindGit(*manager, folder); break;
    default: return -1;
    }
    if (result != 0 || manager->GetSourceControlType() == kNone)
        return -1;
    if (TextToInt(manager->Data().GetValue(setting::LogAllActivity)).value_or(0) != 0) {
        const int mode = TextToInt(manager->Data().GetValue(setting::AppendOverwrite)).value_or(1);
        PrepareActivityLog(manager->Data().GetValue(setting::LogFilePath), sameWorkspace ? 1 : mode);
    }
    return 0;
}

long CloseWorkspaceSourceControl(IKZ_Workspace* workspace)
{
    if (!IsInitialised())
        return 1;
    const GlobalLock lock;
    auto* manager = GetStatusManager();
    if (!workspace || !manager)
        return -1;
    switch (manager->GetSourceControlType()) {
    case kSubversion:
        RegisterContextService(service::SvnClient, nullptr);
        RegisterContextService(service::StatusConverter, nullptr);
        break;
    case kGit:
        if (auto* client = GetGitClient())
            client->CloseRepository();
        RegisterContextService(service::GitClient, nullptr);
        RegisterContextService(service::StatusConverter, nullptr);
        break;
    default: break;
    }
    manager->Data().ClearValues();
    State().workspacePath.clear();
    return 0;
}

} // namespace kz::scc
