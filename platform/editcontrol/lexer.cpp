/*
 * Cuts a line into styled tokens and works out what it leaves open for the next one. Next looks
 * for comments and strings first, then for blanks, numbers and words, and takes what remains as
 * single characters. Comment depth and the open quote live in m_state; starting a line with the
 * state that Finish returned for the line before carries them across lines.
 */
#include "platform/editcontrol/lexer.h"

#include "platform/editcontrol/text_motion.h"

#include <algorithm>

namespace kz::wed {

namespace {

constexpr std::wstring_view kSymbols = L"+-*/^=<>()[]{},.;:&`|?@!~";

bool IsDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

bool IsQuote(wchar_t character)
{
    return character == L'"' || character == L'\'';
}

bool Lists(std::span<const std::wstring_view> words, std::wstring_view word)
{
    return std::ranges::binary_search(words, word, [](std::wstring_view a, std::wstring_view b) {
        return std::ranges::lexicographical_compare(a, b, {}, FoldCase, FoldCase);
    });
}

} // namespace

// Call it with AtEnd false: at the end of the line Scan could still step forward, and Take's
// substr throws once the index is past the end.
Token Lexer::Next()
{
    const int start = static_cast<int>(m_index);
    const Style style = Scan();
    return {start, static_cast<int>(m_index), style};
}

LexState Lexer::Finish()
{
    // The loop below does not run for an empty line, so a continued string has to be ended here.
    // An open block comment stays open.
    if (m_line.empty())
        m_state.quote = 0;
    while (!AtEnd()) {
        if (AtCommentOrString())
            ScanCommentOrString();
        else
            ++m_index;
    }
    return m_state;
}

Style Lexer::Scan()
{
    if (AtCommentOrString())
        return ScanCommentOrString();
    const wchar_t first = Peek();
    if (IsBlank(first)) {
        SkipWhile(IsBlank);
        return Style::WhiteSpace;
    }
    if (IsDigit(first) || (first == L'.' && IsDigit(Peek(1))))
        return ScanNumber();
    if (IsWordCharacter(first))
        return ScanWord();
    ++m_index;
    return kSymbols.find(first) != kSymbols.npos ? Style::Symbol : Style::InvalidText;
}

bool Lexer::AtCommentOrString() const
{
    const wchar_t first = Peek();
    return m_state != LexState{} || IsQuote(first) || (first == L'/' && Peek(1) == L'*')
           || (first == m_language.lineComment[0] && Peek(1) == m_language.lineComment[1]);
}

Style Lexer::ScanCommentOrString()
{
    // Open state is looked at first, so "//" inside a continued string stays part of the string.
    if (m_state.quote)
        return ScanString();
    if (m_state.commentDepth > 0)
        return ScanBlockComment();
    if (Take(L"/*")) {
        m_state.commentDepth = 1;
        return ScanBlockComment();
    }
    if (Take(m_language.lineComment)) {
        m_index = m_line.size();
        return Style::Comment;
    }
    m_state.quote = m_line[m_index++];
    return ScanString();
}

Style Lexer::ScanBlockComment()
{
    while (!AtEnd() && m_state.commentDepth > 0) {
        if (Take(L"*/"))
            --m_state.commentDepth;
        else if (m_language.nestedComments && Take(L"/*"))
            ++m_state.commentDepth;
        else
            ++m_index;
    }
    return Style::Comment;
}

Style Lexer::ScanString()
{
    while (!AtEnd()) {
        const wchar_t character = m_line[m_index++];
        if (character == m_state.quote) {
            m_state.quote = 0;
            return Style::String;
        }
        // Skips the escaped character, so ~" does not end the string. The AtEnd check keeps an
        // escape at the end of the line from moving the index past it.
        if (m_language.escape && character == m_language.escape && !AtEnd())
            ++m_index;
    }
    // An unclosed string keeps its quote for the next line if this one ends in "&". Otherwise it
    // is invalid, and the quote is cleared so that the next line starts afresh.
    if (m_line.ends_with(L'&'))
        return Style::String;
    m_state.quote = 0;
    return Style::InvalidString;
}

Style Lexer::ScanNumber()
{
    // Dates and times are tried first, as 2024-05-01 would otherwise be cut off as the integer
    // 2024.
    if (TakeShape(L"0000-00-00"))
        return Style::Date;
    if (TakeShape(L"00:00:00")) {
        if (TakeShape(L".0"))
            SkipWhile(IsDigit);
        return Style::Time;
    }
    SkipWhile(IsDigit);
    const bool fraction = Take(L".");
    SkipWhile(IsDigit);
    // The shape takes the first digit of the exponent and SkipWhile the others: 2e-10 gives "e-1",
    // then "0". For "1e" no shape fits, and the letter makes the number invalid.
    const bool exponent = TakeShape(L"e0") || TakeShape(L"e+0") || TakeShape(L"e-0");
    SkipWhile(IsDigit);
    if (IsWordCharacter(Peek())) {
        SkipWhile(IsWordCharacter);
        return Style::InvalidText;
    }
    return fraction || exponent ? Style::Float : Style::Integer;
}

Style Lexer::ScanWord()
{
    const size_t start = m_index;
    SkipWhile(IsWordCharacter);
    const std::wstring_view word = m_line.substr(start, m_index - start);
    if (m_language.enumerations && Take(L"!"))
        return Style::Enumeration;
    // After a dot a word is a name, so "update" in "dw.update" is not coloured as a keyword.
    if (start > 0 && m_line[start - 1] == L'.')
        return Style::Identifier;
    if (Lists(m_language.keywords, word))
        return Style::Keyword;
    if (Lists(m_language.datatypes, word))
        return Style::Datatype;
    // A label has to be the first word on its line. The second colon is ruled out so that "a::b"
    // does not start with one.
    if (Peek() == L':' && Peek(1) != L':' && Indentation(m_line).size() == start) {
        ++m_index;
        return Style::JumpLabel;
    }
    return Style::Identifier;
}

bool Lexer::Take(std::wstring_view text)
{
    if (!m_line.substr(m_index).starts_with(text))
        return false;
    m_index += text.size();
    return true;
}

// In a shape, 0 stands for any digit and a letter for itself in either case.
bool Lexer::TakeShape(std::wstring_view shape)
{
    // Peek gives zero past the end, which matches neither digits nor letters, so a line that is
    // too short fails here with the index unmoved.
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == L'0' ? !IsDigit(Peek(i)) : FoldCase(Peek(i)) != shape[i])
            return false;
    }
    m_index += shape.size();
    return true;
}

void Lexer::SkipWhile(bool (*test)(wchar_t))
{
    while (!AtEnd() && test(m_line[m_index]))
        ++m_index;
}

} // namespace kz::wed
