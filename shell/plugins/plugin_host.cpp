#include "shell/plugins/plugin_host.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_objects.h"

#include "kz/plugins/generic.h"
#include "kz/shared/collections.h"
#include "kz/shell/context.h"
#include "kz/shell/service_ids.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"

#include <string>

namespace kz {
namespace {

struct HostState {
    HRESULT oleStarted = E_FAIL;
    HMODULE host = nullptr;
};
HostState g_host;

// The user's registration of the class holds over the machine's.
std::wstring RegisteredHostPath()
{
    const std::wstring path = std::wstring(L"CLSID\\") + plugin::kHostClass + L"\\InprocServer32";
    for (const Key& key : {Key::Registry(HKEY_CURRENT_USER, L"Software\\Classes\\" + path, KEY_READ),
                           Key::Registry(HKEY_CLASSES_ROOT, path, KEY_READ)}) {
        if (auto text = key.Text(L""); text && !text->empty())
            return *text;
    }
    return {};
}

plugin::GetServiceProviderFunction ProviderEntry(HMODULE host)
{
    return reinterpret_cast<plugin::GetServiceProviderFunction>(
        reinterpret_cast<void*>(GetProcAddress(host, plugin::kProviderEntry)));
}

template <typename Interface>
HRESULT HandOver(IKZPServiceContainer* container, const wchar_t* classId, const ComPtr<Interface>& service)
{
    const UniqueBstr name(SysAllocString(classId));
    if (!name || !service)
        return E_OUTOFMEMORY;
    return container->RegisterService(name.get(), service.Get());
}

// The shell's four services for plug-ins; from here on the host owns them.
void HandServicesToHost(IKZ_ServiceTable* services, IKZPServiceContainer* container)
{
    ComPtr<IKZPApplicationService> application;
    if (SUCCEEDED(CreatePluginApplicationService(services, &application))
        && SUCCEEDED(HandOver(container, plugin::kApplicationService, application)))
        AdvisePluginApplication(application.Get());
    ComPtr<IKZPMessageService> messages;
    if (SUCCEEDED(CreatePluginMessageService(services, &messages)))
        HandOver(container, plugin::kMessageService, messages);
    ComPtr<IKZPWorkspaceService> workspace;
    if (SUCCEEDED(CreatePluginWorkspaceService(services, &workspace)))
        HandOver(container, plugin::kWorkspaceService, workspace);
    ComPtr<IKZPProfileService> profiles;
    if (SUCCEEDED(CreatePluginProfileService(services, &profiles)))
        HandOver(container, plugin::kProfileService, profiles);
    services->Register(plugin::ServiceContainer, container);
}

void ConnectHost(IKZ_ServiceTable* services, HMODULE host)
{
    const auto entry = ProviderEntry(host);
    ComPtr<IUnknown> provider;
    if (!entry || FAILED(entry(provider.GetAddressOf())) || !provider)
        return;
    const auto container = QueryAs<IKZPServiceContainer>(provider);
    const auto registry = QueryAs<IKZPHostRegistry>(provider);
    if (container && registry && SUCCEEDED(registry->Initialize(0)))
        HandServicesToHost(services, container.Get());
}

// The key that holds the user's choice of the user plug-ins. The Plug-in Manager writes the choice into it, opening
// it and not making it, so a user's first start makes the key; its value stays unset, and the user plug-ins off,
// until the user turns them on.
void MakeUserStateKey(IKZ_ServiceTable* services)
{
    Key(FindService<IKZ_Key>(services, service::UserKey)).Create(plugin::kPluginsKey).Create(plugin::kUserPluginsKey);
}

void RegisterPluginObjects(IKZ_ServiceTable* services)
{
    MakeUserStateKey(services);
    ComPtr<IKZPPluginRegistry> registry;
    if (SUCCEEDED(KZ_CreatePluginRegistry(services, &registry)))
        services->Register(plugin::Registry, registry.Get());
    ComPtr<IKZPPluginService> service;
    if (SUCCEEDED(KZ_CreatePluginService(services, &service))) {
        service->LoadToolbars();
        service->BuildMenus();
        services->Register(plugin::Service, service.Get());
    }
    // A plug-in that is a tools component has registered its table with the host by now.
    AdoptGenericServices(services);
}

template <typename Interface>
void Revoke(IKZ_ServiceTable* services, REFGUID id)
{
    if (FindService<Interface>(services, id))
        services->Revoke(id);
}

} // namespace

HRESULT RegisterPluginHost(const std::wstring& programFolder)
{
    const std::wstring path = JoinPath(programFolder, L"kzphost170.dll");
    const UniqueModule host(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!host)
        return HRESULT_FROM_WIN32(GetLastError());
    const auto entry = reinterpret_cast<HRESULT(__stdcall*)()>(
        reinterpret_cast<void*>(GetProcAddress(host.get(), "DllRegisterServer")));
    return entry ? entry() : E_NOINTERFACE;
}

HRESULT KZ_LoadPluginHost(IKZ_ServiceTable* services)
{
    if (!services)
        return E_INVALIDARG;
    g_host.oleStarted = OleInitialize(nullptr);
    const std::wstring path = RegisteredHostPath();
    if (path.empty())
        return E_FAIL;
    // A user whose first start came before the type libraries has them registered now.
    if (!LoadPluginTypeInfo(__uuidof(IKZPApplicationService)))
        KZ_RegisterTypeLibraries();
    // The full path that the registration names, never a search of the current folder.
    g_host.host = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!g_host.host)
        return S_OK;
    ConnectHost(services, g_host.host);
    RegisterPluginObjects(services);
    return S_OK;
}

