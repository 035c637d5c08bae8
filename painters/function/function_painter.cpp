/*
 * Edits one global function in a sheet whose panes are separate views, and keeps the function's
 * class, script index, name and library in one document that the views share. Open loads or
 * creates the function before it creates the sheet, and ShowViews then restores the panes and asks
 * them to show it. After that the painter and its views talk by events: WindowProc and OnCommand
 * broadcast to the views, and Notify takes in what they report. The function's group stays open
 * from loading until WM_NCDESTROY, where ReleaseGroup closes it.
 */
#include "painters/function/function_painter.h"

#include "kz/devservices/application.h"
#include "kz/library/dialogs.h"
#include "kz/runtime/groups.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/memory.h"
#include "kz/shell/help.h"
#include "kz/shell/target.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/exports.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/toolbar_lists.h"
#include "painters/function/function_resources.h"
#include "painters/scriptviews/option_pages.h"
#include "painters/scriptviews/prototype/prototype_commit.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_events.h"
#include "painters/scriptviews/script_resources.h"
#include "support/collections.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr tagSheetCreate kSheet{.menuId = function_res::PainterMenu,
                                .secondMenuId = menu::Shortcuts,
                                .acceleratorId = function_res::PainterKeys,
                                .backgroundIndex = COLOR_WINDOW,
                                .workDataSize = 4,
                                .kind = SheetKind::Function,
                                .iconId = function_res::PainterIcon};

// The longest function name that the painter keeps.
constexpr size_t kNameLength = 255;

// Serves twice: as the fallback of RestoreLayout, and as the layout that ShowViews loads when the
// restored panes cannot show the function.
constexpr wchar_t kDefaultLayout[] = L"KZTR{0 KZTB{1 WSS{0 40%40%20 33 33 1 0 1}WSV{0 40%40%20 33 33 0 2 1}0 }100 }";

// Buttons kept from earlier releases name these commands; they show the pictures of the commands beside them.
constexpr PictureLoan kFunctionPictures[] = {
    {40234, lent_picture::Close},     {cmd::OpenFunction, lent_picture::Open}, {40003, cmd::PainterOptions},
    {cmd::PrintFunction, cmd::Print}, {cmd::NewFunction, lent_picture::New},   {cmd::Undo, lent_picture::Undo}};

// The main toolbar, separators and the placeholder included.
constexpr CommandId kButtons[] = {cmd::Save,
                                  cmd::Separator,
                                  cmd::Undo,
                                  cmd::Redo,
                                  cmd::Cut,
                                  cmd::Copy,
                                  cmd::Paste,
                                  cmd::Separator,
                                  cmd::SelectAll,
                                  cmd::Separator,
                                  cmd::CommentSelection,
                                  cmd::UncommentSelection,
                                  cmd::Separator,
                                  cmd::Find,
                                  cmd::FindNext,
                                  cmd::Replace,
                                  cmd::Separator,
                                  cmd::Compile,
                                  cmd::Separator,
                                  cmd::PasteSpecial,
                                  cmd::PasteFunction,
                                  cmd::PasteSql,
                                  cmd::PasteStatement,
                                  cmd::PasteGlobal,
                                  cmd::PasteShared,
                                  cmd::PasteInstance,
                                  cmd::PasteWindow,
                                  cmd::PasteObject,
                                  cmd::PasteArgument,
                                  cmd::Separator,
                                  cmd::Placeholder};

LRESULT DescribeToolbar(WPARAM kind, LPARAM buffer)
{
    using namespace cmd;
    static constexpr CommandId kReturn[] = {ClosePainter};
    switch (kind) {
    case toolbar::MainBar: return AnswerToolbarCommands(buffer, kButtons);
    // The palette has no separator before the placeholder.
    case toolbar::Palette: {
        // Relies on kButtons ending in a separator and the placeholder. Of its 31 entries the
        // first 29 are copied, and the placeholder goes into the last of the 30 slots, at index
        // 29. A change to the tail of kButtons must be matched here.
        CommandId palette[std::size(kButtons) - 1];
        std::ranges::copy(std::span(kButtons).first(std::size(kButtons) - 2), palette);
        palette[std::size(palette) - 1] = Placeholder;
        return AnswerToolbarCommands(buffer, palette);
    }
    case toolbar::Placeholder: return AnswerToolbarCommands(buffer, kReturn);
    case toolbar::Picture: return PictureOf(buffer, kFunctionPictures);
    default: return 0;
    }
}

