// The prototype pane's window: layout and scrolling, the keyboard, the context menu and drops.

#include "painters/scriptviews/prototype/prototype_ids.h"
#include "painters/scriptviews/prototype/prototype_view.h"

#include "kz/runtime/classes.h"
#include "kz/shell/help.h"
#include "painters/scriptviews/context_menu.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_resources.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <utility>

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"CKZWS_PrototypeView";
constexpr int kScrollStep = 22;

// Gives the position, which the bar keeps within its range.
int UpdateScrollBar(HWND window, int bar, int extent, int page, int position)
{
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, extent - 1, static_cast<UINT>(page), position};
    SetScrollInfo(window, bar, &info, TRUE);
    return std::clamp(position, 0, std::max(0, extent - page));
}

// How far to scroll so that a span lies between 0 and `size`.
int DistanceOutside(int start, int end, int size)
{
    return start < 0 ? start : std::max(0, end - size);
}

} // namespace

CKZWS_PrototypeView::CKZWS_PrototypeView(const ScriptHost& host, PrototypeOwner& owner, HWND parent)
    : m_host(host), m_owner(owner)
{
    m_autoDelete = false;
    RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ThisModule(), nullptr,
                  LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
    // Hidden until the script view shows it.
    Create(kClassName, L"Prototype", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
           0, parent, 0, ThisModule());
    SetDropTarget(true);
}

LRESULT CKZWS_PrototypeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The fields are made when the pane first has room for them.
        if (!m_fields && LOWORD(lParam) && HIWORD(lParam)) {
            m_fields.emplace(m_window, m_host.Session());
            Display(m_recorded);
        }
        Layout();
        break;
    case WM_SETFOCUS:
    case WM_LBUTTONUP:
    case WM_CHILDACTIVATE:
        if (message == WM_LBUTTONUP || GetFocus() == m_window || IsChild(m_window, GetFocus()))
            m_owner.ActivateUnlessRefreshing();
        break;
    case WM_COMMAND:
        if (lParam && LOWORD(wParam) == GetDlgCtrlID(FromParam<HWND__>(lParam)))
            OnFieldNotification(FromParam<HWND__>(lParam), HIWORD(wParam));
        else
            OnCommand(LOWORD(wParam), FromParam<HWND__>(lParam));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: OnScroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN); return 0;
    case kSelectionEnded: EndSelection(FromParam<HWND__>(lParam)); return 0;
    case WM_RBUTTONDOWN: return 1;
    case WM_RBUTTONUP: ShowContextMenu(); return 0;
    case WM_DESTROY:
        m_suppressChanges = true;
        SetDropTarget(false);
        // What the pane said about its fields goes with it.
        ShowReady(m_host.Context());
        break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

void CKZWS_PrototypeView::Layout()
{
    if (!m_fields || m_layingOut)
        return;
    const ScopedValue layingOut(m_layingOut, true);
    // A scroll bar that comes or goes changes the client area, and so may the range clamp the origin.
    for (bool settled = false; !settled;) {
        const RECT client = ClientRect(m_window);
        const POINT origin = m_origin;
        const SIZE extent = m_fields->Place(Width(client), origin, m_labelsShown);
        m_origin.y = UpdateScrollBar(m_window, SB_VERT, extent.cy, Height(client), origin.y);
        m_origin.x = UpdateScrollBar(m_window, SB_HORZ, extent.cx, Width(client), origin.x);
        settled = IsRectEmpty(&client)
                  || (Width(ClientRect(m_window)) >= Width(client) && m_origin.x == origin.x && m_origin.y == origin.y);
    }
    // Fields cross each other on the way to their places.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKZWS_PrototypeView::OnScroll(int bar, int request)
{
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(m_window, bar, &info);
    LONG& position = bar == SB_HORZ ? m_origin.x : m_origin.y;
    switch (request) {
    case SB_LINEUP: position -= kScrollStep; break;
    case SB_LINEDOWN: position += kScrollStep; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    default: return;
    }
    const RedrawLock redraw(m_window);
    Layout();
}

void CKZWS_PrototypeView::SetLabelsShown(bool shown)
{
    m_labelsShown = shown;
    Layout();
}

void CKZWS_PrototypeView::RevealAndFocus(HWND field)
{
    SetFocus(field);
    if (const HWND edit = FocusedEdit())
        SendMessageW(edit, EM_SETSEL, 0, -1);
    const RECT bounds = RectInParent(field);
    const RECT client = ClientRect(m_window);
    m_origin.x += DistanceOutside(bounds.left, bounds.right, client.right);
    m_origin.y += DistanceOutside(bounds.top, bounds.bottom, client.bottom);
    Layout();
}

void CKZWS_PrototypeView::FocusFirstField()
{
    const std::vector<HWND> fields = m_fields ? m_fields->TabOrder() : std::vector<HWND>();
    if (!fields.empty())
        RevealAndFocus(fields.front());
}

void CKZWS_PrototypeView::FocusNextField(HWND field)
{
    const ArgumentList rows = Current().arguments;
    if (field == m_fields->FieldBeforeNewRow() && CanAddArgument() && (rows.empty() || !rows.back().name.empty()))
        AddArgument();
    else
        FocusNeighbour(field, 1);
}

void CKZWS_PrototypeView::FocusNeighbour(HWND field, int step)
{
    const std::vector<HWND> fields = m_fields->TabOrder();
    const ptrdiff_t count = std::ssize(fields);
    if (count > 0)
        RevealAndFocus(fields[(std::ranges::find(fields, field) - fields.begin() + count + step) % count]);
}

std::optional<size_t> CKZWS_PrototypeView::FocusedRow() const
{
    return m_fields->RowOf(GetFocus());
}

HWND CKZWS_PrototypeView::FocusedEdit() const
{
    const HWND focus = GetFocus();
    return IsChild(m_window, focus) && EqualsNoCase(WindowClassName(focus), WC_EDITW) ? focus : nullptr;
}

bool CKZWS_PrototypeView::DoEditCommand(CommandId command) const
{
    const HWND edit = FocusedEdit();
    switch (edit ? command : 0) {
    case cmd::Cut: SendMessageW(edit, WM_CUT, 0, 0); break;
    case cmd::Copy: SendMessageW(edit, WM_COPY, 0, 0); break;
    case cmd::Paste: SendMessageW(edit, WM_PASTE, 0, 0); break;
    case cmd::Delete: SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0); break;
    case cmd::SelectAll: SendMessageW(edit, EM_SETSEL, 0, -1); break;
    default: return false;
    }
    return true;
}

