#pragma once

// The border and the caption strip of a docked pane.

#include "shell/toolwindows/dock_layout.h"

namespace kz {

struct PaneHit {
    enum class Part { Inside, Border, Splitter, Caption, CloseButton };

    Part part = Part::Inside;
    DockSide edge = DockSide::Left;
};

// The cursor is in screen coordinates.
PaneHit HitTestPane(const DockLayout& layout, const tagDockEntry& entry, POINT cursor);

// In the pane's client coordinates.
RECT PaneContentRect(const tagDockEntry& entry);

// The close button's two pictures, pressed first; the caller owns the list.
HIMAGELIST LoadCloseButtonImages();

void PaintPaneCaption(HDC dc, const tagDockEntry& entry, HIMAGELIST closeImages);
void DrawCloseButton(HDC dc, const tagDockEntry& entry, HIMAGELIST closeImages, bool pressed);

} // namespace kz
