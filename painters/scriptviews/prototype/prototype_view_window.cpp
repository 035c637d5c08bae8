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
// Pixels that one line request moves the origin. The vertical step equals kRevealedHeight, so a
// click on an arrow moves the fields by one row.
constexpr int kVerticalLine = 22;
constexpr int kHorizontalLine = 20;
// The fields need this much width at their narrowest; wider, they grow with the client.
constexpr int kScrollWidth = 327;
// Taken off the client size to give the scroll page, which lets the pane scroll a little past its
// last field. With fields 300 high in a client of 200, the page is 188 and the furthest position
// 113, so 13 pixels show below the fields.
constexpr int kHorizontalPageInset = 17;
constexpr int kVerticalPageInset = 12;
// What of a field must show once it has been revealed: a row's height, and a column's width.
constexpr int kRevealedHeight = 22;
constexpr int kRevealedWidth = 107;
// Name edits stand a little higher than their rows.
constexpr int kNameEditRise = 2;

// Gives the position, which the bar keeps between its minimum and range - page + 1.
int UpdateScrollBar(HWND window, int bar, int range, int page, int position, UINT flags)
{
    // A client smaller than its inset gives a negative page, which would turn into a huge number
    // in the unsigned page member.
    page = std::max(0, page);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | flags, 0, range, static_cast<UINT>(page), position};
    SetScrollInfo(window, bar, &info, TRUE);
    // With a range of 327 and a page of 183 the position stays within 0 and 145. A page larger
    // than the range leaves 0 as the one position.
    return std::clamp(position, 0, std::max(0, range - page + 1));
}

// How far to scroll so that a span starting at `start` and `size` long lies within 0 and `end`.
int DistanceOutside(int start, int size, int end)
{
    // A negative result scrolls back, a positive one forward, 0 leaves the origin alone. With an
    // end of 200, a start of -10 gives -10, and a start of 190 with a size of 22 gives 12.
    return start < 0 ? start : std::max(0, start + size - end);
}

} // namespace

// The window starts at size zero, so there are no fields yet when the constructor ends. Scripts
// can be loaded before that; code that touches m_fields has to allow for its being empty.
CKZWS_PrototypeView::CKZWS_PrototypeView(const ScriptHost& host, PrototypeOwner& owner, HWND parent)
    : m_host(host), m_owner(owner)
{
    m_autoDelete = false;
    RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ThisModule(), nullptr,
                  LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
    // Hidden until the script view shows it.
    Create(kClassName, L"Prototype", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
           0, parent, 0, ThisModule());
    // Registration goes by the window handle, so it has to follow Create.
    SetDropTarget(true);
}

// Cases that break go on to the base class afterwards; those that return end here.
LRESULT CKZWS_PrototypeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The fields are made when the pane first has room for them.
        if (!m_fields && LOWORD(lParam) && HIWORD(lParam)) {
            // A script loaded before the fields existed is held in m_recorded, so the new fields
            // are filled from there before they are laid out.
            m_fields.emplace(m_window, m_host.Session());
            Display(m_recorded);
        }
        Layout();
        break;
    case WM_SETFOCUS:
    case WM_LBUTTONUP:
    case WM_CHILDACTIVATE:
        // A mouse release activates the view wherever the focus is. The other two messages do so
        // only when the focus is really in the pane, since WM_CHILDACTIVATE also comes when a
        // window is merely moved or sized.
        if (message == WM_LBUTTONUP || GetFocus() == m_window || IsChild(m_window, GetFocus()))
            m_owner.ActivateUnlessRefreshing();
        break;
    case WM_COMMAND:
        // A control's notification carries the control's own id. Any other id in the low word is a
        // command, and lParam then names the field it is about, as for the moves to the next and
        // previous field.
        if (lParam && LOWORD(wParam) == GetDlgCtrlID(FromParam<HWND__>(lParam)))
            OnFieldNotification(FromParam<HWND__>(lParam), HIWORD(wParam));
        else
            OnCommand(LOWORD(wParam), FromParam<HWND__>(lParam));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); return 0;
    case kSelectionEnded: EndSelection(FromParam<HWND__>(lParam)); return 0;
    case kRowEditEnded: m_rowEditPending = false; return 0;
    case WM_RBUTTONDOWN: return 1;
    case WM_RBUTTONUP: ShowContextMenu(); return 0;
    case WM_DESTROY:
        // WM_DESTROY reaches the pane while its child windows still exist, so the flag is up
        // before they go and lose the focus. The drop target is revoked while the handle is still
        // valid.
        m_suppressChanges = true;
        SetDropTarget(false);
        // What the pane said about its fields goes with it.
        ShowReady(m_host.Context());
        break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

