// The Git commands of the system tree: commit, revert, resolve, pull and push.

#include "ide/sourcecontrol/Source/Workflow/file_tasks.h"
#include "ide/sourcecontrol/Source/Workflow/update_task.h"
#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/file_tree.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/settings.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

// The text comes from the last result the client holds, so this has to run right after the call
// that failed, before another call on the same client can replace that result.
void WriteClientError(GitSourceControlClient& client)
{
    WriteSourceControlOutput(
        LoadSourceControlString(text::GitErrorCodeLabel) + GetErrorText(kGitErrors, client.GetLastResult()), kLine);
}

// Adding, committing and the resolving of an uploaded library share this callback, so their
// progress reads as one commit. The context argument goes unused, and each callback here returns 0
// whatever it was told.
int __cdecl OnCommitted(const char* path, void*)
{
    WriteSourceControlOutput(LoadSourceControlString(text::CommittingFileLabel) + FromUtf8(path) + L".", kLine);
    return 0;
}

int __cdecl OnResolved(const char* path, void*)
{
    WriteSourceControlOutput(FormatSourceControlString(text::ResolvingFile, FromUtf8(path).c_str()), kLine);
    return 0;
}

// With 3 of 10 done this gives the completed label, "3, ", the total label and "10."; the closing
// full stop is included, so callers add only the space that follows.
std::wstring Counts(int completed, int total)
{
    return LoadSourceControlString(text::CompletedLabel) + std::to_wstring(completed) + L", "
           + LoadSourceControlString(text::TotalLabel) + std::to_wstring(total) + L".";
}

int __cdecl OnReverted(const char* path, int completed, int total, int status, void*)
{
    WriteSourceControlOutput(FormatSourceControlString(text::RevertingFile, FromUtf8(path).c_str())
                                 + Counts(completed, total) + L" " + LoadSourceControlString(text::StatusLabel)
                                 + std::to_wstring(status) + L".",
                             kLine);
    return 0;
}

int __cdecl OnPulled(const char* utf8, int completed, int total, int status, void*)
{
    const std::wstring path = FromUtf8(utf8);
    // Library files are left out before any line is built, so a library in conflict brings neither
    // the mark nor the warning below.
    if (IsKzlFile(path))
        return 0;
    std::wstring line = LoadSourceControlString(text::PullingFileLabel) + path + L"."
                        + LoadSourceControlString(text::CompletedLabel) + std::to_wstring(completed) + L", "
                        + LoadSourceControlString(text::TotalLabel) + std::to_wstring(total) + L". ";
    if (status == static_cast<int>(KZGIT_CONFLICTED)) {
        WriteSourceControlOutput(line + LoadSourceControlString(text::ConflictedMark), kLine);
        // The warning follows each conflicted file, not the pull as a whole: two conflicts write
        // it twice.
        WriteSourceControlOutput(LoadSourceControlString(text::FilesConflictedWarning), kLine);
    } else {
        WriteSourceControlOutput(line + LoadSourceControlString(text::StatusLabel) + std::to_wstring(status) + L".",
                                 kLine);
    }
    return 0;
}

int __cdecl OnPushed(int current, int total, void*)
{
    WriteSourceControlOutput(LoadSourceControlString(text::Pushing) + L" "
                                 + LoadSourceControlString(text::CurrentObjectsLabel) + std::to_wstring(current) + L", "
                                 + LoadSourceControlString(text::TotalObjectsLabel) + std::to_wstring(total) + L".",
                             kLine);
    return 0;
}

// The Git client's side of the file commands.
template <typename Base>
class GitFileTask : public Base {
public:
    using Base::Base;

protected:
    // The other methods use m_client without a check, so this must have returned true before any
    // of them is called. The client is fetched again each time and is not owned here.
    bool FindClient() override { return (m_client = GetGitClient()) != nullptr; }
    bool ListChanges(const std::wstring& folder, std::vector<std::wstring>& listed) override
    {
        // The vector travels through the client as an untyped context pointer, so its type must
        // match what AddListed expects. False means the listing failed, which is different from an
        // empty list.
        return m_client->ListStatus(folder, AddListed, &listed) == kGitOk;
    }
    bool AddFiles(const std::vector<std::wstring>& files) override
    {
        return m_client->Add(files, OnCommitted, this) == kGitOk;
    }
    bool CommitFiles(const std::vector<std::wstring>& files) override
    {
        // The base class depends on the template parameter, so m_comment is found only through
        // "this->".
        return m_client->Commit(files, this->m_comment, OnCommitted, this) == kGitOk;
    }
    bool ResolveFile(const std::wstring& path) override { return m_client->Resolve(path, OnResolved, this) == kGitOk; }
    // This differs from ResolveFile only in its callback. CommitTask::Act calls it during an
    // upload for a library of status 15, before the commit, and the line then reads like those of
    // the commit.
    bool ResolveLibrary(const std::wstring& path) override
    {
        return m_client->Resolve(path, OnCommitted, this) == kGitOk;
    }
    // Any result other than zero counts as revertible. RevertTask filters with this both what it
    // offers and whether a selected target widens the search to the whole workspace.
    bool CanRevert(const std::wstring& path) override { return m_client->NeedsRevert(path) != 0; }
    bool RevertFile(const std::wstring& path) override { return m_client->Revert(path, OnReverted, this) == kGitOk; }
    // The qualified name is needed: inside the class the member hides the free function of the
    // same name.
    void WriteClientError() override { kz::scc::WriteClientError(*m_client); }
    unsigned FindingId() const override { return text::GitFindingFiles; }
    unsigned FoundId() const override { return text::GitFoundFiles; }

