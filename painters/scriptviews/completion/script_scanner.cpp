#include "painters/scriptviews/completion/script_scanner.h"

#include <algorithm>
#include <cwctype>
#include <optional>

namespace kz {
namespace {

constexpr wchar_t kEscape = L'~';
constexpr std::wstring_view kOperators = L"+-*/><^";
constexpr std::wstring_view kWordMarks = L"#$%_-";

// In a literal pattern a 9 stands for any digit.
constexpr std::wstring_view kTimePattern = L"99:99:99";
constexpr std::wstring_view kDatePattern = L"9999-99-99";

struct Punctuation {
    wchar_t character;
    TokenKind token;
    NextKind next;
};

constexpr Punctuation kPunctuation[] = {
    {L'=', TokenKind::Assign, NextKind::Assign},
    {L'.', TokenKind::Dot, NextKind::Dot},
    {L',', TokenKind::Comma, NextKind::Comma},
    {L';', TokenKind::EndOfStatement, NextKind::EndOfStatement},
    {L'\n', TokenKind::EndOfStatement, NextKind::EndOfStatement},
    {L'`', TokenKind::Backquote, NextKind::Other},
    {L' ', TokenKind::Blank, NextKind::Other},
    {L'\t', TokenKind::Blank, NextKind::Other},
    {L'(', TokenKind::OpenParenthesis, NextKind::Parenthesis},
    {L')', TokenKind::CloseParenthesis, NextKind::Parenthesis},
    {L'[', TokenKind::OpenBracket, NextKind::Bracket},
    {L']', TokenKind::CloseBracket, NextKind::Bracket},
    {L'{', TokenKind::OpenBrace, NextKind::Brace},
    {L'}', TokenKind::CloseBrace, NextKind::Brace},
};

const Punctuation* FindPunctuation(wchar_t character)
{
    const auto found = std::ranges::find(kPunctuation, character, &Punctuation::character);
    return found == std::end(kPunctuation) ? nullptr : found;
}

bool IsDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

// A character at or above 128 is no part of a word: it is stepped over alone, as a literal is.
bool IsWide(wchar_t character)
{
    return character >= 128;
}

bool StartsWord(wchar_t character)
{
    return (!IsWide(character) && std::iswalpha(character)) || character == L'_';
}

bool IsQuote(wchar_t character)
{
    return character == L'"' || character == L'\'';
}

bool IsOperator(wchar_t character)
{
    return kOperators.find(character) != std::wstring_view::npos;
}

} // namespace

CDS_ScriptScanner::CDS_ScriptScanner(std::wstring_view text, Colons colons) : m_text(text), m_colons(colons) {}

std::wstring_view CDS_ScriptScanner::TextOf(const Token& token) const
{
    return m_text.substr(token.start, token.end - token.start);
}

Token CDS_ScriptScanner::Next()
{
    while (StepOverFiller()) {}
    const size_t start = m_position;
    const wchar_t first = At(start);

    Token token{TokenKind::Operator, start, start + 1};
    if (start >= m_text.size())
        token = {TokenKind::EndOfText, m_text.size(), m_text.size()};
    else if (StartsWord(first))
        token = {TokenKind::Word, start, EndOfWord(start)};
    else if (IsWide(first))
        token = {TokenKind::Literal, start, start + 1};
    else if (IsDigit(first))
        token = {TokenKind::Literal, start, EndOfLiteral(start)};
    else if (IsQuote(first))
        token = StringAt(start);
    else if (Matches(start, L"/*"))
        token = BlockCommentAt(start);
    else if (Matches(start, L"//"))
        token = LineCommentAt(start);
    else if (const Punctuation* punctuation = FindPunctuation(first))
        token.kind = punctuation->token;

    if (token.kind != TokenKind::Blank && token.kind != TokenKind::Comment)
        m_continued = false;
    m_position = token.end;
    return token;
}

// Steps over one character that makes no token; false when a token starts here.
bool CDS_ScriptScanner::StepOverFiller()
{
    if (m_position >= m_text.size())
        return false;
    const wchar_t character = At(m_position);
    if (character == L'\n' && m_continued)
        m_continued = false;
    else if (character == L'&')
        m_continued = true;
    else if (character == kEscape)
        ++m_position;
    else if (StartsWord(character) || IsDigit(character) || IsWide(character) || IsQuote(character)
             || IsOperator(character) || FindPunctuation(character))
        return false;
    ++m_position;
    return true;
}

NextKind CDS_ScriptScanner::PeekKind() const
{
    CDS_ScriptScanner ahead = *this;
    size_t skipped = m_position;
    Token token = ahead.Next();
    while (token.kind == TokenKind::Blank || token.kind == TokenKind::Comment) {
        skipped = token.end;
        token = ahead.Next();
    }

    // A "!" or ":" makes no token of its own: it is what follows when it comes first after the blanks, comments and
    // continued line breaks.
    for (size_t at = skipped; at < token.start; ++at) {
        if (At(at) == L'!' || At(at) == L':')
            return NextKind::Other;
        if (At(at) != L'&' && At(at) != L'\r' && At(at) != L'\n')
            break;
    }
    switch (token.kind) {
    case TokenKind::EndOfText: return NextKind::EndOfText;
    case TokenKind::EndOfStatement: return NextKind::EndOfStatement;
    case TokenKind::Word: return NextKind::Word;
    case TokenKind::Literal: return NextKind::Number;
    case TokenKind::String: return NextKind::Quote;
    case TokenKind::Operator: return NextKind::Operator;
    default: return FindPunctuation(At(token.start))->next;
    }
}

void CDS_ScriptScanner::SkipGroup()
{
    for (int depth = 1; depth > 0;) {
        switch (Next().kind) {
        case TokenKind::OpenParenthesis:
        case TokenKind::OpenBracket:
        case TokenKind::OpenBrace: ++depth; break;
        case TokenKind::CloseParenthesis:
        case TokenKind::CloseBracket:
        case TokenKind::CloseBrace: --depth; break;
        case TokenKind::EndOfText: return;
        default: break;
        }
    }
}

bool CDS_ScriptScanner::Matches(size_t position, std::wstring_view pattern) const
{
    return std::ranges::all_of(pattern, [&](wchar_t expected) {
        const wchar_t actual = At(position++);
        return expected == L'9' ? IsDigit(actual) : actual == expected;
    });
}

bool CDS_ScriptScanner::IsWordCharacter(wchar_t character) const
{
    return (!IsWide(character) && std::iswalnum(character)) || kWordMarks.find(character) != std::wstring_view::npos
           || (character == L':' && m_colons == Colons::BelongToWords);
}

size_t CDS_ScriptScanner::EndOfWord(size_t start) const
{
    while (IsWordCharacter(At(start)))
        ++start;
    return start;
}

size_t CDS_ScriptScanner::EndOfDigits(size_t start) const
{
    while (IsDigit(At(start)))
        ++start;
    return start;
}

size_t CDS_ScriptScanner::EndOfLiteral(size_t start) const
{
    if (Matches(start, kDatePattern))
        return start + kDatePattern.size();

    const bool isTime = Matches(start, kTimePattern);
    size_t end = isTime ? start + kTimePattern.size() : EndOfDigits(start);
    if (At(end) == L'.')
        end = EndOfDigits(end + 1);
    if (isTime || std::towlower(At(end)) != L'e')
        return end;
    const size_t exponent = At(end + 1) == L'+' || At(end + 1) == L'-' ? end + 2 : end + 1;
    return IsDigit(At(exponent)) ? EndOfDigits(exponent) : end;
}

size_t CDS_ScriptScanner::EndOfLine(size_t start) const
{
    return std::min(m_text.find(L'\n', start), m_text.size());
}

Token CDS_ScriptScanner::StringAt(size_t start) const
{
    for (size_t position = start + 1; position < m_text.size(); ++position) {
        if (At(position) == kEscape)
            ++position;
        else if (At(position) == At(start))
            return {TokenKind::String, start, position + 1};
    }
    return {TokenKind::String, start, m_text.size(), false};
}

Token CDS_ScriptScanner::BlockCommentAt(size_t start) const
{
    int depth = 0;
    for (size_t position = start; position < m_text.size(); ++position) {
        if (Matches(position, L"/*")) {
            ++depth;
            ++position;
        } else if (Matches(position, L"*/")) {
            ++position;
            if (--depth == 0)
                return {TokenKind::Comment, start, position + 1};
        }
    }
    return {TokenKind::Comment, start, m_text.size(), false};
}

// A line comment ends the statement, unless the line is continued.
Token CDS_ScriptScanner::LineCommentAt(size_t start)
{
    const size_t end = EndOfLine(start);
    return {m_continued ? TokenKind::Comment : TokenKind::EndOfStatement, start, end, end < m_text.size()};
}

} // namespace kz
