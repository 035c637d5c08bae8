/*
 * Runs the windows that hold controls. ContainerProc looks up the window's record, offers each
 * message to ServeChild, then handles painting, sizing and scrolling itself and leaves the rest to
 * the default procedure that suits the window. Sizing and scrolling meet in LayOutContainer, which
 * fits the scroll bars, stores their positions and moves every child window through PlaceControl.
 * Records keep positions in the coordinates of the unscrolled content, so placing and drawing both
 * subtract the scrolling.
 */
#include "platform/runtime/windowhost/container_window.h"

#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kDefaultLine = 16;

bool HasGrid(const ControlRecord& container)
{
    return container.gridRows > 0 && container.gridColumns > 0;
}

// In the coordinates of the content.
RECT CellRect(const ControlRecord& container, int row, int column)
{
    const RECT content = ContentRect(container);
    const LONG width = Width(content);
    const LONG height = Height(content);
    // Multiplying before dividing lets neighbours share an edge and the last cell end at the full
    // width: 100 pixels in 3 columns give 0 to 33, 33 to 66 and 66 to 100. Both grid counts must
    // be above 0.
    return {width * column / container.gridColumns, height * row / container.gridRows,
            width * (column + 1) / container.gridColumns, height * (row + 1) / container.gridRows};
}

// On the design surface the drawing objects are the design objects' to paint.
void PaintDrawings(const ControlRecord& container, HDC dc)
{
    if (shr_WindowInDesignMode(container.window))
        return;
    const POINT scrolled = ContentScroll(container.window);
    OffsetViewportOrgEx(dc, -scrolled.x, -scrolled.y, nullptr);
    for (const ControlRecord* child = container.firstChild; child; child = child->nextSibling) {
        // Only visible children without a window class are drawn here; the others have windows
        // that paint themselves.
        if (child->kind != systype::MdiClient && !KindOf(child->kind).windowClass && (child->style & WS_VISIBLE))
            (child->kind == systype::Line ? vm_DrawLineObject : vm_DrawShapeObject)(child, dc);
    }
    // The origin is put back because the device context can belong to the sender of
    // WM_PRINTCLIENT.
    OffsetViewportOrgEx(dc, scrolled.x, scrolled.y, nullptr);
}

const ScrollUnits& ScrollUnitsOf(const ControlRecord& container)
{
    // Every kind but Window is read as a user object, so no other kind of container may be passed.
    return container.kind == systype::Window ? container.Block<WindowBlock>().scroll
                                             : container.Block<UserObjectBlock>().scroll;
}

int ScrollTarget(const ControlRecord& container, int bar, int request)
{
    // SIF_ALL also fetches nTrackPos, which has 32 bits, while the scroll message carries only 16
    // bits of the thumb's position.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(container.window, bar, &info);
    const ScrollUnits& units = ScrollUnitsOf(container);
    const int lineUnits = bar == SB_VERT ? units.unitsPerLine : units.unitsPerColumn;
    const int lines = bar == SB_VERT ? units.linesPerPage : units.columnsPerPage;
    // Without a setting a line is 16 pixels; a set one is at least 1, so the arrows always move.
    // Ten lines of 16 pixels make a page of 160, and without a page setting the bar's own page is
    // used.
    const int line = lineUnits > 0 ? std::max(vm_PixelsToUnits(lineUnits, UnitConversion::YToPixels), 1) : kDefaultLine;
    const int page = lines > 0 ? lines * line : static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP: return info.nPos - line;
    case SB_LINEDOWN: return info.nPos + line;
    case SB_PAGEUP: return info.nPos - page;
    case SB_PAGEDOWN: return info.nPos + page;
    case SB_THUMBTRACK: return info.nTrackPos;
    default: return info.nPos;
    }
}

void Scroll(const ControlRecord& container, int bar, int request)
{
    // The target may lie outside the range; SetScrollPos limits it. The layout then reads the
    // position back from the bar, so the bar has to be set first.
    SetScrollPos(container.window, bar, ScrollTarget(container, bar, request), TRUE);
    LayOutContainer(container);
    InvalidateRect(container.window, nullptr, TRUE);
}

