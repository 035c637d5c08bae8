#pragma once

// Bringing the server's changes in, alike for both providers: the whole workspace, a target (its file and the
// source folders of its libraries) or the chosen objects and libraries. The worker asks the server; the changed
// sources then go into their libraries on the calling thread, where each library compiles what it took in and names
// what did not compile, and the workspace opens again after a workspace or target update.

#include "ide/sourcecontrol/Source/Workflow/task_base.h"
#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/texts.h"
#include "support/file.h"
#include "support/path.h"

#include <string>
#include <vector>

namespace kz::scc {

struct UpdateTexts {
    unsigned title, completion;
    unsigned workspace, target, files; // "... is updating ... Please wait..."
    unsigned succeeded, failed;
    unsigned targetFailed; // followed by the target file
};

class UpdateTask : public CommandTask {
public:
    explicit UpdateTask(const UpdateTexts& texts) : m_texts(texts) {}

    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(m_texts.title), kTitle);
        if (FindClient() && CheckNoOpenPainters(object)) {
            m_scope = IsWorkspaceItem(item) ? Scope::Workspace : IsTargetItem(item) ? Scope::Target : Scope::Files;
            m_result = 0;
            m_takeIn.clear();
            BeginUpdate();
            Start(1, true);
            // What did come is taken in even when a later path failed.
            if (!m_takeIn.empty() && !StopRequested() && !TakeIntoLibraries())
                m_result = 0;
            // Nothing new (15) is nothing to show again.
            if (m_result == 1 && m_scope != Scope::Files && !ReopenWorkspace(item, object))
                WriteSourceControlOutput(LoadSourceControlString(text::ReopenWorkspaceFailed), kLine);
            if (!m_result && ClientErrorInReport())
                WriteClientError();
            WriteSourceControlOutput(LoadSourceControlString(m_result ? m_texts.succeeded : m_texts.failed), kLine);
            RefreshTreeStatus(item, object);
        }
        WriteSourceControlOutput(LoadSourceControlString(m_texts.completion), kCompletion);
        Release();
    }
    int Run(int) override
    {
        m_workspaceFolder = ReduceToExistingDirectory(FolderOf(GetWorkspacePath(m_item, m_object)));
        switch (m_scope) {
        case Scope::Workspace: m_result = UpdateWorkspace(); break;
        case Scope::Target: m_result = UpdateTarget(); break;
        case Scope::Files: m_result = UpdateFiles(); break;
        }
        return 0;
    }

protected:
    // What a provider's client answers for one path.
    enum class Outcome { Updated, Nothing, Failed };

    virtual bool FindClient() = 0;
    virtual void BeginUpdate() {}
    virtual Outcome UpdatePath(const std::wstring& path) = 0;
    virtual void ResolveFile(const std::wstring& path) = 0;
    virtual void WriteClientError() = 0;
    // What a target's update that brought nothing answers: 15 leaves the workspace open as it is, 1 opens it again.
    virtual int NothingNewOfTarget() const { return 15; }
    // Where the client's error is told: in the closing report of a failed update (Subversion), or only when the
    // workspace's update failed, before its failure line (Git).
    virtual bool ClientErrorInReport() const { return true; }
    // Whether the first failing folder of a selection ends the update, or the other folders still go.
    virtual bool StopsAtFailedFolder() const { return false; }
    // Whether a library left in conflict is taken as it came after any update of the workspace, or only after one
    // that brought something.
    virtual bool ClearsConflictsWhateverCame() const { return false; }
    // Whether each library file is itself brought up to date beside its source folder (Subversion), or comes with
    // the pull of its folder (Git).
    virtual bool UpdatesLibraryFiles() const { return true; }

