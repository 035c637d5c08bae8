#include "kz/runtime/commands.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_host.h"
#include "shell/plugins/plugin_objects.h"
#include "support/handles.h"
#include "support/services.h"

#include <olectl.h>

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kz {
namespace {

constexpr size_t kMaxToolbarEntries = plugin::kToolbarWords - 1;
constexpr size_t kMaxAccelerators = 100;
constexpr UINT kToolbarIdStep = 2;
constexpr UINT kFirstMenuCommand = cmd::FirstPlugin;
constexpr UINT kLastMenuCommand = cmd::LastOwnerControl;

// "&&" stays one "&"; a single "&" only marks the mnemonic.
std::wstring WithoutMnemonics(std::wstring_view caption)
{
    std::wstring text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && ++i >= caption.size())
            break;
        text += caption[i];
    }
    return text;
}

struct ItemInfo : KZPItemInfo {
    explicit ItemInfo(DWORD wanted) : KZPItemInfo{} { mask = wanted; }
    ~ItemInfo()
    {
        SysFreeString(caption);
        SysFreeString(description);
        if (picture)
            picture->Release();
    }
    ItemInfo(const ItemInfo&) = delete;
    ItemInfo& operator=(const ItemInfo&) = delete;
};

HBITMAP PictureOf(IKZPCommandNode* item)
{
    ItemInfo info(item::Picture);
    if (item->GetInfo(&info) != S_OK || !info.picture)
        return nullptr;
    ComPtr<IPicture> picture;
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    if (FAILED(info.picture->QueryInterface(IID_IPicture, reinterpret_cast<void**>(picture.GetAddressOf())))
        || FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)))
        return nullptr;
    return static_cast<HBITMAP>(
        CopyImage(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 16, 16, LR_DEFAULTCOLOR));
}

std::wstring CaptionOf(IKZPCommandNode* item, DWORD which = item::Caption)
{
    ItemInfo info(which);
    if (item->GetInfo(&info) != S_OK)
        return {};
    const BSTR text = which == item::Caption ? info.caption : info.description;
    return text ? text : L"";
}

ComPtr<IKZPCommandNode> Next(IKZPCommandNode* list)
{
    ComPtr<IKZPCommandNode> item;
    if (list->Next(item.GetAddressOf()) != S_OK)
        item = nullptr;
    return item;
}

ComPtr<IKZPCommandNode> ChildrenOf(IKZPCommandNode* item)
{
    ComPtr<IKZPCommandNode> list;
    if (item->GetChildren(list.GetAddressOf()) != S_OK)
        list = nullptr;
    return list;
}

// The control that a command stands for: a combo box with the style and height that the plug-in gives or that a
// drop-down list has, an ordinary button, or, without a list of children whose kind is known, nothing.
KZPToolbarControl ControlOf(IKZPCommandNode* item, CommandId command)
{
    constexpr DWORD kDefaultStyle = WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    constexpr LONG kDefaultHeight = 120;
    constexpr LONG kWidth = 150;
    KZPToolbarControl control{};
    control.command = command;
    const auto children = item ? ChildrenOf(item) : nullptr;
    long kind = 0;
    if (!children || FAILED(children->GetKind(&kind)))
        return control;
    if (kind != item::ComboBoxList) {
        control.kind = toolbar_control::Button;
        return control;
    }
    control.kind = toolbar_control::ComboBox;
    control.className = L"combobox";
    control.width = kWidth;
    ItemInfo info(item::ControlStyle | item::ControlHeight);
    if (item->GetInfo(&info) == S_OK) {
        control.style = info.controlStyle | WS_VISIBLE;
        control.height = info.controlHeight;
    } else {
        control.style = kDefaultStyle;
        control.height = kDefaultHeight;
    }
    return control;
}

// Where a command is shown.
enum class Place { Toolbar, Menu };

// A command that the shell shows, and the plug-in that answers it.
struct Command {
    ComPtr<IKZPCommandNode> item;
    std::wstring owner;
};

class CKZP_PluginService final : public AutomationObject<IKZPPluginService> {
public:
    explicit CKZP_PluginService(IKZ_ServiceTable* services) : m_services(services)
    {
        m_context = FindService<tagThis>(services, service::RootContext).Get();
    }

    HRESULT KZ_CALL BuildMenus() override
    {
        std::vector<Plugin> plugins;
        HRESULT converted = S_OK;
        KZ_RETURN_IF_FAILED(EnabledUserPlugins(m_services, plugins, &converted));
        DestroyMenus();
        for (const Plugin& plugin : plugins) {
            ComPtr<IKZPCommandNode> list;
            if (m_menuCount >= plugin::kMenuSlots || FAILED(plugin.commands->GetMenuItems(list.GetAddressOf()))
                || !list)
                continue;
            const HMENU menu = m_menus[m_menuCount++] = CreateMenu();
            UINT position = 0;
            while (const auto item = Next(list.Get())) {
                if (ChildrenOf(item.Get()))
                    AddMenuItem(menu, position++, item.Get(), plugin.classText);
            }
        }
        return converted;
    }

