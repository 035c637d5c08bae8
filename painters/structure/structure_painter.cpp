#include "painters/structure/structure_painter.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/application.h"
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
#include "painters/structure/structure_store.h"
#include "painters/surface/surface_resources.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr tagSheetCreate kSheet{.menuId = structure_res::PainterMenu,
                                .acceleratorId = structure_res::PainterKeys,
                                .backgroundIndex = COLOR_WINDOW,
                                .workDataSize = 4,
                                .kind = SheetKind::Structure,
                                .iconId = structure_res::PainterIcon};

constexpr wchar_t kLayout[] = L"KZTV{0 WSX{0 }100}";
constexpr wchar_t kLayoutName[] = L"Structure";

// The last button leads back to the painter that had this one opened, if any.
constexpr std::pair<PainterCommand, CommandId> kReturns[] = {
    {PainterCommand::Window, cmd::ReturnToWindowPainter},
    {PainterCommand::Menu, cmd::ReturnToMenuPainter},
    {PainterCommand::Function, cmd::ReturnToFunctionPainter},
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

UINT StructureRowsClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"STRUCTURECLIP170");
    return format;
}

// Buttons kept from earlier releases name these commands; they show the pictures of the commands beside them.
constexpr PictureLoan kStructurePictures[] = {
    {cmd::InsertStructure, lent_picture::New},  {40034, lent_picture::Open},
    {cmd::CloseStructure, lent_picture::Close}, {cmd::SaveStructure, lent_picture::Save},
    {cmd::PrintStructure, cmd::Print},          {cmd::Undo, lent_picture::Undo}};

// clang-format off
constexpr CommandId kButtons[] = {
    cmd::SaveStructure, cmd::Separator, cmd::Undo, cmd::Redo, cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete,
    cmd::Separator, cmd::InsertRow, cmd::DeleteRow, cmd::Separator, cmd::Placeholder};
// clang-format on

// Commands after which the toolbars are brought up to date.
constexpr CommandId kResettingCommands[] = {cmd::Placeholder, cmd::CloseStructure, cmd::InsertStructure,
                                            cmd::PrintStructure};

LRESULT DescribeToolbar(WPARAM kind, LPARAM buffer, int callerKind)
{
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
    StructureRowsClipboardFormat();
}

// The sheet is made before the entry is looked at; a sheet that cannot show the entry is closed again.
HWND CKZWS_StructPainter::Open(int painterCommand, EntryPtr entry)
{
    if (entry && !FileExists(entry->library) && (entry->action != EntryAction::New || entry->library[0])) {
        _KZ_UtilMsgBox(Context(), nullptr, LoadText(text::LibraryMissingCaption).c_str(), MB_ICONERROR, ThisModule(),
                       text::LibraryMissing, entry->library);
        return nullptr;
    }
    m_painterCommand = painterCommand;
    if (!CreateSheet(kSheet))
        return nullptr;
    m_menu = KZ_SheetGetMenu(Context(), Window());
    RestoreLayout(kLayoutName, kLayout);
    const ObjectOpenedRecord opened{m_painterCommand, m_class};
    Broadcast(event::ObjectOpened, &opened);
    if (entry && entry->action == EntryAction::New) {
        PostMessageW(Context()->hwndFrame, WM_COMMAND, cmd::InsertStructure, 0);
    } else if (entry && entry->action == EntryAction::Open) {
        m_library = entry->library;
        m_name = entry->name;
        if (!OpenStructure())
            PostMessageW(Sheet(), WM_CLOSE, 0, 0);
    } else if (entry) {
        PostMessageW(Sheet(), WM_CLOSE, 0, 0);
    }
    UpdateTitle();
    return Sheet();
}

bool CKZWS_StructPainter::OpenStructure()
{
    const WaitCursor wait;
    ShowStatus(Context(), micro::Plain, text::OpeningStructure);
    const bool loaded = LoadStructure();
    if (!loaded) {
        _KZ_UtilMsgBox(Context(), Window(), LoadText(text::OpenStructureCaption).c_str(), MB_ICONWARNING, ThisModule(),
                       text::StructureNotLoaded, m_name.c_str());
    }
    ShowReady(Context());
    return loaded;
}

