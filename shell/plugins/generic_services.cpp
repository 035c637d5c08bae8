// The shell's side of the generic services: the tools component's table, the objects that the shell makes for its
// workspace, targets and system tree, and the registration of the two type libraries.

#include "kz/plugins/generic.h"
#include "kz/plugins/services.h"
#include "kz/shell/context.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_host.h"
#include "shell/plugins/plugin_objects.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "support/text.h"

namespace kz {
namespace {

// The proxy of dual and automation interfaces.
constexpr wchar_t kAutomationProxy[] = L"{00020424-0000-0000-C000-000000000046}";

// What the system writes for a library registered for all users, below the user's own classes: the library by its
// version and the width of its build, and each of its interfaces.
HRESULT RegisterForUser(ITypeLib* library, const std::wstring& path)
{
    TLIBATTR* attributes = nullptr;
    KZ_RETURN_IF_FAILED(library->GetLibAttr(&attributes));
    const std::wstring libraryId = GuidText(attributes->guid);
    const std::wstring version =
        std::to_wstring(attributes->wMajorVerNum) + L"." + std::to_wstring(attributes->wMinorVerNum);
    library->ReleaseTLibAttr(attributes);
    const Key classes = Key::Registry(HKEY_CURRENT_USER, L"Software\\Classes", KEY_ALL_ACCESS);
    BSTR documentation = nullptr;
    library->GetDocumentation(-1, nullptr, &documentation, nullptr, nullptr);
    const UniqueBstr help(documentation);
    const Key entry = classes.Create(L"TypeLib\\" + libraryId + L"\\" + version);
    KZ_RETURN_IF_FAILED(entry.SetText(L"", BstrView(help.get())));
    KZ_RETURN_IF_FAILED(entry.Create(sizeof(void*) == 8 ? L"0\\win64" : L"0\\win32").SetText(L"", path));
    KZ_RETURN_IF_FAILED(entry.Create(L"FLAGS").SetText(L"", L"0"));
    KZ_RETURN_IF_FAILED(entry.Create(L"HELPDIR").SetText(L"", FolderOf(path)));
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        ComPtr<ITypeInfo> info;
        TYPEATTR* type = nullptr;
        if (FAILED(library->GetTypeInfo(index, &info)) || FAILED(info->GetTypeAttr(&type)))
            continue;
        const bool isInterface = type->typekind == TKIND_INTERFACE || type->typekind == TKIND_DISPATCH;
        const std::wstring interfaceId = GuidText(type->guid);
        info->ReleaseTypeAttr(type);
        if (!isInterface)
            continue;
        BSTR name = nullptr;
        info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        const UniqueBstr interfaceName(name);
        const Key key = classes.Create(L"Interface\\" + interfaceId);
        KZ_RETURN_IF_FAILED(key.SetText(L"", BstrView(interfaceName.get())));
        KZ_RETURN_IF_FAILED(key.Create(L"ProxyStubClsid32").SetText(L"", kAutomationProxy));
        const Key owner = key.Create(L"TypeLib");
        KZ_RETURN_IF_FAILED(owner.SetText(L"", libraryId));
        KZ_RETURN_IF_FAILED(owner.SetText(L"Version", version));
    }
    return S_OK;
}

template <typename Interface>
HRESULT Hand(IGSServiceTable* table, REFGUID serviceId, HRESULT made, const ComPtr<Interface>& service)
{
    KZ_RETURN_IF_FAILED(made);
    const UniqueBstr name = MakeBstr(GuidText(serviceId));
    if (!name)
        return E_OUTOFMEMORY;
    return table->RegisterService(name.get(), service.Get());
}

// The shell's own services, which the table hands to its component from here on.
HRESULT HandServicesToTable(IKZ_ServiceTable* services, IGSServiceTable* table)
{
    // Advised first: the component may look for its connection points as soon as it has it.
    ComPtr<IGSApplicationService> application;
    const HRESULT made = CreateGenericApplicationService(services, &application);
    if (SUCCEEDED(made))
        AdviseGenericApplication(application.Get());
    KZ_RETURN_IF_FAILED(Hand(table, generic::ApplicationService, made, application));
    ComPtr<IGSMessageService> messages;
    KZ_RETURN_IF_FAILED(
        Hand(table, generic::MessageService, CreateGenericMessageService(services, &messages), messages));
    ComPtr<IGSMessageProgress> progress;
    KZ_RETURN_IF_FAILED(
        Hand(table, generic::MessageProgressService, CreateGenericMessageProgress(services, &progress), progress));
    ComPtr<IGSWorkspaceService> workspace;
    KZ_RETURN_IF_FAILED(
        Hand(table, generic::WorkspaceService, CreateGenericWorkspaceService(services, &workspace), workspace));
    ComPtr<IGSURLService> links;
    return Hand(table, generic::URLService, CreateGenericURLService(services, &links), links);
}

} // namespace

