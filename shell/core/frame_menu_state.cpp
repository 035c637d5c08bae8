// Keeps the frame's commands, and its caption, true to the workspace and the tool windows.

#include "kz/database/profile_service.h"
#include "kz/devservices/data_sources.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/docking.h"
#include "kz/shell/entry.h"
#include "kz/shell/messaging.h"
#include "kz/shell/rv_project.h"
#include "shell/core/context_blocks.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/plugins/plugin_frame.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// In characters, and without the product title: KZ_SysSetCaption cuts the text to this length
// before it adds the title.
constexpr size_t kLongestCaption = 257;
// Applies to each half of a profile name separately, not to the two together.
constexpr size_t kLongestConnectionName = 259;

// A profile named "<shown name> <connection name>" gives the name that a connection of that name shows in the caption.
struct ConnectionName {
    // The text before the first space.
    std::wstring shown;
    // Everything after the first space, further spaces included: "Sales my server" gives the shown
    // name "Sales" and the connection "my server".
    std::wstring connection;
};

// Splits the names of all stored profiles at their first space. Without the service, or when it
// cannot list the names, the list is empty, and ShownConnectionName then gives every name back
// unchanged.
std::vector<ConnectionName> ReadConnectionNames(const tagThis* context)
{
    std::vector<ConnectionName> names;
    ComPtr<IEnumUnknown> items;
    const auto profiles = FindService<IKZ_DbProfileStore>(context->services);
    if (!profiles || FAILED(profiles->EnumProfileNames(&items)) || !items)
        return names;
    // ReleaseAndGetAddressOf lets go of the previous item before the next is written over it; a
    // plain address would leak one reference each round. Next may be given null for the count
    // because a single item is asked for, and any result but S_OK ends the loop.
    for (ComPtr<IUnknown> item; items->Next(1, item.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
        ComPtr<IKZ_String> text;
        // An item that is not a string is passed over, and the rest of the list is still read.
        if (FAILED(item.As(&text)))
            continue;
        const std::wstring_view whole = KZStringPtr(text.Get()).View();
        // Without a space, find gives npos, and min turns that into the length. For "Sales" space
        // is 5, and the second half starts at min(6, 5) = 5, which gives an empty connection. For
        // "Sales prod" it starts at 6 and gives "prod". Without the first min, npos + 1 would wrap
        // to 0 and make the whole name the connection; without the second, substr would throw for
        // a start past the end.
        const size_t space = std::min(whole.find(L' '), whole.size());
        names.push_back(
            {std::wstring(whole.substr(0, space).substr(0, kLongestConnectionName)),
             std::wstring(whole.substr(std::min(space + 1, whole.size())).substr(0, kLongestConnectionName))});
    }
    return names;
}

// Read once, at the first caption with a connection, and kept for the process.
std::wstring ShownConnectionName(const tagThis* context, std::wstring name)
{
    // The context of the first call decides which profile store is read; the contexts of later
    // calls are not looked at. Profiles added or renamed afterwards do not show until the process
    // starts again.
    static const std::vector<ConnectionName> names = ReadConnectionNames(context);
    // The comparison is exact, case included. When several profiles name the same connection, the
    // first in the store's order wins.
    for (const ConnectionName& each : names) {
        if (each.connection == name)
            return each.shown;
    }
    return name;
}

// Empty when there is no data source service or no default connection. The HRESULT need not be
// kept, for the pointer starts out null and callers test it.
ComPtr<IKZ_DataSource> DevelopmentConnection(const tagThis* context)
{
    ComPtr<IKZ_DataSource> source;
    if (const auto sources = FindService<IKZ_DataSourceService>(context->services))
        sources->GetDefault(&source);
    return source;
}

// Gives every toolbar button of the command the tip of the string followed by the target's name; the short text before
// the string's comma stays the button's own.
void KZ_ToolBarSetTargetLabel(TextId label, const std::wstring& target, tagThis* context, CommandId command)
{
    // A context without toolbars has nothing to label, and its string is not even loaded.
    if (context->toolThis)
        vm_ToolbarReplaceItem(context->toolThis, nullptr, command, command, (LoadText(label) + target).c_str());
}

// False without a current target and also when its kind cannot be read, so that AttachToProcess is
// offered only for a target known to be of the kind DotNetWindows.
bool KZ_CurrentTargetIsDotNet(const tagThis* context)
{
    const ComPtr<IKZ_Target> target = CurrentTarget(context);
    TargetKind kind{};
    return target && SUCCEEDED(target->GetKind(&kind)) && kind == TargetKind::DotNetWindows;
}

// One pass over the frame's menus, made as a temporary and run at once. The menu, workspace and
// target are fetched in the constructor, so the steps that use these members work from the same
// state, and the smart pointers keep both objects alive until the pass is over. It should not be
// kept, since the menu handle goes stale when the frame's menu bar changes.
class FrameMenuUpdate {
public:
    // GetMenu gives the bar that the frame shows at this moment, which can be a sheet's and not
    // the frame's own.
    explicit FrameMenuUpdate(tagThis* context)
        : m_context(context),
          m_menu(GetMenu(context->hwndFrame)),
          m_workspace(OpenWorkspace(context)),
          m_target(CurrentTarget(context))
    {
    }

    void Run()
    {
        // Without a menu bar nothing at all is updated, not even the toolbar tips that NameTargets
        // would set.
        if (!m_menu)
            return;
        EnableCommands();
        // Panes, output and target names belong to the IDE; the other modes need only the enabled
        // states set above.
        if (!m_context->InMode(mode::Ide))
            return;
        CheckPanes();
        EnableOutputCommands();
        NameTargets();
        StartSheetTick(m_context);
    }

private:
    // A plug-in's sheet leaves the Run and Tools popups out of its menu bar; they keep their states all the same,
    // for the frame's toolbar buttons take them from there.
    void Enable(std::initializer_list<CommandId> items, bool enabled) const
    {
        // EnableMenuItem goes by command here and also searches the popups below the menu. A bar
        // without the item just reports that, so the same list can go to all three menus. The Run
        // popup is null outside the IDE, hence the test for null. An item in a popup that also
        // hangs in the bar is set twice to the same state.
        const tagFrameBlock& frame = *m_context->frameBlock;
        for (const HMENU menu : {m_menu, frame.runMenu, frame.toolsMenu}) {
            for (const CommandId item : items) {
                if (menu)
                    EnableMenuItem(menu, item, enabled ? MF_ENABLED : MF_GRAYED);
            }
        }
    }

    // False also when there is no target or its kind cannot be read. A caller that negates it
    // therefore treats an unknown target as not being of the given kinds.
    bool TargetIs(std::initializer_list<TargetKind> kinds) const
    {
        TargetKind kind{};
        return m_target && SUCCEEDED(m_target->GetKind(&kind)) && std::ranges::count(kinds, kind) > 0;
    }

    void EnableCommands() const
    {
        const tagFrameBlock& frame = *m_context->frameBlock;
        const bool isIde = m_context->InMode(mode::Ide);
        // The designer works in projects, which come with its own libraries: what needs objects follows the project.
        const bool isDesigner = m_context->InMode(mode::Designer);
        const bool hasProject = isDesigner && FindService<IKZ_RVProject>(m_context->services);
        // In the designer the condition passed in is dropped, and only an open project counts, so
        // the object and run locks do not affect these commands there. Elsewhere the condition is
        // used as given.
        const auto orProject = [&](bool elsewhere) { return isDesigner ? hasProject : elsewhere; };
        // Stays 0 without a workspace, so that "no workspace" and "a workspace without targets"
        // give the same result below.
        int targets = 0;
        if (m_workspace)
            m_workspace->GetTargetCount(&targets);
        // The counters are raised and lowered by KZ_SysResetMenu; 0 means that nobody holds a
        // lock.
        const bool objects = frame.objectCommandLocks <= 0;
        // Only the IDE works with targets, so in the other modes this is always true and the locks
        // alone decide.
        const bool hasTarget = !isIde || targets > 0;
        const bool runs = frame.runCommandLocks <= 0 && hasTarget;

        Enable({cmd::New, cmd::DatabaseProfile, cmd::DatabasePainter, cmd::LibraryPainter, cmd::FileEditor,
                cmd::ModellingTool, cmd::SelectLibrary, cmd::LibraryList, cmd::RecentWorkspaces},
               objects);
        Enable({cmd::Open}, orProject(objects));
        // The same condition that ConnectToWorkspace checks when the command arrives, together
        // with the presence of the source control library.
        Enable({cmd::ConnectToWorkspace}, !m_workspace && m_context->srcCtlLibrary);
        // In the IDE these need an open workspace, though not a target in it. A new, empty
        // workspace enables them while Inherit and Run stay grey.
        Enable({cmd::RecentObjects, cmd::NewLibrary, cmd::ToDoList}, orProject(objects && (!isIde || m_workspace)));
        Enable({cmd::Inherit}, objects && hasTarget);
        Enable({cmd::RunPreview}, orProject(runs));
        Enable({cmd::Run, cmd::SelectAndRun, cmd::SelectAndDebug, cmd::IncrementalBuildWorkspace,
                cmd::FullBuildWorkspace, cmd::DeployWorkspace, cmd::Browser, cmd::IncrementalBuildTarget,
                cmd::FullBuildTarget, cmd::DeployTarget, cmd::SetCurrentTarget},
               runs);
        // Web and JSP targets can be run but not debugged from here, so Debug is grey for them
        // while Run is not.
        Enable({cmd::Debug}, runs && !TargetIs({TargetKind::Web, TargetKind::Jsp}));
        Enable({cmd::AttachToProcess}, runs && KZ_CurrentTargetIsDotNet(m_context));
        // Depends on the attachment alone and not on the run locks, so the user can still detach
        // while the run commands are locked.
        Enable({cmd::DetachFromProcess}, frame.attachedToProcess);
        // The layout of a toolbar that plug-ins fill is theirs.
        Enable({cmd::Toolbars, cmd::KeyboardShortcuts}, !HasPluginToolbars(m_context));
    }

    // Reads the window's own style bit. IsWindowVisible would also demand that all its parents be
    // visible and would report the panes as closed while the frame is hidden.
    bool IsPaneVisible(int id) const
    {
        const auto dock = FindService<IKZ_Dock>(m_context->services);
        HWND pane = nullptr;
        return dock && SUCCEEDED(dock->GetDockedWindow(id, &pane)) && (GetWindowLongW(pane, GWL_STYLE) & WS_VISIBLE);
    }

    void CheckPanes() const
    {
        // A single sheet, or a frame that another program embeds, has no panes.
        const bool hasPanes = FindService<IKZ_Dock>(m_context->services) != nullptr;
        for (const auto& [item, pane] : {std::pair(cmd::SystemTree, dock::SystemTree),
                                         {cmd::OutputWindow, dock::Output},
                                         {cmd::ClipWindow, dock::Clip}}) {
            // Without a dock IsPaneVisible is false, so the items lose their check mark as well as
            // being greyed by the next call.
            CheckMenuItem(m_menu, item, IsPaneVisible(pane) ? MF_CHECKED : MF_UNCHECKED);
            Enable({item}, hasPanes);
        }
    }

    void EnableOutputCommands() const
    {
        const auto output = FindService<IKZ_MessagingService>(m_context->services);
        ComPtr<IKZ_MessagingView> last;
        ComPtr<IKZ_MessagingView> view;
        BOOL running = FALSE;
        // The last view has to be fetched before GetView, which replaces it; the left-to-right
        // order of && sees to that. If either call fails, the stop and skip commands are greyed.
        if (output && SUCCEEDED(output->GetLastView(&last))
            && SUCCEEDED(output->GetView(KZStringPtr(KZ_UtilGetDefaultMessageTabName()), nullptr, &view))) {
            // The variable starts as FALSE, so a view that cannot answer counts as idle.
            view->IsInOperation(&running);
            // Asking for a view makes it the last one, which must stay as it was.
            KZStringPtr name;
            // The tab's name is the key for asking for the earlier view again, and that request
            // makes it the last one once more.
            last->GetTabName(name.Out());
            output->GetView(name, nullptr, &last);
        }
        Enable({cmd::StopOperation, cmd::SkipOperation}, running);
        // Both are greyed first, and the view then sets its own navigation state, if the output
        // pane is showing. The other way round, this line would undo what the view has set.
        Enable({cmd::NextMessage, cmd::PreviousMessage}, false);
        if (view && IsPaneVisible(dock::Output))
            view->UpdateNavigationMenu();
    }

    // Changes the text of the menu item and the tip of the toolbar button together, so that both
    // name the same target.
    void Retitle(CommandId item, TextId label, TextId tip, const std::wstring& target) const
    {
        // An empty text means that the bar has no such item, as when a plug-in's sheet leaves out
        // the Run popup. The toolbar button below still gets its tip.
        if (const std::wstring old = MenuItemText(m_menu, item); !old.empty()) {
            // Keeps the shortcut, which follows the last tab. From "Run Old\tCtrl+R" it takes
            // "\tCtrl+R", and the new text becomes the label, the target and that shortcut.
            // Without a tab, rfind gives npos, min makes it the length, and the rest is empty.
            const std::wstring keys = old.substr(std::min(old.rfind(L'\t'), old.size()));
            // Menus read a single & as the mark of an access key, so a target "A&B" is written as
            // "A&&B" to show as "A&B". The tip below gets the name as it is. The string must not
            // be const, because dwTypeData takes a writable pointer.
            std::wstring text = LoadText(label) + ReplaceAll(target, L"&", L"&&") + keys;
            const MENUITEMINFOW change = {.cbSize = sizeof change, .fMask = MIIM_STRING, .dwTypeData = text.data()};
            SetMenuItemInfoW(m_menu, item, FALSE, &change);
        }
        KZ_ToolBarSetTargetLabel(tip, target, m_context, item);
    }

    void NameTargets() const
    {
        ComPtr<IKZ_Target> remote;
        if (m_workspace)
            m_workspace->GetDefaultRemoteTarget(&remote);
        const std::wstring current = NameOf(m_target.Get());
        Retitle(cmd::Run, text::RunItem, text::RunTip, current);
        Retitle(cmd::Debug, text::DebugItem, text::DebugTip, current);
        // Remote debugging is named after the workspace's default remote target, which need not be
        // the current one.
        Retitle(cmd::StartRemoteDebugging, text::RemoteItem, text::RemoteTip, NameOf(remote.Get()));
        Retitle(cmd::StartWinformDebugging, text::WinformItem, text::WinformTip, L"");
        Retitle(cmd::IncrementalBuildTarget, text::IncrementalBuildItem, text::IncrementalBuildTip, current);
        Retitle(cmd::FullBuildTarget, text::FullBuildItem, text::FullBuildTip, current);
        Retitle(cmd::DeployTarget, text::DeployItem, text::DeployTip, current);

        tagThis* debugged = nullptr;
        // The query's result is the window of the debugger's sheet, or 0 when none is open. The
        // sheet writes its context through the pointer before SendMessageW returns; a posted
        // message would find the local variable gone.
        if (const LRESULT debugger = KZ_SheetQuery(m_context, msg::FindPainter, Number(SheetKind::Debugger)))
            SendMessageW(FromParam<HWND__>(debugger), msg::GetContext, 0, AsParam(&debugged));
        // The Start item takes its name from the target in the debugger's own services, since the
        // current target may have been changed after debugging began.
        if (debugged)
            Retitle(cmd::DebugStart, text::StartItem, text::StartTip,
                    NameOf(FindService<IKZ_Target>(debugged->services).Get()));
    }

    tagThis* m_context;
    HMENU m_menu;
    ComPtr<IKZ_Workspace> m_workspace;
    ComPtr<IKZ_Target> m_target;
};

} // namespace