    HRESULT KZ_CALL LoadToolbars() override
    {
        std::vector<Plugin> plugins;
        HRESULT converted = S_OK;
        KZ_RETURN_IF_FAILED(EnabledUserPlugins(m_services, plugins, &converted));
        for (const Plugin& plugin : plugins) {
            ComPtr<IKZPCommandNode> toolbars;
            if (FAILED(plugin.commands->GetToolbarItems(toolbars.GetAddressOf())) || !toolbars)
                continue;
            while (const auto toolbar = Next(toolbars.Get())) {
                const auto items = ChildrenOf(toolbar.Get());
                if (!items)
                    continue;
                if (m_toolbarCount >= plugin::kToolbarSlots)
                    return converted;
                m_toolbarOwners[m_toolbarCount] = plugin.classText;
                auto& record = m_toolbars[m_toolbarCount++];
                record.fill(0);
                record[0] = 1;
                while (const auto item = Next(items.Get())) {
                    if (record[0] > kMaxToolbarEntries)
                        break;
                    long id = 0;
                    item->GetCommandId(&id);
                    record[record[0]++] =
                        id == -1 || id == 0 ? cmd::Separator : CommandFor(plugin.classText, id, item, Place::Toolbar);
                }
            }
        }
        return converted;
    }

    HRESULT KZ_CALL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto command = static_cast<CommandId>(LOWORD(wParam));
        switch (message) {
        case WM_COMMAND: return Run(command);
        case msg::AddOwnerControl: AddToToolbar(command, static_cast<ToolbarId>(lParam)); return S_OK;
        case msg::OwnerControlText:
            WriteText(command, HIWORD(wParam) != 0, reinterpret_cast<wchar_t*>(lParam));
            return S_OK;
        case msg::OwnerControlSize:
            if (auto* control = reinterpret_cast<KZPToolbarControl*>(lParam)) {
                // A command of no plug-in leaves the record all zero, its id included.
                const Command* found = Find(command);
                *control = found ? ControlOf(found->item.Get(), command) : KZPToolbarControl{};
            }
            return S_OK;
        case msg::OwnerControlBitmap:
            if (auto* out = reinterpret_cast<HBITMAP*>(lParam)) {
                const Command* found = Find(command);
                *out = found ? PictureOf(found->item.Get()) : nullptr;
            }
            return S_OK;
        default: return S_OK;
        }
    }

    HRESULT KZ_CALL GetToolbar(long index, const WORD** commands) override
    {
        if (!commands)
            return E_POINTER;
        *commands = index >= 0 && index < m_toolbarCount ? m_toolbars[index].data() : nullptr;
        return S_OK;
    }

    HRESULT KZ_CALL Unload() override
    {
        DestroyMenus();
        // The counts go with the records, so that a reload finds its three slots free again.
        m_toolbarCount = 0;
        for (auto& record : m_toolbars)
            record.fill(0);
        m_accelerators.clear();
        m_comboItems.clear();
        if (!m_context || !m_context->hwndClient)
            return E_FAIL;
        // The plug-ins' own sheets go with them.
        ForEachSheet(m_context, [](HWND sheet, const tagLibEntry& entry) {
            if (entry.painterCommand == cmd::PluginPainter)
                PostMessageW(sheet, WM_CLOSE, 0, 0);
            return true;
        });
        return S_OK;
    }

    HRESULT KZ_CALL QueryCommandState(long, UINT command, long* state) override
    {
        const Command* found = Find(static_cast<CommandId>(command));
        if (!found || !state)
            return S_OK;
        long id = 0;
        GUID identity{};
        if (FAILED(found->item->GetCommandId(&id)) || FAILED(found->item->GetIdentity(&identity)))
            return S_OK;
        if (const auto plugin = PluginFor(found->owner))
            plugin->QueryState(&identity, id, state);
        return S_OK;
    }

    HRESULT KZ_CALL GetMenus(const HMENU** menus) override
    {
        if (!menus)
            return E_POINTER;
        *menus = m_menus.data();
        return S_OK;
    }

    HRESULT KZ_CALL RefreshToolbars() override
    {
        for (long index = 0; index < m_toolbarCount; ++index) {
            if (const auto plugin = PluginFor(m_toolbarOwners[index]))
                plugin->Refresh();
        }
        return S_OK;
    }