HRESULT KZ_GetGenericService(IKZ_ServiceTable* services, REFGUID serviceId, REFIID id, void** service)
{
    return ServiceByIdText<IGSServiceTable>(services, generic::ServiceTable, serviceId, id, service);
}

BOOL KZ_IsWTAvailable()
{
    const tagThis* context = KZ_GetKzThis();
    return context && context->InMode(mode::Standard)
           && FindService<IUnknown>(KZ_GetContext(), generic::ServiceTable) != nullptr;
}

HRESULT AdoptGenericServices(IKZ_ServiceTable* services)
{
    if (!services)
        return E_POINTER;
    if (FindService<IUnknown>(services, generic::ServiceTable))
        return S_FALSE;
    // Only a plug-in that runs registers its table.
    std::vector<Plugin> plugins;
    if (FAILED(EnabledUserPlugins(services, plugins)) || plugins.empty())
        return S_FALSE;
    const auto container = FindService<IKZPServiceContainer>(services, plugin::ServiceContainer);
    const UniqueBstr name = MakeBstr(GuidText(generic::ServiceTable));
    VARIANT_BOOL registered = VARIANT_FALSE;
    if (!container || FAILED(container->HasService(name.get(), &registered)) || !registered)
        return S_FALSE;
    ComPtr<IUnknown> object;
    KZ_RETURN_IF_FAILED(container->GetService(name.get(), object.GetAddressOf()));
    const auto table = QueryAs<IGSServiceTable>(object);
    if (!table)
        return E_NOINTERFACE;
    KZ_RETURN_IF_FAILED(HandServicesToTable(services, table.Get()));
    return services->Register(generic::ServiceTable, table.Get());
}

HRESULT KZ_CreateOleWindow(IKZ_ServiceTable* services, HWND window, IOleWindow** object)
{
    return KZ_CreatePluginOleWindow(services, window, object);
}

HRESULT KZ_StartWickery(IKZ_ServiceTable*)
{
    return E_FAIL;
}

HRESULT KZ_ReleaseGenericServices(IKZ_ServiceTable* services)
{
    if (!services)
        return E_POINTER;
    // The shell's application service leaves the environment's events; the table's reference to it goes below.
    ComPtr<IGSApplicationService> application;
    if (SUCCEEDED(KZ_GetGenericService(services, generic::ApplicationService, __uuidof(IGSApplicationService),
                                       reinterpret_cast<void**>(application.GetAddressOf()))))
        UnadviseGenericApplication(application.Get());
    application.Reset();
    ComPtr<IGSServiceTable> table;
    const HRESULT found = QueryService(services, generic::ServiceTable, table);
    if (!table)
        return found;
    const HRESULT result = table->Shutdown();
    table.Reset();
    services->Revoke(generic::ServiceTable);
    return result;
}

HRESULT KZ_RegisterTypeLibraries()
{
    const std::wstring folder = FolderOf(ModulePath(ThisModule()));
    HRESULT result = S_OK;
    for (const wchar_t* file : {L"kzplugins170.tlb", L"kzgeneric170.tlb"}) {
        const std::wstring path = JoinPath(folder, file);
        ComPtr<ITypeLib> library;
        HRESULT registered = LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.GetAddressOf());
        if (SUCCEEDED(registered))
            registered = RegisterForUser(library.Get(), path);
        if (FAILED(registered))
            result = registered;
    }
    return result;
}

} // namespace kz
