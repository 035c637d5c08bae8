/*
 * Forms the common base of the painters: it owns the services that the views of one sheet share
 * and routes messages and commands to those views. The constructor fills a service table,
 * WM_CREATE adds the view service, and from then on commands are either handled here or broadcast
 * to the views. Undo and redo go through one replay path, which refreshes views and toolbars
 * afterwards. Closing first commits pending edits. WM_DESTROY empties the history, and
 * OnFinalMessage revokes the services before the painter gives up its reference.
 */
#include "painters/framework/painter.h"

#include "kz/painters/commands.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/view.h"
#include "painters/framework/view_factory.h"
#include "painters/surface/control_clipboard.h"
#include "painters/surface/surface_resources.h"
#include "painters/typemodel/editable_session.h"
#include "support/file.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

// What the shell tells a sheet that its script views must hear too: a new database connection and the sheet going to
// the back. The micro-help bar stays the painter's: the views only write into its first pane.
constexpr UINT kScriptViewMessages[] = {msg::DatabaseChanged, msg::SheetDeactivated};

// An entry of the table below that names no placement opens its view at the bottom.
struct ViewCommand {
    CommandId command;
    const wchar_t* code;
    ViewPlacement placement = ViewPlacement::Bottom;
};

constexpr ViewCommand kViewCommands[] = {
    {cmd::ViewVariables, view_code::Variables},
    {cmd::ViewLayout, view_code::Layout, ViewPlacement::Main},
    {cmd::ViewRavelin, view_code::Ravelin},
    {cmd::ViewMenuBar, view_code::MenuBar, ViewPlacement::Top},
    {cmd::ViewMenuTree, view_code::MenuTree, ViewPlacement::Side},
    {cmd::ViewStructure, view_code::Structure},
    {cmd::ViewScript, view_code::Script},
    {cmd::ViewProperties, view_code::Properties, ViewPlacement::Side},
    {cmd::ViewControlList, view_code::ControlList},
    {cmd::ViewEventList, view_code::EventList},
    {cmd::ViewFunctionList, view_code::FunctionList},
    {cmd::ViewStructureList, view_code::StructureList},
    {cmd::ViewPrototype, view_code::Prototype},
    {cmd::ViewBrowser, view_code::Browser, ViewPlacement::Side},
    {cmd::ViewServices, view_code::Services, ViewPlacement::Side},
    {cmd::ViewNonVisualList, view_code::NonVisualList},
};

// The member pointers let UpdateEditMenu treat undo and redo in a single loop.
struct HistoryItem {
    CommandId command;
    HRESULT (KZ_CALL IUndoService::*canStep)(BOOL*);
    HRESULT (KZ_CALL IUndoService::*getStep)(IKZ_Undo**);
    TextId possible;
    TextId impossible;
};

constexpr HistoryItem kHistoryItems[] = {
    {cmd::Undo, &IUndoService::CanUndo, &IUndoService::GetUndoItem, text::MenuUndo, text::MenuCannotUndo},
    {cmd::Redo, &IUndoService::CanRedo, &IUndoService::GetRedoItem, text::MenuRedo, text::MenuCannotRedo},
};

TextId PasteTextForClipboard()
{
    // The order is the priority: a clipboard that holds both controls and text gives
    // MenuPasteControls, because the text format is tried last.
    const std::pair<UINT, TextId> formats[] = {
        {ControlClipboardFormat(), text::MenuPasteControls},
        {EventListClipboardFormat(), text::MenuPasteEvent},
        {FunctionListClipboardFormat(), text::MenuPasteFunction},
        {StructureListClipboardFormat(), text::MenuPasteStructure},
        {CF_UNICODETEXT, text::MenuPasteText},
    };
    for (const auto& [format, textId] : formats) {
        if (IsClipboardFormatAvailable(format))
            return textId;
    }
    return text::MenuPasteUnknown;
}

// The first painter of the process registers the clipboard formats of the painters.
int g_livePainters = 0;

} // namespace

