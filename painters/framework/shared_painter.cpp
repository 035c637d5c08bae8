// The shared painter's life, its messages and the states of its menu.

#include "painters/framework/shared_painter.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/ole.h"
#include "kz/runtime/session.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/exports.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/toolbar_lists.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_clipboard.h"
#include "painters/surface/control_list.h"
#include "painters/surface/group_save.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/options.h"
#include "painters/surface/ravelin_commands.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/surface_window.h"
#include "painters/typemodel/editable_session.h"
#include "support/string_ptr.h"
#include "support/window.h"

#include <uxtheme.h>

namespace kz {
namespace {

// The default pane layouts. GetLayoutInfo pairs each with the name under which the user's own
// arrangement is kept, and Initialize hands both to the view service.
constexpr wchar_t kVisualLayout[] = L"KZTV{0 KZTB{1 WSL{0 }WSS{0 40%40%20 33 33 0 0 1}WSEL{0 }WSFL{0 }"
                                    L"WSV{0 40%40%20 33 33 0 2 1}0 }70 KZTB{1 KZPL{0 0}WSCL{0 }WSNC{0 }0 }30 }";
constexpr wchar_t kNonVisualLayout[] = L"KZTV{0 KZTB{1 WSS{0 40%40%20 33 33 0 0 1}WSEL{0 }WSFL{0 }"
                                       L"WSV{0 40%40%20 33 33 0 2 1}0 }70 KZTB{1 KZPL{0 0}WSNC{0 }0 }30 }";
constexpr wchar_t kFormLayout[] = L"KZTV{0 KZTR{0 WSL{0 }100 }70 KZPL{0 0}30 }";
constexpr wchar_t kMenuLayout[] = L"KZTV{0 KZTR{0 KZTV{0 WSTM{1 }30 WSBM{0 }70 }70 KZTB{1 "
                                  L"WSS{0 40%40%20 33 33 0 0 1}WSEL{0 }WSFL{0 }0 }30 }70 KZPL{1 0}30 }";

constexpr COLORREF kSelectionPenColor = RGB(192, 192, 192);
// A WM_NOTIFY that the painter window answers 1.
constexpr UINT kNotifyAnsweredOne = static_cast<UINT>(-1000);
// Initialize divides the size of a caption button by this and adds a border width. With a button
// 36 pixels high and a border of 1, a handle is 36 / 5 + 1 = 8 pixels high; the division drops the
// remainder.
constexpr int kHandlesPerCaptionButton = 5;

// The messages that the views are to hear of.
constexpr std::pair<UINT, EventCode> kRelayedMessages[] = {
    {msg::StopsChanged, event::BreakpointChanged},
    {msg::DebuggingEnded, event::ReloadBreakpoints},
    {msg::DebuggingBegun, event::SaveBreakpoints},
};

} // namespace

// The surface functions work on the painter through these fields instead of the base class's
// accessors. They are filled first because the services made further down are already handed this
// object.
CKZWS_SharedPainter::CKZWS_SharedPainter(tagThis* owner, PainterKind kind) : ComExtension(owner)
{
    painter = this;
    context = owner;
    services = Services();
    undo = &UndoService();
    events = &Events();
    painterKind = kind;
    themesSupported = IsAppThemed();
    // The cast picks the interface's own base subobject, which is the address that must be
    // registered under this id.
    services->Register(IID_IKZWS_Surface, static_cast<IKZWS_Surface*>(this));
    services->Register(IID_IKZWS_NVOList, KZWS_NVOListCreate(*this).Get());
    m_assistants = MakeCom<CKZ_CodeAssistFr>(*GetSurface());
    services->Register(IID_ICodeHelper, m_assistants.Get());
    // The base class does not subscribe by itself; without this line Notify would hear nothing,
    // not even the painter's own broadcasts.
    events->Subscribe(this);
}

// The answer is left untouched for every code. BroadcastTo and IsViewPresent take an answer as the
// sign that a view is there, so an answer from the painter would mislead them.
HRESULT CKZWS_SharedPainter::Notify(EventCode code, void* data, LONG* /*answer*/)
{
    switch (code) {
    case event::GetPasteSource:
    case event::AfterLayoutChange:
        // These events can come before an object is shown, when there is no selection to present.
        if (document.Main())
            KZWS_PainterSelectedObjects(*this);
        break;
    case event::Modified: document.MarkModified(); break;
    case event::CollectCommandStates:
        // The item is offered only while no properties view is open.
        EnableCommand(m_menu, cmd::ViewProperties, !IsViewPresent(view_code::Properties));
        break;
    case event::CaptionChanged: m_captionText = OrEmpty(static_cast<const wchar_t*>(data)); break;
    case event::CommandStatesChanged: ApplyCommandStates(m_menu, *static_cast<KZWS_CommandStateList*>(data)); break;
    }
    return S_OK;
}

// The sense of the answer depends on the message. For WM_CLOSE, 1 means that MayClose refused, and
// a nonzero wParam skips the question and gives 0. For the workspace and host questions, 1 means
// that the caller may go on.
LRESULT CKZWS_SharedPainter::AnswerCloseQuestions(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return wParam == 0 && !MayClose(*this);
    case msg::MayCloseWorkspace: StoreContext(lParam); return MayClose(*this);
    case msg::ClosesUnasked: return ClosesUnasked(*this);
    // The host closes its document window: with the question, saving without it, or dropping the changes.
    case msg::HostMayClose:
        // A nonzero lParam asks the user. Otherwise wParam 0 drops the changes and answers 1 at
        // once, while a nonzero wParam saves a changed document without asking and answers with
        // the result; an unchanged one gives 1 with nothing saved.
        return lParam ? MayClose(*this) : !wParam || !document.Modified() || KZWS_GroupSave(this, false, true);
    case msg::HostCheckSave: return MayClose(*this);
    // The qualified name bypasses virtual dispatch, so a subclass's WindowProc can pass its
    // messages here without being called again.
    default: return CKZWS_SharedPainter::WindowProc(message, wParam, lParam);
    }
}

