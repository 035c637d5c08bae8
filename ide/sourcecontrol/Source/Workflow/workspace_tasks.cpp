// Connecting to a workspace on a server, and putting one there.

#include "ide/sourcecontrol/Source/Workflow/task_base.h"
#include "ide/sourcecontrol/Source/add_handler.h"
#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/connect_handler.h"
#include "ide/sourcecontrol/Source/credentials.h"
#include "ide/sourcecontrol/Source/file_tree.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/status.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

class CWorkspaceDownloadTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        m_result = 0;
        WriteSourceControlOutput(LoadSourceControlString(text::ConnectTitle), kTitle);
        CredentialRecords records;
        LoadSvnUserInfo(records.Svn());
        LoadGitUserInfo(records.Git());
        int type = 0;
        if (EditConnectCredentials(object, type, records) != 0 || !m_handler.Prepare(type, records.Of(type))) {
            WriteLibraryManagerString(manager_text::ConnectCancelled);
        } else {
            EnableIde(0);
            Start(3, true);
            if (m_result && !StopRequested() && m_handler.WriteConnectSettings())
                m_handler.OpenConnectedWorkspace(object);
            SetSourceControlParam(0);
            EnableIde(1);
        }
        WriteSourceControlOutput(LoadSourceControlString(text::ConnectCompleted), kCompletion);
        Release();
    }
    int Run(int phase) override
    {
        if (phase == 3)
            m_result = m_handler.DownloadWorkspace() ? 1 : 0;
        return 0;
    }

private:
    GeneralConnectToWorkspaceActionHandler m_handler;
    int m_result = 0;
};

class CWorkspaceUploadTask final : public FileChoiceTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        m_workspacePath = GetWorkspacePath(item, object);
        WriteSourceControlOutput(LoadSourceControlString(text::AddTitle), kTitle);
        if (!ChooseProvider()) {
            WriteSourceControlOutput(LoadSourceControlString(text::AddCompleted), kCompletion);
            return;
        }
        Start(1, false);
        LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
        wchar_t comment[1000] = {};
        const bool confirmed =
            dialogs
            && dialogs->ShowSelectionDialog(
                &m_data, comment, 1000, object,
                LoadLibraryManagerText(m_type == kGit ? manager_text::AddToGitTitle : manager_text::AddToSvnTitle)
                    .c_str(),
                m_type == kGit ? manager_text::AddToGitTitle : manager_text::AddToSvnTitle, nullptr);
        if (!confirmed) {
            // The exported sources go with the cancelled add, once nothing writes them any more.
            if (Cancel(2000))
                m_handler.DiscardExport();
            m_handler.ResetSettingsAfterFailure();
            WriteSourceControlOutput(LoadSourceControlString(text::AddCompleted), kCompletion);
            return;
        }
        // The collector hands over its list before anything else reads it.
        WaitForWorker();
        m_comment = comment;
        Start(2, false);
    }
    int Run(int phase) override
    {
        if (phase == 1)
            Collect();
        else if (phase == 2)
            Add();
        return 0;
    }

