/*
 * Keeps the scroll offset of a window, in whole lines down and in pixels across, and converts
 * between text positions and client points. Scrolling requests end in ScrollTo, which clamps the
 * offset and invalidates the window. UpdateScrollBars measures the lines in view and passes the
 * ranges to SetBar, which leaves the drawing of the bars to OnBarTimer. The horizontal range rests
 * on the widest line met so far, so it can grow while the user scrolls.
 */
#include "platform/editcontrol/viewport.h"

#include <algorithm>
#include <utility>

namespace kz::wed {

namespace {

constexpr int kTextPadding = 3;
constexpr int kRevealedColumns = 4; // kept in sight beside the caret

} // namespace

int Viewport::TextLeft() const
{
    return m_marginWidth + kTextPadding;
}

RECT Viewport::Client() const
{
    RECT client{};
    GetClientRect(m_window, &client);
    return client;
}

int Viewport::TextWidth() const
{
    return std::max<int>(Client().right - TextLeft(), 0);
}

int Viewport::LinesPerPage() const
{
    // Counts whole lines: a height of 100 with lines of 16 gives 6. At least 1, so that paging
    // moves even in a tiny window.
    return std::max<int>(Client().bottom / m_metrics.LineHeight(), 1);
}

RECT Viewport::BoundsOfLines(int first, int last) const
{
    const int height = m_metrics.LineHeight();
    return {0, (first - m_topLine) * height, Client().right, (last - m_topLine + 1) * height};
}

int Viewport::LineAt(int y) const
{
    const int height = m_metrics.LineHeight();
    // Rounds down above the window too: with a height of 16, y = -1 gives the line before the top
    // one, where plain division would give the top line itself. The result may lie outside the
    // document.
    return m_topLine + (y < 0 ? y - height + 1 : y) / height;
}

POINT Viewport::PointOf(Position position) const
{
    return {TextOrigin() + m_metrics.XOf(m_document.LineText(position.line), position.column),
            (position.line - m_topLine) * m_metrics.LineHeight()};
}

Position Viewport::NearestPosition(POINT point) const
{
    const int line = std::clamp(LineAt(point.y), 0, m_document.LineCount() - 1);
    return {line, m_metrics.NearestColumn(m_document.LineText(line), point.x - TextOrigin())};
}

bool Viewport::CharacterAt(POINT point, Position& position) const
{
    const int line = LineAt(point.y);
    if (!m_document.HasLine(line) || point.x < TextLeft())
        return false;
    // Written even when the point is right of the line's end and the answer is false.
    position = {line, m_metrics.CharacterAt(m_document.LineText(line), point.x - TextOrigin()).column};
    return position.column < m_document.LineLength(line);
}

void Viewport::ScrollTo(int topLine, int scrollX)
{
    // Keeps the last page full: with 100 lines and 30 to a page, the top line is at most 70.
    topLine = std::clamp(topLine, 0, std::max(m_document.LineCount() - LinesPerPage(), 0));
    scrollX = std::clamp(scrollX, 0, std::max(m_widestLine - TextWidth(), 0));
    if (topLine == m_topLine && scrollX == m_scrollX)
        return;
    m_topLine = topLine;
    m_scrollX = scrollX;
    InvalidateRect(m_window, nullptr, FALSE);
}

void Viewport::ScrollToLine(int line)
{
    ScrollTo(line, m_scrollX);
}

void Viewport::ScrollBy(int lines, int columns)
{
    ScrollTo(m_topLine + lines, m_scrollX + columns * m_metrics.AverageWidth());
}

void Viewport::OnScrollBar(int bar, int request)
{
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(m_window, bar, &info);
    const int step = bar == SB_VERT ? 1 : m_metrics.AverageWidth();
    int position = bar == SB_VERT ? m_topLine : m_scrollX;
    switch (request) {
    case SB_LINEUP: position -= step; break;
    case SB_LINEDOWN: position += step; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    // The track position from GetScrollInfo has 32 bits, while the scroll message carries just 16.
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    }
    ScrollTo(bar == SB_VERT ? position : m_topLine, bar == SB_HORZ ? position : m_scrollX);
}

void Viewport::Reveal(Position position)
{
    const int width = TextWidth();
    if (width == 0 || Client().bottom == 0) {
        m_pendingReveal = position;
        return;
    }
    const int page = LinesPerPage();
    int topLine = std::clamp(m_topLine, position.line - page + 1, position.line);
    // After a long jump the lines around the target matter too.
    if (std::abs(topLine - m_topLine) > page)
        topLine = position.line - page / 2;

    const int x = m_metrics.XOf(m_document.LineText(position.line), position.column);
    // At most half the width, or the lower bound of the clamp below would exceed the upper one.
    const int room = std::min(kRevealedColumns * m_metrics.AverageWidth(), width / 2);
    // Has to come before ScrollTo, which would otherwise hold the offset within the old range and
    // leave the caret out of sight.
    m_widestLine = std::max(m_widestLine, x + room);
    ScrollTo(topLine, std::clamp(m_scrollX, x + room - width, x - room));
}

void Viewport::OnSize()
{
    // Emptied first, because Reveal stores the position again if there is still no room. The text
    // may have changed since, hence the clamp.
    if (const auto position = std::exchange(m_pendingReveal, std::nullopt))
        Reveal(m_document.Clamp(*position));
}

void Viewport::Reset()
{
    m_topLine = m_scrollX = m_widestLine = 0;
    m_pendingReveal.reset();
}

void Viewport::UpdateScrollBars()
{
    // The same offset again, but clamped anew in case the document has shrunk or the window has
    // grown.
    ScrollTo(m_topLine, m_scrollX);
    const int page = LinesPerPage();
    for (int line = m_topLine; line <= m_topLine + page && m_document.HasLine(line); ++line) {
        const int width = m_metrics.XOf(m_document.LineText(line), m_document.LineLength(line));
        m_widestLine = std::max(m_widestLine, width + m_metrics.AverageWidth());
    }
    SetBar(SB_VERT, m_document.LineCount(), page, m_topLine);
    SetBar(SB_HORZ, m_widestLine, TextWidth(), m_scrollX);
}

void Viewport::SetBar(int bar, int total, int page, int position)
{
    page = std::max(page, 1);
    total = std::max(total, page);
    SCROLLINFO shown{sizeof shown, SIF_ALL};
    if (GetScrollInfo(m_window, bar, &shown) && shown.nMax == total - 1 && shown.nPos == position
        && shown.nPage == static_cast<UINT>(page)) {
        return;
    }
    const SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, total - 1, static_cast<UINT>(page),
        position};
    // Drawing a bar costs several times as much as drawing a line of text, so the text goes first.
    SetScrollInfo(m_window, bar, &info, FALSE);
    // The timer starts with the first stale bar. Starting it again for later ones would put the
    // drawing off for as long as scrolling goes on.
    if (std::ranges::count(m_staleBars, true) == 0)
        SetTimer(m_window, kBarTimer, USER_TIMER_MINIMUM, nullptr);
    m_staleBars[bar] = true;
}

void Viewport::OnBarTimer()
{
    KillTimer(m_window, kBarTimer);
    for (const int bar : {SB_HORZ, SB_VERT}) {
        // Sets the position that the bar already has, purely to have it drawn.
        if (std::exchange(m_staleBars[bar], false))
            SetScrollPos(m_window, bar, GetScrollPos(m_window, bar), TRUE);
    }
}

} // namespace kz::wed
