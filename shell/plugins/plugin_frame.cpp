#include "shell/plugins/plugin_frame.h"

#include "kz/runtime/commands.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "support/key.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

#include <string>

namespace kz {
namespace {

std::span<const HMENU> PluginMenus(const tagThis* context)
{
    const HMENU* menus = nullptr;
    const auto service = FindPluginService(context);
    if (!service || FAILED(service->GetMenus(&menus)) || !menus)
        return {};
    return {menus, static_cast<size_t>(plugin::kMenuSlots)};
}

bool IsPluginPopup(std::span<const HMENU> menus, HMENU popup)
{
    for (const HMENU menu : menus) {
        for (int position = 0; menu && position < GetMenuItemCount(menu); ++position) {
            if (GetSubMenu(menu, position) == popup)
                return true;
        }
    }
    return false;
}

std::wstring MenuText(HMENU menu, int position)
{
    std::wstring text(static_cast<size_t>(GetMenuStringW(menu, position, nullptr, 0, MF_BYPOSITION)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetMenuStringW(menu, position, text.data(), static_cast<int>(text.size()), MF_BYPOSITION)));
    return text;
}

} // namespace

ComPtr<IKZPPluginService> FindPluginService(const tagThis* context)
{
    return context ? FindService<IKZPPluginService>(context->services, plugin::Service) : nullptr;
}

void AppendPluginMenus(const tagThis* context, HMENU bar)
{
    for (const HMENU menu : PluginMenus(context)) {
        for (int position = 0; menu && position < GetMenuItemCount(menu); ++position) {
            if (const HMENU popup = GetSubMenu(menu, position))
                AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), MenuText(menu, position).c_str());
        }
    }
}

void RemovePluginMenus(const tagThis* context, HMENU bar)
{
    const auto menus = PluginMenus(context);
    for (int position = GetMenuItemCount(bar) - 1; position >= 0; --position) {
        if (IsPluginPopup(menus, GetSubMenu(bar, position)))
            RemoveMenu(bar, position, MF_BYPOSITION);
    }
}

std::optional<LRESULT> ForwardToPlugins(const tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto service = FindPluginService(context);
    if (!service)
        return std::nullopt;
    if (message == WM_COMMAND) {
        const CommandId id = LOWORD(wParam);
        if (id < cmd::FirstPlugin || id > cmd::LastOwnerControl
            || FAILED(service->HandleMessage(message, wParam, lParam)))
            return std::nullopt;
        return 0;
    }
    // The toolbars ask for a control's size; the plug-in service tells what control the command is.
    if (message == msg::OwnerControlSize) {
        KZPToolbarControl control{};
        service->HandleMessage(message, wParam, AsParam(&control));
        auto* size = reinterpret_cast<SIZE*>(lParam);
        if (control.kind != toolbar_control::ComboBox || !size)
            return 0;
        *size = {control.width, control.height};
        return 1;
    }
    service->HandleMessage(message, wParam, lParam);
    return 0;
}

void RestorePluginViews(const tagThis* context)
{
    const auto dock = FindService<IKZ_Dock>(context->services);
    const auto registry = FindService<IKZPPluginRegistry>(context->services, plugin::Registry);
    if (!dock || !registry)
        return;
    const Key views =
        Key(FindService<IKZ_Key>(context->services, service::MachineKeyReadOnly))
            .Open(std::wstring(plugin::kPluginsKey) + L"\\" + plugin::kServicesKey + L"\\" + plugin::kViewServiceKey);
    if (!EqualsNoCase(views.Text(L"Type").value_or(L""), L"dockable"))
        return;
    long enabled = 0;
    BSTR user = SysAllocString(plugin::kUserPluginsKey), state = SysAllocString(plugin::kStateValue);
    registry->GetUserNumber(user, state, &enabled);
    SysFreeString(user);
    SysFreeString(state);
    for (const std::wstring& name : views.KeyNames()) {
        const auto id = views.Open(name).Int(L"ID");
        HWND pane = nullptr;
        // Disabled plug-ins take their views away; enabled ones bring back those that were docked.
        if (id && (!enabled || SUCCEEDED(dock->GetDockedWindow(*id, &pane))))
            dock->SetVisible(*id, enabled != 0 && pane && IsWindowVisible(pane));
    }
}

const WORD* PluginToolbar(const tagThis* context, long index)
{
    const WORD* commands = nullptr;
    if (const auto service = FindPluginService(context))
        service->GetToolbar(index, &commands);
    return commands && commands[0] > 1 ? commands : nullptr;
}

bool HasPluginToolbars(const tagThis* context)
{
    if (!context->toolThis || !FindPluginService(context))
        return false;
    for (ToolbarId bar = vm_ToolbarFirstBar(context->toolThis); bar; bar = vm_ToolbarNextBar(context->toolThis, bar)) {
        KZ_ToolbarInfo info{};
        if (vm_ToolbarGetInfo(context->toolThis, bar, &info) && info.fromPlugin)
            return true;
    }
    return false;
}

// A plug-in's answer goes to the button as it is.
static_assert(plugin::kStateDisabled == button_state::Disabled && plugin::kStateChecked == button_state::Checked);

void RefreshPluginToolbarStates(const tagThis* context)
{
    const auto service = FindPluginService(context);
    if (!service || !context->toolThis)
        return;
    service->RefreshToolbars();
    for (long index = 0; index < plugin::kToolbarSlots; ++index) {
        const WORD* commands = PluginToolbar(context, index);
        for (WORD entry = 1; commands && entry < commands[0]; ++entry) {
            long state = 0;
            if (commands[entry] != cmd::Separator && SUCCEEDED(service->QueryCommandState(0, commands[entry], &state)))
                vm_ToolbarSetState(context->toolThis, context->hwndFrame, commands[entry], static_cast<UINT>(state));
        }
    }
}

} // namespace kz
