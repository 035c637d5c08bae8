#include "scripteditor/breakpoints/signature.h"

#include "kz/scripteditor/source_mapping.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr std::pair<std::wstring_view, std::wstring_view> kTypeAliases[] = {
    {L"character", L"char"},       {L"decimal", L"dec"},      {L"integer", L"int"},
    {L"unsignedinteger", L"uint"}, {L"unsignedint", L"uint"}, {L"ulong", L"unsignedlong"},
};

class SignatureReader {
public:
    explicit SignatureReader(std::wstring_view text) : m_rest(text) {}

    // 0 when the whole text is a prototype.
    TextId Read()
    {
        m_signature = Word();
        if (m_signature.empty())
            return Failure(mapping_error::NameExpected);
        if (!Copy(L'('))
            return Failure(mapping_error::ArgumentsExpected);
        while (!Copy(L')')) {
            if (!m_signature.ends_with(L'(') && !Copy(L','))
                return Failure(mapping_error::UnmatchedParentheses);
            if (const TextId error = ReadArgument())
                return error;
        }
        return ReadReturns();
    }

    const std::wstring& Signature() const { return m_signature; }

private:
    TextId ReadArgument()
    {
        std::wstring_view type = Word();
        while (EqualsNoCase(type, L"ref") || EqualsNoCase(type, L"readonly"))
            type = Word();
        if (type.empty())
            return Failure(mapping_error::UnmatchedParentheses);
        const auto* alias =
            std::ranges::find_if(kTypeAliases, [&](auto& row) { return EqualsNoCase(row.first, type); });
        m_signature += alias != std::end(kTypeAliases) ? alias->second : type;

        if (Take(L'{') && !SkipThrough(L"0123456789 ", L'}'))
            return Failure(mapping_error::UnmatchedParentheses);
        Word();
        if (Copy(L'[') && !SkipThrough(L"0123456789 ,", L']'))
            return Failure(mapping_error::UnmatchedBrackets);
        return 0;
    }

    TextId ReadReturns()
    {
        constexpr std::wstring_view kReturns = L"returns ";
        if (AtEnd())
            return 0;
        if (!StartsWithNoCase(m_rest, kReturns))
            return mapping_error::UnexpectedCharacter;
        m_rest.remove_prefix(kReturns.size());
        if (Word().empty())
            return Failure(mapping_error::ReturnTypeExpected);
        return AtEnd() ? 0 : mapping_error::UnexpectedCharacter;
    }

    // A text that stops short has an error of its own.
    TextId Failure(TextId whenAtEnd) { return AtEnd() ? whenAtEnd : mapping_error::UnexpectedCharacter; }

    void Skip(std::wstring_view characters)
    {
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(characters), m_rest.size()));
    }

    bool AtEnd()
    {
        Skip(L" ");
        return m_rest.empty();
    }

    bool Take(wchar_t character)
    {
        const bool present = !AtEnd() && m_rest.front() == character;
        m_rest.remove_prefix(present);
        return present;
    }

    bool Copy(wchar_t character)
    {
        const bool present = Take(character);
        m_signature.append(present, character);
        return present;
    }

    bool SkipThrough(std::wstring_view allowed, wchar_t closing)
    {
        Skip(allowed);
        return Take(closing);
    }

    std::wstring_view Word()
    {
        if (AtEnd() || !(IsCharAlphaW(m_rest.front()) || m_rest.front() == L'_'))
            return {};
        const auto end =
            std::ranges::find_if_not(m_rest, [](wchar_t c) { return IsCharAlphaNumericW(c) || wcschr(L"-_$#%`", c); });
        const std::wstring_view word(m_rest.begin(), end);
        m_rest.remove_prefix(word.size());
        return word;
    }

    std::wstring_view m_rest;
    std::wstring m_signature;
};

} // namespace

std::optional<std::wstring> NormalizeSignature(std::wstring_view prototype, TextId& error)
{
    SignatureReader reader(prototype);
    if (const TextId failure = reader.Read()) {
        error = failure;
        return std::nullopt;
    }
    return reader.Signature();
}

} // namespace kz
