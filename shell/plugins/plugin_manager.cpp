// The Plug-in Manager: the user plug-ins with a check box each, and the one switch that they share.

#include "kz/shared/dialogs.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/sheets.h"
#include "shell/plugins/plugin_frame.h"
#include "shell/plugins/plugin_host.h"
#include "shell/plugins/plugin_objects.h"
#include "shell/plugins/resource.h"
#include "shell/toolbars/toolbar_layout.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace kz {
namespace {

using UniqueBstr = Unique<BSTR, SysFreeString>;

UniqueBstr Bstr(const wchar_t* text)
{
    return UniqueBstr(SysAllocString(text));
}

std::wstring ServiceText(IKZPPluginRegistry* registry, const wchar_t* service, const wchar_t* name)
{
    BSTR text = nullptr;
    registry->GetServiceText(Bstr(service).get(), Bstr(name).get(), &text);
    const UniqueBstr owner(text);
    return text ? text : L"";
}

HRESULT SetState(IKZPPluginRegistry* registry, bool enabled)
{
    return registry->SetUserNumber(Bstr(plugin::kUserPluginsKey).get(), Bstr(plugin::kStateValue).get(), enabled);
}

// The frame's toolbars of kinds 13 to 15 that plug-ins filled go, and come back from the reloaded plug-ins.
void RebuildPluginToolbars(tagThis* context)
{
    fn_toolthis* manager = context->toolThis;
    if (!manager)
        return;
    std::vector<ToolbarId> fromPlugins;
    for (ToolbarId bar = vm_ToolbarFirstBar(manager); bar; bar = vm_ToolbarNextBar(manager, bar)) {
        KZ_ToolbarInfo info{};
        if (vm_ToolbarGetInfo(manager, bar, &info) && info.fromPlugin)
            fromPlugins.push_back(bar);
    }
    for (const ToolbarId bar : fromPlugins) {
        for (ToolbarId& slot : context->frameBlock->toolbars) {
            if (slot == bar)
                slot = 0;
        }
        vm_ToolbarRemoveBar(manager, bar);
    }
    for (WORD kind = toolbar::FirstFrameKind + 1; kind <= toolbar::LastFrameKind; ++kind) {
        if (!context->frameBlock->toolbars[kind])
            CreateStoredToolbar(context, {Number(SheetKind::Frame), kind, context->hwndFrame});
    }
    vm_ToolbarLayout(manager);
}

// The plug-in popups leave every menu bar before the plug-in service destroys them, and join it again after.
void ForEachMenuBar(tagThis* context, void (*change)(const tagThis*, HMENU))
{
    change(context, context->frameBlock->mainMenu);
    for (HWND child = GetWindow(context->hwndClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (const HMENU menu = KZ_GetSheetMenu(child); menu && menu != context->frameBlock->mainMenu)
            change(context, menu);
    }
}

void InsertPluginMenus(const tagThis* context, HMENU bar)
{
    // Before the Window popup, as a new menu bar has them.
    std::vector<std::pair<HMENU, std::wstring>> tail;
    for (int position = GetMenuItemCount(bar) - 1; position >= 0; --position) {
        const HMENU popup = GetSubMenu(bar, position);
        wchar_t title[128] = L"";
        GetMenuStringW(bar, position, title, static_cast<int>(std::size(title)), MF_BYPOSITION);
        tail.insert(tail.begin(), {popup, title});
        RemoveMenu(bar, position, MF_BYPOSITION);
        if (popup == context->frameBlock->windowMenu)
            break;
    }
    AppendPluginMenus(context, bar);
    for (const auto& [popup, title] : tail)
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title.c_str());
    // A bar that the environment draws draws the items it has just been given too.
    shr_MenuRefresh(bar);
}

class PluginManagerPage final : public KZDialog {
public:
    explicit PluginManagerPage(tagThis* context) : KZDialog(context, ThisModule(), IDD_PLUGIN_MANAGER) {}

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: Fill(); return TRUE;
        case kShowChecks: ShowChecks(); return TRUE;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_DESTROY: TreeView_DeleteAllItems(Item(IDC_PLUGIN_LIST)); return FALSE;
        default: return KZDialog::DialogProc(message, wParam, lParam);
        }
    }