// May be called with a sheet's context: the work is done on the root context, which owns the
// frame's menu and toolbars. The toolbar refresh has to come second, because the buttons take
// their states from the menus that the first step has just set.
void ResetFrameMenus(tagThis* context)
{
    tagThis* root = RootContext(context);
    FrameMenuUpdate(root).Run();
    vm_ToolbarRefresh(root->toolThis, FALSE);
}

// Locks nest: two calls with TRUE need two with FALSE before the commands come back, so callers
// have to keep their calls in pairs. Both counters move together here.
int KZ_SysResetMenu(tagThis* context, BOOL disable)
{
    for (int* locks : {&context->frameBlock->objectCommandLocks, &context->frameBlock->runCommandLocks})
        *locks = std::max(0, *locks + (disable ? 1 : -1));
    ResetFrameMenus(context);
    // ResetFrameMenus has refreshed the root's toolbars; this one refreshes those of the context
    // that was passed in, which may be a sheet's.
    vm_ToolbarRefresh(context->toolThis, TRUE);
    return 0;
}

// Puts the caption together from the subject, the connection with its profile, and the product
// title. With the subject "Orders", the connection "prod" and no profile it reads "Orders - prod -
// " followed by the title.
void KZ_SysSetCaption(void*, tagThis* context, const wchar_t* text)
{
    // What the caption is about stays until another subject is given.
    static std::wstring subject;
    // Null keeps the earlier subject and only renews the connection part, while an empty string
    // clears the subject. The test is also needed because a string_view must not be made from
    // null.
    if (text)
        subject = std::wstring_view(text).substr(0, kLongestCaption);
    // Works on a copy. Adding to the subject itself would append the connection again at every
    // call.
    std::wstring caption = subject;
    if (const auto connection = DevelopmentConnection(context)) {
        KZStringPtr name;
        KZStringPtr profile;
        connection->GetConnectionName(name.Out());
        connection->GetProfileName(profile.Out());
        // The dash goes in only after a subject, so a caption without one starts with the
        // connection's name.
        caption += (caption.empty() ? L"" : L" - ") + ShownConnectionName(context, name.ToString());
        if (profile.Length() > 0)
            caption += L" [" + profile.ToString() + L"] ";
        // Cuts the subject and connection together, before the title is added, so a long subject
        // can push out the connection but never the title.
        caption.resize(std::min(caption.size(), kLongestCaption));
    }
    const std::wstring title = context->sheetBlock->title;
    // With neither subject nor connection the window shows the title alone, without a leading
    // dash.
    SetWindowTextW(context->hwndFrame, (caption.empty() ? title : caption + L" - " + title).c_str());
}

} // namespace kz
