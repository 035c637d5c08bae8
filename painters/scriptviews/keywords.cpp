#include "painters/scriptviews/keywords.h"

#include "kz/compiler/keywords.h"
#include "support/text.h"

#include <algorithm>
#include <span>

namespace kz {
namespace {

bool IsOneOf(std::wstring_view word, std::span<const wchar_t* const> words)
{
    return std::ranges::any_of(words, [word](std::wstring_view candidate) {
        return candidate.size() == word.size() && EqualsNoCase(candidate, word);
    });
}

} // namespace

bool IsKeyword(std::wstring_view word)
{
    return IsOneOf(word, quillon::kReservedWords) || IsOneOf(word, quillon::kCallAndAccessWords);
}

bool IsPrototypeReservedWord(std::wstring_view word)
{
    return IsOneOf(word, quillon::kReservedWords) && !EqualsNoCase(word, L"create");
}

Pronoun LookupPronoun(std::wstring_view word)
{
    if (EqualsNoCase(word, L"this"))
        return Pronoun::This;
    if (EqualsNoCase(word, L"parent"))
        return Pronoun::Parent;
    return EqualsNoCase(word, L"super") ? Pronoun::Super : Pronoun::None;
}

} // namespace kz
