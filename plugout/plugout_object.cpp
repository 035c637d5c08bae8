// Connecting to the host, the hooks' idle request, and the sheets that the host's document windows hold.

#include "plugout/plugout_object.h"

#include "kz/devservices/application.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/hosted.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/target.h"
#include "kz/shell/tools.h"
#include "plugout/objects.h"
#include "plugout/resource_ids.h"
#include "plugout/syntax_view.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz::plugout {
namespace {

// Where the SQL painter fires its request for the host's dialog.
constexpr GUID kSelectionService = MakeGuid("{3C96DA2C-2F97-4B9D-8DCA-71EFDC53DEB5}");
// What a wizard finds of the server while it runs.
constexpr GUID kWizardCaller = MakeGuid("{9DBD3AA2-312D-41A2-97E9-397409AC88A5}");
constexpr EventCode kShowSqlDialog = 0x70000100;
constexpr wchar_t kSyntaxSheet[] = L"k60_rvsyntax_sheet";
constexpr wchar_t kDatabaseUrl[] = L"database://";

HWND WindowOf(int handle)
{
    // Handles are 32 bits wide in every build; sign extension gives the system's handle back.
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(handle));
}

void Register(tagThis* context, REFGUID id, IUnknown* service)
{
    // A host property that gives nothing registers nothing.
    if (service)
        context->services->Register(id, service);
}

template <typename Interface>
ComPtr<Interface> HostProperty(IKZVSX_ShellCallBack* callback,
                               HRESULT (STDMETHODCALLTYPE IKZVSX_ShellCallBack::*property)(Interface**))
{
    ComPtr<Interface> value;
    if (callback)
        (callback->*property)(value.GetAddressOf());
    return value;
}

// The shell answers a painter's work window; the host holds the sheet around it.
HWND SheetAround(HWND window)
{
    return !KZ_GetSheet(window) && KZ_GetSheet(GetParent(window)) ? GetParent(window) : window;
}

ComPtr<IKZVSX_SheetWindow> NewSheetObject(tagThis* context, HWND sheet)
{
    ComPtr<IKZVSX_SheetWindow> object;
    if (FAILED(CreateSheetWindow(IID_IKZVSX_SheetWindow, reinterpret_cast<void**>(object.GetAddressOf()))))
        return nullptr;
    object->Init(context, sheet);
    return object;
}

// The database painter comes with the sign-on library of another product; this one's has no painter in it.
bool DatabasePainterInstalled()
{
    const HMODULE signOn = GetModuleHandleW(L"kzdts170.dll");
    return signOn && GetProcAddress(signOn, "PDT_Create");
}

} // namespace

HRESULT CreatePlugOut(REFIID id, void** object, IUnknown* outer)
{
    return MakeObject<PlugOut>(outer, id, object);
}

PlugOut::~PlugOut()
{
    if (m_connected)
        TearDown();
}

