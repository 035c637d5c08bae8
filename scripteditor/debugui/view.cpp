/*
 * Gives the debugger's views a host window around one control and ties it to the sheet. CreateIn
 * subscribes to the sheet's events, registers for drops and claims the current role; OnDestroy
 * undoes this and lets the remaining views take over the roles. In between, WindowProc hands
 * messages to the virtual methods, Notify hands on the sheet's notes, and commands that a view
 * does not handle go to the sheet. A view with an empty code sits in a dialog and takes no part in
 * the roles.
 */
#include "scripteditor/debugui/view.h"

#include "kz/shared/list_controls.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

constexpr wchar_t kWindowClass[] = L"PDView";
// The views that take drops: the others are no drop targets at all.
constexpr std::wstring_view kDropTargets[] = {view_code::Source, view_code::Breakpoints, view_code::Watch};

} // namespace

// The sheet, context, pane and code are set before the window is created, as messages already
// arrive during creation and TakesDrops reads the code. OnCreated comes last, when the control
// exists and the sheet knows the view, so an override may fill the view there.
void PDView::CreateIn(HWND parent, PDDebugger& sheet, IVS_ViewPane* pane, std::wstring_view code)
{
    m_sheet = &sheet;
    m_context = sheet.GetContext();
    m_pane = pane;
    m_code = code;
    RegisterClass(kWindowClass, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), -1);
    Create(kWindowClass, nullptr, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT | (code.empty() ? WS_EX_CLIENTEDGE : 0), 0,
           0, 0, 0, parent, 0, ThisModule());
    m_control = CreateControl();
    pane->SetCaption(LoadText(m_caption).c_str());
    sheet.Events().Subscribe(this);
    if (TakesDrops())
        sheet.DragDrop().RegisterTarget(m_window, this);
    // A view without a code gets no id here and never becomes current; OnDestroy tests for both.
    if (!code.empty()) {
        m_id = sheet.NewViewId();
        // Called while the previous view of this code still has the role, as MakeCurrent comes
        // after it.
        OnBecomingCurrent();
        sheet.MakeCurrent(*this);
    }
    OnCreated();
}

// Puts the view where a dialog template has a placeholder. The placeholder goes last, because its
// bounds, its place in the tab order and its control id are first handed to the view.
void PDView::CreateInDialog(HWND placeholder, PDDebugger& sheet)
{
    ComPtr<IVS_ViewPane> pane;
    dev_CreateDebugService(GetParent(placeholder), pane.GetAddressOf());
    // No menu resource is found for 0, so ShowContextMenu returns without showing one.
    m_contextMenu = 0;
    CreateIn(GetParent(placeholder), sheet, pane.Get(), {});
    const RECT bounds = RectInParent(placeholder);
    SetWindowPos(m_window, placeholder, bounds.left, bounds.top, Width(bounds), Height(bounds), SWP_NOACTIVATE);
    SetWindowLongPtrW(m_control, GWLP_ID, GetDlgCtrlID(placeholder));
    DestroyWindow(placeholder);
}

// The control starts with no size; WM_SIZE later fits it to the host window. As a child of that
// window it sends its notifications to WindowProc.
HWND PDView::CreateCommonControl(const wchar_t* windowClass, DWORD style) const
{
    const HWND control = CreateWindowExW(0, windowClass, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0,
                                         0, m_window, nullptr, ThisModule(), nullptr);
    SendMessageW(control, WM_SETFONT, AsParam(PDDebugger::Images().font.get()), FALSE);
    return control;
}

HWND PDView::CreateTree(HIMAGELIST images, bool nested) const
{
    const HWND tree = CreateCommonControl(
        kSharedTreeClass, TVS_SHOWSELALWAYS | (nested ? TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT : 0));
    TreeView_SetImageList(tree, images, TVSIL_NORMAL);
    return tree;
}

