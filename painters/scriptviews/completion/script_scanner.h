#pragma once

#include <string_view>

namespace kz {

enum class TokenKind {
    EndOfText,
    Word,
    Assign,
    Dot,
    Comma,
    EndOfStatement,
    Literal,
    String,
    Operator,
    Blank,
    Comment,
    Backquote,
    OpenParenthesis,
    CloseParenthesis,
    OpenBracket,
    CloseBracket,
    OpenBrace,
    CloseBrace,
};

struct Token {
    TokenKind kind = TokenKind::EndOfText;
    size_t start = 0;
    size_t end = 0;
    bool closed = true; // false for a string or comment that runs to the end of the text
};

// What stands behind a word once blanks, block comments and continued line breaks are skipped.
enum class NextKind {
    Parenthesis,
    Operator,
    Assign,
    Dot,
    Word,
    Quote,
    Bracket,
    Brace,
    Number,
    EndOfStatement,
    Comma,
    Other,
    EndOfText,
};

// Splits Quillon text into tokens without the compiler, so that half-written scripts can be read.
// A dash inside a word belongs to the word.
class CDS_ScriptScanner {
public:
    enum class Colons { EndWords, BelongToWords };

    explicit CDS_ScriptScanner(std::wstring_view text, Colons colons = Colons::EndWords);

    Token Next();
    NextKind PeekKind() const;
    std::wstring_view TextOf(const Token& token) const;

    // Moves behind the bracket that closes the one just read.
    void SkipGroup();

private:
    wchar_t At(size_t position) const { return position < m_text.size() ? m_text[position] : L'\0'; }
    bool Matches(size_t position, std::wstring_view pattern) const;
    bool IsWordCharacter(wchar_t character) const;
    size_t EndOfWord(size_t start) const;
    size_t EndOfLiteral(size_t start) const;
    size_t EndOfDigits(size_t start) const;
    size_t EndOfLine(size_t start) const;
    Token StringAt(size_t start) const;
    Token BlockCommentAt(size_t start) const;
    Token LineCommentAt(size_t start);
    bool StepOverFiller();

    std::wstring_view m_text;
    Colons m_colons;
    size_t m_position = 0;
    bool m_continued = false; // an "&" was read, so the next line break does not end the statement
};

} // namespace kz
