// The Git commands of the system tree: commit, revert, resolve, pull and push.

#include "ide/sourcecontrol/Source/Workflow/selection_task.h"
#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/file_tree.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/settings.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

void WriteClientError(GitSourceControlClient& client)
{
    WriteSourceControlOutput(LoadSourceControlString(118) + GetErrorText(kGitErrors, client.GetLastResult()), kLine);
}

int __cdecl OnCommitted(const char* path, void*)
{
    WriteSourceControlOutput(LoadSourceControlString(128) + FromUtf8(path), kLine);
    return 0;
}

int __cdecl OnResolved(const char* path, void*)
{
    WriteSourceControlOutput(FormatSourceControlString(204, FromUtf8(path).c_str()), kLine);
    return 0;
}

std::wstring Counts(int completed, int total)
{
    return LoadSourceControlString(115) + std::to_wstring(completed) + L", " + LoadSourceControlString(116)
           + std::to_wstring(total) + L".";
}

int __cdecl OnReverted(const char* path, int completed, int total, int status, void*)
{
    WriteSourceControlOutput(FormatSourceControlString(202, FromUtf8(path).c_str()) + Counts(completed, total) + L" "
                                 + LoadSourceControlString(117) + std::to_wstring(status) + L".",
                             kLine);
    return 0;
}

int __cdecl OnPulled(const char* utf8, int completed, int total, int status, void*)
{
    const std::wstring path = FromUtf8(utf8);
    if (IsKzlFile(path))
        return 0;
    std::wstring line = LoadSourceControlString(153) + path + L". " + LoadSourceControlString(115)
                        + std::to_wstring(completed) + L", " + LoadSourceControlString(116) + std::to_wstring(total)
                        + L". ";
    if (status == static_cast<int>(KZGIT_CONFLICTED)) {
        WriteSourceControlOutput(line + LoadSourceControlString(169), kLine);
        WriteSourceControlOutput(LoadSourceControlString(168), kLine);
    } else {
        WriteSourceControlOutput(line + LoadSourceControlString(117) + std::to_wstring(status) + L".", kLine);
    }
    return 0;
}

int __cdecl OnPushed(int current, int total, void*)
{
    WriteSourceControlOutput(LoadSourceControlString(384) + L" " + LoadSourceControlString(170)
                                 + std::to_wstring(current) + L", " + LoadSourceControlString(127)
                                 + std::to_wstring(total) + L".",
                             kLine);
    return 0;
}

class GitSelectionTask : public SelectionTask {
protected:
    bool FindClient() override { return (m_client = GetGitClient()) != nullptr; }

    GitSourceControlClient* m_client = nullptr;
};

class CGitCommitTask final : public GitSelectionTask {
    unsigned TitleId() const override { return 320; }
    unsigned CompletionId() const override { return 327; }
    int DialogId() const override { return 231; }
    bool WantsComment() const override { return true; }

    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(140), kLine);
        std::vector<std::wstring> selected, folders;
        int kind = 0;
        SplitSelection(m_item, m_object, selected, folders, kind);
        for (const auto& folder : folders) {
            CreateFolder(folder);
            std::vector<std::wstring> listed;
            if (m_client->ListStatus(folder, AddListed, &listed) == kGitOk)
                selected.insert(selected.end(), listed.begin(), listed.end());
        }
        std::vector<std::wstring> toCommit;
        for (const auto& path : selected)
            if (GetStatus(path.c_str()) != 4)
                toCommit.push_back(path);
        DropWorkspaceFolder(toCommit, m_workspaceFolder);
        WriteSourceControlOutput(FormatSourceControlString(167, static_cast<int>(toCommit.size())), kLine);
        return toCommit;
    }
    bool Act() override
    {
        DropWorkspaceFolder(m_chosen, m_workspaceFolder);
        std::vector<std::wstring> toAdd;
        for (const auto& path : m_chosen) {
            const int status = GetStatus(path.c_str());
            if (status != 16 && !FileExists(path) && !FolderExists(path) && !EqualsNoCase(ExtensionOf(path), L".kzg")
                && IsObjectSourceFile(path))
                ExportObjectSource(path);
            if (status == 3)
                toAdd.push_back(path);
        }
        if (!toAdd.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(322), kLine);
            if (m_client->Add(toAdd, OnCommitted, this) != kGitOk) {
                WriteClientError(*m_client);
                WriteSourceControlOutput(L"Git add failed.", kLine);
                return true;
            }
        }
        WriteSourceControlOutput(LoadSourceControlString(324), kLine);
        if (m_client->Commit(m_chosen, m_comment, OnCommitted, this) == kGitOk) {
            WriteSourceControlOutput(LoadSourceControlString(325), kLine);
        } else {
            WriteClientError(*m_client);
            WriteSourceControlOutput(LoadSourceControlString(326), kLine);
        }
        return true;
    }
};

