#include "platform/runtime/toolbar/toolbar_drag.h"

#include "platform/runtime/toolbar/toolbar_manager.h"
#include "support/window.h"

namespace kz {
namespace {

class ToolbarDrag {
public:
    ToolbarDrag(fn_toolthis& manager, Toolbar& toolbar) : m_manager(manager), m_toolbar(toolbar)
    {
        const bool floats = toolbar.Place().dock == ToolbarDock::Floating;
        const RECT rect = ScreenRect(floats ? GetParent(toolbar.Window()) : toolbar.Window());
        GetCursorPos(&m_start);
        m_grab = {m_start.x - rect.left, m_start.y - rect.top};
        m_size = {Width(rect), Height(rect)};
        if (toolbar.Place().dock == ToolbarDock::Left || toolbar.Place().dock == ToolbarDock::Right) {
            std::swap(m_grab.x, m_grab.y);
            std::swap(m_size.cx, m_size.cy);
        }
    }

    void Run()
    {
        m_manager.Notify(ToolbarNotification::DragStarted, m_toolbar.Id());
        SetCapture(m_toolbar.Window());
        const std::optional<POINT> drop = Track();
        ShowOutline({});
        ReleaseCapture();
        m_manager.Notify(ToolbarNotification::DragEnded, m_toolbar.Id());
        if (drop)
            DropAt(*drop);
    }

private:
    std::optional<POINT> Track()
    {
        bool moved = false;
        MSG message;
        while (GetCapture() == m_toolbar.Window()) {
            if (!GetMessageW(&message, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (message.message == WM_MOUSEMOVE) {
                moved = moved
                        || std::abs(message.pt.x - m_start.x) + std::abs(message.pt.y - m_start.y)
                               > GetSystemMetrics(SM_CXDRAG);
                if (moved)
                    ShowOutline(RectAt(message.pt));
            } else if (message.message == WM_LBUTTONUP) {
                return moved ? std::optional(message.pt) : std::nullopt;
            } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
                break;
            } else if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
                DispatchMessageW(&message);
            }
        }
        return std::nullopt;
    }

    ToolbarDock DockAt(POINT point) const
    {
        for (const ToolbarDock side : fn_toolthis::kSides) {
            if (!IsKeyDown(VK_CONTROL) && m_manager.Strip(side).Attracts(point))
                return side;
        }
        return ToolbarDock::Floating;
    }

    RECT RectAt(POINT point) const
    {
        const ToolbarDock dock = DockAt(point);
        const bool vertical = dock == ToolbarDock::Left || dock == ToolbarDock::Right;
        RECT rect = vertical ? RECT{-m_grab.y, -m_grab.x, m_size.cy - m_grab.y, m_size.cx - m_grab.x}
                             : RECT{-m_grab.x, -m_grab.y, m_size.cx - m_grab.x, m_size.cy - m_grab.y};
        OffsetRect(&rect, point.x, point.y);
        return rect;
    }

    void ShowOutline(const RECT& outline) { MoveScreenOutline(m_outline, outline); }

    void DropAt(POINT point)
    {
        const RECT rect = RectAt(point);
        ToolbarPlace place = m_toolbar.Place();
        place.dock = DockAt(point);
        if (place.dock == ToolbarDock::Floating) {
            place.floatPosition = {rect.left, rect.top};
        } else {
            const DockStrip& strip = m_manager.Strip(place.dock);
            const RECT band = ScreenRect(strip.Window());
            place.offset = std::max(0L, strip.IsVertical() ? rect.top - band.top : rect.left - band.left);
            place.row = strip.RowAt(point);
            if (place.row == DockStrip::kOuterRow) {
                m_manager.FreeOuterRow(place.dock);
                place.row = 0;
            }
        }
        m_manager.Move(m_toolbar, place);
    }

    fn_toolthis& m_manager;
    Toolbar& m_toolbar;
    POINT m_start{};
    // Both as for a horizontal toolbar.
    POINT m_grab{};
    SIZE m_size{};
    RECT m_outline{};
};

} // namespace

void DragToolbar(fn_toolthis& manager, Toolbar& toolbar)
{
    ToolbarDrag(manager, toolbar).Run();
}

} // namespace kz
