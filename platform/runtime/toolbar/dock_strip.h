#pragma once

#include "kz/runtime/toolbar.h"
#include "support/winbase/window.h"

#include <span>
#include <vector>

namespace kz {

class Toolbar;

// The band along one side of the frame in which toolbars dock, row by row from the frame's edge inwards.
class DockStrip : public KZWnd {
public:
    DockStrip(fn_toolthis& manager, ToolbarDock side);
    ~DockStrip() override;

    // Places the toolbars, and takes the band out of the area.
    void Layout(std::vector<Toolbar*> toolbars, RECT& area);

    bool IsVertical() const { return m_side == ToolbarDock::Left || m_side == ToolbarDock::Right; }
    // Whether a toolbar that is dropped at the screen point docks here.
    bool Attracts(POINT point) const;
    // The row at the screen point; kOuterRow beyond the first one, and a new row beyond the last.
    int RowAt(POINT point) const;
    static constexpr int kOuterRow = -1;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Measured along the side and from the frame's edge.
    struct Slot {
        Toolbar* toolbar;
        int start, length;
        int depth, thickness;
    };
    struct Row {
        int number;
        int endDepth;
    };

    std::vector<Slot> ArrangeRows(std::span<Toolbar* const> toolbars, int length);
    RECT RectOf(const Slot& slot, int stripThickness) const;
    void TakeFrom(RECT& area, int thickness);

    fn_toolthis& m_manager;
    ToolbarDock m_side;
    std::vector<Row> m_rows;
};

} // namespace kz