// Each layout starts at the top left; only scrolling and revealing a field move away from it.
void CKZWS_PrototypeView::Layout()
{
    m_origin = {};
    Arrange();
}

void CKZWS_PrototypeView::Arrange()
{
    // Showing or hiding a bar sends WM_SIZE from inside SetScrollInfo. The Layout call that
    // follows from it ends here, and the loop below takes up the new client size itself.
    if (!m_fields || m_layingOut)
        return;
    const ScopedValue layingOut(m_layingOut, true);
    // A scroll bar that comes or goes changes the client area, and so may the range clamp the origin.
    for (bool settled = false; !settled;) {
        const RECT client = ClientRect(m_window);
        if (IsRectEmpty(&client))
            return;
        // The fields are placed for this origin, and the bars may then clamp it. At 150, with
        // fields 300 high and a client of 200, it comes back as 113, which calls for a second
        // pass.
        const POINT origin = m_origin;
        const int height = m_fields->Place(Width(client), origin, m_labelsShown);
        // SIF_DISABLENOSCROLL greys the horizontal bar instead of removing it, so the client
        // height stays put. The vertical bar can come and go, which is why the test below compares
        // widths and not heights.
        m_origin.x = UpdateScrollBar(m_window, SB_HORZ, kScrollWidth, Width(client) - kHorizontalPageInset, origin.x,
                                     SIF_DISABLENOSCROLL);
        m_origin.y = UpdateScrollBar(m_window, SB_VERT, height, Height(client) - kVerticalPageInset, origin.y, 0);
        settled = Width(ClientRect(m_window)) == Width(client) && m_origin.x == origin.x && m_origin.y == origin.y;
    }
    // Fields cross each other on the way to their places.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKZWS_PrototypeView::OnScroll(int bar, int request)
{
    // SIF_ALL also fetches nTrackPos, the full thumb position; the message itself carries just 16
    // bits of it.
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(m_window, bar, &info);
    const bool horizontal = bar == SB_HORZ;
    // A reference into m_origin, so that Arrange finds the new position there. The steps below may
    // overshoot either end, as SB_BOTTOM does by taking the whole range; Arrange clamps the
    // result.
    LONG& position = horizontal ? m_origin.x : m_origin.y;
    const int line = horizontal ? kHorizontalLine : kVerticalLine;
    switch (request) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_TOP: position = info.nMin; break;
    case SB_BOTTOM: position = info.nMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    // Among others SB_ENDSCROLL, which follows the other requests and moves nothing.
    default: return;
    }
    const RedrawLock redraw(m_window);
    Arrange();
}

// Labels change where the fields stand, so the pane is laid out afresh from the top left. Before
// the fields exist this just keeps the setting for their first placing.
void CKZWS_PrototypeView::SetLabelsShown(bool shown)
{
    m_labelsShown = shown;
    Layout();
}

void CKZWS_PrototypeView::RevealAndFocus(HWND field)
{
    SetFocus(field);
    // Focus given to an editable combo box lands in the edit inside it, so the edit is looked up
    // again rather than taken to be the field. Its text is selected whole, and typing replaces it.
    if (const HWND edit = FocusedEdit())
        SendMessageW(edit, EM_SETSEL, 0, -1);
    // Tested after the focus has moved, because handlers run during SetFocus and may end the
    // field. It can also be null from the start.
    if (!m_fields || !IsWindow(field))
        return;
    RECT bounds = RectInParent(field);
    if (m_fields->IsNameEdit(field))
        OffsetRect(&bounds, 0, -kNameEditRise);
    const RECT client = ClientRect(m_window);
    const int columnWidth = PrototypeFields::ColumnBase(Width(client)) / 3 + kRevealedWidth;
    // The bounds are in client coordinates and so already scrolled; what lies outside is added to
    // the current origin. A row at 190 in a client 200 high moves the origin down by 12.
    m_origin.x += DistanceOutside(bounds.left, columnWidth, client.right);
    m_origin.y += DistanceOutside(bounds.top, kRevealedHeight, client.bottom);
    Arrange();
}