// What the views are told of a message from the shell.
std::optional<EventCode> EventOfMessage(UINT message, WPARAM wParam)
{
    switch (message) {
    case msg::StopsChanged: return event::BreakpointChanged;
    case msg::DebuggingEnded: return event::ReloadBreakpoints;
    case msg::DebuggingBegun: return event::SaveBreakpoints;
    case msg::PasteCall: return event::PasteCall;
    case msg::SheetActivated: return event::SheetActivated;
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_MDIACTIVATE: return wParam ? std::optional(event::SheetActivated) : std::nullopt;
    default: return std::nullopt;
    }
}

// Nothing when the shell cannot say which target is current; an empty name is still a name.
std::optional<std::wstring> TargetNameOf(tagThis* context)
{
    KZStringPtr name;
    if (const auto target = FindService<IKZ_TargetUI>(context->services, IID_IKZ_Target))
        target->GetName(name.Out());
    return name ? std::optional(name.ToString()) : std::nullopt;
}

} // namespace

CKZWS_FunctionPainter::CKZWS_FunctionPainter(tagThis* context) : ComExtension(context)
{
    Services()->Register(service::FunctionPainter, Identity());
    // Notify hears of changes through this subscription. Without it the title, the script index
    // and the menu states would not follow what the views do.
    Events().Subscribe(this);
}

// Without an entry, or with a function that is being edited elsewhere, the painter opens with nothing loaded and asks
// for a function to open.
HWND CKZWS_FunctionPainter::Open(int /*painterCommand*/, EntryPtr entry)
{
    if (entry && !CheckLibraryExists(*entry))
        return nullptr;
    // Only an Open action loads a stored function. An entry with another action starts a new
    // function in that entry's library, and no entry at all starts one in the default library.
    const bool isStored = entry && entry->action == EntryAction::Open;
    const Loading loading = isStored ? LoadFunction(*entry) : Loading::Nothing;
    if (loading == Loading::Missing)
        return nullptr;
    // A function that is open elsewhere also comes through here, with an empty library name, so
    // the sheet has a new function of its own behind it while the user picks another.
    if (loading != Loading::Loaded && !StartNewFunction(entry && !isStored ? entry->library : L""))
        return nullptr;
    const HWND sheet = CreateSheet(kSheet);
    // Without a sheet no WM_NCDESTROY will come to close the group, so it is closed here.
    if (!sheet) {
        ReleaseGroup();
        return nullptr;
    }
    // Set only now because LoadFunction replaces the whole document, which would reset the window
    // to null.
    m_function.painterWindow = Window();
    ShowViews(isStored ? entry->argument : nullptr);
    // Posted, not sent, so that Open has returned its sheet before the command asks for a
    // function.
    if (!entry || loading == Loading::OpenElsewhere)
        PostMessageW(Window(), WM_COMMAND, cmd::OpenFunction, 0);
    return sheet;
}

CKZWS_FunctionPainter::Loading CKZWS_FunctionPainter::LoadFunction(const tagLibEntry& entry)
{
    ClassHandle functionClass;
    const int script = vm_GroupFindInLibrary(Context()->session, entry.name, entry.library, &functionClass);
    // Zero is a valid script index; only a negative result means that the function was not found.
    if (script < 0) {
        lib_ReportError(Context(), ObjectKind::Function, nullptr, entry.name, entry.library);
        return Loading::Missing;
    }
    if (!vm_GroupOpen(Context()->session, functionClass.group, true)) {
        ShowMessage(MB_ICONWARNING, text::FunctionOpenElsewhere, entry.name);
        return Loading::OpenElsewhere;
    }
    // The document is filled only once the group is open, so ReleaseGroup never closes a group
    // that this painter failed to open. A name of 300 characters keeps its first 255. The members
    // not listed take their defaults, so isNew is false.
    m_function = {functionClass, static_cast<ScriptIndex>(script), std::wstring(entry.name).substr(0, kNameLength),
                  entry.library};
    return Loading::Loaded;
}

