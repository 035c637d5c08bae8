// The Subversion commands of the system tree: commit, update, revert, resolve and the locks.

#include "ide/sourcecontrol/Source/Workflow/file_tasks.h"
#include "ide/sourcecontrol/Source/Workflow/update_task.h"
#include "ide/sourcecontrol/Source/notify_text.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "kz/vcsclient/svn_client.h"
#include "support/file.h"
#include "support/text.h"

namespace kz::scc {
namespace {

// Both client users here, SvnFileTask and CSvnUpdateTask, override a member of this name. That
// member hides this function inside their classes, which is why they call it with the kz::scc::
// qualifier.
void WriteClientError(SVNSourceControlClient& client)
{
    WriteSourceControlOutput(
        LoadSourceControlString(text::SvnErrorCodeLabel) + GetErrorText(kSvnErrors, client.GetLastErrorCode()), kLine);
}

// The Subversion client's side of the file commands.
template <typename Base>
class SvnFileTask : public Base {
public:
    using Base::Base;

protected:
    // The other methods use m_client unchecked, so they may run only after this has returned true.
    // SelectionTask::Execute ends with the completion line when it returns false, before any
    // worker starts.
    bool FindClient() override { return (m_client = GetSvnClient()) != nullptr; }
    bool ListChanges(const std::wstring& folder, std::vector<std::wstring>& listed) override
    {
        // AddListed casts its context back to a vector of std::wstring, so the pointer passed must
        // be of exactly that type. Paths are appended, and those added before a failed walk stay
        // in the list although the answer is false.
        return m_client->WalkStatus(folder, AddListed, &listed) == kSvnOk;
    }
    bool AddFiles(const std::vector<std::wstring>& files) override
    {
        return m_client->Add(files, WriteCommitNotify, this) == kSvnOk;
    }
    bool CommitFiles(const std::vector<std::wstring>& files) override
    {
        // Members of Base need this-> because Base is a template parameter and its names are not
        // looked up otherwise. Where WantsOption is false the dialog gets no pointer to m_option,
        // which then keeps the 0 set by Execute.
        return m_client->Commit(files, this->m_comment, this->m_option, WriteCommitNotify, this) == kSvnOk;
    }
    bool ResolveFile(const std::wstring& path) override
    {
        return m_client->Resolve(path, WriteCommitNotify, this) == kSvnOk;
    }
    bool CanRevert(const std::wstring& path) override { return m_client->CanRevert(path) != 0; }
    bool RevertFile(const std::wstring& path) override
    {
        return m_client->Revert(path, WriteCommitNotify, this) == kSvnOk;
    }
    void WriteClientError() override { kz::scc::WriteClientError(*m_client); }
    unsigned FindingId() const override { return text::SvnFindingFiles; }
    unsigned FoundId() const override { return text::SvnFoundFiles; }

