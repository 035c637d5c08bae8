#include "painters/menupainter/bar_drawing.h"

#include "kz/runtime/units.h"
#include "kz/runtime/window_host.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/surface/object_facts.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kEmptyMenuGap = 2;
constexpr COLORREF kContemporaryDropDownFrame = RGB(192, 192, 192);
constexpr int kPictureRoom = 16; // of a contemporary drop-down whose items show pictures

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

LONG GlyphTop(const RECT& cell)
{
    return cell.top + (Height(cell) - kMenuGlyphSize) / 2;
}

// The clear bits of the monochrome glyph come out in the text colour; its set bits leave the cell as it is.
void DrawGlyph(HDC dc, POINT at, HBITMAP glyph)
{
    const UniqueDC source(CreateCompatibleDC(dc));
    const SelectedObject selected(source.get(), glyph);
    Stencil(dc, GetTextColor(dc), [&](bool clearing) {
        BitBlt(dc, at.x, at.y, kMenuGlyphSize, kMenuGlyphSize, source.get(), 0, 0, clearing ? SRCAND : SRCPAINT);
    });
}

} // namespace

MenuGlyphs::MenuGlyphs()
    : arrow(LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(menu_res::SubmenuArrow))),
      check(LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(menu_res::CheckMark)))
{
}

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
    return document.Marked().empty() ? &item == current : std::ranges::count(document.Marked(), &item) > 0;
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
    if (control.item == current) {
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
    if (!layout.look) {
        DrawClassicBox(level, reach);
    } else if (!isBar) {
        // The items cover it but for the frame.
        RECT box = level.box;
        Fill(dc, box, kContemporaryDropDownFrame);
        DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
    }
    const bool hasPictures =
        std::ranges::any_of(level.cells, [&](const BarCell& cell) { return PictureOf(*cell.item); });
    for (const BarCell& cell : level.cells) {
        if (!RectVisible(dc, &cell.bounds))
            continue;
        layout.look ? DrawContemporaryItem(level, cell) : DrawClassicItem(cell);
        if (!cell.item->GetPropertyBool(name::Visible))
            HatchHidden(level, cell, hasPictures);
        if (!layout.look && cell.item == current && !IsSelected(*cell.item))
            DrawFocusRect(dc, &cell.bounds);
    }
}

// A hidden item is hatched in the colour behind it; in a contemporary drop-down only where its highlight is, beside
// the title strip, the picture column and the pictures.
void BarDrawing::HatchHidden(const BarLevel& level, const BarCell& cell, bool levelHasPictures) const
{
    const bool onBar = level.parent->IsRoot();
    RECT body = cell.bounds;
    if (layout.look && !onBar)
        body.left += shr_MenuIndent(&*layout.look) + (levelHasPictures ? kPictureRoom : 0);
    const COLORREF behind = layout.look              ? level.look->backColor
                            : IsSelected(*cell.item) ? GetSysColor(COLOR_HIGHLIGHT)
                                                     : GetSysColor(COLOR_MENU);
    HatchRect(dc, body, behind);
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

void BarDrawing::DrawClassicItem(const BarCell& cell) const
{
    const CKZWS_MenuItemInfo& item = *cell.item;
    RECT area = cell.bounds;
    FillRect(dc, &area, GetSysColorBrush(IsSelected(item) ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.IsSeparator()) {
        area.top += (Height(area) - 2) / 2;
        DrawEdge(dc, &area, EDGE_ETCHED, BF_TOP);
    } else if (item.GetPropertyBool(name::Enabled)) {
        DrawClassicText(cell, IsSelected(item) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    } else {
        // Embossed: the light pass a pixel down and right, the shadow in place.
        BarCell moved = cell;
        for (RECT* each : {&moved.bounds, &moved.text, &moved.shortcut})
            OffsetRect(each, 1, 1);
        DrawClassicText(moved, COLOR_BTNHIGHLIGHT);
        DrawClassicText(cell, COLOR_BTNSHADOW);
    }
}

void BarDrawing::DrawClassicText(const BarCell& cell, int color) const
{
    const CKZWS_MenuItemInfo& item = *cell.item;
    const UINT format = DT_SINGLELINE | DT_VCENTER | (item.IsOnBar() ? DT_CENTER : 0);
    const SelectedObject font(dc, fonts.For(item));
    SetTextColor(dc, GetSysColor(color));
    RECT text = cell.text;
    RECT shortcut = cell.shortcut;
    DrawTextW(dc, item.GetDisplayText().c_str(), -1, &text, format);
    DrawTextW(dc, item.GetShortcutText().c_str(), -1, &shortcut, format);
    if (item.IsOnBar())
        return;
    const RECT& bounds = cell.bounds;
    if (item.HasChildren())
        DrawGlyph(dc, {bounds.right - kMenuGlyphSize, GlyphTop(bounds)}, glyphs.arrow.get());
    if (item.GetPropertyBool(name::Checked))
        DrawGlyph(dc, {bounds.left, GlyphTop(bounds)}, glyphs.check.get());
}

void BarDrawing::DrawContemporaryItem(const BarLevel& level, const BarCell& cell) const
{
    const CKZWS_MenuItemInfo& item = *cell.item;
    const std::wstring text = item.GetPropertyString(name::Text);
    const std::wstring title = level.parent->GetPropertyString(name::MenuTitleText);
    // As in a running menu, the item under the pointer is the lit one; the current item is lit while the pointer is
    // on none.
    const bool lit = hotItem ? &item == hotItem : &item == current;
    const UINT state = (item.GetPropertyBool(name::Enabled) ? 0 : ODS_GRAYED | ODS_DISABLED)
                       | (item.GetPropertyBool(name::Checked) ? ODS_CHECKED : 0)
                       | (item.GetPropertyBool(name::Default) ? ODS_DEFAULT : 0) | (lit ? ODS_SELECTED : 0)
                       | (&item == hotItem ? ODS_HOTLIGHT : 0);
    const HICON picture = PictureOf(item);
    const MenuItemLook described{text.c_str(), picture,       item.IsOnBar(),
                                 state,        title.c_str(), item.GetPropertyBool(name::MenuAnimation)};
    RECT all{};
    UnionRect(&all, &level.cells.front().bounds, &level.cells.back().bounds);
    shr_MenuDrawItem(dc, &*level.look, &described, &cell.bounds, &all);
    if (item.HasChildren() && !item.IsOnBar()) {
        SetTextColor(dc, level.look->textColor);
        DrawGlyph(dc, {cell.bounds.right - kMenuGlyphSize, GlyphTop(cell.bounds)}, glyphs.arrow.get());
    }
}

} // namespace kz