class CGitResolveTask final : public GitSelectionTask {
    unsigned TitleId() const override { return 400; }
    unsigned CompletionId() const override { return 403; }
    int DialogId() const override { return 232; }

    bool Ready() override
    {
        SelectionTask::Ready();
        return CheckNoOpenPainters(m_object);
    }
    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(140), kLine);
        std::vector<std::wstring> files, folders, candidates;
        int kind = 0;
        SplitSelection(m_item, m_object, files, folders, kind);
        for (const auto& folder : folders) {
            std::vector<std::wstring> listed;
            if (m_client->ListStatus(folder, AddListed, &listed) == kGitOk)
                files.insert(files.end(), listed.begin(), listed.end());
        }
        for (const auto* list : {&files, &folders})
            for (const auto& path : *list)
                if (GetStatus(path.c_str()) == 15)
                    candidates.push_back(path);
        DropWorkspaceFolder(candidates, m_workspaceFolder);
        WriteSourceControlOutput(FormatSourceControlString(167, static_cast<int>(candidates.size())), kLine);
        return candidates;
    }
    bool Act() override
    {
        WriteSourceControlOutput(LoadSourceControlString(401), kLine);
        for (const auto& path : m_chosen) {
            if (FolderExists(path) || GetStatus(path.c_str()) != 15)
                continue;
            const int result =
                FileExists(path) ? m_client->Resolve(path, OnResolved, this) : m_client->Remove(path, OnResolved, this);
            if (result != kGitOk) {
                WriteClientError(*m_client);
                WriteSourceControlOutput(LoadSourceControlString(402), kLine);
                return false;
            }
        }
        return true;
    }
};

class CGitRevertTask final : public GitSelectionTask {
    unsigned TitleId() const override { return 420; }
    unsigned CompletionId() const override { return 424; }
    int DialogId() const override { return 233; }
    bool ActOnWorker() const override { return false; }

    bool Ready() override
    {
        SelectionTask::Ready();
        m_reopen = false;
        m_result = true;
        return CheckNoOpenPainters(m_object);
    }
    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(140), kLine);
        m_files.clear();
        m_folders.clear();
        SplitSelection(m_item, m_object, m_files, m_folders, m_kind);
        std::wstring selected;
        if (!m_kind && IsWorkspaceItem(m_item) && GetSelectedItemPath(m_item, m_object, selected))
            m_reopen = true;
        for (const auto& folder : m_folders) {
            std::vector<std::wstring> listed;
            if (m_client->ListStatus(folder, AddListed, &listed) == kGitOk)
                m_files.insert(m_files.end(), listed.begin(), listed.end());
        }
        std::vector<std::wstring> candidates;
        for (const auto& path : m_files)
            if (m_client->NeedsRevert(path) && GetStatus(path.c_str()) != 3) {
                candidates.push_back(path);
                if (EqualsNoCase(ExtensionOf(path), L".kzw") || EqualsNoCase(ExtensionOf(path), L".kzt"))
                    m_reopen = true;
            }
        DropWorkspaceFolder(candidates, m_workspaceFolder);
        WriteSourceControlOutput(FormatSourceControlString(167, static_cast<int>(candidates.size())), kLine);
        return candidates;
    }
    bool Act() override
    {
        WriteSourceControlOutput(LoadSourceControlString(421), kLine);
        std::vector<std::wstring> libraries;
        for (const auto& path : m_chosen) {
            if (IsKzlFile(path) || FolderExists(path))
                continue;
            if (m_client->Revert(path, OnReverted, this) != kGitOk) {
                WriteClientError(*m_client);
                WriteSourceControlOutput(LoadSourceControlString(129), kLine);
                m_result = false;
                continue;
            }
            // A reverted object source goes back into its library.
            if (IsObjectSourceFile(path) && FileExists(path)) {
                const std::wstring library = LibraryPathOfSourceFolder(FolderOf(path));
                if (!library.empty() && ImportObjectSource(m_item, m_object, path, library) != 0)
                    m_result = false;
            }
        }
        if (m_reopen && !m_chosen.empty() && !ReopenWorkspace(m_item, m_object)) {
            WriteSourceControlOutput(LoadSourceControlString(130) + m_workspaceFolder + L".", kLine);
            m_result = false;
        }
        // The failure stands: a reopened workspace does not make a failed revert a success.
        WriteSourceControlOutput(LoadSourceControlString(m_result ? 422 : 423), kLine);
        return true;
    }

    std::vector<std::wstring> m_files;
    std::vector<std::wstring> m_folders;
    int m_kind = 0;
    bool m_reopen = false;
    bool m_result = true;
};

class CGitPullTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(360), kTitle);
        m_client = GetGitClient();
        if (m_client && CheckNoOpenPainters(object)) {
            Start(1, true);
            const bool pulled = m_result == 1 || m_result == 15;
            if (pulled && !ReopenWorkspace(item, object))
                WriteSourceControlOutput(LoadSourceControlString(131), kLine);
            WriteSourceControlOutput(LoadSourceControlString(pulled ? 361 : 362), kLine);
            RefreshTreeStatus(item, object);
        }
        WriteSourceControlOutput(LoadSourceControlString(367), kCompletion);
        Release();
    }
    int Run(int) override
    {
        m_result = PullWorkspace();
        return 0;
    }

private:
    int PullWorkspace()
    {
        const std::wstring path = GetWorkspacePath(m_item, m_object);
        if (path.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(134), kLine);
            return 0;
        }
        const std::wstring folder = ReduceToExistingDirectory(FolderOf(path));
        WriteSourceControlOutput(LoadSourceControlString(363), kLine);
        const int result = m_client->Pull(folder, OnPulled);
        if (result == kGitOk) {
            // A library left conflicted by the merge is taken as it came.
            std::vector<std::wstring> listed;
            m_client->ListStatus(folder, AddListed, &listed);
            for (const auto& changed : listed)
                if (IsKzlFile(changed) && GetStatus(changed.c_str()) == 15)
                    m_client->Resolve(changed, nullptr, nullptr);
            return NotifyItemState(m_object, 1, path) ? 1 : 0;
        }
        if (result == kGitNothingPulled)
            return 15;
        WriteClientError(*m_client);
        WriteSourceControlOutput(LoadSourceControlString(364) + folder, kLine);
        return 0;
    }

    GitSourceControlClient* m_client = nullptr;
    int m_result = 0;
};

class CGitPushTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(380), kTitle);
        auto* manager = GetStatusManager();
        if (!manager || !GetGitClient()) {
            WriteSourceControlOutput(LoadSourceControlString(385), kCompletion);
            return;
        }
        if (manager->Data().GetValue(setting::ServerUrl).empty() && !AskForServer()) {
            WriteSourceControlOutput(L"User cancel.", kLine);
            WriteSourceControlOutput(LoadSourceControlString(385), kCompletion);
            return;
        }
        Start(7, false);
    }
    int Run(int phase) override
    {
        if (phase != 7)
            return 0;
        EnableIde(0);
        Push();
        EnableIde(1);
        WriteSourceControlOutput(LoadSourceControlString(385), kCompletion);
        Release();
        return 0;
    }

private:
    // The server's address goes into the workspace's settings, so that later pushes and pulls know it.
    bool AskForServer()
    {
        LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
        if (!dialogs)
            return false;
        wchar_t url[1000] = {};
        int value = 0;
        if (!dialogs->ShowInputDialog(url, 1000, &value, 0, m_object, LoadLibraryManagerText(230).c_str(), L"", 230)
            || !*url)
            return false;
        auto* manager = GetStatusManager();
        manager->Data().SetValue(setting::ServerUrl, Trim(url).data());
        if (auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo))
            settings->SaveSettings(GetWorkspacePath(m_item, m_object));
        return true;
    }
    int Push()
    {
        auto* manager = GetStatusManager();
        auto* client = GetGitClient();
        if (!manager || !client)
            return 0;
        const std::wstring url = manager->Data().GetValue(setting::ServerUrl);
        WriteLibraryManagerString(171);
        WriteSourceControlOutput(LoadSourceControlString(383), kLine);
        client->SetSignature(manager->Data().GetValue(setting::Author), manager->Data().GetValue(setting::Email));
        const int result = client->Push(url, OnPushed, this);
        if (result == kGitOk) {
            WriteLibraryManagerString(172);
        } else {
            WriteClientError(*client);
            WriteLibraryManagerString(173);
        }
        return result;
    }
};

template <typename Task>
ISourceControlTask* Make()
{
    return new Task;
}

const TaskRegistration kCommit(kCommandGitCommit, Make<CGitCommitTask>);
const TaskRegistration kResolve(kCommandGitResolve, Make<CGitResolveTask>);
const TaskRegistration kRevert(kCommandGitRevert, Make<CGitRevertTask>);
const TaskRegistration kPull(kCommandGitPull, Make<CGitPullTask>);
const TaskRegistration kPush(kCommandGitPush, Make<CGitPushTask>);

} // namespace
} // namespace kz::scc
