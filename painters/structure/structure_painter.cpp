#include "painters/structure/structure_painter.h"

#include "kz/painters/document.h"
#include "kz/painters/reports.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/shell/help.h"
#include "kz/shell/target.h"
#include "kz/shell/toolbars.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/toolbar_lists.h"
#include "painters/structure/structure_resources.h"
#include "painters/surface/group_save.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr tagSheetCreate kSheet{.menuId = structure_res::PainterMenu,
                                .acceleratorId = structure_res::PainterKeys,
                                .backgroundIndex = COLOR_WINDOW,
                                .kind = SheetKind::Structure,
                                .iconId = structure_res::PainterIcon};

constexpr wchar_t kLayout[] = L"KZTV{0 WSX{0 }100}";
constexpr wchar_t kLayoutName[] = L"Structure";

// The last button leads back to the painter that had this one opened, if any.
constexpr std::pair<PainterCommand, CommandId> kReturns[] = {
    {PainterCommand::Window, cmd::ReturnToWindowPainter},
    {PainterCommand::Menu, cmd::ReturnToMenuPainter},
    {PainterCommand::Function, cmd::ReturnToFunctionPainter},
    {PainterCommand::ObjectFunction, cmd::ReturnToFunctionPainter},
    {PainterCommand::UserObject, cmd::ReturnToUserObjectPainter}};

CommandId ReturnCommand(int callerKind)
{
    const auto found = std::ranges::find(kReturns, static_cast<PainterCommand>(callerKind),
                                         &std::pair<PainterCommand, CommandId>::first);
    return found == std::end(kReturns) ? cmd::CloseStructure : found->second;
}

bool IsReturn(CommandId command)
{
    return command == cmd::Placeholder
           || std::ranges::count(kReturns, command, &std::pair<PainterCommand, CommandId>::second) > 0;
}

// Buttons kept from earlier releases name these commands; they show the pictures of the commands beside them.
constexpr PictureLoan kStructurePictures[] = {
    {cmd::InsertStructure, lent_picture::New},  {40034, lent_picture::Open},
    {cmd::CloseStructure, lent_picture::Close}, {cmd::SaveStructure, lent_picture::Save},
    {cmd::PrintStructure, cmd::Print},          {cmd::Undo, lent_picture::Undo}};

LRESULT DescribeToolbar(WPARAM kind, LPARAM buffer, int callerKind)
{
    using namespace cmd;
    // clang-format off
    static constexpr CommandId kButtons[] = {
        SaveStructure, Separator, Undo, Redo, Cut, Copy, Paste, Delete, Separator, InsertRow, DeleteRow, Separator,
        Placeholder};
    // clang-format on
    const CommandId back[] = {ReturnCommand(callerKind)};
    switch (kind) {
    case toolbar::MainBar:
    case toolbar::Palette: return AnswerToolbarCommands(buffer, kButtons);
    case toolbar::Placeholder: return AnswerToolbarCommands(buffer, back);
    case toolbar::Picture: return PictureOf(buffer, kStructurePictures);
    default: return 0;
    }
}

} // namespace

CKZWS_StructPainter::CKZWS_StructPainter(tagThis* context) : ComExtension(context)
{
    Services()->Register(service::StructurePainter, Identity());
    Events().Subscribe(this);
}

HWND CKZWS_StructPainter::Open(int /*painterCommand*/, EntryPtr entry)
{
    const bool isStored = entry && entry->action == EntryAction::Open;
    if (entry && (!CheckLibraryExists(*entry) || (!isStored && entry->action != EntryAction::New)))
        return nullptr;
    const ScriptSelection stored{.object = isStored ? LoadStructure(*entry) : kNoClass,
                                 .kind = SectionKind::Structure,
                                 .viewCode = view_code::Structure};
    if ((isStored && !stored.object) || !CreateSheet(kSheet))
        return nullptr;
    m_library = entry ? entry->library : L"";
    m_name = isStored ? entry->name : L"";
    RestoreLayout(kLayoutName, kLayout);
    const PaneRequest blank{view_code::Structure, 0};
    isStored ? Broadcast(event::OpenScript, &stored) : Broadcast(event::ShowPane, &blank);
    UpdateTitle();
    ResetToolbars();
    return Sheet();
}

ClassHandle CKZWS_StructPainter::LoadStructure(const tagLibEntry& entry)
{
    ShowStatus(Context(), micro::Plain, text::OpeningStructure);
    const ClassHandle structure =
        vm_GroupLoad(Context()->session, entry.name, entry.library, nullptr, objectkind::Structure);
    ShowReady(Context());
    if (!structure) {
        _KZ_UtilMsgBox(Context(), nullptr, LoadText(text::OpenStructureCaption).c_str(), MB_ICONWARNING, ThisModule(),
                       text::StructureNotLoaded, entry.name);
    }
    return structure;
}