// Cases that break go on to the base class after their own work; cases that return keep the
// message from it.
LRESULT CKZWS_SharedPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_MDIACTIVATE:
        if (wParam)
            OnActivate(message);
        break;
    // The whole window is marked as valid before the base class sees the message, so no leftover
    // invalid area brings another WM_PAINT.
    case WM_PAINT: ValidateRect(Window(), nullptr); break;
    case WM_NOTIFY:
        // Answered before OnNotify, which therefore never sees this code.
        if (FromParam<NMHDR>(lParam)->code == kNotifyAnsweredOne)
            return 1;
        OnNotify(*FromParam<NMHDR>(lParam));
        break;
    case WM_NCDESTROY: OnNcDestroy(); break;
    case WM_INITMENU: OnInitMenu(reinterpret_cast<HMENU>(wParam)); break;
    case WM_DESTROYCLIPBOARD:
        if (IsClipboardFormatAvailable(ControlClipboardFormat()))
            KZWS_ClipFree(*this, false);
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        // WM_PALETTECHANGED names in wParam the window that caused it. Passing on the painter's
        // own change could set off the next one without end.
        return reinterpret_cast<HWND>(wParam) != Window()
               && KZWS_UtilSendToDescendants(Window(), message, wParam, lParam);
    case msg::ToolbarCommands: return AnswerToolbarRequest(*this, wParam, lParam);
    // A null lParam answers 0, as does a painter that has no object yet.
    case msg::GetEntry: return lParam && DescribeEntry(*FromParam<tagLibEntry>(lParam));
    case msg::ShowsEntry: return lParam ? AsParam(ShowIfEdited(*FromParam<tagLibEntry>(lParam))) : 0;
    // Any shared painter answers yes merely by receiving the question.
    case msg::IsVisualPainterOpen:
    case msg::IsPainterOpen:
    case msg::IsObjectPainterOpen: return TRUE;
    case msg::GetContext:
    case msg::HostGetContext: StoreContext(lParam); break;
    // The plug-out host's document window asks about the sheet that it holds.
    case msg::HostIsModified: return document.Modified();
    case msg::HostSetModified: document.MarkModified(wParam != 0); return 0;
    // The notices are only acted on here; the base class still gets them below.
    default: OnShellNotice(message, wParam, lParam);
    }
    return CKZWS_Painter::WindowProc(message, wParam, lParam);
}