// The group is found, not opened for editing.
bool CKZWS_StructPainter::LoadStructure()
{
    RuntimeSession* session = Context()->session;
    m_group = vm_GroupFind(session, m_library.c_str(), m_name.c_str(), objectkind::Structure);
    if (m_group == kNoGroup)
        return false;
    m_class = vm_ClassFind(session, m_group, m_name.c_str());
    const ScriptSelection stored{.object = m_class,
                                 .kind = SectionKind::Structure,
                                 .viewCode = view_code::Structure,
                                 .libraryPath = m_library.c_str()};
    Broadcast(event::OpenScript, &stored);
    UpdateTitle();
    return true;
}

HRESULT CKZWS_StructPainter::Notify(EventCode code, void* data, LONG* /*answer*/)
{
    if (code == event::Modified) {
        SetModified(true);
        EnableCommand(m_menu, cmd::SaveStructure, true);
    } else if (code == event::CommandStatesChanged && m_menu) {
        ApplyCommandStates(m_menu, *static_cast<const KZWS_CommandStateList*>(data));
    }
    return S_OK;
}

LRESULT CKZWS_StructPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == msg::MayCloseWorkspace || message == msg::GetContext) && lParam)
        *FromParam<tagThis*>(lParam) = Context();
    auto* entry = FromParam<tagLibEntry>(lParam);
    switch (message) {
    // The shell asks for a close without questions in either word; the lParam of WM_QUERYENDSESSION holds the
    // system's reasons for ending the session, and an ending session asks about unsaved changes all the same.
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return !Close(true, wParam != 0 || (message == WM_CLOSE && lParam != 0));
    case msg::MayCloseWorkspace: return Close(false, false);
    case msg::PrepareToRun:
    case msg::PrepareToDebug:
        if (m_modified && !QuerySave())
            return 1;
        break;
    case msg::IsPainterOpen:
    case msg::IsObjectPainterOpen: return TRUE;
    case msg::ToolbarCommands: return DescribeToolbar(wParam, lParam, CallerKind());
    case msg::ToolbarsChanged:
        for (const CommandId command : kButtons)
            KZ_ToolBarSetState(Context(), Window(), command, 0);
        return 0;
    case msg::SheetLinked: KZ_SheetMinimize(Context(), m_callerSheet = FromParam<HWND__>(wParam)); return 0;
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
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(Window(), &paint);
        EndPaint(Window(), &paint);
        return 0;
    }
    case WM_INITMENU:
        Broadcast(event::CollectCommandStates);
        UpdateMenu(FromParam<HMENU__>(wParam));
        break;
    case WM_DESTROY:
        UnlinkCaller();
        vm_SessionReleaseUnused(Context()->session);
        break;
    }
    return CKZWS_Painter::WindowProc(message, wParam, lParam);
}

void CKZWS_StructPainter::UpdateMenu(HMENU menu)
{
    SelectionQueryRecord selection;
    Broadcast(event::SelectionQuery, &selection);
    m_menu = menu;
    const bool canPaste =
        IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(StructureRowsClipboardFormat());
    EnableCommand(m_menu, cmd::Paste, canPaste);
    for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::Delete})
        EnableCommand(m_menu, command, selection.selected != 0);
    EnableCommand(m_menu, cmd::SaveStructure, m_modified);
    ResetToolbars();
}

bool CKZWS_StructPainter::Shows(const tagLibEntry& entry) const
{
    return entry.painterCommand == cmd::StructurePainter && EqualsNoCase(entry.name, m_name)
           && EqualsNoCase(entry.library, m_library);
}

void CKZWS_StructPainter::UnlinkCaller()
{
    if (const HWND caller = std::exchange(m_callerSheet, nullptr))
        SendMessageW(caller, msg::SheetUnlinked, AsParam(Sheet()), 0);
}

bool CKZWS_StructPainter::Close(bool closing, bool forced)
{
    if (m_modified && !forced && !QuerySave())
        return false;
    StoreLayout(kLayoutName);
    if (closing)
        UnlinkCaller();
    ShowReady(Context());
    return true;
}

