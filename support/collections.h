#pragma once

// The shared lists, collections and URLs as standard containers.

#include "kz/shared/collections.h"
#include "kz/shared/item_list.h"
#include "support/com_object.h"
#include "support/text.h"

#include <map>
#include <optional>
#include <vector>

namespace kz {

// The remaining items that have the interface.
template <typename Interface>
std::vector<ComPtr<Interface>> ItemsOf(IEnumUnknown* items)
{
    std::vector<ComPtr<Interface>> result;
    ComPtr<IUnknown> item;
    while (items && items->Next(1, item.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        if (auto typed = QueryAs<Interface>(item))
            result.push_back(std::move(typed));
    }
    return result;
}

// The items of a heap list in order, as the type its owner put in. The walk moves the list's cursor.
template <typename Item>
std::vector<Item*> ListItems(ItemList* list)
{
    std::vector<Item*> items;
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        items.push_back(static_cast<Item*>(item));
    return items;
}

template <typename Interface>
std::vector<ComPtr<Interface>> ItemsOf(IKZ_List* list)
{
    ComPtr<IEnumUnknown> items;
    if (list)
        list->Enumerate(items.GetAddressOf());
    return ItemsOf<Interface>(items.Get());
}

ComPtr<IKZ_List> MakeList();
ComPtr<IKZ_Collection> MakeCollection();

// For collections of string objects.
std::optional<std::wstring> FindText(IKZ_Collection* collection, const wchar_t* key);
HRESULT PutText(IKZ_Collection* collection, std::wstring_view key, std::wstring_view text);

// The keys of an entry URL, with "service" and "path".
using UrlKeys = std::map<std::wstring, std::wstring, LessNoCase>;
std::optional<UrlKeys> ParseUrl(std::wstring_view url);
// Empty without a "service".
std::wstring FormatUrl(const UrlKeys& keys);

} // namespace kz
