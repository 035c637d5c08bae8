/*
 * Brings a function's prototype into one form, so that different ways of writing the same name and
 * argument types give the same text. A state machine copies the name, the type words and the
 * punctuation of the argument list, and reads the rest just to check it. "of_add(readonly integer
 * ai_a, string as_b[]) returns long" becomes "of_add(int,string[)". Letter case is kept except
 * where an alias replaces a word, so signatures still have to be compared without regard to case.
 */
#include "scripteditor/breakpoints/signature.h"

#include "kz/scripteditor/source_mapping.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// Compared with the whole word and applied once: unsignedint and unsignedinteger both become uint,
// while ulong becomes unsignedlong.
constexpr std::pair<std::wstring_view, std::wstring_view> kTypeAliases[] = {
    {L"character", L"char"},       {L"decimal", L"dec"},      {L"integer", L"int"},
    {L"unsignedinteger", L"uint"}, {L"unsignedint", L"uint"}, {L"ulong", L"unsignedlong"},
};

// Where the reader stands in the prototype.
enum class At {
    BeforeName,
    Name,
    AfterName,
    BeforeArgument,
    Type,
    AfterType,
    Precision,
    BeforeArgumentName,
    ArgumentName,
    AfterArgumentName,
    Bounds,
    AfterArgument,
    AfterArguments,
    BeforeReturnType,
    ReturnType,
    End,
};

bool IsLetter(wchar_t c)
{
    return IsCharAlphaW(c) != FALSE;
}

// The runtime names a nested type with "`" (w_main`s_point), so an argument of such a type has it in its type word.
bool IsWordCharacter(wchar_t c)
{
    return IsCharAlphaNumericW(c) || wcschr(L"-_$#%`", c);
}

// Digits occur here in precision and bounds, which are checked but not copied.
bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The type word that ends at the end of the signature: an alias is replaced, "readonly" and "ref" are dropped.
// True when the word was a type.
bool SettleTypeWord(std::wstring& signature, size_t start)
{
    const std::wstring_view word = std::wstring_view(signature).substr(start);
    if (EqualsNoCase(word, L"readonly") || EqualsNoCase(word, L"ref")) {
        // The caller goes back to BeforeArgument, so the next word is taken as the type: "readonly
        // string" leaves "string".
        signature.resize(start);
        return false;
    }
    const auto* alias = std::ranges::find_if(kTypeAliases, [&](auto& row) { return EqualsNoCase(row.first, word); });
    if (alias != std::end(kTypeAliases))
        signature.replace(start, std::wstring::npos, alias->second);
    return true;
}

// Judges a prototype that ran out of characters. The states that give 0 lie behind the closed
// argument list. "of_add" ends in Name and lacks its arguments; "of_add(int" ends in Type and
// lacks the parenthesis.
TextId ErrorAtEnd(At state)
{
    switch (state) {
    case At::BeforeName: return mapping_error::NameExpected;
    case At::Name:
    case At::AfterName: return mapping_error::ArgumentsExpected;
    case At::Bounds: return mapping_error::UnmatchedBrackets;
    case At::AfterArguments:
    case At::BeforeReturnType:
    case At::ReturnType:
    case At::End: return 0;
    default: return mapping_error::UnmatchedParentheses;
    }
}

} // namespace