void CKZWS_PrototypeView::OnCommand(CommandId command, HWND control)
{
    if (!m_fields)
        return;
    switch (command) {
    case cmd::AddParameter: AddArgument(); break;
    case cmd::InsertParameter: InsertArgument(FocusedRow().value_or(0)); break;
    case cmd::DeleteParameter: DeleteArgument(FocusedRow().value_or(0)); break;
    case cmd::Duplicate: m_owner.DuplicateScript(); break;
    case cmd::InsertEvent: m_owner.StartUntitledScript(SectionKind::Event); break;
    case cmd::InsertFunction: m_owner.StartUntitledScript(m_host.FunctionSection()); break;
    case cmd::NextPrototypeField: FocusNextField(control); break;
    case cmd::PreviousPrototypeField: FocusNeighbour(control, -1); break;
    case cmd::ShowPrototypeLabels: SetLabelsShown(!m_labelsShown); break;
    case cmd::FieldLeft:
        if (std::exchange(m_fieldAtReset, nullptr) != control)
            LeaveField(control);
        break;
    case cmd::PrototypeFieldEntered: LeaveField(control); break;
    }
}

void CKZWS_PrototypeView::OnFieldNotification(HWND control, UINT code)
{
    if (control == m_fieldAtReset && (code == EN_CHANGE || code == CBN_EDITCHANGE))
        m_fieldAtReset = nullptr;
    if (m_fields && code == (control == m_fields->ExternalBox() ? BN_CLICKED : CBN_SELENDOK))
        PostMessageW(m_window, kSelectionEnded, 0, AsParam(control));
}

void CKZWS_PrototypeView::ShowContextMenu()
{
    const ContextMenu menu(m_host.Function() ? prototype_menu::FunctionPainter : prototype_menu::Object);
    menu.Retitle(cmd::DeleteScript, IsFunction(m_script.kind) ? text::DeleteFunctionItem : text::DeleteEventItem);
    menu.Enable(cmd::DeleteScript, false);
    menu.Enable(cmd::Duplicate, !IsNewScript());
    menu.Enable(cmd::AddParameter, CanAddArgument());
    menu.Enable(cmd::InsertParameter, CanAddArgument() && !m_recorded.arguments.empty());
    menu.Enable(cmd::DeleteParameter, CanAddArgument() && FocusedRow());
    menu.Check(cmd::ShowPrototypeLabels, m_labelsShown);
    menu.Track(m_window);
}

void CKZWS_PrototypeView::SetDropTarget(bool registered)
{
    for (const GUID& id : {IID_IDragDropService, kShellDragDropService}) {
        if (const auto site = FindService<IDragDropService>(m_host.Services(), id))
            registered ? site->RegisterTarget(m_window, this) : site->RevokeTarget(m_window);
    }
}

HRESULT CKZWS_PrototypeView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                       DWORD* effect)
{
    m_draggedException.clear();
    if (kind == drag::LibraryEntry && data && m_fields && m_fields->AreThrowsEditable()) {
        const std::wstring name(TextOf(static_cast<const LibraryEntryDrag*>(data)->text));
        if (IsExceptionClass(m_host.Session(),
                             vm_ClassFindOfKind(m_host.Session(), name.c_str(), objectkind::UserObject)))
            m_draggedException = name;
    }
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

HRESULT CKZWS_PrototypeView::DragOver(DragKind kind, void*, DWORD keys, int, int, DWORD allowed, DWORD* effect)
{
    *effect = DROPEFFECT_NONE;
    if (m_draggedException.empty() && !IsScriptDrag(kind))
        return S_OK;
    const DWORD preferred = keys & MK_SHIFT ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    for (const DWORD candidate : {preferred, DWORD{DROPEFFECT_COPY}, DWORD{DROPEFFECT_MOVE}, DWORD{DROPEFFECT_LINK}}) {
        if (allowed & candidate)
            return Answer(effect, candidate);
    }
    return S_OK;
}

HRESULT CKZWS_PrototypeView::Drop(DragKind kind, void* data, DWORD, int, int, DWORD, DWORD* effect)
{
    if (!m_draggedException.empty()) {
        ScriptPrototype prototype = Current();
        prototype.throws += (prototype.throws.empty() ? L"" : L",") + std::exchange(m_draggedException, {});
        // Committed with the pane's other changes, when the script is left or saved.
        Record(prototype);
    } else if (IsScriptDrag(kind)) {
        m_owner.OpenDroppedScript(*static_cast<const ScriptSelection*>(data));
    }
    return Answer(effect, DROPEFFECT_NONE);
}

} // namespace kz
