/*
 * Keeps a list whose order lies in one string, apart from the URLs, so that moving an entry to the
 * front rewrites no other URL. Each public operation starts from Order(), which cleans that string
 * in memory.
 */
#include "shell/tools/recent_list_store.h"

#include "support/text.h"

namespace kz::tools {
namespace {

constexpr wchar_t kOrderValue[] = L"MRUList";
constexpr std::wstring_view kSlots = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
static_assert(kSlots.size() == RecentListStore::kMostEntries);

} // namespace

RecentListStore::RecentListStore(Key key, int maximum)
    : m_key(std::move(key)), m_maximum(std::clamp(maximum, 1, kMostEntries))
{
}

std::vector<std::wstring> RecentListStore::Entries() const
{
    std::wstring order = Order();
    // With a maximum of 2, the order "3A1" loses the value "1" and is stored as "3A".
    if (order.size() > m_maximum) {
        for (const wchar_t slot : order.substr(m_maximum))
            m_key.DeleteValue({&slot, 1});
        m_key.SetText(kOrderValue, order.erase(m_maximum));
    }
    std::vector<std::wstring> urls;
    for (const wchar_t slot : order)
        urls.push_back(Url(slot));
    return urls;
}

void RecentListStore::AddEntry(const std::wstring& url) const
{
    std::wstring order = Order();
    size_t reused = Find(order, url);
    if (reused == order.npos && order.size() >= m_maximum)
        reused = order.size() - 1;

    // A free slot exists here: the order has distinct slots and is shorter than m_maximum, which
    // is at most 36. A new URL turns "201" into "3201", or into "120" if the maximum is 3 and slot
    // 1 is overwritten.
    const wchar_t slot = reused != order.npos ? order[reused] : kSlots[kSlots.find_first_not_of(order)];
    std::erase(order, slot);
    m_key.SetText({&slot, 1}, url);
    m_key.SetText(kOrderValue, slot + order);
}

void RecentListStore::RemoveEntry(const std::wstring& url) const
{
    std::wstring order = Order();
    const size_t found = Find(order, url);
    if (found == order.npos)
        return;
    const wchar_t slot = order[found];
    // The order is written first, so that it does not name a value already deleted.
    m_key.SetText(kOrderValue, order.erase(found, 1));
    m_key.DeleteValue({&slot, 1});
}

std::wstring RecentListStore::Order() const
{
    std::wstring order;
    for (const wchar_t slot : m_key.Text(kOrderValue).value_or(L"")) {
        // Foreign characters and repeats are dropped; AddEntry() relies on this when it looks for
        // a free slot.
        if (kSlots.find(slot) != kSlots.npos && order.find(slot) == order.npos)
            order += slot;
    }
    return order;
}

std::wstring RecentListStore::Url(wchar_t slot) const
{
    return m_key.Text({&slot, 1}).value_or(L"");
}

size_t RecentListStore::Find(const std::wstring& order, const std::wstring& url) const
{
    const auto found = std::ranges::find_if(order, [&](wchar_t slot) { return EqualsNoCase(Url(slot), url); });
    return found == order.end() ? order.npos : found - order.begin();
}

} // namespace kz::tools
