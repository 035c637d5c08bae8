/*
 * Checks the text of a condition one character at a time, without parsing it. Strings and names
 * are skipped whole, so brackets inside quotes do not count, while parentheses and square brackets
 * are tallied apart. The first fault found ends the walk and is returned; no value means that none
 * was found.
 */
#include "scripteditor/debugui/condition_check.h"

#include "scripteditor/debugui/resources.h"

namespace kz {
namespace {

bool IsOneOf(wchar_t character, std::wstring_view characters)
{
    return characters.find(character) != characters.npos;
}

bool ContinuesName(wchar_t character)
{
    return IsCharAlphaNumericW(character) || IsOneOf(character, L"-_$#%");
}

// A name cannot begin within a number.
bool StartsNameInNumber(wchar_t character)
{
    return IsCharAlphaW(character) || IsOneOf(character, L"_$#%");
}

// From the opening quote to the closing one; past the end when there is none.
size_t SkipString(std::wstring_view text, size_t index)
{
    const wchar_t quote = text[index];
    // A tilde skips the character after it: in "a~"b" the quote at index 3 does not close the
    // string, the one at index 5 does.
    while (++index < text.size() && text[index] != quote)
        index += text[index] == L'~';
    return index;
}

} // namespace

std::optional<ConditionFault> CheckCondition(std::wstring_view text)
{
    int parentheses = 0;
    int brackets = 0;
    // A closing mark with nothing open ends the loop at once: ")(" stops at -1 and is a fault,
    // though its sum would be 0.
    for (size_t i = 0; i < text.size() && parentheses >= 0 && brackets >= 0; ++i) {
        const wchar_t character = text[i];
        parentheses += (character == L'(') - (character == L')');
        brackets += (character == L'[') - (character == L']');
        const auto next = [&] { return i + 1 < text.size() ? text[i + 1] : L'\0'; };
        if (IsOneOf(character, L"\"'")) {
            i = SkipString(text, i);
            if (i >= text.size())
                return ConditionFault{text::UnclosedString};
        } else if (IsCharAlphaW(character)) {
            while (ContinuesName(next()))
                ++i;
        } else if (iswdigit(character)) {
            if (StartsNameInNumber(next()))
                return ConditionFault{text::NameInNumber};
        } else if (!IsOneOf(character, L" \t\r\n()[],:<>=+-*/^")) {
            return ConditionFault{text::ConditionCharacter, character};
        }
    }
    if (parentheses != 0 && brackets >= 0)
        return ConditionFault{text::ConditionParentheses};
    return brackets != 0 ? std::optional(ConditionFault{text::ConditionBrackets}) : std::nullopt;
}

} // namespace kz
