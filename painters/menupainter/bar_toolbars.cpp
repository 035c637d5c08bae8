#include "painters/menupainter/bar_toolbars.h"

#include <ranges>

#include "kz/runtime/units.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/surface/object_facts.h"

namespace kz {
namespace {

// These change only the button of the item; any other property of the toolbars changes which buttons there are.
bool FillsButton(IKZ_String* property)
{
    constexpr InternedName kFilling[] = {name::ToolbarItemOrder,
                                         name::ToolbarItemSpace,
                                         name::ToolbarItemVisible,
                                         name::Visible,
                                         name::Enabled,
                                         name::Checked,
                                         name::ToolbarItemDown,
                                         name::ToolbarItemText,
                                         name::ToolbarAnimation,
                                         name::ToolbarItemDownName};
    return std::ranges::any_of(kFilling, [property](InternedName each) { return NameEquals(property, each); });
}

bool ChangesButtons(IKZ_String* property)
{
    return NameEquals(property, name::ToolbarItemName) || NameEquals(property, name::ToolbarItemBarIndex);
}

} // namespace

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

// What the item's button shows: the same settings that a running window gives its items.
struct BarToolbars::Settings {
    explicit Settings(const CKZWS_MenuItemInfo& item)
        : picture(item.GetPropertyString(name::ToolbarItemName)),
          downPicture(item.GetPropertyString(name::ToolbarItemDownName)),
          text(item.GetPropertyString(name::ToolbarItemText)),
          item{.picture = picture.c_str(),
               .downPicture = downPicture.c_str(),
               .text = text.c_str(),
               .barIndex = item.GetPropertyInt(name::ToolbarItemBarIndex),
               .order = item.GetPropertyInt(name::ToolbarItemOrder),
               .space = item.GetPropertyInt(name::ToolbarItemSpace),
               .visible = item.GetPropertyBool(name::ToolbarItemVisible),
               .enabled = item.GetPropertyBool(name::Enabled),
               .checked = item.GetPropertyBool(name::Checked),
               .down = item.GetPropertyBool(name::ToolbarItemDown),
               .cascade = item.IsCascade(),
               .animated = item.GetPropertyBool(name::ToolbarAnimation),
               .isControl = item.Control() != nullptr,
               .controlSize = vm_ToolbarControlSize(item.Control() ? item.Control()->m_pRecord : nullptr)}
    {
    }

    std::wstring picture;
    std::wstring downPicture;
    std::wstring text;
    KZ_ToolbarItem item;
};

void BarToolbars::Ensure(CKZWS_MenuItemInfo& item)
{
    const Settings settings(item);
    KZ_ToolbarButton* button = vm_WindowToolbarsAddItem(m_toolbars, Session(), &settings.item);
    if (!button)
        return;
    button->id = static_cast<short>(m_items.size());
    m_items.push_back(&item);
    m_buttons[&item] = button;
}

bool BarToolbars::Refill(CKZWS_MenuItemInfo& item, IKZ_String* property)
{
    if (ChangesButtons(property))
        return false;
    const auto found = m_buttons.find(&item);
    if (found == m_buttons.end() || !FillsButton(property))
        return true;
    const Settings settings(item);
    vm_WindowToolbarsFillItem(m_toolbars, Session(), found->second, &settings.item);
    return true;
}

ob_this* BarToolbars::Session() const
{
    return SessionOf(m_document.Surface());
}

void BarToolbars::Restyle()
{
    const CKZWS_MenuItemInfo& menu = *m_document.Root();
    const KZ_MenuToolbarLook look{menu.GetPropertyInt(name::ToolbarStyle),
                                  static_cast<RuntimeColor>(menu.GetPropertyInt(name::ToolbarBackColor)),
                                  static_cast<RuntimeColor>(menu.GetPropertyInt(name::ToolbarHighlightColor)),
                                  static_cast<RuntimeColor>(menu.GetPropertyInt(name::ToolbarTextColor)),
                                  menu.GetPropertyBool(name::ToolbarGradient)};
    vm_WindowToolbarsSetMenuLook(m_toolbars, &look);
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
