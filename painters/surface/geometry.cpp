/*
 * Works out pixel placements and rectangles for snapping, hit testing and arranging, and keeps no
 * state. Horizontal and vertical work share their code where they can: SnapToGrid runs SnapAxis
 * once per axis, and MatchReference aligns through an Axis, which names the two fields to use. A
 * line's width and height hold the coordinates of its second end, so EdgesOf, BoundsOf and
 * Axis::Shift treat it apart, and its edges may run backwards until Normalized orders them.
 */
#include "painters/surface/geometry.h"

#include <algorithm>
#include <cstdlib>

namespace kz {
namespace {

constexpr int kLineTolerance = 3;

int SnapAxis(LONG& low, LONG& high, int step, SnapKind kind, bool isLine)
{
    // The step must not be zero, as it divides here. With low 13, high 40 and step 8 the offset is
    // 5 and low becomes 8; Move then gives high 35 and keeps the size of 27.
    const int offset = low % step;
    const int size = high - low;
    low -= offset;
    if (kind == SnapKind::Move) {
        high = low + size;
        return offset;
    }
    // The near edge has moved and high stays, so 13 to 40 becomes 8 to 40: the size takes up the
    // offset.
    if (kind == SnapKind::DraggedSize && offset != 0)
        return offset;

    // For Size, 27 leaves an excess of 3, so high becomes 8 + 24 = 32. A size below one step
    // equals its own excess and grows to a full step, so that a control does not shrink to
    // nothing; a line may lose its extent along an axis.
    const int excess = size % step;
    high = size == excess && !isLine ? low + step : low + size - excess;
    return offset != 0 ? offset : excess;
}

// One axis of a placement, so that horizontal and vertical commands share their arithmetic.
struct Axis {
    int Placement::*start;
    int Placement::*size;

    int FarEdge(const Placement& p) const { return p.isLine ? std::max(p.*start, p.*size) : p.*start + p.*size; }

    // Both ends of a line are coordinates and have to move together, or the shift would stretch
    // it.
    void Shift(Placement& p, int distance) const
    {
        p.*start += distance;
        if (p.isLine)
            p.*size += distance;
    }

    void AlignNear(Placement& p, const Placement& reference) const { Shift(p, reference.*start - p.*start); }
    void AlignFar(Placement& p, const Placement& reference) const { Shift(p, FarEdge(reference) - FarEdge(p)); }

