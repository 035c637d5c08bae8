#include "shell/toolwindows/dock_drag.h"

#include "shell/toolwindows/dock_pane.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kWhole = 100;
constexpr int kFeedbackWidth = 6;

// Across the edge: the x of a left or right one.
LONG Coordinate(POINT point, DockSide edge)
{
    return IsUpright(edge) ? point.x : point.y;
}

int Extent(const RECT& rect, DockSide edge)
{
    return std::max(IsUpright(edge) ? Width(rect) : Height(rect), 1);
}

// Which way is into the rectangle from that edge.
int Inwards(DockSide edge)
{
    return edge == DockSide::Left || edge == DockSide::Top ? 1 : -1;
}

DockSide StartEdge(DockSide side)
{
    return IsUpright(side) ? DockSide::Top : DockSide::Left;
}

template <typename Predicate>
RECT UnionOfPanes(const DockLayout& layout, RECT rect, Predicate wanted)
{
    for (const tagDockEntry& entry : layout.entries) {
        if (entry.visible && entry.window && entry.side != DockSide::Floating && wanted(entry)) {
            const RECT pane = ScreenRect(entry.window);
            UnionRect(&rect, &rect, &pane);
        }
    }
    return rect;
}

RECT BandRect(const DockLayout& layout, DockSide side)
{
    return UnionOfPanes(layout, {}, [&](const tagDockEntry& entry) { return entry.side == side; });
}

// A dotted outline over the frame and all that is in it. Drawing it twice takes it away.
class Outline : NonCopyable {
public:
    explicit Outline(HWND frame) : m_frame(frame)
    {
        constexpr WORD kHalftone[] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        m_brush.reset(CreatePatternBrush(UniqueBitmap(CreateBitmap(8, 8, 1, 1, kHalftone)).get()));
    }
    ~Outline() { Invert(); }

    void Show(const RECT& rect)
    {
        if (EqualRect(&rect, &m_shown))
            return;
        Invert();
        m_shown = rect;
        Invert();
    }

private:
    void Invert() const
    {
        const RECT origin = ScreenRect(m_frame);
        RECT outer = m_shown;
        OffsetRect(&outer, -origin.left, -origin.top);
        RECT inner = outer;
        InflateRect(&inner, -kFeedbackWidth, -kFeedbackWidth);

        const HDC dc = GetDCEx(m_frame, nullptr, DCX_WINDOW | DCX_CACHE);
        if (!IsRectEmpty(&inner))
            ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
        const HGDIOBJ previous = SelectObject(dc, m_brush.get());
        PatBlt(dc, outer.left, outer.top, Width(outer), Height(outer), PATINVERT);
        SelectObject(dc, previous);
        ReleaseDC(m_frame, dc);
    }

    HWND m_frame;
    UniqueBrush m_brush;
    RECT m_shown{};
};

class PaneDrag : public DockDrag {
protected:
    PaneDrag(DockLayout& layout, int id) : m_layout(layout), m_id(id) {}
    tagDockEntry& Entry() const { return *m_layout.Find(m_id); }

    DockLayout& m_layout;
    int m_id;
};

class ClosePress : public PaneDrag {
public:
    ClosePress(DockLayout& layout, int id, HIMAGELIST images) : PaneDrag(layout, id), m_images(images) {}
    ~ClosePress() override { DrawCloseButton(WindowDC(Entry().window), Entry(), m_images, false); }

    void Track(POINT cursor) override
    {
        DrawCloseButton(WindowDC(Entry().window), Entry(), m_images, IsOnButton(cursor));
    }

    void Finish(POINT cursor) override
    {
        if (IsOnButton(cursor))
            m_layout.SetVisible(Entry(), false);
    }

private:
    bool IsOnButton(POINT cursor) const
    {
        return HitTestPane(m_layout, Entry(), cursor).part == PaneHit::Part::CloseButton;
    }

    HIMAGELIST m_images;
};

// Drags the inner edge of a band, or the edge between two of its panes.
class SplitterDrag : public PaneDrag {
public:
    SplitterDrag(const tagThis& context, DockLayout& layout, int id, DockSide edge, POINT cursor)
        : PaneDrag(layout, id), m_edge(edge), m_outline(context.hwndFrame)
    {
        const tagDockEntry& entry = Entry();
        m_start = ResizesBand() ? BandRect(layout, entry.side) : ScreenRect(entry.window);
        m_grab = EdgeOf(m_start, edge) - Coordinate(cursor, edge);
        m_bound =
            UnionOfPanes(layout, ResizesBand() ? ScreenRect(context.hwndClient) : m_start, [&](const auto& other) {
                return ResizesBand()
                       || (other.side == entry.side && (&other < &entry) == (edge == StartEdge(entry.side)));
            });
    }

