#include "platform/devservices/views/dock_area.h"

#include "platform/devservices/flat_look.h"
#include "platform/devservices/mouse_tracking.h"
#include "platform/devservices/views/stack_chrome.h"
#include "support/text.h"

#include <windowsx.h>

#include <algorithm>

namespace kz {
namespace {

constexpr wchar_t kAreaClass[] = L"KZViewArea";
constexpr int kSplitterWidth = 4;
constexpr int kMinimumPaneExtent = 48;
constexpr int kMinimumFrameExtent = 160;

// A stored position may belong to a monitor that is no longer there.
RECT KeepOnScreen(const RECT& bounds)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcWork;
    const long width = std::clamp<long>(bounds.right - bounds.left, kMinimumFrameExtent, screen.right - screen.left);
    const long height = std::clamp<long>(bounds.bottom - bounds.top, kMinimumFrameExtent, screen.bottom - screen.top);
    const long left = std::clamp(bounds.left, screen.left, screen.right - width);
    const long top = std::clamp(bounds.top, screen.top, screen.bottom - height);
    return {left, top, left + width, top + height};
}

} // namespace

DockArea::DockArea(DockOwner& owner) : m_owner(owner)
{
    RegisterClass(kAreaClass, CS_DBLCLKS, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
}

DockArea* DockArea::CreateDocked(DockOwner& owner, HWND host)
{
    RECT client{};
    GetClientRect(host, &client);
    auto* area = new DockArea(owner);
    area->Create(kAreaClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, client.right, client.bottom, host, 0, ThisModule());
    return area;
}

DockArea* DockArea::CreateFloating(DockOwner& owner, HWND host, RECT bounds)
{
    bounds = KeepOnScreen(bounds);
    auto* area = new DockArea(owner);
    area->Create(kAreaClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW, bounds.left,
                 bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, GetAncestor(host, GA_ROOT), 0,
                 ThisModule());
    ShowWindow(area->Window(), SW_SHOWNOACTIVATE);
    return area;
}

void DockArea::Arrange()
{
    RECT client{};
    GetClientRect(Window(), &client);
    m_splitters = m_tree.Arrange(client, look::Scaled(kSplitterWidth));
    PaneNode* maximized = m_maximized ? m_tree.StackOf(*m_maximized) : nullptr;
    if (maximized) {
        maximized->bounds = client;
        m_splitters.clear();
    } else {
        m_maximized = nullptr;
    }
    for (const PaneNode* stack : m_tree.Stacks()) {
        const RECT body = StackChrome(*stack).body;
        for (const auto& pane : std::vector(stack->panes))
            pane->Place(body, pane.Get() == &stack->ShownPane() && (!maximized || stack == maximized));
    }
    InvalidateRect(Window(), nullptr, FALSE);
}

void DockArea::Reveal(const ViewPane& pane)
{
    PaneNode* stack = m_tree.StackOf(pane);
    const bool covered = m_maximized && m_tree.StackOf(*m_maximized) != stack;
    if (!stack || (&stack->ShownPane() == &pane && !covered))
        return;
    if (covered)
        m_maximized = nullptr;
    stack->shown = std::ranges::find(stack->panes, &pane, &ComPtr<ViewPane>::Get) - stack->panes.begin();
    Arrange();
}

void DockArea::ToggleMaximized(const ViewPane& pane)
{
    m_maximized = m_maximized ? nullptr : &pane;
    Arrange();
}

PaneNode* DockArea::StackAt(POINT point) const
{
    for (PaneNode* stack : VisibleStacks()) {
        if (PtInRect(&stack->bounds, point))
            return stack;
    }
    return nullptr;
}

LRESULT DockArea::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_SIZE: Arrange(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: OnPaint(); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(point); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(point); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: m_owner.OnAreaDestroyed(*this); return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == Window())
            OnContextMenu(point);
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == Window() && OnSetCursor())
            return TRUE;
        break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

void DockArea::OnPaint()
{
    const look::BufferedPaint paint(Window());
    look::Fill(paint.Dc(), paint.Area(), GetSysColor(COLOR_BTNFACE));
    for (const PaneNode* stack : VisibleStacks())
        StackChrome(*stack).Paint(paint.Dc(), HasMaximizedPane());
}

bool DockArea::OnSetCursor() const
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(Window(), &point);
    const Splitter* splitter = SplitterAt(point);
    if (splitter)
        SetCursor(LoadCursorW(nullptr, splitter->IsVertical() ? IDC_SIZEWE : IDC_SIZENS));
    return splitter != nullptr;
}

void DockArea::OnButtonDown(POINT point)
{
    if (const Splitter* splitter = SplitterAt(point))
        return DragSplitter(*splitter);
    const ComPtr<ViewPane> pane = PaneAt(point);
    if (!pane)
        return;
    const StackChrome chrome(*StackAt(point));
    if (PtInRect(&chrome.closeButton, point))
        return m_owner.CloseIfCommitted(*pane.Get());
    const bool onMaximize = PtInRect(&chrome.maximizeButton, point);
    pane->ActivatePane();
    ClientToScreen(Window(), &point);
    if (onMaximize)
        ToggleMaximized(*pane.Get());
    else if (pane->HasStatus(view_status::Movable) && GetKeyState(VK_LBUTTON) < 0)
        m_owner.DragPane(*pane.Get(), point);
}

void DockArea::OnDoubleClick(POINT point)
{
    if (const ViewPane* pane = PaneAt(point))
        ToggleMaximized(*pane);
}

void DockArea::OnContextMenu(POINT screenPoint)
{
    POINT point = screenPoint;
    ScreenToClient(Window(), &point);
    if (const ComPtr<ViewPane> pane = PaneAt(point))
        m_owner.ShowPaneMenu(*pane.Get(), screenPoint);
}

void DockArea::OnClose()
{
    std::vector<ComPtr<ViewPane>> panes;
    for (const PaneNode* stack : m_tree.Stacks())
        panes.insert(panes.end(), stack->panes.begin(), stack->panes.end());
    for (const auto& pane : panes)
        m_owner.CloseIfCommitted(*pane.Get());
}

void DockArea::DragSplitter(Splitter splitter)
{
    TrackMouse(Window(), [&](POINT point, DWORD) {
        // A pane may have closed meanwhile.
        if (!std::ranges::any_of(m_splitters, [&](const Splitter& other) {
                return other.before == splitter.before && other.after == splitter.after;
            }))
            return;
        ScreenToClient(Window(), &point);
        PaneTree::MoveSplitter(splitter, point, look::Scaled(kMinimumPaneExtent));
        Arrange();
    });
}

const Splitter* DockArea::SplitterAt(POINT point) const
{
    const auto found = std::ranges::find_if(m_splitters, [&](const Splitter& s) { return PtInRect(&s.bounds, point); });
    return found == m_splitters.end() ? nullptr : &*found;
}

// The pane whose caption or tab lies at the point.
ViewPane* DockArea::PaneAt(POINT point) const
{
    const PaneNode* stack = StackAt(point);
    if (!stack)
        return nullptr;
    const StackChrome chrome(*stack);
    for (size_t index = 0; index < chrome.tabs.size(); ++index) {
        if (PtInRect(&chrome.tabs[index], point))
            return stack->panes[index].Get();
    }
    return PtInRect(&chrome.caption, point) ? &stack->ShownPane() : nullptr;
}

std::vector<PaneNode*> DockArea::VisibleStacks() const
{
    PaneNode* maximized = m_maximized ? m_tree.StackOf(*m_maximized) : nullptr;
    return maximized ? std::vector{maximized} : m_tree.Stacks();
}

} // namespace kz
