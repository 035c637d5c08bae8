/*
 * Turns a flat list of paths into a tree of folder and file nodes marked with their source control
 * status, and reads the ticked paths back out of it. BuildFileTree gathers folder nodes in a flat
 * list while it hangs files below them, and links the folders to one another only after the last
 * path. Nodes are joined by raw pointers, so whoever holds the root must release it through
 * FreeFileTree, as CTaskData does in Reset.
 */
#include "ide/sourcecontrol/Source/file_tree.h"

#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/file.h"
#include "support/path.h"

namespace kz::scc {
namespace {

int32_t DisplayOf(const std::wstring& path)
{
    switch (GetStatus(path.c_str())) {
    case 3: return SccFileNode::New;
    case 16: return SccFileNode::Deleted;
    case 1: return SccFileNode::Modified;
    case 15: return SccFileNode::Conflicted;
    default: return SccFileNode::Plain;
    }
}

// The node holds its path itself: a longer path than it holds gets no node, as it could not be named again.
bool FitsNode(const std::wstring& path)
{
    return path.size() < SccFileNode::kPathSize;
}

SccFileNode* MakeNode(const std::wstring& path, int32_t kind, int32_t display)
{
    // The braces zero the node, which ends the copied path with a zero and leaves the links null.
    // The copy has no bound of its own, so the path must have passed FitsNode; a parent folder is
    // shorter than its path and fits too.
    auto* node = new SccFileNode{};
    std::copy(path.begin(), path.end(), node->path);
    node->kind = kind;
    node->display = display;
    node->checked = 1;
    return node;
}

void AppendChild(SccFileNode* parent, SccFileNode* child)
{
    child->parent = parent;
    if (!parent->firstChild) {
        parent->firstChild = child;
        return;
    }
    SccFileNode* last = parent->firstChild;
    while (last->nextSibling)
        last = last->nextSibling;
    last->nextSibling = child;
    child->previousSibling = last;
}

// Covers the node, its following siblings and all below them. A null start gives true, so a ticked
// file or an empty ticked folder counts as wholly ticked.
bool AllChecked(const SccFileNode* node)
{
    for (; node; node = node->nextSibling)
        if (!node->checked || !AllChecked(node->firstChild))
            return false;
    return true;
}

SccFileNode* FindFolder(const std::vector<SccFileNode*>& folders, const std::wstring& path)
{
    for (auto* folder : folders)
        if (path == folder->path)
            return folder;
    return nullptr;
}

} // namespace

// Frees the node, all below it and its following siblings too, so cut nextSibling first to free
// one branch alone.
void FreeFileTree(SccFileNode* node)
{
    while (node) {
        SccFileNode* next = node->nextSibling;
        FreeFileTree(node->firstChild);
        delete node;
        node = next;
    }
}

void BuildFileTree(const std::vector<std::wstring>& paths, const std::wstring& rootFolder, SccFileNode*& root,
                   const std::function<int32_t(const std::wstring&)>& valueOf)
{
    if (root || paths.empty() || !FitsNode(rootFolder))
        return;
    std::vector<SccFileNode*> folders = {MakeNode(rootFolder, SccFileNode::Folder, SccFileNode::Plain)};
    const auto ensureFolder = [&](const std::wstring& path) {
        SccFileNode* found = FindFolder(folders, path);
        if (!found)
            folders.push_back(found = MakeNode(path, SccFileNode::Folder, DisplayOf(path)));
        return found;
    };
    for (const auto& path : paths) {
        if (!FitsNode(path))
            continue;
        const bool isFolder = FolderExists(path);
        // Climbs from the deepest folder that exists to just below the root. With root C:\w, the
        // file C:\w\a\b\x.txt gives nodes for C:\w\a\b and C:\w\a, and the climb stops at C:\w,
        // which is not longer than the root.
        for (std::wstring folder = isFolder ? path : ReduceToExistingDirectory(FolderOf(path));
             !folder.empty() && FolderExists(folder) && folder.size() > rootFolder.size();) {
            ensureFolder(folder);
            const std::wstring parent = FolderOf(folder);
            if (parent == folder)
                break;
            folder = parent;
        }
        if (isFolder) {
            ensureFolder(path);
            continue;
        }
        const std::wstring folder = ReduceToExistingDirectory(FolderOf(path));
        if (folder.empty())
            continue;
        SccFileNode* file = MakeNode(path, SccFileNode::File, DisplayOf(path));
        file->value = valueOf ? valueOf(path) : 0;
        AppendChild(ensureFolder(folder), file);
    }
    // A second pass, because a climb adds deeper folders before their parents: a parent may have
    // no node yet when its child gets one.
    for (auto* folder : folders) {
        const std::wstring parent = FolderOf(folder->path);
        if (SccFileNode* owner = FindFolder(folders, parent); owner && owner != folder)
            AppendChild(owner, folder);
    }
    // Folders outside the root cannot be reached from it: they go at once, with what lies in them.
    for (size_t i = 1; i < folders.size(); ++i)
        if (!folders[i]->parent) {
            folders[i]->nextSibling = nullptr;
            FreeFileTree(folders[i]);
        }
    root = folders.front();
}

void CollectCheckedPaths(std::vector<std::wstring>& paths, const SccFileNode* node)
{
    for (; node; node = node->nextSibling) {
        if (node->checked)
            paths.push_back(node->path);
        CollectCheckedPaths(paths, node->firstChild);
    }
}

void CollectWhollyCheckedPaths(std::vector<std::wstring>& paths, const SccFileNode* node)
{
    for (; node; node = node->nextSibling) {
        if (node->checked && AllChecked(node->firstChild))
            paths.push_back(node->path);
        CollectWhollyCheckedPaths(paths, node->firstChild);
    }
}

void CTaskData::Reset()
{
    m_ready = 0;
    // The member is emptied before the nodes go, so a further Reset, such as the destructor's,
    // frees nothing twice.
    FreeFileTree(std::exchange(m_tree, nullptr));
}

} // namespace kz::scc