private:
    INT_PTR OnNotify(const NMHDR& header)
    {
        switch (header.code) {
        case PSN_HELP: KZ_HelpForDialogEx(m_context, IDH_PLUGIN_MANAGER); return TRUE;
        case PSN_APPLY: Apply(); return Reply(PSNRET_NOERROR);
        default: return FALSE;
        }
    }

    void Fill()
    {
        const HWND tree = Item(IDC_PLUGIN_LIST);
        // Set after creation, so that the tree makes the pictures of its boxes itself.
        SetWindowLongW(tree, GWL_STYLE, GetWindowLongW(tree, GWL_STYLE) | TVS_CHECKBOXES);
        m_pictures.reset(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
        if (const UniqueBitmap picture(LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(IDB_PLUGIN_PICTURES))); picture)
            ImageList_AddMasked(m_pictures.get(), picture.get(), RGB(192, 192, 192));
        TreeView_SetImageList(tree, m_pictures.get(), TVSIL_NORMAL);
        const auto registry = FindService<IKZPPluginRegistry>(m_context->services, plugin::Registry);
        if (!registry)
            return;
        long state = 0;
        registry->GetUserNumber(Bstr(plugin::kUserPluginsKey).get(), Bstr(plugin::kStateValue).get(), &state);
        BSTR name = nullptr;
        for (long index = 0; SUCCEEDED(registry->EnumServices(index, &name)); ++index) {
            const UniqueBstr service(std::exchange(name, nullptr));
            if (ServiceText(registry.Get(), service.get(), L"Type") != plugin::kUserType)
                continue;
            m_services.push_back(service.get());
            const std::wstring shown = ServiceText(registry.Get(), service.get(), L"Name");
            TVINSERTSTRUCTW insert{TVI_ROOT, TVI_LAST};
            insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            insert.item.pszText = const_cast<wchar_t*>(shown.c_str());
            insert.item.lParam = static_cast<LPARAM>(m_services.size() - 1);
            TreeView_InsertItem(tree, &insert);
        }
        // The tree gives its boxes their pictures once it shows.
        m_checked = state != 0;
        PostMessageW(m_window, kShowChecks, 0, 0);
    }

    void ShowChecks() const
    {
        const HWND tree = Item(IDC_PLUGIN_LIST);
        for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
            TreeView_SetCheckState(tree, item, m_checked);
    }

    void Apply()
    {
        const auto registry = FindService<IKZPPluginRegistry>(m_context->services, plugin::Registry);
        if (!registry)
            return;
        const HWND tree = Item(IDC_PLUGIN_LIST);
        for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
            wchar_t shown[260] = L"";
            TVITEMW record{TVIF_TEXT | TVIF_PARAM, item};
            record.pszText = shown;
            record.cchTextMax = static_cast<int>(std::size(shown));
            TreeView_GetItem(tree, &record);
            const auto index = static_cast<size_t>(record.lParam);
            if (index >= m_services.size())
                continue;
            if (TreeView_GetCheckState(tree, item) == 1)
                Enable(registry.Get(), m_services[index], shown);
            else
                SetState(registry.Get(), false);
        }
        Reload();
    }

    void Enable(IKZPPluginRegistry* registry, const std::wstring& service, const std::wstring& shown)
    {
        CLSID classId{};
        ComPtr<IDispatch> object;
        const std::wstring classText = ServiceText(registry, service.c_str(), L"SRVCID");
        if (FAILED(CLSIDFromString(classText.c_str(), &classId))
            || FAILED(KZ_GetPluginService(m_context->services, classId, IID_IDispatch,
                                          reinterpret_cast<void**>(object.GetAddressOf())))) {
            _KZ_UtilMsgBox(m_context, m_window, LoadText(IDS_PLUGIN_MANAGER).c_str(), MB_OK, ThisModule(),
                           IDS_PLUGIN_NOT_INSTALLED, shown.c_str());
            return;
        }
        if (QueryAs<IKZPPluginCommands>(object))
            SetState(registry, true);
    }

    void Reload()
    {
        const auto service = FindPluginService(m_context);
        if (!service)
            return;
        ForEachMenuBar(m_context, RemovePluginMenus);
        // A tools component's table goes with its plug-in, and comes back with it.
        KZ_ReleaseGenericServices(m_context->services);
        service->Unload();
        service->BuildMenus();
        service->LoadToolbars();
        AdoptGenericServices(m_context->services);
        ForEachMenuBar(m_context, InsertPluginMenus);
        DrawMenuBar(m_context->hwndFrame);
        RebuildPluginToolbars(m_context);
        // Whether the toolbars are the user's to arrange depends on the plug-in toolbars just rebuilt.
        ResetFrameMenus(m_context);
    }

    static constexpr UINT kShowChecks = WM_APP + 1;

    std::vector<std::wstring> m_services;
    UniqueImageList m_pictures;
    bool m_checked = false;
};

} // namespace

INT_PTR KZ_PluginManagerDlg(tagThis* context, HWND owner)
{
    PluginManagerPage page(context);
    PROPSHEETPAGEW record = page.AsPropertyPage();
    record.dwFlags |= PSP_HASHELP;
    const std::wstring caption = LoadText(IDS_PLUGIN_MANAGER);
    PROPSHEETHEADERW sheet{sizeof sheet, PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP, owner};
    sheet.pszCaption = caption.c_str();
    sheet.nPages = 1;
    sheet.ppsp = &record;
    // Non-zero once the user pressed OK.
    return shr_PropertySheet(&sheet);
}

} // namespace kz
