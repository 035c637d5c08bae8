#pragma once

#include "kz/shell/context.h"
#include "shell/toolwindows/dock_layout.h"

#include <memory>

namespace kz {

// What the mouse does with a pane between the press of its button and the release. Points are screen coordinates.
class DockDrag {
public:
    virtual ~DockDrag() = default;

    // Shows what a release here would do.
    virtual void Track(POINT cursor) = 0;
    // Does it to the table. The feedback goes with the object.
    virtual void Finish(POINT cursor) = 0;
};

std::unique_ptr<DockDrag> MakeClosePress(DockLayout& layout, int id, HIMAGELIST closeImages);
std::unique_ptr<DockDrag> MakeSplitterDrag(const tagThis& context, DockLayout& layout, int id, DockSide edge,
                                           POINT cursor);
std::unique_ptr<DockDrag> MakeMoveDrag(const tagThis& context, DockLayout& layout, int id, POINT cursor,
                                       bool modifiersHeld);

} // namespace kz