    void Track(POINT cursor) override
    {
        RECT bar = Dragged(cursor);
        if (ResizesBand()) {
            // Inside the inner edge of a left or top band, just outside that of a right or bottom one.
            const LONG at = EdgeOf(bar, m_edge);
            EdgeOf(bar, m_edge) = Inwards(m_edge) < 0 ? at : at - kFeedbackWidth;
            EdgeOf(bar, Opposite(m_edge)) = Inwards(m_edge) < 0 ? at - kFeedbackWidth : at;
        } else {
            EdgeOf(bar, m_edge) -= Inwards(m_edge) * kFeedbackWidth / 2;
            EdgeOf(bar, Opposite(m_edge)) = EdgeOf(bar, m_edge) + Inwards(m_edge) * kFeedbackWidth;
        }
        m_outline.Show(bar);
    }

    void Finish(POINT cursor) override
    {
        constexpr int kShortestPane = 16;
        const RECT dragged = Dragged(cursor);
        if (EqualRect(&dragged, &m_start))
            return;
        const DockSide side = Entry().side;
        const int whole = Extent(ResizesBand() ? m_bound : BandRect(m_layout, side), m_edge);
        const int percent = Extent(dragged, m_edge) * kWhole / whole;
        if (ResizesBand())
            m_layout.SetSize(side, percent);
        else
            m_layout.SetShare(Entry(), percent, (kShortestPane * kWhole + whole - 1) / whole,
                              m_edge == StartEdge(side));
    }

private:
    bool ResizesBand() const { return m_edge == Opposite(Entry().side); }

    RECT Dragged(POINT cursor) const
    {
        constexpr int kThinnest = 8;
        RECT rect = m_start;
        const bool upright = IsUpright(m_edge);
        const LONG low = upright ? m_bound.left : m_bound.top;
        const LONG held =
            std::clamp(Coordinate(cursor, m_edge), low, std::max(upright ? m_bound.right : m_bound.bottom, low));
        // The edge keeps its distance from the cursor, and the pane a little of its thickness.
        const LONG innermost = EdgeOf(rect, Opposite(m_edge)) - Inwards(m_edge) * kThinnest;
        EdgeOf(rect, m_edge) =
            Inwards(m_edge) > 0 ? std::min(held + m_grab, innermost) : std::max(held + m_grab, innermost);
        return rect;
    }

    DockSide m_edge;
    Outline m_outline;
    RECT m_start;
    RECT m_bound;
    LONG m_grab;
};

// Drags a pane to another place in a band, to an empty side, or out into a floating frame.
class MoveDrag : public PaneDrag {
public:
    MoveDrag(const tagThis& context, DockLayout& layout, int id, POINT cursor, bool modifiersHeld)
        : PaneDrag(layout, id),
          m_client(ScreenRect(context.hwndClient)),
          m_outline(context.hwndFrame),
          m_modifiersHeld(modifiersHeld)
    {
        const RECT& floating = Entry().floating;
        m_grab = Entry().side == DockSide::Floating ? POINT{cursor.x - floating.left, cursor.y - floating.top}
                                                    : POINT{Width(floating) / 2, GetSystemMetrics(SM_CYSMCAPTION) / 2};
    }

    void Track(POINT cursor) override { m_outline.Show(Preview(DropAt(cursor), cursor)); }

    void Finish(POINT cursor) override
    {
        const Drop drop = DropAt(cursor);
        if (drop.kind == Drop::Before || drop.kind == Drop::After) {
            m_layout.MoveBeside(m_id, drop.neighbour->id, drop.kind == Drop::Before);
        } else if (drop.kind != Drop::Nowhere) {
            if (drop.kind == Drop::Float)
                Entry().floating = Preview(drop, cursor);
            Entry().side = drop.side;
        }
    }

private:
    struct Drop {
        enum Kind { Nowhere, OnSide, Before, After, Float } kind = Nowhere;
        DockSide side = DockSide::Floating;
        const tagDockEntry* neighbour = nullptr;
    };

