#include "platform/runtime/toolbar/dock_strip.h"

#include "platform/runtime/toolbar/toolbar_manager.h"
#include "platform/runtime/toolbar/toolbar_menu.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"KZDOCKBAR170";
constexpr int kGap = 2;
constexpr int kAttraction = 12;

// Toolbars that have no row yet get new ones.
void SortIntoRows(std::vector<Toolbar*>& toolbars)
{
    int lastRow = -1;
    for (Toolbar* toolbar : toolbars)
        lastRow = std::max(lastRow, toolbar->Place().row);
    for (Toolbar* toolbar : toolbars) {
        if (toolbar->Place().row < 0)
            toolbar->Place().row = ++lastRow;
    }
    std::ranges::stable_sort(toolbars, {},
                             [](Toolbar* each) { return std::pair(each->Place().row, each->Place().offset); });
}

} // namespace

DockStrip::DockStrip(fn_toolthis& manager, ToolbarDock side) : m_manager(manager), m_side(side)
{
    m_autoDelete = false;
    RegisterClass(kClassName, CS_DBLCLKS, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
    Create(kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, manager.Frame(), 0, ThisModule());
}

DockStrip::~DockStrip()
{
    if (m_window)
        DestroyWindow(m_window);
}

void DockStrip::Layout(std::vector<Toolbar*> toolbars, RECT& area)
{
    SortIntoRows(toolbars);
    const std::vector<Slot> slots = ArrangeRows(toolbars, IsVertical() ? Height(area) : Width(area));
    const int thickness = m_rows.empty() ? 0 : m_rows.back().endDepth + 1;
    TakeFrom(area, thickness);
    for (const Slot& slot : slots)
        slot.toolbar->ShowDocked(m_window, RectOf(slot, thickness));
}

std::vector<DockStrip::Slot> DockStrip::ArrangeRows(std::span<Toolbar* const> toolbars, int length)
{
    m_rows.clear();
    std::vector<Slot> slots;
    int depth = 0;
    int used = 0;
    for (Toolbar* toolbar : toolbars) {
        const SIZE size = toolbar->Arrange(m_side, length);
        const int ownLength = IsVertical() ? size.cy : size.cx;
        const int thickness = IsVertical() ? size.cx : size.cy;
        const ToolbarPlace& place = toolbar->Place();
        // A row that is too long for the frame continues on a further line.
        if (m_rows.empty() || m_rows.back().number != place.row || used + ownLength > length) {
            depth = m_rows.empty() ? 0 : m_rows.back().endDepth + 1;
            used = 0;
            m_rows.push_back({place.row, depth});
        }
        const int start = std::max(used, std::min(place.offset, length - ownLength));
        slots.push_back({toolbar, start, ownLength, depth, thickness});
        used = start + ownLength + kGap;
        m_rows.back().endDepth = std::max(m_rows.back().endDepth, depth + thickness);
    }
    return slots;
}

RECT DockStrip::RectOf(const Slot& slot, int stripThickness) const
{
    const bool fromFarEdge = m_side == ToolbarDock::Right || m_side == ToolbarDock::Bottom;
    const int across = fromFarEdge ? stripThickness - slot.depth - slot.thickness : slot.depth;
    if (IsVertical())
        return {across, slot.start, across + slot.thickness, slot.start + slot.length};
    return {slot.start, across, slot.start + slot.length, across + slot.thickness};
}

void DockStrip::TakeFrom(RECT& area, int thickness)
{
    RECT band = area;
    switch (m_side) {
    case ToolbarDock::Left: band.right = area.left += thickness; break;
    case ToolbarDock::Right: band.left = area.right -= thickness; break;
    case ToolbarDock::Bottom: band.top = area.bottom -= thickness; break;
    default: band.bottom = area.top += thickness;
    }
    MoveTo(m_window, band);
}

bool DockStrip::Attracts(POINT point) const
{
    RECT reach = ScreenRect(m_window);
    InflateRect(&reach, IsVertical() ? kAttraction : 0, IsVertical() ? 0 : kAttraction);
    return PtInRect(&reach, point);
}

int DockStrip::RowAt(POINT point) const
{
    const RECT band = ScreenRect(m_window);
    const LONG depths[] = {point.x - band.left, point.y - band.top, band.right - point.x, band.bottom - point.y};
    const int depth = depths[static_cast<int>(m_side)];
    if (m_rows.empty())
        return 0;
    if (depth < 0)
        return kOuterRow;
    const auto row = std::ranges::find_if(m_rows, [depth](const Row& each) { return depth <= each.endDepth; });
    return row != m_rows.end() ? row->number : m_rows.back().number + 1;
}

LRESULT DockStrip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CONTEXTMENU: ShowToolbarMenu(m_manager, 0, PointFrom(lParam)); return 0;
    case WM_LBUTTONDBLCLK: m_manager.Notify(ToolbarNotification::OpenDialog, 0); return 0;
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

} // namespace kz
