/*
 * Keeps one table of the shared appearance properties, each with its start value and the part it
 * belongs to, and drives the rest from it: resetting a menu, copying its look to the items, and
 * deciding which rows of a property list can be used. Values are copied as text, whatever they
 * stand for. On the property list, ShowGroupsFor settles which groups and rows a menu or an item
 * shows, while UpdatePropertyStates hides or enables single rows from the current values. A
 * property added to the table takes part in all of this without further code.
 */
#include "painters/menupainter/menu_appearance.h"

#include "kz/runtime/units.h"
#include "painters/designobjects/names.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

enum class Styles { Menu, Toolbar };

struct Appearance {
    InternedName property;
    Styles part;
    std::wstring initial;
    bool isStyle = false; // the style itself, which says whether the others of its part have an effect
};

// Gives the color as decimal text, the form the table needs: RGB(192, 192, 192) becomes
// "12632256".
std::wstring Color(RuntimeColor value)
{
    return std::to_wstring(value);
}

const Appearance kAppearance[] = {
    {name::MenuStyle, Styles::Menu, L"0", true},
    {name::MenuTextColor, Styles::Menu, Color(color::System(COLOR_MENUTEXT))},
    {name::MenuBackColor, Styles::Menu, Color(color::System(COLOR_MENU))},
    {name::MenuHighlightColor, Styles::Menu, Color(color::System(COLOR_HIGHLIGHT))},
    {name::FaceName, Styles::Menu, L"Tahoma"},
    {name::TextSize, Styles::Menu, L"8"},
    {name::Weight, Styles::Menu, L"400"},
    {name::Italic, Styles::Menu, L"false"},
    {name::UnderLine, Styles::Menu, L"false"},
    {name::TitleBackColor, Styles::Menu, Color(color::System(COLOR_ACTIVECAPTION))},
    {name::BitmapBackColor, Styles::Menu, Color(RGB(192, 192, 192))},
    {name::MenuTitles, Styles::Menu, L"false"},
    {name::MenuBitmaps, Styles::Menu, L"true"},
    {name::TitleGradient, Styles::Menu, L"true"},
    {name::BitmapGradient, Styles::Menu, L"true"},
    {name::ToolbarStyle, Styles::Toolbar, L"0", true},
    {name::ToolbarTextColor, Styles::Toolbar, Color(color::System(COLOR_BTNTEXT))},
    {name::ToolbarBackColor, Styles::Toolbar, Color(color::ButtonFace)},
    {name::ToolbarHighlightColor, Styles::Toolbar, Color(color::System(COLOR_HIGHLIGHT))},
    {name::ToolbarGradient, Styles::Toolbar, L"true"},
};

// The font's details come from its face, so they are never shown.
const InternedName kFontDetails[] = {name::FontCharSet, name::FontPitch, name::FontFamily};
// An item's own appearance: its picture, and the title that a submenu shows.
const InternedName kItemAppearance[] = {name::MenuImage, name::MenuAnimation, name::ToolbarAnimation,
                                        name::MenuTitleText};

// Wider than IsSharedAppearance: it also accepts the font details and an item's own pictures and
// title, which CopyAppearance never touches. ShowGroupsFor uses it to choose the rows that stay.
bool IsAppearance(IKZ_String* property)
{
    const auto named = [&](InternedName candidate) { return NameEquals(property, candidate); };
    return IsSharedAppearance(property) || std::ranges::any_of(kFontDetails, named)
           || std::ranges::any_of(kItemAppearance, named);
}

// The result is null when the list has no such row, so callers test it before use.
ComPtr<IKZ_PropertyItem> Row(IKZ_PropertyList& list, InternedName property)
{
    ComPtr<IKZ_PropertyItem> row;
    list.FindProperty(property.Text(), &row);
    return row;
}

void Enable(IKZ_PropertyList& list, InternedName property, bool enable)
{
    if (const auto row = Row(list, property))
        row->Enable(enable);
}

