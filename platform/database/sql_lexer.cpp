/*
 * Cuts a statement text into tokens in one pass from left to right and answers simple questions
 * about those tokens. A token holds offsets and no characters, so the helpers that read its
 * characters need the very text that was lexed. Lex tries the forms in a fixed order: quotes,
 * numbers, host variables, names and last symbols. On a fault it marks the result as failed and
 * leaves the tokens read so far in it.
 */
#include "platform/database/sql_lexer.h"

#include "support/text.h"

#include <cwctype>

namespace kz::db::sql {
namespace {

constexpr std::wstring_view kLongSymbols[] = {L"<=", L">=", L"<>", L"!=", L"*=", L"=*", L"||", L"::"};

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'\v';
}

} // namespace

bool IsNameChar(wchar_t c)
{
    // Every character above 0x7F counts, so letters outside ASCII do not split a name, whatever
    // iswalnum says of them. Digits count too, so Lex has to test for a number before it tests for
    // a name.
    return c == L'_' || c == L'$' || c == L'#' || c == L'@' || std::iswalnum(c) || c > 0x7F;
}

Lexed Lex(std::wstring_view text)
{
    Lexed lexed;
    int depth = 0;
    size_t at = 0;
    // The fault runs from start to the end of the text, which fits a comment, quote or bracket
    // that is never closed. A stray closing bracket sets the fields itself, with a length of one.
    const auto fail = [&](size_t start, const wchar_t* message) {
        lexed.failed = true;
        lexed.errorStart = start;
        lexed.errorLength = text.size() - start;
        lexed.error = message;
    };
    while (at < text.size()) {
        const wchar_t c = text[at];
        if (IsSpace(c)) {
            ++at;
            continue;
        }
        if (c == L'-' && at + 1 < text.size() && text[at + 1] == L'-') {
            at = std::min(text.find(L'\n', at), text.size());
            continue;
        }
        if (c == L'/' && at + 1 < text.size() && text[at + 1] == L'*') {
            const size_t end = text.find(L"*/", at + 2);
            if (end == std::wstring_view::npos) {
                fail(at, L"A comment is not closed.");
                return lexed;
            }
            at = end + 2;
            continue;
        }
        const size_t start = at;
        if (c == L'\'' || c == L'"' || c == L'[' || c == L'`') {
            const wchar_t close = c == L'[' ? L']' : c;
            size_t end = at + 1;
            for (;; ++end) {
                if (end >= text.size()) {
                    fail(start, c == L'\'' ? L"A quoted text is not closed." : L"A quoted name is not closed.");
                    return lexed;
                }
                if (text[end] == close) {
                    // A doubled closing quote stands for one such character and does not end the
                    // token: 'it''s' is a single token of seven characters.
                    if (end + 1 < text.size() && text[end + 1] == close) {
                        ++end;
                        continue;
                    }
                    break;
                }
            }
            lexed.tokens.push_back({c == L'\'' ? Kind::Text : Kind::QuotedName, start, end + 1, depth});
            at = end + 1;
            continue;
        }
        if (std::iswdigit(c) || (c == L'.' && at + 1 < text.size() && std::iswdigit(text[at + 1]))) {
            while (at < text.size() && (std::iswdigit(text[at]) || text[at] == L'.'))
                ++at;
            // The exponent is taken only when a digit follows: "1e5" is one number, while "1e"
            // gives the number "1" and the word "e".
            if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
                size_t exponent = at + 1;
                if (exponent < text.size() && (text[exponent] == L'+' || text[exponent] == L'-'))
                    ++exponent;
                if (exponent < text.size() && std::iswdigit(text[exponent])) {
                    at = exponent;
                    while (at < text.size() && std::iswdigit(text[at]))
                        ++at;
                }
            }
            lexed.tokens.push_back({Kind::Number, start, at, depth});
            continue;
        }
        // A colon opens a host variable only before a name character. In "a::int" the first colon
        // therefore falls through to the symbol "::", and "int" becomes a word.
        if ((c == L':' && at + 1 < text.size() && IsNameChar(text[at + 1]) && !(at > 0 && text[at - 1] == L':'))
            || c == L'?') {
            ++at;
            while (c == L':' && at < text.size() && (IsNameChar(text[at]) || text[at] == L'.'))
                ++at;
            lexed.tokens.push_back({Kind::Variable, start, at, depth});
            continue;
        }
        if (IsNameChar(c)) {
            while (at < text.size() && IsNameChar(text[at]))
                ++at;
            lexed.tokens.push_back({Kind::Word, start, at, depth});
            continue;
        }
        size_t length = 1;
        for (std::wstring_view symbol : kLongSymbols) {
            if (text.substr(at, symbol.size()) == symbol) {
                length = symbol.size();
                break;
            }
        }
        if (c == L'(') {
            // The opening bracket gets the depth before it is counted and the closing one the
            // depth after, so a pair shares one depth: in "f(a)" both brackets have 0 and "a" has
            // 1. The scanner matches brackets by this.
            lexed.tokens.push_back({Kind::Symbol, start, start + 1, depth});
            ++depth;
        } else if (c == L')') {
            if (depth == 0) {
                lexed.failed = true;
                lexed.errorStart = start;
                lexed.errorLength = 1;
                lexed.error = L"A bracket is closed that was not opened.";
                return lexed;
            }
            --depth;
            lexed.tokens.push_back({Kind::Symbol, start, start + 1, depth});
        } else {
            lexed.tokens.push_back({Kind::Symbol, start, start + length, depth});
        }
        at = start + length;
    }
    if (depth > 0) {
        size_t open = text.size();
        // Seen from the back, the first opening bracket at depth 0 is the outermost one still
        // open: in "f(a(b)" the bracket after "f" is reported.
        for (auto token = lexed.tokens.rbegin(); token != lexed.tokens.rend(); ++token) {
            if (token->depth == 0 && text[token->start] == L'(') {
                open = token->start;
                break;
            }
        }
        fail(open, L"A bracket is opened that is not closed.");
    }
    return lexed;
}

std::wstring_view TextOf(std::wstring_view text, const Token& token)
{
    return text.substr(token.start, token.end - token.start);
}

bool Is(std::wstring_view text, const Token& token, std::wstring_view word)
{
    // Only an unquoted word can be a keyword, so a column named [order] does not end a clause.
    return token.kind == Kind::Word && EqualsNoCase(TextOf(text, token), word);
}

bool IsSymbol(std::wstring_view text, const Token& token, std::wstring_view symbol)
{
    return token.kind == Kind::Symbol && TextOf(text, token) == symbol;
}

std::wstring NamePart(std::wstring_view text, const Token& token)
{
    const std::wstring_view part = TextOf(text, token);
    if (token.kind != Kind::QuotedName || part.size() < 2)
        return std::wstring(part);
    const wchar_t close = part.front() == L'[' ? L']' : part.front();
    std::wstring name;
    for (size_t i = 1; i + 1 < part.size(); ++i) {
        name += part[i];
        // The bound on i keeps the closing quote out of a doubled pair. The token [a]]b] gives the
        // name a]b.
        if (part[i] == close && i + 2 < part.size() && part[i + 1] == close)
            ++i;
    }
    return name;
}

bool IsClauseWord(std::wstring_view text, const Token& token)
{
    for (const wchar_t* word : {L"where", L"group", L"having", L"order", L"union", L"intersect", L"except", L"limit",
                                L"offset", L"fetch", L"for", L"compute", L"window", L"into", L"returning"}) {
        if (Is(text, token, word))
            return true;
    }
    return false;
}

} // namespace kz::db::sql
