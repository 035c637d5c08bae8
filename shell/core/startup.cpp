#include "shell/core/startup.h"

#include "kz/painters/exports.h"
#include "kz/plugins/generic.h"
#include "kz/plugins/host.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/run.h"
#include "kz/shell/rv_project.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "shell/core/command_line.h"
#include "shell/core/context_blocks.h"
#include "shell/core/frame_window.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/resource_monitor.h"
#include "shell/core/texts.h"
#include "shell/tools/shortcuts.h"
#include "shell/toolwindows/tool_windows.h"
#include "shell/workspace/commands.h"
#include "support/collections.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr UINT kLogoTime = 750;

// The frame's show command from its creation until it is shown.
std::optional<int> g_pendingShow;

void ShowPendingFrame(tagThis* context)
{
    if (const std::optional<int> show = std::exchange(g_pendingShow, std::nullopt))
        KZ_SysShowFrame(context, *show);
}

const char* EditionName(const tagThis& context)
{
    constexpr std::pair<UINT, const char*> kEditions[] = {{mode::Standard, "Korvane Standard"},
                                                          {mode::Professional, "Korvane Professional"},
                                                          {mode::Desktop, "Korvane Desktop"},
                                                          {mode::Designer, "Ravelin Designer"}};
    const auto found = std::ranges::find_if(kEditions, [&](const auto& row) { return context.InMode(row.first); });
    return found != std::end(kEditions) ? found->second : "Nexmire";
}

[[noreturn]] void PrintAndExit(const std::string& line)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ExitProcess(0);
}

template <typename... Arguments>
bool Fail(tagThis* context, TextId message, const Arguments&... arguments)
{
    // The logo is topmost, and would cover the message.
    KZ_SysHideLogo(context);
    ShowPendingFrame(context);
    ShowError(context, message, arguments...);
    return false;
}

bool KZ_SysTestProfile(tagThis* context)
{
    for (const wchar_t* probe : {L"Korvane", L"Velmoor"}) {
        if (!shr_ProfilePutString(kProfileSection, L"TestIni", probe) || SettingText(L"TestIni") != probe)
            return Fail(context, text::ProfileNotWritable);
    }
    return true;
}

// The IDE's panes; an IDE started for embedding or with a single sheet has none. The designer always docks.
void CreateToolWindows(tagThis* context, const StartupRequest& request)
{
    if (context->InMode(mode::Designer) && !context->InMode(mode::Ide)) {
        KZ_CreateDock(context);
        return;
    }
    if (context->InMode(mode::Embedding | mode::SingleSheet) || !context->InMode(mode::Ide))
        return;
    KZ_CreateDock(context);
    ComPtr<IKZ_MessagingService> output;
    KZ_CreateMessagingService(context->services, &output);
    if (output && !request.output.empty())
        output->OpenLogFile(KZStringPtr(request.output));
}

// A painter may be what ended the last run, so none is reopened after a crash.
void RecoverFromCrash(tagThis* context)
{
    const std::wstring workspace = SettingText(L"LastWorkspace");
    if (SettingInt(kCrashFlagKey, 0) && FileExists(workspace))
        ForgetWorkspacePainters(context->services, workspace.c_str());
    PutSettingInt(context, kCrashFlagKey, 1);
}

bool IsRequested(IKZ_Target* target, const StartupRequest& request, bool byFile)
{
    KZStringPtr path;
    if (byFile)
        return SUCCEEDED(target->GetPath(path.Out())) && EqualsNoCase(path.View(), request.target);
    KZStringPtr name;
    const auto application = QueryAs<IKZ_KZTarget>(target);
    return application && SUCCEEDED(application->GetApplicationLibrary(path.Out()))
           && SUCCEEDED(application->GetApplicationName(name.Out()))
           && EqualsNoCase(path.View(), request.applicationLibrary)
           && EqualsNoCase(name.View(), request.applicationName);
}

bool ActivateRequestedTarget(tagThis* context, const StartupRequest& request, bool byFile)
{
    const auto workspace = OpenWorkspace(context);
    if ((byFile ? request.target : request.applicationName).empty())
        return false;
    for (const auto& target : TargetsOf(workspace.Get())) {
        if (IsRequested(target.Get(), request, byFile))
            return SUCCEEDED(workspace->SetActiveTarget(target.Get()));
    }
    return false;
}

bool OpenInTemporaryWorkspace(tagThis* context, const StartupRequest& request)
{
    if (KZ_SysOpenWorkspace(context, L"") != S_OK)
        return Fail(context, text::CannotOpenTemporaryWorkspace);
    if (!request.target.empty()) {
        if (IsWebTargetFile(request.target.c_str()) && !KZ_IsWTAvailable())
            return Fail(context, text::WebTargetsUnsupported);
        return KZ_AddTargetToWorkspace(KZStringPtr(request.target), context->services) == S_OK
               || Fail(context, text::CannotAddTemporaryTarget, request.target);
    }
    ComPtr<IKZ_Target> target;
    const HRESULT made = KZ_CreateKZTarget(context->services, &target, KZStringPtr(request.applicationName),
                                           KZStringPtr(request.applicationLibrary));
    return (SUCCEEDED(made) && SUCCEEDED(OpenWorkspace(context)->AddTarget(target.Get())))
           || Fail(context, text::CannotCreateTemporaryTarget, request.applicationName, request.applicationLibrary);
}

