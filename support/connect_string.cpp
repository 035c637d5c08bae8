#include "support/connect_string.h"

#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr const wchar_t* kSecretKeys[] = {L"PWD",         L"Password",  L"LogPass", L"LogPassword", L"DatabasePassword",
                                          L"DS_Password", L"DBPassword"};

} // namespace

std::vector<ConnectPair> SplitConnectString(std::wstring_view text)
{
    std::vector<ConnectPair> pairs;
    size_t at = 0;
    while (at < text.size()) {
        const size_t equals = text.find(L'=', at);
        if (equals == std::wstring_view::npos)
            break;
        // A part without "=" names nothing; the key after it starts at the next part, not before the ";".
        if (const size_t separator = text.find(L';', at); separator < equals) {
            at = separator + 1;
            continue;
        }
        const size_t start = at;
        ConnectPair pair{std::wstring(Trim(text.substr(at, equals - at))), {}, {}};
        at = equals + 1;
        while (at < text.size() && text[at] == L' ')
            ++at;
        if (at < text.size() && text[at] == L'{') {
            for (++at; at < text.size(); ++at) {
                if (text[at] == L'}') {
                    if (at + 1 < text.size() && text[at + 1] == L'}') {
                        pair.value += L'}';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                pair.value += text[at];
            }
        } else {
            const size_t end = text.find(L';', at);
            pair.value = Trim(text.substr(at, end == std::wstring_view::npos ? std::wstring_view::npos : end - at));
        }
        const size_t end = std::min(text.find(L';', at), text.size());
        pair.written = text.substr(start, end - start);
        at = end < text.size() ? end + 1 : end;
        if (!pair.key.empty())
            pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::wstring ConnectValue(std::wstring_view value)
{
    if (value.find_first_of(L";{}") == std::wstring_view::npos && Trim(value).size() == value.size())
        return std::wstring(value);
    return L"{" + ReplaceAll(value, L"}", L"}}") + L"}";
}

std::wstring JoinConnectString(const std::vector<ConnectPair>& pairs)
{
    std::wstring text;
    for (const ConnectPair& pair : pairs)
        text += pair.key + L"=" + ConnectValue(pair.value) + L";";
    return text;
}

std::span<const wchar_t* const> SecretKeys()
{
    return kSecretKeys;
}

bool IsSecretKey(std::wstring_view key)
{
    key = Trim(key);
    return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys),
                       [key](const wchar_t* secret) { return EqualsNoCase(key, secret); });
}

std::wstring WithoutSecrets(std::wstring_view connectString)
{
    std::vector<ConnectPair> pairs = SplitConnectString(connectString);
    const auto secret = [](const ConnectPair& pair) { return IsSecretKey(pair.key); };
    if (std::none_of(pairs.begin(), pairs.end(), secret))
        return std::wstring(connectString);
    std::erase_if(pairs, secret);
    std::wstring text;
    for (const ConnectPair& pair : pairs)
        text += (text.empty() ? L"" : L";") + pair.written;
    if (!text.empty() && Trim(connectString).ends_with(L';'))
        text += L";";
    return text;
}

std::wstring ConnectStringValue(std::wstring_view connectString, std::wstring_view key)
{
    for (const ConnectPair& pair : SplitConnectString(connectString)) {
        if (EqualsNoCase(pair.key, key))
            return pair.value;
    }
    return L"";
}

std::wstring SecretOf(std::wstring_view connectString)
{
    const std::vector<ConnectPair> pairs = SplitConnectString(connectString);
    for (const bool password : {true, false}) {
        for (const ConnectPair& pair : pairs) {
            const bool isPassword = EqualsNoCase(pair.key, L"PWD") || EqualsNoCase(pair.key, L"Password");
            if (IsSecretKey(pair.key) && isPassword == password)
                return pair.value;
        }
    }
    return L"";
}

} // namespace kz