void* PlugOut::OtherInterface(REFIID id)
{
    if (id == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(this);
    if (id == IID_IKZ_Subscriber)
        return static_cast<IKZ_Subscriber*>(this);
    if (id == IID_IKZ_IdleRequest)
        return static_cast<IKZ_IdleRequest*>(this);
    return nullptr;
}

HRESULT PlugOut::Connect(IKZVSX_ShellCallBack* callback, int topWindow)
{
    if (m_connected)
        return S_OK;
    m_connected = true;
    m_callback = callback;
    LONG reporting = 0;
    if (callback)
        callback->get_IsNexmire(&reporting);

    m_context = KZVSX_Start(WindowOf(topWindow), reporting != 0);
    ComPtr<ISelectionService> selection;
    if (!m_context || FAILED(dev_CreateSelectionService(selection.GetAddressOf())) || !selection) {
        // A failed start is undone, so that the next Connect starts afresh.
        TearDown();
        return E_FAIL;
    }
    m_frame = m_context->hwndFrame;
    m_context->services->Register(kSelectionService, selection.Get());
    selection->Subscribe(this);
    RegisterServices(callback);

    OpenHostApplication();
    const auto idle = FindService<IKZ_IdleService>(m_context->services);
    if (idle)
        idle->Subscribe(this);
    InstallHooks(idle.Get());
    return S_OK;
}

void PlugOut::OpenHostApplication()
{
    const auto libraries = FindService<IKZVSX_LibraryManager>(m_context->services, IID_IKZVSX_LibraryManager);
    Bstr target;
    Bstr application;
    Bstr applicationLibrary;
    SAFEARRAY* list = nullptr;
    if (!libraries || FAILED(libraries->GetCurrentTarget(target.Out())) || target.Empty()
        || FAILED(libraries->GetTargetInfo(target.Get(), application.Out(), applicationLibrary.Out(), &list)))
        return;
    std::wstring searchList;
    for (const std::wstring& library : StringsOf(list))
        searchList += (searchList.empty() ? L"" : L";") + library;
    SafeArrayDestroy(list);
    m_hostApplication = {application.Text(), applicationLibrary.Text()};
    if (!application.Empty() && !applicationLibrary.Empty())
        dev_ApplicationOpen(m_context, application.Text().c_str(), applicationLibrary.Text().c_str(),
                            searchList.empty() ? nullptr : searchList.c_str(), TRUE, Migration::Refuse);
}

void PlugOut::RegisterServices(IKZVSX_ShellCallBack* callback)
{
    Register(m_context, IID_IKZVSX_PlugOut, static_cast<IKZVSX_PlugOut*>(this));
    Register(m_context, IID_IKZVSX_ShellCallBack, callback);
    Register(m_context, IID_IKZVSX_LibraryManager,
             HostProperty<IKZVSX_LibraryManager>(callback, &IKZVSX_ShellCallBack::get_LibraryManager).Get());
    Register(m_context, IID_IKZVSX_RavelinManager,
             HostProperty<IKZVSX_RavelinManager>(callback, &IKZVSX_ShellCallBack::get_RavelinManager).Get());

    ComPtr<IKZVSX_Dialogs> dialogs;
    if (SUCCEEDED(CreateDialogs(IID_IKZVSX_Dialogs, reinterpret_cast<void**>(dialogs.GetAddressOf())))) {
        BindDialogs(dialogs.Get(), m_context);
        Register(m_context, IID_IKZVSX_Dialogs, dialogs.Get());
    }
    ComPtr<IKZVSX_DBAccess> access;
    if (SUCCEEDED(CreateDBAccess(IID_IKZVSX_DBAccess, reinterpret_cast<void**>(access.GetAddressOf()))))
        Register(m_context, IID_IKZVSX_DBAccess, access.Get());
}

HRESULT PlugOut::Disconnect()
{
    // The context's table holds this object; it must outlive its own revocation.
    const ComPtr<IKZVSX_PlugOut> keepAlive(this);
    TearDown();
    return S_OK;
}

void PlugOut::TearDown()
{
    RemoveHooks();
    if (tagThis* context = std::exchange(m_context, nullptr)) {
        if (const auto idle = FindService<IKZ_IdleService>(context->services))
            idle->Unsubscribe(this);
        if (const auto selection = FindService<ISelectionService>(context->services, kSelectionService))
            selection->Unsubscribe(this);
        ReleaseSecondaries(true);
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);
        KZVSX_Stop(context);
    }
    m_frame = nullptr;
    m_hostApplication = {};
    m_callback = nullptr;
    m_connected = false;
}

void PlugOut::ReleaseSecondaries(bool all)
{
    std::erase_if(m_secondaries, [all](const std::pair<tagThis*, HWND>& each) {
        auto [context, sheet] = each;
        if (!all && IsWindow(sheet))
            return false;
        if (IsWindow(sheet))
            DestroyWindow(sheet);
        // The session and the connection are the main block's, lent for the sheet's life.
        context->session = nullptr;
        context->compiler = nullptr;
        context->windowHost = nullptr;
        context->transaction = nullptr;
        context->appRecord = nullptr;
        KZ_FreeSecondaryKZThis(context);
        return true;
    });
}

HRESULT PlugOut::OpenWindow(int parentWindow, BSTR url, IKZVSX_SheetWindow** window)
{
    if (!window)
        return E_POINTER;
    *window = nullptr;
    if (!m_context)
        return E_UNEXPECTED;
    if (!url)
        return E_INVALIDARG;
    ReleaseSecondaries(false);
    const HWND parent = WindowOf(parentWindow);
    if (!wcsstr(url, kDatabaseUrl))
        return OpenInSecondary(parent, url, window);

    m_context->hwndFrame = parent;
    HWND sheet = nullptr;
    HRESULT result = KZ_OpenWindow(m_context, url, &sheet);
    sheet = SheetAround(sheet);
    if (SUCCEEDED(result)) {
        auto object = NewSheetObject(m_context, sheet);
        result = object ? S_OK : E_OUTOFMEMORY;
        *window = object.Detach();
    }
    // The host's window was lent for the call only.
    m_context->hwndFrame = m_frame;
    m_context->hwndActiveSheet = m_frame;
    return SUCCEEDED(result) ? result : ReportOpenFailure(result, url);
}

