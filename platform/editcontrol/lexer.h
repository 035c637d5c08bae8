#pragma once

#include "platform/editcontrol/language.h"

#include <cstdint>

namespace kz::wed {

// The numbers are those of the style messages and of the stored colour settings.
enum class Style : std::uint8_t {
    WhiteSpace,
    Keyword,
    Datatype,
    Integer,
    Float,
    Date,
    Time,
    String,
    Symbol,
    InvalidText,
    Identifier,
    JumpLabel,
    Comment,
    InvalidString,
    Enumeration,
};

// What a line leaves open for the next one.
struct LexState {
    int commentDepth = 0;
    wchar_t quote = 0; // of a string continued with "&"

    bool operator==(const LexState&) const = default;
};

struct Token {
    int start;
    int end;
    Style style;
};

// Cuts one line into styled tokens.
class Lexer {
public:
    Lexer(const Language& language, std::wstring_view line, LexState state)
        : m_language(language), m_line(line), m_state(state)
    {
    }

    bool AtEnd() const { return m_index >= m_line.size(); }
    Token Next();

    // Runs to the end of the line, looking only at comments and strings.
    LexState Finish();

private:
    Style Scan();
    bool AtCommentOrString() const;
    Style ScanCommentOrString();
    Style ScanBlockComment();
    Style ScanString();
    Style ScanNumber();
    Style ScanWord();
    bool Take(std::wstring_view text);
    bool TakeShape(std::wstring_view shape);
    void SkipWhile(bool (*test)(wchar_t));
    wchar_t Peek(size_t ahead = 0) const { return m_index + ahead < m_line.size() ? m_line[m_index + ahead] : L'\0'; }

    const Language& m_language;
    std::wstring_view m_line;
    LexState m_state;
    size_t m_index = 0;
};

} // namespace kz::wed
