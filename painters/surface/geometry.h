// The arithmetic of the paint surface: grid snapping, sizing handles, line hits and alignment. No windows here.
#pragma once

#include <optional>
#include <span>

#include "painters/surface/surface_context.h"
#include "support/window.h"

namespace kz {

// Where a control lies, in pixels. A line keeps its second end point in width and height.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool isLine = false;

    bool operator==(const Placement&) const = default;
};

RECT Normalized(RECT rect);

// The edges of a control; for a line its two end points in their own order.
RECT EdgesOf(const Placement& placement);

// The area of a control. A horizontal or vertical line is given the margin on both sides.
RECT BoundsOf(const Placement& placement, int lineMargin);

// Whether a point inside a line's bounds lies within a few pixels of the line itself.
bool IsNearLine(const Placement& line, POINT point);

enum class SnapKind {
    Move,        // keeps the size
    Size,        // rounds the size too
    DraggedSize, // rounds the size along an axis whose near edge is on the grid already
};

// Snaps the rectangle down to the grid and returns how far the mouse anchor has to follow it.
POINT SnapToGrid(RECT& rect, SIZE grid, SnapKind kind, bool isLine);

// The sizing handle under the point: the handles fill the band between the two rectangles.
std::optional<DragMode> HandleAt(POINT point, const RECT& outer, const RECT& inner);

// A line has handles at its end points only: TopLeft drags the first and BottomRight the second.
std::optional<DragMode> LineHandle(DragMode corner, const Placement& line);

// Applies an align, space or size command. The first placement is the reference and stays as it is.
void Arrange(UINT command, std::span<Placement> placements);

} // namespace kz
