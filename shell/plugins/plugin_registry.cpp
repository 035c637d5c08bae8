#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_host.h"

#include "kz/shell/service_ids.h"
#include "support/key.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

class CKZP_PluginRegistry final : public AutomationObject<IKZPPluginRegistry> {
public:
    explicit CKZP_PluginRegistry(IKZ_ServiceTable* services)
    {
        const auto root = [services](REFGUID id) { return Key(FindService<IKZ_Key>(services, id)); };
        m_machine = root(service::MachineKeyReadOnly);
        m_userRoot = root(service::UserKeyReadOnly);
        m_userWritableRoot = root(service::UserKey);
    }

    HRESULT KZ_CALL GetServiceText(BSTR service, BSTR name, BSTR* text) override
    {
        return ReadText(Services(), service, name, text);
    }
    HRESULT KZ_CALL GetServiceNumber(BSTR service, BSTR name, long* number) override
    {
        return ReadNumber(Services(), service, name, number);
    }
    HRESULT KZ_CALL SetUserText(BSTR service, BSTR name, BSTR text) override
    {
        const Key user = UserWritable();
        if (!user)
            return E_FAIL;
        return user.Create(OrEmpty(service)).SetText(OrEmpty(name), OrEmpty(text));
    }
    HRESULT KZ_CALL SetUserNumber(BSTR service, BSTR name, long number) override
    {
        const Key user = UserWritable();
        if (!user)
            return E_FAIL;
        const DWORD value = static_cast<DWORD>(number);
        const Key key = user.Create(OrEmpty(service));
        if (!key)
            return E_FAIL;
        return key.Get()->SetValue(KZStringPtr(OrEmpty(name)), REG_DWORD, &value, sizeof value);
    }
    HRESULT KZ_CALL GetUserText(BSTR service, BSTR name, BSTR* text) override
    {
        return ReadText(User(), service, name, text);
    }
    HRESULT KZ_CALL GetUserNumber(BSTR service, BSTR name, long* number) override
    {
        return ReadNumber(User(), service, name, number);
    }
    HRESULT KZ_CALL EnumServices(long index, BSTR* service) override
    {
        if (!service)
            return E_POINTER;
        *service = nullptr;
        const Key services = Services();
        if (!services)
            return E_FAIL;
        KZStringPtr name;
        KZ_RETURN_IF_FAILED(services.Get()->EnumKey(index, name.Out()));
        return ToBstr(name.View(), service);
    }

private:
    static const wchar_t* OrEmpty(BSTR text) { return text ? text : L""; }

    // Opened at each use: a plug-in registered while the IDE runs may make the keys that were missing at its start.
    Key Services() const { return m_machine.Open(plugin::kPluginsKey).Open(plugin::kServicesKey); }
    Key User() const { return m_userRoot.Open(plugin::kPluginsKey); }
    Key UserWritable() const { return m_userWritableRoot.Open(plugin::kPluginsKey); }

    // A root that is not there fails with E_FAIL, a service that it does not hold as the registry says.
    static HRESULT OpenService(const Key& root, BSTR service, ComPtr<IKZ_Key>& key)
    {
        if (!root)
            return E_FAIL;
        KZ_RETURN_IF_FAILED(root.Get()->OpenKey(KZStringPtr(OrEmpty(service)), KEY_READ, key.GetAddressOf()));
        return key ? S_OK : E_FAIL;
    }

    static HRESULT ReadText(const Key& root, BSTR service, BSTR name, BSTR* text)
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(OpenService(root, service, key));
        KZStringPtr value;
        KZ_RETURN_IF_FAILED(key->GetText(KZStringPtr(OrEmpty(name)), value.Out()));
        return ToBstr(value.View(), text);
    }

    static HRESULT ReadNumber(const Key& root, BSTR service, BSTR name, long* number)
    {
        if (!number)
            return E_POINTER;
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(OpenService(root, service, key));
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        KZ_RETURN_IF_FAILED(key->GetValue(KZStringPtr(OrEmpty(name)), &type, &value, &size));
        if (type != REG_DWORD || size != sizeof value)
            return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
        *number = static_cast<long>(value);
        return S_OK;
    }

    Key m_machine;
    Key m_userRoot;
    Key m_userWritableRoot;
};

} // namespace

namespace {

// The user's registration of a library first, then the machine's: not every system looks below the user's classes.
ComPtr<ITypeLib> LoadRegisteredLibrary(REFGUID libraryId)
{
    wchar_t text[40] = {};
    StringFromGUID2(libraryId, text, static_cast<int>(std::size(text)));
    const std::wstring version = std::to_wstring(plugin::kLibraryMajor) + L"." + std::to_wstring(plugin::kLibraryMinor);
    const Key user = Key::Registry(
        HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\TypeLib\\") + text + L"\\" + version + L"\\0", KEY_READ);
    ComPtr<ITypeLib> library;
    if (const auto path = user.Open(sizeof(void*) == 8 ? L"win64" : L"win32").Text(L""); path && !path->empty())
        LoadTypeLibEx(path->c_str(), REGKIND_NONE, library.GetAddressOf());
    if (!library)
        LoadRegTypeLib(libraryId, plugin::kLibraryMajor, plugin::kLibraryMinor, 0, library.GetAddressOf());
    return library;
}

} // namespace

ComPtr<ITypeInfo> LoadPluginTypeInfo(REFIID id, REFGUID libraryId)
{
    // Looked up once for the process once it is registered: every object of the library asks for its type information.
    struct Loaded {
        GUID id;
        ITypeLib* library;
    };
    static std::vector<Loaded> s_loaded;
    auto found = std::ranges::find_if(s_loaded, [&](const Loaded& loaded) { return loaded.id == libraryId; });
    if (found == s_loaded.end()) {
        ComPtr<ITypeLib> library = LoadRegisteredLibrary(libraryId);
        if (!library)
            return nullptr;
        found = s_loaded.insert(s_loaded.end(), {libraryId, library.Detach()});
    }
    ComPtr<ITypeInfo> info;
    found->library->GetTypeInfoOfGuid(id, &info);
    return info;
}

HRESULT KZ_CreatePluginRegistry(IKZ_ServiceTable* services, IKZPPluginRegistry** registry)
{
    if (!services || !registry)
        return E_INVALIDARG;
    *registry = new (std::nothrow) CKZP_PluginRegistry(services);
    return *registry ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
