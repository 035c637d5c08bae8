#include "shell/toolbars/button_tray.h"

#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kSpacing = 4;
constexpr int kControlGap = 2;
constexpr UINT_PTR kTipTool = 1;

POINT ToScreen(HWND window, POINT point)
{
    ClientToScreen(window, &point);
    return point;
}

void DrawControl(HDC dc, RECT rect, const std::wstring& label)
{
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
    rect.left += kControlGap;
    SetBkMode(dc, TRANSPARENT);
    const SelectedObject font(dc, InterfaceFont());
    DrawTextW(dc, label.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

void ButtonTray::RegisterWindowClass()
{
    const WNDCLASSW description = {.style = CS_DBLCLKS,
                                   .lpfnWndProc = DefWindowProcW,
                                   .hInstance = ThisModule(),
                                   .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                   .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                                   .lpszClassName = L"TOOLBARCUSTWND"};
    ::RegisterClassW(&description);
}

ButtonTray::ButtonTray(Listener& listener, bool wraps) : m_listener(listener), m_wraps(wraps)
{
    m_autoDelete = false;
}

void ButtonTray::Attach(HWND window, SIZE cell, bool showsText)
{
    m_margin = showsText ? 0 : kSpacing;
    m_cell = {cell.cx, cell.cy + m_margin};
    Subclass(window);
    CreateTip();
}

// One tool covers the window; its text is asked for whenever it shows.
void ButtonTray::CreateTip()
{
    m_tip =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, m_window, nullptr, ThisModule(), nullptr);
    const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V1_SIZE,
                         .uFlags = TTF_SUBCLASS,
                         .hwnd = m_window,
                         .uId = kTipTool,
                         .rect = {0, 0, SHRT_MAX, SHRT_MAX},
                         .lpszText = LPSTR_TEXTCALLBACKW};
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, AsParam(&tool));
}

void ButtonTray::TrackTip(POINT point)
{
    const int item = GetCapture() == m_window ? kNone : ItemAt(point);
    if (item != std::exchange(m_tipItem, item))
        SendMessageW(m_tip, TTM_POP, 0, 0);
}

LRESULT ButtonTray::OnTipNeedsText(NMTTDISPINFOW& request)
{
    m_tipText = m_tipItem == kNone || m_tipItem >= std::ssize(m_items) ? L"" : m_listener.TipOf(m_items[m_tipItem]);
    request.lpszText = m_tipText.data();
    return 0;
}

void ButtonTray::Arrange(int focus)
{
    const RECT client = ClientRect(m_window);
    POINT at = {m_margin, 0};
    for (TrayItem& item : m_items) {
        const int gap = item.picture ? 0 : kControlGap;
        if (m_wraps && at.x > m_margin && at.x + gap + item.size.cx > client.right)
            at = {m_margin, at.y + m_cell.cy};
        const int top = at.y + (m_cell.cy - item.size.cy) / 2;
        item.rect = {at.x + gap, top, at.x + gap + item.size.cx, top + item.size.cy};
        at.x = item.rect.right + gap;
    }
    // The row has room for one more at its end.
    SCROLLINFO range = {sizeof range, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0,
                        (m_wraps ? at.y + m_cell.cy : at.x + m_cell.cx) - 1,
                        static_cast<UINT>(m_wraps ? client.bottom : client.right)};
    SetScrollInfo(m_window, ScrollBar(), &range, TRUE);
    m_focus = kNone;
    ScrollTo(m_scroll);
    Focus(std::min(focus, static_cast<int>(m_items.size()) - 1));
}

bool ButtonTray::Contains(POINT screenPoint) const
{
    const RECT rect = ScreenRect(m_window);
    return PtInRect(&rect, screenPoint);
}

int ButtonTray::InsertionIndex(POINT screenPoint) const
{
    ScreenToClient(m_window, &screenPoint);
    const auto next = std::ranges::find_if(
        m_items, [&](const TrayItem& item) { return Shown(item).left + item.size.cx / 2 > screenPoint.x; });
    return static_cast<int>(next - m_items.begin());
}

RECT ButtonTray::Shown(const TrayItem& item) const
{
    RECT rect = item.rect;
    OffsetRect(&rect, m_wraps ? 0 : -m_scroll, m_wraps ? -m_scroll : 0);
    return rect;
}

int ButtonTray::ItemAt(POINT point) const
{
    for (int index = 0; index < std::ssize(m_items); ++index) {
        if (const RECT rect = Shown(m_items[index]); PtInRect(&rect, point))
            return index;
    }
    return kNone;
}

int ButtonTray::Neighbour(WPARAM key) const
{
    const int step = key == VK_LEFT || key == VK_UP ? -1 : 1;
    if (!m_wraps || key == VK_LEFT || key == VK_RIGHT)
        return std::clamp(m_focus + step, 0, static_cast<int>(m_items.size()) - 1);
    const RECT rect = Shown(m_items[m_focus]);
    return ItemAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 + step * m_cell.cy});
}

