/*
 * Declares a painter that is built for one device context, selection and enabled state, and is
 * then asked through Paint to draw an area; the private methods split that work into lines, runs
 * of one style and markers.
 */
#pragma once

#include "platform/editcontrol/colorizer.h"
#include "platform/editcontrol/viewport.h"

namespace kz::wed {

// Draws the visible lines, their selection and the marker margin into a device context.
class TextPainter {
public:
    TextPainter(HDC dc, const TextDocument& document, const Viewport& viewport, Colorizer& colorizer, Span selection,
                bool enabled)
        : m_dc(dc),
          m_document(document),
          m_viewport(viewport),
          m_colorizer(colorizer),
          m_selection(selection),
          m_enabled(enabled)
    {
    }

    void Paint(const RECT& area, const NotifyTarget& markerTarget);

private:
    void PaintLine(int line, const RECT& bounds);
    int PaintRun(std::wstring_view text, Style style, bool selected, int x, const RECT& bounds);
    void PaintMarker(int line, RECT bounds, const NotifyTarget& target);
    void Fill(const RECT& bounds, COLORREF color);

    HDC m_dc;
    // Held by reference, as are the viewport and the colorizer, so all three must outlive the
    // painter.
    const TextDocument& m_document;
    const Viewport& m_viewport;
    Colorizer& m_colorizer;
    Span m_selection;
    bool m_enabled;
    std::wstring m_glyphs;
    std::vector<int> m_advances;
};

} // namespace kz::wed
