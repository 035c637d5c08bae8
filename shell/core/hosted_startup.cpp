// The shell inside another environment: no frame of its own, no logo, no command line and no workspace. The host's
// window stands in for the frame, and each start makes its own session.

#include "kz/devservices/application.h"
#include "kz/runtime/session.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/memory.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/frame.h"
#include "kz/shell/hosted.h"
#include "kz/shell/messaging.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/target.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/startup.h"
#include "shell/util/micro_help.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"

namespace kz {
namespace {

// Bits 0 and 1 of the session's options: the session runs inside a host.
constexpr UINT kHostedSessionOptions = 0x3;

tagThis* StartCommon(UINT modeFlags, const wchar_t* heapName, HINSTANCE hostInstance, HWND frame)
{
    // One root block per process: the IDE's or one host's.
    if (RootBlock())
        return nullptr;
    tagThis* context = CreateRoot(modeFlags);
    context->heap = shr_HeapCreate(heapName);
    context->hostInstance = hostInstance;
    context->hwndFrame = frame;
    const DWORD units = KZ_UtilDlgBaseUnits(context, GetDesktopWindow());
    context->charWidth = LOWORD(units);
    context->charHeight = HIWORD(units);
    if (context->InMode(mode::DesignerPlugin | mode::PlugOut))
        shr_MenuRendererInit(vm_CommandPicture);
    SetCurrentDirectoryW(FolderOf(ModulePath(ThisModule())).c_str());
    LoadOptionalLibraries();
    KZ_SysRegisterServices(context);
    return context;
}

void RegisterTargetKeys(tagThis* context, const wchar_t* project)
{
    const std::wstring path = std::wstring(L"Target\\") + project;
    if (const auto user = FindService<IKZ_Key>(context->services, service::UserKey)) {
        if (const Key key = Key(user).Create(path))
            context->services->Register(service::TargetKeyWrite, key.Get());
    }
    if (const auto user = FindService<IKZ_Key>(context->services, service::UserKeyReadOnly)) {
        if (const Key key = Key(user).Open(path, KEY_READ))
            context->services->Register(service::TargetKeyRead, key.Get());
    }
}

void StartHostedSession(tagThis* context, bool withCompiler)
{
    KZ_SysCreateSession(context, nullptr, nullptr, nullptr, 0, withCompiler);
    if (context->session)
        context->session->options |= kHostedSessionOptions;
}

// What the designer's painters take for an application while the host has none: "Default" in "Dummy.kzl", with the
// system font's size in Tahoma for each font.
void BuildDefaultApplication(tagThis* context)
{
    auto* record = static_cast<AppRecord*>(shr_MemAlloc(context->heap, sizeof(AppRecord)));
    if (!record)
        return;
    *record = {};
    CopyText(record->name, L"Default");
    CopyText(record->library, L"Dummy.kzl");
    TEXTMETRICW metrics{};
    int pixelsPerInch = 96;
    if (const HDC screen = GetDC(nullptr)) {
        const HGDIOBJ previous = SelectObject(screen, GetStockObject(SYSTEM_FONT));
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, previous);
        pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    const int points = MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, pixelsPerInch ? pixelsPerInch : 96);
    for (AppFont& font : record->fonts) {
        font.height = static_cast<int16_t>(-points);
        font.weight = FW_NORMAL;
        font.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        CopyText(font.face, L"Tahoma");
    }
    record->textColor = 0x2000000;
    record->backColor = 0x40000000;
    context->appRecord = record;
}

void StopCommon(tagThis* context)
{
    if (!context || context != RootBlock())
        return;
    ReleaseServices(*context);
    EndSessions(*context);
    // After the services, some of whose objects are the painter libraries'.
    FreeOptionalLibraries();
    fn_toolthis* toolbars = std::exchange(context->toolThis, nullptr);
    vm_ToolbarDestroy(toolbars);
    KZ_MicroHelpDestroy();
    Heap* heap = context->heap;
    FreeRoot(context);
    shr_HeapDestroy(heap);
}

} // namespace

tagThis* KZ_EclipseInit(HWND host)
{
    tagThis* context = StartCommon(mode::EclipseHosted | mode::Standard, L"Devenv SysInit", nullptr, host);
    if (!context)
        return nullptr;
    context->toolThis = vm_ToolbarCreate(host, nullptr, 0);
    RegisterAutomation(context);
    KZ_SysCreateSession(context, nullptr, nullptr, nullptr, 0, FALSE);
    return context;
}

void KZ_EclipseEnd(tagThis* context)
{
    // The output window writes its log to the end.
    if (context && context == RootBlock()) {
        if (const auto output = FindService<IKZ_MessagingService>(context->services))
            output->CloseLogFile();
    }
    StopCommon(context);
}

tagThis* RVD_VSNETStart()
{
    tagThis* context = StartCommon(mode::DesignerPlugin | mode::Designer, L"VS-Devenv SysInit", ThisModule(), nullptr);
    if (!context)
        return nullptr;
    context->toolThis = vm_ToolbarCreate(nullptr, nullptr, 0);
    context->modeFlags |= mode::DatabasePainter;
    RegisterAutomation(context);
    StartHostedSession(context, true);
    if (context->session)
        BuildDefaultApplication(context);
    RegisterTargetKeys(context, L"RVDPlugin.project");
    return context;
}

void RVD_VSNETStop(tagThis* context)
{
    StopCommon(context);
}

tagThis* KZVSX_Start(HWND host, BOOL reporting)
{
    const UINT edition = reporting ? 0x2 : mode::Standard;
    tagThis* context = StartCommon(mode::PlugOut | edition, L"KZWPF SysInit", ThisModule(), nullptr);
    if (!context)
        return nullptr;
    // Hidden, and of no size: the host's document windows hold the sheets. Its creation makes the toolbar engine.
    CreateWindowExW(0, kFrameClass, L"", WS_CHILD, 0, 0, 0, 0, host, nullptr, context->resInstance, context);
    context->modeFlags |= mode::DatabasePainter;
    RegisterAutomation(context);
    // With a compiler but no application yet, so that the painters can open the host's target's once it is named.
    StartHostedSession(context, false);
    if (context->session)
        CreateCompiler(*context);
    RegisterTargetKeys(context, L"Workshop");
    if (reporting && SettingInt(L"AutoConnect", 0))
        context->transaction = KZ_Signon(context);
    return context;
}

void KZVSX_Stop(tagThis* context)
{
    if (context && context == RootBlock() && context->transaction)
        KZ_Signoff(std::exchange(context->transaction, nullptr));
    StopCommon(context);
}

} // namespace kz
