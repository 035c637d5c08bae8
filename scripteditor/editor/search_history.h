#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kz {

struct tagThis;

// The key below the product's own in which the search dialogs keep their texts and options.
constexpr wchar_t kSearchKey[] = L"Search";

// The recent texts of a combo box, newest first, kept in the registry under a prefix and a number.
class SearchHistory {
public:
    SearchHistory(tagThis* context, HWND combo, const wchar_t* prefix)
        : m_context(context), m_combo(combo), m_prefix(prefix)
    {
    }

    void Load() const;
    // The text of the box, at most that long, which goes to the top of its list when it is new there, and when the
    // list is ordered by the last use of its texts.
    std::wstring TakeText(size_t longest, bool byLastUse) const;
    void Save() const;

private:
    std::wstring ValueName(int index) const { return m_prefix + std::to_wstring(index + 1); }
    // The values that hold this history, whatever their numbers.
    std::vector<std::wstring> OwnValueNames() const;
    int Count() const;
    int IndexOf(const std::wstring& text) const;

    tagThis* m_context;
    HWND m_combo;
    std::wstring m_prefix;
};

} // namespace kz
