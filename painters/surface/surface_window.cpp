/*
 * Runs the window on which a painter's object is laid out: window messages become painting, hit
 * testing, dragging, keyboard and colour handling on a SurfaceContext. The window procedure ties a
 * window to its context in a process-wide table when the window is created, looks it up for each
 * later message, and drops the entry at WM_NCDESTROY. In between, a short-lived SurfaceWindow
 * handles one message and keeps nothing afterwards; whatever must last is in the context. A
 * message it gives no result for goes on to DefWindowProcW. The functions at the end let other
 * windows borrow the same handling for their controls, find the surface a window lies on, and send
 * a message down a window tree.
 */
#include "painters/surface/surface_window.h"

#include <memory>
#include <unordered_map>

#include "kz/painters/surface.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/window_host.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/control_list.h"
#include "painters/surface/drags.h"
#include "painters/surface/handles.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/selection.h"
#include "painters/surface/tab_order.h"
#include "painters/surface/tracking.h"
#include "painters/surface/z_order.h"
#include "support/handles.h"

namespace kz {
namespace {

// The property names a window's binding for those outside; the surface reads its own windows' bindings from the
// process's table, without a round trip to the window server on every message.

constexpr wchar_t kBindingProperty[] = L"PROP_KZWSSURFACE";

// The window property holds a raw pointer to the binding, so each binding is allocated on its own:
// its address stays the same when the map rehashes or moves its entries.
struct Bindings {
    // Zero while no surface window is bound.
    ATOM atom = 0;
    std::unordered_map<HWND, std::unique_ptr<KZWS_SurfaceBinding>> byWindow;
};

// Nothing locks this table, so it must be used only on the thread that runs the surface windows.
Bindings& LiveBindings()
{
    static Bindings bindings;
    return bindings;
}

// Null for a window that is not bound, which the parent walk in KZWS_SurfaceFromWindow relies on
// to pass over ordinary windows.
SurfaceContext* BoundSurface(HWND window)
{
    const auto& byWindow = LiveBindings().byWindow;
    const auto found = byWindow.find(window);
    return found == byWindow.end() ? nullptr : found->second->surface;
}

// The atom lives while a surface window does.
void BindSurface(HWND window, SurfaceContext* surface)
{
    Bindings& bindings = LiveBindings();
    // The test for an empty map must come before the new entry goes in, and the atom must exist
    // before SetPropW names the property by it.
    if (bindings.byWindow.empty())
        bindings.atom = GlobalAddAtomW(kBindingProperty);
    auto binding = std::make_unique<KZWS_SurfaceBinding>(window, surface);
    SetPropW(window, MAKEINTATOM(bindings.atom), binding.get());
    bindings.byWindow[window] = std::move(binding);
}

void UnbindSurface(HWND window)
{
    Bindings& bindings = LiveBindings();
    // The erase frees the binding and also tells whether there was one, so a second call for the
    // same window does nothing.
    if (bindings.byWindow.erase(window) == 0)
        return;
    RemovePropW(window, MAKEINTATOM(bindings.atom));
    // The atom goes last, since RemovePropW still needs it. Setting it back to zero leaves the
    // table as it was at the start, and the next window adds the atom again.
    if (bindings.byWindow.empty())
        GlobalDeleteAtom(std::exchange(bindings.atom, ATOM{}));
}

// Frames that only touch do not overlap: one that ends at x 10 and one that starts at x 10 share
// no pixel, and IntersectRect returns zero. An empty frame overlaps nothing.
bool Overlaps(HWND window, const RECT& screenArea)
{
    const RECT frame = ScreenRect(window);
    RECT common{};
    return IntersectRect(&common, &frame, &screenArea);
}

// Handles one message of a surface window.
class SurfaceWindow {
public:
    // Holds a reference to the context, so an instance must not outlive the message it was made
    // for. The document must have a main object, because Painted() dereferences it unchecked; both
    // places that create an instance test this first.
    SurfaceWindow(HWND window, SurfaceContext& surface) : m_window(window), m_surface(surface) {}

