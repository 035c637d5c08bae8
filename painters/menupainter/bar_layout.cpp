#include "painters/menupainter/bar_layout.h"

#include <ranges>

#include "kz/runtime/units.h"
#include "painters/designobjects/names.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kFrameWidth = 2;
constexpr int kBarItemPadding = 6;
// In the contemporary style the bar is higher when the menu shows pictures.
constexpr int kBarPictureRoom = 6;
constexpr int kTextPadding = 4;

MenuLook LookOf(const CKZWS_MenuItemInfo& menu)
{
    MenuLook look{.textSize = menu.GetPropertyInt(name::TextSize),
                  .bold = menu.GetPropertyInt(name::Weight) >= FW_BOLD,
                  .italic = menu.GetPropertyBool(name::Italic),
                  .underline = menu.GetPropertyBool(name::UnderLine),
                  .showTitles = menu.GetPropertyBool(name::MenuTitles),
                  .showBitmaps = menu.GetPropertyBool(name::MenuBitmaps),
                  .bitmapGradient = menu.GetPropertyBool(name::BitmapGradient)};
    return LevelLook(look, menu);
}

} // namespace

// The menu gives the size and the weight of the text and which strips show; the item whose items they are gives the
// face, the colours and the title's shade.
MenuLook LevelLook(MenuLook look, const CKZWS_MenuItemInfo& parent)
{
    const auto color = [&](InternedName property) { return vm_ColorToRGB(parent.GetPropertyInt(property)); };
    CopyText(look.faceName, parent.GetPropertyString(name::FaceName));
    look.textColor = color(name::MenuTextColor);
    look.backColor = color(name::MenuBackColor);
    look.highlightColor = color(name::MenuHighlightColor);
    look.titleBackColor = color(name::TitleBackColor);
    look.bitmapBackColor = color(name::BitmapBackColor);
    look.titleGradient = parent.GetPropertyBool(name::TitleGradient);
    return look;
}

namespace {

class LevelMeasurer {
public:
    LevelMeasurer(HDC dc, const MenuFonts& fonts, const std::optional<MenuLook>& look)
        : m_dc(dc), m_fonts(fonts), m_look(look)
    {
    }

    // Its cells stand side by side from x 0 and y 1, each as high as its own text; the bar is a pixel lower than
    // the tallest.
    BarLevel Bar(CKZWS_MenuItemInfo& menu) const
    {
        BarLevel bar{&menu};
        LONG bottom = 0;
        for (CKZWS_MenuItemInfo* item : menu.Children()) {
            auto [size, shortcutWidth] = Measure(*item);
            if (m_look) {
                size.cx += kBarItemPadding;
                size.cy += m_look->showBitmaps ? kBarPictureRoom : 0;
            }
            const LONG x = bar.box.right;
            const LONG cellBottom = 1 + size.cy;
            bar.box.right = x + size.cx + shortcutWidth + kBarItemPadding;
            constexpr LONG kTextInset = kBarItemPadding / 2;
            bar.cells.push_back({item,
                                 {x, 1, bar.box.right, cellBottom},
                                 {x + kTextInset, 1, x + size.cx + kTextInset, cellBottom},
                                 {x + size.cx + kTextInset, 1, x + size.cx + shortcutWidth + kTextInset, cellBottom}});
            bottom = std::max(bottom, cellBottom);
        }
        bar.box.bottom = bottom + 1;
        return bar;
    }

