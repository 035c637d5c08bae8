#include "platform/runtime/toolbar/floating_frame.h"

#include "platform/runtime/toolbar/toolbar_drag.h"
#include "platform/runtime/toolbar/toolbar_manager.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"KZFLOATBAR170";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

// A stored position may lie on a screen that is no longer there.
RECT MovedOntoScreen(RECT rect)
{
    MONITORINFO monitor = {sizeof monitor};
    GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    OffsetRect(&rect, std::min(0L, area.right - rect.right), std::min(0L, area.bottom - rect.bottom));
    OffsetRect(&rect, std::max(0L, area.left - rect.left), std::max(0L, area.top - rect.top));
    return rect;
}

} // namespace

FloatingFrame::FloatingFrame(fn_toolthis& manager, Toolbar& toolbar) : m_manager(manager), m_toolbar(toolbar)
{
    m_autoDelete = false;
    RegisterClass(kClassName, CS_DBLCLKS, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
    Create(kClassName, toolbar.Info().title, kStyle, WS_EX_TOOLWINDOW, 0, 0, 0, 0, manager.Frame(), 0, ThisModule());
}

FloatingFrame::~FloatingFrame()
{
    if (m_window)
        DestroyWindow(m_window);
}

void FloatingFrame::Show()
{
    ToolbarPlace& place = m_toolbar.Place();
    const int width = place.floatSize.cx > 0 ? place.floatSize.cx : GetSystemMetrics(SM_CXSCREEN) / 2;
    const SIZE size = m_toolbar.Arrange(ToolbarDock::Floating, width);
    if (GetParent(m_toolbar.Window()) != m_window)
        SetParent(m_toolbar.Window(), m_window);
    SetWindowPos(m_toolbar.Window(), nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    RECT rect = {0, 0, size.cx, size.cy};
    AdjustWindowRectEx(&rect, kStyle, FALSE, WS_EX_TOOLWINDOW);
    OffsetRect(&rect, place.floatPosition.x - rect.left, place.floatPosition.y - rect.top);
    rect = MovedOntoScreen(rect);
    SetWindowPos(m_window, nullptr, rect.left, rect.top, Width(rect), Height(rect),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void FloatingFrame::Hide()
{
    if (IsWindowVisible(m_window))
        ShowWindow(m_window, SW_HIDE);
}

LRESULT FloatingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCLBUTTONDOWN:
        if (wParam != HTCAPTION)
            break;
        DragToolbar(m_manager, m_toolbar);
        return 0;
    case WM_NCLBUTTONDBLCLK: m_manager.ToggleFloating(m_toolbar); return 0;
    case WM_EXITSIZEMOVE: OnResized(); return 0;
    case WM_CLOSE: vm_ToolbarShowBar(&m_manager, m_toolbar.Id(), FALSE); return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

void FloatingFrame::OnResized()
{
    const RECT outer = ScreenRect(m_window);
    ToolbarPlace place = m_toolbar.Place();
    place.floatPosition = {outer.left, outer.top};
    place.floatSize = m_toolbar.Arrange(ToolbarDock::Floating, ClientRect(m_window).right);
    m_manager.Move(m_toolbar, place);
}

} // namespace kz