    SVNSourceControlClient* m_client = nullptr;
};

// Adds the handling of locks to the commit: nodes carry lock flags, the dialog offers to keep the
// locks, and a file can be offered for its lock alone.
class CSvnCommitTask final : public SvnFileTask<CommitTask> {
public:
    CSvnCommitTask()
        : SvnFileTask({text::SvnCommitTitle, text::SvnCommitCompleted, manager_text::SvnCommitTitle, text::SvnAdding,
                       text::SvnAddFailed, text::SvnCommitting, text::SvnCommitSucceeded, text::SvnCommitFailed},
                      false)
    {
    }

private:
    bool WantsOption() const override { return true; }
    bool DropsChosenLibrary() const override { return true; }
    // The file's lock flags: 2 when it can be locked, plus 1 when this working copy holds its lock.
    int32_t NodeValue(const std::wstring& path) override
    {
        // A file that can be locked and is not locked here gives 2 + 0 = 2, one only locked here 0
        // + 1 = 1. A failed query gives 0, the same as a file with neither flag.
        uint8_t canLock = 0, lockedHere = 0;
        std::wstring owner, comment;
        if (m_client->GetLockInfo(path, canLock, lockedHere, owner, comment) != kSvnOk)
            return 0;
        return (canLock ? 2 : 0) + (lockedHere ? 1 : 0);
    }
    // A file locked here and otherwise unchanged: its commit gives the lock back, unless the locks are kept.
    bool OffersUnchanged(const std::wstring& path) override
    {
        uint8_t canLock = 0, lockedHere = 0;
        std::wstring owner, comment;
        // Library files are ruled out before the client is asked. Of the rest, just the flag pair
        // that NodeValue reports as 1 passes; a file with both flags (3) is not offered here.
        return !IsKzlFile(path) && m_client->GetLockInfo(path, canLock, lockedHere, owner, comment) == kSvnOk
               && !canLock && lockedHere;
    }
};

// Shares the adding and committing texts with CSvnCommitTask, but has its own titles and
// completion text and passes true as the last argument. It overrides neither WantsOption nor
// NodeValue.
class CSvnUploadKZLTask final : public SvnFileTask<CommitTask> {
public:
    CSvnUploadKZLTask()
        : SvnFileTask({text::UploadLibrary, text::UploadLibraryCompleted, manager_text::UploadLibraryTitle,
                       text::SvnAdding, text::SvnAddFailed, text::SvnCommitting, text::SvnCommitSucceeded,
                       text::SvnCommitFailed},
                      true)
    {
    }
};

class CSvnResolveTask final : public SvnFileTask<ResolveTask> {
public:
    CSvnResolveTask()
        : SvnFileTask({text::SvnResolveTitle, text::SvnResolveCompleted, manager_text::SvnResolveTitle,
                       text::SvnResolving, text::SvnResolveSucceeded, true})
    {
    }
};

class CSvnRevertTask final : public SvnFileTask<RevertTask> {
public:
    CSvnRevertTask()
        : SvnFileTask({text::SvnRevertTitle, text::SvnRevertCompleted, manager_text::SvnRevertTitle, text::SvnReverting,
                       text::SvnRevertSucceeded, text::SvnRevertFailed})
    {
    }

private:
    std::wstring ReopenedPath() override
    {
        // The call's return value is not looked at: the caller receives what it left in path,
        // which starts out empty.
        std::wstring path;
        GetSelectedItemPath(m_item, m_object, path);
        return path;
    }
};

// Get lock and release lock: the files that may be locked, or that are locked here.
class LockTask : public SvnFileTask<FileTask> {
protected:
    // Decides from the client's two flags whether Collect offers a file in the dialog.
    virtual bool Qualifies(uint8_t canLock, uint8_t lockedHere) const = 0;
    // Returns the client's code, which Act compares with kSvnOk. The context must reach notify
    // unchanged, since OnLockNotify casts it.
    virtual int Apply(const std::vector<std::wstring>& files, SvnLockNotify notify, void* context) = 0;
    virtual unsigned FailedId() const = 0;
    virtual unsigned SucceededId() const = 0;
    // The chosen files are locked or released as they are, none included.
    bool GoesOnWithNothingTicked() const override { return true; }

