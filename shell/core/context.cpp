#include "kz/compiler/compiler.h"
#include "kz/database/signon.h"
#include "kz/devservices/application.h"
#include "kz/plugins/generic.h"
#include "kz/plugins/host.h"
#include "kz/runtime/run.h"
#include "kz/runtime/session.h"
#include "kz/shared/item_list.h"
#include "kz/shared/shell_site.h"
#include "kz/shared/tracing.h"
#include "kz/shell/host_resources.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/rv_project.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/startup.h"
#include "shell/core/texts.h"
#include "shell/toolwindows/tool_windows.h"
#include "shell/workspace/commands.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

struct CKZ_This final : tagThis {
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        const bool known = id == IID_IUnknown;
        *object = known ? this : nullptr;
        return known ? S_OK : E_NOINTERFACE;
    }
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
};

// Outlives the session when someone keeps it, and then answers null.
struct RuntimeSessionService final : ComObject<IKZ_RuntimeSession> {
    explicit RuntimeSessionService(RuntimeSession* runtime) : session(runtime) {}
    RuntimeSession* KZ_CALL GetSession() override { return session; }

    RuntimeSession* session;
};

std::vector<ComPtr<RuntimeSessionService>> g_sessionServices;

void RegisterSession(tagThis& context)
{
    auto service = MakeCom<RuntimeSessionService>(context.session);
    context.services->Register(IID_IKZ_RuntimeSession, service->Identity());
    g_sessionServices.push_back(std::move(service));
}

void RevokeSession(tagThis& context)
{
    const auto found =
        std::ranges::find(g_sessionServices, context.session, [](const auto& service) { return service->session; });
    if (found == g_sessionServices.end())
        return;
    (*found)->session = nullptr;
    if (const auto registered = FindService<IKZ_RuntimeSession>(context.services); registered.Get() == found->Get())
        context.services->Revoke(IID_IKZ_RuntimeSession);
    g_sessionServices.erase(found);
}

tagThis* g_root = nullptr;
std::vector<tagThis*> g_secondaries;

UINT CompilerOptions()
{
    return (SettingInt(L"DashesInIdentifiers", 1) ? compileroption::DashesInIdentifiers : 0)
           | (SettingInt(L"AndOrShortCircuiting", 0) ? compileroption::ShortCircuit : 0)
           | (SettingInt(L"RationalVarSearch", 0) ? compileroption::RationalVariableSearch : 0);
}

UINT RuntimeOptions(const tagThis& context)
{
    constexpr UINT kEditionBits = 0x3;
    constexpr int kEditionShift = 4;
    constexpr UINT kOutsideIde = 0x4;
    const UINT hostOptions =
        context.hostInstance ? _wtoi(LoadText(host_resource::OptionsText, context.hostInstance).c_str()) : 0;
    const UINT edition =
        context.InMode(mode::EclipseHosted) ? kEditionBits : hostOptions >> kEditionShift & kEditionBits;
    return edition | (context.InMode(mode::Standard) ? 0 : kOutsideIde);
}

// The variants ask for a library or project; the IDE asks for an application unless a workspace has its targets.
HRESULT AskForApplication(tagThis& context, HRESULT failure)
{
    // A block of a host without a frame of its own has nobody to ask.
    const HWND frame = context.hwndFrame;
    if (context.InMode(mode::Reporting)) {
        // Answered before the start-up goes on, so that what the command line opens finds the library.
        if (frame)
            SendMessageW(frame, WM_COMMAND, cmd::SelectLibrary, 0);
    } else if (context.InMode(mode::Designer)) {
        // A project that is being opened already names the application; it stays open without one.
        if (frame && !FindService<IKZ_RVProject>(context.services))
            PostMessageW(frame, WM_COMMAND, cmd::OpenProject, 0);
    } else if (OpenWorkspace(&context)) {
        return failure;
    } else if (frame) {
        PostMessageW(frame, WM_COMMAND, cmd::SelectLibrary, 0);
    }
    return S_OK;
}

} // namespace

tagThis* CreateRoot(UINT modeFlags)
{
    auto* context = new CKZ_This;
    context->resInstance = ThisModule();
    context->modeFlags = modeFlags;
    context->frameBlock = new tagFrameBlock{};
    shr_ServiceTableCreate(&context->services);
    context->sheetBlock = new tagSheetBlock{context->services, context->frameBlock, context};
    context->services->Register(IID_tagThis, context);
    context->services->Register(IID_RuntimeContext, context);
    context->services->Register(service::RootContext, context);
    return g_root = context;
}

