#include "painters/menupainter/bar_toolbars.h"

#include <ranges>

#include "kz/runtime/control_record.h"
#include "kz/runtime/system_types.h"
#include "kz/runtime/units.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/surface/object_facts.h"

namespace kz {
namespace {

// Classic toolbars keep the grey they had before the system's colours could be chosen.
constexpr COLORREF kClassicToolbarFace = RGB(192, 192, 192);
constexpr SIZE kUnsizedControl = {24, 24};

// A control keeps the size it was given.
SIZE ControlSize(const CDS_Object& control)
{
    const ControlRecord* record = control.m_pRecord;
    if (!record)
        return kUnsizedControl;
    // A line keeps its end point in width and height.
    const bool line = control.m_typeId == systype::Line;
    return {std::max(line ? std::abs(record->width - record->x) : record->width, 1),
            std::max(line ? std::abs(record->height - record->y) : record->height, 1)};
}

// These change only the button of the item; any other property of the toolbars changes which buttons there are.
bool FillsButton(IKZ_String* property)
{
    constexpr InternedName kFilling[] = {name::ToolbarItemOrder, name::ToolbarItemSpace, name::ToolbarItemVisible,
                                         name::Visible,          name::Enabled,          name::Checked,
                                         name::ToolbarItemDown,  name::ToolbarItemText,  name::ToolbarAnimation};
    return std::ranges::any_of(kFilling, [property](InternedName each) { return NameEquals(property, each); });
}

bool ChangesButtons(IKZ_String* property)
{
    return NameEquals(property, name::ToolbarItemName) || NameEquals(property, name::ToolbarItemBarIndex);
}

} // namespace

int ToolbarSlot(int barIndex)
{
    return std::clamp(barIndex, 1, BarToolbars::kBarCount) - 1;
}

BarToolbars::BarToolbars(HWND window, CKZWS_MenuDocument& document)
    : m_window(window), m_document(document), m_toolbars(vm_WindowToolbarsCreate(window))
{
    Restyle();
}

BarToolbars::~BarToolbars()
{
    vm_WindowToolbarsDestroy(m_toolbars);
}

void BarToolbars::Rebuild()
{
    vm_WindowToolbarsClear(m_toolbars);
    m_barIds = {};
    m_items.clear();
    m_buttons.clear();
    m_lit = m_hot = nullptr;
    for (CKZWS_MenuItemInfo* item : m_document.Root()->Subtree()) {
        if (!item->GetPropertyString(name::ToolbarItemName).empty())
            Ensure(*item);
    }
    // The control list has the newest first.
    for (const auto& control : m_document.ControlItems() | std::views::reverse)
        Ensure(*control.Get());
}

void BarToolbars::Ensure(CKZWS_MenuItemInfo& item)
{
    CDS_Object* control = item.Control();
    const std::wstring name = item.GetPropertyString(name::ToolbarItemName);
    if (!control && name.empty())
        return;
    const int slot = ToolbarSlot(item.GetPropertyInt(name::ToolbarItemBarIndex));
    if (!m_barIds[slot])
        m_barIds[slot] = vm_WindowToolbarsAddBar(m_toolbars, static_cast<WORD>(slot + 1));
    KZ_ToolbarButton* button =
        control ? vm_WindowToolbarsAddControl(m_toolbars, m_barIds[slot], nullptr, ControlSize(*control))
                : vm_WindowToolbarsAddButton(m_toolbars, m_barIds[slot]);
    if (!button)
        return;
    button->id = static_cast<short>(m_items.size());
    m_items.push_back(&item);
    m_buttons[&item] = button;
    if (!control) {
        button->picture = Picture(name);
        vm_WindowToolbarsSetText(m_toolbars, button, item.GetPropertyString(name::ToolbarItemText).c_str());
    }
    Fill(item, *button);
}

void BarToolbars::Fill(const CKZWS_MenuItemInfo& item, KZ_ToolbarButton& button) const
{
    button.order = item.GetPropertyInt(name::ToolbarItemOrder) + 1;
    if (item.Control())
        return;
    button.space = item.GetPropertyInt(name::ToolbarItemSpace);
    button.visible = item.GetPropertyBool(name::ToolbarItemVisible);
    const bool down = item.GetPropertyBool(name::Checked) || item.GetPropertyBool(name::ToolbarItemDown);
    button.state = (button.state & (button_state::Lit | button_state::Hot)) | (down ? button_state::Checked : 0)
                   | (item.GetPropertyBool(name::Enabled) ? 0 : button_state::Disabled);
    button.style = (item.IsCascade() ? button_style::Cascade : button_style::Plain)
                   | (item.GetPropertyBool(name::ToolbarAnimation) ? button_style::Animated : 0);
}

bool BarToolbars::Refill(CKZWS_MenuItemInfo& item, IKZ_String* property)
{
    if (ChangesButtons(property))
        return false;
    const auto found = m_buttons.find(&item);
    if (found == m_buttons.end() || !FillsButton(property))
        return true;
    Fill(item, *found->second);
    if (NameEquals(property, name::ToolbarItemText))
        vm_WindowToolbarsSetText(m_toolbars, found->second, item.GetPropertyString(name::ToolbarItemText).c_str());
    return true;
}

void BarToolbars::Restyle()
{
    const CKZWS_MenuItemInfo& menu = *m_document.Root();
    const bool contemporary = menu.GetPropertyInt(name::ToolbarStyle) != 0;
    const auto color = [&](InternedName property) { return vm_ColorToRGB(menu.GetPropertyInt(property)); };
    const KZ_WindowToolbarLook look{contemporary, contemporary ? color(name::ToolbarBackColor) : kClassicToolbarFace,
                                    color(name::ToolbarHighlightColor),
                                    contemporary ? color(name::ToolbarTextColor) : GetSysColor(COLOR_BTNTEXT),
                                    menu.GetPropertyBool(name::ToolbarGradient)};
    vm_WindowToolbarsSetLook(m_toolbars, &look);
}

HICON BarToolbars::Picture(const std::wstring& name)
{
    const auto [entry, isNew] = m_pictures.try_emplace(name);
    if (isNew)
        entry->second.reset(vm_LoadToolbarPicture(SessionOf(m_document.Surface()), name.c_str()));
    return entry->second.get();
}

void BarToolbars::Mark(KZ_ToolbarButton*& marked, const CKZWS_MenuItemInfo* item, UINT state)
{
    if (marked)
        marked->state &= ~state;
    marked = nullptr;
    if (const auto found = item ? m_buttons.find(item) : m_buttons.end(); found != m_buttons.end()) {
        marked = found->second;
        marked->state |= state;
    }
}

void BarToolbars::Light(const CKZWS_MenuItemInfo* item)
{
    Mark(m_lit, item, button_state::Lit);
}

void BarToolbars::SetHot(const CKZWS_MenuItemInfo* item)
{
    Mark(m_hot, item, button_state::Hot);
}

RECT BarToolbars::Layout(LONG top, LONG right)
{
    const RECT area{0, top, right, top};
    return vm_WindowToolbarsLayout(m_toolbars, &area);
}

void BarToolbars::Paint(HDC dc) const
{
    vm_WindowToolbarsPaint(m_toolbars, dc);
}

CKZWS_MenuItemInfo* BarToolbars::ItemAt(POINT point) const
{
    const KZ_ToolbarButton* button = vm_WindowToolbarsButtonAt(m_toolbars, point);
    return button && button->id >= 0 && button->id < static_cast<int>(m_items.size()) ? m_items[button->id] : nullptr;
}

const KZ_ToolbarButton* BarToolbars::ButtonOf(const CKZWS_MenuItemInfo& item) const
{
    const auto found = m_buttons.find(&item);
    return found == m_buttons.end() ? nullptr : found->second;
}

std::vector<BarCell> BarToolbars::Controls() const
{
    std::vector<BarCell> controls;
    for (const auto& [item, button] : m_buttons) {
        if (item->Control() && button->visible)
            controls.push_back({m_items[button->id], button->rect});
    }
    return controls;
}

} // namespace kz
