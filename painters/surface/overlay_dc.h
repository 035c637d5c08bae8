#pragma once

#include "support/handles.h"

namespace kz {

// Draws on the surface and across its controls, which the surface's own device context is clipped round.
class OverlayDC : NonCopyable {
public:
    explicit OverlayDC(HWND surface) : m_window(surface), m_dc(GetDCEx(surface, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS))
    {
    }
    ~OverlayDC() { ReleaseDC(m_window, m_dc); }
    operator HDC() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

} // namespace kz
