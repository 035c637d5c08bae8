/*
 * Carries out the commands that the user gives on a place in the system tree. RunTreeCommand tests
 * whether the command is allowed, makes the place's target active, chooses the context to work in
 * and hands the command on by the place's level; what no branch takes is posted to the frame
 * window. Objects are mostly opened through links, while targets are driven through their
 * interfaces. Deletion is shared with the painters: it refuses, asks, deletes, and then tells the
 * session and the frame.
 */
#include "platform/library/tree_commands.h"

#include "kz/devservices/application.h"
#include "kz/library/dialogs.h"
#include "kz/library/entries.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messaging.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "platform/library/object_list_dialog.h"
#include "platform/library/texts.h"
#include "support/window.h"

namespace kz {
namespace {

using Level = TreePlace::Level;

// While an application runs, is debugged or is built, its target must stay as it is.
bool IsBusy(tagThis* root)
{
    // Stays FALSE when there is no messaging service or no default view, so that the locks and the
    // debugger alone decide.
    BOOL building = FALSE;
    ComPtr<IKZ_MessagingView> view;
    const auto messaging = FindService<IKZ_MessagingService>(root->services);
    if (messaging && SUCCEEDED(messaging->GetView(KZStringPtr(KZ_UtilGetDefaultMessageTabName()), nullptr, &view)))
        view->IsInOperation(&building);
    return building || root->frameBlock->objectCommandLocks > 0 || root->frameBlock->runCommandLocks > 0
           || KZ_SheetQuery(root, msg::FindPainter, Number(SheetKind::Debugger));
}

// Name and library must both match, without regard to case. An application object of the same name
// in another library is not the target's.
bool IsTargetsApplication(const tagThis* context, const LibraryObject& object)
{
    return object.kind->kind == ObjectKind::Application && EqualsNoCase(object.name, context->appRecord->name)
           && EqualsNoCase(object.library, context->appRecord->library);
}

// Whatever "AutoSetCurrentTarget" says: the user has asked for it.
void MakeCurrent(tagThis* root, IKZ_Workspace& workspace, IKZ_Target* target)
{
    constexpr wchar_t kSetting[] = L"AutoSetCurrentTarget";
    // Only a stored "0" is lifted for the call and put back afterwards; an unset or different
    // value is not touched.
    const bool pinned = SettingText(kSetting) == L"0";
    if (pinned)
        PutSetting(root, kSetting, L"1");
    workspace.SetCurrentTarget(target);
    if (pinned)
        PutSetting(root, kSetting, L"0");
}

// The active painter commits its edits, and takes no others meanwhile.
void Build(const tagThis* root, IKZ_Target& target, HRESULT (KZ_CALL IKZ_Target::*build)())
{
    // The handle is kept, so the unlock goes to the sheet that was locked even if another one
    // becomes active during the build.
    HWND sheet = root->hwndActiveSheet;
    // Sent, not posted: the sheet has dealt with the lock before the build starts.
    SendMessageW(sheet, msg::LockRunCommands, TRUE, 0);
    (target.*build)();
    SendMessageW(sheet, msg::LockRunCommands, FALSE, 0);
}

// A command without a case here does nothing.
void RunOnTarget(tagThis* root, IKZ_Workspace& workspace, IKZ_Target& target, CommandId command)
{
    switch (command) {
    case cmd::SetCurrentTarget: MakeCurrent(root, workspace, &target); break;
    case cmd::LibraryList: QueryAs<IKZ_KZTarget>(&target)->ShowLibraryListPage(); break;
    case cmd::Properties: QueryAs<IKZ_TargetUI>(&target)->ShowProperties(); break;
    case cmd::IncrementalBuildTarget: Build(root, target, &IKZ_Target::BuildIncremental); break;
    case cmd::FullBuildTarget: Build(root, target, &IKZ_Target::BuildFull); break;
    case cmd::DeployTarget: Build(root, target, &IKZ_Target::Deploy); break;
    case cmd::Run: target.Run(); break;
    case cmd::Debug: target.Debug(); break;
    // Only an explicit Yes removes the target.
    case cmd::TreeRemoveTarget:
        if (ShowMessage(root, nullptr, MB_ICONQUESTION | MB_YESNO, text::AskRemoveTarget, NameOf(&target)) == IDYES)
            workspace.RemoveTarget(&target);
        break;
    }
}

// The reports belong to the painters' library, which the shell loads with the painter table; this library does not
// import it, and without it there is nothing to print with.
FARPROC ReportFunction(tagThis* context, const char* name)
{
    const HMODULE painters = GetModuleHandleW(L"kzudo170.dll");
    FARPROC function = painters ? GetProcAddress(painters, name) : nullptr;
    if (!function)
        ShowError(context, text::ReportsAbsent);
    return function;
}

void PrintLibrary(tagThis* context, const std::wstring& library)
{
    using PrintLibraryFunction = int (*)(tagThis*, HWND, const wchar_t*);
    // Nothing checks this cast: PrintLibraryFunction must agree with the exported function in
    // parameters, result and calling convention.
    if (const FARPROC print = ReportFunction(context, "PW_PrintLibrary")) {
        const WaitCursor wait;
        reinterpret_cast<PrintLibraryFunction>(reinterpret_cast<void*>(print))(context, context->hwndFrame,
                                                                               library.c_str());
    }
}

// The report of the object as its painter's Print command prints it.
void PrintObject(tagThis* context, const LibraryObject& object)
{
    // These two structures cross into the painters' library, so the order and types of their
    // fields are part of the call.
    struct ListItem {
        const wchar_t* library;
        const wchar_t* entry;
    };
    struct List {
        const ListItem* items;
        int count;
    };
    using PrintFunction = int (*)(tagThis*, HWND, const List*, int);
    if (const FARPROC print = ReportFunction(context, "PW_Print")) {
        const WaitCursor wait;
        // ListItem holds bare pointers; this string and the object have to live until the print
        // call returns.
        const std::wstring entry = object.name + object.kind->sourceExtension;
        const ListItem item{object.library.c_str(), entry.c_str()};
        const List list{&item, 1};
        reinterpret_cast<PrintFunction>(reinterpret_cast<void*>(print))(context, context->hwndFrame, &list, 1);
    }
}

// Tells whether the session has the object's group open for reading or writing. Kinds that are not
// in the table always give false.
bool IsInUse(tagThis* context, const LibraryObject& object)
{
    constexpr std::pair<ObjectKind, TypeId> kGroupKinds[] = {
        {ObjectKind::Function, objectkind::Function},
        {ObjectKind::Structure, objectkind::Structure},
        {ObjectKind::UserObject, objectkind::UserObject},
        {ObjectKind::Window, objectkind::Window},
        {ObjectKind::Menu, objectkind::Menu},
    };
    // At most one row has the object's kind; the others get kNoGroup without a lookup.
    for (const auto& [kind, groupKind] : kGroupKinds) {
        const GroupId group = kind == object.kind->kind ? vm_GroupFind(context->session, object.library.c_str(),
                                                                       object.name.c_str(), groupKind)
                                                        : kNoGroup;
        if (group != kNoGroup
            && (vm_GroupIsOpenForRead(context->session, group)
                || vm_GroupIsOpenInMode(context->session, group, GroupMode::Write)))
            return true;
    }
    return false;
}

// Without a target (the objects of a Ravelin project) the object opens in the root context.
void RunOnObject(tagThis* context, IKZ_Target* target, const LibraryObject& object, CommandId command)
{
    const auto open = [&](const wchar_t* action) { KZ_Hyperlink(context, object.Url(action).c_str()); };
    switch (command) {
    case cmd::TreeEditSource: open(L"opensource"); break;
    case cmd::Inherit: open(L"inherit"); break;
    // With a null owner, the questions and errors of the deletion are not tied to a dialog.
    case cmd::Delete: DeleteLibraryObject(context, object, nullptr); break;
    case cmd::Print: PrintObject(context, object); break;
    case cmd::TreeEdit:
        // An application object can be opened only in the context of its own target. Its source,
        // handled above, has no such limit.
        if (object.kind->kind == ObjectKind::Application && !IsTargetsApplication(context, object))
            ShowError(context, text::ForeignApplication, object.name);
        else
            open(L"open");
        break;
    case cmd::RunPreview:
        // An application is run through its target; without one nothing happens.
        if (object.kind->kind == ObjectKind::Application) {
            if (target)
                target->Run();
        } else {
            // IsTreeCommandEnabled lets only windows, Ravelin objects and the target's application
            // come this far with RunPreview, so what is not a window here is a Ravelin object.
            const CommandId runner = object.kind->kind == ObjectKind::Window ? cmd::RunWindow : cmd::RunReport;
            KZ_SysPainterCmd(
                context, runner, 0,
                KZ_EntryCreate(context, runner, EntryAction::Run, object.library.c_str(), object.name.c_str()));
        }
        break;
    }
}

} // namespace

// Refused for the target's application and for an object that is open; asks first.
bool DeleteLibraryObject(tagThis* context, const LibraryObject& object, HWND owner)
{
    // Shows the error and gives false, so that each refusal is a single return.
    const auto refuse = [&](UINT textId, const auto&... arguments) {
        ShowMessage(context, owner, MB_ICONERROR, textId, arguments...);
        return false;
    };
    if (IsTargetsApplication(context, object))
        return refuse(text::ApplicationObjectStays);

    // An object can be on show in two ways, in its painter or as source, and the sheets are asked
    // about both. The two entries differ only in their action.
    tagLibEntry entry{.painterCommand = static_cast<WORD>(object.kind->painterCommand)};
    CopyText(entry.name, object.name);
    CopyText(entry.library, object.library);
    tagLibEntry asSource = entry;
    asSource.action = EntryAction::OpenSource;
    // The sheets know what is open in an editor, IsInUse what the session holds open. Either is
    // enough to refuse, and this comes before the question, so the user is not asked in vain.
    if (KZ_SheetQueryEx(context, msg::ShowsEntry, 0, AsParam(&entry))
        || KZ_SheetQueryEx(context, msg::ShowsEntry, 0, AsParam(&asSource)) || IsInUse(context, object))
        return refuse(text::ObjectIsOpen, object.name);
    // MB_DEFBUTTON2 makes No the default, so that a hasty Enter deletes nothing.
    if (ShowMessage(context, owner, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2, text::AskDeleteObject, object.name,
                    object.library)
        != IDYES)
        return false;

    // On failure the session, the frame and the listeners hear nothing, and the user sees the
    // library and the reason.
    if (const LibStatus status = DeleteObjectEntries(object); status != LibStatus::Ok)
        return refuse(text::CannotWriteLibrary, object.library, DescribeLibStatus(status));
    vm_SessionRefresh(context->session);
    // The frame finds the removed object through lastEntry. That points to a local variable, so
    // RecentChanged has to be sent and not posted: the entry must still exist while it is handled.
    const ScopedValue removed(context->lastEntry, &entry);
    SendMessageW(context->hwndFrame, msg::RecentChanged, recent::Removed, 0);
    lib_NotifyChanged(object.library.c_str());
    return true;
}

// The painters' delete, which is the system tree's.
BOOL lib_DeleteEntry(tagThis* context, ObjectKind kind, HWND owner)
{
    // A cancelled choice gives FALSE without a further message. The kind that was chosen, not the
    // one passed in, goes on to the deletion.
    const EntryChoice choice = ChooseObjectToDelete(context, kind, owner);
    return choice.status == ChoiceStatus::Chosen
           && DeleteLibraryObject(context, LibraryObject{FindObjectKind(choice.kind), choice.name, choice.library},
                                  owner);
}

// RunTreeCommand asks this again before it acts, so a command that became disabled in the meantime
// is still refused.
bool IsTreeCommandEnabled(tagThis* root, const TreePlace& place, CommandId command)
{
    // Goes for every level and command, even those that change nothing.
    if (IsBusy(root))
        return false;
    if (place.level != Level::Object)
        return true;

    const ObjectKind kind = place.object.kind->kind;
    if (command == cmd::Inherit)
        return kind == ObjectKind::Window || kind == ObjectKind::UserObject || kind == ObjectKind::Menu;
    // A window or Ravelin object needs no target for this. An application does, and must be that
    // target's own, which is why it is compared in the target's context and not in the root's.
    if (command == cmd::RunPreview) {
        return kind == ObjectKind::Window || kind == ObjectKind::Ravelin
               || (place.target && IsTargetsApplication(ContextOf(place.target.Get()), place.object));
    }
    return true;
}

// The place is taken by value, so it holds even when the command changes the tree it came from.
void RunTreeCommand(tagThis* root, TreePlace place, CommandId command)
{
    const auto workspace = FindService<IKZ_Workspace>(root->services);
    // A place with a target needs both the workspace and the target's context, because the
    // branches below use them unchecked. A place without a target goes on even if there is no
    // workspace.
    if (place.target && (!workspace || !ContextOf(place.target.Get())))
        return;
    if (!IsTreeCommandEnabled(root, place, command)) {
        MessageBeep(MB_OK);
        return;
    }
    // Done only after the test above, so that a refused command does not switch the active target.
    if (place.target)
        workspace->SetActiveTarget(place.target.Get());
    tagThis* context = place.target ? ContextOf(place.target.Get()) : root;
    // Set for whatever command is given on a library, before that command runs or is posted.
    if (place.level == Level::Library)
        dev_SetDefaultLibrary(context, place.object.library.c_str());

    // The order of the branches counts. New comes first, so it is posted from every level, with
    // lParam telling whether there is a target. A library takes only Print itself; its other
    // commands go to its target or, without one, further down. An object takes all the rest, so
    // its commands never reach the frame from the last branch.
    if (command == cmd::New)
        PostMessageW(root->hwndFrame, WM_COMMAND, cmd::New, place.target ? TRUE : FALSE);
    else if (place.level == Level::Library && command == cmd::Print)
        PrintLibrary(context, place.object.library);
    else if (place.level == Level::Object)
        RunOnObject(context, place.target.Get(), place.object, command);
    else if (place.target)
        RunOnTarget(root, *workspace.Get(), *place.target.Get(), command);
    else if (command == cmd::TreeAddTarget)
        KZ_SysAddTargetDlg();
    else if (command == cmd::Properties && workspace)
        QueryAs<IKZ_WorkspaceUI>(workspace)->ShowProperties();
    else
        PostMessageW(root->hwndFrame, WM_COMMAND, command, 0);
}

} // namespace kz
