/*
 * Hosts the surface window on which an object's controls are laid out, and draws the raised frame
 * around it. OnCreate enters the view in m_surface.windows and builds the surface with its
 * controls; from then on focus, scrolling and left clicks are handed to the surface code.
 * OnDestroy takes the controls and the layout down again. The state is in m_surface, which the
 * painter's other code shares, so the order of these steps matters.
 */
#include "painters/framework/window_layout_view.h"

#include "kz/devservices/cell_grid.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/surface/drags.h"
#include "painters/surface/object_create.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_window.h"
#include "painters/surface/tracking.h"
#include "painters/surface/window_frame.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr UINT_PTR kSurfaceId = 7281;
constexpr int kPainterFontHeight = 13;

constexpr wchar_t kClassName[] = L"CKZWS_WindowLayoutView";
int g_liveViews = 0; // the window class lives from the first view to the last

// The painter's font, as the painter window draws it.
SIZE CharacterSize(tagThis* context, HWND painter)
{
    // The font is declared before the selection, so it is destroyed after it: a font must not be
    // deleted while a device context has it selected.
    const UniqueFont painterFont(KZ_UtilHelvFont(context, kPainterFontHeight));
    const WindowDC dc(painter);
    const SelectedObject font(dc, painterFont.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return {metrics.tmAveCharWidth, metrics.tmHeight};
}

} // namespace

CKZWS_WindowLayoutView::CKZWS_WindowLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : CKZWS_LayoutView(services, pane, view_code::Layout)
{
    Activate();
    ++g_liveViews;
    SetCaption(text::LayoutViewCaption);
}

CKZWS_WindowLayoutView::~CKZWS_WindowLayoutView()
{
    // Windows refuses to unregister a class that still has windows, so this waits for the last
    // view.
    if (--g_liveViews == 0)
        UnregisterClassW(kClassName, ThisModule());
}

// There is one surface, and only a visual object has it.
HRESULT CKZWS_WindowLayoutView::Create(HWND parent)
{
    // OnCreate, SurfaceSize and CreateSurface use the main object without checking it, so this
    // test must stay ahead of them.
    if (!m_surface.document.Main() || m_surface.windows.layout)
        return E_FAIL;
    return CreateViewWindow(parent, kClassName, COLOR_3DFACE, WS_HSCROLL | WS_VSCROLL);
}

LRESULT CKZWS_WindowLayoutView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    // A form is laid out on the colour of the page that it prints on.
    case WM_ERASEBKGND: {
        // For other painters the base erases the background. Returning 1 below tells Windows that
        // the erasing is done.
        if (m_surface.painterKind != PainterKind::Form)
            break;
        const RECT client = ClientRect(Window());
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_WINDOW));
        return 1;
    }
    case WM_HSCROLL: KZWS_SurfaceHScroll(m_surface, wParam); return 0;
    case WM_VSCROLL: KZWS_SurfaceVScroll(m_surface, wParam); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: Activate(); break;
    case WM_LBUTTONDOWN:
        // Edits elsewhere end before the surface handles the click, so it works on the finished
        // values. The base gets the message afterwards as well.
        EndOtherEdits();
        KZWS_SurfaceButtonDown(m_surface, Window(), message, lParam);
        break;
    case WM_SETCURSOR:
        // Child windows pass this message up to their parent, so wParam is compared with this
        // window. TRUE stops further handling, which would set another cursor.
        if (reinterpret_cast<HWND>(wParam) == Window() && LOWORD(lParam) == HTCLIENT && ShowResizeCursor())
            return TRUE;
        break;
    }
    return CKZWS_LayoutView::WindowProc(message, wParam, lParam);
}

HRESULT CKZWS_WindowLayoutView::DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                         DWORD* effect)
{
    // Outside the surface no drop effect is allowed, but the base still gets the call.
    return CKZWS_LayoutView::DragOver(kind, data, keys, x, y, IsOverSurface({x, y}) ? allowed : DROPEFFECT_NONE,
                                      effect);
}

LRESULT CKZWS_WindowLayoutView::OnCreate()
{
    CKZWS_LayoutView::OnCreate();
    AddFrameToPaintedWindow(m_surface);
    const SIZE character = CharacterSize(m_context, m_surface.windows.painter);
    const bool form = m_surface.painterKind == PainterKind::Form;
    // The offset is given before CreateSurface reads windows.origin. With characters of 6 by 16
    // the surface starts at 6, 8; a form starts at 0, 0.
    m_surface.windows.ShowLayout(Window(), form ? POINT{} : POINT{character.cx, character.cy / 2});
    CreateSurface();
    ::SetFocus(m_surface.windows.surface);
    if (m_surface.document.Main()->HasKind(kind_bit::WithoutLayout))
        KZWS_SurfaceSelectInRect(m_surface, nullptr);
    // The command stays disabled while this view exists, matching Create, which refuses a second
    // layout. OnDestroy enables it again.
    EnableLayoutCommand(false);
    return 0;
}

