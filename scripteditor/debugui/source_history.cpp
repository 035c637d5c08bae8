/*
 * Keeps the visited scripts in a shared list whose items are heap-allocated shared pointers. The
 * list knows nothing of their type, so whatever takes an item out must also delete it. Most
 * operations work through the list's single cursor and move it, even in const methods.
 */
#include "scripteditor/debugui/source_history.h"

namespace kz {
namespace {

constexpr int kMostEntries = 100;

HistoryEntry* EntryAt(void* item)
{
    return static_cast<HistoryEntry*>(item);
}

// Puts the list's cursor on the item that holds the visit; false when none does.
bool MoveTo(ItemList* list, const HistoryVisit* visit)
{
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
        if (EntryAt(item)->get() == visit)
            return true;
    }
    return false;
}

} // namespace

SourceHistory::~SourceHistory()
{
    Clear();
    shr_ListDestroy(m_entries);
}

SourceHistory::Added SourceHistory::Add(const SourceLocation& location)
{
    // Only the newest entry is compared: visiting A, B, A makes three entries. The line is not
    // compared, and the existing visit keeps its own.
    if (const auto* newest = EntryAt(shr_ListFirst(m_entries)); newest && (*newest)->IsInSameScript(location))
        return {*newest};
    auto* entry = new HistoryEntry(std::make_shared<HistoryVisit>(location));
    Added added{*entry, true};
    // The new visit goes before the newest, at the list's cursor.
    shr_ListFirst(m_entries);
    if (!shr_ListInsert(m_entries, entry)) {
        // The caller still gets a usable visit, but not as a new one, since the list does not hold
        // it.
        delete entry;
        added.isNew = false;
        return added;
    }
    // The 101st entry pushes out the oldest, which is handed to the caller.
    if (shr_ListCount(m_entries) > kMostEntries) {
        shr_ListLast(m_entries);
        std::unique_ptr<HistoryEntry> oldest(EntryAt(shr_ListRemoveCurrent(m_entries)));
        added.dropped = std::move(*oldest);
    }
    return added;
}

void SourceHistory::Clear()
{
    shr_ListFirst(m_entries);
    while (void* item = shr_ListRemoveCurrent(m_entries))
        delete EntryAt(item);
}

std::vector<HistoryEntry> SourceHistory::Entries() const
{
    std::vector<HistoryEntry> entries;
    for (void* item = shr_ListFirst(m_entries); item; item = shr_ListNext(m_entries))
        entries.push_back(*EntryAt(item));
    return entries;
}

HistoryEntry SourceHistory::Neighbour(const HistoryEntry& entry, int direction) const
{
    if (!entry || !MoveTo(m_entries, entry.get()))
        return nullptr;
    // Steps from the entry on which MoveTo left the cursor.
    void* neighbour = direction < 0 ? shr_ListPrev(m_entries) : shr_ListNext(m_entries);
    return neighbour ? *EntryAt(neighbour) : nullptr;
}

} // namespace kz