// Reads the prototype one character at a time; each state takes the characters it expects, and one that no state
// expects ends the reading. A character that ends a part is read again by the next state.
std::optional<std::wstring> NormalizeSignature(std::wstring_view prototype, TextId& error)
{
    constexpr std::wstring_view kReturns = L"returns";
    std::wstring signature;
    // An index into the signature, not into the prototype: where the current type word begins.
    size_t typeStart = 0;
    At state = At::BeforeName;
    // The loop does not advance by itself. A branch either moves i or changes the state; one that
    // did neither would never end.
    for (size_t i = 0; i < prototype.size();) {
        const wchar_t c = prototype[i];
        const bool blank = c == L' ';
        bool unexpected = false;
        switch (state) {
        case At::BeforeName:
            if (IsLetter(c) || c == L'_') {
                signature += c;
                state = At::Name;
            } else {
                unexpected = !blank;
            }
            ++i;
            break;
        case At::Name:
            if (IsWordCharacter(c)) {
                signature += c;
                ++i;
            } else {
                state = At::AfterName;
            }
            break;
        case At::AfterName:
            if (c == L'(') {
                signature += c;
                state = At::BeforeArgument;
            } else {
                unexpected = !blank;
            }
            ++i;
            break;
        case At::BeforeArgument:
            if (IsLetter(c)) {
                typeStart = signature.size();
                signature += c;
                state = At::Type;
                ++i;
            } else if (c == L')') {
                // Not consumed here: AfterArgument reads the parenthesis again and copies it,
                // which makes "of_add()" valid.
                state = At::AfterArgument;
            } else {
                unexpected = !blank;
                ++i;
            }
            break;
        case At::Type:
            if (IsWordCharacter(c)) {
                signature += c;
                ++i;
            } else {
                // The character that ended the word stays unread, since it may be the brace,
                // bracket, comma or parenthesis that a later state acts on.
                state = SettleTypeWord(signature, typeStart) ? At::AfterType : At::BeforeArgument;
            }
            break;
        case At::AfterType:
            if (c == L'{') {
                // The precision is left out of the signature: "dec{2} ad_sum" gives "dec", and so
                // does "decimal ad_sum".
                state = At::Precision;
                ++i;
            } else if (blank) {
                ++i;
            } else {
                state = At::BeforeArgumentName;
            }
            break;
        case At::Precision:
            if (c == L'}')
                state = At::BeforeArgumentName;
            else
                unexpected = !IsDigit(c) && !blank;
            ++i;
            break;
        case At::BeforeArgumentName:
            if (IsLetter(c) || c == L'_') {
                // The name is not copied, so prototypes that differ in argument names alone give
                // the same signature.
                state = At::ArgumentName;
                ++i;
            } else if (c == L'[') {
                // An array argument without a name: its bounds follow.
                signature += c;
                state = At::Bounds;
                ++i;
            } else if (blank) {
                ++i;
            } else {
                state = At::AfterArgumentName;
            }
            break;
        case At::ArgumentName:
            if (IsWordCharacter(c))
                ++i;
            else
                state = At::AfterArgumentName;
            break;
        case At::AfterArgumentName:
            if (c == L'[') {
                // The opening bracket alone marks an array. Bounds and closing bracket are not
                // copied, so "string as_b[10]" and "string[]" both give "string[".
                signature += c;
                state = At::Bounds;
                ++i;
            } else if (blank) {
                ++i;
            } else {
                state = At::AfterArgument;
            }
            break;
        case At::Bounds:
            if (c == L']')
                state = At::AfterArgument;
            else
                unexpected = !IsDigit(c) && !blank && c != L',';
            ++i;
            break;
        case At::AfterArgument:
            if (c == L',' || c == L')') {
                signature += c;
                state = c == L',' ? At::BeforeArgument : At::AfterArguments;
            } else {
                unexpected = !blank;
            }
            ++i;
            break;
        case At::AfterArguments:
            if (blank) {
                ++i;
            } else if (const size_t after = i + kReturns.size(); StartsWithNoCase(prototype.substr(i), kReturns)
                                                                 && after < prototype.size()
                                                                 && prototype[after] == L' ') {
                // Steps over the keyword and the blank that has to follow it; "returnslong" falls
                // to the branch below.
                i = after + 1;
                state = At::BeforeReturnType;
            } else {
                unexpected = true;
            }
            break;
        case At::BeforeReturnType:
            if (IsLetter(c)) {
                // The return type is read for its form and not copied, so functions that differ in
                // it alone have the same signature.
                state = At::ReturnType;
            } else if (blank && i + 1 == prototype.size()) {
                error = mapping_error::ReturnTypeExpected;
                return std::nullopt;
            } else {
                unexpected = !blank;
            }
            ++i;
            break;
        case At::ReturnType:
            if (IsWordCharacter(c))
                ++i;
            else
                state = At::End;
            break;
        case At::End:
            unexpected = !blank;
            ++i;
            break;
        }
        if (unexpected) {
            error = mapping_error::UnexpectedCharacter;
            return std::nullopt;
        }
    }
    // The text may end in the middle of a part, which no single character shows. error is written
    // on failure only; on success the caller's value stays.
    if (const TextId failure = ErrorAtEnd(state)) {
        error = failure;
        return std::nullopt;
    }
    return signature;
}

} // namespace kz
