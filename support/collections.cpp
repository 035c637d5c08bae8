#include "support/collections.h"

#include "support/string_ptr.h"

namespace kz {

ComPtr<IKZ_List> MakeList()
{
    ComPtr<IKZ_List> list;
    shr_StrListCreate(list.GetAddressOf());
    return list;
}

ComPtr<IKZ_Collection> MakeCollection()
{
    ComPtr<IKZ_Collection> collection;
    shr_PropBagCreate(collection::UrlKeys, collection::UrlKeysFlags, collection.GetAddressOf());
    return collection;
}

std::optional<std::wstring> FindText(IKZ_Collection* collection, const wchar_t* key)
{
    ComPtr<IUnknown> item;
    if (!collection || FAILED(collection->FindByText(key, item.GetAddressOf())))
        return std::nullopt;
    return std::wstring(TextOf(QueryAs<IKZ_String>(item).Get()));
}

HRESULT PutText(IKZ_Collection* collection, std::wstring_view key, std::wstring_view text)
{
    return collection->Add(KZStringPtr(key), KZStringPtr(text).Get());
}

std::optional<UrlKeys> ParseUrl(std::wstring_view url)
{
    ComPtr<IKZ_Collection> collection;
    ComPtr<IEnumUnknown> names;
    if (FAILED(shr_UrlParse(KZStringPtr(url), collection.GetAddressOf()))
        || FAILED(collection->EnumerateKeys(names.GetAddressOf())))
        return std::nullopt;

    UrlKeys keys;
    for (const auto& name : ItemsOf<IKZ_String>(names.Get())) {
        const std::wstring key(TextOf(name.Get()));
        keys[key] = FindText(collection.Get(), key.c_str()).value_or(L"");
    }
    return keys;
}

std::wstring FormatUrl(const UrlKeys& keys)
{
    const auto collection = MakeCollection();
    for (const auto& [key, text] : keys)
        PutText(collection.Get(), key, text);
    KZStringPtr url;
    shr_UrlFormat(collection.Get(), url.Out());
    return url.ToString();
}

} // namespace kz