// Kinds without a layout give a null name, which Initialize tests before it names one.
CKZWS_SharedPainter::LayoutInfo CKZWS_SharedPainter::GetLayoutInfo() const
{
    switch (painterKind) {
    case PainterKind::Window: return {L"Window", kVisualLayout};
    case PainterKind::Form: return {L"Form", kFormLayout};
    case PainterKind::Application: return {L"Application", kNonVisualLayout};
    case PainterKind::Menu: return {L"Menu", kMenuLayout};
    case PainterKind::UserObject:
        return painterSubKind == PainterSubKind::NonVisual ? LayoutInfo{L"UserObjectNV", kNonVisualLayout}
                                                           : LayoutInfo{L"UserObject", kVisualLayout};
    default: return {nullptr, nullptr};
    }
}

// The menu painter keeps its panes as it closes, not as its window goes.
const wchar_t* CKZWS_SharedPainter::StoredLayoutName() const
{
    if (painterKind == PainterKind::Menu)
        return nullptr;
    // Once an object is shown, its own kind decides between the two user object layouts. Before
    // that, the painter's subkind does, through GetLayoutInfo.
    if (painterKind != PainterKind::UserObject || !document.Main())
        return GetLayoutInfo().valueName;
    return document.Main()->HasKind(kind_bit::NonVisual) ? L"UserObjectNV" : L"UserObject";
}

// Empty both when no object is shown and when the object has no name yet; the title and the save
// question take an empty name as untitled. A named object gives its full class name from the
// session.
std::wstring CKZWS_SharedPainter::ObjectName() const
{
    const bool titled = document.Main() && !document.Main()->m_szName.empty();
    return titled ? OrEmpty(vm_ClassGetFullName(context->session, document.Main()->m_hClass)) : L"";
}

CDS_Object* CKZWS_SharedPainter::GetControl(int index)
{
    // A negative index must be caught before the cast, which would turn it into a huge position.
    return index < 0 ? nullptr : document.At(static_cast<size_t>(index));
}

// The controls, then the objects selected inside controls.
CDS_Object* CKZWS_SharedPainter::GetSelected(int index)
{
    const auto& objects = selection.Objects();
    const auto& inner = selection.InnerObjects();
    const auto at = static_cast<size_t>(index);
    // With three controls and two inner objects, indexes 0 to 2 give the controls, 3 and 4 give
    // inner objects 0 and 1, and 5 gives null.
    if (index < 0 || at >= objects.size() + inner.size())
        return nullptr;
    return at < objects.size() ? objects[at] : inner[at - objects.size()];
}

int CKZWS_SharedPainter::GetNonVisualCount()
{
    return static_cast<int>(NonVisualObjects(*this).GetCount());
}

IMT_TypeQuery* CKZWS_SharedPainter::GetNonVisual(int index)
{
    return index < 0 ? nullptr : NonVisualObjects(*this).At(static_cast<size_t>(index));
}

// The handle stays the painter's property: Terminate releases the bitmaps, so a caller must
// neither delete it nor keep it beyond that. Commands without a picture give null.
HBITMAP CKZWS_SharedPainter::GetArrangingPicture(CommandId command)
{
    // The pairs hold references, so the table copies no bitmap and takes over no handle.
    const std::pair<CommandId, const UniqueBitmap&> pictures[] = {
        {cmd::AlignLeft, bitmaps.alignment[0]},
        {cmd::AlignVerticalCenter, bitmaps.alignment[1]},
        {cmd::AlignRight, bitmaps.alignment[2]},
        {cmd::AlignTop, bitmaps.alignment[3]},
        {cmd::AlignHorizontalCenter, bitmaps.alignment[4]},
        {cmd::AlignBottom, bitmaps.alignment[5]},
        {cmd::SpaceHorizontally, bitmaps.spacing[0]},
        {cmd::SpaceVertically, bitmaps.spacing[1]},
        {cmd::SizeWidth, bitmaps.sizing[0]},
        {cmd::SizeHeight, bitmaps.sizing[1]},
    };
    for (const auto& [each, picture] : pictures) {
        if (each == command)
            return picture.get();
    }
    return nullptr;
}