bool CKZWS_FunctionPainter::StartNewFunction(const wchar_t* library)
{
    KZStringPtr standard;
    // An empty library name stands for the default library. If that cannot be determined, nothing
    // has been created yet and Open gives up before making a sheet.
    if (!*library && FAILED(dev_GetDefaultLibrary(Context(), standard.Out())))
        return false;
    m_function.library = *library ? library : standard.Text();
    return CreateGlobalFunction(Context()->session, m_function);
}

// The request that opens the function in the script view.
ScriptSelection CKZWS_FunctionPainter::FunctionRequest() const
{
    // The two texts point into m_function, so a request must not be kept beyond a change of the
    // name or library. Build it shortly before it is broadcast.
    return {.object = m_function.functionClass,
            .routine = m_function.script,
            .kind = SectionKind::GlobalFunction,
            .routineText = m_function.name.c_str(),
            .viewCode = view_code::Script,
            .scriptKind = ScriptKind::GlobalFunction,
            .libraryPath = m_function.library.c_str()};
}

void CKZWS_FunctionPainter::ShowViews(const wchar_t* location)
{
    RestoreLayout(kFunctionLayoutName, kDefaultLayout);
    const ObjectOpenedRecord opened{Number(PainterCommand::NestedStructure), m_function.functionClass};
    // Sent after the layout is restored, because only views that exist can hear it, and before
    // OpenScript, so that they know the object when the request for its script arrives.
    Broadcast(event::ObjectOpened, &opened);
    UpdateTitle();

    // Panes kept without a script view give way to the default ones; when even they do not show the function, it
    // stays unloaded without a word.
    const ScriptSelection function = FunctionRequest();
    if (!Broadcast(event::OpenScript, &function)) {
        Views().LoadLayout(kDefaultLayout);
        // The panes that LoadLayout has just brought up have not heard of the object, so the
        // announcement is repeated before the second request.
        Broadcast(event::ObjectOpened, &opened);
        if (!Broadcast(event::OpenScript, &function))
            SetModified(false);
    }
    // A new function starts at its prototype.
    if (m_function.isNew) {
        const PaneRequest prototype{view_code::Prototype, static_cast<int>(SectionKind::GlobalFunction)};
        Broadcast(event::ShowPane, &prototype);
    }
    GotoLocation(location);
    ResetToolbars();
}

// An address may name a structure that is declared inside the function, or a line of the function itself.
void CKZWS_FunctionPainter::GotoLocation(const wchar_t* location)
{
    // A missing or unreadable address gives an empty set of keys, and the lookups below then yield
    // empty texts. If an address names both a structure that is found and a line, the structure
    // wins and the line is ignored.
    UrlKeys keys = ParseUrl(OrEmpty(location)).value_or(UrlKeys());
    RuntimeSession* session = Context()->session;
    const ClassHandle structure = vm_ClassFind(session, m_function.functionClass.group, keys[L"structure"].c_str());
    // The group can hold classes of other types, so a matching name alone is not enough.
    if (structure && vm_ClassGetType(session, structure) == objectkind::Structure) {
        const ScriptSelection request{
            .object = structure, .kind = SectionKind::Structure, .viewCode = view_code::Structure};
        // When no view takes the request, a structure view is brought up at the bottom. It must be
        // told of the function's class before the same request is repeated.
        if (!Broadcast(event::OpenScript, &request)) {
            Views().ShowView(view_code::Structure, ViewPlacement::Bottom, nullptr);
            const ObjectOpenedRecord opened{Number(PainterCommand::NestedStructure), m_function.functionClass};
            Broadcast(event::ObjectOpened, &opened);
            Broadcast(event::OpenScript, &request);
        }
    } else if (const std::optional<int> line = ParseInt(keys[L"line"])) {
        const ScriptSelection request = FunctionRequest();
        Broadcast(event::OpenScript, &request);
        Broadcast(event::GotoLine, FromParam<void>(INT_PTR{*line}));
    }
}