// Windows returns the same number for the same name in all processes of a session, so the name is
// what lets two processes exchange this data. Changing it here alone would cut them off from each
// other.
UINT EventListClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"EVENTLISTCLIP170");
    return format;
}

UINT FunctionListClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"FUNCTIONLISTCLIP170");
    return format;
}

UINT StructureListClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"STRUCTURELISTCLIP170");
    return format;
}

CKZWS_Painter::CKZWS_Painter(tagThis* context) : m_context(context)
{
    // The count can fall back to 0 and a later painter then enters again; the three functions
    // above merely return the number they have kept.
    if (g_livePainters++ == 0) {
        EventListClipboardFormat();
        FunctionListClipboardFormat();
        StructureListClipboardFormat();
        ControlClipboardFormat();
    }
    ComPtr<IDragDropService> dragDrop;
    // The child table has to exist before the registrations below, which write into it and not
    // into the context's table.
    shr_ServiceTableCreateChild(context->services, &m_services);
    dev_CreateSelectionService(&m_selection);
    dev_CreateSelectionChangeService(&dragDrop);
    dev_CreateUndoService(&m_undo);
    m_services->Register(service::Painter, Identity());
    m_services->Register(IID_ISelectionService, m_selection.Get());
    m_services->Register(IID_IDragDropService, dragDrop.Get());
    m_services->Register(IID_IUndoService, m_undo.Get());
    ComPtr<IDS_EditableSession> types;
    // A failure does not stop the construction: the table is then left without an editable
    // session.
    if (SUCCEEDED(CDS_EditableSession::Create(Services(), &types)))
        m_services->Register(IID_IDS_EditableSession, types.Get());
}

CKZWS_Painter::~CKZWS_Painter()
{
    --g_livePainters;
}

// The history is emptied while the services are still registered, so a step that needs one of them
// on its release can still find it.
void CKZWS_Painter::RevokeServices()
{
    m_selection->Unsubscribe(this);
    m_undo->Clear();
    m_services->RevokeAll();
}

HRESULT CKZWS_Painter::Notify(EventCode, void*, LONG*)
{
    return S_OK;
}

LRESULT CKZWS_Painter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // m_views is empty until WM_CREATE has been handled, yet a window gets messages before that,
    // hence the test. A result of 0 counts as not handled, and the message goes on to the painter.
    if (LRESULT result = 0; m_views && SUCCEEDED(m_views->PreTranslate(message, wParam, lParam, &result)) && result)
        return result;
    if (m_views && std::ranges::find(kScriptViewMessages, message) != std::end(kScriptViewMessages))
        SendToScriptViews(message, wParam, lParam);
    switch (message) {
    case WM_CREATE: return Initialize();
    case WM_COMMAND: return OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    case WM_DESTROY: Terminate(); break;
    case WM_INITMENU: UpdateEditMenu(reinterpret_cast<HMENU>(wParam)); break;
    case WM_MENUSELECT:
        if (HIWORD(wParam) & MF_POPUP)
            Broadcast(event::PopupMenuOpening);
        break;
    }
    return 0;
}

void CKZWS_Painter::SendToScriptViews(UINT message, WPARAM wParam, LPARAM lParam) const
{
    for (const wchar_t* code : {view_code::Script, view_code::Variables}) {
        ComPtr<IVS_ViewWindow> found;
        // S_OK alone counts as found, so a view that is not there is skipped and not created for
        // the message.
        if (m_views->FindView(code, found.GetAddressOf()) != S_OK)
            continue;
        if (const auto* view = dynamic_cast<const CKZWS_View*>(found.Get()); view && view->Window())
            SendMessageW(view->Window(), message, wParam, lParam);
    }
}

// A non-zero answer ends the search. On 0 the view is shown and the event goes out a second time,
// so receivers that answered 0 may hear it twice and must bear that.
LONG CKZWS_Painter::BroadcastTo(const wchar_t* viewCode, EventCode code, const void* data) const
{
    if (const LONG answer = Broadcast(code, data))
        return answer;
    m_views->ShowView(viewCode, ViewPlacement::Bottom, nullptr);
    return Broadcast(code, data);
}

