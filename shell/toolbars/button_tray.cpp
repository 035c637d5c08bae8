#include "shell/toolbars/button_tray.h"

#include "kz/shell/toolbars.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kSpacing = 4;
constexpr int kControlGap = 2;
constexpr int kOutline = 3;
constexpr wchar_t kClassName[] = L"TOOLBARCUSTWND";
constexpr wchar_t kTrayProperty[] = L"CustBox";

int g_classUsers = 0;
// The outlines of the focus item and of a drag; made with the class and freed with it.
HBRUSH g_outlineBrush = nullptr;

POINT ToScreen(HWND window, POINT point)
{
    ClientToScreen(window, &point);
    return point;
}

HBRUSH MakeOutlineBrush()
{
    WORD rows[16];
    for (int row = 0; row < 16; ++row)
        rows[row] = row % 4 < 2 ? 0xAAAA : 0x5555;
    const UniqueBitmap pattern(CreateBitmap(16, 16, 1, 1, rows));
    return CreatePatternBrush(pattern.get());
}

// Drawn twice, the outline is gone.
void InvertOutline(HDC dc, const RECT& rect)
{
    const HGDIOBJ previous = SelectObject(dc, g_outlineBrush);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int side = std::min(kOutline, height / 2);
    const int end = std::min(kOutline, width / 2);
    PatBlt(dc, rect.left, rect.top, width, side, PATINVERT);
    PatBlt(dc, rect.left, rect.bottom - side, width, side, PATINVERT);
    PatBlt(dc, rect.left, rect.top + side, end, height - 2 * side, PATINVERT);
    PatBlt(dc, rect.right - end, rect.top + side, end, height - 2 * side, PATINVERT);
    SelectObject(dc, previous);
}

HFONT MakeTrayFont()
{
    LOGFONTW font{.lfHeight = -(GetDeviceCaps(WindowDC(nullptr), LOGPIXELSX) * 8 / 72), .lfWeight = FW_NORMAL};
    CopyText(font.lfFaceName, LF_FACESIZE, L"Tahoma");
    return CreateFontIndirectW(&font);
}

