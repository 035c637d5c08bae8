/*
 * Draws the lines that meet a given area, then the margin and its markers. Each line is cut into
 * tokens by the colorizer and further into runs that are wholly selected or wholly not. Horizontal
 * positions are kept relative to the text origin and shifted to window coordinates only for
 * drawing.
 */
#include "platform/editcontrol/text_painter.h"

#include <algorithm>

namespace kz::wed {

void TextPainter::Paint(const RECT& area, const NotifyTarget& markerTarget)
{
    const int first = m_viewport.LineAt(area.top);
    // The bottom of a rectangle is exclusive, hence the - 1; the area may also reach below the
    // last line.
    const int last = std::min(m_viewport.LineAt(area.bottom - 1), m_document.LineCount() - 1);
    const COLORREF background = m_enabled ? m_colorizer.Background() : GetSysColor(COLOR_BTNFACE);

    const HGDIOBJ previousFont = SelectObject(m_dc, m_viewport.Metrics().Font());
    SetBkMode(m_dc, TRANSPARENT);
    Fill(area, background);
    for (int line = first; line <= last; ++line)
        PaintLine(line, m_viewport.BoundsOfLines(line, line));
    SelectObject(m_dc, previousFont);

    // The margin comes last: it covers text that is scrolled out to the left.
    Fill({0, area.top, m_viewport.TextLeft(), area.bottom}, background);
    // Follows the wider fill up to the text, and precedes the markers, which it would otherwise
    // cover.
    Fill({0, area.top, m_viewport.MarginWidth(), area.bottom}, GetSysColor(COLOR_BTNFACE));
    for (int line = first; line <= last; ++line)
        PaintMarker(line, m_viewport.BoundsOfLines(line, line), markerTarget);
}

void TextPainter::PaintLine(int line, const RECT& bounds)
{
    const LineMetrics& metrics = m_viewport.Metrics();
    const std::wstring_view text = m_document.LineText(line);
    const int origin = m_viewport.TextOrigin();
    // The window's left edge is at -origin in text coordinates, so characters scrolled out to the
    // left are skipped.
    const auto first = metrics.CharacterAt(text, -origin);
    const int pastRightEdge = bounds.right + 2 * metrics.AverageWidth() - origin;
    const int lastColumn = metrics.NearestColumn(text, pastRightEdge);
    const auto isSelected = [&](int column) {
        return Position{line, column} >= m_selection.start && Position{line, column} < m_selection.end;
    };

    int x = first.x;
    for (const Token& token : m_colorizer.Tokens(line, first.column, lastColumn)) {
        for (int start = token.start, end = start; start < token.end; start = end) {
            // The inner loop takes at least one column, so the outer one advances. A token over
            // columns 0 to 6 with 2 to 4 selected gives the runs 0 to 2, 2 to 4 and 4 to 6.
            while (end < token.end && isSelected(end) == isSelected(start))
                ++end;
            x = PaintRun(text.substr(start, end - start), token.style, isSelected(start), x, bounds);
        }
    }
    // The column after the text is selected only when the selection goes on beyond this line's
    // end.
    if (isSelected(static_cast<int>(text.size())))
        PaintRun(L" ", Style::WhiteSpace, true, x, bounds); // the line break
}

int TextPainter::PaintRun(std::wstring_view text, Style style, bool selected, int x, const RECT& bounds)
{
    m_glyphs.clear();
    m_advances.clear();
    int right = x;
    for (const wchar_t character : text) {
        m_glyphs += VisibleForm(character);
        // Advance also gets the position reached so far, so x must carry on from run to run.
        m_advances.push_back(m_viewport.Metrics().Advance(character, right));
        right += m_advances.back();
    }

    const int origin = m_viewport.TextOrigin();
    const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : m_colorizer.BackColorOf(style);
    // Paint has already filled the area, so only a differing colour needs a fill. For a disabled
    // control this leaves the button colour showing behind ordinary text.
    if (back != m_colorizer.Background())
        Fill({origin + x, bounds.top, origin + right, bounds.bottom}, back);
    ::SetTextColor(m_dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_colorizer.TextColorOf(style));
    ExtTextOutW(m_dc, origin + x, bounds.top, 0, nullptr, m_glyphs.data(), static_cast<UINT>(m_glyphs.size()),
                m_advances.data());
    return right;
}

void TextPainter::PaintMarker(int line, RECT bounds, const NotifyTarget& target)
{
    if (!target.proc || m_viewport.MarginWidth() == 0)
        return;
    bounds.right = m_viewport.MarginWidth();
    // The request lives on the stack, so the receiver may use its address only during the call.
    MarkerRequest request{m_dc, bounds, line, m_document.LineData(line)};
    target.proc(notify::DrawMarker, &request, target.context);
}

void TextPainter::Fill(const RECT& bounds, COLORREF color)
{
    SetDCBrushColor(m_dc, color);
    // The stock brush takes the colour just set on the device context, so no brush has to be
    // created or deleted for each fill.
    FillRect(m_dc, &bounds, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

} // namespace kz::wed