bool OpenRequestedWorkspace(tagThis* context, const StartupRequest& request)
{
    if (request.applicationName.empty() != request.applicationLibrary.empty())
        return Fail(context, text::NeedNameAndLibrary);

    const std::wstring folder = FullPath(L".");
    const ScopeExit restoreFolder([&folder] { SetCurrentDirectoryW(folder.c_str()); });
    if (!request.workspace.empty()) {
        if (KZ_SysOpenWorkspace(context, request.workspace.c_str()) != S_OK)
            return Fail(context, text::CannotOpenWorkspace, request.workspace);
    } else if (const std::wstring last = SettingText(L"LastWorkspace");
               SettingInt(L"ReopenWorkspace", 1) && FileExists(last)
               && KZ_SysOpenWorkspace(context, last.c_str()) != S_OK) {
        // Forgotten, or every later start would fail on it too.
        PutSetting(context, L"LastWorkspace", nullptr);
        return Fail(context, text::CannotOpenWorkspace, last);
    }

    if ((request.target.empty() && request.applicationName.empty()) || ActivateRequestedTarget(context, request, true)
        || ActivateRequestedTarget(context, request, false))
        return true;
    if (request.workspace.empty())
        return OpenInTemporaryWorkspace(context, request);
    return Fail(context, text::TargetNotInWorkspace, request.target.empty() ? request.applicationName : request.target,
                request.workspace);
}

bool StartIde(tagThis* context, const StartupRequest& request)
{
    if (!OpenRequestedWorkspace(context, request))
        return false;
    KZ_SysReadResourceOptions(context);
    if (IsResourceMonitoring())
        KZ_SysStartResourceMonitor();
    if (!request.entry && request.url.empty() && !OpenWorkspace(context) && SettingInt(L"StartDialog", 1))
        PostMessageW(context->hwndFrame, WM_COMMAND, cmd::StartDialog, 0);
    return true;
}

bool StartVariant(tagThis* context, const StartupRequest& request)
{
    // The designer opens the Ravelin builder project that the command line names.
    if (context->InMode(mode::Designer))
        return request.workspace.empty() || OpenRVProject(context, request.workspace.c_str()) == 0
               || Fail(context, text::CannotOpenProject, request.workspace);
    const auto orNull = [](const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); };
    return SUCCEEDED(KZ_SysCreateSession(context, orNull(request.applicationName), orNull(request.applicationLibrary),
                                         orNull(request.libraryList), 0, TRUE));
}

void OfferProductNews(tagThis* context)
{
    auto* create =
        FindExport<decltype(CreateUDOInterface)>(PainterModule(PainterLibrary::Objects), "CreateUDOInterface");
    static IIBD* const s_news = create ? create(0) : nullptr;
    if (create && s_news && s_news->IsEnabled(&context) && s_news->IsNewsPending(&context))
        KZ_SysPainterCmd(context, cmd::ProductNews, 0, nullptr);
}

} // namespace

void RegisterAutomation(tagThis* context)
{
    ComPtr<IKZ_DevApp> automation;
    if (SUCCEEDED(KZ_CreateDevApp(context->services, &automation)))
        context->services->Register(IID_IKZ_DevApp, automation.Get());
}

bool KZ_SysStartup(tagThis* context, int show)
{
    const WaitCursor wait;
    const StartupRequest request = KZ_SysParseCommandLine(context, OrEmpty(context->frameBlock->commandLine));
    if (request.print != StartupRequest::Print::Nothing)
        PrintAndExit(request.print == StartupRequest::Print::Version ? ToAnsi(kVersionNumber) : EditionName(*context));
    context->modeFlags |= request.addedModes;

    KZ_SysShowLogo(context);
    LoadSourceControl(*context);
    KZ_SysRegisterServices(context);
    CheckFirstTimeUser(context->resInstance, context->InMode(mode::Reporting) ? L"nx170" : L"kz170");
    if (context->InMode(mode::Ide))
        KZ_LoadPluginHost(context->services);
    const int frameShow = context->InMode(mode::SingleSheet) ? SW_HIDE : show;
    if (!KZ_SysCreateFrame(context, frameShow))
        return Fail(context, text::StartupFailed);
    if (!context->InMode(mode::Embedding))
        g_pendingShow = frameShow;
    if (!KZ_SysTestProfile(context))
        return false;
    // The web site tools' hook, which says whether they started; nothing here depends on them.
    if (context->InMode(mode::Ide) && SettingInt(L"Wickery", 1))
        KZ_StartWickery(context->services);
    CreateToolWindows(context, request);
    ShowPendingFrame(context);
    RegisterAutomation(context);
    RecoverFromCrash(context);
    // Set now, so that the logo also leaves when opening the workspace shows a dialog.
    SetTimer(context->hwndFrame, kLogoTimer, kLogoTime, nullptr);
    if (!(context->InMode(mode::Ide) ? StartIde(context, request) : StartVariant(context, request)))
        return false;
    ResetFrameMenus(context);

    if (request.entry) {
        PostMessageW(context->hwndFrame, msg::OpenEntry, request.entry->painterCommand,
                     AsParam(request.entry->CreateEntry(context)));
    }
    if (!request.url.empty())
        KZ_Hyperlink(KZ_GetKzThis(), request.url.c_str());
    KZ_SysReadProfilingOptions(KZ_GetKzThis());
    OfferProductNews(context);
    // The menus' key texts, which the frame held since it was made, follow once the frame is idle: a timer's message
    // comes only when no other waits, and no menu can open before that.
    SetTimer(context->hwndFrame, kKeyTextsTimer, 0, nullptr);
    return true;
}

void AbandonStartup(tagThis* context)
{
    KZ_SysHideLogo(context);
    tools::WriteHeldKeyTexts();
    if (!context->hwndFrame)
        return;
    if (const auto workspace = OpenWorkspace(context))
        workspace->Close();
    DestroyFrame(context);
    // The frame's end has asked a loop to quit that will never run.
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace kz
