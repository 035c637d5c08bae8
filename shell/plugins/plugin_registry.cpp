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
        // Each key that is not there when the registry is made stays missing for its life.
        const auto root = [services](REFGUID id) { return Key(FindService<IKZ_Key>(services, id)); };
        m_services = root(service::MachineKeyReadOnly).Open(plugin::kPluginsKey).Open(plugin::kServicesKey);
        m_user = root(service::UserKeyReadOnly).Open(plugin::kPluginsKey);
        m_userWritable = root(service::UserKey).Open(plugin::kPluginsKey);
    }

    HRESULT KZ_CALL GetServiceText(BSTR service, BSTR name, BSTR* text) override
    {
        return ReadText(m_services, service, name, text);
    }
    HRESULT KZ_CALL GetServiceNumber(BSTR service, BSTR name, long* number) override
    {
        return ReadNumber(m_services, service, name, number);
    }
    HRESULT KZ_CALL SetUserText(BSTR service, BSTR name, BSTR text) override
    {
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(OpenService(m_userWritable, service, KEY_WRITE, key));
        return key->SetText(KZStringPtr(OrEmpty(name)), KZStringPtr(OrEmpty(text)));
    }
    HRESULT KZ_CALL SetUserNumber(BSTR service, BSTR name, long number) override
    {
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(OpenService(m_userWritable, service, KEY_WRITE, key));
        const DWORD value = static_cast<DWORD>(number);
        return key->SetValue(KZStringPtr(OrEmpty(name)), REG_DWORD, &value, sizeof value);
    }
    HRESULT KZ_CALL GetUserText(BSTR service, BSTR name, BSTR* text) override
    {
        return ReadText(m_user, service, name, text);
    }
    HRESULT KZ_CALL GetUserNumber(BSTR service, BSTR name, long* number) override
    {
        return ReadNumber(m_user, service, name, number);
    }
    HRESULT KZ_CALL EnumServices(long index, BSTR* service) override
    {
        if (!service)
            return E_POINTER;
        *service = nullptr;
        if (!m_services)
            return E_FAIL;
        KZStringPtr name;
        KZ_RETURN_IF_FAILED(m_services.Get()->EnumKey(index, name.Out()));
        return ToBstr(name.View(), service);
    }

private:
    static const wchar_t* OrEmpty(BSTR text) { return text ? text : L""; }

    // A key that is not there fails with E_FAIL, a service that it does not hold as the registry says.
    static HRESULT OpenService(const Key& root, BSTR service, REGSAM access, ComPtr<IKZ_Key>& key)
    {
        if (!root)
            return E_FAIL;
        KZ_RETURN_IF_FAILED(root.Get()->OpenKey(KZStringPtr(OrEmpty(service)), access, key.GetAddressOf()));
        return key ? S_OK : E_FAIL;
    }

    static HRESULT ReadText(const Key& root, BSTR service, BSTR name, BSTR* text)
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(OpenService(root, service, KEY_READ, key));
        KZStringPtr value;
        KZ_RETURN_IF_FAILED(key->GetText(KZStringPtr(OrEmpty(name)), value.Out()));
        return ToBstr(value.View(), text);
    }

    static HRESULT ReadNumber(const Key& root, BSTR service, BSTR name, long* number)
    {
        if (!number)
            return E_POINTER;
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(OpenService(root, service, KEY_READ, key));
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        KZ_RETURN_IF_FAILED(key->GetValue(KZStringPtr(OrEmpty(name)), &type, &value, &size));
        if (type != REG_DWORD || size != sizeof value)
            return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
        *number = static_cast<long>(value);
        return S_OK;
    }

    Key m_services;
    Key m_user;
    // Opened for reading through the root that may write; the services below it are opened for writing.
    Key m_userWritable;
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
