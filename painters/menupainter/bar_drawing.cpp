#include "painters/menupainter/bar_drawing.h"

#include "kz/runtime/units.h"
#include "kz/runtime/window_host.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/surface/object_facts.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kEmptyMenuGap = 2;

void Fill(HDC dc, const RECT& area, COLORREF color)
{
    FillRect(dc, &area, UniqueBrush(CreateSolidBrush(color)).get());
}

// The clear bits of a monochrome source or brush come out in the colour; the set bits leave the target as it is.
template <class Blit>
void Stencil(HDC dc, COLORREF color, Blit blit)
{
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    blit(true);
    SetTextColor(dc, color);
    SetBkColor(dc, RGB(0, 0, 0));
    blit(false);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

// One of the DFCS_MENU glyphs, halfway down the cell.
void DrawGlyph(HDC dc, LONG x, const RECT& cell, UINT glyph, COLORREF color)
{
    const UniqueBitmap bitmap(CreateBitmap(kMenuGlyphSize, kMenuGlyphSize, 1, 1, nullptr));
    const UniqueDC mask(CreateCompatibleDC(dc));
    const SelectedObject selected(mask.get(), bitmap.get());
    RECT square{0, 0, kMenuGlyphSize, kMenuGlyphSize};
    PatBlt(mask.get(), 0, 0, kMenuGlyphSize, kMenuGlyphSize, WHITENESS);
    DrawFrameControl(mask.get(), &square, DFC_MENU, glyph);
    Stencil(dc, color, [&](bool clearing) {
        BitBlt(dc, x, cell.top + (Height(cell) - kMenuGlyphSize) / 2, kMenuGlyphSize, kMenuGlyphSize, mask.get(), 0, 0,
               clearing ? SRCAND : SRCPAINT);
    });
}

} // namespace

void BarDrawing::Draw(SIZE reach) const
{
    SetBkMode(dc, TRANSPARENT);
    for (const BarCell& control : controls)
        DrawControl(control);
    for (const BarLevel& level : layout.levels)
        DrawLevel(level, reach);
}

bool BarDrawing::IsSelected(const CKZWS_MenuItemInfo& item) const
{
    return document.Marked().empty() ? &item == &document.Current() : std::ranges::count(document.Marked(), &item) > 0;
}

// An item that opens a drop-down shows no picture.
HICON BarDrawing::PictureOf(const CKZWS_MenuItemInfo& item) const
{
    if (item.HasChildren())
        return nullptr;
    return pictures.Icon(pictures.IndexOf(item.GetPropertyString(name::MenuImage)));
}

void BarDrawing::DrawControl(const BarCell& control) const
{
    // A control draws itself in its own window; a line or a shape has none.
    if (IsWindowless(*control.item->Control()))
        DrawShape(*control.item->Control(), control.bounds);
    if (control.item == &document.Current()) {
        RECT frame = control.bounds;
        InflateRect(&frame, 1, 1);
        DrawFocusRect(dc, &frame);
    }
}

void BarDrawing::DrawShape(const CDS_Object& shape, const RECT& cell) const
{
    ControlRecord* record = shape.m_pRecord;
    if (!record)
        return;
    // A line's width and height are its end point.
    const int dx = cell.left - record->x;
    const int dy = cell.top - record->y;
    const bool line = IsLine(shape);
    const ScopedValue x(record->x, record->x + dx);
    const ScopedValue y(record->y, record->y + dy);
    const ScopedValue endX(record->width, record->width + (line ? dx : 0));
    const ScopedValue endY(record->height, record->height + (line ? dy : 0));
    (line ? vm_DrawLineObject : vm_DrawShapeObject)(record, dc);
}

void BarDrawing::DrawLevel(const BarLevel& level, SIZE reach) const
{
    const bool isBar = level.parent->IsRoot();
    const COLORREF back = layout.look ? layout.look->backColor : GetSysColor(COLOR_MENU);
    if (!layout.look) {
        DrawClassicBox(level, reach);
    } else {
        RECT box = level.box;
        if (isBar)
            box.right = reach.cx;
        if (!level.cells.empty())
            Fill(dc, box, back);
        DrawEdge(dc, &box, isBar ? BDR_SUNKENOUTER : EDGE_RAISED, isBar ? BF_TOP | BF_BOTTOM : BF_RECT);
    }

    for (const BarCell& cell : level.cells) {
        if (!RectVisible(dc, &cell.bounds))
            continue;
        layout.look ? DrawContemporaryItem(level, cell) : DrawClassicItem(level, cell);
        RECT body = cell.bounds;
        // A hidden item of a contemporary drop-down is hatched where its highlight is, beside the margins.
        body.left += layout.look && !isBar ? shr_MenuIndent(&*layout.look) : 0;
        // A hidden item is hatched in the colour behind it.
        const COLORREF behind = !layout.look && IsSelected(*cell.item) ? GetSysColor(COLOR_HIGHLIGHT) : back;
        if (!cell.item->GetPropertyBool(name::Visible))
            HatchRect(dc, body, behind);
        if (cell.item == &document.Current() && !IsSelected(*cell.item))
            DrawFocusRect(dc, &cell.bounds);
    }
}