void CKZWS_SharedPainter::PlaceNext(CommandId tool, OleObject* chosen)
{
    // Takes ownership of the chosen object and releases one that was still waiting to be placed.
    // Null just clears it.
    tools.pendingOle.reset(chosen);
    tools.current = tool;
    mouseDrag.mode = DragMode::Placing;
}

LRESULT CKZWS_SharedPainter::Initialize()
{
    // A nonzero answer from the base class ends the setup here, before any of the painter's own
    // state exists.
    if (const LRESULT refusal = CKZWS_Painter::Initialize())
        return refusal;
    windows.painter = Window();
    windows.sheet = GetParent(windows.painter);
    // The first slot of the window's extra bytes now leads to the surface. Its old value is kept
    // so that Terminate can put it back.
    m_savedWorkData = SetWindowLongPtrW(windows.painter, 0, AsParam(static_cast<IKZWS_Surface*>(this)));
    m_menu = KZ_SheetGetMenu(context, windows.painter);
    ideMode = !context->InMode(mode::ReportingOrDesigner);
    handleHeight = GetSystemMetrics(SM_CYSIZE) / kHandlesPerCaptionButton + GetSystemMetrics(SM_CYBORDER);
    handleWidth = GetSystemMetrics(SM_CXSIZE) / kHandlesPerCaptionButton + GetSystemMetrics(SM_CXBORDER);
    m_selectionPen.reset(CreatePen(PS_INSIDEFRAME, GetSystemMetrics(SM_CXBORDER), kSelectionPenColor));
    // Only borrowed: m_selectionPen owns the pen and must outlive its use in a drag.
    mouseDrag.xorPen = m_selectionPen.get();
    mouseDrag.cursor = LoadCursorW(nullptr, IDC_CROSS);

    KZWS_PainterReadDefault3D(*this);
    KZWS_PainterReadGrid(*this);
    KZWS_UtilSetCaption(this, nullptr, nullptr);
    KZWS_PainterResetFontTools(*this);
    KZWS_PainterLoadBitmaps(this);
    // Only window painters and painters of the visual subkind read the setting; for others the
    // flag keeps its earlier value.
    if (painterKind == PainterKind::Window || painterSubKind == PainterSubKind::Visual) {
        showInvisibles = SettingInt(kShowInvisiblesKey, FALSE);
        CheckCommand(m_menu, cmd::ShowInvisibles, showInvisibles);
    }
    // Only names the layout for the view service; the name comes from the painter's kind, since no
    // object need be shown yet.
    if (const LayoutInfo layout = GetLayoutInfo(); layout.valueName)
        NameLayout(layout.valueName, layout.defaultLayout);
    return 0;
}

// Undoes Initialize, with the base class's part near the end because it came first there.
void CKZWS_SharedPainter::Terminate()
{
    // Stored while the panes are still up, and only if an object was shown.
    if (document.Main())
        StoreLayout(StoredLayoutName());
    m_assistants->UnloadAssistants();
    KZWS_ClipFree(*this, true);
    // The partner was minimized when the two sheets were linked. This message makes it restore its
    // own sheet and refresh its selection.
    if (m_partnerSheet)
        SendMessageW(m_partnerSheet, msg::SheetUnlinked, AsParam(windows.sheet), 0);
    tools.pendingOle.reset();
    bitmaps = {};
    CKZWS_Painter::Terminate();
    // Put back last, so the surface can still be reached through the window while the base class
    // shuts down.
    SetWindowLongPtrW(windows.painter, 0, m_savedWorkData);
}

