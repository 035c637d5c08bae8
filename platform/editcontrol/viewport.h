#pragma once

#include "platform/editcontrol/line_metrics.h"
#include "platform/editcontrol/text_document.h"

#include <optional>

namespace kz::wed {

// The part of the document that a window shows: scrolling, the scroll bars, and the way between
// text positions and client points.
class Viewport {
public:
    static constexpr UINT_PTR kBarTimer = 2;

    Viewport(HWND window, const TextDocument& document) : m_window(window), m_document(document) {}

    LineMetrics& Metrics() { return m_metrics; }
    const LineMetrics& Metrics() const { return m_metrics; }

    int MarginWidth() const { return m_marginWidth; }
    void SetMarginWidth(int width) { m_marginWidth = width; }
    // The client x of column 0; left of the text area when scrolled.
    int TextOrigin() const { return TextLeft() - m_scrollX; }
    int TextLeft() const;

    int TopLine() const { return m_topLine; }
    int LinesPerPage() const;
    RECT Client() const;
    RECT BoundsOfLines(int first, int last) const;
    int LineAt(int y) const;

    POINT PointOf(Position position) const;
    Position NearestPosition(POINT point) const;
    // False when the point is beside or below the text.
    bool CharacterAt(POINT point, Position& position) const;

    void ScrollToLine(int line);
    void OnScrollBar(int bar, int request);
    void ScrollBy(int lines, int columns);
    // Waits for the next OnSize when the window has no room yet.
    void Reveal(Position position);
    void OnSize();
    void Reset();
    void UpdateScrollBars();
    void OnBarTimer();

private:
    int TextWidth() const;
    void ScrollTo(int topLine, int scrollX);
    void SetBar(int bar, int total, int page, int position);

    HWND m_window;
    const TextDocument& m_document;
    LineMetrics m_metrics;
    int m_marginWidth = 0;
    int m_topLine = 0;
    int m_scrollX = 0;
    int m_widestLine = 0; // of those shown so far
    std::optional<Position> m_pendingReveal;
    bool m_staleBars[2] = {}; // by SB_HORZ and SB_VERT
};

} // namespace kz::wed