    GitSourceControlClient* m_client = nullptr;
};

// When nothing is ticked, Act skips the adding, as there is no file of status 3, and still calls
// Commit with an empty list.
class CGitCommitTask final : public GitFileTask<CommitTask> {
public:
    // The texts are matched to the fields of CommitTexts by position alone; the third is the
    // dialog's and comes from manager_text. The closing false selects the object sources instead
    // of the library files.
    CGitCommitTask()
        : GitFileTask({text::GitCommitTitle, text::GitCommitCompleted, manager_text::GitCommitTitle, text::GitAdding,
                       text::GitAddFailedShort, text::GitCommitting, text::GitCommitSucceeded, text::GitCommitFailed},
                      false)
    {
    }

private:
    // A merge left pending by a pull is committed whole, with nothing ticked.
    bool GoesOnWithNothingTicked() const override { return true; }
};

// With true as the upload flag, Collect takes the selected libraries themselves, and Act writes no
// missing object sources but resolves conflicted libraries before it commits.
class CGitUploadKZLTask final : public GitFileTask<CommitTask> {
public:
    CGitUploadKZLTask()
        : GitFileTask({text::UploadLibrary, text::UploadLibraryCompleted, manager_text::UploadLibraryTitle,
                       text::GitAdding, text::GitAddFailed, text::GitCommitting, text::GitCommitSucceeded,
                       text::GitCommitFailed},
                      true)
    {
    }
};

class CGitResolveTask final : public GitFileTask<ResolveTask> {
public:
    // The 0 means that no closing success line is written. The false makes Act return false at the
    // first failure: if the second of three files fails, the first stays resolved and the third is
    // not touched.
    CGitResolveTask()
        : GitFileTask({text::GitResolveTitle, text::GitResolveCompleted, manager_text::GitResolveTitle,
                       text::GitResolving, 0, false})
    {
    }

private:
    // This fits the base's Collect and Act, which offer a conflicted folder itself and resolve it
    // with a single client call.
    bool ActsOnFoldersWhole() const override { return true; }
    // A file that the merge deleted is resolved by its removal.
    bool ResolveMissingFile(const std::wstring& path) override
    {
        // Act comes here only when neither a file nor a folder exists at the path. OnResolved is
        // passed so that the removal is reported like any other resolve.
        return m_client->Remove(path, OnResolved, this) == kGitOk;
    }
};

class CGitRevertTask final : public GitFileTask<RevertTask> {
public:
    CGitRevertTask()
        : GitFileTask({text::GitRevertTitle, text::GitRevertCompleted, manager_text::GitRevertTitle, text::GitReverting,
                       text::GitRevertSucceeded, text::GitRevertFailed})
    {
    }

private:
    // A ticked folder stays one entry in m_chosen and reaches the client in one Revert call.
    bool ActsOnFoldersWhole() const override { return true; }
};

class CGitPullTask final : public UpdateTask {
public:
    CGitPullTask()
        : UpdateTask({text::GitPullTitle, text::GitPullCompleted, text::GitPullingWorkspace, text::GitPullingTarget,
                      text::GitPullingFiles, text::GitPullSucceeded, text::GitPullFailed, text::UpdateFileFailed})
    {
    }

private:
    bool FindClient() override { return (m_client = GetGitClient()) != nullptr; }
    // The paths of one pull share one merge.
    void BeginUpdate() override { m_client->BeginPull(); }
    // A pull that brought nothing is kept apart from a failure; every result other than these two
    // counts as failed.
    Outcome UpdatePath(const std::wstring& path) override
    {
        switch (m_client->Pull(path, OnPulled)) {
        case kGitOk: return Outcome::Updated;
        case kGitNothingPulled: return Outcome::Nothing;
        default: return Outcome::Failed;
        }
    }
    // No callback is passed, so this resolve writes no progress line, and its result is not
    // reported to the caller.
    void ResolveFile(const std::wstring& path) override { m_client->Resolve(path, nullptr, nullptr); }
    void WriteClientError() override { kz::scc::WriteClientError(*m_client); }
    int NothingNewOfTarget() const override { return 1; }
    bool ClientErrorInReport() const override { return false; }
    bool StopsAtFailedFolder() const override { return true; }
    bool ClearsConflictsWhateverCame() const override { return true; }
    bool UpdatesLibraryFiles() const override { return false; }

