/*
 * Takes a server record through to an open, bound workspace in four steps that build on each
 * other: Prepare, DownloadWorkspace, WriteConnectSettings and OpenConnectedWorkspace. Prepare puts
 * the server data into the status manager, from which the later steps read it, and registers the
 * client and status converter of the chosen provider. DownloadWorkspace fetches the files and sets
 * m_workspacePath, which the last two steps need. Progress and errors go to the output window, and
 * a false answer means that the step did not succeed.
 */
#include "ide/sourcecontrol/Source/connect_handler.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/notify_text.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/settings.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

int __cdecl OnCloneProgress(int received, int total, void*)
{
    WriteSourceControlOutput(LoadSourceControlString(text::ConnectTitle) + L" "
                                 + LoadSourceControlString(text::ReceivedObjectsLabel) + std::to_wstring(received)
                                 + L", " + LoadSourceControlString(text::TotalObjectsLabel) + std::to_wstring(total)
                                 + L".",
                             kLine);
    return 0;
}

void __cdecl OnDownloaded(const wchar_t* path, int, int, void*)
{
    // The path may be null; then the label stands alone.
    WriteSourceControlOutput(LoadSourceControlString(text::DownloadingFilesLabel) + (path ? path : L""), kLine);
}

} // namespace

bool GeneralConnectToWorkspaceActionHandler::Prepare(int type, const SccCredentialRecord& record)
{
    auto* manager = GetStatusManager();
    // Any other type is turned away before a setting is touched, so the values of an earlier
    // binding survive a refused call.
    if (!manager || (type != kGit && type != kSubversion))
        return false;
    auto& data = manager->Data();
    // Cleared first, so that no value of an earlier binding, such as a Git author, remains beside
    // the new ones.
    data.ClearValues();
    manager->SetSourceControlType(type);
    data.SetValue(setting::ServerUrl, record.url);
    data.SetValue(setting::LocalPath, record.localFolder);
    data.SetValue(setting::Name, record.name);
    data.SetValue(setting::Password, record.password);
    // Kept for DownloadWorkspace, which expects the workspace file to bear this name.
    m_repository = record.repository;
    if (type == kGit) {
        data.SetValue(setting::Author, record.author);
        data.SetValue(setting::Email, record.email);
        EnsureGitClient();
        RegisterContextService(service::StatusConverter, new GitFileStatusConverter);
        // The clone uses the sign-on that the server accepted.
        if (*record.name)
            GetGitClient()->VerifyServer(record.name, record.password, record.url);
    } else {
        // An existing client is used again and merely gets the new server data below. The
        // converter is registered anew because both providers share its service name, and the one
        // in place may be Git's.
        if (!GetSvnClient())
            RegisterContextService(service::SvnClient, new SVNSourceControlClient);
        RegisterContextService(service::StatusConverter, new SVNFileStatusConverter);
        GetSvnClient()->SetServerInfo(record.url, record.name, record.password, record.localFolder);
    }
    return true;
}

bool GeneralConnectToWorkspaceActionHandler::DownloadWorkspace()
{
    WriteLibraryManagerString(manager_text::ConnectingToServer);
    // A failed download must not leave the path of an earlier one behind for the later steps.
    m_workspacePath.clear();
    auto* manager = GetStatusManager();
    if (!manager)
        return false;
    WriteLibraryManagerString(manager_text::DownloadingWorkspace);
    const std::wstring folder = manager->Data().GetValue(setting::LocalPath);
    const std::wstring url = manager->Data().GetValue(setting::ServerUrl);
    bool ok = false;
    switch (manager->GetSourceControlType()) {
    case kGit: ok = CloneWithGit(url, folder); break;
    case kSubversion: ok = CheckOutWithSvn(url, folder); break;
    default: return false;
    }
    if (!ok)
        return false;
    // The file named after the repository comes first: repository "shop" in C:\work gives
    // C:\work\shop.kzw. Without a repository name, or when that file is missing, a .kzw file found
    // by its suffix is taken instead.
    std::wstring candidate = JoinPath(folder, m_repository + L".kzw");
    if (m_repository.empty() || !FileExists(candidate)) {
        candidate = FindFileBySuffix(folder, L".kzw");
        if (candidate.empty()) {
            // The files have arrived, but there is nothing to bind to, so source control is
            // detached. The path then holds the folder, not a workspace file, and the answer is
            // false.
            DetachSourceControl();
            WriteLibraryManagerString(manager_text::NoWorkspaceFile);
            m_workspacePath = folder;
            return false;
        }
    }
    m_workspacePath = candidate;
    // The copy brings its libraries as object sources: the libraries are made from them before the workspace opens.
    bool whole = true;
    // No workspace is open yet, so the object passed is null; CompileConnectedLibraries makes the
    // same calls later with a real one. The &= still makes the call after an earlier failure, so
    // one bad library does not stop the others. A folder that maps to no library is passed over.
    for (const auto& source : SourceFoldersBelow(JoinPath(folder, L"ws_objects")))
        if (const std::wstring library = LibraryPathOfSourceFolder(source, folder); !library.empty())
            whole &= NotifyItemState(nullptr, 3, library, folder) == 1;
    // A failed import is reported, but the download still counts as done and the workspace can be
    // opened.
    if (!whole)
        WriteSourceControlOutput(LoadSourceControlString(text::ImportFailed), kLine);
    return true;
}

