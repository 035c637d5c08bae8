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
};

std::wstring Color(RuntimeColor value)
{
    return std::to_wstring(value);
}

// The two styles start with their first value, as the class has them.
const Appearance kAppearance[] = {
    {name::MenuStyle, Styles::Menu, L""},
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
    {name::ToolbarStyle, Styles::Toolbar, L""},
    {name::ToolbarTextColor, Styles::Toolbar, Color(color::System(COLOR_BTNTEXT))},
    {name::ToolbarBackColor, Styles::Toolbar, Color(color::ButtonFace)},
    {name::ToolbarHighlightColor, Styles::Toolbar, Color(color::System(COLOR_HIGHLIGHT))},
    {name::ToolbarGradient, Styles::Toolbar, L"true"},
};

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

} // namespace

bool IsSharedAppearance(IKZ_String* property)
{
    return std::ranges::any_of(kAppearance, [&](const Appearance& row) { return NameEquals(property, row.property); });
}

void ResetAppearance(CKZWS_MenuItemInfo& menu)
{
    for (const Appearance& row : kAppearance) {
        if (!row.initial.empty())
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
    for (uint32_t index = 0; SUCCEEDED(list.GetItem(index, row.ReleaseAndGetAddressOf())); ++index) {
        KZStringPtr property;
        row->GetName(property.Out());
        if (row.Get() != nameRow && !IsSharedAppearance(property))
            row->Show(FALSE);
    }
    list.ShowGroup(L"Toolbar", FALSE);
    list.SelectGroup(L"Appearance");
}

void UpdatePropertyStates(const CKZWS_MenuItemInfo& item, IKZ_PropertyList& list)
{
    const bool styledMenu = item.GetPropertyInt(name::MenuStyle) != 0;
    const bool styledToolbar = item.GetPropertyInt(name::ToolbarStyle) != 0;
    if (item.IsRoot()) {
        for (const Appearance& row : kAppearance)
            Enable(list, row.property, row.initial.empty() || (row.part == Styles::Menu ? styledMenu : styledToolbar));
        return;
    }

    const bool pictures = styledMenu && item.GetPropertyBool(name::MenuBitmaps);
    Enable(list, name::MenuImage, pictures && !item.IsSeparator() && !item.HasChildren());
    Enable(list, name::MenuAnimation, pictures);
    Enable(list, name::ToolbarAnimation, styledToolbar);
    Enable(list, name::MenuTitleText, styledMenu && item.GetPropertyBool(name::MenuTitles) && item.HasChildren());
    Enable(list, name::Checked, !item.HasChildren());
}

} // namespace kz