void CKZWS_PrototypeView::FocusFirstField()
{
    if (m_fields)
        RevealAndFocus(FirstEnabled({m_fields->AccessField(), m_fields->ReturnTypeField(), m_fields->NameField()}));
}

HWND CKZWS_PrototypeView::FirstEnabled(std::initializer_list<HWND> fields)
{
    // Null entries are passed over, so callers can list a field that may not exist.
    const auto found = std::ranges::find_if(fields, [](HWND field) { return field && IsWindowEnabled(field); });
    // The list must not be empty. The last entry is returned as it is, even when it is disabled or
    // null.
    return found != fields.end() ? *found : *std::prev(fields.end());
}

// The exceptions, when they can be typed; else the external flag.
HWND CKZWS_PrototypeView::ThrowsOrExternal() const
{
    return !m_readOnly && IsWindowEnabled(m_fields->ThrowsField()) ? m_fields->ThrowsField() : m_fields->ExternalBox();
}

void CKZWS_PrototypeView::FocusArgumentsOrFooter()
{
    // Moving on from the header of a script without arguments starts its first one.
    if (m_fields->RowCount() == 0)
        return AddArgument();
    RevealAndFocus(FirstEnabled({m_fields->FirstFieldOfRow(0), ThrowsOrExternal()}));
}

// Goes from access through return type and name to the rows, then to the exceptions. From there a
// function returns to its header, while an event goes on to the external flag and the event id
// first. Within a row the order is first field, type, name.
void CKZWS_PrototypeView::FocusNextField(HWND field)
{
    const PrototypeFields& fields = *m_fields;
    const bool isFunction = IsFunction(m_script.kind);
    const bool returnTypeEnabled = IsWindowEnabled(fields.ReturnTypeField());
    const HWND returnTypeOrName = FirstEnabled({fields.ReturnTypeField(), fields.NameField()});
    if (const std::optional<size_t> row = fields.RowOf(field)) {
        if (field == fields.FirstFieldOfRow(*row))
            return RevealAndFocus(fields.TypeFieldOfRow(*row));
        if (field == fields.TypeFieldOfRow(*row))
            return RevealAndFocus(fields.NameFieldOfRow(*row));
        if (*row + 1 < fields.RowCount())
            return RevealAndFocus(fields.FirstFieldOfRow(*row + 1));
        // Only the name field of the last row gets this far. With two named rows, moving on from
        // the second adds a third; moving on from that one while its name is blank leaves the
        // rows, so a blank name ends the list.
        if (!Trim(WindowText(field)).empty()) {
            // The name is a step of its own, and waits with the new row for the rest of the prototype.
            if (IsEditable())
                Record(Current());
            m_addRowOnTab = true;
            return InsertArgument(fields.RowCount(), false);
        }
        return RevealAndFocus(isFunction ? fields.ThrowsField() : ThrowsOrExternal());
    }
    if (field == fields.AccessField())
        return RevealAndFocus(returnTypeOrName);
    if (field == fields.ReturnTypeField())
        return IsWindowEnabled(fields.NameField()) ? RevealAndFocus(fields.NameField()) : FocusArgumentsOrFooter();
    // With the return type disabled the rows are passed over and the focus goes straight to the
    // footer.
    if (field == fields.NameField())
        return returnTypeEnabled ? FocusArgumentsOrFooter() : RevealAndFocus(ThrowsOrExternal());
    if (field == fields.ThrowsField()) {
        const HWND header = FirstEnabled({fields.AccessField(), fields.ReturnTypeField(), fields.NameField()});
        return RevealAndFocus(isFunction ? header : fields.ExternalBox());
    }
    if (field == fields.ExternalBox())
        return RevealAndFocus(fields.EventIdField());
    if (field == fields.EventIdField())
        RevealAndFocus(returnTypeOrName);
}

