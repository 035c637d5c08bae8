#include "support/collections.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

constexpr wchar_t kService[] = L"service";
constexpr wchar_t kPath[] = L"path";

// Beside the URL's own separators, those of the stored records in which URLs are kept.
constexpr std::wstring_view kReserved = L"%?&=;";

std::wstring Escape(std::wstring_view text)
{
    std::wstring escaped;
    for (const wchar_t character : text) {
        if (character < L' ' || kReserved.find(character) != kReserved.npos)
            escaped += Format(L"%%%02X", character);
        else
            escaped += character;
    }
    return escaped;
}

std::wstring Unescape(std::wstring_view text)
{
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 2 < text.size() && iswxdigit(text[i + 1]) && iswxdigit(text[i + 2])) {
            plain += static_cast<wchar_t>(std::stoi(std::wstring(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Takes the text up to a separator, and the separator, off the front.
std::wstring_view TakeUntil(std::wstring_view& text, wchar_t separator)
{
    const std::wstring_view taken = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

bool IsServiceName(std::wstring_view name)
{
    return !name.empty() && name.find_first_of(L":?&=/\\") == name.npos;
}

} // namespace

KZ_API HRESULT shr_UrlParse(IKZ_String* url, IKZ_Collection** keys)
{
    KZ_RETURN_IF_FAILED(Answer(keys, nullptr));
    std::wstring_view rest = TextOf(url);
    if (rest.find(L':') == rest.npos)
        return E_INVALIDARG;
    const std::wstring_view service = TakeUntil(rest, L':');
    if (!IsServiceName(service))
        return E_INVALIDARG;
    if (rest.starts_with(L"//"))
        rest.remove_prefix(2);

    const auto collection = MakeCollection();
    PutText(collection.Get(), kService, service);
    if (const std::wstring_view path = TakeUntil(rest, L'?'); !path.empty())
        PutText(collection.Get(), kPath, Unescape(path));
    while (!rest.empty()) {
        std::wstring_view pair = TakeUntil(rest, L'&');
        if (const std::wstring_view name = TakeUntil(pair, L'='); !name.empty())
            PutText(collection.Get(), Unescape(name), Unescape(pair));
    }
    return HandOut(collection.Get(), keys);
}

KZ_API HRESULT shr_UrlFormat(IKZ_Collection* keys, IKZ_String** url)
{
    KZ_RETURN_IF_FAILED(Answer(url, nullptr));
    const auto service = FindText(keys, kService);
    if (!service || !IsServiceName(*service))
        return E_INVALIDARG;

    // Sorted, so that one entry has one URL however its keys were collected.
    UrlKeys query;
    ComPtr<IEnumUnknown> names;
    KZ_RETURN_IF_FAILED(keys->EnumerateKeys(names.GetAddressOf()));
    for (const auto& name : ItemsOf<IKZ_String>(names.Get()))
        query.emplace(TextOf(name.Get()), *FindText(keys, TextOf(name.Get()).data()));
    query.erase(kService);
    query.erase(kPath);

    std::wstring text = *service + L"://" + Escape(FindText(keys, kPath).value_or(L""));
    wchar_t separator = L'?';
    for (const auto& [name, value] : query)
        text += std::exchange(separator, L'&') + Escape(name) + L'=' + Escape(value);
    return ReturnText(text, url);
}

} // namespace kz