void Hide(IKZ_PropertyList& list, InternedName property)
{
    if (const auto row = Row(list, property))
        row->Show(FALSE);
}

} // namespace

bool IsSharedAppearance(IKZ_String* property)
{
    return std::ranges::any_of(kAppearance, [&](const Appearance& row) { return NameEquals(property, row.property); });
}

void ResetAppearance(CKZWS_MenuItemInfo& menu)
{
    for (const Appearance& row : kAppearance) {
        // A style of 0 counts as off in UpdatePropertyStates, so after a reset the other rows of
        // both parts are disabled there.
        if (row.isStyle)
            menu.SetPropertyInt(row.property, 0);
        else
            menu.SetPropertyText(row.property, row.initial);
    }
}

void CopyAppearance(const CKZWS_MenuItemInfo& from, std::span<CKZWS_MenuItemInfo* const> to)
{
    for (const Appearance& row : kAppearance) {
        const std::wstring value = from.GetPropertyString(row.property);
        for (CKZWS_MenuItemInfo* item : to)
            item->SetPropertyText(row.property, value);
    }
}

void ShowGroupsFor(const CKZWS_MenuItemInfo& item, IKZ_PropertyList& list, IKZ_PropertyItem* nameRow)
{
    if (!item.IsRoot()) {
        list.ShowGroup(L"Appearance", FALSE);
        return;
    }
    ComPtr<IKZ_PropertyItem> row;
    // The loop ends at the first index that GetItem refuses. ReleaseAndGetAddressOf lets go of the
    // previous row before the next one is stored, or each turn would leak a reference.
    for (uint32_t index = 0; SUCCEEDED(list.GetItem(index, row.ReleaseAndGetAddressOf())); ++index) {
        KZStringPtr property;
        row->GetName(property.Out());
        // The name is no appearance property, so its row is recognized by pointer and kept.
        if (row.Get() != nameRow && !IsAppearance(property))
            row->Show(FALSE);
    }
    list.ShowGroup(L"Toolbar", FALSE);
    list.SelectGroup(L"Appearance");
}

void UpdatePropertyStates(const CKZWS_MenuItemInfo& item, IKZ_PropertyList& list)
{
    // For an item these read its own copies of the menu's styles, so the copies must be up to date
    // before the call.
    const bool styledMenu = item.GetPropertyInt(name::MenuStyle) != 0;
    const bool styledToolbar = item.GetPropertyInt(name::ToolbarStyle) != 0;
    for (const InternedName detail : kFontDetails)
        Hide(list, detail);
    if (item.IsRoot()) {
        // A style row stays enabled even at 0, or the style could never be switched on again. With
        // MenuStyle 1 and ToolbarStyle 0, MenuTitles is enabled and ToolbarGradient is not.
        for (const Appearance& row : kAppearance)
            Enable(list, row.property, row.isStyle || (row.part == Styles::Menu ? styledMenu : styledToolbar));
        for (const InternedName property : {name::MenuImage, name::MenuAnimation, name::MenuTitleText, name::Checked})
            Hide(list, property);
        return;
    }

    // An item takes the menu's look, which is set on the menu alone.
    for (const Appearance& row : kAppearance)
        Enable(list, row.property, false);
    const bool pictures = styledMenu && item.GetPropertyBool(name::MenuBitmaps);
    // A separator or an item with a submenu gets no picture, though MenuAnimation below depends on
    // the menu's settings alone.
    Enable(list, name::MenuImage, pictures && !item.IsSeparator() && !item.HasChildren());
    Enable(list, name::MenuAnimation, pictures);
    Enable(list, name::ToolbarAnimation, styledToolbar);
    Enable(list, name::MenuTitleText, styledMenu && item.GetPropertyBool(name::MenuTitles) && item.HasChildren());
    Enable(list, name::Checked, !item.HasChildren());
}

} // namespace kz