TVHITTESTINFO HitTestAtCursor(HWND tree)
{
    // This is the mouse position of the message being handled, not where the mouse has moved
    // since.
    TVHITTESTINFO hit{PointFrom(GetMessagePos())};
    ScreenToClient(tree, &hit.pt);
    TreeView_HitTest(tree, &hit);
    return hit;
}

LRESULT PDView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: MoveTo(m_control, ClientRect(m_window)); return 0;
    case WM_SETFOCUS: SetFocus(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_COMMAND:
        // A nonzero lParam marks a notification from a control. Menu commands and posted ones
        // carry 0 and run only if they are enabled at this moment.
        if (!lParam && IsEnabled(LOWORD(wParam)))
            RunCommand(LOWORD(wParam));
        return 0;
    case WM_CONTEXTMENU: {
        const RECT bounds = ScreenRect(m_window);
        // From the keyboard the position comes as (-1, -1), and the menu then opens at the
        // window's top left corner.
        const bool byKeyboard = PointFrom(lParam).x == -1 && PointFrom(lParam).y == -1;
        ShowContextMenu(byKeyboard ? POINT{bounds.left, bounds.top} : PointFrom(lParam));
        return 0;
    }
    case WM_NOTIFY:
        // Notifications sent while CreateControl is still running, or by some other window, are
        // ignored.
        if (!m_control || FromParam<NMHDR>(lParam)->hwndFrom != m_control)
            return 0;
        if (FromParam<NMHDR>(lParam)->code == NM_SETFOCUS)
            OnFocus();
        return OnControlNotify(*FromParam<NMHDR>(lParam)).value_or(0);
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

void PDView::OnDestroy()
{
    // The view's own cleanup runs while the control is still known. Once m_control is null,
    // WM_NOTIFY is ignored.
    OnDestroying();
    m_control = nullptr;
    Sheet().Events().Unsubscribe(this);
    if (TakesDrops())
        Sheet().DragDrop().RevokeTarget(m_window);
    // The roles are read before RemoveView, after which the sheet would no longer name this view.
    const bool wasCurrent = !m_code.empty() && IsCurrent();
    const bool wasActive = Sheet().ActiveView() == this;
    const bool wasLastSource = m_id != 0 && Sheet().LastUsedSourceId() == m_id;
    Sheet().RemoveView(*this);
    Pane().ViewDestroyed();
    if (wasLastSource) {
        Sheet().SetLastUsedSourceId(0);
        Sheet().NotifyViews(note::ClaimLastSource);
    }
    if (wasCurrent) {
        // Notify reads this data as a null-terminated string.
        const std::wstring code(m_code);
        Sheet().NotifyViews(note::ClaimCurrent, code.c_str());
    }
    if (wasActive)
        Sheet().NotifyViews(note::ClaimActive);
}

void PDView::OnFocus()
{
    // Nothing changes for a view in a dialog, or for one that is already both active and current.
    // A current view that is not active still goes on, but without OnBecomingCurrent.
    if (m_code.empty() || (Sheet().ActiveView() == this && IsCurrent()))
        return;
    if (!IsCurrent())
        OnBecomingCurrent();
    Sheet().MakeCurrent(*this);
    Sheet().NotifyViews(note::FocusMoved);
    Sheet().RefreshMenus();
}

void PDView::TakeContext(tagThis* context)
{
    // A null or unchanged context sends no note, which spares the other views a pointless round.
    if (!context || context == m_context)
        return;
    m_context = context;
    Sheet().NotifyViews(note::ContextChanged, context);
}

// Decides by the code alone, so registering, revoking and QueryInterface agree with one another.
bool PDView::TakesDrops() const
{
    return std::ranges::find(kDropTargets, m_code) != std::end(kDropTargets);
}

HRESULT PDView::QueryInterface(REFIID id, void** object)
{
    // The class implements the interface for every view, so those that take no drops have to deny
    // it here.
    if (id == __uuidof(IKZ_DropTarget) && object && !TakesDrops()) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return ComExtension::QueryInterface(id, object);
}

bool PDView::IsCurrent() const
{
    return Sheet().CurrentView(m_code) == this;
}

void PDView::RunCommand(CommandId command)
{
    if (command == cmd::CloseView && SUCCEEDED(Commit()))
        Pane().ClosePane();
    else
        Sheet().RunCommand(command);
}

bool PDView::IsEnabled(CommandId command) const
{
    return Sheet().IsEnabled(command);
}

void PDView::ShowContextMenu(POINT point)
{
    const UniqueMenu bar(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(m_contextMenu)));
    const HMENU menu = GetSubMenu(bar.get(), 0);
    if (!menu)
        return;
    // The view adjusts its menu first, then the disabled commands are greyed. Separators have the
    // id 0 and are skipped.
    PrepareMenu(menu);
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (const UINT command = GetMenuItemID(menu, position);
            command != 0 && !IsEnabled(static_cast<CommandId>(command)))
            EnableMenuItem(menu, command, MF_GRAYED);
    }
    ShowPopupMenu(menu, point, m_window);
}

