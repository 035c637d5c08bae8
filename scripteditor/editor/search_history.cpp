#include "scripteditor/editor/search_history.h"

#include "kz/shell/util.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

constexpr int kHistorySize = 16;
constexpr int kLongestNameList = 2048;

std::vector<std::wstring> ValueNames(tagThis* context)
{
    std::wstring list(kLongestNameList, L'\0');
    const int length = KZ_UtilGetRegStr(context, kSearchKey, nullptr, L"", list.data(), kLongestNameList);
    std::vector<std::wstring> names;
    for (const wchar_t* name = list.c_str(); name < list.c_str() + length && *name; name += wcslen(name) + 1)
        names.emplace_back(name);
    return names;
}

} // namespace

std::vector<std::wstring> SearchHistory::OwnValueNames() const
{
    std::vector<std::wstring> names = ValueNames(m_context);
    std::erase_if(names, [&](const std::wstring& name) { return !StartsWithNoCase(name, m_prefix); });
    return names;
}

int SearchHistory::Count() const
{
    return static_cast<int>(SendMessageW(m_combo, CB_GETCOUNT, 0, 0));
}

// CB_FINDSTRINGEXACT ignores case, which would swap the text of a case-sensitive search for another.
int SearchHistory::IndexOf(const std::wstring& text) const
{
    for (int index = 0; index < Count(); ++index) {
        if (ComboBoxText(m_combo, index) == text)
            return index;
    }
    return CB_ERR;
}

void SearchHistory::Load() const
{
    // By number, newest first: the registry may list the names in an order of its own rather than as they were written.
    for (int index = 0; index < kHistorySize; ++index) {
        const std::wstring text = RegistryText(m_context, kSearchKey, ValueName(index).c_str());
        if (!text.empty())
            SendMessageW(m_combo, CB_ADDSTRING, 0, AsParam(text.c_str()));
    }
    const std::wstring last = RegistryText(m_context, kSearchKey, (L"Last" + m_prefix).c_str());
    SendMessageW(m_combo, CB_SETCURSEL, std::max(IndexOf(last), 0), 0);
}

std::wstring SearchHistory::TakeText(size_t longest, bool byLastUse) const
{
    const std::wstring text = WindowText(m_combo).substr(0, longest);
    const int found = text.empty() ? CB_ERR : IndexOf(text);
    if (text.empty() || found == 0 || (found != CB_ERR && !byLastUse))
        return text;
    SendMessageW(m_combo, CB_DELETESTRING, found != CB_ERR ? found : kHistorySize - 1, 0);
    SendMessageW(m_combo, CB_INSERTSTRING, 0, AsParam(text.c_str()));
    SendMessageW(m_combo, CB_SETCURSEL, 0, 0);
    return text;
}

void SearchHistory::Save() const
{
    // What a longer list left behind is emptied, and skipped when the list is read.
    for (const std::wstring& name : OwnValueNames())
        KZ_UtilPutRegStr(m_context, kSearchKey, name.c_str(), L"");
    const int count = Count();
    for (int index = 0; index < count; ++index)
        KZ_UtilPutRegStr(m_context, kSearchKey, ValueName(index).c_str(), ComboBoxText(m_combo, index).c_str());
    if (count > 0)
        KZ_UtilPutRegStr(m_context, kSearchKey, (L"Last" + m_prefix).c_str(), WindowText(m_combo).c_str());
}

} // namespace kz
