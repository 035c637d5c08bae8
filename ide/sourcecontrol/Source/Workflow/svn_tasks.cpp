// The Subversion commands of the system tree: commit, update, revert, resolve and the locks.

#include "ide/sourcecontrol/Source/Workflow/selection_task.h"
#include "ide/sourcecontrol/Source/notify_text.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/file.h"
#include "support/text.h"

namespace kz::scc {
namespace {

void WriteClientError(SVNSourceControlClient& client)
{
    WriteSourceControlOutput(LoadSourceControlString(119) + GetErrorText(kSvnErrors, client.GetLastErrorCode()), kLine);
}

class SvnSelectionTask : public SelectionTask {
protected:
    bool FindClient() override { return (m_client = GetSvnClient()) != nullptr; }

    // The files of the selection, with the changed files below its library folders.
    std::vector<std::wstring> SelectionWithChanges(int& kind)
    {
        std::vector<std::wstring> files, folders;
        SplitSelection(m_item, m_object, files, folders, kind);
        for (const auto& folder : folders) {
            std::vector<std::wstring> listed;
            if (m_client->WalkStatus(folder, AddListed, &listed) == kSvnOk)
                files.insert(files.end(), listed.begin(), listed.end());
        }
        return files;
    }

    SVNSourceControlClient* m_client = nullptr;
};

class CSvnCommitTask final : public SvnSelectionTask {
    unsigned TitleId() const override { return 440; }
    unsigned CompletionId() const override { return 446; }
    int DialogId() const override { return 223; }
    bool WantsComment() const override { return true; }

    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(139), kLine);
        int kind = 0;
        std::vector<std::wstring> toCommit;
        for (const auto& path : SelectionWithChanges(kind))
            if (GetStatus(path.c_str()) != 4)
                toCommit.push_back(path);
        DropWorkspaceFolder(toCommit, m_workspaceFolder);
        WriteSourceControlOutput(FormatSourceControlString(166, static_cast<int>(toCommit.size())), kLine);
        return toCommit;
    }
    bool Act() override
    {
        DropWorkspaceFolder(m_chosen, m_workspaceFolder);
        std::vector<std::wstring> toAdd;
        for (const auto& path : m_chosen) {
            const int status = GetStatus(path.c_str());
            if (status != 16 && !FileExists(path) && !FolderExists(path) && IsObjectSourceFile(path))
                ExportObjectSource(path);
            if (status == 3)
                toAdd.push_back(path);
        }
        if (!toAdd.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(441), kLine);
            if (m_client->Add(toAdd, WriteCommitNotify, this) != kSvnOk) {
                WriteClientError(*m_client);
                WriteSourceControlOutput(LoadSourceControlString(442), kLine);
                return true;
            }
        }
        WriteSourceControlOutput(LoadSourceControlString(443), kLine);
        if (m_client->Commit(m_chosen, m_comment, 0, WriteCommitNotify, this) == kSvnOk) {
            WriteSourceControlOutput(LoadSourceControlString(444), kLine);
        } else {
            WriteClientError(*m_client);
            WriteSourceControlOutput(LoadSourceControlString(445), kLine);
        }
        return true;
    }
};

class CSvnResolveTask final : public SvnSelectionTask {
    unsigned TitleId() const override { return 470; }
    unsigned CompletionId() const override { return 474; }
    int DialogId() const override { return 221; }

    bool Ready() override
    {
        SelectionTask::Ready();
        return CheckNoOpenPainters(m_object);
    }
    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(139), kLine);
        int kind = 0;
        std::vector<std::wstring> candidates;
        for (const auto& path : SelectionWithChanges(kind))
            if (GetStatus(path.c_str()) == 15)
                candidates.push_back(path);
        DropWorkspaceFolder(candidates, m_workspaceFolder);
        WriteSourceControlOutput(FormatSourceControlString(166, static_cast<int>(candidates.size())), kLine);
        return candidates;
    }
    bool Act() override
    {
        WriteSourceControlOutput(LoadSourceControlString(471), kLine);
        for (const auto& path : m_chosen) {
            if (GetStatus(path.c_str()) != 15)
                continue;
            if (m_client->Resolve(path, WriteCommitNotify, this) != kSvnOk) {
                WriteClientError(*m_client);
                WriteSourceControlOutput(LoadSourceControlString(402), kLine);
                return true;
            }
        }
        WriteSourceControlOutput(LoadSourceControlString(473), kLine);
        return true;
    }
};

class CSvnRevertTask final : public SvnSelectionTask {
    unsigned TitleId() const override { return 480; }
    unsigned CompletionId() const override { return 484; }
    int DialogId() const override { return 222; }
    bool ActOnWorker() const override { return false; }

    bool Ready() override
    {
        SelectionTask::Ready();
        return CheckNoOpenPainters(m_object);
    }
    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(139), kLine);
        int kind = 0;
        std::vector<std::wstring> candidates;
        for (const auto& path : SelectionWithChanges(kind))
            if (m_client->CanRevert(path))
                candidates.push_back(path);
        DropWorkspaceFolder(candidates, m_workspaceFolder);
        WriteSourceControlOutput(FormatSourceControlString(166, static_cast<int>(candidates.size())), kLine);
        return candidates;
    }
    bool Act() override
    {
        WriteSourceControlOutput(LoadSourceControlString(481), kLine);
        bool result = true;
        for (const auto& path : m_chosen) {
            if (IsKzlFile(path) || FolderExists(path))
                continue;
            if (m_client->Revert(path, WriteCommitNotify, this) != kSvnOk) {
                WriteClientError(*m_client);
                result = false;
                continue;
            }
            if (IsObjectSourceFile(path) && FileExists(path)) {
                const std::wstring library = LibraryPathOfSourceFolder(FolderOf(path));
                if (!library.empty() && ImportObjectSource(m_item, m_object, path, library) != 0)
                    result = false;
            }
        }
        // The failure stands: nothing that follows a failed revert makes it a success.
        WriteSourceControlOutput(LoadSourceControlString(result ? 482 : 483), kLine);
        return true;
    }
};

