#include "scripteditor/debugui/source_history.h"

#include <algorithm>

namespace kz {

HistoryEntry SourceHistory::Add(const SourceLocation& location)
{
    constexpr size_t kMostEntries = 100;
    if (m_entries.empty() || !m_entries.front()->IsInSameScript(location))
        m_entries.push_front(std::make_shared<SourceLocation>(location));
    m_entries.resize(std::min(m_entries.size(), kMostEntries));
    return m_entries.front();
}

HistoryEntry SourceHistory::Neighbour(const HistoryEntry& entry, int direction) const
{
    const size_t position = std::ranges::find(m_entries, entry) - m_entries.begin();
    return position < m_entries.size() && position + direction < m_entries.size() ? m_entries[position + direction]
                                                                                  : nullptr;
}

} // namespace kz