    // No result leaves the message to the default procedure.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Meaningful only for the messages that carry a device context in wParam; the other cases
        // leave it alone.
        const auto dc = reinterpret_cast<HDC>(wParam);
        switch (message) {
        case WM_CREATE: shr_WindowDesignContainer(m_window); return 0;
        case WM_SIZE: OnSize(); return 0;
        case WM_SETFOCUS: SendMessageW(GetParent(m_window), msg::ActivateLayoutView, 0, 0); return 0;
        case WM_PAINT: OnPaint(); return 0;
        // The result 1 tells the system that the background is done, so it does not erase with the
        // class brush as well.
        case WM_ERASEBKGND: OnEraseBackground(dc); return 1;
        case WM_SETCURSOR: SetCursor(m_surface.mouseDrag.cursor); return 0;
        case WM_NCHITTEST: return OnHitTest(PointFrom(lParam));
        case WM_DRAWITEM: OnDrawItem(*FromParam<DRAWITEMSTRUCT>(lParam)); return 0;
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
        case WM_CHAR: OnChar(wParam, lParam); return 0;
        case WM_COMMAND: OnCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
        case WM_MOUSEMOVE: KZWS_SurfaceMouseMove(m_surface, m_window, lParam, message); return 0;
        case WM_LBUTTONDOWN: KZWS_SurfaceButtonDown(m_surface, m_window, message, lParam); return 0;
        case WM_LBUTTONUP: KZWS_SurfaceButtonUp(m_surface, m_window); return 0;
        case WM_LBUTTONDBLCLK: KZWS_SurfaceDoubleClick(m_surface); return 0;
        case WM_RBUTTONDOWN: OnRightButton(lParam); return 0;
        case WM_CONTEXTMENU: OnMenuKey(lParam); return 0;
        case WM_CAPTURECHANGED: OnCaptureLost(); return 0;
        case msg::PaintBackground: OnPaintBehind(dc, reinterpret_cast<HWND>(lParam)); return 0;
        case msg::ControlChanged: OnControlChanged(reinterpret_cast<HWND>(wParam)); return 0;
        }
        // The WM_CTLCOLOR messages have consecutive numbers from the message box to the static
        // control, so one range test takes them all.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return OnControlColor(dc, reinterpret_cast<HWND>(lParam));
        return std::nullopt;
    }

private:
    CDS_Object& Painted() const { return *m_surface.document.Main(); }
    WindowHost* Host() const { return m_surface.context->windowHost; }

    // The layout window's frame round the surface is drawn before the surface, which lies over it.
    void UpdateLayout() const
    {
        if (m_surface.windows.layout)
            UpdateWindow(m_surface.windows.layout);
    }

    void OnSize()
    {
        UpdateLayout();
        const RECT frame = ScreenRect(m_window);
        // The window is created empty, and sized afterwards.
        if (IsRectEmpty(&frame))
            return;
        // The object takes the size of the whole window with its border, while the scroll ranges
        // below are worked out from the client area.
        Painted().m_width = Width(frame);
        Painted().m_height = Height(frame);
        const RECT client = ClientRect(m_window);
        m_surface.windows.SetScrollRanges(client.right, client.bottom, m_surface.painterKind == PainterKind::Form);
        if (m_surface.painter)
            m_surface.painter->PaintedWindowResized();
    }

    HBRUSH BackgroundBrush() const
    {
        return Painted().m_hbrBack ? Painted().m_hbrBack : GetSysColorBrush(COLOR_WINDOW);
    }

    void FillBackground(HDC dc) const
    {
        const RECT client = ClientRect(m_window);
        FillRect(dc, &client, BackgroundBrush());
    }

