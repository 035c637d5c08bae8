// The environment as a whole, as plug-ins see it, and the events that it tells their sinks.

#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/devservices/idle.h"
#include "kz/devservices/selection.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/session.h"
#include "kz/shell/docking.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/event_point.h"
#include "shell/plugins/event_source.h"
#include "shell/plugins/plugin_objects.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

#include <olectl.h>

#include <functional>
#include <optional>
#include <vector>

namespace kz {
namespace {

// Font changes come from the option pages with the new font.
constexpr EventCode kFontChanged = 0x70000060;
// The library manager's service, which answers source-control states; nothing registers it yet.
constexpr GUID kLibraryManagerService = MakeGuid("{6F7E5E30-990A-11D3-9DA2-00104BA05EBE}");

class CKZP_ApplicationService;
// The service that the shell handed to the host, while it is advised.
CKZP_ApplicationService* g_advised = nullptr;

using ApplicationPoint = EventPoint<IKZPApplicationEvents>;

std::wstring PathOfBstr(BSTR text)
{
    return std::wstring(BstrView(text));
}

// The context of the workspace's target with that file, else the shell's.
tagThis* ContextForTarget(IKZ_ServiceTable* services, const std::wstring& targetPath, tagThis* root)
{
    ComPtr<IKZ_Target> target;
    if (const auto workspace = FindService<IKZ_Workspace>(services);
        workspace && !targetPath.empty() && SUCCEEDED(workspace->FindTarget(KZStringPtr(targetPath), &target))) {
        if (tagThis* context = ContextOf(target.Get()))
            return context;
    }
    return root;
}

// The entry that the sheet's link names; none without a link.
std::optional<std::wstring> EntryKeyOf(const tagLibEntry& entry)
{
    const auto keys = entry.argument ? ParseUrl(entry.argument) : std::nullopt;
    if (keys) {
        if (const auto found = keys->find(L"entry"); found != keys->end())
            return found->second;
    }
    return std::nullopt;
}

// An exported source is a copy of what stays in the library: it is written in place, without the flush that
// replacing a file of the user's takes, and a file that could not be written whole is removed again.
HRESULT WriteExportedFile(const std::wstring& path, const std::string& bytes)
{
    UniqueHandle file(
        AdoptFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file)
        return HRESULT_FROM_WIN32(GetLastError());
    DWORD written = 0;
    if (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size())
        return S_OK;
    const HRESULT failed = HRESULT_FROM_WIN32(GetLastError());
    file.reset();
    DeleteFileW(path.c_str());
    return FAILED(failed) ? failed : E_FAIL;
}

// An entry name that would reach outside the folder when it becomes a file name.
bool IsPlainFileName(std::wstring_view name)
{
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos && name != L"." && name != L"..";
}

class CKZP_ApplicationService final : public EventSource<IKZPApplicationService, plugin::LibraryId> {
public:
    explicit CKZP_ApplicationService(IKZ_ServiceTable* services) : EventSource(services) {}

