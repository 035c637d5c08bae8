#include "painters/scriptviews/keywords.h"

#include "support/text.h"

#include <algorithm>
#include <span>

namespace kz {
namespace {

constexpr std::wstring_view kReservedWords[] = {L"alias",
                                                L"and",
                                                L"autoinstantiate",
                                                L"call",
                                                L"case",
                                                L"choose",
                                                L"commit",
                                                L"connect",
                                                L"constant",
                                                L"continue",
                                                L"create",
                                                L"cursor",
                                                L"declare",
                                                L"delete",
                                                L"descriptor",
                                                L"destroy",
                                                L"disconnect",
                                                L"do",
                                                L"dynamic",
                                                L"else",
                                                L"elseif",
                                                L"end",
                                                L"enumerated",
                                                L"event",
                                                L"execute",
                                                L"exit",
                                                L"external",
                                                L"false",
                                                L"fetch",
                                                L"first",
                                                L"for",
                                                L"forward",
                                                L"from",
                                                L"function",
                                                L"global",
                                                L"goto",
                                                L"halt",
                                                L"if",
                                                L"immediate",
                                                L"indirect",
                                                L"insert",
                                                L"into",
                                                L"intrinsic",
                                                L"is",
                                                L"last",
                                                L"library",
                                                L"loop",
                                                L"next",
                                                L"not",
                                                L"of",
                                                L"on",
                                                L"or",
                                                L"parent",
                                                L"prepare",
                                                L"prior",
                                                L"private",
                                                L"privateread",
                                                L"privatewrite",
                                                L"procedure",
                                                L"protected",
                                                L"protectedread",
                                                L"protectedwrite",
                                                L"prototypes",
                                                L"public",
                                                L"readonly",
                                                L"ref",
                                                L"return",
                                                L"rollback",
                                                L"rpcfunc",
                                                L"select",
                                                L"selectblob",
                                                L"shared",
                                                L"static",
                                                L"step",
                                                L"subroutine",
                                                L"super",
                                                L"system",
                                                L"systemread",
                                                L"systemwrite",
                                                L"then",
                                                L"this",
                                                L"to",
                                                L"trigger",
                                                L"true",
                                                L"type",
                                                L"until",
                                                L"updateblob",
                                                L"using",
                                                L"variables",
                                                L"while",
                                                L"with",
                                                L"within",
                                                L"_debug",
                                                L"progma_pack"};

constexpr std::wstring_view kCallAndAccessWords[] = {L"value",     L"reference", L"readonly", L"public",   L"private",
                                                     L"protected", L"dynamic",   L"event",    L"function", L"post",
                                                     L"static",    L"trigger",   L"null"};

bool IsOneOf(std::wstring_view word, std::span<const std::wstring_view> words)
{
    return std::ranges::any_of(words, [word](std::wstring_view candidate) {
        return candidate.size() == word.size() && EqualsNoCase(candidate, word);
    });
}

} // namespace

bool IsKeyword(std::wstring_view word)
{
    return IsOneOf(word, kReservedWords) || IsOneOf(word, kCallAndAccessWords);
}

bool IsPrototypeReservedWord(std::wstring_view word)
{
    return IsOneOf(word, kReservedWords) && !EqualsNoCase(word, L"create");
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
