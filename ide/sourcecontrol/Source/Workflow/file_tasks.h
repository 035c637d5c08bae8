#pragma once

// The commands that act on ticked files, alike for both providers: commit, the upload of library files, resolve and
// revert. A provider's tasks give its client's calls and its texts.

#include "ide/sourcecontrol/Source/Workflow/selection_task.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {

// What the file commands ask of a provider's client.
class FileTask : public SelectionTask {
protected:
    // The changed paths below a folder.
    virtual bool ListChanges(const std::wstring& folder, std::vector<std::wstring>& listed) = 0;
    virtual bool AddFiles(const std::vector<std::wstring>& files) = 0;
    virtual bool CommitFiles(const std::vector<std::wstring>& files) = 0;
    // An unchanged file that is offered all the same, as a file whose lock a commit gives back.
    virtual bool OffersUnchanged(const std::wstring&) { return false; }
    virtual bool DropsChosenLibrary() const { return false; }
    virtual bool ResolveFile(const std::wstring& path) = 0;
    // A library in conflict that an upload takes as it is here; its progress reads as the commit's.
    virtual bool ResolveLibrary(const std::wstring& path) { return ResolveFile(path); }
    virtual bool CanRevert(const std::wstring& path) = 0;
    virtual bool RevertFile(const std::wstring& path) = 0;
    // The client's last failure, as a line.
    virtual void WriteClientError() = 0;
    // "... is finding files" and "... %d file(s) found."
    virtual unsigned FindingId() const = 0;
    virtual unsigned FoundId() const = 0;

    // The files of the selection, with the changed files below its folders.
    std::vector<std::wstring> SelectionWithChanges(std::vector<std::wstring>& folders, int& kind)
    {
        std::vector<std::wstring> files;
        folders.clear();
        SplitSelection(m_item, m_object, files, folders, kind);
        // The folders along each path are made, so that a library's source folder that is not there yet has its
        // place.
        for (const auto& folder : folders) {
            CreateFolder(FolderOf(folder));
            std::vector<std::wstring> listed;
            if (ListChanges(folder, listed))
                files.insert(files.end(), listed.begin(), listed.end());
        }
        for (const auto& file : files)
            CreateFolder(FolderOf(file));
        return files;
    }
    std::vector<std::wstring> Offer(std::vector<std::wstring> candidates)
    {
        DropWorkspaceFolder(candidates, m_workspaceFolder);
        // What adding the workspace leaves out is not offered later either: a half-saved source would be committed
        // as it stands, and a developer's user options would reach everybody.
        std::erase_if(candidates, [](const std::wstring& path) { return !IsWorkspaceFileName(FileNameOf(path)); });
        WriteSourceControlOutput(FormatSourceControlString(FoundId(), static_cast<int>(candidates.size())), kLine);
        return candidates;
    }
    // An object source in a library's source folder goes back into its library; true when it did or is none.
    bool ImportIntoLibrary(const std::wstring& path)
    {
        if (!IsObjectSourceFile(path) || !FileExists(path))
            return true;
        const std::wstring library = LibraryPathOfSourceFolder(FolderOf(path));
        return library.empty() || ImportObjectSource(m_item, m_object, path, library) == 0;
    }
};

struct CommitTexts {
    unsigned title, completion;
    int dialog;
    unsigned adding, addFailed, committing, committed, commitFailed;
};

// Commits the changed object sources of the selection with a comment; or, uploading, the selection's library files
// themselves.
class CommitTask : public FileTask {
public:
    CommitTask(const CommitTexts& texts, bool upload) : m_texts(texts), m_upload(upload) {}

protected:
    unsigned TitleId() const override { return m_texts.title; }
    unsigned CompletionId() const override { return m_texts.completion; }
    int DialogId() const override { return m_texts.dialog; }
    bool WantsComment() const override { return true; }

    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(FindingId()), kLine);
        std::vector<std::wstring> selected, folders;
        int kind = 0;
        if (m_upload) {
            CollectSelectedLibraries(m_item, m_object, selected);
        } else {
            selected = SelectionWithChanges(folders, kind);
            // A library chosen as a whole is committed through its object sources, not as the file itself.
            if (kind && DropsChosenLibrary() && !selected.empty() && IsKzlFile(selected.front()))
                selected.erase(selected.begin());
        }
        std::vector<std::wstring> toCommit;
        for (const auto& path : selected)
            if (GetStatus(path.c_str()) != 4 || (!m_upload && OffersUnchanged(path)))
                toCommit.push_back(path);
        return Offer(std::move(toCommit));
    }
    bool Act() override
    {
        DropWorkspaceFolder(m_chosen, m_workspaceFolder);
        std::vector<std::wstring> toAdd;
        for (const auto& path : m_chosen) {
            const int status = GetStatus(path.c_str());
            // An object whose source file went missing is written again from its library.
            if (!m_upload && status != 16 && !FileExists(path) && !FolderExists(path) && IsObjectSourceFile(path))
                ExportObjectSource(path);
            if (status == 3)
                toAdd.push_back(path);
            // A library left in conflict is taken as it is here.
            else if (m_upload && status == 15)
                ResolveLibrary(path);
        }
        if (!toAdd.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(m_texts.adding), kLine);
            if (!AddFiles(toAdd)) {
                WriteClientError();
                WriteSourceControlOutput(LoadSourceControlString(m_texts.addFailed), kLine);
                return true;
            }
        }
        WriteSourceControlOutput(LoadSourceControlString(m_texts.committing), kLine);
        if (CommitFiles(m_chosen)) {
            WriteSourceControlOutput(LoadSourceControlString(m_texts.committed), kLine);
        } else {
            WriteClientError();
            WriteSourceControlOutput(LoadSourceControlString(m_texts.commitFailed), kLine);
        }
        return true;
    }