LRESULT CKZWS_Painter::Initialize()
{
    // An answer of -1 to WM_CREATE makes Windows give up the creation of the window.
    if (FAILED(dev_CreateViewService(Services(), Window(), &m_views)))
        return -1;
    m_services->Register(IID_IViewService, m_views.Get());
    m_views->SetViewFactory(MakeCom<CKZWS_ViewFactory>(Services()).Get());
    return 0;
}

std::wstring CKZWS_Painter::DocumentTitle(const std::wstring& library, const std::wstring& name)
{
    return name.empty() ? LoadText(text::UntitledObject) : FormatText(text::SaveObjectName, library, name);
}

int CKZWS_Painter::AskSaveChanges(HWND owner, const std::wstring& caption, UINT buttons, const std::wstring& library,
                                  const std::wstring& name) const
{
    return _KZ_UtilMsgBox(m_context, owner, caption.c_str(), buttons | MB_ICONQUESTION, ThisModule(),
                          text::SaveChangesTo, DocumentTitle(library, name).c_str());
}

bool CKZWS_Painter::MayClose(IKZ_PaintedDocument& document, UINT buttons, TextId question)
{
    FlushPendingEdits();
    return MayCloseDocument(m_context, document, {Window(), buttons, question});
}

bool CKZWS_Painter::MayClose(IKZ_PaintedDocument& document, UINT buttons, TextId question, const std::wstring& first,
                             const std::wstring& second)
{
    FlushPendingEdits();
    return MayCloseDocument(m_context, document, {Window(), buttons, question, first.c_str(), second.c_str()});
}

bool CKZWS_Painter::ClosesUnasked(IKZ_PaintedDocument& document)
{
    // An edit still pending in a view may not have reached the document, so the flush has to come
    // before IsModified is asked.
    FlushPendingEdits();
    return !document.IsModified();
}

void CKZWS_Painter::Terminate()
{
    m_undo->Clear();
}

LRESULT CKZWS_Painter::OnCommand(CommandId command, HWND control, UINT notification)
{
    const auto* view = std::ranges::find(kViewCommands, command, &ViewCommand::command);
    if (view != std::end(kViewCommands)) {
        m_views->ShowView(view->code, view->placement, nullptr);
    } else if (command == cmd::SaveAll) {
        SendMessageW(m_context->hwndFrame, WM_COMMAND, command, 0);
    } else if ((command == cmd::Undo || command == cmd::Redo) && !CanReplayHistory()) {
        // The command is swallowed, not broadcast, so a blocked undo or redo does not reach the
        // views as an ordinary command either.
        return 0;
    } else if (command == cmd::Undo) {
        Broadcast(event::BeforeUndo);
        Replay(&IUndoService::Undo);
    } else if (command == cmd::Redo) {
        Replay(&IUndoService::Redo);
    } else {
        // The record lives on the stack for the length of the broadcast; a receiver that needs it
        // later has to copy it.
        const CommandRecord record{command, control, notification};
        Broadcast(event::RunCommand, &record);
    }
    return 0;
}

HWND CKZWS_Painter::CreateSheet(tagSheetCreate request)
{
    request.procedure = KZ_WndProc;
    request.instance = ThisModule();
    // Windows sends a new window its first messages before the creating call returns, so the
    // painter has to be named beforehand. It is cleared afterwards so that a window created later
    // does not pick up this painter.
    g_pWaitingWnd = this;
    const HWND painterWindow = KZ_SheetCreateEx(m_context, &request);
    g_pWaitingWnd = nullptr;
    // The caller gets the parent of the painter's window, or null if the creation failed.
    return painterWindow ? GetParent(painterWindow) : nullptr;
}