    // Called in phase 1, while the dialog waits for the tree. A file whose lock state can't be
    // read is left out silently, and an empty result still brings up the dialog, with no tree.
    std::vector<std::wstring> Collect() override
    {
        std::vector<std::wstring> files, candidates;
        int kind = 0;
        CollectSelectedPaths(m_item, m_object, files, kind);
        for (const auto& path : files) {
            // Declared inside the loop so that no path starts with the flags of the one before.
            uint8_t canLock = 0, lockedHere = 0;
            std::wstring owner, comment;
            if (!IsKzlFile(path) && m_client->GetLockInfo(path, canLock, lockedHere, owner, comment) == kSvnOk
                && Qualifies(canLock, lockedHere))
                candidates.push_back(path);
        }
        return candidates;
    }
    // Answers true even when the client failed, so Run still refreshes the tree status and writes
    // the completion line after the failure line.
    bool Act() override
    {
        std::vector<std::wstring> files;
        // Ticked paths may include folders of the tree. Those that exist as folders on disk are
        // dropped, so a ticked folder and one file in it hand over just the file.
        for (const auto& path : m_chosen)
            if (!FolderExists(path))
                files.push_back(path);
        // The context travels as void* and OnLockNotify casts it back to LockTask*, so it has to
        // leave as that very type; a pointer to another base could hold a different address.
        if (Apply(files, OnLockNotify, static_cast<LockTask*>(this)) != kSvnOk) {
            WriteClientError();
            WriteSourceControlOutput(LoadSourceControlString(FailedId()), kLine);
        }
        NotifyTreeview();
        return true;
    }

private:
    // Each file's outcome as the client tells it: what was done, then the reason it failed or its success.
    static void __cdecl OnLockNotify(const wchar_t* path, int nodeKind, int action, int error, void* context)
    {
        WriteCommitNotify(path, nodeKind, action, context);
        // A static callback has no this, so the success text comes through the context. The
        // virtual call picks the wording of getting or releasing, and one callback serves both
        // commands.
        WriteSourceControlOutput(error != 0 ? GetErrorText(kSvnErrors, error)
                                            : LoadSourceControlString(static_cast<LockTask*>(context)->SucceededId()),
                                 kLine);
    }
};

class CSvnGetLockTask final : public LockTask {
    unsigned TitleId() const override { return text::SvnGetLockTitle; }
    unsigned CompletionId() const override { return text::SvnGetLockCompleted; }
    int DialogId() const override { return manager_text::SvnGetLockTitle; }
    // Makes Execute give the dialog a buffer of 1000 wide characters, terminator included; its
    // text arrives in m_comment and goes to Lock.
    bool WantsComment() const override { return true; }
    bool Qualifies(uint8_t canLock, uint8_t) const override { return canLock != 0; }
    int Apply(const std::vector<std::wstring>& files, SvnLockNotify notify, void* context) override
    {
        return m_client->Lock(files, m_comment, notify, context);
    }
    unsigned FailedId() const override { return text::SvnGetLockFailed; }
    unsigned SucceededId() const override { return text::SvnGetLockSucceeded; }
};

class CSvnReleaseLockTask final : public LockTask {
    unsigned TitleId() const override { return text::SvnReleaseLockTitle; }
    unsigned CompletionId() const override { return text::SvnReleaseLockCompleted; }
    int DialogId() const override { return manager_text::SvnReleaseLockTitle; }
    // Looks at the second flag alone, as getting a lock looks at the first, so a file with both
    // flags set is offered by both commands.
    bool Qualifies(uint8_t, uint8_t lockedHere) const override { return lockedHere != 0; }
    int Apply(const std::vector<std::wstring>& files, SvnLockNotify notify, void* context) override
    {
        return m_client->UnLock(files, 1, notify, context);
    }
    unsigned FailedId() const override { return text::SvnReleaseLockFailed; }
    unsigned SucceededId() const override { return text::SvnReleaseLockSucceeded; }
};

// Built on UpdateTask, not SvnFileTask, and so holds its own client pointer. It keeps the base's
// defaults: library files are updated on their own, a failing folder doesn't stop the others, and
// the client's error comes in the closing report.
class CSvnUpdateTask final : public UpdateTask {
public:
    // The texts fill UpdateTexts by position. All its fields are unsigned, so two swapped entries
    // would still compile and show the wrong message.
    CSvnUpdateTask()
        : UpdateTask({text::SvnUpdateTitle, text::SvnUpdateCompleted, text::SvnUpdatingWorkspace,
                      text::SvnUpdatingTarget, text::SvnUpdatingFiles, text::SvnUpdateSucceeded, text::SvnUpdateFailed,
                      text::UpdateTargetFailed})
    {
    }

private:
    bool FindClient() override { return (m_client = GetSvnClient()) != nullptr; }
    Outcome UpdatePath(const std::wstring& path) override
    {
        // "Nothing updated" must stay apart from failure: for the workspace it becomes 15, which
        // reports success without reopening, while a failure becomes 0. Any code not named here
        // counts as a failure.
        switch (m_client->Update(path, WriteUpdateNotify, this)) {
        case kSvnOk: return Outcome::Updated;
        case kSvnNothingUpdated: return Outcome::Nothing;
        default: return Outcome::Failed;
        }
    }
    // The client's answer is dropped, so a failed resolve doesn't change the result of the update.
    void ResolveFile(const std::wstring& path) override { m_client->Resolve(path, WriteCommitNotify, this); }
    void WriteClientError() override { kz::scc::WriteClientError(*m_client); }

    SVNSourceControlClient* m_client = nullptr;
};

// Gives every task class a creator of the same function type. The conversion to
// ISourceControlTask* happens here, where the full class is known.
template <typename Task>
ISourceControlTask* Make()
{
    return new Task;
}

// These objects are built during static initialization and nothing else here refers to them. Each
// ties a command to a creator function, so a new command needs its own line.
const TaskRegistration kCommit(kCommandSvnCommit, Make<CSvnCommitTask>);
const TaskRegistration kUpdate(kCommandSvnUpdate, Make<CSvnUpdateTask>);
const TaskRegistration kResolve(kCommandSvnResolve, Make<CSvnResolveTask>);
const TaskRegistration kRevert(kCommandSvnRevert, Make<CSvnRevertTask>);
const TaskRegistration kGetLock(kCommandSvnGetLock, Make<CSvnGetLockTask>);
const TaskRegistration kReleaseLock(kCommandSvnReleaseLock, Make<CSvnReleaseLockTask>);
const TaskRegistration kUpload(kCommandSvnUploadLibrary, Make<CSvnUploadKZLTask>);

} // namespace
} // namespace kz::scc