void CKZWS_FunctionPainter::ReleaseGroup()
{
    // The handle is cleared before the group is closed, so a second call finds none and returns.
    // Both the failure path of Open and WM_NCDESTROY may call this.
    const ClassHandle released = std::exchange(m_function.functionClass, kNoClass);
    if (!released)
        return;
    vm_GroupClose(Context()->session, released.group);
    vm_SessionReleaseUnused(Context()->session);
}

HRESULT CKZWS_FunctionPainter::Notify(EventCode code, void* data, LONG* answer)
{
    // Events not listed are ignored and still return S_OK. Only GetCurrentClass writes to the
    // answer, so that is the one case where the painter claims to have replied.
    switch (code) {
    case event::GetCurrentClass:
        *static_cast<ClassHandle*>(data) = m_function.functionClass;
        *answer = TRUE;
        break;
    case event::PrototypeCommitted:
        // A new prototype can move the routine to another index. Index and name must both be
        // current before UpdateTitle, which looks up the prototype text by that index.
        m_function.script = static_cast<const PrototypeChange*>(data)->newIndex;
        m_function.name = ClassNameOf(Context()->session, m_function.functionClass);
        UpdateTitle();
        break;
    case event::FunctionClassChanged: m_function.functionClass = *static_cast<const ClassHandle*>(data); break;
    case event::Modified: SetModified(true); break;
    case event::FunctionSourceStored: m_sourcePending = false; break;
    // The menu is the one UpdateMenu saw last. States that arrive before a menu was first opened
    // have nothing to act on and are dropped.
    case event::CommandStatesChanged:
        if (m_menu)
            ApplyCommandStates(m_menu, *static_cast<const KZWS_CommandStateList*>(data));
        break;
    // While refreshes are deferred, the sender is told that its text was taken. Only the first
    // text of a deferral is kept: if A and then B are handed over, A is replayed. Outside a
    // deferral nothing is kept and taken is false.
    case event::FunctionTextLeft: {
        auto& handover = *static_cast<FunctionTextHandover*>(data);
        handover.taken = m_refreshDeferred;
        if (m_refreshDeferred && !m_deferredText)
            m_deferredText = OrEmpty(handover.text);
        break;
    }
    case event::BeforeLayoutChange: m_refreshDeferred = true; break;
    case event::AfterLayoutChange: ReplayDeferredText(); break;
    }
    return S_OK;
}

void CKZWS_FunctionPainter::ReplayDeferredText()
{
    // The stored text is emptied before the broadcast, so a nested call cannot replay it twice.
    // The replay record points into the local copy and is valid only during the broadcast. The
    // flag falls last, which means a text handed over meanwhile is still marked as taken.
    if (const std::optional<std::wstring> text = std::exchange(m_deferredText, std::nullopt)) {
        const FunctionTextReplay replay{m_function.functionClass, m_function.script, text->c_str()};
        Broadcast(event::ReplaceFunctionText, &replay);
    }
    m_refreshDeferred = false;
}