    // It hangs under an item of the bar, and beside any other. The labels stand after the room of the check mark,
    // and the shortcuts end before that of the arrow.
    BarLevel DropDown(const BarCell& opener) const
    {
        const RECT& from = opener.bounds;
        const POINT origin = opener.item->IsOnBar() ? POINT{from.left, from.bottom} : POINT{from.right, from.top};
        BarLevel level{opener.item};
        LONG y = origin.y + kFrameWidth;
        LONG width = 0;
        LONG shortcutWidth = 0;
        for (CKZWS_MenuItemInfo* item : opener.item->Children()) {
            const auto [size, itemShortcutWidth] = Measure(*item);
            level.cells.push_back({item, {origin.x + kFrameWidth, y, 0, y + size.cy}});
            y += size.cy;
            width = std::max(width, size.cx);
            shortcutWidth = std::max<LONG>(shortcutWidth, itemShortcutWidth);
        }
        const LONG right = origin.x + kFrameWidth + width + (m_look ? 0 : shortcutWidth + 2 * kMenuGlyphSize);
        for (BarCell& cell : level.cells) {
            RECT& bounds = cell.bounds;
            bounds.right = right;
            cell.text = {bounds.left + kMenuGlyphSize, bounds.top, bounds.left + kMenuGlyphSize + width, bounds.bottom};
            cell.shortcut = {right - kMenuGlyphSize - shortcutWidth, bounds.top, right - kMenuGlyphSize, bounds.bottom};
        }
        level.box = {origin.x, origin.y, right + kFrameWidth, y + kFrameWidth};
        return level;
    }

private:
    // The renderer counts the shortcut in the size.
    std::pair<SIZE, int> Measure(const CKZWS_MenuItemInfo& item) const
    {
        if (m_look) {
            // Each item is measured in its own face and size.
            MenuLook own = *m_look;
            CopyText(own.faceName, item.GetPropertyString(name::FaceName));
            own.textSize = item.GetPropertyInt(name::TextSize);
            const std::wstring text = item.GetPropertyString(name::Text);
            const MenuItemLook described{text.c_str(), nullptr, item.IsOnBar(),
                                         item.GetPropertyBool(name::Default) ? ODS_DEFAULT : 0U};
            SIZE size{};
            shr_MenuMeasureItem(m_dc, &own, &described, &size);
            return {size, 0};
        }
        const SelectedObject font(m_dc, m_fonts.For(item));
        const std::wstring label = item.GetDisplayText();
        const std::wstring shortcut = item.GetShortcutText();
        const SIZE size = Extent(label.empty() ? L" " : label);
        return {{size.cx, size.cy + kTextPadding}, Extent(shortcut).cx};
    }

    SIZE Extent(const std::wstring& text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }

    HDC m_dc;
    const MenuFonts& m_fonts;
    const std::optional<MenuLook>& m_look;
};

// A deeper level lies over the ones before it.
template <class Test>
const BarCell* FindCell(const std::vector<BarLevel>& levels, Test test)
{
    for (const BarLevel& level : levels | std::views::reverse) {
        if (const auto cell = std::ranges::find_if(level.cells, test); cell != level.cells.end())
            return &*cell;
    }
    return nullptr;
}

} // namespace

MenuFonts::MenuFonts()
{
    NONCLIENTMETRICSW metrics{.cbSize = sizeof metrics};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    normal.reset(CreateFontIndirectW(&metrics.lfMenuFont));
    metrics.lfMenuFont.lfWeight = FW_BOLD;
    bold.reset(CreateFontIndirectW(&metrics.lfMenuFont));
}

HFONT MenuFonts::For(const CKZWS_MenuItemInfo& item) const
{
    return (item.GetPropertyBool(name::Default) ? bold : normal).get();
}

BarLayout::BarLayout(HDC dc, const MenuFonts& fonts, CKZWS_MenuItemInfo& deepestOpen)
{
    MenuItems path;
    for (CKZWS_MenuItemInfo* item = &deepestOpen; item; item = item->Parent())
        path.insert(path.begin(), item);
    CKZWS_MenuItemInfo& menu = *path.front();
    if (menu.GetPropertyInt(name::MenuStyle) != 0)
        look = LookOf(menu);

    const LevelMeasurer measurer(dc, fonts, look);
    levels.push_back(measurer.Bar(menu));
    for (const CKZWS_MenuItemInfo* opener : path | std::views::drop(1)) {
        if (const BarCell* cell = CellOf(*opener); cell && opener->HasChildren())
            levels.push_back(measurer.DropDown(*cell));
    }
    for (BarLevel& level : levels) {
        if (look)
            level.look = LevelLook(*look, *level.parent);
        extent = {std::max(extent.cx, level.box.right), std::max(extent.cy, level.box.bottom)};
    }
}

const BarCell* BarLayout::CellAt(POINT point) const
{
    return FindCell(levels, [&](const BarCell& cell) { return PtInRect(&cell.bounds, point); });
}

const BarCell* BarLayout::CellOf(const CKZWS_MenuItemInfo& item) const
{
    return FindCell(levels, [&](const BarCell& cell) { return cell.item == &item; });
}

} // namespace kz