private:
    CommitTexts m_texts;
    bool m_upload;
};

struct ResolveTexts {
    unsigned title, completion;
    int dialog;
    unsigned resolving, resolved; // resolved: 0 for none
    bool completesAfterFailure;
};

// Marks conflicted files resolved, as the user mended them, and takes the object sources into their libraries.
class ResolveTask : public FileTask {
public:
    explicit ResolveTask(const ResolveTexts& texts) : m_texts(texts) {}

protected:
    unsigned TitleId() const override { return m_texts.title; }
    unsigned CompletionId() const override { return m_texts.completion; }
    int DialogId() const override { return m_texts.dialog; }
    bool Ready() override
    {
        SelectionTask::Ready();
        return CheckNoOpenPainters(m_object);
    }
    // Nothing ticked resolves nothing, and ends as a resolve does.
    bool GoesOnWithNothingTicked() const override { return true; }
    // A conflicted file that is gone here, as the merge deleted it.
    virtual bool ResolveMissingFile(const std::wstring& path) { return ResolveFile(path); }

    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(FindingId()), kLine);
        // The selection's files and its library source folders as they are: a folder in conflict is offered, and
        // resolved, as a whole.
        std::vector<std::wstring> files, folders, candidates;
        int kind = 0;
        SplitSelection(m_item, m_object, files, folders, kind);
        // Objects chosen inside a library: the first of them alone, when it is in conflict.
        if (kind && !files.empty() && !IsKzlFile(files.front())) {
            if (GetStatus(files.front().c_str()) == 15)
                candidates.push_back(files.front());
            return Offer(std::move(candidates));
        }
        for (const std::vector<std::wstring>* list :
             std::initializer_list<const std::vector<std::wstring>*>{&files, &folders})
            for (const auto& path : *list)
                if (GetStatus(path.c_str()) == 15)
                    candidates.push_back(path);
        return Offer(std::move(candidates));
    }
    bool Act() override
    {
        WriteSourceControlOutput(LoadSourceControlString(m_texts.resolving), kLine);
        bool imported = true;
        for (const auto& path : m_chosen) {
            // A cancelled resolve stops between its files.
            if (StopRequested())
                return false;
            if (GetStatus(path.c_str()) != 15)
                continue;
            // A conflicted folder is resolved as a whole; each of its files that that resolved goes back into its
            // library as a file resolved alone does.
            std::vector<std::wstring> inside;
            if (FolderExists(path)) {
                ListChanges(path, inside);
                std::erase_if(inside, [](const std::wstring& file) { return GetStatus(file.c_str()) != 15; });
            }
            const bool exists = FileExists(path) || FolderExists(path);
            if (!(exists ? ResolveFile(path) : ResolveMissingFile(path))) {
                WriteClientError();
                WriteSourceControlOutput(LoadSourceControlString(text::ResolveFailed), kLine);
                return m_texts.completesAfterFailure;
            }
            // The mended source is what the library holds from now on.
            if (exists)
                imported &= ImportIntoLibrary(path);
            for (const auto& file : inside)
                if (GetStatus(file.c_str()) != 15)
                    imported &= ImportIntoLibrary(file);
        }
        if (imported && m_texts.resolved)
            WriteSourceControlOutput(LoadSourceControlString(m_texts.resolved), kLine);
        return true;
    }

private:
    ResolveTexts m_texts;
};

struct RevertTexts {
    unsigned title, completion;
    int dialog;
    unsigned reverting, reverted, revertFailed;
};