private:
    ~CKZP_PluginService() override
    {
        if (m_context && IsWindow(m_context->hwndClient))
            Unload();
        DestroyMenus();
    }

    ComPtr<IKZPPluginCommands> PluginFor(const std::wstring& classText) const
    {
        return PluginCommandsOf(m_services, classText);
    }

    // A plug-in's command keeps its shell id for the process's lifetime, across reloads. A toolbar's command takes
    // two ids, a menu's one. A command on a menu has an id of its own beside the one of its button, so that each
    // answers with its own item: the button's picture, state and control come from the button's item.
    CommandId CommandFor(const std::wstring& owner, long id, const ComPtr<IKZPCommandNode>& item, Place place)
    {
        const auto key = std::make_tuple(owner, id, place);
        auto found = m_ids.find(key);
        if (found == m_ids.end()) {
            if (m_nextCommand > kLastMenuCommand)
                return cmd::Separator;
            found = m_ids.emplace(key, static_cast<CommandId>(m_nextCommand)).first;
            m_nextCommand += place == Place::Toolbar ? kToolbarIdStep : 1;
        }
        m_commands[found->second] = {item, owner};
        return found->second;
    }

    void AddMenuItem(HMENU menu, UINT position, IKZPCommandNode* item, const std::wstring& owner)
    {
        ItemInfo info(item::Key | item::Caption | item::Checked);
        const bool described = item->GetInfo(&info) == S_OK;
        const std::wstring caption = described && info.caption ? info.caption : L"";
        MENUITEMINFOW entry{sizeof entry, MIIM_STRING | MIIM_ID | MIIM_STATE};
        entry.dwTypeData = const_cast<wchar_t*>(caption.c_str());
        entry.fState = described && info.checked ? MFS_CHECKED : 0;
        if (const auto children = ChildrenOf(item)) {
            const HMENU popup = CreatePopupMenu();
            UINT childPosition = 0;
            while (const auto child = Next(children.Get()))
                AddMenuItem(popup, childPosition++, child.Get(), owner);
            entry.fMask |= MIIM_SUBMENU;
            entry.hSubMenu = popup;
            entry.wID = 0;
        } else {
            long id = 0;
            item->GetCommandId(&id);
            if (id == -1 || id == 0) {
                entry.fMask = MIIM_FTYPE | MIIM_ID;
                entry.fType = MFT_SEPARATOR;
                entry.wID = cmd::Separator;
            } else {
                entry.wID = CommandFor(owner, id, item, Place::Menu);
                if (described && info.key && m_accelerators.size() < kMaxAccelerators)
                    m_accelerators.push_back(
                        {static_cast<BYTE>(info.keyFlags), info.key, static_cast<WORD>(entry.wID)});
            }
        }
        shr_InsertMenuItem(menu, position, TRUE, &entry);
    }

    void DestroyMenus()
    {
        for (HMENU& menu : m_menus) {
            if (menu)
                shr_DestroyMenu(std::exchange(menu, nullptr));
        }
        m_menuCount = 0;
    }

    const Command* Find(CommandId command) const
    {
        const auto found = m_commands.find(command);
        return found != m_commands.end() ? &found->second : nullptr;
    }

    HRESULT Run(CommandId command) const
    {
        const Command* found = Find(command);
        if (!found)
            return E_FAIL;
        long id = 0;
        GUID identity{};
        KZ_RETURN_IF_FAILED(found->item->GetCommandId(&id));
        KZ_RETURN_IF_FAILED(found->item->GetIdentity(&identity));
        // A plug-in that is not reached leaves the command run as far as the shell goes.
        CLSID owner{};
        const HRESULT converted = CLSIDFromString(found->owner.c_str(), &owner);
        if (const auto plugin = SUCCEEDED(converted) ? PluginFor(found->owner) : nullptr) {
            const UniqueBstr text(SysAllocString(L"service"));
            long result = 0;
            plugin->Exec(id, text.get(), &result);
        }
        return converted;
    }

    void AddToToolbar(CommandId command, ToolbarId toolbar)
    {
        const Command* found = Find(command);
        if (!found || !m_context || !m_context->toolThis)
            return;
        const std::wstring caption = WithoutMnemonics(CaptionOf(found->item.Get()));
        const auto children = ChildrenOf(found->item.Get());
        if (!children) {
            if (const UniqueBitmap picture(PictureOf(found->item.Get())); picture)
                vm_ToolbarAddBitmapButton(m_context->toolThis, toolbar, command, caption.c_str(), picture.get());
            return;
        }
        const KZPToolbarControl control = ControlOf(found->item.Get(), command);
        if (control.kind != toolbar_control::ComboBox)
            return;
        const KZ_ToolbarControlRow row{ToolbarControlType::Window,
                                       static_cast<WORD>(command),
                                       control.className,
                                       control.style,
                                       control.width,
                                       control.height};
        vm_ToolbarAddControl(m_context->toolThis, toolbar, &row, caption.c_str());
        for (HWND combo = vm_ToolbarFirstWindow(m_context->toolThis, m_context->hwndFrame, command); combo;
             combo = vm_ToolbarNextWindow(m_context->toolThis, m_context->hwndFrame, command)) {
            const auto items = ChildrenOf(found->item.Get());
            while (const auto child = items ? Next(items.Get()) : nullptr) {
                const LRESULT index =
                    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CaptionOf(child.Get()).c_str()));
                if (index >= 0)
                    SendMessageW(combo, CB_SETITEMDATA, index, reinterpret_cast<LPARAM>(child.Get()));
                // The combo box's items point at them: they live as long as the toolbars.
                m_comboItems.push_back(child);
            }
        }
    }

    void WriteText(CommandId command, bool tip, wchar_t* buffer) const
    {
        constexpr size_t kBufferLength = 512;
        const Command* found = Find(command);
        if (!buffer || !found)
            return;
        const std::wstring text =
            tip ? WithoutMnemonics(CaptionOf(found->item.Get())) : CaptionOf(found->item.Get(), item::Description);
        const size_t length = std::min(text.size(), kBufferLength - 1);
        text.copy(buffer, length);
        buffer[length] = L'\0';
    }

    IKZ_ServiceTable* m_services;
    tagThis* m_context = nullptr;
    std::array<std::array<WORD, plugin::kToolbarWords>, plugin::kToolbarSlots> m_toolbars{};
    std::array<std::wstring, plugin::kToolbarSlots> m_toolbarOwners;
    long m_toolbarCount = 0;
    UINT m_nextCommand = kFirstMenuCommand;
    std::map<CommandId, Command> m_commands;
    std::map<std::tuple<std::wstring, long, Place>, CommandId> m_ids;
    std::array<HMENU, plugin::kMenuSlots> m_menus{};
    long m_menuCount = 0;
    // The keys that the plug-ins name for their commands, kept with the commands; no table of the shell translates
    // them.
    std::vector<ACCEL> m_accelerators;
    std::vector<ComPtr<IKZPCommandNode>> m_comboItems;
};

} // namespace