void CKZWS_SharedPainter::UpdateMenus()
{
    // The save item is brought up to date even in tab order mode, which leaves the remaining items
    // as they are.
    UpdateSaveItem();
    if (tabOrder.on)
        return;
    for (const CommandId command : {cmd::InsertEvent, cmd::InsertFunction, cmd::InsertStructure})
        EnableCommand(m_menu, command, true);
    // Before an object is shown there is no name, kind or style to go by.
    if (const CDS_Object* edited = document.Main()) {
        // An object that is neither changed nor named has nothing to print yet. A new, untitled
        // one becomes printable with its first change.
        EnableCommand(m_menu, PrintCommandOf(painterKind), document.Modified() || !edited->m_szName.empty());
        EnableCommand(m_menu, cmd::TabOrder, !edited->HasKind(kind_bit::WithoutLayout));
    }
    // The layout can be asked for only while its window is closed; KZWS_SurfaceCloseLayout clears
    // the handle that is tested here.
    EnableCommand(m_menu, cmd::ViewLayout, !windows.surface);
    m_assistants->UpdateMenu(m_menu);
    if (document.Main())
        UpdateStyleBar();

    // Either of the two views is enough to take pasted text.
    const bool hasScriptView = IsViewPresent(view_code::Script) || IsViewPresent(view_code::Variables);
    // The toolbar greys what the menu greys, so the menu items follow the script view too.
    for (const CommandId tool : {cmd::PasteSql, cmd::PasteFunction, cmd::PasteStatement}) {
        EnableCommand(m_menu, tool, hasScriptView);
        KZ_ToolBarSetState(context, windows.painter, tool,
                           hasScriptView ? button_state::Normal : button_state::Disabled);
    }
}

// Replaces the object on show. The old one is discarded completely before the new surface is made,
// so the two never share views or history.
void CKZWS_SharedPainter::ShowObject(CreationMode mode, const SurfaceSource& source, const wchar_t* location)
{
    if (document.Main())
        DiscardObject();
    // One argument carries either of two things: the address of the name or, when there is no
    // name, the number of the ancestor kind.
    KZWS_CreatePaintSurface(this, mode, source.name ? reinterpret_cast<UINT_PTR>(source.name) : source.ancestorKind,
                            source.library);
    // Asked again because the creation may have left no object, and then there is no location to
    // go to.
    if (document.Main())
        KZWS_PainterGotoLocation(*this, location);
}

// A subject given by the caller is named in the question as it stands. Without one, the question
// names the object, so an object must be shown.
int CKZWS_SharedPainter::AskSaveChanges(TextId caption, UINT buttons, const std::wstring* subject) const
{
    if (subject)
        return _KZ_UtilMsgBox(context, windows.painter, LoadText(caption).c_str(), buttons, ThisModule(),
                              text::SaveChangesTo, subject->c_str());
    return CKZWS_Painter::AskSaveChanges(windows.painter, LoadText(caption), buttons, document.Main()->m_pszLibrary,
                                         ObjectName());
}

HRESULT CKZWS_SharedPainter::GetTitle(IKZ_String** title)
{
    // With no object, library and name are both empty and the title is that of an untitled
    // document.
    const std::wstring library = document.Main() ? document.Main()->m_pszLibrary : std::wstring();
    return KZStringPtr(DocumentTitle(library, ObjectName())).CopyTo(title);
}

HRESULT CKZWS_SharedPainter::GetQuestionCaption(IKZ_String** caption)
{
    return KZStringPtr(LoadText(QuestionCaption())).CopyTo(caption);
}

// S_FALSE when nothing was committed.
HRESULT CKZWS_SharedPainter::Save(BOOL askName, CommitOutcome* outcome)
{
    // Checked before the commit, so a call without a place for the outcome saves nothing.
    if (!outcome)
        return E_POINTER;
    const std::optional<CommitOutcome> committed = KZWS_GroupCommit(*this, askName, true);
    // The outcome is left unwritten here. SUCCEEDED is true for S_FALSE as well, so a caller must
    // compare with S_OK before reading it.
    if (!committed)
        return S_FALSE;
    *outcome = *committed;
    return S_OK;
}

// An object must be shown, because its library is read without a test.
void CKZWS_SharedPainter::PrintReport(int kind) const
{
    const WaitCursor wait;
    PW_DoPrintReport(context, ObjectName().c_str(), document.Main()->m_pszLibrary.c_str(), kind, 1);
}

void CKZWS_SharedPainter::StoreContext(LPARAM place) const
{
    // The sender passes the address of its own pointer, which works because the message is handled
    // before the sender goes on. A null address is ignored.
    if (place)
        *FromParam<tagThis*>(place) = context;
}