bool GeneralConnectToWorkspaceActionHandler::CloneWithGit(const std::wstring& url, const std::wstring& folder)
{
    auto* client = GetGitClient();
    if (!client)
        return false;
    WriteSourceControlOutput(LoadSourceControlString(text::GitDownloading), kLine);
    if (client->Clone(url, folder, OnCloneProgress, this) == kGitOk) {
        // The author and email are set once the clone has succeeded, and again after the workspace
        // has opened.
        ApplyGitIdentity();
        WriteLibraryManagerString(manager_text::WorkspaceDownloaded);
        return true;
    }
    // The client's last result is turned into text with the Git family; a code without a text
    // shows up as its number.
    WriteSourceControlOutput(
        LoadSourceControlString(text::GitErrorCodeLabel) + GetErrorText(kGitErrors, client->GetLastResult()), kLine);
    WriteSourceControlOutput(LoadSourceControlString(text::GitConnectFailed), kLine);
    return false;
}

bool GeneralConnectToWorkspaceActionHandler::CheckOutWithSvn(const std::wstring& url, const std::wstring& folder)
{
    auto* client = GetSvnClient();
    if (!client)
        return false;
    WriteSourceControlOutput(LoadSourceControlString(text::SvnDownloading), kLine);
    if (client->CheckOut(url, folder, OnDownloaded, this) == kSvnOk) {
        WriteLibraryManagerString(manager_text::WorkspaceDownloaded);
        return true;
    }
    // Subversion codes need their own family: the same number looked up as a Git code would find
    // no text.
    WriteSourceControlOutput(
        LoadSourceControlString(text::SvnErrorCodeLabel) + GetErrorText(kSvnErrors, client->GetLastErrorCode()), kLine);
    WriteSourceControlOutput(LoadSourceControlString(text::SvnConnectFailed), kLine);
    return false;
}

void GeneralConnectToWorkspaceActionHandler::ApplyGitIdentity()
{
    // Reads the values that Prepare stored, so it has to run after it; without a client or status
    // manager it does nothing.
    auto* client = GetGitClient();
    auto* manager = GetStatusManager();
    if (client && manager)
        client->SetSignature(manager->Data().GetValue(setting::Author), manager->Data().GetValue(setting::Email));
}

bool GeneralConnectToWorkspaceActionHandler::WriteConnectSettings()
{
    // False is returned only when the settings service is missing. The path has to be the
    // workspace file that DownloadWorkspace found.
    auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo);
    if (!settings) {
        WriteSourceControlOutput(LoadSourceControlString(text::NoSourceControlInfo), kLine);
        return false;
    }
    WriteSourceControlOutput(LoadSourceControlString(text::WritingSourceControlInfo), kLine);
    // A write that fails is told once the workspace is open: its settings are written again then, and the binding
    // is undone when that fails too.
    settings->DeleteSettings(m_workspacePath);
    settings->SaveSettings(m_workspacePath);
    return true;
}

// The open workspace's targets compile what each library took in from its sources, so that the copy holds the
// compiled objects that the libraries it was made from held. A library with an object that does not compile is named;
// its sources stay in it and the workspace stays open.
void GeneralConnectToWorkspaceActionHandler::CompileConnectedLibraries(void* object) const
{
    const std::wstring folder = FolderOf(m_workspacePath);
    // Each source folder is mapped to its library as in DownloadWorkspace, but the real object is
    // passed. Any answer other than 1 names the folder in the output, and the loop goes on.
    for (const auto& source : SourceFoldersBelow(JoinPath(folder, L"ws_objects")))
        if (const std::wstring library = LibraryPathOfSourceFolder(source, folder);
            !library.empty() && NotifyItemState(object, 3, library, folder) != 1)
            WriteSourceControlOutput(LoadSourceControlString(text::CompileLibraryFailed) + source, kLine);
}

bool GeneralConnectToWorkspaceActionHandler::OpenConnectedWorkspace(void* object)
{
    WriteSourceControlOutput(LoadSourceControlString(text::OpeningWorkspace), kLine);
    // Held to the end of the method, because both function pointers below point into this module.
    const UniqueModule shell(LoadProductLibrary(L"kzsys170.dll"));
    if (!shell) {
        WriteLibraryManagerString(manager_text::WorkspaceNotOpened);
        return false;
    }
    const auto autoClear = FindExport<HRESULT(BOOL)>(shell.get(), "KZ_SourceControl_SetAutoClearOutput");
    const auto open = FindExport<BOOL(tagThis*, const wchar_t*)>(shell.get(), "KZ_OpenWorkspace_SrcCtrl");
    // Switched off before the workspace opens. The result decides about the end of the method:
    // E_FAIL leads to a second call with TRUE, and any other value leaves it off. When the
    // function is missing, S_OK stands in and nothing is switched back.
    const HRESULT previous = autoClear ? autoClear(FALSE) : S_OK;
    bool answer = false;
    if (open) {
        SetSourceControlParam(1);
        // When the object yields no context, nothing is opened and the answer stays false.
        if (tagThis* context = ContextOfObject(object)) {
            if (!open(context, m_workspacePath.c_str())) {
                WriteLibraryManagerString(manager_text::WorkspaceNotOpened);
                DetachSourceControl();
            } else {
                WriteLibraryManagerString(manager_text::WorkspaceOpened);
                auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo);
                // The second write of the settings decides the outcome: 0 is success. Otherwise
                // the binding is undone, though the workspace has already been opened.
                if (settings && settings->SaveSettings(m_workspacePath) == 0) {
                    if (GetSourceControlType() == kGit)
                        ApplyGitIdentity();
                    // Comes after the settings are saved and has no say in the answer: libraries
                    // that fail to compile are reported, and the connect still succeeds.
                    CompileConnectedLibraries(object);
                    answer = true;
                } else {
                    WriteSourceControlOutput(LoadSourceControlString(text::ServerWriteFailed), kLine);
                    DetachSourceControl();
                }
            }
        }
    }
    // Reached on the failure paths above as well, since they set the answer instead of returning.
    if (previous == E_FAIL && autoClear)
        autoClear(TRUE);
    return answer;
}

} // namespace kz::scc