// Get lock and release lock: the files that may be locked, or that are locked here.
class LockTask : public SvnSelectionTask {
protected:
    virtual bool Qualifies(uint8_t canLock, uint8_t lockedHere) const = 0;
    virtual int Apply(const std::vector<std::wstring>& files) = 0;
    virtual unsigned FailedId() const = 0;
    virtual unsigned SucceededId() const = 0;

    std::vector<std::wstring> Collect() override
    {
        std::vector<std::wstring> files, candidates;
        int kind = 0;
        CollectSelectedPaths(m_item, m_object, files, kind);
        for (const auto& path : files) {
            uint8_t canLock = 0, lockedHere = 0;
            std::wstring owner, comment;
            if (!IsKzlFile(path) && m_client->GetLockInfo(path, canLock, lockedHere, owner, comment) == kSvnOk
                && Qualifies(canLock, lockedHere))
                candidates.push_back(path);
        }
        return candidates;
    }
    bool Act() override
    {
        std::vector<std::wstring> files;
        for (const auto& path : m_chosen)
            if (!FolderExists(path))
                files.push_back(path);
        if (Apply(files) != kSvnOk) {
            WriteClientError(*m_client);
            WriteSourceControlOutput(LoadSourceControlString(FailedId()), kLine);
        } else {
            WriteSourceControlOutput(LoadSourceControlString(SucceededId()), kLine);
        }
        NotifyTreeview();
        return true;
    }
};

class CSvnGetLockTask final : public LockTask {
    unsigned TitleId() const override { return 491; }
    unsigned CompletionId() const override { return 492; }
    int DialogId() const override { return 224; }
    bool WantsComment() const override { return true; }
    bool Qualifies(uint8_t canLock, uint8_t) const override { return canLock != 0; }
    int Apply(const std::vector<std::wstring>& files) override
    {
        return m_client->Lock(files, m_comment, WriteCommitNotify, this);
    }
    unsigned FailedId() const override { return 493; }
    unsigned SucceededId() const override { return 494; }
};

class CSvnReleaseLockTask final : public LockTask {
    unsigned TitleId() const override { return 510; }
    unsigned CompletionId() const override { return 511; }
    int DialogId() const override { return 225; }
    bool Qualifies(uint8_t, uint8_t lockedHere) const override { return lockedHere != 0; }
    int Apply(const std::vector<std::wstring>& files) override
    {
        return m_client->UnLock(files, 1, WriteCommitNotify, this);
    }
    unsigned FailedId() const override { return 512; }
    unsigned SucceededId() const override { return 513; }
};

class CSvnUpdateTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(500), kTitle);
        m_client = GetSvnClient();
        if (m_client && CheckNoOpenPainters(object)) {
            Start(1, true);
            const bool updated = m_result == 1 || m_result == 15;
            if (m_result == 1 && !ReopenWorkspace(item, object))
                WriteSourceControlOutput(LoadSourceControlString(131), kLine);
            WriteSourceControlOutput(LoadSourceControlString(updated ? 501 : 502), kLine);
            RefreshTreeStatus(item, object);
        }
        WriteSourceControlOutput(LoadSourceControlString(506), kCompletion);
        Release();
    }
    int Run(int) override
    {
        const std::wstring path = GetWorkspacePath(m_item, m_object);
        if (path.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(134), kLine);
            m_result = 0;
            return 0;
        }
        const std::wstring folder = ReduceToExistingDirectory(FolderOf(path));
        WriteSourceControlOutput(LoadSourceControlString(503), kLine);
        const int result = m_client->Update(folder, WriteUpdateNotify, this);
        if (result == kSvnOk)
            m_result = NotifyItemState(m_object, 1, path) ? 1 : 0;
        else if (result == kSvnNothingUpdated)
            m_result = 15;
        else {
            WriteClientError(*m_client);
            WriteSourceControlOutput(LoadSourceControlString(136) + folder + L".", kLine);
            m_result = 0;
        }
        return 0;
    }

private:
    SVNSourceControlClient* m_client = nullptr;
    int m_result = 0;
};

template <typename Task>
ISourceControlTask* Make()
{
    return new Task;
}

const TaskRegistration kCommit(kCommandSvnCommit, Make<CSvnCommitTask>);
const TaskRegistration kUpdate(kCommandSvnUpdate, Make<CSvnUpdateTask>);
const TaskRegistration kResolve(kCommandSvnResolve, Make<CSvnResolveTask>);
const TaskRegistration kRevert(kCommandSvnRevert, Make<CSvnRevertTask>);
const TaskRegistration kGetLock(kCommandSvnGetLock, Make<CSvnGetLockTask>);
const TaskRegistration kReleaseLock(kCommandSvnReleaseLock, Make<CSvnReleaseLockTask>);

} // namespace
} // namespace kz::scc