    void OnEraseBackground(HDC dc) const
    {
        FillBackground(dc);
        if (!m_surface.grid.shown)
            return;
        RECT area{};
        GetClipBox(dc, &area);
        // Rounds the clip edge down to a multiple of the step, but never below one step. With a
        // step of 8, a clip edge at 21 starts at 16, just outside the clip, and an edge at 0
        // starts at 8, so no dots lie along the top and left edges of the surface. Starting from a
        // multiple keeps the dots of a partial repaint in line with those already there.
        const auto firstDot = [](int edge, int step) { return std::max(edge / step * step, step); };
        for (int y = firstDot(area.top, m_surface.grid.y); y < area.bottom; y += m_surface.grid.y) {
            for (int x = firstDot(area.left, m_surface.grid.x); x < area.right; x += m_surface.grid.x)
                SetPixelV(dc, x, y, RGB(0, 0, 0));
        }
    }

    void DrawShapes(HDC dc) const
    {
        // Lines and shapes have no window to paint themselves, so the surface draws them; children
        // with a window are skipped.
        for (const CDS_Object* child : CKZWS_ChildIterator(m_surface, &Painted())) {
            if (IsWindowless(*child) && IsShown(m_surface, *child))
                (IsLine(*child) ? vm_DrawLineObject : vm_DrawShapeObject)(child->m_pRecord, dc);
        }
    }

    void OnPaint()
    {
        {
            // The block ends this paint before the tab order numbers are drawn. Those go through
            // an OverlayDC of their own, not through this device context.
            const PaintDC dc(m_window);
            UpdateLayout();
            DrawShapes(dc);
            if (CanHoldControls(m_surface))
                KZWS_SurfaceDrawChildHandles(m_surface, dc, nullptr);
        }
        if (m_surface.tabOrder.on)
            KZWS_SurfaceDrawTabOrder(m_surface);
    }

    // The edge that sizes the painted object may be the window's border.
    // The size cursor becomes the class cursor of the surface and of the layout window too, so that the layout
    // window goes on showing it while the mouse leaves the surface through the edge.
    std::optional<LRESULT> OnHitTest(POINT screenPoint) const
    {
        // While the mouse is captured or the tab order mode is on, the edges offer no sizing and
        // the default procedure answers.
        if (GetCapture() || m_surface.tabOrder.on)
            return std::nullopt;
        const HWND layout = m_surface.windows.layout;
        if (const HCURSOR edge = FrameCursorAt(m_surface, MapPoint(screenPoint, nullptr, m_window))) {
            SetClassLongPtrW(m_window, GCLP_HCURSOR, AsParam(edge));
            if (layout)
                SetClassLongPtrW(layout, GCLP_HCURSOR, AsParam(edge));
            SetCursor(edge);
            // Reporting the border as client area makes a press there arrive as WM_LBUTTONDOWN,
            // which starts the surface's own handling, and not as a non-client message.
            return HTCLIENT;
        }
        const HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
        // Hit tests come with every mouse move, so the class cursors are put back only when the
        // surface is not already showing the cross.
        if (reinterpret_cast<HCURSOR>(GetClassLongPtrW(m_window, GCLP_HCURSOR)) != cross) {
            SetClassLongPtrW(m_window, GCLP_HCURSOR, AsParam(cross));
            if (layout)
                SetClassLongPtrW(layout, GCLP_HCURSOR, AsParam(LoadCursorW(nullptr, IDC_ARROW)));
        }
        return std::nullopt;
    }

    void OnDrawItem(const DRAWITEMSTRUCT& item)
    {
        // An ActiveX control may report a change of itself while it draws.
        const ScopedValue unchanged = m_surface.document.KeepModified();
        if (ControlRecord* record = KZWS_ObjectFromWindow(m_surface, item.hwndItem).record)
            vm_ControlDrawItem(Host(), record, &item);
    }