void ReleaseServices(tagThis& context)
{
    context.services->RevokeAll();
    std::exchange(context.services, nullptr)->Release();
}

void EndSessions(tagThis& context)
{
    if (!context.session)
        return;
    TraceOptions* traceOptions = context.session->traceOptions;
    RevokeSession(context);
    if (context.compiler)
        cmp_SessionEnd(std::exchange(context.compiler, nullptr));
    vm_WindowHostDestroy(std::exchange(context.windowHost, nullptr));
    vm_SessionEnd(std::exchange(context.session, nullptr));
    shr_TraceOptsFree(traceOptions);
}

void FreeRoot(tagThis* context)
{
    if (context->frameBlock->smallIcon)
        DestroyIcon(context->frameBlock->smallIcon);
    shr_ListDestroy(context->frameBlock->hookedDialogs);
    delete context->frameBlock;
    delete context->sheetBlock;
    if (g_root == context)
        g_root = nullptr;
    delete static_cast<CKZ_This*>(context);
}

ComPtr<IKZ_Workspace> OpenWorkspace(const tagThis* context)
{
    return FindService<IKZ_Workspace>(context->services);
}

ComPtr<IKZ_Target> CurrentTarget(const tagThis* context)
{
    return CurrentTargetOf(OpenWorkspace(context).Get());
}

std::vector<tagThis*> AllContexts()
{
    std::vector<tagThis*> contexts = g_secondaries;
    if (g_root)
        contexts.push_back(g_root);
    return contexts;
}

tagThis* RunningContext()
{
    for (tagThis* context : AllContexts()) {
        if (context->windowHost && vm_WindowHostIsBusy(context->windowHost))
            return context;
    }
    return nullptr;
}

tagThis* KZ_SysInit(HINSTANCE host, HINSTANCE, const wchar_t* commandLine, int show, UINT modeFlags)
{
    HoldSourceControlForProcess();
    if (!vm_LibraryInit(host))
        return nullptr;
    tagThis* context = CreateRoot(modeFlags);
    context->heap = shr_HeapCreate(L"Devenv SysInit");
    context->hostInstance = host;
    context->frameBlock->commandLine = commandLine;
    LoadOptionalLibraries();
    if (KZ_SysStartup(context, show))
        return context;

    AbandonStartup(context);
    KZ_SysTerminate(context);
    return nullptr;
}

void KZ_SysTerminate(tagThis* context)
{
    if (context->InMode(mode::Ide)) {
        // The tools component's table first: a plug-in's code must outlive its objects.
        KZ_ReleaseGenericServices(context->services);
        KZ_ReleasePluginServices(context->services);
        if (const auto output = FindService<IKZ_MessagingService>(context->services))
            output->CloseLogFile();
    }
    if (context->hwndFrame)
        KZ_RevokeDropTarget(context);
    ReleaseServices(*context);
    EndSessions(*context);
    // After the services, some of whose objects are the painter libraries'.
    FreeOptionalLibraries();
    UnloadSourceControl(*context);
    Heap* heap = context->heap;
    FreeRoot(context);
    shr_SetShellSite(nullptr);
    shr_HeapDestroy(heap);
    shr_Shutdown();
    ReleaseSourceControlForProcess();
}

tagThis* RootBlock()
{
    return g_root;
}

IKZ_ServiceTable* KZ_GetContext()
{
    if (!g_root)
        return nullptr;
    const auto workspace = OpenWorkspace(g_root);
    ComPtr<IKZ_Target> target = ActiveTargetOf(workspace.Get());
    if (!target)
        target = CurrentTargetOf(workspace.Get());
    ComPtr<IKZ_ServiceTable> services;
    if (!target || FAILED(target->GetServiceContainer(services.GetAddressOf())) || !services)
        return g_root->services;
    // The target keeps its table; the caller borrows it.
    return services.Get();
}

tagThis* KZ_GetKzThis()
{
    IKZ_ServiceTable* services = KZ_GetContext();
    return services ? ContextOf(services) : nullptr;
}

