// The sample plug-in: one service object that offers the shell its commands, and answers them.
//
// Registering it (regsvr32 kzsample_plugin.dll, or a call of DllRegisterServer) names this file's full path as the
// server of its class, and lists the plug-in below the product's "kzplugins\services" key as a "user" plug-in.

#include "kz/plugins/host.h"
#include "support/com_object.h"

#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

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

// The commands that the plug-in offers, as the lists and items that the shell walks.
constexpr long kSayHello = 1;
constexpr long kShowRuns = 2;

HRESULT NoTypeInfo(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

class CommandNode final : public ComObject<kz::IKZPCommandNode> {
public:
    CommandNode(long id, std::wstring caption, std::wstring description, bool picture = false)
        : m_id(id), m_caption(std::move(caption)), m_description(std::move(description)), m_hasPicture(picture)
    {
        InterlockedIncrement(&g_objects);
    }
    // A list, or an item with children.
    explicit CommandNode(std::wstring caption = L"") : m_caption(std::move(caption))
    {
        InterlockedIncrement(&g_objects);
    }

    void Add(ComPtr<CommandNode> child) { m_children.push_back(std::move(child)); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object && id == IID_IDispatch) {
            *object = static_cast<kz::IKZPCommandNode*>(this);
            AddRef();
            return S_OK;
        }
        return ComObject::QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ComObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return ComObject::Release(); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return NoTypeInfo(count); }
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

    HRESULT STDMETHODCALLTYPE Next(kz::IKZPCommandNode** item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        if (m_cursor >= m_children.size())
            return S_FALSE;
        return m_children[m_cursor++].CopyTo(item);
    }
    HRESULT STDMETHODCALLTYPE GetCommandId(long* id) override
    {
        if (!id)
            return E_POINTER;
        *id = m_id;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetChildren(kz::IKZPCommandNode** list) override
    {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        if (m_children.empty())
            return S_FALSE;
        m_cursor = 0;
        AddRef();
        *list = this;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInfo(kz::KZPItemInfo* info) override
    {
        if (!info)
            return E_POINTER;
        if (info->mask & kz::item::Caption)
            info->caption = Copy(m_caption);
        if (info->mask & kz::item::Description)
            info->description = Copy(m_description);
        if ((info->mask & kz::item::Picture) && m_hasPicture)
            info->picture = MakePicture();
        if (info->mask & kz::item::Key) {
            info->keyFlags = 0;
            info->key = 0;
        }
        if (info->mask & kz::item::Checked)
            info->checked = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIdentity(GUID* identity) override
    {
        if (!identity)
            return E_POINTER;
        *identity = GUID{static_cast<unsigned long>(m_id), 0, 0, {}};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetKind(long* kind) override
    {
        if (!kind)
            return E_POINTER;
        *kind = 0;
        return S_OK;
    }

private:
    ~CommandNode() override { InterlockedDecrement(&g_objects); }

    // A green square with a white bar: the button's picture, owned by the picture object.
    static IUnknown* MakePicture()
    {
        constexpr int kSize = 16;
        const HDC screen = GetDC(nullptr);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, kSize, kSize);
        const HDC drawing = CreateCompatibleDC(screen);
        const HGDIOBJ old = SelectObject(drawing, bitmap);
        const RECT all{0, 0, kSize, kSize}, bar{3, 7, 13, 10};
        const HBRUSH green = CreateSolidBrush(RGB(40, 150, 60));
        FillRect(drawing, &all, green);
        FillRect(drawing, &bar, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteObject(green);
        SelectObject(drawing, old);
        DeleteDC(drawing);
        ReleaseDC(nullptr, screen);
        PICTDESC description{sizeof description, PICTYPE_BITMAP};
        description.bmp.hbitmap = bitmap;
        IUnknown* picture = nullptr;
        if (FAILED(OleCreatePictureIndirect(&description, IID_IUnknown, TRUE, reinterpret_cast<void**>(&picture))))
            DeleteObject(bitmap);
        return picture;
    }

    long m_id = 0;
    std::wstring m_caption;
    std::wstring m_description;
    bool m_hasPicture = false;
    std::vector<ComPtr<CommandNode>> m_children;
    size_t m_cursor = 0;
};

template <typename... Arguments>
ComPtr<CommandNode> Node(Arguments&&... arguments)
{
    ComPtr<CommandNode> node;
    *node.GetAddressOf() = new CommandNode(std::forward<Arguments>(arguments)...);
    return node;
}

ComPtr<CommandNode> SayHello()
{
    return Node(kSayHello, L"Say &Hello", L"Greets the user from the sample plug-in", true);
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

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return NoTypeInfo(count); }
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
        *description =
            Copy(std::to_wstring(m_runs) + L" commands run; the last " + std::to_wstring(m_lastCommand) + L" from \""
                 + m_lastText + L"\"" + (m_lastSaved.empty() ? L"" : L"; saved " + m_lastSaved));
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    // One popup, "Sample", with the greeting and the count of commands run.
    HRESULT STDMETHODCALLTYPE GetMenuItems(kz::IKZPCommandNode** list) override
    {
        if (!list)
            return E_POINTER;
        const auto popup = Node(L"Sa&mple");
        popup->Add(SayHello());
        popup->Add(Node(0L, L"", L""));
        popup->Add(Node(kShowRuns, L"&Commands Run...", L"Shows how many commands the sample plug-in has run"));
        const auto menu = Node();
        menu->Add(popup);
        return menu.CopyTo(list);
    }
    // One toolbar with the greeting's button.
    HRESULT STDMETHODCALLTYPE GetToolbarItems(kz::IKZPCommandNode** toolbars) override
    {
        if (!toolbars)
            return E_POINTER;
        const auto toolbar = Node(L"Sample");
        toolbar->Add(SayHello());
        const auto all = Node();
        all->Add(toolbar);
        return all.CopyTo(toolbars);
    }
    HRESULT STDMETHODCALLTYPE Exec(long id, BSTR text, long* result) override
    {
        ++m_runs;
        m_lastCommand = id;
        m_lastText = text ? text : L"";
        if (result)
            *result = 0;
        if (id == kShowRuns) {
            BSTR description = nullptr;
            GetDescription(&description);
            MessageBoxW(GetActiveWindow(), description, kDisplayName, MB_OK | MB_ICONINFORMATION);
            SysFreeString(description);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryState(const GUID*, long, long* state) override
    {
        if (!state)
            return E_POINTER;
        *state = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Refresh() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectSaved(long, BSTR url) override
    {
        m_lastSaved = url ? url : L"";
        return S_OK;
    }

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
    std::wstring m_lastSaved;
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