// Going back from the start of a row or from the header commits what the pane holds.
void CKZWS_PrototypeView::FocusPreviousField(HWND field)
{
    const PrototypeFields& fields = *m_fields;
    const size_t rows = fields.RowCount();
    // Without rows the first entry is null and the script's own name field is taken; otherwise the
    // last row's name, if it is enabled.
    const HWND lastNameOrName =
        FirstEnabled({rows > 0 ? fields.NameFieldOfRow(rows - 1) : nullptr, fields.NameField()});
    if (const std::optional<size_t> row = fields.RowOf(field)) {
        if (field == fields.NameFieldOfRow(*row))
            return RevealAndFocus(fields.TypeFieldOfRow(*row));
        if (field == fields.TypeFieldOfRow(*row))
            return RevealAndFocus(fields.FirstFieldOfRow(*row));
        // The focus goes back whether or not the commit succeeds.
        CommitPrototype();
        if (*row > 0)
            return RevealAndFocus(fields.NameFieldOfRow(*row - 1));
        return RevealAndFocus(m_script.kind == SectionKind::GlobalFunction ? fields.ReturnTypeField()
                                                                           : fields.NameField());
    }
    if (field == fields.EventIdField())
        return RevealAndFocus(fields.ExternalBox());
    // When read-only, the exceptions are left out on the way back, as ThrowsOrExternal leaves them
    // out on the way forward.
    if (field == fields.ExternalBox())
        return RevealAndFocus(!m_readOnly ? fields.ThrowsField() : lastNameOrName);
    if (field == fields.ThrowsField())
        return RevealAndFocus(lastNameOrName);
    if (field == fields.NameField()) {
        CommitPrototype();
        return RevealAndFocus(FirstEnabled({fields.ReturnTypeField(), fields.AccessField(), fields.EventIdField()}));
    }
    const bool isEvent = m_script.kind == SectionKind::Event;
    if (field == fields.ReturnTypeField()) {
        CommitPrototype();
        // The step before the return type depends on the kind: a global function wraps round to
        // the exceptions, an event to its event id, and an object function goes to its access.
        const HWND before = m_script.kind == SectionKind::GlobalFunction ? fields.ThrowsField()
                            : isEvent                                    ? fields.EventIdField()
                                                                         : fields.AccessField();
        return RevealAndFocus(before);
    }
    if (field == fields.AccessField())
        RevealAndFocus(isEvent ? fields.EventIdField() : fields.ThrowsField());
}

// The fields must have been made before this is called. It has no value when the focus is outside
// the rows.
std::optional<size_t> CKZWS_PrototypeView::FocusedRow() const
{
    return m_fields->RowOf(GetFocus());
}

HWND CKZWS_PrototypeView::FocusedEdit() const
{
    const HWND focus = GetFocus();
    // IsChild also takes in deeper descendants, so the edit within a combo box counts. Without any
    // focus window the result is null.
    return IsChild(m_window, focus) && EqualsNoCase(WindowClassName(focus), WC_EDITW) ? focus : nullptr;
}

bool CKZWS_PrototypeView::DoEditCommand(CommandId command) const
{
    const HWND edit = FocusedEdit();
    // Without a focused edit the command becomes 0 and falls to the default. False tells the
    // caller that nothing was done here.
    switch (edit ? command : 0) {
    case cmd::Cut: SendMessageW(edit, WM_CUT, 0, 0); break;
    case cmd::Copy: SendMessageW(edit, WM_COPY, 0, 0); break;
    case cmd::Paste: SendMessageW(edit, WM_PASTE, 0, 0); break;
    // Sent as a key press, it removes the character after the caret when nothing is selected,
    // which WM_CLEAR would not do.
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
    // When no row has the focus, the new one goes in at the top.
    case cmd::InsertParameter: InsertArgument(FocusedRow().value_or(0)); break;
    case cmd::DeleteParameter: DeleteArgument(FocusedRow().value_or(0)); break;
    case cmd::Duplicate: m_owner.DuplicateScript(); break;
    case cmd::DeleteScript: m_owner.DeleteShownScript(); break;
    case cmd::InsertEvent: m_owner.StartUntitledScript(SectionKind::Event); break;
    case cmd::InsertFunction: m_owner.StartUntitledScript(m_host.FunctionSection()); break;
    case cmd::NextPrototypeField: FocusNextField(control); break;
    case cmd::PreviousPrototypeField: FocusPreviousField(control); break;
    case cmd::ShowPrototypeLabels: SetLabelsShown(!m_labelsShown); break;
    case cmd::FieldLeft:
        // Swallows one leaving of the field that had the focus when the script changed. The
        // exchange clears the mark whichever field reports, so it cannot hold back a later edit.
        if (std::exchange(m_fieldAtReset, nullptr) != control)
            LeaveField(control);
        break;
    case cmd::PrototypeFieldEntered: LeaveField(control); break;
    }
}