HRESULT PlugOut::ReportOpenFailure(HRESULT result, BSTR url) const
{
    const std::wstring what = TextOf(url);
    const auto& [application, library] = m_hostApplication;
    std::wstring text;
    if (wcsstr(url, kDatabaseUrl) && !DatabasePainterInstalled())
        text = FormatText(text::NoDatabasePainter, what);
    else if (m_context->appRecord)
        text = FormatText(text::NothingOpened, what);
    else if (application.empty() || library.empty())
        text = FormatText(text::NoApplication, what);
    else
        text = FormatText(text::ApplicationNotOpened, what, application, library);
    return ReportError(result, IID_IKZVSX_PlugOut, text);
}

HRESULT PlugOut::OpenInSecondary(HWND parent, BSTR url, IKZVSX_SheetWindow** window)
{
    tagThis* secondary = KZ_CreateSecondaryKZThis(m_context);
    secondary->transaction = m_context->transaction;
    secondary->session = m_context->session;
    // A painter compiles what it saves.
    secondary->compiler = m_context->compiler;
    secondary->windowHost = m_context->windowHost;
    secondary->appRecord = m_context->appRecord;
    secondary->services->Register(service::RootContext, secondary);
    secondary->hwndFrame = parent;

    HWND sheet = nullptr;
    HRESULT result = KZ_OpenWindow(secondary, url, &sheet);
    sheet = SheetAround(sheet);
    m_secondaries.emplace_back(secondary, sheet);
    if (SUCCEEDED(result)) {
        auto object = NewSheetObject(secondary, sheet);
        result = object ? S_OK : E_OUTOFMEMORY;
        *window = object.Detach();
        secondary->hwndFrame = sheet;
        secondary->hwndActiveSheet = sheet;
    }
    ReleaseSecondaries(false);
    return SUCCEEDED(result) ? result : ReportOpenFailure(result, url);
}

HRESULT PlugOut::RunWizard(int parentWindow, BSTR name, int* rc)
{
    if (!m_context)
        return E_UNEXPECTED;
    // The wizard's windows belong to the host's window, which stays the frame after it.
    m_context->hwndFrame = WindowOf(parentWindow);
    const auto automation = FindService<IKZ_DevApp>(m_context->services);
    if (!automation)
        return S_OK;
    const KZStringPtr wizard(TextOf(name).c_str());
    HRESULT result = S_OK;
    if (EqualsNoCase(TextOf(name), kSyntaxSheet)) {
        // The server's own view: the shell's automation has no window of that name.
        result = CreateSyntaxView(WindowOf(parentWindow)) ? S_OK : E_FAIL;
        if (rc)
            *rc = 0;
    } else {
        m_context->services->Register(kWizardCaller, static_cast<IKZVSX_PlugOut*>(this));
        int answer = 0;
        result = automation->DoDialog(wizard, &answer);
        m_context->services->Revoke(kWizardCaller);
        if (rc)
            *rc = answer;
    }
    return result;
}

HRESULT PlugOut::Exec(ULONG command)
{
    if (!m_frame)
        return E_UNEXPECTED;
    SendMessageW(m_frame, WM_COMMAND, command, 0);
    return S_OK;
}

HRESULT PlugOut::Notify(EventCode code, void* data, LONG*)
{
    if (code != kShowSqlDialog || !m_context)
        return S_OK;
    const HWND sheet = static_cast<HWND>(data);
    tagThis* sheetContext = nullptr;
    SendMessageW(sheet, msg::HostGetContext, 0, reinterpret_cast<LPARAM>(&sheetContext));
    if (!sheetContext)
        sheetContext = m_context;
    // The sheet's own block lends its window fields to the dialog, and gets them back.
    const HWND frame = std::exchange(sheetContext->hwndFrame, sheet);
    const HWND active = std::exchange(sheetContext->hwndActiveSheet, sheet);
    if (const auto object = NewSheetObject(sheetContext, sheet)) {
        object->InitMenu();
        if (m_callback)
            m_callback->InvokeSQLDlg(object.Get(), static_cast<int>(reinterpret_cast<INT_PTR>(sheet)));
    }
    sheetContext->hwndFrame = frame;
    sheetContext->hwndActiveSheet = active;
    return S_OK;
}

HRESULT PlugOut::OnIdle(UINT)
{
    if (TakeRefreshRequest() && m_callback)
        m_callback->RefreshCommands();
    return S_OK;
}

} // namespace kz::plugout