ComPtr<IKZPPluginCommands> PluginCommandsOf(IKZ_ServiceTable* services, const std::wstring& classText)
{
    CLSID classId{};
    ComPtr<IDispatch> object;
    if (FAILED(CLSIDFromString(classText.c_str(), &classId))
        || FAILED(
            KZ_GetPluginService(services, classId, IID_IDispatch, reinterpret_cast<void**>(object.GetAddressOf()))))
        return nullptr;
    return QueryAs<IKZPPluginCommands>(object);
}

HRESULT EnabledUserPlugins(IKZ_ServiceTable* services, std::vector<Plugin>& plugins, HRESULT* converted)
{
    if (converted)
        *converted = S_OK;
    ComPtr<IKZPPluginRegistry> registry;
    KZ_RETURN_IF_FAILED(QueryService(services, plugin::Registry, registry));
    const UniqueBstr user(SysAllocString(plugin::kUserPluginsKey));
    const UniqueBstr state(SysAllocString(plugin::kStateValue));
    long enabled = 0;
    if (FAILED(registry->GetUserNumber(user.get(), state.get(), &enabled)) || !enabled)
        return S_OK;
    const UniqueBstr type(SysAllocString(L"Type"));
    const UniqueBstr classValue(SysAllocString(L"SRVCID"));
    BSTR name = nullptr;
    for (long index = 0; SUCCEEDED(registry->EnumServices(index, &name)); ++index) {
        const UniqueBstr service(std::exchange(name, nullptr));
        BSTR text = nullptr;
        registry->GetServiceText(service.get(), type.get(), &text);
        const UniqueBstr kind(std::exchange(text, nullptr));
        if (BstrView(kind.get()) != plugin::kUserType
            || FAILED(registry->GetServiceText(service.get(), classValue.get(), &text)))
            continue;
        const UniqueBstr classText(text);
        CLSID classId{};
        const HRESULT parsed = CLSIDFromString(classText.get(), &classId);
        if (converted)
            *converted = parsed;
        if (auto commands = SUCCEEDED(parsed) ? PluginCommandsOf(services, classText.get()) : nullptr)
            plugins.push_back({classText.get(), std::move(commands)});
    }
    return S_OK;
}

HRESULT KZ_CreatePluginService(IKZ_ServiceTable* services, IKZPPluginService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CKZP_PluginService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