// Gives the position that the bar has afterwards.
int FitScrollBar(const ControlRecord& container, int bar, int extent, int page)
{
    if (!(container.style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
        return 0;
    // SIF_DISABLENOSCROLL greys the bar when everything fits instead of hiding it, which would
    // change the client area during the layout. The position is read back because a smaller range
    // can pull it in: extent 500 with page 200 allows at most 301.
    const SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, extent, static_cast<UINT>(page), 0, 0};
    SetScrollInfo(container.window, bar, &info, TRUE);
    return GetScrollPos(container.window, bar);
}

LRESULT DefaultProc(const ControlRecord* record, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A frame lays out its client area itself, above its status bar.
    if (record && record->resources->mdiClient && message != WM_SIZE)
        return DefFrameProcW(window, record->resources->mdiClient, message, wParam, lParam);
    // Asks the window's style and not the record, since messages also arrive while the window has
    // no record.
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD)
        return DefMDIChildProcW(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::optional<LRESULT> ServeChild(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        if (ControlRecord* child = RecordOf(FromParam<HWND__>(lParam))) {
            if (const HBRUSH brush = vm_ControlDispatch(child->resources->host, child, FromParam<HDC__>(wParam)))
                return AsParam(brush);
        }
    } else if (message == WM_DRAWITEM) {
        const auto* item = FromParam<const DRAWITEMSTRUCT>(lParam);
        // For a menu hwndItem is a menu handle and not a window, so it must not be looked up.
        if (ControlRecord* child = item->CtlType == ODT_MENU ? nullptr : RecordOf(item->hwndItem)) {
            vm_ControlDrawItem(child->resources->host, child, item);
            return TRUE;
        }
    }
    return std::nullopt;
}

void PrintBehindChild(HWND container, HWND child, HDC dc)
{
    POINT origin{};
    MapWindowPoints(child, container, &origin, 1);
    const int saved = SaveDC(dc);
    // Moves the container's drawing so that the child's corner falls on the origin: for a child at
    // 50, 30 the shift is -50, -30.
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    SendMessageW(container, WM_PRINTCLIENT, AsParam(dc), PRF_CLIENT | PRF_ERASEBKGND);
    // A group box lies under the controls that it surrounds.
    for (HWND below = GetWindow(child, GW_HWNDLAST); below && below != child; below = GetWindow(below, GW_HWNDPREV)) {
        const ControlRecord* box = RecordOf(below);
        if (box && box->kind == systype::GroupBox && IsWindowVisible(below) && !color::IsTransparent(box->backColor)) {
            const RECT area = RectInParent(below);
            FillRect(dc, &area, BackgroundBrush(*box));
        }
    }
    RestoreDC(dc, saved);
}

void PlaceControl(const ControlRecord& control)
{
    const ControlRecord* container = RecordOf(GetParent(control.window));
    if (!container || container->kind == systype::Tab)
        return;
    RECT area{control.x, control.y, control.x + control.width, control.y + control.height};
    // Grid rows and columns count from 1. A control with 0 in either keeps its own position and
    // size.
    if (HasGrid(*container) && control.gridRow > 0 && control.gridColumn > 0)
        area = CellRect(*container, control.gridRow - 1, control.gridColumn - 1);
    const POINT scrolled = ContentScroll(container->window);
    OffsetRect(&area, -scrolled.x, -scrolled.y);
    MoveTo(control.window, area);
}

void LayOutContainer(const ControlRecord& container)
{
    // Without a grid or scroll bars no child's place depends on the container's size.
    if (!HasGrid(container) && !(container.style & (WS_HSCROLL | WS_VSCROLL)))
        return;
    SIZE extent{};
    for (const ControlRecord* child = container.firstChild; child; child = child->nextSibling) {
        const bool isLine = child->kind == systype::Line;
        // A line holds its end point in width and height, so the farther of the two ends counts
        // and not their sum.
        extent.cx = std::max<LONG>(extent.cx, isLine ? std::max(child->x, child->width) : child->x + child->width);
        extent.cy = std::max<LONG>(extent.cy, isLine ? std::max(child->y, child->height) : child->y + child->height);
    }
    const RECT content = ContentRect(container);
    container.resources->scrolled = {FitScrollBar(container, SB_HORZ, extent.cx, Width(content)),
                                     FitScrollBar(container, SB_VERT, extent.cy, Height(content))};
    for (const ControlRecord* child = container.firstChild; child; child = child->nextSibling) {
        if (child->window)
            PlaceControl(*child);
    }
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ControlRecord* record = RecordOf(window);
    if (!record)
        return DefaultProc(record, window, message, wParam, lParam);
    if (const auto answer = ServeChild(message, wParam, lParam))
        return *answer;

    switch (message) {
    case WM_ERASEBKGND: PaintBackground(*record, FromParam<HDC__>(wParam)); return 1;
    // The temporary PaintDC lives until PaintDrawings has returned, so the painting ends only
    // after the drawing.
    case WM_PAINT: PaintDrawings(*record, PaintDC(window)); return 0;
    case WM_PRINTCLIENT:
        PaintBackground(*record, FromParam<HDC__>(wParam));
        PaintDrawings(*record, FromParam<HDC__>(wParam));
        return 0;
    case msg::PaintBackground: PrintBehindChild(window, FromParam<HWND__>(lParam), FromParam<HDC__>(wParam)); return 0;
    case WM_SIZE:
        if (record->resources->live)
            LayOutContainer(*record);
        // The default procedure must see the size too; an MDI child relies on it.
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A scroll bar that is a control of its own sends its handle in lParam; only the window's
        // own bars scroll the content.
        if (lParam == 0)
            Scroll(*record, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        break;
    }
    return DefaultProc(record, window, message, wParam, lParam);
}

} // namespace kz::vm

namespace kz {

void vm_UserObjectPaint(WindowHost*, const ControlRecord* record, HDC dc)
{
    if (!vm::HasGrid(*record))
        return;
    for (int row = 0; row < record->gridRows; ++row) {
        for (int column = 0; column < record->gridColumns; ++column) {
            const RECT cell = vm::CellRect(*record, row, column);
            FrameRect(dc, &cell, GetSysColorBrush(COLOR_3DSHADOW));
        }
    }
}

} // namespace kz
