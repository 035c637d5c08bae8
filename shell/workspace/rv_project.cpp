// The Ravelin builder project of the designer variant.

#include "kz/shell/rv_project.h"

#include "kz/devservices/application.h"
#include "kz/devservices/selection.h"
#include "kz/runtime/session.h"
#include "kz/shared/keys.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "shell/core/sheet.h"
#include "shell/workspace/object_keys.h"
#include "shell/workspace/open_sheets.h"
#include "shell/workspace/presentation.h"
#include "shell/workspace/texts.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kProjectKeys[] = L"RVProject";
constexpr GUID kProjectKeyWrite = MakeGuid("{00E541DB-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID kProjectKeyRead = MakeGuid("{00E541DA-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID kProjectStoreRead = MakeGuid("{00E541DC-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID kProjectStoreWrite = MakeGuid("{00E541DD-AF00-11D1-BB3E-000086095DDA}");
constexpr EventCode kProjectChanged = 0x70000067;
constexpr wchar_t kBuildDialog[] = L"w_rvd_buildkzd/0";

// One object serves both interfaces, so a caller holding the project reaches the name, title and
// dialogs through QueryAs. The constructor only looks services up; Read opens the file and starts
// the session, and Close gives back the store. The project does not register or revoke itself as a
// service: the functions at the end of the file do that around Read and Close.
class CKZ_RVProject final : public ComObject<IKZ_RVProject, IKZ_RVProjectUI> {
public:
    explicit CKZ_RVProject(IKZ_ServiceTable* services)
        : m_services(services),
          m_root(FindService<tagThis>(services, service::RootContext).Get()),
          m_events(FindService<ISelectionService>(services, service::WorkspaceEvents)),
          m_iconIndex(WorkspaceIcon(services))
    {
    }

    // Opens the project file as a key store and starts a session on the application it names. The
    // session's result is kept until the end, so the object keys are registered and
    // WorkspaceOpened goes out whatever that result is. Failing to open the file, by contrast,
    // returns at once with nothing registered.
    HRESULT Read(const std::wstring& path)
    {
        if (!m_root)
            return E_FAIL;
        m_path = FullPath(path);
        KZ_RETURN_IF_FAILED(shr_KeyFileOpen(m_path.c_str(), KEY_READ, m_store.Out()));
        m_services->Register(kProjectStoreRead, m_store.Get());
        m_services->Register(kProjectStoreWrite, m_store.Get());
        const std::wstring application = m_store.Text(L"appname").value_or(L"");
        // The library is stored relative to the project file: with C:\work\app.rvp and applib
        // "main.kzl", the session gets C:\work\main.kzl. A missing value reads as empty text.
        const std::wstring library = MakeAbsolute(m_store.Text(L"applib").value_or(L""), FolderOf(m_path));
        const HeapBlock<wchar_t> list(dev_LibListGet(m_root, library.c_str(), application.c_str()));
        const HRESULT result = KZ_SysCreateSession(m_root, application.c_str(), library.c_str(), list.get(), 0, TRUE);
        // Close leaves these two ids registered, so a previous project's keys are taken out here
        // before this one's go in.
        m_services->Revoke(kProjectKeyWrite);
        m_services->Revoke(kProjectKeyRead);
        ObjectKeys::Open(m_services.Get(), kProjectKeys, m_path)
            .Register(m_services.Get(), kProjectKeyWrite, kProjectKeyRead);
        Announce(event::WorkspaceOpened);
        return result;
    }

    // Refusal has to come before any teardown: the first sheet that may not close ends the call
    // with E_FAIL, while all sheets, the store and its services are still in place.
    HRESULT KZ_CALL Close() override
    {
        Save();
        const std::vector<HWND> sheets = ListSheets(m_root);
        for (HWND sheet : sheets) {
            BringWindowToTop(sheet);
            if (!MayClose(sheet))
                return E_FAIL;
        }
        KZ_ToDoListSave(m_services.Get());
        // FALSE, because each sheet has just been asked; TRUE would put the same question again
        // through QueryClose.
        CloseAll(FALSE);
        // Sent while the store is still registered, so that a handler can read from it. The ids go
        // next and the key last, so neither id outlives the open store.
        Announce(event::WorkspaceClosing);
        m_services->Revoke(kProjectStoreWrite);
        m_services->Revoke(kProjectStoreRead);
        m_store = Key();
        return S_OK;
    }
    HRESULT KZ_CALL Save() override
    {
        if (m_dirty && !m_path.empty())
            m_store.Flush();
        m_dirty = false;
        return S_OK;
    }
    HRESULT KZ_CALL GetPath(IKZ_String** path) override { return ReturnText(m_path, path); }
    HRESULT KZ_CALL GetServiceContainer(IKZ_ServiceTable** services) override
    {
        return HandOut(m_services.Get(), services);
    }
    HRESULT KZ_CALL Build() override { return dev_BuildTarget(m_root, TRUE, 0) ? S_OK : E_FAIL; }
    // Gives the session's libraries as one text with a semicolon after each, the last included:
    // a.kzl and b.kzl become "a.kzl;b.kzl;". Without a session the count stays 0 and the text is
    // empty.
    HRESULT KZ_CALL GetLibraryList(IKZ_String** paths) override
    {
        int count = 0;
        const wchar_t** libraries = m_root && m_root->session ? vm_LibListGet(m_root->session, &count) : nullptr;
        std::wstring list;
        for (int index = 0; index < count; ++index)
            list += std::wstring(libraries[index]) + L";";
        // The array came from the session's own allocator and has to go back to it; the paths were
        // copied into the list above.
        if (libraries)
            vm_MemFree(m_root->session, libraries);
        return ReturnText(list, paths);
    }
    HRESULT KZ_CALL QueryClose() override
    {
        for (HWND sheet : ListSheets(m_root)) {
            BringWindowToTop(sheet);
            if (!MayClose(sheet))
                return E_FAIL;
        }
        return S_OK;
    }
    HRESULT KZ_CALL CloseAll(BOOL query) override
    {
        // A refusal returns from here, before any sheet has been closed.
        if (query)
            KZ_RETURN_IF_FAILED(QueryClose());
        KZ_SheetCloseAll(m_root, TRUE);
        return S_OK;
    }
    HRESULT KZ_CALL NotifyChanged() override
    {
        Announce(kProjectChanged);
        return S_OK;
    }

    HRESULT KZ_CALL GetName(IKZ_String** name) override
    {
        return ReturnText(DisplayName(m_path, text::TemporaryProject), name);
    }
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override
    {
        return ReturnText(DisplayTitle(m_path, text::TemporaryProject), title);
    }
    HRESULT KZ_CALL GetIconIndex(int* index) override { return Answer(index, m_iconIndex); }
    HRESULT KZ_CALL ShowLibraryList() override
    {
        KZ_LibPropertySheet(m_root);
        return S_OK;
    }
    HRESULT KZ_CALL ShowBuildDialog() override
    {
        const auto automation = FindService<IKZ_DevApp>(m_services.Get());
        // Without the automation service no dialog appears, and that still counts as success.
        return automation ? automation->DoDialog(KZStringPtr(kBuildDialog), nullptr) : S_OK;
    }

private:
    void Announce(EventCode code) const
    {
        if (m_events)
            Publish(*m_events.Get(), nullptr, code);
    }

    ComPtr<IKZ_ServiceTable> m_services;
    // Borrowed from the service table; null when there is no root context, in which case Read
    // fails before it touches anything.
    tagThis* m_root;
    ComPtr<ISelectionService> m_events;
    Key m_store;
    std::wstring m_path;
    int m_iconIndex;
    bool m_dirty = false;
};

// The name belongs to the UI interface, so a project that does not offer it yields empty text.
std::wstring NameOf(IKZ_RVProject* project)
{
    KZStringPtr name;
    if (const auto ui = QueryAs<IKZ_RVProjectUI>(project))
        ui->GetName(name.Out());
    return name.ToString();
}

void ShowProject(tagThis* context, IKZ_RVProject* project, const std::wstring& path)
{
    KZ_SysSetCaption(nullptr, context, NameOf(project).c_str());
    KZ_AddRVProjectToRecentList(context, path.c_str());
    ResetFrameMenus(context);
}

// Returns 1, the failure value of OpenRVProject, so that a check there can report and leave in one
// statement.
int Refuse(tagThis* context, TextId text, const std::wstring& path, UINT icon)
{
    const std::wstring caption = LoadText(text::OpenRavelinProject);
    _KZ_UtilMsgBox(context, nullptr, caption.c_str(), MB_OK | icon, ThisModule(), text, path.c_str());
    return 1;
}

} // namespace

HRESULT KZ_OpenRVProject(IKZ_String* path, IKZ_ServiceTable* services, IKZ_RVProject** project)
{
    if (!project || !services)
        return E_POINTER;
    *project = nullptr;
    const auto made = MakeCom<CKZ_RVProject>(services);
    // Registered before Read, since Read announces WorkspaceOpened and a handler may look the
    // project up. A failed Read takes the registration back and leaves the caller's pointer null.
    services->Register(__uuidof(IKZ_RVProject), static_cast<IKZ_RVProject*>(made.Get()));
    const HRESULT result = made->Read(KZStringPtr(path).ToString());
    if (FAILED(result)) {
        services->Revoke(__uuidof(IKZ_RVProject));
        return result;
    }
    *project = made.Get();
    // The caller gets a reference of its own; the one in "made" ends with this function.
    made->AddRef();
    return result;
}

// Opens the path just as KZ_OpenRVProject does, then updates caption, recent list and menus.
// Without a root context that display step is skipped and the call still succeeds.
HRESULT KZ_NewRVProject(IKZ_String* path, IKZ_ServiceTable* services, IKZ_RVProject** project)
{
    KZ_RETURN_IF_FAILED(KZ_OpenRVProject(path, services, project));
    if (tagThis* context = FindService<tagThis>(services, service::RootContext).Get())
        ShowProject(context, *project, KZStringPtr(path).ToString());
    return S_OK;
}

// Returns 0 once the project is open and 1 for a refusal, a cancelled dialog or a failure. A null
// path asks the user for a file; an empty one does not, and passes both file checks.
int OpenRVProject(tagThis* context, const wchar_t* path)
{
    if (!context)
        return 1;
    std::wstring file = OrEmpty(path);
    if (path && !file.empty() && GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return Refuse(context, text::RavelinProjectMissing, file, MB_ICONWARNING);
    if (!path) {
        wchar_t chosen[MAX_PATH] = L"";
        const std::wstring title = LoadText(text::OpenRavelinProject);
        const std::wstring filter = LoadText(text::RavelinProjectFilter);
        if (!KZ_FileOpenDlg(context, context->hwndFrame, title.c_str(), L"rvp", filter.c_str(), chosen, nullptr, FALSE))
            return 1;
        file = chosen;
    }
    // Case does not matter, so App.RVP is accepted. The dialog's choice is tested too, as the user
    // can type another name there.
    if (!file.empty() && FindNoCase(file, L".rvp") == std::wstring::npos)
        return Refuse(context, text::NotARavelinProject, file, 0);
    // Reached only after the file checks, so a refused file leaves the open project alone. The old
    // project is revoked only once Close has succeeded; if a sheet refuses, it stays registered
    // and in use.
    if (const auto open = FindService<IKZ_RVProject>(context->services)) {
        if (FAILED(open->Close()))
            return 1;
        context->services->Revoke(__uuidof(IKZ_RVProject));
    }
    ComPtr<IKZ_RVProject> project;
    if (FAILED(KZ_OpenRVProject(KZStringPtr(file), context->services, &project)))
        return 1;
    ShowProject(context, project.Get(), file);
    return 0;
}

// Succeeds without an open project too, and then just clears the caption and resets the menus.
HRESULT KZ_SysCloseRVProject(tagThis* context)
{
    if (!context)
        return E_POINTER;
    if (const auto open = FindService<IKZ_RVProject>(context->services)) {
        // Revoked first, so that nothing run by Close finds a project that is going away. The
        // local pointer keeps the object alive meanwhile, and a refused Close puts the
        // registration back.
        context->services->Revoke(__uuidof(IKZ_RVProject));
        if (FAILED(open->Close())) {
            context->services->Register(__uuidof(IKZ_RVProject), open.Get());
            return E_FAIL;
        }
    }
    KZ_SysSetCaption(nullptr, context, L"");
    ResetFrameMenus(context);
    return S_OK;
}

} // namespace kz