    HRESULT KZ_CALL GetTitle(BSTR* title) override { return ApplicationTitle(m_services.Get(), title); }
    HRESULT KZ_CALL GetFrameWindow(IOleWindow** window) override
    {
        const tagThis* context = Root();
        return KZ_CreatePluginOleWindow(m_services.Get(), context ? context->hwndFrame : nullptr, window);
    }
    HRESULT KZ_CALL GetFont(LONG_PTR* font) override { return ApplicationFont(m_services.Get(), font); }
    HRESULT KZ_CALL OpenURL(BSTR url) override { return OpenApplicationUrl(m_services.Get(), url); }
    HRESULT KZ_CALL GetSettings(IKZPPropertySet** settings) override
    {
        if (!settings)
            return E_POINTER;
        *settings = nullptr;
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), service::UserKey, key));
        return KZ_CreatePluginPropertySet(m_services.Get(), key.Get(), settings);
    }
    HRESULT KZ_CALL ToggleToolWindow(long dockId) override
    {
        ComPtr<IKZ_Dock> dock;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), dock));
        return dock->Toggle(dockId);
    }
    HRESULT KZ_CALL GetToolWindow(long dockId, LONG_PTR* window) override
    {
        if (!window)
            return E_POINTER;
        ComPtr<IKZ_Dock> dock;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), dock));
        HWND pane = nullptr;
        const HRESULT result = dock->GetDockedWindow(dockId, &pane);
        *window = reinterpret_cast<LONG_PTR>(pane);
        return result;
    }
    HRESULT KZ_CALL FindPluginSheet(BSTR name, BSTR entry, LONG_PTR* window) override
    {
        return FirstSheet(window, [&](const tagLibEntry& shown) {
            return shown.painterCommand == cmd::PluginPainter && BstrView(name) == shown.library
                   && EntryKeyOf(shown) == BstrView(entry);
        });
    }
    HRESULT KZ_CALL ClosePluginSheets(BSTR name) override
    {
        return VisitSheets([&](HWND sheet, const tagLibEntry& shown) {
            if (shown.painterCommand == cmd::PluginPainter && BstrView(name) == shown.library)
                PostMessageW(sheet, WM_CLOSE, 0, 0);
            return true;
        });
    }
    HRESULT KZ_CALL ShowHelp(long topic) override
    {
        if (tagThis* context = Root())
            KZ_HelpForDialogEx(context, static_cast<UINT>(topic));
        return S_OK;
    }
    HRESULT KZ_CALL ImportApplication(BSTR targetPath, BSTR libraryPath, BSTR sourceEntry, BSTR application,
                                      BSTR source) override;
    HRESULT KZ_CALL CheckRavelinSyntax(BSTR source, BSTR* error) override;
    HRESULT KZ_CALL GetSourceControlStatus(BSTR, BSTR, BSTR, long* status) override
    {
        if (!status)
            return E_POINTER;
        // The status comes from the library manager; without it there is none to give.
        ComPtr<IUnknown> manager;
        return QueryService(m_services.Get(), kLibraryManagerService, manager);
    }
    HRESULT KZ_CALL MakeRelativePath(BSTR path, BSTR baseFile, BSTR* relative) override
    {
        return ToBstr(MakeRelative(PathOfBstr(path), FolderOf(BstrView(baseFile))), relative);
    }
    HRESULT KZ_CALL ExportLibrarySources(BSTR targetPath, BSTR libraryPath, BSTR folder) override;
    HRESULT KZ_CALL GetDatabasePainterWindow(LONG_PTR* window) override
    {
        return FirstSheet(window,
                          [](const tagLibEntry& shown) { return shown.painterCommand == cmd::DatabasePainter; });
    }
    HRESULT KZ_CALL GetTableNames(long* count, BSTR** names) override;

    // IConnectionPointContainer
    HRESULT KZ_CALL EnumConnectionPoints(IEnumConnectionPoints** points) override
    {
        std::vector<ComPtr<IConnectionPoint>> all;
        if (m_point)
            all.emplace_back(m_point.Get());
        return CreateCom<PointEnumerator>(points, std::move(all));
    }
    HRESULT KZ_CALL FindConnectionPoint(REFIID id, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (!m_point || id != __uuidof(IKZPApplicationEvents))
            return CONNECT_E_NOCONNECTION;
        return m_point.CopyTo(point);
    }

    // IKZ_IdleRequest
    HRESULT KZ_CALL OnIdle(UINT) override
    {
        if (m_point)
            m_point->Fire([](IKZPApplicationEvents* sink) { return sink->OnIdle(0); });
        return S_OK;
    }

    HRESULT Advise()
    {
        if (!m_point)
            *m_point.GetAddressOf() = new ApplicationPoint(this);
        g_advised = this;
        return StartEvents();
    }
    void Unadvise()
    {
        if (g_advised == this)
            g_advised = nullptr;
        StopEvents();
    }

    void FireObjectSaved(BSTR url) const
    {
        if (m_point)
            m_point->Fire([url](IKZPApplicationEvents* sink) { return sink->OnObjectSaved(url); });
    }

private:
    // Font changes; saved objects are told by the shell's plug-in notice, with the source type.
    void OnShellEvent(EventCode code, void* data) override
    {
        if (code == kFontChanged && m_point) {
            const auto font = reinterpret_cast<LONG_PTR>(data);
            m_point->Fire([font](IKZPApplicationEvents* sink) { return sink->OnFontChanged(font); });
        }
    }

    ~CKZP_ApplicationService() override
    {
        Unadvise();
        if (m_point)
            m_point->Orphan();
    }

    tagThis* Root() const { return RootContextOf(m_services.Get()); }

    // The frame's sheets, for as long as the visit asks for the next; E_FAIL where the frame has no client area.
    HRESULT VisitSheets(const std::function<bool(HWND, const tagLibEntry&)>& visit) const
    {
        const tagThis* context = Root();
        if (!context || !context->hwndClient)
            return E_FAIL;
        ForEachSheet(context, visit);
        return S_OK;
    }

    // The window of the first sheet that matches; where none does, the window is left as it was.
    HRESULT FirstSheet(LONG_PTR* window, const std::function<bool(const tagLibEntry&)>& matches) const
    {
        if (!window)
            return E_POINTER;
        return VisitSheets([&](HWND sheet, const tagLibEntry& shown) {
            if (!matches(shown))
                return true;
            *window = reinterpret_cast<LONG_PTR>(sheet);
            return false;
        });
    }

    ComPtr<ApplicationPoint> m_point;
};

