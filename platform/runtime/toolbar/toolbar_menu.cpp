#include "platform/runtime/toolbar/toolbar_menu.h"

#include "platform/runtime/toolbar/toolbar_manager.h"
#include "platform/runtime/toolbar/toolbar_menu_ids.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

namespace item {
constexpr UINT FirstDock = toolbar_menu::Left;
constexpr UINT LastDock = FirstDock + static_cast<UINT>(ToolbarDock::Floating);
} // namespace item

// Owns the menu while it is up, so that its items are not taken for the frame's commands.
class MenuOwner : public KZWnd {
public:
    explicit MenuOwner(fn_toolthis& manager) : m_manager(manager)
    {
        m_autoDelete = false;
        Subclass(CreateWindowExW(0, WC_STATICW, L"", WS_CHILD, 0, 0, 0, 0, manager.Frame(), nullptr, nullptr, nullptr));
    }
    ~MenuOwner() override { DestroyWindow(m_window); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MENUSELECT)
            m_manager.Notify(ToolbarNotification::MenuHelp, static_cast<WORD>(HelpFor(LOWORD(wParam))));
        return KZWnd::WindowProc(message, wParam, lParam);
    }

private:
    static ToolbarMenuHelp HelpFor(UINT id)
    {
        switch (id) {
        case 0: return ToolbarMenuHelp::None;
        case toolbar_menu::ShowText: return ToolbarMenuHelp::ShowText;
        case toolbar_menu::ShowTips: return ToolbarMenuHelp::ShowTips;
        case toolbar_menu::Customize: return ToolbarMenuHelp::Customize;
        case toolbar_menu::New: return ToolbarMenuHelp::NewToolbar;
        default: return id > toolbar_menu::Toolbar ? ToolbarMenuHelp::ShowToolbar : ToolbarMenuHelp::Move;
        }
    }

    fn_toolthis& m_manager;
};

void Prepare(HMENU menu, fn_toolthis& manager, Toolbar* toolbar)
{
    for (UINT position = 0; Toolbar * each : manager.ListedToolbars()) {
        InsertMenuW(menu, position++, MF_BYPOSITION | (each->Place().visible ? MF_CHECKED : 0),
                    toolbar_menu::Toolbar + each->Id(), each->Info().title);
    }
    CheckMenuItem(menu, toolbar_menu::ShowText, manager.Look().ShowsText() ? MF_CHECKED : 0);
    CheckMenuItem(menu, toolbar_menu::ShowTips, manager.ShowsTips() ? MF_CHECKED : 0);
    if (toolbar) {
        CheckMenuRadioItem(menu, item::FirstDock, item::LastDock,
                           item::FirstDock + static_cast<UINT>(toolbar->Place().dock), MF_BYCOMMAND);
        return;
    }
    for (UINT id = item::FirstDock; id <= item::LastDock; ++id)
        EnableMenuItem(menu, id, MF_GRAYED);
    EnableMenuItem(menu, toolbar_menu::Customize, MF_GRAYED);
}

void Execute(fn_toolthis& manager, ToolbarId toolbar, UINT choice)
{
    if (choice >= item::FirstDock && choice <= item::LastDock) {
        vm_ToolbarDock(&manager, toolbar, static_cast<ToolbarDock>(choice - item::FirstDock));
    } else if (choice == toolbar_menu::ShowText) {
        vm_ToolbarShowText(&manager, !manager.Look().ShowsText());
    } else if (choice == toolbar_menu::ShowTips) {
        vm_ToolbarShowTips(&manager, !manager.ShowsTips());
    } else if (choice == toolbar_menu::Customize) {
        manager.NotifyLater(ToolbarNotification::Customize, toolbar);
    } else if (choice == toolbar_menu::New) {
        manager.NotifyLater(ToolbarNotification::NewToolbar, 0);
    } else if (Toolbar* chosen =
                   choice > toolbar_menu::Toolbar ? manager.Find(choice - toolbar_menu::Toolbar) : nullptr) {
        vm_ToolbarShowBar(&manager, chosen->Id(), !chosen->Place().visible);
    }
}

} // namespace

void ShowToolbarMenu(fn_toolthis& manager, ToolbarId toolbar, POINT point)
{
    const UniqueMenu resource(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(toolbar_menu::Menu)));
    const HMENU menu = GetSubMenu(resource.get(), 0);
    Prepare(menu, manager, manager.Find(toolbar));
    const UINT choice = ChooseFromPopupMenu(menu, point, MenuOwner(manager).Window());
    Execute(manager, toolbar, choice);
}

} // namespace kz
