/*
 * Lays out and paints the rows of the grid and the entries of its drop-down lists. PaintRow tells
 * dividers, headings and value rows apart; for a value row RowParts splits the bounds into label,
 * mark, value and buttons, and PaintValue draws into these parts. The grid places its editors by
 * the same parts, so a change of the layout moves the editors as well. PaintChoice uses the same
 * swatches and pictures, which makes a list entry look like the row's value.
 */
#include "platform/devservices/properties/row_painter.h"

#include "kz/runtime/units.h"
#include "platform/devservices/flat_look.h"
#include "platform/devservices/properties/resources.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <uxtheme.h>
#include <vsstyle.h>

namespace kz {
namespace {

using look::Scaled;

constexpr int kIndent = 16;
constexpr int kPadding = 4;
constexpr int kMarkSize = 13;

// Takes a strip off the right end of rest and returns it. From 0 to 100 with a width of 20, the
// part is 80 to 100 and rest becomes 0 to 80. If the width exceeds what is left, the part takes
// everything and rest ends up empty, never reversed.
RECT CutRight(RECT& rest, int width)
{
    RECT part = rest;
    rest.right = part.left = std::max(rest.right - width, rest.left);
    return part;
}

RECT MarkAt(long left, const RECT& row)
{
    // Centres the mark in the height of the row: unscaled, a row from 0 to 20 gives (0 + 20 - 13)
    // / 2 = 3, so the mark runs from 3 to 16.
    const long top = (row.top + row.bottom - Scaled(kMarkSize)) / 2;
    return {left, top, left + Scaled(kMarkSize), top + Scaled(kMarkSize)};
}

HFONT BoldFont()
{
    // Made on first use and then kept, so callers select the font but must not delete it.
    static const UniqueFont font = [] {
        LOGFONTW description{};
        GetObjectW(InterfaceFont(), sizeof description, &description);
        description.lfWeight = FW_BOLD;
        return UniqueFont(CreateFontIndirectW(&description));
    }();
    return font.get();
}

void PaintTriangle(HDC dc, const RECT& bounds, bool pointsRight, COLORREF color)
{
    const long x = (bounds.left + bounds.right) / 2, y = (bounds.top + bounds.bottom) / 2, size = Scaled(4);
    for (long step = 0; step < size; ++step) {
        // The triangle is built of strips one pixel thick that shrink towards the tip. With a size
        // of 4, along runs from -2 to 1 and reach from 3 to 0, which gives strips of 7, 5, 3 and 1
        // pixels.
        const long along = step - size / 2, reach = size - 1 - step;
        look::Fill(dc,
                   pointsRight ? RECT{x + along, y - reach, x + along + 1, y + reach + 1}
                               : RECT{x - reach, y + along, x + reach + 1, y + along + 1},
                   color);
    }
}

void PaintButton(HDC dc, const RECT& bounds)
{
    look::Fill(dc, bounds, GetSysColor(COLOR_BTNFACE));
    look::Frame(dc, bounds, look::LineColor());
}

void PaintCheckBox(HTHEME buttons, HDC dc, RECT bounds, const PropertyItem& item)
{
    // No common value means that the objects differ, which is shown as the third state.
    const bool mixed = !item.Value();
    if (buttons) {
        const int state = mixed ? CBS_MIXEDNORMAL : item.IsTrue() ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
        // Each group of theme states runs normal, hot, pressed, disabled, so the same distance
        // leads from normal to disabled for the unchecked, checked and mixed box alike.
        const int offset = item.IsEditable() ? 0 : CBS_UNCHECKEDDISABLED - CBS_UNCHECKEDNORMAL;
        DrawThemeBackground(buttons, dc, BP_CHECKBOX, state + offset, &bounds, nullptr);
        return;
    }
    DrawFrameControl(dc, &bounds, DFC_BUTTON,
                     DFCS_FLAT | (mixed ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK)
                         | (mixed || item.IsTrue() ? DFCS_CHECKED : 0) | (item.IsEditable() ? 0 : DFCS_INACTIVE));
}

void PaintSwatch(HDC dc, const RECT& bounds, const std::wstring& value)
{
    const std::optional<int> number = ParseInt(value);
    // A text that is no number, or a transparent colour, leaves just the frame over the
    // background.
    if (number && !color::IsTransparent(*number))
        look::Fill(dc, bounds, vm_ColorToRGB(*number));
    look::Frame(dc, bounds, GetSysColor(COLOR_GRAYTEXT));
}

void PaintLineStyle(HDC dc, const RECT& bounds, int style, COLORREF ink)
{
    // Pen styles after PS_DASHDOTDOT are not line patterns, so nothing is drawn for them;
    // PaintPicture has already kept out negative numbers.
    if (style > PS_DASHDOTDOT)
        return;
    // GDI draws the dashed styles only with a pen one pixel wide, so this width must not be
    // scaled.
    const UniquePen pen(CreatePen(style, 1, ink));
    const SelectedObject chosen(dc, pen.get());
    // In opaque mode the gaps between the dashes would be filled with the background colour.
    SetBkMode(dc, TRANSPARENT);
    const int y = (bounds.top + bounds.bottom) / 2;
    MoveToEx(dc, bounds.left, y, nullptr);
    LineTo(dc, bounds.right, y);
}

// Four lines of a paragraph, as long as the words would make them.
void PaintAlignment(HDC dc, const RECT& bounds, int alignment, COLORREF ink)
{
    constexpr int kLengths[] = {100, 60, 85, 50};
    const int width = Width(bounds), step = std::max(Height(bounds) / 5, 2);
    // Four lines span three steps, so the first lies one and a half steps above the middle. With a
    // height of 13 the step is 2 and the lines lie at -3, -1, 1 and 3 from the middle.
    int y = (bounds.top + bounds.bottom) / 2 - 3 * step / 2;
    for (const int percent : kLengths) {
        const int length = width * percent / 100;
        const int left = alignment == 0   ? bounds.left
                         : alignment == 1 ? bounds.right - length
                                          : bounds.left + (width - length) / 2;
        look::Fill(dc, {left, y, left + length, y + 1}, ink);
        y += step;
    }
}

void PaintPicture(HDC dc, const RECT& bounds, const Descriptor& descriptor, int picture, COLORREF ink)
{
    // PictureOfValue gives -1 when no choice matches the value.
    if (picture < 0)
        return;
    // Alignments are limited to 2 here because PaintAlignment would draw any higher number as
    // centred.
    if (descriptor.pictureSet == picture_set::LineStyles)
        PaintLineStyle(dc, bounds, picture, ink);
    else if (descriptor.pictureSet == picture_set::Alignments && picture <= 2)
        PaintAlignment(dc, bounds, picture, ink);
}

int PictureOfValue(const Descriptor& descriptor, const std::optional<std::wstring>& value)
{
    const auto found = std::ranges::find_if(
        descriptor.choices, [&](const Choice& choice) { return value && EqualsNoCase(choice.value, *value); });
    return found == descriptor.choices.end() ? -1 : found->picture;
}

void PaintHeading(HDC dc, const GridRow& row, RECT bounds, RowEmphasis emphasis)
{
    const bool focused = emphasis == RowEmphasis::Focused;
    const COLORREF ink = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    look::Fill(dc, bounds, focused ? GetSysColor(COLOR_HIGHLIGHT) : look::Blend(COLOR_WINDOWTEXT, COLOR_WINDOW, 6));
    // The triangle points right for a collapsed group and down for an open one.
    PaintTriangle(dc, {bounds.left, bounds.top, bounds.left + Scaled(kIndent), bounds.bottom}, row.collapsed, ink);
    bounds.left += Scaled(kIndent);
    const SelectedObject font(dc, BoldFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    DrawTextW(dc, row.group.c_str(), -1, &bounds, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A line across the row, with its heading, when it has one, at the start.
void PaintDivider(HDC dc, const GridRow& row, RECT bounds)
{
    look::Fill(dc, bounds, GetSysColor(COLOR_WINDOW));
    bounds.left += Scaled(kIndent);
    const int middle = (bounds.top + bounds.bottom) / 2;
    if (!row.divider->empty()) {
        const SelectedObject font(dc, BoldFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, look::Blend(COLOR_WINDOWTEXT, COLOR_WINDOW, 60));
        RECT measured = bounds;
        // DT_CALCRECT only measures: it draws nothing and shrinks the rectangle to the text, so
        // that the line can start just after the heading.
        DrawTextW(dc, row.divider->c_str(), -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        DrawTextW(dc, row.divider->c_str(), -1, &bounds, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        bounds.left = measured.right + Scaled(kPadding);
    }
    look::Fill(dc, {bounds.left, middle, bounds.right - Scaled(kPadding), middle + 1}, look::LineColor());
}

void PaintValue(HTHEME buttons, HDC dc, const GridRow& row, const RowParts& parts, COLORREF ink)
{
    const PropertyItem& item = *row.item.Get();
    // A Boolean row is complete with its check box and shows no text.
    if (item.Description().style == RowStyle::Boolean)
        return PaintCheckBox(buttons, dc, parts.mark, item);
    if (item.Description().style == RowStyle::Color)
        PaintSwatch(dc, parts.mark, item.Value().value_or(L""));
    if (item.Description().pictureSet)
        PaintPicture(dc, parts.mark, item.Description(), PictureOfValue(item.Description(), item.Value()), ink);
    look::Text(dc, parts.value, ShownValue(row), ink);
    // RowParts gives a button an area only when the row has one to show, so an empty rectangle
    // means no button.
    if (!IsRectEmpty(&parts.listButton)) {
        PaintButton(dc, parts.listButton);
        PaintTriangle(dc, parts.listButton, false, GetSysColor(COLOR_BTNTEXT));
    }
    if (!IsRectEmpty(&parts.dialogButton)) {
        PaintButton(dc, parts.dialogButton);
        look::Text(dc, parts.dialogButton, L"...", GetSysColor(COLOR_BTNTEXT), DT_CENTER);
    }
}

} // namespace

// Gives an empty text for a row without an item and for objects that differ, so typing into such a
// row starts from an empty editor.
std::wstring GridRow::DisplayedValue() const
{
    const std::optional<std::wstring> value = item ? item->Value() : std::nullopt;
    return value ? item->Description().Display(*value) : L"";
}

RowParts::RowParts(const GridRow& row, const RECT& bounds, int labelWidth, bool current) : label(bounds), value(bounds)
{
    // Headings and dividers are not split: label and value both keep the full bounds.
    if (!row.item)
        return;
    const Descriptor& descriptor = row.item->Description();
    label.right = bounds.left + labelWidth;
    // The bottom pixel is left out here and in the value, because PaintRow draws the separating
    // line there.
    labelText = {bounds.left + Scaled(kIndent), bounds.top, label.right, bounds.bottom - 1};
    value.left = label.right + Scaled(kPadding);
    --value.bottom;
    if (descriptor.style == RowStyle::Boolean || descriptor.style == RowStyle::Color) {
        mark = MarkAt(value.left, value);
        value.left = mark.right + Scaled(kPadding);
    } else if (descriptor.pictureSet) {
        mark = MarkAt(value.left, value);
        mark.right = mark.left + Scaled(descriptor.pictureWidth);
        value.left = mark.right + Scaled(kPadding);
    }
    // A row that is nothing but its button always shows it.
    const bool onlyButton = descriptor.style == RowStyle::Command || descriptor.style == RowStyle::Table;
    // The dialog button is cut off first and so stays outermost when a row has both. Each is as
    // wide as it is high: a value from 100 to 300 with a height of 20 gives the dialog button 280
    // to 300, the list button 260 to 280, and a text that ends at 260.
    if (descriptor.HasDialog() && (current || onlyButton) && row.item->IsEditable())
        dialogButton = CutRight(value, Height(value));
    if (descriptor.HasList() && current && row.item->IsEditable())
        listButton = CutRight(value, Height(value));
}

// For painting only, where a row has a single line. BeginTyping reads DisplayedValue instead,
// since it must see the line breaks to refuse such a text.
std::wstring ShownValue(const GridRow& row)
{
    return ReplaceAll(row.DisplayedValue(), L"\r\n", L" ");
}

int RowHeight()
{
    return look::TextHeight() + Scaled(7);
}

void PaintRow(HTHEME buttons, HDC dc, const GridRow& row, const RECT& bounds, int labelWidth, RowEmphasis emphasis)
{
    // The divider is tested first, as a divider without an item would otherwise be painted as a
    // heading.
    if (row.divider)
        return PaintDivider(dc, row, bounds);
    if (!row.item)
        return PaintHeading(dc, row, bounds, emphasis);
    // Any emphasis makes the row current, so its buttons stay visible when the grid loses the
    // focus.
    const RowParts parts(row, bounds, labelWidth, emphasis != RowEmphasis::None);
    const bool focused = emphasis == RowEmphasis::Focused;
    // Rows that cannot be edited are written in a paler ink, except for the label of the focused
    // row, which needs the highlight's text colour.
    const COLORREF ink =
        row.item->IsEditable() ? GetSysColor(COLOR_WINDOWTEXT) : look::Blend(COLOR_WINDOWTEXT, COLOR_WINDOW, 45);
    look::Fill(dc, bounds, GetSysColor(COLOR_WINDOW));
    if (emphasis != RowEmphasis::None)
        look::Fill(dc, parts.label, look::Blend(COLOR_HIGHLIGHT, COLOR_WINDOW, focused ? 100 : 14));
    look::Text(dc, parts.labelText, row.Label(), focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
    PaintValue(buttons, dc, row, parts, ink);

    // The lines come last, so that neither the label's highlight nor the value paints over them.
    const COLORREF line = look::Blend(COLOR_WINDOWTEXT, COLOR_WINDOW, 9);
    look::Fill(dc, {bounds.left, bounds.bottom - 1, bounds.right, bounds.bottom}, line);
    look::Fill(dc, {parts.label.right, bounds.top, parts.label.right + 1, bounds.bottom}, line);
}

void PaintChoice(const DRAWITEMSTRUCT& item, const Choice& choice, const Descriptor& descriptor)
{
    const bool selected = item.itemState & ODS_SELECTED;
    // The ink is also used for the pictures, which keeps lines and alignments visible on the
    // highlight of the selected entry.
    const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    RECT bounds = item.rcItem;
    look::Fill(item.hDC, bounds, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    bounds.left += Scaled(kPadding) / 2;
    // As in RowParts, a colour goes before a picture set; an entry has one mark at most, and its
    // text starts after it.
    if (descriptor.style == RowStyle::Color) {
        const RECT swatch = MarkAt(bounds.left, bounds);
        PaintSwatch(item.hDC, swatch, choice.value);
        bounds.left = swatch.right + Scaled(kPadding);
    } else if (descriptor.pictureSet) {
        RECT picture = MarkAt(bounds.left, bounds);
        picture.right = picture.left + Scaled(descriptor.pictureWidth);
        PaintPicture(item.hDC, picture, descriptor, choice.picture, ink);
        bounds.left = picture.right + Scaled(kPadding);
    }
    look::Text(item.hDC, bounds, choice.text, ink);
}

} // namespace kz
