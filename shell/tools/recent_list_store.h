#pragma once

#include "support/key.h"

namespace kz::tools {

// One most-recently-used list. Each URL lies in a value named by one character, and the value "MRUList" has those
// characters, newest first.
class RecentListStore {
public:
    static constexpr int kMostEntries = 36;

    // A null key is an empty list that cannot change.
    RecentListStore(Key key, int maximum);

    // Newest first. Those beyond the maximum are deleted.
    std::vector<std::wstring> Entries() const;
    void AddEntry(const std::wstring& url) const;
    void RemoveEntry(const std::wstring& url) const;

private:
    std::wstring Order() const;
    std::wstring Url(wchar_t slot) const;
    size_t Find(const std::wstring& order, const std::wstring& url) const;

    Key m_key;
    size_t m_maximum;
};

} // namespace kz::tools