    void Center(Placement& p, const Placement& reference) const
    {
        p.*start = reference.*start + reference.*size / 2 - p.*size / 2;
    }
};

constexpr Axis kHorizontal{&Placement::x, &Placement::width};
constexpr Axis kVertical{&Placement::y, &Placement::height};

// The first two placements fix the gap; the others follow on the side where the second one lies.
void SpaceHorizontally(std::span<Placement> all)
{
    const Placement& first = all[0];
    const Placement& second = all[1];
    // With the first at x 100 and the second at x 80, 10 wide, the gap is -10 and the third ends
    // at 70.
    const int gap = second.x >= first.x ? second.x - (first.x + first.width) : second.x + second.width - first.x;
    int edge = gap >= 0 ? second.x + second.width : second.x;
    for (Placement& p : all.subspan(2)) {
        p.x = gap >= 0 ? edge + gap : edge + gap - p.width;
        edge = gap >= 0 ? p.x + p.width : p.x;
    }
}

void SpaceVertically(std::span<Placement> all)
{
    const int gap = all[1].y - (all[0].y + all[0].height);
    int edge = all[1].y + all[1].height;
    for (Placement& p : all.subspan(2)) {
        p.y = edge + gap;
        edge = p.y + p.height;
    }
}

void MatchReference(UINT command, Placement& p, const Placement& reference)
{
    switch (command) {
    case cmd::AlignLeft: return kHorizontal.AlignNear(p, reference);
    case cmd::AlignRight: return kHorizontal.AlignFar(p, reference);
    case cmd::AlignTop: return kVertical.AlignNear(p, reference);
    case cmd::AlignBottom: return kVertical.AlignFar(p, reference);
    // These two are named after the line on which the centres come to lie.
    case cmd::AlignHorizontalCenter: return kVertical.Center(p, reference);
    case cmd::AlignVerticalCenter: return kHorizontal.Center(p, reference);
    }
    if (command == cmd::SizeWidth || command == cmd::SizeBoth)
        p.width = reference.width;
    if (command == cmd::SizeHeight || command == cmd::SizeBoth)
        p.height = reference.height;
}

} // namespace

RECT Normalized(RECT rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

RECT EdgesOf(const Placement& p)
{
    return p.isLine ? RECT{p.x, p.y, p.width, p.height} : RECT{p.x, p.y, p.x + p.width, p.y + p.height};
}

RECT BoundsOf(const Placement& placement, int lineMargin)
{
    RECT bounds = EdgesOf(placement);
    if (placement.isLine) {
        bounds = Normalized(bounds);
        // A flat line at y 20 has no height, and PtInRect would find no point in it; a margin of 3
        // makes its bounds run from y 17 to 23.
        InflateRect(&bounds, Width(bounds) == 0 ? lineMargin : 0, Height(bounds) == 0 ? lineMargin : 0);
    }
    return bounds;
}

bool IsNearLine(const Placement& line, POINT point)
{
    const RECT box = Normalized(EdgesOf(line));
    // A vertical line has no width to divide by; the point must already lie in its narrow bounds,
    // which decides it.
    if (Width(box) == 0)
        return true;

    const float slope = static_cast<float>(Height(box)) / static_cast<float>(Width(box));
    const bool falls = (line.x < line.width) == (line.y < line.height);
    const int first = std::max<int>(box.left, point.x - kLineTolerance);
    const int last = std::min<int>(box.right, point.x + kLineTolerance);
    // Tries the neighbouring columns too, since a steep line passes many rows per column. On a
    // line from (0,0) to (10,100), point (5,30) is 20 off in its own column but exact at x 3.
    for (int x = first; x <= last; ++x) {
        const int rise = static_cast<int>(static_cast<float>(x - box.left) * slope);
        if (std::abs(point.y - (falls ? box.top + rise : box.bottom - rise)) <= kLineTolerance)
            return true;
    }
    return false;
}

POINT SnapToGrid(RECT& rect, SIZE grid, SnapKind kind, bool isLine)
{
    return {SnapAxis(rect.left, rect.right, grid.cx, kind, isLine),
            SnapAxis(rect.top, rect.bottom, grid.cy, kind, isLine)};
}

std::optional<DragMode> HandleAt(POINT point, const RECT& outer, const RECT& inner)
{
    if (!PtInRect(&outer, point) || PtInRect(&inner, point))
        return std::nullopt;

    const bool top = point.y < inner.top;
    const bool bottom = point.y >= inner.bottom;
    if (point.x < inner.left)
        return top ? DragMode::TopLeft : bottom ? DragMode::BottomLeft : DragMode::Left;
    if (point.x >= inner.right)
        return top ? DragMode::TopRight : bottom ? DragMode::BottomRight : DragMode::Right;
    return top ? DragMode::Top : DragMode::Bottom;
}

std::optional<DragMode> LineHandle(DragMode corner, const Placement& line)
{
    const bool left = corner == DragMode::TopLeft || corner == DragMode::BottomLeft;
    const bool right = corner == DragMode::TopRight || corner == DragMode::BottomRight;
    if (!left && !right)
        return std::nullopt;

    const bool top = corner == DragMode::TopLeft || corner == DragMode::TopRight;
    const RECT box = Normalized(EdgesOf(line));
    // Only two of the four corners are ends of a slanting line. From (50,50) to (10,10), the top
    // left corner is the second end and gives BottomRight, while the top right one gives nothing.
    const POINT at{left ? box.left : box.right, top ? box.top : box.bottom};
    if (at.x == line.x && at.y == line.y)
        return DragMode::TopLeft;
    if (at.x == line.width && at.y == line.height)
        return DragMode::BottomRight;
    return std::nullopt;
}

void Arrange(UINT command, std::span<Placement> placements)
{
    if (placements.size() < 2)
        return;
    if (command == cmd::SpaceHorizontally)
        return SpaceHorizontally(placements);
    if (command == cmd::SpaceVertically)
        return SpaceVertically(placements);
    for (Placement& placement : placements.subspan(1))
        MatchReference(command, placement, placements.front());
}

} // namespace kz
