#pragma once

// The shape of the commands that offer files: a worker collects them while the selection dialog waits for it, and
// the command acts on what the user ticked, on a worker or at once.

#include "ide/sourcecontrol/Source/Workflow/task_base.h"
#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/file_tree.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "support/path.h"

#include <string>
#include <vector>

namespace kz::scc {

inline std::wstring WorkspaceFolderOf(void* item, void* object)
{
    const std::wstring path = GetWorkspacePath(item, object);
    return path.empty() ? std::wstring() : ReduceToExistingDirectory(FolderOf(path));
}

inline void DropWorkspaceFolder(std::vector<std::wstring>& paths, const std::wstring& folder)
{
    if (!paths.empty() && paths.front() == folder)
        std::erase(paths, folder);
}

inline void AddListed(const std::wstring& path, void* list)
{
    static_cast<std::vector<std::wstring>*>(list)->push_back(path);
}

class SelectionTask : public FileChoiceTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        m_option = 0;
        WriteSourceControlOutput(LoadSourceControlString(TitleId()), kTitle);
        if (!FindClient() || !Ready()) {
            WriteSourceControlOutput(LoadSourceControlString(CompletionId()), kCompletion);
            return;
        }
        Start(1, false);
        LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
        wchar_t comment[1000] = {};
        const bool confirmed = dialogs
                               && dialogs->ShowSelectionDialog(&m_data, WantsComment() ? comment : nullptr, 1000,
                                                               object, LoadLibraryManagerText(DialogId()).c_str(),
                                                               DialogId(), WantsOption() ? &m_option : nullptr);
        if (confirmed) {
            // What the collector hands over is read only once it has ended.
            WaitForWorker();
            m_comment = comment;
            m_chosen.clear();
            if (ActsOnFoldersWhole())
                CollectWhollyCheckedPaths(m_chosen, m_data.GetFileTree());
            else
                CollectCheckedPaths(m_chosen, m_data.GetFileTree());
        }
        // A commit or an upload with nothing ticked ends as a cancel does, so that no success is reported for it.
        if (!confirmed || (m_chosen.empty() && !GoesOnWithNothingTicked())) {
            WriteSourceControlOutput(LoadSourceControlString(text::OperationCancelled), kLine);
            Cancel(2000);
            WriteSourceControlOutput(LoadSourceControlString(CompletionId()), kCompletion);
            return;
        }
        ActOnWorker() ? Start(6, false) : (void)Run(6);
    }
    int Run(int phase) override
    {
        if (phase == 1) {
            SccFileNode* tree = nullptr;
            const auto candidates = Collect();
            if (!candidates.empty())
                BuildFileTree(candidates, m_workspaceFolder, tree,
                              [this](const std::wstring& path) { return NodeValue(path); });
            m_data.SetFileTree(tree);
            m_data.SetReady(1);
        } else if (phase == 6) {
            if (Act()) {
                RefreshTreeStatus(m_item, m_object);
                WriteSourceControlOutput(LoadSourceControlString(CompletionId()), kCompletion);
            }
            Release();
        }
        return 0;
    }

protected:
    virtual unsigned TitleId() const = 0;
    virtual unsigned CompletionId() const = 0;
    virtual int DialogId() const = 0;
    virtual bool WantsComment() const { return false; }
    virtual bool ActOnWorker() const { return true; }
    virtual bool GoesOnWithNothingTicked() const { return false; }
    // The client's action on a folder reaches everything below it.
    virtual bool ActsOnFoldersWhole() const { return false; }
    // The dialog's option: keep the locks of the committed files.
    virtual bool WantsOption() const { return false; }
    virtual bool Ready()
    {
        m_workspaceFolder = WorkspaceFolderOf(m_item, m_object);
        return true;
    }
    virtual bool FindClient() = 0;
    virtual std::vector<std::wstring> Collect() = 0;
    // What a file's node carries beside its status for the dialog.
    virtual int32_t NodeValue(const std::wstring&) { return 0; }
    // False ends the command without its completion line.
    virtual bool Act() = 0;

    std::wstring m_workspaceFolder;
    std::vector<std::wstring> m_chosen;
    int m_option = 0;
};

} // namespace kz::scc