// A menu without items shows the window's colour in a frame, under its toolbars.
void BarDrawing::DrawClassicBox(const BarLevel& level, SIZE reach) const
{
    RECT box = level.box;
    if (!level.parent->IsRoot()) {
        Fill(dc, box, GetSysColor(COLOR_MENU));
        DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
        return;
    }
    box.right = reach.cx;
    if (!level.cells.empty()) {
        Fill(dc, box, GetSysColor(COLOR_MENU));
    } else {
        box.top = std::max(box.bottom, toolbars.bottom) + kEmptyMenuGap;
        box.bottom = reach.cy;
        Fill(dc, box, GetSysColor(COLOR_WINDOW));
    }
    DrawEdge(dc, &box, BDR_RAISEDINNER, BF_RECT);
}

void BarDrawing::DrawClassicItem(const BarLevel& level, const BarCell& cell) const
{
    const CKZWS_MenuItemInfo& item = *cell.item;
    RECT area = cell.bounds;
    FillRect(dc, &area, GetSysColorBrush(IsSelected(item) ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.IsSeparator()) {
        area.top += (Height(area) - 2) / 2;
        DrawEdge(dc, &area, EDGE_ETCHED, BF_TOP);
    } else if (item.GetPropertyBool(name::Enabled)) {
        DrawClassicText(level, item, area, IsSelected(item) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    } else {
        OffsetRect(&area, 1, 1);
        DrawClassicText(level, item, area, COLOR_BTNHIGHLIGHT);
        DrawClassicText(level, item, cell.bounds, COLOR_BTNSHADOW);
    }
}

void BarDrawing::DrawClassicText(const BarLevel& level, const CKZWS_MenuItemInfo& item, RECT area, int color) const
{
    constexpr UINT kLine = DT_SINGLELINE | DT_VCENTER;
    const SelectedObject font(dc, fonts.For(item));
    const std::wstring shortcut = item.GetShortcutText().empty() ? L"" : L"   " + item.GetShortcutText();
    SetTextColor(dc, GetSysColor(color));
    if (item.IsOnBar()) {
        DrawTextW(dc, (item.GetDisplayText() + shortcut).c_str(), -1, &area, kLine | DT_CENTER);
        return;
    }
    if (item.GetPropertyBool(name::Checked))
        DrawGlyph(dc, area.left, area, DFCS_MENUCHECK, GetSysColor(color));
    InflateRect(&area, -kMenuGlyphSize, 0);
    if (item.HasChildren())
        DrawGlyph(dc, area.right, area, DFCS_MENUARROW, GetSysColor(color));
    DrawTextW(dc, item.GetDisplayText().c_str(), -1, &area, kLine);
    area.left = area.right - level.shortcutWidth;
    DrawTextW(dc, shortcut.c_str(), -1, &area, kLine);
}

void BarDrawing::DrawContemporaryItem(const BarLevel& level, const BarCell& cell) const
{
    const CKZWS_MenuItemInfo& item = *cell.item;
    const std::wstring text = item.GetPropertyString(name::Text);
    const std::wstring title = level.parent->GetPropertyString(name::MenuTitleText);
    // As in a running menu, the item under the pointer is the lit one; the current item is lit while the pointer is
    // on none. The items of a multi-selection stay lit.
    const bool lit =
        (hotItem ? &item == hotItem : &item == &document.Current()) || (!document.Marked().empty() && IsSelected(item));
    const UINT state = (item.GetPropertyBool(name::Enabled) ? 0 : ODS_GRAYED | ODS_DISABLED)
                       | (item.GetPropertyBool(name::Checked) ? ODS_CHECKED : 0)
                       | (item.GetPropertyBool(name::Default) ? ODS_DEFAULT : 0) | (lit ? ODS_SELECTED : 0)
                       | (&item == hotItem ? ODS_HOTLIGHT : 0);
    const HICON picture = PictureOf(item);
    const MenuItemLook described{text.c_str(), picture,       item.IsOnBar(),
                                 state,        title.c_str(), item.GetPropertyBool(name::MenuAnimation)};
    RECT all{};
    UnionRect(&all, &level.cells.front().bounds, &level.cells.back().bounds);
    shr_MenuDrawItem(dc, &*layout.look, &described, &cell.bounds, &all);
    if (item.HasChildren() && !item.IsOnBar())
        DrawGlyph(dc, cell.bounds.right - kMenuGlyphSize, cell.bounds, DFCS_MENUARROW, layout.look->textColor);
}

} // namespace kz