// There is something to save once the object has changed; until then the item is gray, untitled or not.
void CKZWS_SharedPainter::UpdateSaveItem()
{
    // Stores the new state and gives the old one, so the caption is redrawn only when the state
    // flips. Going from unchanged to changed refreshes it once; further updates while the document
    // stays changed do not.
    const bool wasModified = std::exchange(m_captionShowsModified, document.Modified());
    EnableCommand(m_menu, SaveCommandOf(painterKind), document.Modified());
    if (document.Main() && document.Modified() != wasModified)
        RefreshCaption(*this);
}

void CKZWS_SharedPainter::OnActivate(UINT message)
{
    Broadcast(event::SheetActivated);
    // Exchanged for 0 so that the waiting command runs once, and posted so that it runs after the
    // activation is over.
    if (message == WM_NCACTIVATE && pendingCommand)
        PostMessageW(windows.painter, WM_COMMAND, std::exchange(pendingCommand, 0), 0);
}

void CKZWS_SharedPainter::OnInitMenu(HMENU menu)
{
    // Kept before anything else, because UpdateMenus and the painter's own Notify both work on
    // this handle.
    m_menu = menu;
    UpdateMenus();
    // Comes last, so that states set in answer to this event override those from UpdateMenus.
    Broadcast(event::CollectCommandStates);
}

void CKZWS_SharedPainter::OnNcDestroy()
{
    // The objects go first; only then can the session find their classes unused and release them.
    KZWS_SurfaceDeleteAll(*this);
    vm_SessionReleaseUnused(context->session);
}

void CKZWS_SharedPainter::OnNotify(const NMHDR& header)
{
    // The notification code tells which larger record the header begins, so the casts hold only
    // after this test. A choice of border color is passed over here.
    if (header.code == StyleBarNotification::kCode)
        SetSelectionFont(reinterpret_cast<const StyleBarNotification&>(header).font);
    else if (header.code == ToolbarColorChoice::kCode && header.idFrom != cmd::BorderColor)
        SetSelectionColor(reinterpret_cast<const ToolbarColorChoice&>(header).color,
                          header.idFrom == cmd::TextColorTool);
}

void CKZWS_SharedPainter::OnShellNotice(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The relay does not end the handling: a relayed message still reaches the switch below, and
    // lParam goes to the views as it came.
    for (const auto& [relayed, code] : kRelayedMessages) {
        if (message == relayed)
            Broadcast(code, FromParam<void>(lParam));
    }
    switch (message) {
    // A null text counts as an empty name, for which BeginPlacing starts nothing.
    case msg::PlaceUserObject: BeginPlacing(OrEmpty(FromParam<wchar_t>(lParam))); break;
    case msg::RecentChanged:
        if (wParam == recent::Saved)
            KZWS_SurfaceNoteRVObjectSaved(*this);
        break;
    case msg::MicroBarLayout: KZWS_SurfaceMicroBarLayout(*this, static_cast<int>(wParam)); break;
    case msg::ToolbarsChanged: KZWS_SurfaceRefreshTools(*this); break;
    case msg::LinkedSheetText:
        OnLinkedSheetText(reinterpret_cast<HWND>(wParam), FromParam<const tagPDVReply>(lParam));
        break;
    case msg::SheetLinked:
        // Remembered so that Terminate can tell the partner when this sheet goes.
        m_partnerSheet = reinterpret_cast<HWND>(wParam);
        KZ_SheetMinimize(context, m_partnerSheet);
        break;
    case msg::SheetUnlinked:
        KZ_SheetRestore(context, windows.sheet);
        KZWS_UtilSelectObject(this, nullptr, selecting::RefreshStatus);
        break;
    }
}

void CKZWS_SharedPainter::BeginPlacing(const wchar_t* className)
{
    // Stored before the test, so an empty name also clears the one from an earlier request, though
    // the mouse mode and the tool stay as they are.
    tools.userObjectName = className;
    if (tools.userObjectName.empty())
        return;
    mouseDrag.mode = DragMode::Placing;
    tools.current = cmd::ToolUserObject;
}