// "Save changes to ...?" with Yes, No and Cancel.
bool CKZWS_StructPainter::QuerySave()
{
    const std::wstring named = m_new || m_name.empty() ? LoadText(text::UntitledStructure)
                                                       : FormatText(text::StructureInLibrary, m_library, m_name);
    const std::wstring caption = WindowText(Sheet()).substr(0, 120);
    const int button = _KZ_UtilMsgBox(Context(), Sheet(), caption.c_str(), MB_ICONQUESTION | MB_YESNOCANCEL,
                                      ThisModule(), text::SaveStructureChanges, named.c_str());
    if (button != IDYES)
        return button == IDNO;
    if (m_class) {
        const StructureSaveRecord flush{m_class, m_name.c_str()};
        if (Broadcast(event::BeforeSave, &flush) != 0)
            return false;
    }
    return SaveStructure(false);
}

LRESULT CKZWS_StructPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    // A control's notification is no command; an accelerator's code 1 is.
    if (notification && control)
        return 0;
    if (IsReturn(command)) {
        SendMessageW(Window(), WM_COMMAND, cmd::SaveStructure, 0);
        PostMessageW(Sheet(), WM_CLOSE, 0, 0);
        ResetToolbars();
        return 0;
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
    default: return CKZWS_Painter::OnCommand(command, control, notification);
    }
    if (std::ranges::count(kResettingCommands, command))
        ResetToolbars();
    return 0;
}

HRESULT CKZWS_StructPainter::GetTitle(IKZ_String** title)
{
    return KZStringPtr(m_new || m_name.empty() ? LoadText(text::UntitledStructure)
                                               : FormatText(text::StructureInLibrary, m_library, m_name))
        .CopyTo(title);
}

HRESULT CKZWS_StructPainter::GetQuestionCaption(IKZ_String** caption)
{
    return KZStringPtr(WindowText(Sheet()).substr(0, 120)).CopyTo(caption);
}

// S_FALSE when nothing was stored: the user cancelled, or the view found fault with the members.
HRESULT CKZWS_StructPainter::Save(BOOL askName, CommitOutcome* outcome)
{
    if (!outcome)
        return E_POINTER;
    const bool saved = SaveStructure(askName);
    *outcome = saved ? CommitOutcome::Saved : CommitOutcome::WriteFailed;
    return saved ? S_OK : S_FALSE;
}

bool CKZWS_StructPainter::SaveInPlace(Saving saving)
{
    return (saving == Saving::IfChanged && !m_modified) || !m_class || SaveStructure(false);
}

// A new structure gets its group and class here; the structure view gives them the members when it is flushed.
bool CKZWS_StructPainter::SaveStructure(bool saveAs)
{
    ShowReady(Context());
    const SaveMode mode = m_new || m_name.empty() ? SaveMode::New : saveAs ? SaveMode::SaveAs : SaveMode::Plain;
    std::wstring library = m_library;
    if (mode == SaveMode::New) {
        KZStringPtr fallback;
        dev_GetDefaultLibrary(Context(), fallback.Out());
        library = fallback.ToString();
    }
    // A plain save asks nothing, also when the entry has gone from its library, and keeps the stored comment.
    SaveChoice choice{};
    if (mode != SaveMode::Plain) {
        lib_SaveObjectDialog(Context(), ObjectKind::Structure, Window(),
                             mode == SaveMode::New ? nullptr : m_name.c_str(),
                             library.empty() ? nullptr : library.c_str(), FALSE, &choice);
        if (choice.status != ChoiceStatus::Chosen)
            return false;
    }

    const WaitCursor wait;
    ShowStatus(Context(), micro::Plain, text::SavingStructure);
    RuntimeSession* session = Context()->session;
    const std::wstring structureName = mode == SaveMode::Plain ? m_name : std::wstring(choice.name);
    library = mode == SaveMode::Plain ? m_library : std::wstring(choice.library);
    ClassHandle structure = m_class;
    GroupId group = m_group;
    if (mode != SaveMode::Plain) {
        group = vm_GroupCreate(session, library.c_str(), structureName.c_str(), objectkind::Structure);
        structure = vm_ClassCreate(session, group, structureName.c_str(), objectkind::Structure, kNoType);
    }
    const StructureSaveRecord flush{structure, structureName.c_str()};
    // A group made for another name goes again when nothing is stored in it: in the session it would stand for the
    // stored object of that name.
    const auto dropCreated = [&] {
        if (mode == SaveMode::Plain)
            return;
        vm_GroupDrop(session, library.c_str(), structureName.c_str(), objectkind::Structure);
        if (m_new || m_name.empty())
            ForgetInRecentList(structureName, library);
    };
    if (!structure || Broadcast(event::BeforeSave, &flush) < 0) {
        dropCreated();
        return false;
    }
    const bool stored =
        vm_GroupSave(session, group, library.c_str(), mode == SaveMode::Plain ? nullptr : choice.comment);
    cmp_CompileEnd(Context()->compiler);
    if (!stored) {
        dropCreated();
        _KZ_UtilMsgBox(Context(), Window(), WindowText(Window()).c_str(), MB_ICONWARNING, ThisModule(),
                       text::StructureSaveFailed);
        // The status bar no longer says that it is saving.
        ShowReady(Context());
        return false;
    }
    m_name = structureName;
    m_library = library;
    m_class = structure;
    m_group = group;
    m_new = false;
    m_modified = false;
    UpdateTitle();
    Broadcast(event::AfterSave, &flush);
    ShowReady(Context());
    return true;
}