private:
    enum class Scope { Workspace, Target, Files };
    // What came from the server and is still to go into a library: the libraries of the workspace or of a target
    // (by its file), those of one source folder, or one object source file into its library.
    enum class Into { Workspace, Target, Library, File };
    struct TakeIn {
        Into into;
        std::wstring path;
        std::wstring library;
    };

    // The first failing workspace, target or file ends it; a failing folder lets the others go in.
    int TakeIntoLibraries()
    {
        int result = 1;
        for (const auto& step : m_takeIn) {
            switch (step.into) {
            case Into::Workspace:
            case Into::Target:
                if (!NotifyItemState(m_object, step.into == Into::Workspace ? 1 : 2, step.path))
                    return 0;
                break;
            case Into::Library:
                if (!NotifyItemState(m_object, 3, step.library, m_workspaceFolder))
                    result = 0;
                break;
            case Into::File:
                if (ImportObjectSource(m_item, m_object, step.path, step.library) != 0)
                    return 0;
                break;
            }
        }
        return result;
    }

    // A library that the update left in conflict is taken as it came; where the provider updates library files on
    // their own, the file is updated first, whatever that answers.
    void ClearLibraryConflict(const std::wstring& path, bool update = false)
    {
        const std::wstring library =
            IsKzlSourceFolder(path) ? LibraryPathOfSourceFolder(path, m_workspaceFolder) : path;
        if (!IsKzlFile(library))
            return;
        if (update && UpdatesLibraryFiles())
            UpdatePath(library);
        if (GetStatus(library.c_str()) == 15)
            ResolveFile(library);
    }
    std::vector<std::wstring> LibrariesOfSelection()
    {
        std::vector<std::wstring> libraries;
        CollectSelectedLibraries(m_item, m_object, libraries);
        return libraries;
    }
    int UpdateWorkspace()
    {
        const std::wstring path = GetWorkspacePath(m_item, m_object);
        if (path.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(text::WorkspaceFileFailed), kLine);
            return 0;
        }
        if (m_workspaceFolder.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(text::WorkspaceFolderFailed) + path + L".", kLine);
            return 0;
        }
        WriteSourceControlOutput(LoadSourceControlString(m_texts.workspace), kLine);
        const Outcome outcome = UpdatePath(m_workspaceFolder);
        if (outcome == Outcome::Updated || ClearsConflictsWhateverCame())
            for (const auto& library : LibrariesOfSelection())
                ClearLibraryConflict(library, outcome == Outcome::Updated);
        if (outcome == Outcome::Failed) {
            if (!ClientErrorInReport())
                WriteClientError();
            WriteSourceControlOutput(LoadSourceControlString(text::UpdateFailedLabel) + m_workspaceFolder, kLine);
            return 0;
        }
        if (outcome == Outcome::Nothing)
            return 15;
        m_takeIn.push_back({Into::Workspace, path, {}});
        return 1;
    }
    int UpdateTarget()
    {
        WriteSourceControlOutput(LoadSourceControlString(m_texts.target), kLine);
        std::wstring target;
        if (!GetSelectedItemPath(m_item, m_object, target)) {
            if (ClientErrorInReport())
                WriteSourceControlOutput(LoadSourceControlString(m_texts.targetFailed), kLine);
            return 0;
        }
        bool updated = false;
        switch (UpdatePath(target)) {
        case Outcome::Updated: updated = true; break;
        case Outcome::Nothing: break;
        case Outcome::Failed:
            WriteSourceControlOutput(LoadSourceControlString(m_texts.targetFailed) + target + L".", kLine);
            return 0;
        }
        for (const auto& library : LibrariesOfSelection()) {
            // A cancelled update stops between its paths.
            if (StopRequested())
                return 0;
            if (UpdatesLibraryFiles())
                ClearLibraryConflict(library, true);
            const std::wstring folder = LibraryToSourceFolder(library, m_workspaceFolder);
            if (folder.empty() || !FolderExists(folder))
                continue;
            switch (UpdatePath(folder)) {
            case Outcome::Updated:
                ClearLibraryConflict(folder);
                updated = true;
                break;
            case Outcome::Nothing: break;
            case Outcome::Failed:
                WriteSourceControlOutput(LoadSourceControlString(text::UpdateLibraryFailed) + folder + L".", kLine);
                return 0;
            }
        }
        // Nothing new: the libraries stay as they are.
        if (!updated)
            return NothingNewOfTarget();
        m_takeIn.push_back({Into::Target, target, {}});
        return 1;
    }
    int UpdateFiles()
    {
        std::vector<std::wstring> files, folders;
        int kind = 0;
        SplitSelection(m_item, m_object, files, folders, kind);
        if (files.empty())
            return 0;
        WriteSourceControlOutput(LoadSourceControlString(m_texts.files), kLine);
        // A library's folder is updated whole, and the library takes in what came; the chosen files are then not
        // updated one by one.
        if (!folders.empty()) {
            int result = 1;
            for (const auto& folder : folders) {
                if (StopRequested())
                    return 0;
                switch (UpdatePath(folder)) {
                case Outcome::Nothing:
                    WriteSourceControlOutput(LoadSourceControlString(text::NoFileUpdatedInFolder) + folder + L".",
                                             kLine);
                    break;
                case Outcome::Failed:
                    WriteSourceControlOutput(LoadSourceControlString(text::UpdateFolderFailed) + folder + L".", kLine);
                    if (StopsAtFailedFolder())
                        return 0;
                    result = 0;
                    break;
                case Outcome::Updated:
                    // A folder that the update took away leaves its library as it was.
                    if (const std::wstring library = LibraryPathOfSourceFolder(folder, m_workspaceFolder);
                        !library.empty())
                        m_takeIn.push_back({Into::Library, folder, library});
                    break;
                }
            }
            return result;
        }
        for (const auto& path : files) {
            if (StopRequested())
                return 0;
            if (IsKzlFile(path))
                continue;
            const Outcome outcome = UpdatePath(path);
            if (outcome == Outcome::Failed) {
                WriteSourceControlOutput(LoadSourceControlString(text::UpdateFileFailed) + path + L".", kLine);
                return 0;
            }
            // A source in conflict stays out of its library until it is resolved.
            if (outcome == Outcome::Updated && IsObjectSourceFile(path) && FileExists(path)
                && GetStatus(path.c_str()) != 15) {
                if (const std::wstring library =
                        LibraryPathOfSourceFolder(ReduceToExistingDirectory(FolderOf(path)), m_workspaceFolder);
                    !library.empty())
                    m_takeIn.push_back({Into::File, path, library});
            }
        }
        return 1;
    }

    UpdateTexts m_texts;
    Scope m_scope = Scope::Workspace;
    int m_result = 0;
    std::wstring m_workspaceFolder;
    std::vector<TakeIn> m_takeIn;
};

} // namespace kz::scc
