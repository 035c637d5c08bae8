#include "shell/toolwindows/dock_pane.h"

#include "shell/toolwindows/texts.h"
#include "support/text.h"
#include "support/window.h"

#include <commctrl.h>

namespace kz {
namespace {

constexpr int kBorder = 4;
constexpr int kCaption = 12;
constexpr int kGripperBar = 3;
constexpr COLORREF kClearColor = RGB(255, 0, 255);
enum CloseImage : int { PressedClose, NormalClose };

// The caption lies across the top of the panes at the left and right, and down the left of the others.
DockSide CaptionEdge(const tagDockEntry& entry)
{
    return IsUpright(entry.side) ? DockSide::Top : DockSide::Left;
}

RECT CloseButtonRect(const tagDockEntry& entry)
{
    const POINT corner = IsUpright(entry.side) ? POINT{ClientRect(entry.window).right - kBorder - kCaption, kBorder - 1}
                                               : POINT{kBorder - 1, kBorder};
    return {corner.x, corner.y, corner.x + kCaption, corner.y + kCaption};
}

DockSide NearestEdge(const RECT& rect, POINT point)
{
    const LONG distances[] = {point.x - rect.left, point.y - rect.top, rect.right - point.x, rect.bottom - point.y};
    return kDockedSides[std::ranges::min_element(distances) - distances];
}

bool IsSplitter(const DockLayout& layout, const tagDockEntry& entry, DockSide edge)
{
    if (edge == Opposite(entry.side))
        return true;
    return std::ranges::any_of(layout.entries, [&](const tagDockEntry& other) {
        const DockSide facing = &other < &entry ? CaptionEdge(entry) : Opposite(CaptionEdge(entry));
        return &other != &entry && other.IsShownOn(entry.side) && edge == facing;
    });
}

} // namespace

PaneHit HitTestPane(const DockLayout& layout, const tagDockEntry& entry, POINT cursor)
{
    ScreenToClient(entry.window, &cursor);
    const RECT client = ClientRect(entry.window);
    const bool docked = entry.side != DockSide::Floating;
    if (!PtInRect(&client, cursor))
        return {};
    if (const RECT content = PaneContentRect(entry); docked && PtInRect(&content, cursor))
        return {};
    if (const RECT button = CloseButtonRect(entry); docked && PtInRect(&button, cursor))
        return {PaneHit::Part::CloseButton};

    // A floating pane has no caption strip, only its border.
    RECT inner = client;
    InflateRect(&inner, -kBorder, -kBorder);
    if (PtInRect(&inner, cursor))
        return docked ? PaneHit{PaneHit::Part::Caption} : PaneHit{};
    const DockSide edge = NearestEdge(client, cursor);
    return {docked && IsSplitter(layout, entry, edge) ? PaneHit::Part::Splitter : PaneHit::Part::Border, edge};
}

RECT PaneContentRect(const tagDockEntry& entry)
{
    RECT content = ClientRect(entry.window);
    if (entry.side != DockSide::Floating) {
        InflateRect(&content, -kBorder, -kBorder);
        EdgeOf(content, CaptionEdge(entry)) += kCaption;
    }
    return content;
}

HIMAGELIST LoadCloseButtonImages()
{
    return ImageList_LoadImageW(ThisModule(), MAKEINTRESOURCEW(tool_window_res::CloseButtonPictures), kCaption, 0,
                                kClearColor, IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

void PaintPaneCaption(HDC dc, const tagDockEntry& entry, HIMAGELIST closeImages)
{
    RECT client = ClientRect(entry.window);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
    DrawCloseButton(dc, entry, closeImages, false);

    const RECT button = CloseButtonRect(entry);
    for (const int start : {kBorder + 1, kBorder + 1 + kGripperBar + 1}) {
        RECT bar = IsUpright(entry.side) ? RECT{kBorder, start, button.left - 2, start + kGripperBar}
                                         : RECT{start, button.bottom + 2, start + kGripperBar, client.bottom - kBorder};
        DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_RECT);
    }
}

void DrawCloseButton(HDC dc, const tagDockEntry& entry, HIMAGELIST closeImages, bool pressed)
{
    const RECT button = CloseButtonRect(entry);
    FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
    ImageList_Draw(closeImages, pressed ? PressedClose : NormalClose, dc, button.left, button.top, ILD_TRANSPARENT);
}

} // namespace kz
