#pragma once

// Connect strings as ODBC reads them, "Key=value;Key={va;lue}": keys are taken without the spaces around them, a
// braced value holds what would end it (a "}" in it doubled), a plain one ends at the next ";". And the keys whose
// values are secrets, so that every text that is shown, traced or stored can leave them out.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct ConnectPair {
    std::wstring key;
    std::wstring value;
    std::wstring written; // the pair as the text has it, without the ";" after it
};

std::vector<ConnectPair> SplitConnectString(std::wstring_view text);
// "Key=value;" for each pair, a value braced when it holds what would end it.
std::wstring JoinConnectString(const std::vector<ConnectPair>& pairs);
std::wstring ConnectValue(std::wstring_view value);
// The value of the first pair of the key, in any case; empty when there is none.
std::wstring ConnectStringValue(std::wstring_view connectString, std::wstring_view key);

// PWD, Password, LogPass and the other password keys of the product's drivers, in any case.
bool IsSecretKey(std::wstring_view key);
std::span<const wchar_t* const> SecretKeys();
// The text without its secret pairs; the others stay as they are written.
std::wstring WithoutSecrets(std::wstring_view connectString);
// The value of the first secret key (PWD or Password before the others), or empty.
std::wstring SecretOf(std::wstring_view connectString);

} // namespace kz