HRESULT KZ_ReleasePluginServices(IKZ_ServiceTable* services)
{
    HRESULT result = E_POINTER;
    UnadvisePluginApplication();
    if (services) {
        Revoke<IUnknown>(services, plugin::Service);
        Revoke<IKZPPluginRegistry>(services, plugin::Registry);
        ComPtr<IKZPServiceContainer> container;
        result = QueryService(services, plugin::ServiceContainer, container);
        if (container) {
            result = container->Shutdown();
            // The table's reference goes with the revoke, and the lookup's with the holder: one each.
            services->Revoke(plugin::ServiceContainer);
        }
    }
    if (g_host.host)
        FreeLibrary(std::exchange(g_host.host, nullptr));
    if (SUCCEEDED(std::exchange(g_host.oleStarted, E_FAIL)))
        OleUninitialize();
    return result;
}

HRESULT KZ_GetPluginService(IKZ_ServiceTable* services, REFCLSID classId, REFIID id, void** service)
{
    return ServiceByIdText<IKZPServiceContainer>(services, plugin::ServiceContainer, classId, id, service);
}

HRESULT KZ_HyperlinkCommand(tagThis* context, IKZ_String* link)
{
    const KZStringPtr text(link);
    const auto keys = ParseUrl(text.View());
    if (!keys || !context)
        return S_OK;
    const auto value = [&keys](const wchar_t* name) {
        const auto found = keys->find(name);
        return found != keys->end() ? found->second : std::wstring();
    };
    CLSID classId = {};
    std::wstring classText = value(L"srvcid");
    if (FAILED(CLSIDFromString(classText.data(), &classId)))
        classId = CLSID_NULL;
    ComPtr<IDispatch> object;
    KZ_RETURN_IF_FAILED(KZ_GetPluginService(context->services, classId, IID_IDispatch,
                                            reinterpret_cast<void**>(object.GetAddressOf())));
    const auto commands = QueryAs<IKZPPluginCommands>(object);
    if (!commands)
        return E_NOINTERFACE;
    const UniqueBstr whole(SysAllocStringLen(text.View().data(), static_cast<UINT>(text.View().size())));
    long result = 0;
    commands->Exec(_wtoi(value(L"cmdid").c_str()), whole.get(), &result);
    return S_OK;
}

} // namespace kz
