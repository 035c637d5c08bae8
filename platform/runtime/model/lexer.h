#pragma once

// Quillon text as tokens, and the reader that the parsers walk them with.

#include "platform/runtime/model/diagnostics.h"

#include <limits>

namespace kz::vm {

enum class TokenKind : std::uint8_t {
    Word,
    Number,
    Date,
    Time,
    String,
    Enumerated,
    Symbol,
    StatementEnd, // ";" or a line break
    Unterminated, // a string or comment
    End,
};

struct Token {
    TokenKind kind;
    std::wstring_view text; // within the text that was read
    int line;
    int column;

    // A symbol, or a word given in lower case.
    bool Is(std::wstring_view spelling) const
    {
        if (text.size() != spelling.size() || (kind != TokenKind::Word && kind != TokenKind::Symbol))
            return false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != spelling[i] && !(text[i] >= L'A' && text[i] <= L'Z' && text[i] - L'A' + L'a' == spelling[i]))
                return false;
        }
        return true;
    }
    bool IsWord() const { return kind == TokenKind::Word; }
    bool EndsStatement() const { return kind == TokenKind::StatementEnd || kind == TokenKind::End; }
    const wchar_t* Begin() const { return text.data(); }
    const wchar_t* End() const { return text.data() + text.size(); }
};

struct LexOptions {
    int firstLine = 1;
    bool dashesInNames = true;
    int maxStatements = std::numeric_limits<int>::max();
};

// The last token is always End.
std::vector<Token> Tokenize(std::wstring_view text, const LexOptions& options = {});
// Hands a list that is no longer read back to the thread's storage, for the next long text's tokens.
void RecycleTokens(std::vector<Token>&& tokens);
// The content of a string token, with its tilde escapes resolved.
std::wstring StringContent(const Token& token);

bool IsReservedWord(std::wstring_view word);
bool IsName(std::wstring_view text);

// Parsers fail by throwing a Diagnostic, which they catch at the next statement.
class TokenReader {
public:
    explicit TokenReader(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}
    TokenReader(TokenReader&&) = default;
    TokenReader& operator=(TokenReader&&) = default;
    ~TokenReader() { RecycleTokens(std::move(m_tokens)); }

    const Token& Peek(size_t ahead = 0) const { return m_tokens[std::min(m_position + ahead, m_tokens.size() - 1)]; }
    const Token& Previous() const { return m_tokens[m_position == 0 ? 0 : m_position - 1]; }
    const Token& Next();
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    bool At(std::wstring_view first, std::wstring_view second) const { return Peek().Is(first) && Peek(1).Is(second); }

    bool Accept(std::wstring_view spelling);
    bool Accept(std::wstring_view first, std::wstring_view second);
    void Expect(std::wstring_view spelling);
    std::wstring_view ExpectWord();
    // A word that is not reserved.
    std::wstring_view ExpectName();
    void ExpectStatementEnd();

    // False at the end of the text.
    bool SkipEmptyStatements();
    void SkipStatement();

    [[noreturn]] void Fail(Fault fault, std::wstring text) const;
    [[noreturn]] void FailExpecting(std::wstring_view expected) const;

private:
    std::vector<Token> m_tokens;
    size_t m_position = 0;
};

} // namespace kz::vm