HRESULT CKZP_ApplicationService::ImportApplication(BSTR targetPath, BSTR libraryPath, BSTR sourceEntry,
                                                   BSTR application, BSTR source)
{
    const std::wstring library = PathOfBstr(libraryPath);
    const std::wstring entry = PathOfBstr(sourceEntry);
    const std::wstring name = PathOfBstr(application);
    const size_t dot = entry.find(L'.');
    if (dot == std::wstring::npos || entry.substr(dot) != L".sra" || library.empty() || name.empty())
        return E_FAIL;
    tagThis* context = ContextForTarget(m_services.Get(), PathOfBstr(targetPath), Root());
    if (!context)
        return E_FAIL;
    if (!FileExists(library) && shr_LibCreate(nullptr, library.c_str(), nullptr) != LibStatus::Ok)
        return E_FAIL;
    {
        Library file(library, LibMode::Write);
        if (!file || file.WriteSource(entry, BstrView(source)) != LibStatus::Ok)
            return E_FAIL;
        // What the application's name stood for before goes only once its new source is written.
        if (!EqualsNoCase(name, entry) && file.Has(name))
            file.Delete(name);
        if (file.Commit() != LibStatus::Ok)
            return E_FAIL;
    }
    RuntimeSession* session = vm_BatchSessionCreate(nullptr, context->heap, nullptr);
    if (!session)
        return E_FAIL;
    const wchar_t* libraries[] = {library.c_str()};
    vm_LibListSet(session, libraries, 1);
    const bool loaded = vm_ApplicationSet(session, library.c_str(), name.c_str());
    vm_SessionEnd(session);
    return loaded ? S_OK : E_FAIL;
}

HRESULT CKZP_ApplicationService::CheckRavelinSyntax(BSTR source, BSTR* error)
{
    if (!error)
        return E_POINTER;
    static const HMODULE s_engine = LoadProductLibrary(L"kzrve170.dll");
    auto* create = FindExport<decltype(rve_ObjectCreate)>(s_engine, "rve_ObjectCreate");
    auto* destroy = FindExport<decltype(rve_ObjectDestroy)>(s_engine, "rve_ObjectDestroy");
    if (!create || !destroy)
        return ToBstr(L"The Ravelin engine (kzrve170.dll) is not installed.", error) == S_OK ? E_FAIL : E_OUTOFMEMORY;
    wchar_t message[256] = L"";
    if (RavelinObject* object = create(std::wstring(BstrView(source)).c_str(), message, 256)) {
        destroy(object);
        return S_OK;
    }
    message[std::size(message) - 1] = L'\0';
    return ToBstr(message, error) == S_OK ? E_FAIL : E_OUTOFMEMORY;
}

HRESULT CKZP_ApplicationService::ExportLibrarySources(BSTR targetPath, BSTR libraryPath, BSTR folder)
{
    // A target or a library that is not there has nothing to export: the call ends quietly, writing nothing.
    const auto workspace = FindService<IKZ_Workspace>(m_services.Get());
    ComPtr<IKZ_Target> target;
    ComPtr<IKZ_ServiceTable> targetServices;
    if (!workspace || FAILED(workspace->FindTarget(KZStringPtr(BstrView(targetPath)), target.GetAddressOf()))
        || FAILED(target->GetServiceContainer(targetServices.GetAddressOf())))
        return S_OK;
    const std::wstring library = PathOfBstr(libraryPath);
    ComPtr<IKZPTargetObject> object;
    if (FAILED(KZP_CreateTargetObject(targetServices.Get(), target.Get(), KZStringPtr(library), object.GetAddressOf())))
        return S_OK;
    const Library file(library, LibMode::Read);
    if (!file)
        return S_OK;
    ComPtr<IKZPEnumKZObjects> entries;
    KZ_RETURN_IF_FAILED(object->GetObjects(entries.GetAddressOf()));
    const std::wstring prefix(BstrView(folder));
    HRESULT result = S_OK;
    ComPtr<IKZPKZObject> entry;
    while (entries->Next(entry.ReleaseAndGetAddressOf()) == S_OK) {
        BSTR nameText = nullptr, typeText = nullptr;
        entry->GetName(&nameText);
        entry->GetType(&typeText);
        const UniqueBstr nameOwner(nameText), typeOwner(typeText);
        const std::wstring name(BstrView(nameText));
        const wchar_t* extension = SysStringLen(typeText) == 1 ? SourceExtensionOf(typeText[0]) : nullptr;
        if (!extension)
            continue;
        std::wstring sourceText;
        if (!IsPlainFileName(name) || file.ReadSource(name + extension, sourceText) != LibStatus::Ok) {
            result = E_FAIL;
            continue;
        }
        const int length = static_cast<int>(sourceText.size());
        std::string bytes(
            length ? WideCharToMultiByte(CP_ACP, 0, sourceText.data(), length, nullptr, 0, nullptr, nullptr) : 0, '\0');
        if (length)
            WideCharToMultiByte(CP_ACP, 0, sourceText.data(), length, bytes.data(), static_cast<int>(bytes.size()),
                                nullptr, nullptr);
        if (FAILED(WriteExportedFile(prefix + name + extension, bytes)))
            result = E_FAIL;
    }
    return result;
}

