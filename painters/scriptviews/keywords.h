#pragma once

#include <string_view>

// The fixed vocabulary of the Quillon language. Every lookup takes a whole word and ignores case.
namespace kz {

enum class Pronoun { None, This, Parent, Super };

// A reserved word, or one of the words that qualify a call or an access.
bool IsKeyword(std::wstring_view word);

// A word that cannot name a function or an event. "create" can: generated source declares it.
bool IsPrototypeReservedWord(std::wstring_view word);

Pronoun LookupPronoun(std::wstring_view word);

} // namespace kz
