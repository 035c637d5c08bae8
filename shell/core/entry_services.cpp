// What entries do that name no painter: wizards, links, programs, workspaces and the "system" actions.

#include "kz/devservices/application.h"
#include "kz/devservices/projects.h"
#include "kz/devservices/selection.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messaging.h"
#include "kz/shell/run.h"
#include "kz/shell/rv_project.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/tools.h"
#include "shell/core/context_blocks.h"
#include "shell/core/frame_window.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/painter_launch.h"
#include "shell/core/texts.h"
#include "shell/core/web_links.h"
#include "shell/workspace/commands.h"
#include "support/collections.h"

namespace kz {
namespace {

std::wstring KeyOf(const tagLibEntry& entry, const wchar_t* key)
{
    return ParseUrl(OrEmpty(entry.argument)).value_or(UrlKeys())[key];
}

// A "DBProfile" entry: the hosting environment edits a profile, "run" connects with one, and anything else lists them;
// only the list is a request after which a single-sheet environment without a sheet ends.
void OpenDatabaseProfile(tagThis* context, const tagLibEntry& entry)
{
    if (context->InMode(mode::EclipseHosted)) {
        const std::wstring vendor = KeyOf(entry, L"vendor");
        const bool isNew = entry.action == EntryAction::New;
        const std::wstring profile = isNew ? L"" : KeyOf(entry, L"profile");
        if (!vendor.empty() && (isNew || !profile.empty()))
            EditDatabaseProfile(context, isNew ? nullptr : profile.c_str(), vendor.c_str(), isNew);
    } else if (entry.action == EntryAction::Run) {
        OpenDatabaseConnection(context, entry);
    } else {
        ShowDatabaseProfiles(context);
        CloseFrameIfNoSheet(RootContext(context));
    }
}

void KZ_SysSystemCommand(tagThis* context, const std::wstring& action)
{
    using Build = decltype(&IKZ_Workspace::BuildFull);
    static constexpr std::pair<const wchar_t*, Build> kBuilds[] = {
        {L"fullbuild", &IKZ_Workspace::BuildFull},
        {L"incrementalbuild", &IKZ_Workspace::BuildIncremental},
        {L"deploy", &IKZ_Workspace::Deploy}};
    if (EqualsNoCase(action, L"newworkspace"))
        KZ_SysNewWorkspace(context, nullptr);
    else if (EqualsNoCase(action, L"newexistingapplicationtarget"))
        KZ_AddTargetToWorkspace(nullptr, context->services);
    else if (EqualsNoCase(action, L"runtarget"))
        KZ_RunTarget(context, TRUE, FALSE, FALSE);
    else if (const auto workspace = OpenWorkspace(context)) {
        for (const auto& [name, build] : kBuilds) {
            if (EqualsNoCase(action, name))
                CloseAfterCommand(context, SUCCEEDED((workspace.Get()->*build)()));
        }
    }
}

bool Execute(const tagLibEntry& entry)
{
    const std::wstring path = KeyOf(entry, L"path");
    if (StartProgram(nullptr, L'"' + path + L"\" " + KeyOf(entry, L"args")))
        return true;
    MessageBeep(MB_OK);
    return false;
}

void RunWizard(tagThis* context, const tagLibEntry& entry)
{
    TakeHostedLibraryList(context, entry);
    int result = 0;
    if (const auto automation = FindService<IKZ_DevApp>(context->services))
        automation->DoDialog(KZStringPtr(entry.name), &result);
}

void AddTarget(tagThis* context, const wchar_t* path)
{
    if (OpenWorkspace(context))
        KZ_AddTargetToWorkspace(KZStringPtr(path), context->services);
    else
        ShowError(context, text::WorkspaceRequiredForTarget);
}

} // namespace

void TakeHostedLibraryList(tagThis* context, const tagLibEntry& entry)
{
    if (!context->InMode(mode::EclipseHosted) || context->InMode(mode::DesignerPlugin))
        return;
    if (!context->session)
        KZ_SysCreateSession(context, nullptr, nullptr, nullptr, 0, FALSE);
    // The host has no application: the list's own first library leads it.
    if (const std::wstring list = KeyOf(entry, L"librarylist"); context->session && !list.empty())
        dev_SetLibListNoApp(context, list.c_str());
}

bool RunEntryService(tagThis* context, CommandId command, const tagLibEntry& entry)
{
    // Some of these close the workspace, and a target's block with it.
    tagThis* root = RootContext(context);
    switch (command) {
    case cmd::RunWindow: KZ_SysRunWindowByName(context, entry.name); return true;
    case cmd::HttpService:
    case cmd::FtpService:
    case cmd::MailService: return OpenLink(root, OrEmpty(entry.argument));
    case cmd::ExecuteService: return Execute(entry);
    case cmd::WorkspaceService: KZ_SysOpenWorkspace(root, entry.library); return true;
    case cmd::TargetService: AddTarget(root, entry.library); return true;
    case cmd::SystemService: KZ_SysSystemCommand(root, KeyOf(entry, L"action")); return true;
    case cmd::ProjectService: OpenRVProject(root, nullptr); return true;
    case cmd::SystemOptions:
        PostMessageW(root->hwndFrame, WM_COMMAND, cmd::SystemOptions, ParseInt(KeyOf(entry, L"page")).value_or(0));
        break;
    case cmd::DatabaseProfile: OpenDatabaseProfile(context, entry); return true;
    case cmd::ServerProfile: ShowServerProfiles(context); break;
    case cmd::WizardService: RunWizard(context, entry); break;
    default: return false;
    }
    CloseFrameIfNoSheet(root);
    return true;
}

namespace {

// Deploys (or publishes) the project through the development services' project service; the lines to show.
HRESULT DeployThroughService(const tagLibEntry& project, tagThis* context, std::vector<std::wstring>& lines)
{
    ComPtr<IKZ_ComponentBuilder> builder;
    if (FAILED(dev_QueryService(context->services, IID_IKZ_ComponentBuilder,
                                reinterpret_cast<void**>(builder.GetAddressOf())))
        || !builder) {
        lines.push_back(LoadText(text::ProjectServiceMissing));
        return E_NOINTERFACE;
    }
    ProjectStatus status = ProjectStatus::Ready;
    const HRESULT opened = builder->Initialize(KZStringPtr(project.library), KZStringPtr(project.name), nullptr,
                                               nullptr, nullptr, &status);
    if (status == ProjectStatus::WrongLibraryList) {
        lines.push_back(LoadText(text::WrongLibraryListForOperation));
        return FAILED(opened) ? opened : E_FAIL;
    }
    KZ_RETURN_IF_FAILED(opened);
    constexpr int kMostMessages = 1024;
    std::vector<IKZ_BuildMessage*> messages(kMostMessages);
    int count = 0;
    const HRESULT built = builder->Build(kMostMessages, messages.data(), &count);
    for (IKZ_BuildMessage* message : std::span(messages.data(), std::clamp(count, 0, kMostMessages))) {
        const wchar_t* text = L"";
        message->GetText(&text);
        std::wstring line = OrEmpty(text);
        std::ranges::replace(line, L'\n', L' ');
        std::ranges::replace(line, L'\r', L' ');
        lines.push_back(std::move(line));
        message->Release();
    }
    return built;
}

} // namespace

HRESULT KZ_DeployProject(const tagLibEntry& project, tagThis* context)
{
    const bool publishes = OrEmpty(project.argument) == std::wstring_view(L"1");
    ComPtr<IKZ_MessagingView> view;
    if (const auto output = FindService<IKZ_MessagingService>(context->services))
        output->GetView(KZStringPtr(KZ_UtilGetDefaultMessageTabName()), nullptr, &view);
    BOOL nested = FALSE;
    if (view) {
        const KZStringPtr title(LoadText(publishes ? text::PublishTitle : text::DeployTitle));
        view->IsInOperation(&nested);
        if (!nested)
            view->BeginOperation(title, KZStringPtr(LoadText(publishes ? text::PublishOfProject : text::DeployOfProject)
                                                    + project.name));
        view->AddLine(KZStringPtr(
            L" --------- " + LoadText(publishes ? text::PublishingProject : text::DeployingProject) + project.name));
    }
    std::vector<std::wstring> lines;
    const HRESULT result = DeployThroughService(project, context, lines);
    if (view) {
        for (const std::wstring& line : lines)
            view->AddLine(KZStringPtr(line));
        if (!nested)
            view->EndOperation();
    }
    if (const auto events = FindService<ISelectionService>(context->services, service::WorkspaceEvents))
        Publish(*events.Get(), nullptr, event::WorkspaceChanged);
    return result;
}

} // namespace kz