    Drop DropAt(POINT cursor) const
    {
        const bool modified = m_modifiersHeld || IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL);
        if (modified != (Entry().side == DockSide::Floating))
            return {Drop::Float};

        for (const tagDockEntry& other : m_layout.entries) {
            RECT pane = other.window ? ScreenRect(other.window) : RECT{};
            if (!other.visible || other.side == DockSide::Floating || !PtInRect(&pane, cursor))
                continue;
            const DockSide start = StartEdge(other.side);
            const bool firstHalf = Coordinate(cursor, start) < EdgeOf(pane, start) + Extent(pane, start) / 2;
            return other.id == m_id ? Drop{} : Drop{firstHalf ? Drop::Before : Drop::After, other.side, &other};
        }
        // Where a hidden pane last stood, the pane goes to that pane's side.
        for (const tagDockEntry& other : m_layout.entries) {
            const RECT pane = other.window ? ScreenRect(other.window) : RECT{};
            if (!other.visible && other.side != DockSide::Floating && PtInRect(&pane, cursor))
                return {Drop::OnSide, other.side};
        }
        return DropAtClient(cursor);
    }

    Drop DropAtClient(POINT cursor) const
    {
        RECT client = m_client;
        Drop drop{PtInRect(&client, cursor) ? Drop::Float : Drop::Nowhere};
        int nearest = Width(client);
        for (const DockSide side : kDockedSides) {
            const int distance = (Coordinate(cursor, side) - EdgeOf(client, side)) * Inwards(side);
            if (m_layout.CountShown(side) == 0 && distance < nearest) {
                nearest = distance;
                drop = {Drop::OnSide, side};
            }
        }
        return drop;
    }

    RECT Preview(const Drop& drop, POINT cursor) const
    {
        switch (drop.kind) {
        case Drop::Nowhere: return ScreenRect(Entry().window);
        case Drop::OnSide: return NewBand(drop.side);
        case Drop::Float: {
            RECT rect = Entry().floating;
            OffsetRect(&rect, cursor.x - m_grab.x - rect.left, cursor.y - m_grab.y - rect.top);
            return rect;
        }
        default: return Slot(drop);
        }
    }

    RECT NewBand(DockSide side) const
    {
        RECT band = UnionOfPanes(m_layout, m_client, [&](const tagDockEntry& other) {
            const bool vacated = other.id == m_id && m_layout.CountShown(other.side) == 1;
            return vacated || IsUpright(other.side) == m_layout.horizontalDominant;
        });
        EdgeOf(band, Opposite(side)) = EdgeOf(band, side) + Inwards(side) * Extent(band, side) * Entry().size / kWhole;
        return band;
    }

    // The neighbour's band, which reaches over the pane's own band as well when the pane leaves that empty.
    RECT Slot(const Drop& drop) const
    {
        const tagDockEntry& entry = Entry();
        const DockSide side = drop.neighbour->side;
        RECT band = BandRect(m_layout, side);
        if (entry.side != side && entry.side != DockSide::Floating && m_layout.CountShown(entry.side) == 1) {
            RECT own = ScreenRect(entry.window);
            const DockSide start = StartEdge(side);
            EdgeOf(band, start) = std::min(EdgeOf(band, start), EdgeOf(own, start));
            EdgeOf(band, Opposite(start)) = std::max(EdgeOf(band, Opposite(start)), EdgeOf(own, Opposite(start)));
        }
        return m_layout.SlotBeside(m_id, drop.neighbour->id, drop.kind == Drop::Before, band);
    }

    RECT m_client;
    Outline m_outline;
    POINT m_grab;
    bool m_modifiersHeld;
};

} // namespace

std::unique_ptr<DockDrag> MakeClosePress(DockLayout& layout, int id, HIMAGELIST closeImages)
{
    return std::make_unique<ClosePress>(layout, id, closeImages);
}

std::unique_ptr<DockDrag> MakeSplitterDrag(const tagThis& context, DockLayout& layout, int id, DockSide edge,
                                           POINT cursor)
{
    return std::make_unique<SplitterDrag>(context, layout, id, edge, cursor);
}

std::unique_ptr<DockDrag> MakeMoveDrag(const tagThis& context, DockLayout& layout, int id, POINT cursor,
                                       bool modifiersHeld)
{
    return std::make_unique<MoveDrag>(context, layout, id, cursor, modifiersHeld);
}

} // namespace kz