// The recent objects must not keep a new structure that was not saved.
void CKZWS_StructPainter::ForgetInRecentList(const std::wstring& structureName, const std::wstring& library) const
{
    tagLibEntry entry{.action = EntryAction::Open, .painterCommand = cmd::StructurePainter};
    CopyText(entry.name, structureName);
    CopyText(entry.library, library);
    const ScopedValue last(Context()->lastEntry, &entry);
    const ScopedValue current(KZ_GetKzThis()->lastEntry, &entry);
    SendMessageW(Context()->hwndFrame, msg::RecentChanged, recent::Removed, 0);
}

// Starts over with an untitled structure. Changes are not given up without the question.
void CKZWS_StructPainter::NewStructure()
{
    if (m_modified && !QuerySave())
        return;
    m_new = true;
    m_name.clear();
    m_library.clear();
    m_class = {};
    m_group = kNoGroup;
    m_modified = false;
    const PaneRequest blank{view_code::Structure, 0};
    Broadcast(event::ShowPane, &blank);
    UpdateTitle();
}

// The report is made from the library entry.
void CKZWS_StructPainter::Print()
{
    if (m_modified) {
        if (_KZ_UtilMsgBox(Context(), Window(), LoadText(text::PrintStructureCaption).c_str(),
                           MB_ICONERROR | MB_OKCANCEL, ThisModule(), text::SaveStructureToPrint)
            != IDOK)
            return;
        SendMessageW(Window(), WM_COMMAND, cmd::SaveStructure, 0);
        if (m_modified)
            return;
    }
    constexpr size_t kLongestPrintedName = 399;
    const WaitCursor wait;
    if (m_library.empty())
        m_library = OrEmpty(vm_GroupGetLibrary(Context()->session, m_class.group));
    const std::wstring entry = m_name.substr(0, kLongestPrintedName) + L".srs";
    const PrintListItem item{m_library.c_str(), entry.c_str()};
    const PrintList list{&item, 1};
    PW_Print(Context(), Context()->hwndFrame, &list, 1);
}

void CKZWS_StructPainter::SetModified(bool modified)
{
    if (std::exchange(m_modified, modified) == modified)
        return;
    UpdateTitle();
    ResetToolbars();
}

// The name is cut in the title only; the library is always shown in full.
void CKZWS_StructPainter::UpdateTitle() const
{
    constexpr size_t kLongestShownName = 120;
    constexpr size_t kLongestTitle = 383;
    const bool named = !m_name.empty();
    const std::wstring object =
        (named ? m_name.substr(0, kLongestShownName) : LoadText(text::UntitledStructure)) + (m_modified ? L" *" : L"");
    KZStringPtr targetName;
    if (const auto target = FindService<IKZ_TargetUI>(Context()->services, IID_IKZ_Target))
        target->GetName(targetName.Out());
    const std::wstring place = targetName.ToString() + (named ? L") (" + m_library : L"");
    const std::wstring title =
        FormatText(targetName ? text::StructureTitleWithTarget : text::StructureTitle, object, place);
    // The painter window bears the title too, which its messages take as their caption.
    for (const HWND window : {Sheet(), Window()})
        SetWindowTextW(window, title.substr(0, kLongestTitle).c_str());
}

} // namespace kz
