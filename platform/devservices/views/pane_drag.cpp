#include "platform/devservices/views/pane_drag.h"

#include "platform/devservices/flat_look.h"
#include "platform/devservices/mouse_tracking.h"
#include "support/text.h"

#include <ranges>

namespace kz {
namespace {

constexpr wchar_t kOutlineClass[] = L"KZDockOutline";
constexpr int kOutlineWidth = 4;
constexpr int kEdgeParts = 4; // the outer quarter of a pane docks beside it

// A hollow frame above all windows.
class Outline : public KZWnd {
public:
    Outline()
    {
        m_autoDelete = false;
        RegisterClass(kOutlineClass, CS_HREDRAW | CS_VREDRAW, ThisModule(), nullptr, nullptr, COLOR_HIGHLIGHT);
        Create(kOutlineClass, L"", WS_POPUP | WS_DISABLED, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, 0, 0, 0,
               0, nullptr, 0, ThisModule());
    }
    ~Outline() override { DestroyWindow(Window()); }

    void Show(const RECT& bounds)
    {
        const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
        const int edge = look::Scaled(kOutlineWidth);
        const HRGN frame = CreateRectRgn(0, 0, width, height);
        const HRGN hole = CreateRectRgn(edge, edge, width - edge, height - edge);
        CombineRgn(frame, frame, hole, RGN_DIFF);
        DeleteObject(hole);
        SetWindowRgn(Window(), frame, FALSE);
        SetWindowPos(Window(), HWND_TOPMOST, bounds.left, bounds.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
};

// Narrows the bounds to the half on that side.
DockSide ChooseSide(RECT& bounds, POINT point)
{
    const long width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (point.x < bounds.left + width / kEdgeParts) {
        bounds.right -= width / 2;
        return DockSide::Left;
    }
    if (point.x > bounds.right - width / kEdgeParts) {
        bounds.left += width / 2;
        return DockSide::Right;
    }
    if (point.y < bounds.top + height / kEdgeParts) {
        bounds.bottom -= height / 2;
        return DockSide::Top;
    }
    if (point.y > bounds.bottom - height / kEdgeParts) {
        bounds.top += height / 2;
        return DockSide::Bottom;
    }
    return DockSide::Tab;
}

std::optional<PaneDestination> DestinationIn(DockArea& area, const ViewPane& pane, POINT point)
{
    ScreenToClient(area.Window(), &point);
    PaneDestination destination;
    destination.area = &area;
    GetClientRect(area.Window(), &destination.bounds);
    if (!area.Tree().IsEmpty()) {
        const PaneNode* stack = area.StackAt(point);
        if (!stack)
            return std::nullopt;
        for (const auto& other : stack->panes) {
            if (other.Get() != &pane)
                destination.neighbour = other;
        }
        destination.bounds = stack->bounds;
        destination.side = ChooseSide(destination.bounds, point);
        const bool staysPut = destination.side == DockSide::Tab && stack == area.Tree().StackOf(pane);
        if (!destination.neighbour || staysPut)
            return std::nullopt;
    }
    MapWindowPoints(area.Window(), nullptr, reinterpret_cast<POINT*>(&destination.bounds), 2);
    return destination;
}

std::optional<PaneDestination> DestinationAt(const ViewPane& pane, POINT point, std::span<DockArea* const> areas)
{
    for (DockArea* area : areas | std::views::reverse) {
        RECT bounds{};
        GetWindowRect(area->Window(), &bounds);
        if (PtInRect(&bounds, point))
            return DestinationIn(*area, pane, point);
    }
    PaneDestination floating;
    GetClientRect(pane.Window(), &floating.bounds);
    OffsetRect(&floating.bounds, point.x - floating.bounds.right / 2, point.y);
    return floating;
}

} // namespace

std::optional<PaneDestination> TrackPaneDrag(const ViewPane& pane, POINT start, std::span<DockArea* const> areas)
{
    std::optional<Outline> outline;
    std::optional<PaneDestination> destination;
    const bool released = TrackMouse(GetParent(pane.Window()), [&](POINT point, DWORD) {
        if (!outline && !IsBeyondDragThreshold(start, point))
            return;
        if (!outline)
            outline.emplace();
        destination = DestinationAt(pane, point, areas);
        outline->Show(destination ? destination->bounds : RECT{});
    });
    return released ? destination : std::nullopt;
}

} // namespace kz