    std::optional<LRESULT> OnControlColor(HDC dc, HWND control) const
    {
        // A window that belongs to no object, or to an object without a record, gets the default
        // colours.
        const CDS_Object* object = m_surface.document.OwningWindow(control);
        if (!object || !object->m_pRecord)
            return std::nullopt;

        // What shows round the corners of these is the surface.
        constexpr TypeId kLentBackground[] = {systype::CommandButton, systype::PictureButton, systype::Animation,
                                              systype::DatePicker};
        // Their own colour and brush come back afterwards: a button keeps the colour it was given.
        ControlRecord& record = *object->m_pRecord;
        const bool lends = Contains(kLentBackground, object->m_typeId);
        const HBRUSH background = lends ? BackgroundBrush() : record.backBrush;
        LOGBRUSH shown{};
        // Only a brush that GetObjectW can describe gives a colour to lend; otherwise the control
        // keeps its own backColor and borrows the brush alone. For types that lend nothing, both
        // scoped values set what is already there.
        const bool known = lends && GetObjectW(background, sizeof shown, &shown) == sizeof shown;
        const ScopedValue lentColor(record.backColor,
                                    known ? static_cast<RuntimeColor>(shown.lbColor) : record.backColor);
        const ScopedValue lent(record.backBrush, background);
        // The dispatch must run while the scoped values are in force, since it is handed the
        // record and not the brush. A null answer falls back to the default procedure.
        if (const HBRUSH brush = vm_ControlDispatch(Host(), &record, dc))
            return reinterpret_cast<LRESULT>(brush);
        return std::nullopt;
    }

    void OnKeyDown(UINT key)
    {
        // Keys are ignored while the mouse is captured, so the selection cannot be moved or
        // deleted in the middle of a drag.
        if (GetCapture())
            return;
        const bool backwards = IsKeyDown(VK_SHIFT);
        // The tab order mode takes every key: Tab steps to another number and anything else goes
        // to the digit editing, so Delete edits a number here and removes no control.
        if (m_surface.tabOrder.on)
            return key == VK_TAB ? KZWS_TabOrderStep(m_surface, backwards) : KZWS_TabOrderTypeDigit(m_surface, key);

        // Properties and Delete are posted, so they run after this message has been dealt with.
        // The four arrow keys have consecutive codes from VK_LEFT to VK_DOWN, which makes the
        // range test exact.
        if (key == VK_TAB)
            KZWS_SurfaceStepSelection(m_surface, backwards);
        else if (key == VK_RETURN)
            PostMessageW(m_surface.context->hwndFrame, WM_COMMAND, cmd::Properties, 0);
        else if (key == VK_DELETE && (!m_surface.selection.Empty() || !m_surface.selection.InnerObjects().empty()))
            PostMessageW(m_surface.windows.painter, WM_COMMAND, cmd::Delete, 0);
        else if (key >= VK_LEFT && key <= VK_DOWN && CanHoldControls(m_surface))
            KZWS_SurfaceKeyNudge(m_surface, key);
    }

    // Typing starts a new text for the selected control, in the style bar's text box. A computed field of a form
    // shows its expression, which is not typed over.
    void OnChar(WPARAM character, LPARAM keyData) const
    {
        // Tab and Return have already acted in OnKeyDown, and their characters would otherwise
        // start a text as well.
        if (character == L'\t' || character == L'\r' || m_surface.tabOrder.on || IsKeyDown(VK_CONTROL)
            || m_surface.selection.Count() != 1)
            return;
        const CDS_Object& selected = *m_surface.selection.First();
        if (!selected.HasStyle(style_bit::HasText) || IsComputedField(selected))
            return;
        if (!KZ_ToolBarEditIsEnabled(m_surface.context, m_surface.windows.painter))
            return;
        KZ_ToolBarSetEdit(m_surface.context, m_surface.windows.painter, L"", TRUE);
        // The character is posted only after the focus has moved, to whichever window then has it,
        // so the first letter typed is not lost but lands in the text box with those that follow.
        if (KZ_ToolBarSetFocusToEdit(m_surface.context, m_surface.windows.painter))
            PostMessageW(GetFocus(), WM_CHAR, character, keyData);
    }

    static bool IsComputedField(const CDS_Object& object)
    {
        const auto* inner = dynamic_cast<const CDS_RVObject*>(&object);
        return inner && inner->m_innerKind == InnerKind::Compute;
    }

