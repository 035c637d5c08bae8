// The automation objects of web targets.

#include "shell/plugins/web_automation.h"

#include "kz/devservices/images.h"
#include "kz/devservices/selection.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/workspace.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_objects.h"
#include "support/file.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <vector>

namespace kz {
namespace {

template <typename Interface>
using GenericObject = AutomationObject<Interface, generic::LibraryId>;

constexpr wchar_t kOrder[] = L"Order";
constexpr wchar_t kLocalStore[] = L"local";

bool StartsWithSeparator(std::wstring_view path)
{
    return !path.empty() && (path.front() == L'\\' || path.front() == L'/');
}

std::wstring BelowRoot(const std::wstring& root, std::wstring_view path)
{
    return StartsWithSeparator(path) ? root + std::wstring(path) : std::wstring(path);
}

std::wstring RootOf(IUnknown* target)
{
    KZStringPtr root;
    if (const auto web = QueryAs<IKZ_WebTarget>(target))
        web->GetRoot(root.Out());
    return root.ToString();
}

class CGS_TargetObject final : public GenericObject<ITargetObject> {
public:
    CGS_TargetObject(IKZ_ServiceTable* services, ITarget* owner, std::wstring root, std::wstring path)
        : m_services(services), m_owner(owner), m_root(std::move(root)), m_path(std::move(path))
    {
    }

    HRESULT KZ_CALL Reserved() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetFullPath(BSTR* path) override
    {
        if (!path)
            return E_POINTER;
        *path = nullptr;
        return m_path.empty() ? S_OK : ToBstr(FullPath(m_path), path);
    }
    HRESULT KZ_CALL GetSize(long* size) override { return Plain()->GetSize(size); }
    HRESULT KZ_CALL GetTime(DATE* time) override { return Plain()->GetModified(time); }
    HRESULT KZ_CALL GetPath(BSTR* path) override { return Plain()->GetPath(path); }
    HRESULT KZ_CALL GetTarget(ITarget** target) override { return HandOut(m_owner.Get(), target); }
    HRESULT KZ_CALL GetRelativeName(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        if (m_path.empty())
            return S_OK;
        return ToBstr(m_path.size() > m_root.size() ? std::wstring_view(m_path).substr(m_root.size()) : L"", name);
    }
    // A web file is shared as the mode's bits say: none with 0x10, else reading with 0x20, else writing.
    HRESULT KZ_CALL OpenStream(long mode, IStream** stream) override
    {
        const DWORD access = (mode & 0x3) ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
        const DWORD sharing = (mode & 0x10) ? 0 : (mode & 0x20) ? FILE_SHARE_READ : FILE_SHARE_WRITE;
        return CreateFileStream(m_services.Get(), m_path, access, sharing, stream);
    }
    HRESULT KZ_CALL GetIcon(IPicture** icon) override
    {
        if (icon && m_path.empty()) {
            *icon = nullptr;
            OutputDebugStringW(L"get_Icon: file is null or empty\n");
            return E_FAIL;
        }
        return Plain()->GetIcon(icon);
    }

private:
    // A file object as plug-ins have it, which measures, dates and pictures the file alike.
    ComPtr<IKZPTargetObject> Plain() const
    {
        ComPtr<IKZPTargetObject> plain;
        KZP_CreateTargetObject(m_services.Get(), nullptr, KZStringPtr(m_path), plain.GetAddressOf());
        return plain;
    }

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<ITarget> m_owner;
    std::wstring m_root;
    std::wstring m_path;
};

// One folder of the walk, with its open search and the subfolder that is walked from it.
struct FolderWalk {
    std::wstring folder;
    HANDLE search = INVALID_HANDLE_VALUE;
    std::unique_ptr<FolderWalk> inner;

