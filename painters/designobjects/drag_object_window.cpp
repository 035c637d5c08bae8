// The window procedure of a control on the surface.
#include "kz/painters/surface.h"
#include "kz/shell/sheets.h"
#include "painters/designobjects/drag_object.h"
#include "painters/designobjects/theme_library.h"
#include "painters/surface/handles.h"
#include "painters/surface/tracking.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {

LRESULT CDS_DragObject::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return OnPaint(wParam, lParam);
    case WM_ERASEBKGND: return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR: SetCursor(Surface().mouseDrag.cursor); return 0;
    case WM_NCHITTEST: return HitTest(wParam, lParam);
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        if (HasTrait(trait::RefusesFocus))
            return 0;
        break;
    case WM_NCPAINT:
        // A calendar paints its frame over the handles, which are drawn again.
        if (m_typeId == systype::MonthCalendar) {
            KZWnd::WindowProc(message, wParam, lParam);
            KZWS_SurfacePaintHandles(Surface(), Window());
            return 0;
        }
        // Windows has no box border of one colour; the host draws it over the default frame.
        if ((m_typeId != systype::StaticText && m_typeId != systype::StaticHyperLink)
            || m_pRecord->borderStyle != border::Box)
            break;
        KZWnd::WindowProc(message, wParam, lParam);
        vm_ControlDrawBorder(Host(), m_pRecord);
        return 0;
    case msg::BackgroundChanged:
        if (HasTransparentBackground() || m_pRecord->transparency > 0)
            InvalidateRect(Window(), nullptr, TRUE);
        return 0;
    case WM_NCDESTROY: vm_ControlReleaseWindow(m_pRecord); break;
    case WM_HSCROLL:
        if (m_typeId == systype::MonthCalendar)
            return ScrollInOneStep(message, wParam, lParam);
        [[fallthrough]];
    default:
        if (OnMouseMessage(message, lParam))
            return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

// The edge of a sunken control counts as nowhere to the window base, and a press there would never arrive; the
// sizing handles lie on it.
LRESULT CDS_DragObject::HitTest(WPARAM wParam, LPARAM lParam)
{
    const LRESULT hit = KZWnd::WindowProc(WM_NCHITTEST, wParam, lParam);
    const RECT bounds = ScreenRect(Window());
    return hit == HTNOWHERE && PtInRect(&bounds, PointFrom(lParam)) ? HTBORDER : hit;
}

LRESULT CDS_DragObject::OnPaint(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_pRecord->transparency > 0 && m_class.fade) {
        vm_ControlPaintFaded(Host(), m_pRecord, *m_class.fade);
    } else {
        const ThemedPainting themed;
        result = KZWnd::WindowProc(WM_PAINT, wParam, lParam);
    }
    KZWS_SurfacePaintHandles(Surface(), Window());
    return result;
}

// A calendar turning its months would paint every step of the way.
LRESULT CDS_DragObject::ScrollInOneStep(UINT message, WPARAM wParam, LPARAM lParam)
{
    const RedrawLock redraw(Window());
    return KZWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDS_DragObject::OnEraseBackground(HDC dc)
{
    if (HasTransparentBackground())
        vm_ControlCaptureBackground(m_pRecord);
    if (vm_ControlEraseBackground(Host(), m_pRecord, dc))
        return 1;
    return KZWnd::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
}

bool CDS_DragObject::OnMouseMessage(UINT message, LPARAM lParam)
{
    SurfaceContext& surface = Surface();
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: KZWS_SurfaceMouseMove(surface, Window(), lParam, message); return true;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: KZWS_SurfaceButtonDown(surface, Window(), message, lParam); return true;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: KZWS_SurfaceButtonUp(surface, Window()); return true;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        // In this order, so that what is typed next goes into the script.
        if (HasTrait(trait::FocusesSurface))
            SetFocus(surface.windows.surface);
        KZWS_SurfaceDoubleClick(surface);
        return true;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN: return OnRightButtonDown(message, lParam);
    // These would bring up the control's own menu, or change what it shows.
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_HSCROLL:
    case WM_VSCROLL: return m_typeId != systype::Tab;
    default: return false;
    }
}

bool CDS_DragObject::OnRightButtonDown(UINT message, LPARAM lParam)
{
    SurfaceContext& surface = Surface();
    if (!KZ_SheetIsActive(surface.windows.painter) || GetCapture())
        return false;
    if (!surface.tabOrder.on) {
        KZWS_SurfaceButtonDown(surface, Window(), message, lParam, true);
        POINT cursor{};
        GetCursorPos(&cursor);
        KZWS_RightMouse(&surface, cursor);
    }
    return true;
}

} // namespace kz