LRESULT CKZWS_FunctionPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The views hear the news first, and this does not end the handling: the same message goes on
    // through the switch below and may reach the base class.
    if (const std::optional<EventCode> news = EventOfMessage(message, wParam))
        Broadcast(*news, FromParam<void>(lParam));
    if ((message == msg::MayCloseWorkspace || message == msg::GetContext) && lParam)
        *FromParam<tagThis*>(lParam) = Context();

    switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // Flushing comes first, so that an edit still pending in a view counts as a change when
        // MayClose decides. The result is inverted: nonzero means that the painter stays open.
        FlushPendingEdits();
        m_closing = true;
        // A close that must not be refused says so in lParam, and the shell's own in wParam. The lParam of
        // WM_QUERYENDSESSION holds the system's reasons for ending the session, which ask about changes all the same.
        return !MayClose(wParam != 0 || (message == WM_CLOSE && lParam != 0));
    // Not inverted, unlike WM_CLOSE: here a true answer means that closing may go on.
    case msg::MayCloseWorkspace: Broadcast(event::CommitPendingEdits); return MayClose(false);
    case msg::PrepareToRun:
    case msg::PrepareToDebug: return !QuerySave(MB_YESNO);
    case msg::IsVisualPainterOpen:
    case msg::IsPainterOpen:
    case msg::IsObjectPainterOpen: return TRUE;
    case msg::GetEntry: return lParam && DescribeEntry(*FromParam<tagLibEntry>(lParam));
    case msg::ShowsEntry: return lParam ? AsParam(ShowIfEdited(*FromParam<tagLibEntry>(lParam))) : 0;
    case msg::ToolbarCommands: return DescribeToolbar(wParam, lParam);
    case msg::MicroBarLayout: LayOutMicroBar(static_cast<int>(wParam)); return 0;
    case msg::DatabaseChanged: UpdateTitle(); break;
    case msg::ToolbarsChanged:
        for (const CommandId button : kButtons)
            KZ_ToolBarSetState(Context(), Window(), button, 0);
        return 0;
    // The handle is stored inside the argument. It is needed again in WM_DESTROY, where the caller
    // is told that the link has ended.
    case msg::SheetLinked: KZ_SheetMinimize(Context(), m_callerSheet = FromParam<HWND__>(wParam)); break;
    // The counterpart of SheetLinked, received when the linked painter goes away: its window is
    // forgotten as a paste source and this painter's own sheet comes back up.
    case msg::SheetUnlinked:
        m_pasteSource = nullptr;
        KZ_SheetRestore(Context(), GetParent(Window()));
        break;
    case msg::LinkedSheetText: {
        // Only the painter that a script view asked for a statement may hand one over.
        HWND requester = nullptr;
        // The requester stays null when no view is waiting for a statement. The null test below
        // keeps a message with a wParam of 0 from matching it.
        Broadcast(event::GetPasteSource, &requester);
        m_pasteSource = requester;
        // The reply is the sender's block, alive while the message is handled; only a text reply is pasted.
        const auto* reply = FromParam<const tagPDVReply>(lParam);
        if (requester && requester == FromParam<HWND__>(wParam) && reply && reply->kind == start_request::Child
            && reply->text)
            Broadcast(event::PasteText, reply->text);
        return 0;
    }
    case WM_INITMENU: UpdateMenu(FromParam<HMENU__>(wParam)); break;
    case WM_DESTROY:
        // The layout must be stored here, since a parent gets WM_DESTROY while its child windows
        // still exist; by WM_NCDESTROY the panes are gone.
        StoreLayout(kFunctionLayoutName);
        if (m_callerSheet)
            SendMessageW(m_callerSheet, msg::SheetUnlinked, AsParam(GetParent(Window())), 0);
        break;
    // The group is closed only after the child windows are destroyed, so views can still use the
    // function's class while they shut down.
    case WM_NCDESTROY: ReleaseGroup(); break;
    }
    return CKZWS_Painter::WindowProc(message, wParam, lParam);
}

