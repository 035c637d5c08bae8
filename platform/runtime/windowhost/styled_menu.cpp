#include "platform/runtime/windowhost/styled_menu.h"

#include "kz/runtime/toolbar.h"
#include "kz/shared/menu_renderer.h"
#include "platform/runtime/windowhost/property_reader.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

MenuLook LookOf(const Object& menu)
{
    const PropertyReader properties(menu);
    const auto color = [&](const wchar_t* name) { return vm_ColorToRGB(properties.Color(name)); };
    MenuLook look{.textSize = properties.Int(L"TextSize"),
                  .bold = properties.Int(L"Weight") >= FW_BOLD,
                  .italic = properties.Flag(L"Italic"),
                  .underline = properties.Flag(L"UnderLine"),
                  .textColor = color(L"MenuTextColor"),
                  .backColor = color(L"MenuBackColor"),
                  .highlightColor = color(L"MenuHighlightColor"),
                  .titleBackColor = color(L"TitleBackColor"),
                  .bitmapBackColor = color(L"BitmapBackColor"),
                  .showTitles = properties.Flag(L"MenuTitles"),
                  .showBitmaps = properties.Flag(L"MenuBitmaps"),
                  .titleGradient = properties.Flag(L"TitleGradient"),
                  .bitmapGradient = properties.Flag(L"BitmapGradient")};
    CopyText(look.faceName, menu.Get(L"FaceName").AsText());
    return look;
}

void Measure(MEASUREITEMSTRUCT& request)
{
    const StyledMenuItem& styled = *FromParam<const StyledMenuItem>(request.itemData);
    const MenuLook look = LookOf(*styled.menu);
    const MenuItemLook item{styled.item->Get(L"Text").AsText().c_str(), nullptr, styled.onMenuBar,
                            styled.item->Get(L"Default").AsBoolean() ? ODS_DEFAULT : 0U};
    SIZE size{};
    shr_MenuMeasureItem(WindowDC(nullptr), &look, &item, &size);
    request.itemWidth = size.cx;
    request.itemHeight = size.cy;
}

void Draw(RuntimeSession* session, const DRAWITEMSTRUCT& request)
{
    const StyledMenuItem& styled = *FromParam<const StyledMenuItem>(request.itemData);
    const MenuLook look = LookOf(*styled.menu);
    const std::wstring& pictureName = styled.item->Get(L"MenuImage").AsText();
    const UniqueIcon picture(pictureName.empty() ? nullptr : vm_LoadToolbarPicture(session, pictureName.c_str()));
    const MenuItemLook item{styled.item->Get(L"Text").AsText().c_str(),
                            picture.get(),
                            styled.onMenuBar,
                            request.itemState,
                            styled.parent->Get(L"MenuTitleText").AsText().c_str(),
                            styled.item->Get(L"MenuAnimation").AsBoolean()};
    RECT level = request.rcItem;
    if (const HWND dropDown = styled.onMenuBar ? nullptr : WindowFromDC(request.hDC)) {
        level.top = 0;
        level.bottom = std::max(ClientRect(dropDown).bottom, level.bottom);
    }
    shr_MenuDrawItem(request.hDC, &look, &item, &request.rcItem, &level);
}

} // namespace

// A menu that never got its appearance would be black on black.
bool IsStyledMenu(const Object& menu)
{
    const PropertyReader properties(menu);
    return properties.Int(L"MenuStyle") != 0
           && properties.Color(L"MenuTextColor") != properties.Color(L"MenuBackColor");
}

COLORREF MenuBarColor(const Object& menu)
{
    return vm_ColorToRGB(PropertyReader(menu).Color(L"MenuBackColor"));
}

std::optional<LRESULT> ServeStyledMenu(RuntimeSession* session, UINT message, LPARAM lParam)
{
    if (message == WM_MEASUREITEM && FromParam<MEASUREITEMSTRUCT>(lParam)->CtlType == ODT_MENU)
        Measure(*FromParam<MEASUREITEMSTRUCT>(lParam));
    else if (message == WM_DRAWITEM && FromParam<DRAWITEMSTRUCT>(lParam)->CtlType == ODT_MENU)
        Draw(session, *FromParam<DRAWITEMSTRUCT>(lParam));
    else
        return std::nullopt;
    return TRUE;
}

} // namespace kz::vm