void CKZWS_PrototypeView::OnFieldNotification(HWND control, UINT code)
{
    // A change of text makes the field count as edited, so its next FieldLeft reaches LeaveField
    // again.
    if (control == m_fieldAtReset && (code == EN_CHANGE || code == CBN_EDITCHANGE))
        m_fieldAtReset = nullptr;
    // The external box reports with BN_CLICKED and the lists with CBN_SELENDOK, which comes when a
    // choice is accepted; a list closed by Escape sends another code and posts nothing.
    if (m_fields && code == (control == m_fields->ExternalBox() ? BN_CLICKED : CBN_SELENDOK))
        PostMessageW(m_window, kSelectionEnded, 0, AsParam(control));
}

void CKZWS_PrototypeView::ShowContextMenu()
{
    const ContextMenu menu(m_host.Function() ? prototype_menu::FunctionPainter : prototype_menu::Object);
    menu.Retitle(cmd::DeleteScript, IsFunction(m_script.kind) ? text::DeleteFunctionItem : text::DeleteEventItem);
    menu.Enable(cmd::DeleteScript, false);
    for (const CommandId command : {cmd::Duplicate, cmd::InsertEvent, cmd::InsertFunction})
        menu.Enable(command, m_owner.OffersNewScripts());
    menu.Enable(cmd::AddParameter, CanAddArgument());
    // Inserting needs a recorded argument to go before, and deleting needs the focus in a row;
    // adding needs neither.
    menu.Enable(cmd::InsertParameter, CanAddArgument() && !m_recorded.arguments.empty());
    menu.Enable(cmd::DeleteParameter, CanAddArgument() && FocusedRow());
    menu.Check(cmd::ShowPrototypeLabels, m_labelsShown);
    menu.Track(m_window);
}

void CKZWS_PrototypeView::SetDropTarget(bool registered)
{
    // Registers with both services or revokes from both. One that the host does not offer is
    // skipped.
    for (const GUID& id : {IID_IDragDropService, kShellDragDropService}) {
        if (const auto site = FindService<IDragDropService>(m_host.Services(), id))
            registered ? site->RegisterTarget(m_window, this) : site->RevokeTarget(m_window);
    }
}

HRESULT CKZWS_PrototypeView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                       DWORD* effect)
{
    // A name left from an earlier drag would make this one look like an exception.
    m_draggedException.clear();
    if (kind == drag::LibraryEntry && data && m_fields && m_fields->AreThrowsEditable()) {
        const std::wstring name(TextOf(static_cast<const LibraryEntryDrag*>(data)->text));
        // The entry counts only when its name is found in the session as a user object and that
        // class is an exception. The name kept here is what DragOver and Drop then go by.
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
    // The effect the user asked for comes first, then copy, move and link. Without Shift over a
    // source that allows only a move, copy fails twice and move is answered; if nothing matches,
    // the effect stays none.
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
        // The first name stands alone and later ones follow a comma: A becomes A,B. The exchange
        // empties the dragged name, so it is added once.
        prototype.throws += (prototype.throws.empty() ? L"" : L",") + std::exchange(m_draggedException, {});
        // Committed with the pane's other changes, when the script is left or saved.
        Record(prototype);
    } else if (IsScriptDrag(kind)) {
        m_owner.OpenDroppedScript(*static_cast<const ScriptSelection*>(data));
    }
    // Answered even after a drop that was taken, so a source that offered a move has no ground to
    // remove what was dragged.
    return Answer(effect, DROPEFFECT_NONE);
}

} // namespace kz