void DrawControl(HDC dc, RECT rect, const std::wstring& label, HFONT font)
{
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
    rect.left += kControlGap;
    SetBkMode(dc, TRANSPARENT);
    const SelectedObject selected(dc, font);
    DrawTextW(dc, label.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

void ButtonTray::RegisterWindowClass()
{
    if (g_classUsers++ > 0)
        return;
    const WNDCLASSW description = {.style = CS_DBLCLKS,
                                   .lpfnWndProc = KZ_ToolBarCustWnd,
                                   .hInstance = ThisModule(),
                                   .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                   .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                   .lpszClassName = kClassName};
    ::RegisterClassW(&description);
    g_outlineBrush = MakeOutlineBrush();
}

void ButtonTray::UnregisterWindowClass()
{
    if (g_classUsers <= 0 || --g_classUsers > 0)
        return;
    UnregisterClassW(kClassName, ThisModule());
    DeleteObject(std::exchange(g_outlineBrush, nullptr));
}

ButtonTray* ButtonTray::FromWindow(HWND window)
{
    return static_cast<ButtonTray*>(GetPropW(window, kTrayProperty));
}

ButtonTray::ButtonTray(Listener& listener, bool wraps) : m_listener(listener), m_wraps(wraps) {}

void ButtonTray::Attach(HWND window, SIZE cell, bool showsText)
{
    m_margin = showsText ? 0 : kSpacing;
    m_cell = {cell.cx, cell.cy + m_margin};
    m_window = window;
    m_font.reset(MakeTrayFont());
    SetPropW(window, kTrayProperty, this);
}

void ButtonTray::Arrange(int focus)
{
    const RECT client = ClientRect(m_window);
    // Rows leave room for a vertical scroll bar that may come.
    const bool hasScrollBar = GetWindowLongW(m_window, GWL_STYLE) & WS_VSCROLL;
    const int width = client.right - (hasScrollBar ? 0 : GetSystemMetrics(SM_CXVSCROLL));
    const WindowDC dc(m_window);
    const SelectedObject font(dc, m_font.get());
    POINT at = {m_margin, 0};
    for (TrayItem& item : m_items) {
        const int gap = item.picture ? 0 : kControlGap;
        if (!item.picture) {
            SIZE label{};
            GetTextExtentPoint32W(dc, item.label.c_str(), static_cast<int>(item.label.size()), &label);
            item.size.cx = std::max(item.size.cx, label.cx + 4);
        }
        if (m_wraps && at.x > m_margin && at.x + gap + item.size.cx > width)
            at = {m_margin, at.y + m_cell.cy};
        const int top = at.y + (m_cell.cy - item.size.cy) / 2;
        item.rect = {at.x + gap, top, at.x + gap + item.size.cx, top + item.size.cy};
        at.x = item.rect.right + gap;
    }
    if (m_wraps) {
        const int rows = m_items.empty() ? 0 : at.y / m_cell.cy + 1;
        m_page = std::max(1, static_cast<int>(client.bottom / m_cell.cy));
        m_scrollMax = std::max(0, rows - m_page);
    } else {
        // The row has room for one more at its end.
        const int beyond = m_items.empty() ? 0 : m_items.back().rect.right + m_cell.cx - client.right;
        const auto first = std::ranges::find_if(m_items, [&](const TrayItem& item) { return item.rect.left > beyond; });
        m_scrollMax =
            std::min(static_cast<int>(first - m_items.begin()), std::max(0, static_cast<int>(m_items.size()) - 1));
        m_page = std::max(1, static_cast<int>(std::ssize(m_items)) - m_scrollMax);
    }
    const SCROLLINFO range = {sizeof range, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, m_scrollMax + m_page - 1,
                              static_cast<UINT>(m_page)};
    SetScrollInfo(m_window, ScrollBar(), &range, TRUE);
    m_focus = kNone;
    ScrollTo(m_scroll);
    InvalidateRect(m_window, nullptr, TRUE);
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

int ButtonTray::Offset() const
{
    if (m_wraps)
        return -m_cell.cy * m_scroll;
    return m_scroll < std::ssize(m_items) ? m_margin - m_items[m_scroll].rect.left : 0;
}

RECT ButtonTray::Shown(const TrayItem& item) const
{
    RECT rect = item.rect;
    OffsetRect(&rect, m_wraps ? 0 : Offset(), m_wraps ? Offset() : 0);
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
    if (m_focus != kNone && m_focus != index && m_focus < std::ssize(m_items)) {
        const RECT old = Shown(m_items[m_focus]);
        InvalidateRect(m_window, &old, TRUE);
    }
    m_focus = index;
    const RECT client = ClientRect(m_window);
    const RECT& rect = m_items[index].rect;
    int position = m_scroll;
    if (m_wraps) {
        const int row = rect.top / m_cell.cy;
        position = row < position ? row : std::max(position, row - m_page + 1);
    } else if (index < position) {
        position = index;
    } else {
        while (position < m_scrollMax && rect.right + m_margin - m_items[position].rect.left > client.right)
            ++position;
    }
    ScrollTo(position);
    const RECT shown = Shown(m_items[index]);
    InvalidateRect(m_window, &shown, TRUE);
    m_listener.OnItemFocused(m_items[index]);
}

void ButtonTray::ScrollTo(int position)
{
    const int before = Offset();
    m_scroll = std::clamp(position, 0, m_scrollMax);
    const int change = Offset() - before;
    if (change != 0)
        ScrollWindowEx(m_window, m_wraps ? 0 : change, m_wraps ? change : 0, nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE | SW_ERASE);
    SCROLLINFO info = {.cbSize = sizeof info, .fMask = SIF_POS | SIF_DISABLENOSCROLL, .nPos = m_scroll};
    SetScrollInfo(m_window, ScrollBar(), &info, TRUE);
}

void ButtonTray::ShowOutline(const RECT& outline)
{
    const WindowDC screen(nullptr);
    for (const RECT& rect : {std::exchange(m_outline, outline), outline}) {
        if (!IsRectEmpty(&rect))
            InvertOutline(screen, rect);
    }
}

LRESULT ButtonTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: OnEraseBackground(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_STATIC;
    case WM_SETFOCUS: Focus(m_items.empty() ? kNone : std::max(m_focus, 0)); return 0;
    case WM_KILLFOCUS:
        if (m_focus != kNone && m_focus < std::ssize(m_items)) {
            const RECT shown = Shown(m_items[m_focus]);
            InvalidateRect(m_window, &shown, TRUE);
        }
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(LOWORD(wParam)); return 0;
    case WM_KEYDOWN: OnKey(wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(PointFrom(lParam), message == WM_LBUTTONDBLCLK); return 0;
    case WM_MOUSEMOVE: OnDragMove(PointFrom(lParam)); return 0;
    case WM_LBUTTONUP: OnButtonUp(PointFrom(lParam)); return 0;
    case WM_CAPTURECHANGED: ShowOutline({}); return 0;
    case WM_DESTROY: m_font.reset(); break;
    case WM_NCDESTROY: RemovePropW(std::exchange(m_window, nullptr), kTrayProperty); return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void ButtonTray::OnEraseBackground(HDC dc)
{
    SendMessageW(GetParent(m_window), WM_CTLCOLORSTATIC, AsParam(dc), AsParam(m_window));
    const RECT client = ClientRect(m_window);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

void ButtonTray::OnPaint()
{
    const PaintDC dc(m_window);
    const UniqueDC source(CreateCompatibleDC(dc));
    for (const TrayItem& item : m_items) {
        const RECT rect = Shown(item);
        if (!item.picture) {
            DrawControl(dc, rect, item.label, m_font.get());
        } else if (RectVisible(dc, &rect)) {
            const SelectedObject picture(source.get(), item.picture.get());
            BitBlt(dc, rect.left, rect.top, item.size.cx, item.size.cy, source.get(), 0, 0, SRCCOPY);
        }
    }
    if (m_focus != kNone && GetFocus() == m_window) {
        InvertOutline(dc, Shown(m_items[m_focus]));
    }
}

void ButtonTray::OnScroll(UINT request)
{
    SCROLLINFO info = {sizeof info, SIF_ALL};
    GetScrollInfo(m_window, ScrollBar(), &info);
    const std::pair<UINT, int> positions[] = {{SB_LINEUP, m_scroll - 1},       {SB_LINEDOWN, m_scroll + 1},
                                              {SB_PAGEUP, m_scroll - m_page},  {SB_PAGEDOWN, m_scroll + m_page},
                                              {SB_THUMBTRACK, info.nTrackPos}, {SB_THUMBPOSITION, info.nTrackPos}};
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

LRESULT CALLBACK KZ_ToolBarCustWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ButtonTray* tray = ButtonTray::FromWindow(window))
        return tray->WindowProc(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kz