void SetMenuItemText(HMENU menu, CommandId command, TextId text)
{
    ModifyMenuW(menu, command, MF_BYCOMMAND | MF_STRING, command, LoadText(text).c_str());
}

DWORD PDView::StartDrag(DragKind kind, const void* data, DWORD allowed) const
{
    // Stays at none if the drag ends without a drop that sets it.
    DWORD effect = DROPEFFECT_NONE;
    Sheet().DragDrop().BeginDrag(kind, const_cast<void*>(data), nullptr, allowed, &effect);
    return effect;
}

void PDView::StartScriptDrag(const ScriptToShow& script) const
{
    StartDrag(drag::Script, &script, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
}

HRESULT PDView::Notify(EventCode code, void* data, LONG* answer)
{
    // The views are kept in the order of their use, so the roles have already moved to the next views when a view
    // that had them goes away.
    if (code == note::ClaimCurrent && !m_code.empty() && m_code == static_cast<const wchar_t*>(data) && IsCurrent())
        OnClaimedCurrent();
    // These notes can change which view is active or current, and GetStatus reports both, so the
    // pane is told to ask again.
    if (code == note::ClaimActive || code == note::ClaimCurrent || code == note::FocusMoved)
        Pane().StatusChanged();
    // The context is set before OnNote, so an override already sees the new one.
    if (code == note::ContextChanged && data)
        m_context = static_cast<tagThis*>(data);
    *answer = OnAsk(code);
    // A nonzero answer from OnAsk settles the note, and OnNote is not called.
    if (*answer == 0)
        OnNote(code, data);
    return S_OK;
}

HRESULT PDView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

HRESULT PDView::DragOver(DragKind kind, void* data, DWORD keys, int, int, DWORD allowed, DWORD* effect)
{
    return Answer(effect, EffectOfDrop(kind, data, keys, allowed));
}

HRESULT PDView::Drop(DragKind kind, void* data, DWORD keys, int, int, DWORD allowed, DWORD* effect)
{
    *effect = EffectOfDrop(kind, data, keys, allowed);
    // The effect is worked out anew from the keys held at the drop; if it comes to none, nothing
    // is dropped.
    if (*effect != DROPEFFECT_NONE)
        OnDrop(kind, data, *effect);
    return S_OK;
}

HRESULT PDView::GetStatus(DWORD* status)
{
    *status = view_status::Closable | view_status::Movable;
    // The window is tested first, because the pane may ask before CreateIn has set the sheet that
    // IsCurrent needs.
    if (m_window && IsCurrent())
        *status |= view_status::HoldsViewCommands;
    if (m_window && Sheet().ActiveView() == this)
        *status |= view_status::HoldsEditCommands;
    return S_OK;
}

// The host window passes the focus on to its control, also when WM_SETFOCUS brings it there.
HRESULT PDView::SetFocus()
{
    ::SetFocus(m_control);
    return S_OK;
}

HRESULT PDView::GetViewCode(IKZ_String** code)
{
    return ReturnText(m_code, code);
}

} // namespace kz
