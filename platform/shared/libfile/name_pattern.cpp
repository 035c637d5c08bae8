/*
 * Matches a name against a small regular expression by backtracking. The pattern is cut into terms
 * that stand for one character each, and it is tried at every start in the name unless it begins
 * with ^. Characters are case-folded before they are compared.
 */
#include "platform/shared/libfile/name_pattern.h"

#include "support/text.h"

namespace kz::libfile {
namespace {

// The length of the pattern's first term, the part that stands for one character.
size_t TermLength(std::wstring_view pattern)
{
    if (pattern.front() == L'\\' && pattern.size() > 1)
        return 2;
    // A ] right after [ belongs to the set, so []a] is one term of four characters; a [ that is
    // never closed stands for itself.
    const size_t close = pattern.front() == L'[' ? pattern.find(L']', 2) : pattern.npos;
    return close == pattern.npos ? 1 : close + 1;
}

bool SetContains(std::wstring_view set, wchar_t character)
{
    for (size_t i = 0; i < set.size(); ++i) {
        const wchar_t low = FoldCase(set[i]);
        // A hyphen makes a range only between two characters: in a- it is an ordinary member.
        const bool isRange = i + 2 < set.size() && set[i + 1] == L'-';
        const wchar_t high = isRange ? FoldCase(set[i += 2]) : low;
        if (character >= low && character <= high)
            return true;
    }
    return false;
}

bool TermMatches(std::wstring_view term, wchar_t character)
{
    character = FoldCase(character);
    if (term.size() <= 2)
        return term == L"." || FoldCase(term.back()) == character;
    const std::wstring_view set = term.substr(1, term.size() - 2);
    return set.starts_with(L'^') ? !SetContains(set.substr(1), character) : SetContains(set, character);
}

bool MatchesAtStart(std::wstring_view text, std::wstring_view pattern)
{
    if (pattern.empty() || pattern == L"$")
        return pattern.empty() || text.empty();

    const std::wstring_view term = pattern.substr(0, TermLength(pattern));
    pattern.remove_prefix(term.size());
    const auto takeOne = [&] {
        const bool taken = !text.empty() && TermMatches(term, text.front());
        text.remove_prefix(taken);
        return taken;
    };
    if (!pattern.starts_with(L'*'))
        return takeOne() && MatchesAtStart(text, pattern);
    // Tries the shortest repetition first: for a*ab on aab, taking no a fails and taking one
    // succeeds.
    do {
        if (MatchesAtStart(text, pattern.substr(1)))
            return true;
    } while (takeOne());
    return false;
}

} // namespace

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern)
{
    if (pattern.starts_with(L'^'))
        return MatchesAtStart(name, pattern.substr(1));
    // The empty rest behind the last character is a start too, so a bare $ matches.
    for (size_t start = 0; start <= name.size(); ++start) {
        if (MatchesAtStart(name.substr(start), pattern))
            return true;
    }
    return false;
}

} // namespace kz::libfile
