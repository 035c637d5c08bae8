/*
 * Measures characters and converts between x positions and columns of a line. Because of tabs,
 * Advance needs the x where a character starts, so positions are found by walking from the start
 * of the line. Widths are read from the font a page at a time and kept until SetFont clears them.
 */
#include "platform/editcontrol/line_metrics.h"

#include "support/handles.h"

#include <algorithm>

namespace kz::wed {

namespace {

constexpr int kPageSize = 128;
constexpr std::int16_t kNotMeasured = -1;
constexpr wchar_t kMiddleDot = 0x00B7;

UniqueDC MeasuringContext(HFONT font)
{
    UniqueDC dc(CreateCompatibleDC(nullptr));
    SelectObject(dc.get(), font);
    return dc;
}

} // namespace

wchar_t VisibleForm(wchar_t character)
{
    if (character == L'\t')
        return L' ';
    return character < L' ' ? kMiddleDot : character;
}

void LineMetrics::SetFont(HFONT font)
{
    m_font = font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(MeasuringContext(m_font).get(), &metrics);
    m_lineHeight = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    // The minimum of 1 holds even if the call fails and metrics stays zero. Advance takes a
    // remainder by a multiple of this width, which must not be zero.
    m_averageWidth = std::max<int>(metrics.tmAveCharWidth, 1);
    m_widths.clear();
}

void LineMetrics::SetTabSize(int columns)
{
    constexpr int kLargestTabSize = 100;
    m_tabSize = std::clamp(columns, 1, kLargestTabSize);
}

int LineMetrics::WidthOf(wchar_t character) const
{
    if (character >= m_widths.size())
        m_widths.resize((character / kPageSize + 1) * kPageSize, kNotMeasured);
    // Character 300 is on page 2: the table has at least 384 entries by now, and 256 to 383 are
    // measured together. If the call fails, the average width is stored for them.
    if (m_widths[character] == kNotMeasured) {
        const UINT first = character / kPageSize * kPageSize;
        int widths[kPageSize];
        std::ranges::fill(widths, m_averageWidth);
        GetCharWidth32W(MeasuringContext(m_font).get(), first, first + kPageSize - 1, widths);
        std::ranges::copy(widths, m_widths.begin() + first);
    }
    return m_widths[character];
}

int LineMetrics::Advance(wchar_t character, int x) const
{
    if (character == L'\t') {
        // With a tab width of 24, a tab at x 30 gets 18 and ends at 48; one at 48 gets the full
        // 24.
        const int tabWidth = m_tabSize * m_averageWidth;
        return tabWidth - x % tabWidth;
    }
    // A surrogate pair gets one double-width cell.
    if (IS_HIGH_SURROGATE(character))
        return 2 * m_averageWidth;
    return IS_LOW_SURROGATE(character) ? 0 : WidthOf(VisibleForm(character));
}

int LineMetrics::XOf(std::wstring_view line, int column) const
{
    int x = 0;
    for (const wchar_t character : line.substr(0, column))
        x += Advance(character, x);
    return x;
}

LineMetrics::Place LineMetrics::CharacterAt(std::wstring_view line, int x) const
{
    Place place{0, 0};
    for (const wchar_t character : line) {
        const int right = place.x + Advance(character, place.x);
        if (right > x)
            break;
        place = {place.column + 1, right};
    }
    return place;
}

int LineMetrics::NearestColumn(std::wstring_view line, int x) const
{
    const auto [column, left] = CharacterAt(line, x);
    // The end of the line is tested first, as there is no line[column] there. For a character at
    // 10 with width 8, x 13 stays before it and x 14 goes after it.
    if (column == static_cast<int>(line.size()) || 2 * (x - left) < Advance(line[column], left))
        return column;
    // A pair is stepped over as a whole, so that the caret does not land between its halves.
    const bool pair = IS_HIGH_SURROGATE(line[column]) && column + 1 < static_cast<int>(line.size());
    return column + (pair ? 2 : 1);
}

} // namespace kz::wed
