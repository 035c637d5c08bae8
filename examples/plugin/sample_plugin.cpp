// The sample plug-in: one service object that offers the shell its commands, and answers them.
//
// Registering it (regsvr32 kzsample_plugin.dll, or a call of DllRegisterServer) names this file's full path as the
// server of its class, and lists the plug-in below the product's "kzplugins\services" key as a "user" plug-in.

#include "kz/plugins/host.h"
#include "support/com_object.h"

#include <ocidl.h>
#include <olectl.h>

#include <string>

namespace sample {
namespace {

using kz::ComObject;
using kz::ComPtr;

// {5C3E8A71-2B94-4D06-9F1A-7E6B0C4D2A58}
constexpr CLSID kServiceClass = {0x5C3E8A71, 0x2B94, 0x4D06, {0x9F, 0x1A, 0x7E, 0x6B, 0x0C, 0x4D, 0x2A, 0x58}};
constexpr wchar_t kServiceClassText[] = L"{5C3E8A71-2B94-4D06-9F1A-7E6B0C4D2A58}";
constexpr wchar_t kRegistrationName[] = L"KZSample.Plugin";
constexpr wchar_t kDisplayName[] = L"Sample plug-in";
constexpr wchar_t kProductKey[] = L"Software\\Orlwick\\Korvane\\17.0";

HMODULE g_module = nullptr;
LONG g_objects = 0;

BSTR Copy(const std::wstring& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

class Plugin final : public ComObject<kz::IKZPPluginCommands, IObjectWithSite> {
public:
    Plugin() { InterlockedIncrement(&g_objects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object && id == IID_IDispatch) {
            *object = static_cast<kz::IKZPPluginCommands*>(this);
            AddRef();
            return S_OK;
        }
        return ComObject::QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ComObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return ComObject::Release(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(kDisplayName);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    // What the plug-in has been asked to do so far.
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) override
    {
        if (!description)
            return E_POINTER;
        *description = Copy(std::to_wstring(m_runs) + L" commands run; the last " + std::to_wstring(m_lastCommand)
                            + L" from \"" + m_lastText + L"\"");
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetMenuItems(kz::IKZPCommandNode** list) override
    {
        if (list)
            *list = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetToolbarItems(kz::IKZPCommandNode** toolbars) override
    {
        if (toolbars)
            *toolbars = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Exec(long id, BSTR text, long* result) override
    {
        ++m_runs;
        m_lastCommand = id;
        m_lastText = text ? text : L"";
        if (result)
            *result = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryState(const GUID*, long, long* state) override
    {
        if (!state)
            return E_POINTER;
        *state = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Refresh() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectSaved(long, BSTR) override { return S_OK; }

    // The host's service container, through which the shell's services are found.
    HRESULT STDMETHODCALLTYPE SetSite(IUnknown* site) override
    {
        m_site = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSite(REFIID id, void** site) override
    {
        if (!site)
            return E_POINTER;
        *site = nullptr;
        return m_site ? m_site->QueryInterface(id, site) : E_FAIL;
    }

private:
    ~Plugin() override { InterlockedDecrement(&g_objects); }

    ComPtr<IUnknown> m_site;
    long m_runs = 0;
    long m_lastCommand = 0;
    std::wstring m_lastText;
};

class Factory final : public ComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        ComPtr<Plugin> plugin;
        *plugin.GetAddressOf() = new (std::nothrow) Plugin;
        return plugin ? plugin->QueryInterface(id, object) : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

LSTATUS SetText(HKEY key, const wchar_t* name, const std::wstring& text)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

HRESULT WriteKey(HKEY root, const std::wstring& path,
                 std::initializer_list<std::pair<const wchar_t*, std::wstring>> values)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    LSTATUS status = ERROR_SUCCESS;
    for (const auto& [name, text] : values) {
        if (status == ERROR_SUCCESS)
            status = SetText(key, name, text);
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

std::wstring ClassKey()
{
    return std::wstring(L"Software\\Classes\\CLSID\\") + kServiceClassText;
}

std::wstring ServiceKey()
{
    return std::wstring(kProductKey) + L"\\kzplugins\\services\\" + kRegistrationName;
}

} // namespace
} // namespace sample

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        sample::g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

extern "C" HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID classId, REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (classId != sample::kServiceClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    sample::ComPtr<sample::Factory> factory;
    *factory.GetAddressOf() = new (std::nothrow) sample::Factory;
    return factory ? factory->QueryInterface(id, object) : E_OUTOFMEMORY;
}

extern "C" HRESULT STDMETHODCALLTYPE DllCanUnloadNow()
{
    return sample::g_objects == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDMETHODCALLTYPE DllRegisterServer()
{
    const std::wstring path = sample::ModulePath();
    if (path.empty())
        return SELFREG_E_CLASS;
    if (const HRESULT written = sample::WriteKey(HKEY_CURRENT_USER, sample::ClassKey() + L"\\InprocServer32",
                                                 {{nullptr, path}, {L"ThreadingModel", L"Apartment"}});
        FAILED(written))
        return written;
    return sample::WriteKey(
        HKEY_LOCAL_MACHINE, sample::ServiceKey(),
        {{L"Type", kz::plugin::kUserType}, {L"Name", sample::kDisplayName}, {L"SRVCID", sample::kServiceClassText}});
}

extern "C" HRESULT STDMETHODCALLTYPE DllUnregisterServer()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, sample::ClassKey().c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, sample::ServiceKey().c_str());
    return S_OK;
}