// Throws away the changes of the ticked files; the libraries take the reverted sources back, and the workspace is
// opened again when its own files were reverted. Runs on the user-interface thread.
class RevertTask : public FileTask {
public:
    explicit RevertTask(const RevertTexts& texts) : m_texts(texts) {}

protected:
    unsigned TitleId() const override { return m_texts.title; }
    unsigned CompletionId() const override { return m_texts.completion; }
    int DialogId() const override { return m_texts.dialog; }
    bool ActOnWorker() const override { return false; }
    // Nothing ticked reverts nothing: the libraries are still brought in line, and the workspace is not reopened.
    bool GoesOnWithNothingTicked() const override { return true; }
    bool Ready() override
    {
        SelectionTask::Ready();
        m_reopen = false;
        m_workspace = false;
        m_target.clear();
        m_files.clear();
        m_folders.clear();
        return CheckNoOpenPainters(m_object);
    }
    std::vector<std::wstring> Collect() override
    {
        WriteSourceControlOutput(LoadSourceControlString(FindingId()), kLine);
        int kind = 0;
        std::vector<std::wstring> files;
        m_folders.clear();
        SplitSelection(m_item, m_object, files, m_folders, kind);
        std::wstring selected;
        const bool wholeWorkspace = !kind || (!files.empty() && IsKzlFile(files.front()));
        if (wholeWorkspace && IsWorkspaceItem(m_item) && GetSelectedItemPath(m_item, m_object, selected)) {
            m_workspace = m_reopen = true;
            ListChangesInto(m_workspaceFolder, files);
        } else if (wholeWorkspace && IsTargetItem(m_item) && GetSelectedItemPath(m_item, m_object, selected)
                   && CanRevert(selected)) {
            // A changed target file is the workspace's business: the whole workspace is looked at and reopened.
            m_target = selected;
            m_reopen = true;
            ListChangesInto(m_workspaceFolder, files);
        } else if (wholeWorkspace) {
            for (const auto& folder : m_folders)
                ListChangesInto(folder, files);
        } else {
            m_folders.clear();
            if (!files.empty() && !CanRevert(files.front()))
                files.clear();
        }
        std::vector<std::wstring> candidates;
        const auto offer = [&](const std::wstring& path) {
            if (!CanRevert(path) || GetStatus(path.c_str()) == 3
                || std::ranges::any_of(candidates,
                                       [&](const std::wstring& known) { return EqualsNoCase(known, path); }))
                return;
            candidates.push_back(path);
            if (EqualsNoCase(ExtensionOf(path), L".kzw") || EqualsNoCase(ExtensionOf(path), L".kzt"))
                m_reopen = true;
        };
        for (const std::vector<std::wstring>* list :
             std::initializer_list<const std::vector<std::wstring>*>{&files, &m_folders})
            for (const auto& path : *list)
                offer(path);
        m_files = files;
        return Offer(std::move(candidates));
    }
    bool Act() override
    {
        WriteSourceControlOutput(LoadSourceControlString(m_texts.reverting), kLine);
        bool result = true;
        for (const auto& path : m_chosen) {
            // A library file is never reverted: it follows its object sources. A ticked folder goes to the client
            // itself.
            if (IsKzlFile(path))
                continue;
            if (!RevertFile(path)) {
                WriteClientError();
                WriteSourceControlOutput(LoadSourceControlString(text::RevertFileFailed), kLine);
                result = false;
                continue;
            }
        }
        if (result)
            result = TakeBackIntoLibraries();
        if (m_reopen && !m_chosen.empty() && !ReopenWorkspace(m_item, m_object)) {
            WriteSourceControlOutput(LoadSourceControlString(text::ReopenWorkspaceFailedIn) + ReopenedPath() + L".",
                                     kLine);
            result = false;
        }
        // The failure stands: a reopened workspace does not make a failed revert a success.
        WriteSourceControlOutput(LoadSourceControlString(result ? m_texts.reverted : m_texts.revertFailed), kLine);
        return true;
    }

    // What a failed reopen names: the workspace folder, or for some providers the chosen item's file.
    virtual std::wstring ReopenedPath() { return m_workspaceFolder; }

private:
    void ListChangesInto(const std::wstring& folder, std::vector<std::wstring>& files)
    {
        std::vector<std::wstring> listed;
        if (!folder.empty() && ListChanges(folder, listed))
            files.insert(files.end(), listed.begin(), listed.end());
    }
    // The libraries of the workspace or the target are brought in line with their folders as a whole, so that an
    // object whose new source was reverted away leaves its library too; otherwise each reverted source is imported.
    bool TakeBackIntoLibraries()
    {
        if (m_workspace)
            return NotifyItemState(m_object, 1, GetWorkspacePath(m_item, m_object)) == 1;
        if (!m_target.empty())
            return NotifyItemState(m_object, 2, m_target) == 1;
        bool result = true;
        for (const auto& path : m_chosen)
            if (!IsKzlFile(path) && !FolderExists(path) && !ImportIntoLibrary(path)) {
                WriteSourceControlOutput(LoadSourceControlString(text::RevertImportFailed), kLine);
                result = false;
            }
        const std::wstring workspaceFolder = m_workspaceFolder;
        for (const auto& folder : m_folders)
            if (IsKzlSourceFolder(folder))
                result &= NotifyItemState(m_object, 3, LibraryPathOfSourceFolder(folder), workspaceFolder) == 1;
        return result;
    }

    RevertTexts m_texts;
    std::vector<std::wstring> m_files;
    std::vector<std::wstring> m_folders;
    std::wstring m_target;
    bool m_workspace = false;
    bool m_reopen = false;
};

} // namespace kz::scc