void ButtonTray::Focus(int index)
{
    if (index < 0)
        return;
    m_focus = index;
    const RECT client = ClientRect(m_window);
    const RECT& rect = m_items[index].rect;
    const int start = (m_wraps ? rect.top : rect.left) - m_margin;
    const int end = m_wraps ? rect.bottom - client.bottom : rect.right - client.right;
    ScrollTo(std::min(start, std::max(m_scroll, end)));
    m_listener.OnItemFocused(m_items[index]);
}

void ButtonTray::ScrollTo(int position)
{
    SCROLLINFO info = {.cbSize = sizeof info, .fMask = SIF_POS | SIF_DISABLENOSCROLL, .nPos = position};
    m_scroll = SetScrollInfo(m_window, ScrollBar(), &info, TRUE);
    InvalidateRect(m_window, nullptr, TRUE);
}

void ButtonTray::ShowOutline(const RECT& outline)
{
    MoveScreenOutline(m_outline, outline);
}

LRESULT ButtonTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS: Focus(m_items.empty() ? kNone : std::max(m_focus, 0)); return 0;
    case WM_KILLFOCUS: return InvalidateRect(m_window, nullptr, TRUE);
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: OnScroll(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN); return 0;
    case WM_KEYDOWN: OnKey(wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(PointFrom(lParam), message == WM_LBUTTONDBLCLK); return 0;
    case WM_MOUSEMOVE:
        TrackTip(PointFrom(lParam));
        OnDragMove(PointFrom(lParam));
        return 0;
    case WM_NOTIFY:
        if (FromParam<NMHDR>(lParam)->code == TTN_GETDISPINFOW)
            return OnTipNeedsText(*FromParam<NMTTDISPINFOW>(lParam));
        return KZWnd::WindowProc(message, wParam, lParam);
    case WM_LBUTTONUP: OnButtonUp(PointFrom(lParam)); return 0;
    case WM_CAPTURECHANGED: ShowOutline({}); return 0;
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

void ButtonTray::OnPaint()
{
    const PaintDC dc(m_window);
    const UniqueDC source(CreateCompatibleDC(dc));
    for (const TrayItem& item : m_items) {
        const RECT rect = Shown(item);
        if (!item.picture) {
            DrawControl(dc, rect, item.label);
        } else if (RectVisible(dc, &rect)) {
            const SelectedObject picture(source.get(), item.picture.get());
            BitBlt(dc, rect.left, rect.top, item.size.cx, item.size.cy, source.get(), 0, 0, SRCCOPY);
        }
    }
    if (m_focus != kNone && GetFocus() == m_window) {
        const RECT rect = Shown(m_items[m_focus]);
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
}

void ButtonTray::OnScroll(UINT request)
{
    SCROLLINFO info = {sizeof info, SIF_ALL};
    GetScrollInfo(m_window, ScrollBar(), &info);
    const int line = m_wraps ? m_cell.cy : m_cell.cx;
    const int page = static_cast<int>(info.nPage);
    const std::pair<UINT, int> positions[] = {{SB_LINEUP, m_scroll - line},
                                              {SB_LINEDOWN, m_scroll + line},
                                              {SB_PAGEUP, m_scroll - page},
                                              {SB_PAGEDOWN, m_scroll + page},
                                              {SB_THUMBTRACK, info.nTrackPos}};
    for (const auto& [kind, position] : positions) {
        if (kind == request)
            ScrollTo(position);
    }
}

void ButtonTray::OnButtonDown(POINT point, bool doubleClick)
{
    const int index = ItemAt(point);
    Focus(index);
    SetFocus(m_window);
    UpdateWindow(m_window);
    if (index != kNone && doubleClick)
        m_listener.OnItemOpened(*this, index);
    else if (index != kNone)
        SetCapture(m_window);
}

void ButtonTray::OnDragMove(POINT point)
{
    if (GetCapture() != m_window)
        return;
    const SIZE size = m_items[m_focus].size;
    const POINT corner = ToScreen(m_window, {point.x - size.cx / 2, point.y - size.cy / 2});
    ShowOutline({corner.x, corner.y, corner.x + size.cx, corner.y + size.cy});
}

void ButtonTray::OnButtonUp(POINT point)
{
    if (GetCapture() != m_window)
        return;
    ReleaseCapture();
    if (ItemAt(point) != m_focus)
        m_listener.OnItemDropped(*this, m_focus, ToScreen(m_window, point));
}

void ButtonTray::OnKey(WPARAM key)
{
    if (m_focus == kNone || GetCapture() == m_window)
        return;
    if (key >= VK_LEFT && key <= VK_DOWN)
        Focus(Neighbour(key));
    else if (key == VK_SPACE && IsKeyDown(VK_CONTROL) && IsKeyDown(VK_SHIFT) && m_items[m_focus].picture)
        m_listener.OnSavePicture(m_items[m_focus]);
}

} // namespace kz