// Only the painter that a script view has asked for a text may hand one over.
void CKZWS_SharedPainter::OnLinkedSheetText(HWND sender, const tagPDVReply* reply)
{
    HWND requester = nullptr;
    Broadcast(event::GetPasteSource, &requester);
    // With no requester the text is refused, even from a sender that is null too. A missing reply
    // or a reply without text is dropped as well.
    if (requester && requester == sender && reply && reply->text)
        Broadcast(event::PasteText, reply->text);
}

// False leaves the entry untouched. Otherwise the identity is filled in first and the entry then
// goes round the views, which can read it and add to it.
bool CKZWS_SharedPainter::DescribeEntry(tagLibEntry& entry)
{
    if (!document.Main())
        return false;
    CopyText(entry.name, ObjectName());
    CopyText(entry.library, document.Main()->m_pszLibrary);
    entry.painterCommand = EntryPainterCommand();
    Broadcast(event::DescribeEntry, &entry);
    return true;
}

// Null unless painter command, name and library all match, the last two without regard to case. On
// a match the sheet is activated before the location is sought, so the caller gets a sheet that is
// already in front.
HWND CKZWS_SharedPainter::ShowIfEdited(const tagLibEntry& entry)
{
    const std::wstring name = ObjectName();
    if (!document.Main() || entry.painterCommand != EntryPainterCommand() || !EqualsNoCase(entry.name, name)
        || !EqualsNoCase(entry.library, document.Main()->m_pszLibrary))
        return nullptr;
    SendMessageW(context->hwndClient, WM_MDIACTIVATE, AsParam(windows.sheet), 0);
    KZWS_PainterGotoLocation(*this, entry.argument);
    return windows.sheet;
}

// DescribeEntry writes this command and ShowIfEdited compares with it, so an entry described here
// is recognized again. A kind without a case of its own counts as a form.
CommandId CKZWS_SharedPainter::EntryPainterCommand() const
{
    switch (painterKind) {
    case PainterKind::UserObject: return cmd::UserObjectPainter;
    case PainterKind::Application: return cmd::ApplicationPainter;
    case PainterKind::Window: return cmd::WindowPainter;
    case PainterKind::Menu: return cmd::MenuPainter;
    default: return cmd::FormPainter;
    }
}

// The views, the history and the descriptions all refer to the object, so they go with it.
void CKZWS_SharedPainter::DiscardObject()
{
    // The panes are stored before CloseAll, after which there would be no arrangement left to
    // record.
    StoreLayout(StoredLayoutName());
    Views().CloseAll();
    KZWS_SurfaceCloseLayout(*this);
    // Needed even after the layout was closed, since that deletes the objects only if there was a
    // surface window.
    KZWS_SurfaceDeleteAll(*this);
    // The cast relies on the registered session being of this very class. The session forgets its
    // classes first, so that the release that follows can free them.
    static_cast<CDS_EditableSession*>(FindService<IDS_EditableSession>(services).Get())->ForgetClasses();
    vm_SessionReleaseUnused(context->session);
    // The next object starts as unchanged, and no save question is asked for the one that is gone.
    document.MarkModified(false);
    grid.cells = false;
}

// Can be called with no surface window: the first part is then skipped, and only a pending
// placement is called off.
void KZWS_SurfaceCloseLayout(SurfaceContext& surface)
{
    if (surface.windows.surface) {
        ShowWindow(surface.windows.surface, SW_HIDE);
        DestroyWindow(surface.windows.surface);
        KZWS_SurfaceDeleteAll(surface);
        // Other code takes a null handle to mean that the layout is closed, so it must not go on
        // naming the destroyed window.
        surface.windows.surface = nullptr;
        surface.windows.RedrawLayout();
    }
    // There is no surface left to place a control on, so the toolbar, the mouse mode and the tool
    // all go back to selecting.
    if (surface.mouseDrag.mode == DragMode::Placing) {
        KZ_ToolBarReset(surface.context, surface.windows.painter);
        surface.mouseDrag.mode = DragMode::None;
        surface.tools.current = cmd::ToolSelect;
    }
}

} // namespace kz
