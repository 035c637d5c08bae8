/*
 * Lays out and paints the stacked parts of a view and handles the mouse on its buttons and
 * splitters. OnMessage gets the view's messages and returns an empty optional for those that the
 * view should go on with. LayoutPanes fills m_geometry, which painting, hit testing and tooltips
 * then share, so a change of percentage or visibility has to lead to a new layout. A drag runs
 * from OnButtonDown through OnMouseMove to OnButtonUp or CancelDrag, with m_pressed holding what
 * it began on.
 */
#include "painters/scriptviews/view/script_panes.h"

#include "kz/scripteditor/editor.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/small_icons.h"
#include "support/handles.h"

#include <algorithm>

namespace kz {
namespace {

// In pixels, centred on the pointer: at m_dragY 100 the bar covers rows 97 to 102.
constexpr int kDragBarHeight = 6;

} // namespace

void ScriptPanes::Attach(Parts parts)
{
    m_parts = std::move(parts);
    m_tips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_parts.view, nullptr,
                             ThisModule(), nullptr);
}

void ScriptPanes::Detach()
{
    // With the parts cleared, OnMessage passes everything on and LayoutPanes returns at its empty
    // rectangle, so late messages do no work here.
    DestroyWindow(std::exchange(m_tips, nullptr));
    m_parts = {};
}