bool CKZWS_Painter::CheckLibraryExists(const tagLibEntry& entry) const
{
    // A new entry may still have an empty library name and passes; a new entry that names a
    // missing file gets the message like the others.
    if (FileExists(entry.library) || (entry.action == EntryAction::New && !entry.library[0]))
        return true;
    _KZ_UtilMsgBox(m_context, m_context->hwndFrame, LoadText(text::LibraryMissingCaption).c_str(), MB_ICONSTOP,
                   ThisModule(), text::LibraryMissing, entry.library);
    return false;
}

void CKZWS_Painter::FlushPendingEdits()
{
    Broadcast(event::CommitPendingEdits);
    // Sent as if the user had opened the menu, so that its items are brought up to date before the
    // toolbars are reset.
    SendMessageW(GetParent(Window()), WM_INITMENU, AsParam(KZ_SheetGetMenu(m_context, Window())), 0);
    ResetToolbars();
}

void CKZWS_Painter::ResetToolbars() const
{
    KZ_ToolBarReset(m_context, Window());
}

std::wstring CKZWS_Painter::StoredLayout(const wchar_t* valueName, const wchar_t* defaultLayout) const
{
    const std::wstring layout = RegistryText(m_context, kSheetLayoutKey, valueName, defaultLayout);
    // The default passed to RegistryText does not cover a value that is stored but empty; that
    // case is caught here.
    return layout.empty() ? defaultLayout : layout;
}

void CKZWS_Painter::NameLayout(const wchar_t* valueName, const wchar_t* defaultLayout) const
{
    // A value name of Main, for example, gives Layout\Main.
    m_views->SetLayout(Format(L"Layout\\%s", valueName).c_str(), defaultLayout);
}

void CKZWS_Painter::RestoreLayout(const wchar_t* valueName, const wchar_t* defaultLayout) const
{
    NameLayout(valueName, defaultLayout);
    m_views->LoadLayout(StoredLayout(valueName, defaultLayout).c_str());
}

// A painter without a layout of its own keeps none.
void CKZWS_Painter::StoreLayout(const wchar_t* valueName) const
{
    KZStringPtr layout;
    if (valueName && SUCCEEDED(m_views->GetLayout(layout.Out())))
        KZ_UtilPutRegStr(m_context, kSheetLayoutKey, valueName, layout.Text());
}

void CKZWS_Painter::OnFinalMessage()
{
    // Release may drop the last reference and destroy the painter, so it has to stay the last
    // statement.
    RevokeServices();
    Release();
}

// If a step fails, the whole history goes, since the remaining steps build on the state that this
// one should have produced. The event and the toolbar reset follow in both cases, so the views
// also learn of an emptied history.
void CKZWS_Painter::Replay(HRESULT (KZ_CALL IUndoService::*operation)())
{
    if (FAILED((UndoService().*operation)())) {
        ShowStatus(m_context, micro::Alert, text::UndoViewIsGone);
        m_undo->Clear();
    }
    Broadcast(event::UndoOrRedoDone);
    ResetToolbars();
}

void CKZWS_Painter::UpdateEditMenu(HMENU menu)
{
    for (const HistoryItem& item : kHistoryItems) {
        BOOL can = FALSE;
        (UndoService().*item.canStep)(&can);
        KZStringPtr description;
        ComPtr<IKZ_Undo> step;
        if (can && SUCCEEDED((UndoService().*item.getStep)(&step)) && step)
            step->GetDescription(description.Out());
        // The text depends on whether a step exists, the enabling also on CanReplayHistory: while
        // replay is blocked, the item still describes its step but is disabled. With no step the
        // description stays empty.
        RenameMenuItem(menu, item.command, LoadText(can ? item.possible : item.impossible) + description.ToString());
        EnableCommand(menu, item.command, can && CanReplayHistory());
    }
    if (const TextId pasteText = PasteTextForClipboard(); pasteText != m_pasteTextShown) {
        // The shown text is remembered only after a successful renaming, so a failed one is tried
        // again when the menu next opens.
        if (RenameMenuItem(menu, cmd::Paste, LoadText(pasteText)))
            m_pasteTextShown = pasteText;
    }
}

} // namespace kz
