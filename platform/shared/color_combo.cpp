/*
 * Runs an owner-drawn combo box of named colours and paints a text sample in a chosen font and
 * colours. Each item carries its colour value as item data, so the combo box itself holds all the
 * state: Init fills it, Select finds or adds a value, and Get reads the selected item's data. The
 * measuring and drawing functions are for the dialog's owner-draw messages and need the items'
 * data to be set.
 */
#include "kz/runtime/units.h"
#include "kz/shared/font_page.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// Values are kept as RuntimeColor and turned into RGB only for painting, so the entries given by
// color:: constants stay distinct from fixed colours that may look the same.
constexpr std::pair<const wchar_t*, RuntimeColor> kColors[] = {
    {L"Window Text", color::WindowText},
    {L"Window Background", color::Window},
    {L"Button Face", color::ButtonFace},
    {L"Application Workspace", color::AppWorkspace},
    {L"Black", RGB(0, 0, 0)},
    {L"White", RGB(255, 255, 255)},
    {L"Red", RGB(255, 0, 0)},
    {L"Fuchsia", RGB(255, 0, 255)},
    {L"Lime", RGB(0, 255, 0)},
    {L"Yellow", RGB(255, 255, 0)},
    {L"Blue", RGB(0, 0, 255)},
    {L"Aqua", RGB(0, 255, 255)},
    {L"Maroon", RGB(128, 0, 0)},
    {L"Purple", RGB(128, 0, 128)},
    {L"Green", RGB(0, 128, 0)},
    {L"Olive", RGB(128, 128, 0)},
    {L"Navy", RGB(0, 0, 128)},
    {L"Teal", RGB(0, 128, 128)},
    {L"Gray", RGB(128, 128, 128)},
    {L"Silver", RGB(192, 192, 192)},
};

constexpr int kItemHeightInDialogUnits = 9;
constexpr int kSwatchInset = 2;

LRESULT AddColor(HWND combo, const wchar_t* name, RuntimeColor value)
{
    // A combo box that sorts decides itself where the item lands, so the value must go to the
    // index returned.
    const LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, AsParam(name));
    SendMessageW(combo, CB_SETITEMDATA, index, value);
    return index;
}

RuntimeColor ColorAt(HWND combo, LRESULT index)
{
    return static_cast<RuntimeColor>(SendMessageW(combo, CB_GETITEMDATA, index, 0));
}

void FillWith(HDC dc, const RECT& bounds, RuntimeColor value)
{
    // The temporary brush lives until the end of the statement and so outlasts FillRect.
    FillRect(dc, &bounds, UniqueBrush(CreateSolidBrush(color::ToRgb(value))).get());
}

} // namespace

void shr_ColorComboInit(HWND combo)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& [name, value] : kColors)
        AddColor(combo, name, value);
}

void shr_ColorComboSelect(HWND combo, DWORD value)
{
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    LRESULT index = 0;
    // Compares stored values, not the painted colours. After Init an unlisted value runs index up
    // to 20, the count, and is then added as "Custom"; selecting that value again finds this
    // entry.
    while (index < count && ColorAt(combo, index) != value)
        ++index;
    SendMessageW(combo, CB_SETCURSEL, index < count ? index : AddColor(combo, L"Custom", value), 0);
}

DWORD shr_ColorComboGet(HWND combo)
{
    // Needs a selection: without one CB_GETCURSEL gives CB_ERR, which is no item's index.
    return ColorAt(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

void shr_ColorComboMeasureItem(HWND dialog, MEASUREITEMSTRUCT* item)
{
    // Dialog units follow the dialog's font: where its base height is 16 pixels, 9 units become 9
    // * 16 / 8 = 18 pixels.
    RECT size{0, 0, 0, kItemHeightInDialogUnits};
    MapDialogRect(dialog, &size);
    item->itemHeight = size.bottom;
}

void shr_ColorComboDrawItem(const DRAWITEMSTRUCT* item)
{
    const bool selected = item->itemState & ODS_SELECTED;
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An itemID of -1 means that there is no item to draw, as in an empty combo box. The
    // background is painted by then, and nothing more is.
    const int index = static_cast<int>(item->itemID);
    if (index < 0)
        return;

    RECT swatch = item->rcItem;
    // In a row 18 pixels high the swatch first takes 36 pixels and the label starts at 38. The
    // inset applied afterwards leaves a swatch of 32 by 14.
    swatch.right = swatch.left + 2 * Height(swatch);
    RECT label = item->rcItem;
    label.left = swatch.right + kSwatchInset;
    InflateRect(&swatch, -kSwatchInset, -kSwatchInset);
    FillWith(item->hDC, swatch, ColorAt(item->hwndItem, index));
    FrameRect(item->hDC, &swatch, GetSysColorBrush(COLOR_WINDOWTEXT));

    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(item->hDC, ComboBoxText(item->hwndItem, index).c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER);
}

void shr_DrawTextSample(const DRAWITEMSTRUCT* item, HFONT font, DWORD textColor, DWORD backColor)
{
    // With no font given, the current one is selected again, so one SelectedObject serves both
    // cases.
    const SelectedObject selected(item->hDC, font ? font : GetCurrentObject(item->hDC, OBJ_FONT));
    RECT bounds = item->rcItem;
    FillWith(item->hDC, bounds, backColor);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, color::ToRgb(textColor));
    DrawTextW(item->hDC, WindowText(item->hwndItem).c_str(), -1, &bounds, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace kz
