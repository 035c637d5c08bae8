#pragma once

#include "platform/devservices/views/dock_area.h"

#include <span>

namespace kz {

// Where a dragged pane is to go; without an area it floats at the bounds.
struct PaneDestination {
    DockArea* area = nullptr;
    ComPtr<ViewPane> neighbour; // null in an empty area
    DockSide side = DockSide::Tab;
    RECT bounds{}; // in screen coordinates
};

// Follows the mouse with an outline of where the pane would land. Nothing for a mere click or after Escape.
std::optional<PaneDestination> TrackPaneDrag(const ViewPane& pane, POINT start, std::span<DockArea* const> areas);

} // namespace kz
