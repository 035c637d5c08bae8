#include "painters/menupainter/bar_layout.h"

#include <map>
#include <ranges>

#include "kz/runtime/control_record.h"
#include "kz/runtime/system_types.h"
#include "kz/runtime/units.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kFrameWidth = 2;
constexpr int kBarItemPadding = 6;
constexpr int kTextPadding = 4;

constexpr int kToolbarCount = 16;
constexpr int kToolbarHeight = 28;
constexpr int kButtonSize = 24;
constexpr int kButtonSpace = 8;
constexpr int kCascadeArrowWidth = 12;

MenuLook LookOf(const CKZWS_MenuItemInfo& menu)
{
    const auto color = [&](InternedName property) { return vm_ColorToRGB(menu.GetPropertyInt(property)); };
    MenuLook look{.textSize = menu.GetPropertyInt(name::TextSize),
                  .bold = menu.GetPropertyInt(name::Weight) >= FW_BOLD,
                  .italic = menu.GetPropertyBool(name::Italic),
                  .underline = menu.GetPropertyBool(name::UnderLine),
                  .textColor = color(name::MenuTextColor),
                  .backColor = color(name::MenuBackColor),
                  .highlightColor = color(name::MenuHighlightColor),
                  .titleBackColor = color(name::TitleBackColor),
                  .bitmapBackColor = color(name::BitmapBackColor),
                  .showTitles = menu.GetPropertyBool(name::MenuTitles),
                  .showBitmaps = menu.GetPropertyBool(name::MenuBitmaps),
                  .titleGradient = menu.GetPropertyBool(name::TitleGradient),
                  .bitmapGradient = menu.GetPropertyBool(name::BitmapGradient)};
    CopyText(look.faceName, menu.GetPropertyString(name::FaceName));
    return look;
}

class LevelMeasurer {
public:
    LevelMeasurer(HDC dc, const MenuFonts& fonts, const std::optional<MenuLook>& look)
        : m_dc(dc), m_fonts(fonts), m_look(look)
    {
    }

    BarLevel Bar(CKZWS_MenuItemInfo& menu) const
    {
        BarLevel bar{&menu, {0, 0, 0, GetSystemMetrics(SM_CYMENU)}};
        for (CKZWS_MenuItemInfo* item : menu.Children()) {
            const auto [size, shortcutWidth] = Measure(*item);
            const LONG left = std::exchange(bar.box.right, bar.box.right + size.cx + shortcutWidth + kBarItemPadding);
            bar.cells.push_back({item, {left, 1, bar.box.right, 0}});
            bar.box.bottom = std::max(bar.box.bottom, size.cy + 2);
        }
        for (BarCell& cell : bar.cells)
            cell.bounds.bottom = bar.box.bottom - 1;
        return bar;
    }