    explicit FolderWalk(std::wstring path) : folder(std::move(path)) {}
    ~FolderWalk()
    {
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // The next file, depth first; empty at the end.
    std::wstring Next()
    {
        for (;;) {
            if (inner) {
                if (std::wstring path = inner->Next(); !path.empty())
                    return path;
                inner.reset();
            }
            WIN32_FIND_DATAW found{};
            if (search == INVALID_HANDLE_VALUE) {
                search = FindFirstFileW(JoinPath(folder, L"*.*").c_str(), &found);
                if (search == INVALID_HANDLE_VALUE)
                    return {};
            } else if (!FindNextFileW(search, &found)) {
                return {};
            }
            if (found.cFileName[0] == L'.' || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
                continue;
            std::wstring path = folder + L"\\" + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                inner = std::make_unique<FolderWalk>(std::move(path));
            else
                return path;
        }
    }
};

class WebFiles final : public GenericObject<IEnumTargetObjects> {
public:
    WebFiles(IKZ_ServiceTable* services, ITarget* owner, std::wstring root, IEnumTargetObjects* selection)
        : m_services(services), m_owner(owner), m_root(std::move(root)), m_selection(selection)
    {
        Reset();
    }

    HRESULT KZ_CALL NextObject(ITargetObject** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        for (;;) {
            if (m_walk) {
                if (const std::wstring path = m_walk->Next(); !path.empty())
                    return CreateWebTargetObject(m_services.Get(), m_owner.Get(), m_root, path, object);
                m_walk.reset();
            }
            if (!m_selection)
                return S_FALSE;
            ComPtr<ITargetObject> item;
            if (m_selection->NextObject(item.GetAddressOf()) != S_OK || !item)
                return S_FALSE;
            BSTR text = nullptr;
            item->GetPath(&text);
            const UniqueBstr path(text);
            const std::wstring itemPath(BstrView(path.get()));
            if (FolderExists(itemPath))
                m_walk = std::make_unique<FolderWalk>(itemPath);
            else
                return CreateWebTargetObject(m_services.Get(), m_owner.Get(), m_root, itemPath, object);
        }
    }
    HRESULT KZ_CALL Skip(ULONG count) override
    {
        for (ULONG skipped = 0; skipped < count; ++skipped) {
            ComPtr<ITargetObject> object;
            if (NextObject(object.GetAddressOf()) != S_OK)
                return S_FALSE;
        }
        return S_OK;
    }
    HRESULT KZ_CALL Reset() override
    {
        m_walk.reset();
        if (m_selection)
            return m_selection->Reset();
        if (!m_root.empty())
            m_walk = std::make_unique<FolderWalk>(m_root);
        return S_OK;
    }
    HRESULT KZ_CALL Clone(IEnumTargetObjects**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Next(ULONG count, ITargetObject** objects, ULONG* fetched) override
    {
        if (count == 0 || !objects)
            return E_INVALIDARG;
        std::fill_n(objects, count, nullptr);
        ULONG filled = 0;
        HRESULT result = S_OK;
        while (filled < count && (result = NextObject(&objects[filled])) == S_OK)
            ++filled;
        if (fetched)
            *fetched = filled;
        return result;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<ITarget> m_owner;
    std::wstring m_root;
    ComPtr<IEnumTargetObjects> m_selection;
    std::unique_ptr<FolderWalk> m_walk;
};

class CGS_Configuration final : public GenericObject<IGSConfiguration> {
public:
    CGS_Configuration(ComPtr<IPropertySet> own, ComPtr<IPropertySet> user)
        : m_own(std::move(own)), m_user(std::move(user))
    {
    }

    HRESULT KZ_CALL GetProperties(IPropertySet** properties) override
    {
        return properties ? HandOut(m_own.Get(), properties) : E_INVALIDARG;
    }
    HRESULT KZ_CALL GetUserProperties(IPropertySet** properties) override
    {
        return properties ? HandOut(m_user.Get(), properties) : E_INVALIDARG;
    }

private:
    ComPtr<IPropertySet> m_own;
    ComPtr<IPropertySet> m_user;
};

Key StoreOf(IKZ_ServiceTable* services, BSTR store)
{
    const bool local = EqualsNoCase(BstrView(store), kLocalStore);
    return Key(FindService<IKZ_Key>(services, local ? service::TargetKeyWrite : service::TargetStoreWrite));
}

} // namespace

class CGS_Target final : public AutomationPart<ITarget, generic::LibraryId> {
public:
    explicit CGS_Target(IKZ_WebTarget* outer) : AutomationPart(outer), m_outer(outer) {}

    void SetServices(IKZ_ServiceTable* services) { m_services = services; }

    HRESULT KZ_CALL GetName(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        KZStringPtr text;
        const auto ui = QueryAs<IKZ_TargetUI>(m_outer);
        if (!ui)
            return E_FAIL;
        KZ_RETURN_IF_FAILED(ui->GetName(text.Out()));
        return ToBstr(text.View(), name);
    }
    HRESULT KZ_CALL GetPath(BSTR* path) override
    {
        if (!path)
            return E_POINTER;
        KZStringPtr text;
        const auto target = QueryAs<IKZ_Target>(m_outer);
        if (!target)
            return E_FAIL;
        KZ_RETURN_IF_FAILED(target->GetPath(text.Out()));
        return ToBstr(text.View(), path);
    }
    HRESULT KZ_CALL GetType(BSTR* type) override { return ToBstr(L"WebTarget", type); }
    HRESULT KZ_CALL GetRoot(BSTR* root) override
    {
        if (!root)
            return E_POINTER;
        KZStringPtr text;
        KZ_RETURN_IF_FAILED(m_outer->GetRoot(text.Out()));
        return ToBstr(text.View(), root);
    }
    HRESULT KZ_CALL GetObjects(IEnumTargetObjects** objects) override
    {
        return CreateWebFileEnumerator(m_services, this, RootOf(m_outer), nullptr, objects);
    }
    HRESULT KZ_CALL GetProperties(IPropertySet** properties) override
    {
        if (!properties)
            return E_POINTER;
        *properties = nullptr;
        ComPtr<IKZ_Key> store;
        KZ_RETURN_IF_FAILED(QueryService(m_services, service::TargetStoreWrite, store));
        return KZ_CreatePropertySet(m_services, store.Get(), properties);
    }
    HRESULT KZ_CALL GetConfiguration(BSTR kind, BSTR store, BSTR name, IDispatch** configuration) override
    {
        if (!configuration)
            return E_POINTER;
        *configuration = nullptr;
        const bool local = EqualsNoCase(BstrView(store), kLocalStore);
        const Key kinds = StoreOf(m_services, store).Create(BstrView(kind));
        if (!kinds)
            return E_FAIL;
        const std::wstring configurationName(BstrView(name));
        Key key = kinds.Open(configurationName, KEY_ALL_ACCESS);
        if (!key) {
            key = kinds.Create(configurationName);
            if (!key)
                return E_FAIL;
            const std::wstring order = kinds.Text(kOrder).value_or(L"");
            if (const HRESULT written =
                    kinds.SetText(kOrder, order.empty() ? configurationName : order + L"," + configurationName);
                FAILED(written)) {
                kinds.DeleteKey(configurationName);
                return written;
            }
        }
        const Key user =
            local ? key
                  : StoreOf(m_services, MakeBstr(kLocalStore).get()).Create(BstrView(kind)).Create(configurationName);
        ComPtr<IGSConfiguration> made;
        KZ_RETURN_IF_FAILED(CreateWebConfiguration(m_services, key.Get(), user.Get(), made.GetAddressOf()));
        return made.CopyTo(reinterpret_cast<IGSConfiguration**>(configuration));
    }
    HRESULT KZ_CALL RemoveConfiguration(BSTR kind, BSTR store, BSTR name) override
    {
        const bool local = EqualsNoCase(BstrView(store), kLocalStore);
        const HRESULT removed = Remove(StoreOf(m_services, store), BstrView(kind), BstrView(name));
        if (local)
            return removed;
        // The user's own values of a configuration of the target file go with it; the user's list is his.
        const Key userKinds = StoreOf(m_services, MakeBstr(kLocalStore).get()).Open(BstrView(kind), KEY_ALL_ACCESS);
        const HRESULT alsoLocal =
            userKinds ? userKinds.DeleteKey(BstrView(name)) : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        return FAILED(removed) ? removed : alsoLocal;
    }
    HRESULT KZ_CALL AddFile(BSTR path, IUnknown* source, ITargetObject** object) override
    {
        if (object)
            *object = nullptr;
        // The source must be readable before the file it is written to is emptied.
        const auto from = QueryAs<IStream>(source);
        if (!from)
            return E_INVALIDARG;
        KZStringPtr rootText;
        KZ_RETURN_IF_FAILED(m_outer->GetRoot(rootText.Out()));
        const std::wstring root = rootText.ToString();
        const std::wstring file = BelowRoot(root, BstrView(path));
        if (StartsWithSeparator(BstrView(path)))
            CreateFolder(FolderOf(file));
        {
            const UniqueHandle created(AdoptFile(
                CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr)));
            if (!created)
                return E_ACCESSDENIED;
        }
        ComPtr<ITargetObject> added;
        KZ_RETURN_IF_FAILED(CreateWebTargetObject(m_services, this, root, file, added.GetAddressOf()));
        ComPtr<IStream> to;
        KZ_RETURN_IF_FAILED(added->OpenStream(STGM_WRITE, to.GetAddressOf()));
        LARGE_INTEGER zero{};
        ULARGE_INTEGER position{}, everything{};
        everything.QuadPart = ~0ULL;
        from->Seek(zero, STREAM_SEEK_CUR, &position);
        from->Seek(zero, STREAM_SEEK_SET, nullptr);
        const HRESULT copied = from->CopyTo(to.Get(), everything, nullptr, nullptr);
        LARGE_INTEGER back{};
        back.QuadPart = static_cast<LONGLONG>(position.QuadPart);
        from->Seek(back, STREAM_SEEK_SET, nullptr);
        KZ_RETURN_IF_FAILED(copied);
        KZ_RETURN_IF_FAILED(to->Commit(STGC_DEFAULT));
        if (const auto events = FindService<ISelectionService>(m_services, service::WorkspaceEvents))
            Publish(*events.Get(), nullptr, event::WorkspaceChanged);
        if (object)
            *object = added.Detach();
        return S_OK;
    }
    HRESULT KZ_CALL GetObject(BSTR path, ITargetObject** object) override
    {
        const std::wstring root = RootOf(m_outer);
        return CreateWebTargetObject(m_services, this, root, BelowRoot(root, BstrView(path)), object);
    }
    HRESULT KZ_CALL FileExists(BSTR path, long* belowRoot) override
    {
        KZStringPtr rootText;
        if (FAILED(m_outer->GetRoot(rootText.Out())))
            return E_FAIL;
        const std::wstring root = rootText.ToString();
        const std::wstring file = BelowRoot(root, BstrView(path));
        if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
            return S_FALSE;
        if (belowRoot && !StartsWithSeparator(BstrView(path))) {
            *belowRoot = file.size() > root.size() && StartsWithNoCase(file, root)
                         && (file[root.size()] == L'\\' || file[root.size()] == L'/');
        }
        return S_OK;
    }
    HRESULT KZ_CALL GetIcon(IPicture** icon) override
    {
        if (!icon)
            return E_INVALIDARG;
        *icon = nullptr;
        int image = -1;
        const auto ui = QueryAs<IKZ_TargetUI>(m_outer);
        if (!ui || FAILED(ui->GetIconIndex(&image)))
            return E_FAIL;
        return PluginPictureFromImage(m_services, icon, image, PictureTrace::Traced);
    }

private:
    static HRESULT Remove(const Key& store, std::wstring_view kind, std::wstring_view name)
    {
        const Key kinds = store.Open(kind, KEY_ALL_ACCESS);
        if (!kinds)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        const HRESULT deleted = kinds.DeleteKey(name);
        std::vector<std::wstring> names = Split(kinds.Text(kOrder).value_or(L""), L',');
        if (const auto found =
                std::ranges::find_if(names, [&](const std::wstring& listed) { return EqualsNoCase(listed, name); });
            found != names.end())
            names.erase(found);
        const HRESULT written = kinds.SetText(kOrder, Join(names, L","));
        return FAILED(deleted) ? deleted : written;
    }

    IKZ_WebTarget* m_outer;
    IKZ_ServiceTable* m_services = nullptr;
};

void WebTargetAutomationDeleter::operator()(CGS_Target* automation) const
{
    delete automation;
}

WebTargetAutomationPtr CreateWebTargetAutomation(IKZ_WebTarget* outer)
{
    return WebTargetAutomationPtr(new (std::nothrow) CGS_Target(outer));
}

void SetAutomationServices(CGS_Target& automation, IKZ_ServiceTable* services)
{
    automation.SetServices(services);
}

ITarget* AutomationInterface(CGS_Target& automation)
{
    return &automation;
}

HRESULT CreateWebFileEnumerator(IKZ_ServiceTable* services, ITarget* owner, const std::wstring& root,
                                IEnumTargetObjects* selection, IEnumTargetObjects** files)
{
    if (!files)
        return E_POINTER;
    *files = new (std::nothrow) WebFiles(services, owner, root, selection);
    return *files ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateWebTargetObject(IKZ_ServiceTable* services, ITarget* owner, const std::wstring& root,
                              const std::wstring& path, ITargetObject** object)
{
    if (!object)
        return E_POINTER;
    *object = new (std::nothrow) CGS_TargetObject(services, owner, root, path);
    return *object ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateWebConfiguration(IKZ_ServiceTable* services, IKZ_Key* key, IKZ_Key* userKey,
                               IGSConfiguration** configuration)
{
    if (!configuration)
        return E_POINTER;
    *configuration = nullptr;
    ComPtr<IPropertySet> own, user;
    KZ_RETURN_IF_FAILED(KZ_CreatePropertySet(services, key, own.GetAddressOf()));
    KZ_RETURN_IF_FAILED(KZ_CreatePropertySet(services, userKey, user.GetAddressOf()));
    *configuration = new (std::nothrow) CGS_Configuration(std::move(own), std::move(user));
    return *configuration ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