    GitSourceControlClient* m_client = nullptr;
};

// Execute asks for what is missing and starts the worker; Run does the push there and finishes the
// command itself, because Start calls OnComplete only when it waits.
class CGitPushTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(text::GitPushTitle), kTitle);
        // Without a known server the user is asked for one first, whatever else is missing; the push then finds
        // what it needs or does nothing.
        auto* manager = GetStatusManager();
        // The dialog appears only when the manager is missing or the stored address is empty. If
        // it is cancelled no worker starts, so the completion line has to be written here.
        if ((!manager || manager->Data().GetValue(setting::ServerUrl).empty()) && !AskForServer()) {
            WriteSourceControlOutput(L"User cancel.", kLine);
            WriteSourceControlOutput(LoadSourceControlString(text::GitPushCompleted), kCompletion);
            return;
        }
        // Run accepts phase 7 alone. Without waiting, Execute returns at once, and the dispatcher
        // refuses a second push while this worker runs.
        Start(7, false);
    }
    int Run(int phase) override
    {
        if (phase != 7)
            return 0;
        // The IDE stays disabled for the whole push. If Push throws, the handler in
        // SourceControlTaskThread enables it again, but the completion line and Release below are
        // skipped.
        EnableIde(0);
        Push();
        EnableIde(1);
        WriteSourceControlOutput(LoadSourceControlString(text::GitPushCompleted), kCompletion);
        // Release only calls Reset and does not delete the object, which stays in its slot for the
        // next push. It comes last because Reset belongs after all use of the task's state.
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
        // The buffer starts zeroed, so a dialog that leaves it untouched gives an empty address,
        // which counts as a cancel below.
        wchar_t url[1000] = {};
        int value = 0;
        // The dialog names the workspace whose server it asks for.
        const std::wstring workspace = GetWorkspacePath(m_item, m_object);
        if (!dialogs->ShowInputDialog(url, 1000, &value, 0, m_object,
                                      LoadLibraryManagerText(manager_text::GitSettingsTitle).c_str(), workspace.c_str(),
                                      manager_text::GitSettingsTitle)
            || !*url)
            return false;
        // Without a manager the address cannot be kept. True still lets Execute start the worker,
        // where Push finds no manager and returns 0.
        auto* manager = GetStatusManager();
        if (!manager)
            return true;
        // The value is set before SaveSettings is called; if the settings service is missing, the
        // push of this session can still read it from the manager.
        manager->Data().SetValue(setting::ServerUrl, Trim(url).data());
        if (auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo))
            settings->SaveSettings(GetWorkspacePath(m_item, m_object));
        return true;
    }
    // This runs on the worker. Run ignores the result, so success or failure reaches the user only
    // through the lines written here.
    int Push()
    {
        auto* manager = GetStatusManager();
        auto* client = GetGitClient();
        if (!manager || !client)
            return 0;
        const std::wstring url = manager->Data().GetValue(setting::ServerUrl);
        WriteLibraryManagerString(manager_text::PreparingPush);
        WriteSourceControlOutput(LoadSourceControlString(text::GitPushingWorkspace), kLine);
        // Author and e-mail are read for each push, so a change made since the last one takes
        // effect.
        client->SetSignature(manager->Data().GetValue(setting::Author), manager->Data().GetValue(setting::Email));
        const int result = client->Push(url, OnPushed, this);
        if (result == kGitOk) {
            WriteLibraryManagerString(manager_text::GitPushSucceeded);
        } else {
            WriteClientError(*client);
            WriteLibraryManagerString(manager_text::GitPushFailed);
        }
        return result;
    }
};

// Each instance is a plain function that fits TaskFactory. The dispatcher calls it on the first
// use of a command and reuses the object, so members keep their values between runs unless they
// are reset.
template <typename Task>
ISourceControlTask* Make()
{
    return new Task;
}

// These constants register the commands as a side effect of their construction. Tasks() builds its
// map on first call, so the order in which source files are initialised does not matter.
const TaskRegistration kCommit(kCommandGitCommit, Make<CGitCommitTask>);
const TaskRegistration kResolve(kCommandGitResolve, Make<CGitResolveTask>);
const TaskRegistration kRevert(kCommandGitRevert, Make<CGitRevertTask>);
const TaskRegistration kPull(kCommandGitPull, Make<CGitPullTask>);
const TaskRegistration kPush(kCommandGitPush, Make<CGitPushTask>);
// Upload has a slot of its own, so the busy check does not hold it back while a commit runs, nor
// the other way round.
const TaskRegistration kUpload(kCommandGitUploadLibrary, Make<CGitUploadKZLTask>);

} // namespace
} // namespace kz::scc