    // It hangs under an item of the bar, and beside any other.
    BarLevel DropDown(const BarCell& opener) const
    {
        const RECT& from = opener.bounds;
        const POINT origin = opener.item->IsOnBar() ? POINT{from.left, from.bottom} : POINT{from.right, from.top};
        BarLevel level{opener.item};
        LONG y = origin.y + kFrameWidth;
        LONG width = 0;
        for (CKZWS_MenuItemInfo* item : opener.item->Children()) {
            const auto [size, shortcutWidth] = Measure(*item);
            level.cells.push_back({item, {origin.x + kFrameWidth, y, 0, y + size.cy}});
            y += size.cy;
            width = std::max(width, size.cx);
            level.shortcutWidth = std::max(level.shortcutWidth, shortcutWidth);
        }
        const LONG right = origin.x + kFrameWidth + width + (m_look ? 0 : level.shortcutWidth + 2 * kMenuGlyphSize);
        for (BarCell& cell : level.cells)
            cell.bounds.right = right;
        level.box = {origin.x, origin.y, right + kFrameWidth, y + kFrameWidth};
        return level;
    }

private:
    // The renderer counts the shortcut in the size.
    std::pair<SIZE, int> Measure(const CKZWS_MenuItemInfo& item) const
    {
        if (m_look) {
            const std::wstring text = item.GetPropertyString(name::Text);
            const MenuItemLook described{text.c_str(), nullptr, item.IsOnBar(),
                                         item.GetPropertyBool(name::Default) ? ODS_DEFAULT : 0U};
            SIZE size{};
            shr_MenuMeasureItem(m_dc, &*m_look, &described, &size);
            return {size, 0};
        }
        const SelectedObject font(m_dc, m_fonts.For(item));
        const std::wstring label = item.GetDisplayText();
        const std::wstring shortcut = item.GetShortcutText();
        const SIZE size = Extent(label.empty() ? L" " : label);
        return {{size.cx, size.cy + kTextPadding}, shortcut.empty() ? 0 : Extent(L"   " + shortcut).cx};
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

// A control keeps the size it was given; a button is as wide as its picture and its text.
SIZE ControlSize(const CKZWS_MenuItemInfo& item)
{
    const CDS_Object& control = *item.Control();
    const ControlRecord* record = control.m_pRecord;
    if (!record)
        return {kButtonSize, kButtonSize};
    // A line keeps its end point in width and height.
    const bool line = control.m_typeId == systype::Line;
    return {std::max(line ? std::abs(record->width - record->x) : record->width, 1),
            std::max(line ? std::abs(record->height - record->y) : record->height, 1)};
}

// A row for each bar index that is in use. Buttons of one order stand as their items do in the tree, and the controls
// behind them.
std::vector<BarLevel> LayOutToolbars(HDC dc, const MenuFonts& fonts, CKZWS_MenuItemInfo& menu,
                                     const MenuItems& controls, LONG top)
{
    const SelectedObject font(dc, fonts.normal.get());
    const auto textWidth = [&](const CKZWS_MenuItemInfo& item) {
        const std::wstring text = ButtonText(item);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return text.empty() ? 0 : size.cx + kTextPadding;
    };
    std::map<int, std::multimap<int, CKZWS_MenuItemInfo*>> bars;
    const auto place = [&](CKZWS_MenuItemInfo* item) {
        bars[std::clamp(item->GetPropertyInt(name::ToolbarItemBarIndex), 1, kToolbarCount)].emplace(
            item->GetPropertyInt(name::ToolbarItemOrder), item);
    };
    for (CKZWS_MenuItemInfo* item : menu.Subtree()) {
        if (!item->GetPropertyString(name::ToolbarItemName).empty() && item->GetPropertyBool(name::ToolbarItemVisible))
            place(item);
    }
    std::ranges::for_each(controls, place);

    std::vector<BarLevel> rows;
    for (const auto& buttons : bars | std::views::values) {
        LONG height = kButtonSize;
        for (const CKZWS_MenuItemInfo* item : buttons | std::views::values)
            height = item->Control() ? std::max(height, ControlSize(*item).cy) : height;
        BarLevel& row =
            rows.emplace_back(&menu, RECT{0, top, kFrameWidth, top + height + kToolbarHeight - kButtonSize});
        for (CKZWS_MenuItemInfo* item : buttons | std::views::values) {
            const LONG left = row.box.right + std::max(item->GetPropertyInt(name::ToolbarItemSpace), 0) * kButtonSpace;
            if (item->Control()) {
                const SIZE size = ControlSize(*item);
                row.box.right = left + size.cx + kFrameWidth;
                row.cells.push_back({item, {left, top + kFrameWidth, left + size.cx, top + kFrameWidth + size.cy}});
                continue;
            }
            row.box.right = left + kButtonSize + textWidth(*item) + (item->IsCascade() ? kCascadeArrowWidth : 0);
            row.cells.push_back({item, {left, top + kFrameWidth, row.box.right, top + kFrameWidth + kButtonSize}});
        }
        top = row.box.bottom;
    }
    return rows;
}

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

std::wstring ButtonText(const CKZWS_MenuItemInfo& item)
{
    const std::wstring text = item.GetPropertyString(name::ToolbarItemText);
    return text.substr(0, text.find(L','));
}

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

BarLayout::BarLayout(HDC dc, const MenuFonts& fonts, CKZWS_MenuItemInfo& deepestOpen, const MenuItems& controls)
{
    MenuItems path;
    for (CKZWS_MenuItemInfo* item = &deepestOpen; item; item = item->Parent())
        path.insert(path.begin(), item);
    CKZWS_MenuItemInfo& menu = *path.front();
    if (menu.GetPropertyInt(name::MenuStyle) != 0)
        look = LookOf(menu);

    const LevelMeasurer measurer(dc, fonts, look);
    levels.push_back(measurer.Bar(menu));
    toolbars = LayOutToolbars(dc, fonts, menu, controls, levels.front().box.bottom);
    for (const CKZWS_MenuItemInfo* opener : path | std::views::drop(1)) {
        if (const BarCell* cell = CellOf(*opener); cell && opener->HasChildren())
            levels.push_back(measurer.DropDown(*cell));
    }
    for (const auto* group : {&levels, &toolbars}) {
        for (const BarLevel& level : *group)
            extent = {std::max(extent.cx, level.box.right), std::max(extent.cy, level.box.bottom)};
    }
}

const BarCell* BarLayout::CellAt(POINT point) const
{
    return FindCell(levels, [&](const BarCell& cell) { return PtInRect(&cell.bounds, point); });
}

const BarCell* BarLayout::ButtonAt(POINT point) const
{
    return FindCell(toolbars, [&](const BarCell& cell) { return PtInRect(&cell.bounds, point); });
}

const BarCell* BarLayout::CellOf(const CKZWS_MenuItemInfo& item) const
{
    return FindCell(levels, [&](const BarCell& cell) { return cell.item == &item; });
}

const BarCell* BarLayout::ButtonOf(const CKZWS_MenuItemInfo& item) const
{
    return FindCell(toolbars, [&](const BarCell& cell) { return cell.item == &item; });
}

} // namespace kz