void CKZWS_WindowLayoutView::OnDestroy()
{
    // The controls are taken down before HideLayout, while m_surface still has the layout's
    // windows.
    for (CDS_Object* object : m_surface.document.Snapshot()) {
        object->DestroyControl();
        object->Unsubclass();
    }
    m_surface.windows.HideLayout();
    m_surface.tabOrder.on = false;
    EnableLayoutCommand(true);
    CKZWS_LayoutView::OnDestroy();
}

void CKZWS_WindowLayoutView::OnPaint()
{
    // This must be made even without a surface: it validates the window, and Windows would
    // otherwise keep sending WM_PAINT.
    const PaintDC dc(Window());
    if (!m_surface.windows.surface)
        return;
    UpdateWindow(m_surface.windows.surface);
    // This is a reference, so the rectangle stays in m_surface.windows for others to use. With
    // borders of 1 pixel, a surface from 6, 8 to 106, 58 has the frame 4, 6 to 108, 60.
    RECT& frame = m_surface.windows.frame;
    frame = RectInParent(m_surface.windows.surface);
    InflateRect(&frame, 2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
}

// The keys that move and select controls are the surface's.
void CKZWS_WindowLayoutView::OnSetFocus()
{
    EndOtherEdits();
    if (m_surface.windows.surface)
        ::SetFocus(m_surface.windows.surface);
}

bool CKZWS_WindowLayoutView::ShowResizeCursor() const
{
    POINT point{};
    GetCursorPos(&point);
    // The mouse is over the layout window here, so in the surface's coordinates the point can lie
    // outside it, for example at x = -2 on the left frame.
    const HCURSOR cursor =
        ScreenToClient(m_surface.windows.surface, &point) ? FrameCursorAt(m_surface, point) : nullptr;
    if (cursor)
        SetCursor(cursor);
    return cursor != nullptr;
}

void CKZWS_WindowLayoutView::EndOtherEdits()
{
    // The message is sent, not posted, so the sheet has handled it before this view becomes the
    // active one.
    SendMessageW(m_surface.windows.sheet, msg::ReleaseFocus, 0, 0);
    Activate();
}

SIZE CKZWS_WindowLayoutView::SurfaceSize() const
{
    const CDS_Object& object = *m_surface.document.Main();
    // A form is laid out on a page twice the screen's size, which the layout window scrolls.
    if (m_surface.painterKind == PainterKind::Form)
        return {2 * GetSystemMetrics(SM_CXSCREEN), 2 * GetSystemMetrics(SM_CYSCREEN)};
    // Such an object has no size of its own to show. On a screen of 1920 by 1080 it gets 1040 by
    // 495; multiplying before dividing keeps the integer result from becoming 0.
    if (KZWS_ClassIsNonVisual(m_context, object.m_hClass))
        return {GetSystemMetrics(SM_CXSCREEN) * 13 / 24, GetSystemMetrics(SM_CYSCREEN) * 11 / 24};
    return {object.m_width, object.m_height};
}

void CKZWS_WindowLayoutView::CreateSurface()
{
    CDS_Object& object = *m_surface.document.Main();
    const POINT origin = m_surface.windows.origin;
    const SIZE size = SurfaceSize();
    // The surface is created hidden and shown by the last call of this method, once its controls
    // and style are in place.
    const HWND surface = CreateWindowExW(0, kSurfaceClassName, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                         origin.x, origin.y, size.cx, size.cy, Window(),
                                         reinterpret_cast<HMENU>(kSurfaceId), ThisModule(), m_services.Get());
    // Stored before the controls are made, because the calls below work through m_surface.
    m_surface.windows.surface = surface;

    const int rows = object.IntProperty(name::GridRows), columns = object.IntProperty(name::GridColumns);
    // Both counts must be at least 1; otherwise no grid is made and grid.cells stays as it was.
    if (rows >= 1 && columns >= 1)
        m_surface.grid.cells = uis_GridResize(surface, rows, columns);
    KZWS_ObjectCreateWindows(m_surface, object, surface);
    if (m_surface.showInvisibles)
        KZWS_SurfaceApplyShowInvisibles(m_surface);
    // A custom visual user object is painted in its own window style, but enabled: a disabled surface would take
    // no clicks, and the object could not be painted at all.
    if (m_surface.painterKind == PainterKind::UserObject && object.m_typeId == systype::UserObject
        && object.HasKind(kind_bit::CustomVisual))
        SetWindowLongW(surface, GWL_STYLE, object.m_wndStyle & ~WS_DISABLED);
    // SWP_FRAMECHANGED makes Windows apply a style set just above, which may change the borders,
    // and SWP_SHOWWINDOW makes the surface visible.
    SetWindowPos(surface, nullptr, origin.x, origin.y, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void CKZWS_WindowLayoutView::EnableLayoutCommand(bool enable) const
{
    EnableCommand(KZ_SheetGetMenu(m_context, m_surface.windows.painter), cmd::ViewLayout, enable);
}

} // namespace kz
