#pragma once

#include "kz/runtime/types.h"
#include "kz/shared/item_list.h"

#include <memory>
#include <vector>

namespace kz {

struct Heap;
struct tagThis;

struct SourceLocation {
    ClassHandle owner;
    ScriptIndex script = kNoScript;
    int line = 0; // from 1; 0 for the script as a whole
    // The target whose script it is; null for the one that the views work in.
    tagThis* context = nullptr;

    bool IsInSameScript(const SourceLocation& other) const { return owner == other.owner && script == other.script; }
};

// A visit to a script. Its line is where the caret was left. The source views count how many of them show it: the one
// in use, and the others. A source view may go on showing one that has dropped out of the history.
struct HistoryVisit : SourceLocation, std::enable_shared_from_this<HistoryVisit> {
    explicit HistoryVisit(const SourceLocation& location) : SourceLocation(location) {}

    int shownByCurrent = 0;
    int shownByOthers = 0;
};
using HistoryEntry = std::shared_ptr<HistoryVisit>;

// The scripts that the source views have shown, newest first, in a shared list on the session's heap. Each item is a
// reference of the history's own to its visit.
class SourceHistory {
public:
    struct Added {
        HistoryEntry entry;
        bool isNew = false;
        HistoryEntry dropped; // the oldest, when the history was full
    };

    explicit SourceHistory(Heap* heap) : m_entries(shr_ListCreate(heap, 0)) {}
    SourceHistory(const SourceHistory&) = delete;
    SourceHistory& operator=(const SourceHistory&) = delete;
    ~SourceHistory();

    // A further visit to the newest entry's script is that entry again.
    Added Add(const SourceLocation& location);
    void Clear();

    std::vector<HistoryEntry> Entries() const;
    // -1 is the newer neighbour and 1 the older; null when there is none.
    HistoryEntry Neighbour(const HistoryEntry& entry, int direction) const;

private:
    ItemList* m_entries;
};

} // namespace kz
