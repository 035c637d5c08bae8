#pragma once

// The descriptions that a Ravelin control gives of its object, as texts of the caller's.

#include "kz/ravelin/control.h"
#include "support/text.h"

#include <string>
#include <vector>

namespace kz {

// A text that the control gave, which it frees; empty for none.
inline std::wstring RavelinTaken(wchar_t* answer)
{
    std::wstring text = answer ? answer : L"";
    rve_FreeString(answer);
    return text;
}

// The control's answer as it stands; empty when it gives none.
inline std::wstring RavelinDescribe(HWND control, const std::wstring& properties)
{
    return RavelinTaken(rve_Describe(control, properties.c_str()));
}

// The value of one property; empty as well when the control answers that it has none ("?" and why).
inline std::wstring RavelinValue(HWND control, const std::wstring& property)
{
    std::wstring text = RavelinDescribe(control, property);
    return text.starts_with(L'?') ? std::wstring() : text;
}

// "name D, #2 A" as the control's object keeps a sort order, each column followed by A or D. Empty, with the part in
// `wrong`, when a part names no column of the control or an order other than A or D.
inline std::wstring RavelinSortOrder(HWND control, std::wstring_view typed, std::wstring* wrong)
{
    const int columns = ParseInt(RavelinValue(control, L"ravelin.column.count")).value_or(0);
    std::vector<std::wstring> parts;
    for (const std::wstring& part : Split(typed, L',')) {
        std::vector<std::wstring> words;
        for (const std::wstring& word : Split(Trim(part), L' '))
            if (!word.empty())
                words.push_back(word);
        if (words.empty())
            continue;
        const bool numbered = words[0].starts_with(L'#');
        const int column = numbered ? ParseInt(std::wstring_view(words[0]).substr(1)).value_or(0)
                                    : rve_ColumnNumber(control, words[0].c_str());
        const bool direction =
            words.size() == 1 || (words.size() == 2 && (EqualsNoCase(words[1], L"A") || EqualsNoCase(words[1], L"D")));
        if (column < 1 || column > columns || !direction) {
            *wrong = std::wstring(Trim(part));
            return {};
        }
        parts.push_back(words[0] + L" " + (words.size() == 2 ? ToUpper(words[1]) : L"A"));
    }
    return Join(parts, L", ");
}

} // namespace kz
