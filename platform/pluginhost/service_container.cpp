// The host server's one object: the provider, its table of services and the host registry.

#include "kz/plugins/host.h"
#include "support/handles.h"
#include "support/untyped_dispatch.h"

#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

namespace kz {
namespace {

// Set when the library is loaded. ModulePath needs it, because a null module would give the path
// of the program instead.
HMODULE g_module = nullptr;

std::wstring ClassKey(std::wstring_view classId)
{
    return L"Software\\Classes\\CLSID\\" + std::wstring(classId) + L"\\InprocServer32";
}

// An absent key, a value that is no text and a failed read all give an empty string, which sends
// ServerPath on to the machine's registration.
std::wstring ReadDefault(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    const UniqueRegistryKey owner(key);
    DWORD type = 0;
    DWORD size = 0;
    // This first call passes no buffer and asks just for the type and the size in bytes.
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    // Text in the registry need not end with a null, so there is room for one character more: 10
    // bytes give a buffer of 6. The buffer starts as zeros, which ends the text in either case.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return {};
    // Cuts the stored null and the spare character, which would otherwise count in the string's
    // size.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

// The user's registration first, then the machine's.
std::wstring ServerPath(std::wstring_view classId)
{
    std::wstring path = ReadDefault(HKEY_CURRENT_USER, ClassKey(classId));
    if (path.empty())
        path = ReadDefault(HKEY_LOCAL_MACHINE, ClassKey(classId));
    return path;
}

// "C:\..." or "\\server\...": a name that a search of the current folder or the path could answer is refused.
bool IsFullPath(const std::wstring& path)
{
    // The size is tested first so that path[2] can be read. "C:tool.dll" depends on the drive's
    // current folder and fails at its third character.
    const bool drive = path.size() > 2 && iswalpha(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool share = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
    return drive || share;
}

// An entry's ComPtr holds one reference to the object; erasing the entry releases it.
struct Service {
    std::wstring classId;
    ComPtr<IUnknown> object;
};

using DllGetClassObjectFunction = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

// No type information of its own: callers use the table.
class Host final : public UntypedDispatch<IKZPServiceContainer, IKZPHostRegistry> {
public:
    HRESULT KZ_CALL CountServices(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<long>(m_services.size());
        return S_OK;
    }
    // Lets go of the table's reference. The library behind a plug-in stays in m_modules until
    // Shutdown. A null class finds no entry and is refused as well.
    HRESULT KZ_CALL RevokeService(BSTR classId) override
    {
        const auto found = Find(classId);
        if (found == m_services.end())
            return E_INVALIDARG;
        m_services.erase(found);
        return S_OK;
    }
    HRESULT KZ_CALL RegisterService(BSTR classId, IDispatch* service) override
    {
        if (!classId || !service)
            return E_INVALIDARG;
        // A class registered again has its object replaced in place, so its entry is not doubled.
        if (const auto found = Find(classId); found != m_services.end())
            found->object = service;
        else
            m_services.push_back({classId, service});
        return S_OK;
    }
    // Looks in the table without making a plug-in: a class that GetService could still load
    // answers false. A null class also answers false, with S_OK.
    HRESULT KZ_CALL HasService(BSTR classId, VARIANT_BOOL* registered) override
    {
        if (!registered)
            return E_POINTER;
        *registered = Find(classId) != m_services.end() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Answers from the table first and otherwise loads the plug-in for the class. The object made
    // is entered in the table, so the next call for that class gets the same one.
    HRESULT KZ_CALL GetService(BSTR classId, IUnknown** service) override
    {
        if (!service)
            return E_POINTER;
        *service = nullptr;
        if (!classId)
            return E_INVALIDARG;
        if (const auto found = Find(classId); found != m_services.end())
            return found->object.CopyTo(service);
        // Only the making of a plug-in needs Initialize; services already in the table are handed
        // out before it too.
        if (!m_initialized)
            return CO_E_NOTINITIALIZED;
        ComPtr<IUnknown> made;
        KZ_RETURN_IF_FAILED(MakePlugin(classId, made));
        m_services.push_back({classId, made});
        return made.CopyTo(service);
    }
    HRESULT KZ_CALL Shutdown() override
    {
        // Plug-ins first: their objects may hold the shell's services.
        std::vector<Service> services;
        // The table is emptied before any plug-in is called, so a plug-in that calls back from
        // SetSite finds no old entries and cannot disturb the loop over them.
        services.swap(m_services);
        for (auto& service : services) {
            if (const auto sited = QueryAs<IObjectWithSite>(service.object))
                sited->SetSite(nullptr);
        }
        // These references must go before the libraries are asked: a plug-in still held here would
        // make its library refuse to unload.
        services.clear();
        // A plug-in whose objects somebody still holds stays loaded: its code must outlive them.
        std::erase_if(m_modules, [](HMODULE module) {
            const auto canUnload = reinterpret_cast<HRESULT(__stdcall*)()>(
                reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
            // A library without this export is freed without being asked.
            if (canUnload && canUnload() != S_OK)
                return false;
            FreeLibrary(module);
            return true;
        });
        m_initialized = false;
        return S_OK;
    }

    HRESULT KZ_CALL GetVersion(long* version) override
    {
        // The major number is in the high word and the minor in the low one: 2 and 3 would give
        // 0x00020003.
        if (!version)
            return E_POINTER;
        *version = MAKELONG(plugin::kLibraryMinor, plugin::kLibraryMajor);
        return S_OK;
    }
    HRESULT KZ_CALL Initialize(long) override
    {
        m_initialized = true;
        return S_OK;
    }

private:
    // Covers a host released without a call to Shutdown. After such a call the table is empty, and
    // the libraries that stayed loaded are asked once more.
    ~Host() override { Shutdown(); }

    // Ignores case, since the hexadecimal digits of a class id may be written either way. A null
    // class matches no entry.
    std::vector<Service>::iterator Find(const wchar_t* classId)
    {
        return std::ranges::find_if(m_services, [classId](const Service& service) {
            return classId && _wcsicmp(service.classId.c_str(), classId) == 0;
        });
    }

    HRESULT MakePlugin(const wchar_t* classText, ComPtr<IUnknown>& made)
    {
        CLSID classId = {};
        KZ_RETURN_IF_FAILED(CLSIDFromString(classText, &classId));
        const std::wstring path = ServerPath(classText);
        if (path.empty())
            return REGDB_E_CLASSNOTREG;
        if (!IsFullPath(path))
            return HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME);
        // The flag has the loader look for the plug-in's own dependencies in the plug-in's folder.
        // It is defined for full paths only, so the check above must come first.
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module)
            return HRESULT_FROM_WIN32(GetLastError());
        // Recorded before the steps that can still fail, so that Shutdown frees the library after
        // a failure too.
        m_modules.push_back(module);
        const auto entry = reinterpret_cast<DllGetClassObjectFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
        if (!entry)
            return CO_E_ERRORINDLL;
        ComPtr<IClassFactory> factory;
        KZ_RETURN_IF_FAILED(entry(classId, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf())));
        KZ_RETURN_IF_FAILED(
            factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(made.GetAddressOf())));
        // A plug-in reaches the shell's services through the host.
        if (const auto sited = QueryAs<IObjectWithSite>(made))
            sited->SetSite(static_cast<IKZPServiceContainer*>(this));
        return S_OK;
    }

    std::vector<Service> m_services;
    // One entry for each successful load. Two plug-ins from one library list it twice, which
    // matches the loader's count: each entry is freed once.
    std::vector<HMODULE> m_modules;
    bool m_initialized = false;
};

// GetModuleFileNameW fills the buffer and returns its size when the path is cut, so only a smaller
// result is a whole path. The buffer grows from 260 to 520, 1040 and so on. Empty means failure,
// with the reason left in GetLastError.
std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace
} // namespace kz

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        kz::g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

// The shell makes one for its lifetime.
KZ_API HRESULT __stdcall IKZPGetServiceProvider(IUnknown** provider)
{
    if (!provider)
        return E_POINTER;
    *provider = (new (std::nothrow) kz::Host)->Identity();
    return *provider ? S_OK : E_OUTOFMEMORY;
}

// Registers the host for the current user, by the full path of this file.
KZ_API HRESULT __stdcall DllRegisterServer()
{
    const std::wstring path = kz::ModulePath();
    if (path.empty())
        return HRESULT_FROM_WIN32(GetLastError());
    HKEY key = nullptr;
    const std::wstring name = kz::ClassKey(kz::plugin::kHostClass);
    if (RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    const kz::UniqueRegistryKey owner(key);
    // The size of a REG_SZ value includes its closing null: a path of 20 characters takes 42
    // bytes.
    const auto bytes = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), bytes) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    // An array and not a pointer, so that sizeof gives the bytes of the text with its null.
    constexpr wchar_t kModel[] = L"Apartment";
    RegSetValueExW(key, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(kModel), sizeof kModel);
    return S_OK;
}

KZ_API HRESULT __stdcall DllUnregisterServer()
{
    // The class's own key, one level above the one that ClassKey names, so that nothing of the
    // registration is left behind. A key that is already gone counts as success.
    const std::wstring name = std::wstring(L"Software\\Classes\\CLSID\\") + kz::plugin::kHostClass;
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, name.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}