LRESULT CKZWS_FunctionPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    const CommandRecord record{command, control, notification};
    const PaneRequest prototype{view_code::Prototype, static_cast<int>(SectionKind::GlobalFunction)};
    const PaneRequest structure{view_code::Structure, 0};
    switch (command) {
    // A function that is in no library yet takes the same path as Save As.
    case cmd::Save: return SaveCommand(m_function.isNew);
    case cmd::SaveFunctionAs: return SaveCommand(true);
    // Closing goes through the sheet's WM_CLOSE, and posting it lets this command finish before
    // the window can disappear.
    case cmd::ClosePainter: PostMessageW(GetParent(Window()), WM_CLOSE, 0, 0); break;
    case cmd::PainterOptions: ShowOptions(); break;
    case cmd::PrintFunction: PrintSaved(); break;
    case cmd::NewFunction: Broadcast(event::ShowPane, &prototype); break;
    case cmd::InsertStructure: BroadcastTo(view_code::Structure, event::ShowPane, &structure); break;
    case cmd::DropObjectList:
    case cmd::DropScriptList:
    case cmd::DropAncestorList: Broadcast(event::DropNavigationList, &record); break;
    default: return CKZWS_Painter::OnCommand(command, control, notification);
    }
    ResetToolbars();
    return 0;
}

// What the painter can tell by itself; the views then set the states of the commands they hold.
void CKZWS_FunctionPainter::UpdateMenu(HMENU menu)
{
    // Remembered before the views are asked for their states, because CommandStatesChanged applies
    // them to this menu.
    m_menu = menu;
    EditorState editor;
    const bool hasEditor = Broadcast(event::GetEditorState, &editor);
    LONG viewSelection = 0;
    Broadcast(event::HasCuttableSelection, &viewSelection);
    EnableCommand(menu, cmd::Save, m_modified);
    for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::Delete})
        EnableCommand(menu, command, editor.hasSelection || viewSelection);
    // Paste accepts plain text or copied structure fields. Registering a format name that already
    // exists returns its existing number, so repeating it each time the menu opens adds nothing
    // new.
    EnableCommand(menu, cmd::Paste,
                  IsClipboardFormatAvailable(CF_UNICODETEXT)
                      || IsClipboardFormatAvailable(RegisterClipboardFormatW(L"STRUCTURECLIP170")));
    for (const CommandId command :
         {cmd::PrintFunction, cmd::CommentSelection, cmd::UncommentSelection, cmd::Find, cmd::Replace,
          cmd::GoToScriptLine, cmd::Compile, cmd::PasteFunction, cmd::PasteSql, cmd::PasteStatement})
        EnableCommand(menu, command, hasEditor);
    EnableCommand(menu, cmd::FindNext, hasEditor && editor.hasSearchText);
    // Must stay last: states that the views report now override those set above.
    Broadcast(event::CollectCommandStates);
}

// Below four units the bar is all status text; above, the caret's position takes an eighth at the right. The
// position shown so far stays until the script view shows the next.
void CKZWS_FunctionPainter::LayOutMicroBar(int width) const
{
    // The block has room for one pane even when the narrow layout uses none. It is cleared before
    // use and handed to KZ_MicroBarSetSize, not freed here.
    auto* layout = static_cast<tagMicroBar*>(shr_MemAlloc(Context()->heap, MicroBarSize(1)));
    *layout = {};
    if (width < 4) {
        layout->textWidth = 2;
    } else {
        // For a width of 42 the caret pane gets (42 - 2) / 8 = 5 units and the text 42 - 4 - 5 =
        // 33. The pane starts at 35, which leaves two units between them and two at the right
        // edge. Widths from 4 to 9 give a caret pane of zero units.
        const int caret = (width - 2) / 8;
        layout->textWidth = width - 4 - caret;
        layout->paneCount = 1;
        layout->panes[0] = {width - 2 - caret, caret, nullptr, FALSE};
        // Swapping moves the text pointer and leaves null in the old layout, so the two layouts
        // never both hold the same text.
        if (const tagSheet* sheet = KZ_GetSheet(GetParent(Window()));
            sheet && sheet->microBar && sheet->microBar->paneCount > 0)
            std::swap(layout->panes[0].text, sheet->microBar->panes[0].text);
    }
    KZ_MicroBarSetSize(Context(), Window(), layout);
}