std::optional<LRESULT> ScriptPanes::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_parts.view)
        return std::nullopt;
    // The tooltip does not subclass the view, so it learns of mouse movement only through these
    // relayed messages.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        MSG relayed{m_parts.view, message, wParam, lParam};
        SendMessageW(m_tips, TTM_RELAYEVENT, 0, AsParam(&relayed));
    }
    switch (message) {
    case WM_SIZE: LayoutPanes(); return 0;
    case WM_PAINT: PaintPanes(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(PointFrom(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(PointFrom(lParam)); return 0;
    case WM_LBUTTONUP: OnButtonUp(PointFrom(lParam)); return 0;
    // These end a drag without applying it. The empty result lets the view handle the message as
    // well.
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED: CancelDrag(); return std::nullopt;
    case WM_SETCURSOR: return OnSetCursor(FromParam<HWND__>(wParam)) ? std::optional<LRESULT>(TRUE) : std::nullopt;
    default: return std::nullopt;
    }
}

void ScriptPanes::SetShares(int prototypePercent, int errorPercent)
{
    m_prototype.percent = prototypePercent;
    m_errors.percent = errorPercent;
    LayoutPanes();
}

void ScriptPanes::ShowPrototypePane(bool shown)
{
    if (std::exchange(m_prototype.shown, shown) == shown)
        return;
    // The layout comes first, so that a pane being shown appears in its new place at once.
    LayoutPanes();
    ShowWindow(m_parts.prototype, shown ? SW_SHOWNA : SW_HIDE);
}

void ScriptPanes::ShowErrorPane(bool shown)
{
    // The list is told even if the state has not changed; only the layout depends on a change.
    // SetErrorList must have been called before.
    m_errorList->ShowList(shown);
    if (std::exchange(m_errors.shown, shown) != shown)
        LayoutPanes();
}

void ScriptPanes::LayoutPanes()
{
    const RECT client = m_parts.view ? ClientRect(m_parts.view) : RECT{};
    // An empty client area, as in a minimised window, keeps the last geometry.
    if (IsRectEmpty(&client))
        return;
    // The width leaves room for the two buttons at the right. The bar reports its own height,
    // which is then raised if the buttons need more.
    m_parts.bar->MoveBar(client.left, client.top, client.right - 2 * kPaneButtonSize, client.bottom, &m_barHeight);
    m_barHeight = std::max(m_barHeight, kPaneButtonSize);
    m_geometry = ArrangePanes(client, m_barHeight, m_prototype, m_errors);

    if (m_prototype.shown)
        MoveTo(m_parts.prototype, m_geometry.prototype);
    if (int height = 0; m_errors.shown)
        m_errorList->LayoutList(client.left, m_barHeight, client.right, client.bottom, &height, m_errors.percent);
    const RECT& editor = m_geometry.editor;
    m_parts.editor->Move(editor.left, editor.top, editor.right, editor.bottom);

    UpdateTip(Hit::PrototypeButton, m_geometry.prototypeButton, text::PrototypeButtonTip);
    UpdateTip(Hit::ErrorButton, m_geometry.errorButton, text::ErrorButtonTip);
    InvalidateRect(m_parts.view, nullptr, TRUE);
}

void ScriptPanes::UpdateTip(Hit button, const RECT& bounds, TextId tip) const
{
    std::wstring text = LoadText(tip);
    TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE, 0, m_parts.view, static_cast<UINT_PTR>(button), bounds, nullptr, text.data()};
    // Removing the tool first lets one call serve both the first layout and later ones, when
    // rectangles have moved. The Hit value is the tool's id, so the two buttons do not replace
    // each other.
    SendMessageW(m_tips, TTM_DELTOOLW, 0, AsParam(&tool));
    SendMessageW(m_tips, TTM_ADDTOOLW, 0, AsParam(&tool));
}

void ScriptPanes::PaintPanes() const
{
    const PaintDC dc(m_parts.view);
    for (RECT splitter : {m_geometry.prototypeSplitter, m_geometry.errorSplitter}) {
        // An empty rectangle means there is no splitter to draw.
        if (!IsRectEmpty(&splitter))
            DrawEdge(dc, &splitter, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    PaintButton(dc, Hit::PrototypeButton, m_geometry.prototypeButton, m_prototype.shown, icon::PrototypeButton);
    PaintButton(dc, Hit::ErrorButton, m_geometry.errorButton, m_errors.shown, icon::ErrorButton);
}

void ScriptPanes::PaintButton(HDC dc, Hit button, RECT bounds, bool paneShown, UINT picture) const
{
    // The button looks pressed only while the pointer is over it; dragging off it shows that
    // letting go will do nothing. Otherwise a lightly sunken edge marks a pane that is shown.
    const bool pressed = m_pressed == button && m_hovered == button;
    DrawEdge(dc, &bounds, pressed ? EDGE_SUNKEN : paneShown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
    DrawSmallIcon(dc, picture, bounds);
}

ScriptPanes::Hit ScriptPanes::HitTest(POINT point) const
{
    const std::pair<RECT, Hit> areas[] = {
        {m_geometry.prototypeButton, Hit::PrototypeButton},
        {m_geometry.errorButton, Hit::ErrorButton},
        {m_geometry.prototypeSplitter, Hit::PrototypeSplitter},
        {m_geometry.errorSplitter, Hit::ErrorSplitter},
    };
    for (const auto& [bounds, hit] : areas) {
        // PtInRect is false for an empty rectangle, so a splitter without an area cannot be hit.
        if (PtInRect(&bounds, point))
            return hit;
    }
    return Hit::None;
}

bool ScriptPanes::OnSetCursor(HWND window) const
{
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(m_parts.view, &pointer);
    // Child windows send this message up to their parent too; those must keep their own cursors,
    // such as the editor's.
    if (window != m_parts.view || !IsSplitter(HitTest(pointer)))
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
    return true;
}

void ScriptPanes::OnButtonDown(POINT point)
{
    m_parts.bar->CloseLists();
    m_pressed = m_hovered = HitTest(point);
    if (m_pressed == Hit::None)
        return;
    // With the capture, the release arrives here even if the pointer has left the view.
    SetCapture(m_parts.view);
    m_dragY = point.y;
    if (IsSplitter(m_pressed))
        InvertDragBar();
    else
        InvalidateRect(m_parts.view, nullptr, FALSE);
}

void ScriptPanes::OnMouseMove(POINT point)
{
    if (IsSplitter(m_pressed)) {
        // Inverting at the old position erases the bar, so this has to happen before m_dragY
        // changes.
        InvertDragBar();
        m_dragY = ClampSplitterPosition(ClientRect(m_parts.view), m_barHeight, point.y);
        InvertDragBar();
    } else if (m_pressed != Hit::None && std::exchange(m_hovered, HitTest(point)) != m_hovered) {
        InvalidateRect(m_parts.view, nullptr, FALSE);
    }
}

void ScriptPanes::OnButtonUp(POINT point)
{
    // CancelDrag clears m_pressed, so it is read first. The bar must be erased before a new layout
    // moves the windows under it.
    const Hit pressed = m_pressed;
    CancelDrag();
    const RECT client = ClientRect(m_parts.view);
    const int y = ClampSplitterPosition(client, m_barHeight, point.y);
    if (pressed == Hit::PrototypeSplitter)
        SetShares(ShareOfHeight(client, m_barHeight, y), m_errors.percent);
    else if (pressed == Hit::ErrorSplitter)
        SetShares(m_prototype.percent, ShareOfHeight(client, m_barHeight, client.bottom - y));
    else if (pressed == Hit::PrototypeButton && HitTest(point) == pressed)
        m_parts.togglePrototype();
    else if (pressed == Hit::ErrorButton && HitTest(point) == pressed)
        ShowErrorPane(!m_errors.shown);
}

void ScriptPanes::CancelDrag()
{
    // ReleaseCapture sends WM_CAPTURECHANGED, which calls this again. As m_pressed is already None
    // by then, the second call returns and the bar is not inverted twice.
    const Hit pressed = std::exchange(m_pressed, Hit::None);
    if (pressed == Hit::None)
        return;
    if (IsSplitter(pressed))
        InvertDragBar();
    ReleaseCapture();
    InvalidateRect(m_parts.view, nullptr, FALSE);
}

// Across the child windows; doing it again takes the bar away.
void ScriptPanes::InvertDragBar() const
{
    const HDC dc = GetDCEx(m_parts.view, nullptr, DCX_CACHE | DCX_PARENTCLIP);
    const HGDIOBJ brush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    PatBlt(dc, 0, m_dragY - kDragBarHeight / 2, Width(ClientRect(m_parts.view)), kDragBarHeight, PATINVERT);
    SelectObject(dc, brush);
    ReleaseDC(m_parts.view, dc);
}

} // namespace kz
