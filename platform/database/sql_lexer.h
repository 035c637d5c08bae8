#pragma once

// The tokens of a statement text, as the database reads them: names, quoted names, texts, numbers, symbols and
// host variables, with comments and blanks passed over. Each token knows its place and its bracket depth.

#include <string>
#include <string_view>
#include <vector>

namespace kz::db::sql {

enum class Kind {
    Word,       // a name or keyword
    QuotedName, // "a b", [a b], `a b`
    Text,       // 'it''s'
    Number,
    Symbol,   // operators and punctuation, longest first: <= >= <> != *= =* || :: ( ) , . ;
    Variable, // :name, ?
};

struct Token {
    Kind kind;
    size_t start;
    size_t end;
    int depth; // brackets open before the token; "(" counts itself out, ")" itself in
};

struct Lexed {
    std::vector<Token> tokens;
    bool failed = false;
    size_t errorStart = 0;
    size_t errorLength = 0;
    std::wstring error;
};

Lexed Lex(std::wstring_view text);

bool IsNameChar(wchar_t c);
std::wstring_view TextOf(std::wstring_view text, const Token& token);
bool Is(std::wstring_view text, const Token& token, std::wstring_view word);
bool IsSymbol(std::wstring_view text, const Token& token, std::wstring_view symbol);
// A name part without its quotes, doubled quotes made single.
std::wstring NamePart(std::wstring_view text, const Token& token);
// Keywords that end a clause.
bool IsClauseWord(std::wstring_view text, const Token& token);

} // namespace kz::db::sql
