#pragma once

// The tree of files that a selection dialog shows: folders down from a root, each file below its folder, each
// node marked by its status and ticked to begin with.

#include "kz/sourcecontrol/library_manager.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace kz::scc {

void FreeFileTree(SccFileNode* node);
// Nothing when the root already holds a tree or the list is empty.
// A file's node carries the value that valueOf gives it, when one is given.
void BuildFileTree(const std::vector<std::wstring>& paths, const std::wstring& rootFolder, SccFileNode*& root,
                   const std::function<int32_t(const std::wstring&)>& valueOf = {});
// Depth first: the node, its children, then its following siblings.
void CollectCheckedPaths(std::vector<std::wstring>& paths, const SccFileNode* node);
// The same for a client that acts on a folder with all that lies below it: a ticked folder is collected only when
// nothing below it was unticked, so that an unticked file keeps its changes; its ticked files are collected still.
void CollectWhollyCheckedPaths(std::vector<std::wstring>& paths, const SccFileNode* node);

// What a task hands to the selection dialog.
class CTaskData final : public ISccTaskData {
public:
    ~CTaskData() { Reset(); }
    uint8_t KZ_CALL IsReady() override { return m_ready.load(); }
    SccFileNode* KZ_CALL GetFileTree() override { return m_tree; }
    void KZ_CALL SetReady(uint8_t ready) override { m_ready = ready; }
    void SetFileTree(SccFileNode* tree) { m_tree = tree; }
    void Reset();

private:
    std::atomic<uint8_t> m_ready{0};
    SccFileNode* m_tree = nullptr;
};

} // namespace kz::scc