HRESULT CKZWS_StructPainter::Notify(EventCode code, void* data, LONG* /*answer*/)
{
    if (code == event::Modified)
        SetModified(true);
    else if (code == event::CommandStatesChanged && m_menu)
        ApplyCommandStates(m_menu, *static_cast<const KZWS_CommandStateList*>(data));
    return S_OK;
}

LRESULT CKZWS_StructPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == msg::MayCloseWorkspace || message == msg::GetContext) && lParam)
        *FromParam<tagThis*>(lParam) = Context();
    auto* entry = FromParam<tagLibEntry>(lParam);
    switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return !Close(wParam != 0);
    case msg::MayCloseWorkspace: return Close(false);
    case msg::PrepareToRun:
    case msg::PrepareToDebug: return !MayClose(*this);
    case msg::IsPainterOpen:
    case msg::IsObjectPainterOpen: return TRUE;
    case msg::ToolbarCommands: return DescribeToolbar(wParam, lParam, CallerKind());
    case msg::SheetLinked: KZ_SheetMinimize(Context(), m_callerSheet = FromParam<HWND__>(wParam)); break;
    case msg::GetEntry:
        if (!entry)
            return FALSE;
        CopyText(entry->name, m_name);
        CopyText(entry->library, m_library);
        entry->painterCommand = cmd::StructurePainter;
        return TRUE;
    case msg::ShowsEntry:
        if (!entry || !Shows(*entry))
            return 0;
        SendMessageW(Context()->hwndClient, WM_MDIACTIVATE, AsParam(Sheet()), 0);
        return AsParam(Sheet());
    case WM_INITMENU:
        m_menu = FromParam<HMENU__>(wParam);
        EnableCommand(m_menu, cmd::SaveStructure, m_modified);
        Broadcast(event::CollectCommandStates);
        break;
    case WM_DESTROY:
        if (m_callerSheet)
            SendMessageW(m_callerSheet, msg::SheetUnlinked, AsParam(Sheet()), 0);
        vm_SessionReleaseUnused(Context()->session);
        break;
    }
    return CKZWS_Painter::WindowProc(message, wParam, lParam);
}

bool CKZWS_StructPainter::Shows(const tagLibEntry& entry) const
{
    return !m_name.empty() && entry.painterCommand == cmd::StructurePainter && EqualsNoCase(entry.name, m_name)
           && EqualsNoCase(entry.library, m_library);
}

// False when the user wants to stay.
bool CKZWS_StructPainter::Close(bool forced)
{
    const ScopedValue closing(m_closing, true);
    if (!forced && !MayClose(*this))
        return false;
    StoreLayout(kLayoutName);
    return true;
}

LRESULT CKZWS_StructPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (IsReturn(command)) {
        SendMessageW(Window(), WM_COMMAND, cmd::SaveStructure, 0);
        command = cmd::CloseStructure;
    }
    switch (command) {
    case cmd::SaveStructure:
        if (m_modified)
            SaveStructure(false);
        break;
    case cmd::SaveAs: SaveStructure(true); break;
    case cmd::CloseStructure: PostMessageW(Sheet(), WM_CLOSE, 0, 0); break;
    case cmd::PrintStructure: Print(); break;
    case cmd::InsertStructure: NewStructure(); break;
    default: CKZWS_Painter::OnCommand(command, control, notification);
    }
    ResetToolbars();
    return 0;
}

HRESULT CKZWS_StructPainter::GetTitle(IKZ_String** title)
{
    return KZStringPtr(DocumentTitle(m_library, m_name)).CopyTo(title);
}

HRESULT CKZWS_StructPainter::GetQuestionCaption(IKZ_String** caption)
{
    return KZStringPtr(WindowText(Sheet())).CopyTo(caption);
}

// S_FALSE when nothing was stored: the user cancelled, or the view found fault with the members.
HRESULT CKZWS_StructPainter::Save(BOOL askName, CommitOutcome* outcome)
{
    if (!outcome)
        return E_POINTER;
    const SaveNotification check{.name = askName ? nullptr : m_name.c_str()};
    if (Broadcast(event::BeforeSave, &check) < 0)
        return S_FALSE;
    SaveChoice choice{};
    lib_SaveObjectDialog(Context(), ObjectKind::Structure, Window(), m_name.empty() ? nullptr : m_name.c_str(),
                         m_library.empty() ? nullptr : m_library.c_str(), !askName && !m_name.empty(), &choice);
    return choice.status == ChoiceStatus::Chosen ? Store(choice, *outcome) : S_FALSE;
}