HRESULT CKZP_ApplicationService::GetTableNames(long* count, BSTR** names)
{
    if (!count || !names)
        return E_POINTER;
    const tagThis* context = Root();
    auto* request = context ? static_cast<db::tagDBRequest*>(context->transaction) : nullptr;
    if (!request)
        return S_OK;
    ItemList* tables = nullptr;
    if (db::shr_DbTableListLoad(&tables, request) != 0 || !tables)
        return E_FAIL;
    std::vector<const wchar_t*> kept;
    for (const ItemListNode* node = tables->first; node; node = node->next) {
        const auto* table = static_cast<const db::tagDBTableInfo*>(node->item);
        if (table && !table->isSystem)
            kept.push_back(table->name);
    }
    auto* block = static_cast<BSTR*>(CoTaskMemAlloc(kept.size() * sizeof(BSTR)));
    if (block) {
        for (size_t index = 0; index < kept.size(); ++index)
            block[index] = SysAllocString(kept[index]);
        *count = static_cast<long>(kept.size());
        *names = block;
    }
    db::shr_DbTableListFree(tables->heap, tables);
    return block || kept.empty() ? S_OK : E_OUTOFMEMORY;
}

} // namespace

HRESULT ApplicationTitle(IKZ_ServiceTable* services, BSTR* title)
{
    const tagThis* context = RootContextOf(services);
    return ToBstr(context && context->sheetBlock ? context->sheetBlock->title : L"", title);
}

HRESULT ApplicationFont(IKZ_ServiceTable* services, LONG_PTR* font)
{
    if (!font)
        return E_POINTER;
    tagThis* context = RootContextOf(services);
    *font = context ? reinterpret_cast<LONG_PTR>(KZ_UtilGetProfFont(context)) : 0;
    return S_OK;
}

HRESULT OpenApplicationUrl(IKZ_ServiceTable* services, BSTR url)
{
    if (!url)
        return E_INVALIDARG;
    tagThis* context = RootContextOf(services);
    if (const auto keys = ParseUrl(BstrView(url))) {
        if (const auto target = keys->find(L"target"); target != keys->end())
            context = ContextForTarget(services, target->second, context);
    }
    return context ? KZ_Hyperlink(context, url) : E_FAIL;
}

// The entries of the sheets that are plain MDI children, with their windows.
void ForEachSheet(const tagThis* context, const std::function<bool(HWND, const tagLibEntry&)>& visit)
{
    for (HWND child = GetWindow(context->hwndClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindow(child, GW_OWNER) || GetWindowLongPtrW(child, sizeof(LONG_PTR)) != 0)
            continue;
        tagLibEntry entry{};
        if (SendMessageW(child, msg::GetEntry, 0, reinterpret_cast<LPARAM>(&entry)) && !visit(child, entry))
            return;
    }
}

HRESULT CreatePluginApplicationService(IKZ_ServiceTable* services, IKZPApplicationService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CKZP_ApplicationService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

HRESULT AdvisePluginApplication(IKZPApplicationService* service)
{
    return service ? static_cast<CKZP_ApplicationService*>(service)->Advise() : E_POINTER;
}

void UnadvisePluginApplication()
{
    if (g_advised)
        g_advised->Unadvise();
}

bool PluginSinksAdvised()
{
    return g_advised != nullptr;
}

void NotifyPluginSinksObjectSaved(BSTR url)
{
    if (g_advised)
        g_advised->FireObjectSaved(url);
}

} // namespace kz