    // What a Ravelin control tells its parent while it is being laid out.
    void OnCommand(UINT code, HWND control) const
    {
        constexpr UINT kCursorWanted = 512;
        wchar_t className[16]{};
        // Other controls send WM_COMMAND with codes of their own that could have the same numbers,
        // so the window class is checked before the code is looked at.
        if (!control || !GetClassNameW(control, className, 16) || _wcsicmp(className, L"kzrv170") != 0)
            return;
        if (code == kCursorWanted) {
            rve_SetCursorForHitTest(control, HTCLIENT, 0);
        } else if (code == rvn::ObjectModified) {
            const CDS_Object* owner = m_surface.document.OwningWindow(control);
            if (owner && owner->HasStyle(style_bit::HasInnerObjects) && m_surface.painterKind == PainterKind::Form)
                m_surface.document.MarkModified();
        }
    }

    void OnRightButton(LPARAM point)
    {
        if (GetCapture() || m_surface.tabOrder.on || !KZ_SheetIsActive(m_surface.windows.painter))
            return;
        // The press is handled before the menu is asked for. It takes the client point as the
        // message packed it, while KZWS_RightMouse gets the point in screen coordinates.
        KZWS_SurfaceButtonDown(m_surface, m_window, WM_RBUTTONDOWN, point, true);
        KZWS_RightMouse(&m_surface, MapPoint(PointFrom(point), m_window, nullptr));
    }

    // The menu key: a form painter shows the menu of its current form control. A click has shown its menu already.
    void OnMenuKey(LPARAM point) const
    {
        if (point == -1 && m_surface.painterKind == PainterKind::Form && !m_surface.tabOrder.on)
            PostMessageW(m_surface.windows.painter, WM_COMMAND, cmd::SetFormStyle, 0);
    }

    void OnCaptureLost()
    {
        // ReleaseCapture sends this message too, even when the surface itself calls it, so the
        // drag state decides whether there is anything to cancel. Modes not named here, without a
        // resize, are left as they are.
        const DragMode mode = m_surface.mouseDrag.mode;
        if (m_surface.mouseDrag.resizing || mode == DragMode::Move || mode == DragMode::RubberBand
            || mode == DragMode::Frame)
            CancelDrag(m_surface);
    }

    // Paints the surface, and the controls that lie below this one, into the control's device context.
    void OnPaintBehind(HDC dc, HWND control) const
    {
        // Shifts the drawing origin so that a window can be painted at its own coordinates into
        // the control's device context. If the control's client area starts at (100, 50) on the
        // surface, the offset for the surface is (-100, -50), and a shape at (110, 60) comes out
        // at (10, 10). The saved state is restored each time, so the offsets do not add up.
        const auto withOriginOf = [&](POINT screenOrigin, auto paint) {
            const POINT offset = MapPoint(screenOrigin, nullptr, control);
            const int saved = SaveDC(dc);
            OffsetViewportOrgEx(dc, offset.x, offset.y, nullptr);
            paint();
            RestoreDC(dc, saved);
        };

        withOriginOf(MapPoint({}, m_window, nullptr), [&] {
            FillBackground(dc);
            DrawShapes(dc);
        });
        const CDS_Object* object = KZWS_ObjectFromWindow(m_surface, control).object;
        // The siblings are painted only when the control lies directly on this window; for one
        // nested deeper, the surface and its shapes are all that is painted.
        if (!object || !object->m_pParent || GetParent(control) != m_window)
            return;
        // The list knows the stacking order too, and asking the system for it is slow.
        const ObjectList stack = StackOf(m_surface, object->m_pParent);
        const RECT area = ScreenRect(control);
        // Runs from the back of the list up to the control itself and stops there, so the lowest
        // sibling is painted first and nearer ones cover it.
        for (auto sibling = stack.rbegin(); sibling != stack.rend() && *sibling != object; ++sibling) {
            const ControlRecord* record = (*sibling)->m_pRecord;
            const HWND below = record->window;
            if (!Overlaps(below, area))
                continue;
            const RECT frame = ScreenRect(below);
            // A transparent sibling is not asked to erase its background, which keeps what has
            // already been painted beneath it.
            const LPARAM parts = PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN | PRF_OWNED
                                 | (color::IsTransparent(record->backColor) ? 0 : PRF_ERASEBKGND);
            withOriginOf({frame.left, frame.top},
                         [&] { SendMessageW(below, WM_PRINT, reinterpret_cast<WPARAM>(dc), parts); });
        }
    }