private:
    bool ChooseProvider()
    {
        LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
        auto* manager = GetStatusManager();
        int option = 0;
        m_type = dialogs && manager ? dialogs->ShowProviderDialog(m_object, &option) : 0;
        m_withLibraries = option != 0;
        if (m_type != kGit && m_type != kSubversion) {
            WriteSourceControlOutput(LoadSourceControlString(text::OperationCancelled), kLine);
            return false;
        }
        if (m_type == kGit) {
            std::wstring author, email;
            if (EditGitIdentity(m_object, author, email) != 0) {
                WriteLibraryManagerString(manager_text::ConnectCancelled);
                return false;
            }
            manager->SetSourceControlType(kGit);
            manager->Data().SetValue(setting::Author, author);
            manager->Data().SetValue(setting::Email, email);
            return true;
        }
        CredentialRecords records;
        if (EditSvnCredentials(m_workspacePath, m_object, records.Svn()) != 0) {
            WriteLibraryManagerString(manager_text::ConnectCancelled);
            return false;
        }
        manager->SetSourceControlType(kSubversion);
        manager->Data().SetValue(setting::ServerUrl, records.Svn().url);
        manager->Data().SetValue(setting::Name, records.Svn().name);
        manager->Data().SetValue(setting::Password, records.Svn().password);
        EnsureSvnClient()->SetServerInfo(records.Svn().url, records.Svn().name, records.Svn().password, L"");
        return true;
    }
    void Collect()
    {
        const auto candidates = m_handler.DecomposeForUpload(m_object, m_item, !m_withLibraries);
        SccFileNode* tree = nullptr;
        if (!candidates.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(text::PreparingAdd), kLine);
            BuildFileTree(candidates, ReduceToExistingDirectory(FolderOf(m_workspacePath)), tree);
        }
        m_data.SetFileTree(tree);
        m_data.SetReady(1);
    }
    void Add()
    {
        EnableIde(0);
        auto& files = m_handler.CollectedFiles();
        files.clear();
        CollectCheckedPaths(files, m_data.GetFileTree());
        if (m_handler.UploadWorkspace(m_object, m_comment, m_item) && m_handler.SaveWorkspaceSettings(m_item, m_object))
            RefreshTreeStatus(m_item, m_object);
        EnableIde(1);
        WriteSourceControlOutput(LoadSourceControlString(text::AddCompleted), kCompletion);
        Release();
    }

    GeneralAddActionHandler m_handler;
    std::wstring m_workspacePath;
    int m_type = 0;
    bool m_withLibraries = false;
};

// Brings changed object sources into their libraries: of the workspace, a target, a library or one object.
class CRefreshTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(text::RefreshTitle), kTitle);
        m_files.clear();
        m_folders.clear();
        m_kind = 0;
        if (!CheckNoOpenPainters(object)) {
            WriteSourceControlOutput(LoadSourceControlString(text::RefreshCompleted), kCompletion);
            return;
        }
        Start(5, true);
        if (Refresh()) {
            RefreshTreeStatus(item, object);
            WriteSourceControlOutput(LoadSourceControlString(text::RefreshCompleted), kCompletion);
        }
        Release();
    }
    int Run(int) override
    {
        m_files.clear();
        m_folders.clear();
        SplitSelection(m_item, m_object, m_files, m_folders, m_kind);
        return 0;
    }

private:
    bool Refresh()
    {
        WriteSourceControlOutput(LoadSourceControlString(text::Refreshing), kLine);
        if (IsWorkspaceItem(m_item)) {
            const std::wstring path = GetWorkspacePath(m_item, m_object);
            return !path.empty() && NotifyItemState(m_object, 1, path);
        }
        std::wstring path;
        if (IsTargetItem(m_item))
            return GetSelectedItemPath(m_item, m_object, path) && NotifyItemState(m_object, 2, path);
        if (m_kind && !m_files.empty() && !IsKzlFile(m_files.front())) {
            const std::wstring library =
                LibraryPathOfSourceFolder(ReduceToExistingDirectory(FolderOf(m_files.front())));
            return !library.empty() && ImportObjectSource(m_item, m_object, m_files.front(), library) == 0;
        }
        for (const auto& folder : m_folders) {
            // A library whose source folder is not there yet has nothing to take in.
            const std::wstring library = LibraryPathOfSourceFolder(folder);
            if (library.empty())
                continue;
            if (!NotifyItemState(m_object, 3, library,
                                 ReduceToExistingDirectory(FolderOf(GetWorkspacePath(m_item, m_object))))) {
                WriteSourceControlOutput(LoadSourceControlString(text::CompileLibraryFailed) + folder, kLine);
                return false;
            }
        }
        return true;
    }

    std::vector<std::wstring> m_files;
    std::vector<std::wstring> m_folders;
    int m_kind = 0;
};

// A library's download keeps its request and does nothing more.
class CDownloadKZLTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
    }
};

const TaskRegistration kRefresh(kCommandRefresh, []() -> ISourceControlTask* { return new CRefreshTask; });
const TaskRegistration kDownload(kCommandDownloadLibrary, []() -> ISourceControlTask* { return new CDownloadKZLTask; });

const TaskRegistration kUpload(kCommandAddWorkspace, []() -> ISourceControlTask* { return new CWorkspaceUploadTask; });

const TaskRegistration kConnect(kCommandConnect, []() -> ISourceControlTask* { return new CWorkspaceDownloadTask; });

} // namespace
} // namespace kz::scc
