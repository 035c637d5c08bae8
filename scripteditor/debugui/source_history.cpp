#include "scripteditor/debugui/source_history.h"

#include <algorithm>

namespace kz {

SourceHistory::Added SourceHistory::Add(const SourceLocation& location)
{
    constexpr size_t kMostEntries = 100;
    if (!m_entries.empty() && m_entries.front()->IsInSameScript(location))
        return {m_entries.front()};
    m_entries.push_front(std::make_shared<HistoryVisit>(location));
    Added added{m_entries.front(), true};
    if (m_entries.size() > kMostEntries) {
        added.dropped = std::move(m_entries.back());
        m_entries.pop_back();
    }
    return added;
}

HistoryEntry SourceHistory::Neighbour(const HistoryEntry& entry, int direction) const
{
    const size_t position = std::ranges::find(m_entries, entry) - m_entries.begin();
    return position < m_entries.size() && position + direction < m_entries.size() ? m_entries[position + direction]
                                                                                  : nullptr;
}

} // namespace kz