void CKZWS_FunctionPainter::SetModified(bool modified)
{
    // The title is rebuilt only when the state really flips, so repeated Modified events while
    // typing cost next to nothing.
    if (std::exchange(m_modified, modified) != modified)
        UpdateTitle();
}

void CKZWS_FunctionPainter::UpdateTitle() const
{
    std::wstring title = IsUntitled()
                             ? LoadText(text::UntitledScript)
                             : Routine(Context()->session, m_function.functionClass, m_function.script).PrototypeText();
    if (m_modified)
        title += L" *";
    constexpr size_t kLongestPrototypePart = 3999;
    // The cut comes before the target and library are added, so a very long prototype cannot push
    // them out of the title.
    title.resize(std::min(title.size(), kLongestPrototypePart));
    if (const std::optional<std::wstring> target = TargetNameOf(Context())) {
        // The full path is the default when the setting is absent. A modified function f in target
        // t and library lib gives "f * (t ) (lib)", and with an empty library "f * (t)"; the
        // painter's caption follows. Without a target name the library is left out too.
        const bool fullPath = KZ_UtilGetProfInt(Context(), L"Window", L"ShowFullLibraryPath", 1) == 1;
        const std::wstring library = fullPath ? m_function.library : FileNameOf(m_function.library);
        title += L" (" + *target + (library.empty() ? L"" : L" ) (" + library) + L")";
    }
    SetWindowTextW(GetParent(Window()), (title + L" - " + LoadText(text::FunctionPainterCaption)).c_str());
}

void CKZWS_FunctionPainter::ShowOptions()
{
    // Text that a view hands over while the options are open is held back, and ReplayDeferredText
    // delivers it once the property sheet has closed.
    m_refreshDeferred = true;
    // Held until the end of the method because its page is shown by the property sheet, so the
    // dialog object has to outlive that call.
    const std::unique_ptr<KZDialog> autoScript = KZWS_AutoScriptPageCreate(Context(), Services());
    std::vector<PROPSHEETPAGEW> pages = CollectEditorPages(Services());
    pages.push_back(autoScript->AsPropertyPage());
    ShowPropertySheet(Window(), LoadText(text::EditorOptionsCaption), pages);
    ReplayDeferredText();
}

bool CKZWS_FunctionPainter::DescribeEntry(tagLibEntry& entry)
{
    // A new function is described with an empty name, even if it already has one, because no
    // library holds an entry by that name. The views then receive the entry already filled in and
    // may add to it.
    CopyText(entry.name, m_function.isNew ? L"" : m_function.name);
    CopyText(entry.library, m_function.library);
    entry.painterCommand = cmd::FunctionPainter;
    Broadcast(event::DescribeEntry, &entry);
    return true;
}

HWND CKZWS_FunctionPainter::ShowIfEdited(const tagLibEntry& entry)
{
    // A new function matches no entry, since it is in no library. Names and library paths are
    // compared without regard to case.
    if (m_function.isNew || entry.painterCommand != cmd::FunctionPainter || !EqualsNoCase(entry.name, m_function.name)
        || !EqualsNoCase(entry.library, m_function.library))
        return nullptr;
    const HWND sheet = GetParent(Window());
    // Sent, not posted, so the sheet is already active when GotoLocation moves to the requested
    // place.
    SendMessageW(Context()->hwndClient, WM_MDIACTIVATE, AsParam(sheet), 0);
    GotoLocation(entry.argument);
    return sheet;
}

int CKZWS_FunctionPainter::ShowMessage(UINT type, TextId id, const std::wstring& first,
                                       const std::wstring& second) const
{
    // The box belongs to the frame, because LoadFunction can report a function that is open
    // elsewhere before this painter has a window.
    return _KZ_UtilMsgBox(Context(), Context()->hwndFrame, LoadText(text::FunctionPainterCaption).c_str(), type,
                          ThisModule(), id, first.c_str(), second.c_str());
}

} // namespace kz