    // The controls above the changed one that show it through their background paint it afresh.
    void OnControlChanged(HWND control) const
    {
        // The change may be of the selected control's place or size, which the status bar tells.
        KZWS_UtilStatusReset(&m_surface);
        // A surface that is hidden or locked is painted afresh anyway.
        if (!control || !IsWindowVisible(m_window))
            return;
        const RECT area = MapRect(ClientRect(control), control, nullptr);
        // GW_HWNDPREV leads towards the top of the stacking order, so only windows above the
        // changed control are visited. The message is posted, so they repaint after this one has
        // returned.
        for (HWND above = GetWindow(control, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
            if (Overlaps(above, area))
                PostMessageW(above, msg::BackgroundChanged, 0, 0);
        }
    }

    HWND m_window;
    SurfaceContext& m_surface;
};

} // namespace

LRESULT CALLBACK KZWS_SurfaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before the window is bound, such as the WM_GETMINMAXINFO sent ahead of
    // WM_NCCREATE, go to the default procedure.
    const bool bound = LiveBindings().byWindow.contains(window);
    if (!bound && (message == WM_NCCREATE || message == WM_CREATE)) {
        // The creation parameter must be the service table as an IKZ_ServiceTable pointer, because
        // it comes through as a void pointer and nothing checks its type.
        auto* services = static_cast<IKZ_ServiceTable*>(FromParam<CREATESTRUCTW>(lParam)->lpCreateParams);
        BindSurface(window, SurfaceOf(services));
    } else if (!bound) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // WM_NCDESTROY is the last message a window gets, so the binding serves all the earlier ones
    // and is dropped only after the default procedure has finished.
    if (message == WM_NCDESTROY) {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        UnbindSurface(window);
        return result;
    }
    // A bound window whose document has no main object behaves as a plain window, as there is
    // nothing to lay out.
    if (SurfaceContext* surface = BoundSurface(window); surface && surface->document.Main()) {
        if (const auto result = SurfaceWindow(window, *surface).Handle(message, wParam, lParam))
            return *result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterSurfaceClass(HINSTANCE module)
{
    WNDCLASSW surfaceClass{};
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK. No class cursor is set here:
    // the first hit test away from an edge finds that it is not the cross and sets it.
    surfaceClass.style = CS_DBLCLKS;
    surfaceClass.lpfnWndProc = KZWS_SurfaceProc;
    surfaceClass.hInstance = module;
    surfaceClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    surfaceClass.lpszClassName = kSurfaceClassName;
    return RegisterClassW(&surfaceClass) != 0;
}

std::optional<LRESULT> KZWS_SurfaceHostMessage(SurfaceContext& surface, HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam)
{
    // The filter matters because Handle would treat the host as the surface: a WM_SIZE, for one,
    // would give the painted object the size of the host window.
    const bool asked = message == WM_DRAWITEM || message == msg::PaintBackground
                       || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
    if (!asked || !surface.document.Main())
        return std::nullopt;
    return SurfaceWindow(window, surface).Handle(message, wParam, lParam);
}

SurfaceContext* KZWS_SurfaceFromWindow(HWND window)
{
    // The search starts at the parent, so a surface window is not found as lying on itself. A null
    // window ends the loop at once.
    while ((window = GetParent(window))) {
        if (SurfaceContext* surface = BoundSurface(window))
            return surface;
    }
    return nullptr;
}

bool KZWS_UtilSendToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool answered = false;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Descendants get the message before the child itself. The call stands on its own and not
        // behind a short-circuit test, so every window is reached even after one has answered.
        answered |= KZWS_UtilSendToDescendants(child, message, wParam, lParam);
        answered |= SendMessageW(child, message, wParam, lParam) != 0;
    }
    return answered;
}

} // namespace kz