tagThis* KZ_CreateSecondaryKZThis(tagThis* parent)
{
    auto* context = new CKZ_This;
    shr_ServiceTableCreateChild(parent->services, &context->services);
    context->services->Register(IID_tagThis, context);
    context->services->Register(IID_RuntimeContext, context);
    context->frameBlock = parent->frameBlock;
    context->sheetBlock = parent->sheetBlock;
    context->heap = parent->heap;
    context->toolThis = parent->toolThis;
    context->hwndFrame = parent->hwndFrame;
    context->hwndClient = parent->hwndClient;
    context->hwndActiveSheet = parent->hwndActiveSheet;
    context->charWidth = parent->charWidth;
    context->charHeight = parent->charHeight;
    context->hostInstance = parent->hostInstance;
    context->resInstance = parent->resInstance;
    context->modeFlags = parent->modeFlags;
    context->srcCtlParam = parent->srcCtlParam;
    context->srcCtlLibrary = parent->srcCtlLibrary;
    // The development connection is the session's: a target opened while it is open works on it too, or its
    // painters would sign on again and replace it in every block without signing it off.
    context->transaction = parent->transaction;
    return g_secondaries.emplace_back(context);
}

void KZ_FreeSecondaryKZThis(tagThis* context)
{
    if (std::erase(g_secondaries, context) == 0)
        return;
    EndSessions(*context);
    ReleaseServices(*context);
    delete static_cast<CKZ_This*>(context);
}

tagThis* KZ_SysAllocKelpKZThis()
{
    tagThis* context = CreateRoot(mode::LibraryAccess | mode::Standard);
    KZ_SysRegisterServices(context);
    return context;
}

void KZ_SysFreeKelpKZThis(tagThis* context)
{
    ReleaseServices(*context);
    FreeRoot(context);
    shr_SetShellSite(nullptr);
}

bool CreateCompiler(tagThis& context)
{
    context.compiler =
        cmp_SessionCreate(context.session, context.heap, &context, SignonBlock, KZ_Signoff, CompilerOptions());
    if (!context.compiler) {
        ShowError(&context, text::StartupFailed);
        return false;
    }
    context.srcCtlParam = 0;
    return true;
}

HRESULT KZ_SysCreateSession(tagThis* context, const wchar_t* applicationName, const wchar_t* applicationLibrary,
                            const wchar_t* libraryList, int reserved, BOOL withCompiler)
{
    context->session = vm_SessionCreate(shr_TraceOptsCreate(), context->heap);
    if (!context->session)
        return E_OUTOFMEMORY;
    context->windowHost = vm_WindowHostCreate(context->session, context->heap);
    HandOut(context->services, &context->session->services);
    RegisterSession(*context);
    vm_WindowHostInit(context->windowHost, context->heap, context->hostInstance, 0);
    context->session->options = RuntimeOptions(*context);
    if (!withCompiler)
        return S_OK;
    if (!CreateCompiler(*context))
        return E_FAIL;
    // Without a name and library the development services open the application that was open last.
    const HRESULT opened = dev_ApplicationOpen(context, applicationName, applicationLibrary, libraryList, TRUE,
                                               static_cast<Migration>(reserved));
    return SUCCEEDED(opened) ? opened : AskForApplication(*context, opened);
}

void* KZ_Signon(tagThis* context)
{
    auto* signOn = FindDatabaseExport<decltype(db::dts_Signon)>("dts_Signon");
    return signOn ? signOn(context, context->sheetBlock->title, context->hwndFrame, 0) : nullptr;
}

void KZ_Signoff(void* connection)
{
    if (auto* signOff = FindDatabaseExport<decltype(db::dts_Signoff)>("dts_Signoff"))
        signOff(static_cast<db::tagDBRequest*>(connection));
}

BOOL KZ_SetSourceControlParam(int value, tagThis** context)
{
    if (!*context)
        *context = KZ_GetKzThis();
    if (*context)
        (*context)->srcCtlParam = value;
    return *context != nullptr;
}

HRESULT KZ_SourceControl_SetAutoClearOutput(BOOL clear)
{
    if (!clear && !SettingInt(L"AutoClearOutput", 1))
        return S_OK;
    PutSettingInt(KZ_GetKzThis(), L"AutoClearOutput", clear != 0);
    return E_FAIL;
}

BOOL KZ_OpenWorkspace_SrcCtrl(tagThis* context, const wchar_t* path)
{
    return KZ_SysOpenWorkspace(context, path) == S_OK;
}

BOOL KZ_CloseWorkspace_SrcCtrl(tagThis* context)
{
    return KZ_SysCloseWorkspace(context) == S_OK;
}

} // namespace kz
