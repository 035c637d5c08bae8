#include "platform/editcontrol/colorizer.h"

#include <optional>

namespace kz::wed {

namespace {

constexpr std::pair<Style, COLORREF> kInitialColors[] = {
    {Style::Keyword, RGB(0, 0, 255)}, {Style::Datatype, RGB(128, 0, 128)},    {Style::Integer, RGB(0, 0, 128)},
    {Style::Float, RGB(0, 0, 128)},   {Style::Date, RGB(0, 0, 128)},          {Style::Time, RGB(0, 0, 128)},
    {Style::String, RGB(128, 0, 0)},  {Style::InvalidText, RGB(255, 0, 0)},   {Style::JumpLabel, RGB(128, 128, 0)},
    {Style::Comment, RGB(0, 128, 0)}, {Style::InvalidString, RGB(255, 0, 0)}, {Style::Enumeration, RGB(0, 128, 128)},
};

COLORREF Resolve(const Color& color, COLORREF fallback)
{
    return color.useDefault ? fallback : color.rgb;
}

} // namespace

Colorizer::Colorizer(const TextDocument& document) : m_document(document)
{
    for (const auto& [style, color] : kInitialColors)
        m_styles[static_cast<int>(style)].text = {FALSE, color};
}

void Colorizer::SetLanguage(const Language* language)
{
    m_language = language;
    Reset();
}

bool Colorizer::LinesChanged(int firstLine, int lastLine)
{
    if (!m_language)
        return false;
    const size_t below = lastLine + 1;
    const auto before = below < m_states.size() ? std::optional(m_states[below]) : std::nullopt;
    m_states.resize(std::min<size_t>(m_states.size(), firstLine + 1));
    return m_document.HasLine(lastLine + 1) && (!before || *before != StateAt(lastLine + 1));
}

LexState Colorizer::StateAt(int line)
{
    for (int known = static_cast<int>(m_states.size()); known <= line; ++known)
        m_states.push_back(Lexer(*m_language, m_document.LineText(known - 1), m_states.back()).Finish());
    return m_states[line];
}

std::vector<Token> Colorizer::Tokens(int line, int fromColumn, int toColumn)
{
    if (!m_language)
        return {{fromColumn, toColumn, Style::Identifier}};
    std::vector<Token> tokens;
    for (Lexer lexer(*m_language, m_document.LineText(line), StateAt(line)); !lexer.AtEnd();) {
        const Token token = lexer.Next();
        if (token.start >= toColumn)
            break;
        if (token.end > fromColumn)
            tokens.push_back({std::max(token.start, fromColumn), std::min(token.end, toColumn), token.style});
    }
    return tokens;
}

COLORREF Colorizer::Background() const
{
    return Resolve(m_defaults.back, GetSysColor(COLOR_WINDOW));
}

COLORREF Colorizer::TextColorOf(Style style) const
{
    const COLORREF plain = Resolve(m_defaults.text, GetSysColor(COLOR_WINDOWTEXT));
    return m_language ? Resolve(m_styles[static_cast<int>(style)].text, plain) : plain;
}

COLORREF Colorizer::BackColorOf(Style style) const
{
    return m_language ? Resolve(m_styles[static_cast<int>(style)].back, Background()) : Background();
}

} // namespace kz::wed