bool CKZWS_StructPainter::SaveStructure(bool askName)
{
    CommitOutcome outcome = CommitOutcome::WriteFailed;
    return Save(askName, &outcome) == S_OK && outcome == CommitOutcome::Saved;
}

// After a failure the session forgets the group, and so goes by the library again.
HRESULT CKZWS_StructPainter::Store(const SaveChoice& choice, CommitOutcome& outcome)
{
    const WaitCursor wait;
    RuntimeSession* session = Context()->session;
    const std::wstring structureName = choice.name;
    const GroupId group = vm_GroupCreate(session, choice.library, structureName.c_str(), objectkind::Structure);
    ScopeExit forget([&] { vm_GroupDrop(session, choice.library, structureName.c_str(), objectkind::Structure); });
    const SaveNotification save{m_name.empty(),
                                !EqualsNoCase(structureName, m_name),
                                group,
                                vm_ClassCreate(session, group, structureName.c_str(), objectkind::Structure, kNoType),
                                structureName.c_str(),
                                choice.library};
    if (save.classHandle && Broadcast(event::BeforeSave, &save) < 0) {
        if (save.isNew)
            ForgetInRecentList(structureName, choice.library);
        return S_FALSE;
    }
    ShowStatus(Context(), micro::Plain, text::SavingStructure);
    outcome = save.classHandle ? CommitGroup(Context(), {group, choice.library, choice.comment, Window()})
                               : CommitOutcome::WriteFailed;
    if (outcome == CommitOutcome::CompileFailed && save.isNew)
        ForgetInRecentList(structureName, choice.library);
    // The status bar keeps the failure until the next message, in the alert colours when it stops the painter from
    // closing.
    if (outcome == CommitOutcome::WriteFailed)
        ShowStatus(Context(), m_closing ? micro::Alert : micro::Highlighted, text::StructureSaveFailed);
    if (outcome != CommitOutcome::Saved)
        return S_OK;
    const ScopeExit ready([this] { ShowReady(Context()); });
    forget.Dismiss();
    m_name = structureName;
    m_library = choice.library;
    m_modified = false;
    Broadcast(event::AfterSave, &save);
    UpdateTitle();
    return S_OK;
}

// The group of a new structure that the view refused goes again, and the recent objects must not keep it.
void CKZWS_StructPainter::ForgetInRecentList(const std::wstring& structureName, const wchar_t* library) const
{
    tagLibEntry entry{.action = EntryAction::Open, .painterCommand = cmd::StructurePainter};
    CopyText(entry.name, structureName);
    CopyText(entry.library, OrEmpty(library));
    const ScopedValue last(Context()->lastEntry, &entry);
    const ScopedValue current(KZ_GetKzThis()->lastEntry, &entry);
    SendMessageW(Context()->hwndFrame, msg::RecentChanged, recent::Removed, 0);
}

// Starts over with an untitled structure.
void CKZWS_StructPainter::NewStructure()
{
    if (!MayClose(*this))
        return;
    const PaneRequest blank{view_code::Structure, 0};
    Broadcast(event::ShowPane, &blank);
    m_name.clear();
    m_library.clear();
    m_modified = false;
    UpdateTitle();
}

// The report is made from the library entry.
void CKZWS_StructPainter::Print()
{
    FlushPendingEdits();
    if (m_modified
        && _KZ_UtilMsgBox(Context(), Window(), LoadText(text::PrintStructureCaption).c_str(),
                          MB_ICONERROR | MB_OKCANCEL, ThisModule(), text::SaveStructureToPrint)
               == IDOK)
        SaveStructure(false);
    if (m_modified)
        return;
    const WaitCursor wait;
    const std::wstring entry = m_name + L".srs";
    const PrintListItem item{m_library.c_str(), entry.c_str()};
    const PrintList list{&item, 1};
    PW_Print(Context(), Window(), &list, 1);
}

void CKZWS_StructPainter::SetModified(bool modified)
{
    if (std::exchange(m_modified, modified) == modified)
        return;
    UpdateTitle();
    ResetToolbars();
}

void CKZWS_StructPainter::UpdateTitle() const
{
    constexpr size_t kLongestShownName = 120;
    const std::wstring object = (m_name.empty() ? LoadText(text::UntitledObject) : m_name.substr(0, kLongestShownName))
                                + (m_modified ? L" *" : L"");
    KZStringPtr targetName;
    if (const auto target = FindService<IKZ_TargetUI>(Context()->services, IID_IKZ_Target))
        target->GetName(targetName.Out());
    const std::wstring place = targetName.ToString() + (m_name.empty() ? L"" : L") (" + m_library);
    SetWindowTextW(
        Sheet(), FormatText(targetName ? text::StructureTitleWithTarget : text::StructureTitle, object, place).c_str());
}

} // namespace kz
