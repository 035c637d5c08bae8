// Turns the messages of a running control into the events of its instance.
#include <shellapi.h>

#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/edit_mask.h"
#include "platform/runtime/windowhost/keyboard.h"
#include "platform/runtime/windowhost/list_controls.h"
#include "platform/runtime/windowhost/live_control.h"
#include "platform/runtime/windowhost/ole_container.h"
#include "platform/runtime/windowhost/painted_control.h"
#include "platform/runtime/windowhost/ravelin_functions.h"
#include "platform/runtime/windowhost/tab_control.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kScrollPage = 10;

struct MouseEvent {
    UINT message;
    const wchar_t* eventId;
};

// OnMessage hands each message that it has no case for to OnMouse, which looks it up here; one
// that is not listed fires nothing and just goes on to the window's own procedure.
constexpr MouseEvent kMouseEvents[] = {
    {WM_MOUSEMOVE, L"kzm_mousemove"}, {WM_LBUTTONDOWN, L"kzm_lbuttondown"},
    {WM_LBUTTONUP, L"kzm_lbuttonup"}, {WM_RBUTTONDOWN, L"kzm_rbuttondown"},
    {WM_RBUTTONUP, L"kzm_rbuttonup"}, {WM_LBUTTONDBLCLK, L"kzm_lbuttondblclk"},
};

Value Across(int pixels)
{
    return Value::Whole(vm_PixelsToUnits(pixels, UnitConversion::XToUnits));
}

Value Down(int pixels)
{
    return Value::Whole(vm_PixelsToUnits(pixels, UnitConversion::YToUnits));
}

// The others tell their parent of a click themselves, or have no such event.
bool ClicksByMouse(TypeId kind)
{
    const std::wstring_view windowClass = KindOf(kind).windowClass;
    return windowClass == kPaintedClass || windowClass == kWindowClass || windowClass == PROGRESS_CLASSW
           || windowClass == ANIMATE_CLASSW;
}

// The result points into the record and is not null, so a caller may test its first character; an
// empty string means no link.
const wchar_t* LinkOf(const ControlRecord& record)
{
    if (record.kind == systype::StaticHyperLink)
        return record.Block<StaticTextBlock>().url.c_str();
    return record.kind == systype::PictureHyperLink ? record.Block<PictureBlock>().url.c_str() : L"";
}

bool ShowPointer(const ControlRecord& record)
{
    // Without a cursor the answer is false, and WM_SETCURSOR goes on to the default, which shows
    // the class's own pointer.
    const HCURSOR pointer = LoadNamedCursor(record.resources->host->session, record.pointer.c_str());
    if (pointer)
        SetCursor(pointer);
    return pointer != nullptr;
}

} // namespace

LRESULT CALLBACK LiveControl::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self)
{
    auto* control = FromParam<LiveControl>(self);
    if (message == WM_NCDESTROY) {
        // This is the last message a window gets. The subclass and the handle go here, so that
        // Window() is null for whoever still holds the control.
        RemoveWindowSubclass(window, SubclassProc, 0);
        control->m_record.window = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // A handler may run a script that closes the window and drops the peer; the hold keeps
    // instance and control until this returns.
    const Hold hold = control->Keep();
    if (const auto answer = control->OnMessage(message, wParam, lParam))
        return *answer;
    // Compares handles instead of testing for null, so that a message for a window that is gone
    // does not reach the default procedure even if the control has another window by now.
    return control->Window() == window ? DefSubclassProc(window, message, wParam, lParam) : 0;
}

std::optional<LRESULT> LiveControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Controls send their notifications to their parent, so this runs in the container and finds
    // the child that is meant. The quiet flag asked is the child's own; a quiet child gives an
    // empty Hold and its notification fires nothing.
    const auto sender = [](HWND child) {
        LiveControl* control = FromWindow(child);
        return control && !control->m_quiet ? control->Keep() : Hold{};
    };
    switch (message) {
    case WM_COMMAND:
        if (const Hold child = sender(FromParam<HWND__>(lParam)); child.control)
            child.control->OnCommand(HIWORD(wParam));
        break;
    case WM_NOTIFY:
        if (const Hold child = sender(FromParam<NMHDR>(lParam)->hwndFrom); child.control)
            child.control->OnNotify(*FromParam<NMHDR>(lParam));
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (const Hold child = sender(FromParam<HWND__>(lParam)); child.control)
            child.control->OnScroll(LOWORD(wParam));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // A drop-down tells of its focus by CBN_SETFOCUS and CBN_KILLFOCUS, from which OnCommand
        // fires the same events; firing here as well would tell scripts twice.
        if (!IsDropDown(m_record.kind))
            Fire(message == WM_SETFOCUS ? L"kzm_setfocus" : L"kzm_killfocus");
        if (message == WM_SETFOCUS && m_record.ole && m_record.Block<OleBlock>().activation == OleActivation::Focus)
            m_record.ole->Open(Window());
        break;
    case WM_SIZE:
        // LiveWindow::OnMessage has already fired this event for a window before it calls this
        // method.
        if (m_record.kind != systype::Window)
            Fire(L"kzm_size", {Across(LOWORD(lParam)), Down(HIWORD(lParam))});
        break;
    case WM_MOVE: Fire(L"kzm_move", {Across(PointFrom(lParam).x), Down(PointFrom(lParam).y)}); break;
    case WM_SETCURSOR:
        // The default procedure offers WM_SETCURSOR to the parent first, so a container sees it
        // for its children too. Comparing the handle leaves their pointers to them.
        if (FromParam<HWND__>(wParam) == Window() && LOWORD(lParam) == HTCLIENT && ShowPointer(m_record))
            return TRUE;
        break;
    case WM_ERASEBKGND:
        if (vm_ControlEraseBackground(&m_host, &m_record, FromParam<HDC__>(wParam)))
            return 1;
        break;
    case WM_PAINT:
        if (m_record.transparency == 0)
            break;
        vm_ControlPaintFaded(&m_host, &m_record, Fade::OverParent);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // The edit and the list inside a combo box ask the combo box for their colours, and the
        // brush is the message's answer.
        if (IsDropDown(m_record.kind))
            return AsParam(vm_ControlDispatch(&m_host, &m_record, FromParam<HDC__>(wParam)));
        break;
    default: OnMouse(message, wParam, lParam);
    }
    return std::nullopt;
}

void LiveControl::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto* event = std::ranges::find(kMouseEvents, message, &MouseEvent::message);
    if (event == std::end(kMouseEvents))
        return;
    const POINT point = PointFrom(lParam);
    Fire(event->eventId, {Value::Whole(wParam), Across(point.x), Down(point.y)});
    if (!ClicksByMouse(m_record.kind))
        return;
    // Press and release must both come here to make a click. A double click arrives as down, up,
    // double click, up: the first up takes m_pressed and fires kzm_clicked, the third message
    // fires kzm_doubleclicked, and the last up finds m_pressed false and adds no second click.
    if (message == WM_LBUTTONDOWN)
        m_pressed = true;
    else if (message == WM_LBUTTONDBLCLK)
        Fire(L"kzm_doubleclicked");
    else if (message == WM_LBUTTONUP && std::exchange(m_pressed, false))
        OnClicked();
}

void LiveControl::OnClicked()
{
    if (m_record.kind == systype::RadioButton)
        UncheckGroup();
    Fire(L"kzm_clicked");
    // The event may have closed the window, so Window() is asked again before the link is opened.
    if (Window() && *LinkOf(m_record))
        ShellExecuteW(Window(), L"open", LinkOf(m_record), nullptr, nullptr, SW_SHOWNORMAL);
}

void LiveControl::CommitText()
{
    // The flag is cleared before the event, so a script that moves the focus meanwhile causes no
    // second one. Three edits and one loss of focus fire kzm_changed three times and kzm_modified
    // once.
    if (std::exchange(m_textEdited, false))
        Fire(L"kzm_modified");
}

void LiveControl::OnCommand(WORD code)
{
    const TypeId kind = m_record.kind;
    const auto is = [&](WORD fromEdit, WORD fromCombo) {
        return (IsEdit(kind) && code == fromEdit) || (IsDropDown(kind) && code == fromCombo);
    };
    // LBN_SELCHANGE equals CBN_SELCHANGE and LBN_DBLCLK equals CBN_DBLCLK, so one test serves both
    // kinds. Codes of different window classes overlap, which is why each branch tests the kind as
    // well.
    const bool isList = IsListBox(kind) || IsDropDown(kind);
    if (kind == systype::Ravelin) {
        FireRavelinEvent(*this, code);
    } else if (kind == systype::Graph) {
        Fire(code == BN_DOUBLECLICKED ? L"kzm_doubleclicked" : L"kzm_clicked");
    } else if (is(EN_CHANGE, CBN_EDITCHANGE)) {
        m_textEdited = true;
        Fire(L"kzm_changed");
    } else if (is(EN_KILLFOCUS, CBN_KILLFOCUS)) {
        // For a drop-down kzm_modified thus comes before kzm_killfocus.
        CommitText();
        if (IsDropDown(kind))
            Fire(L"kzm_killfocus");
    } else if (IsDropDown(kind) && code == CBN_SETFOCUS) {
        Fire(L"kzm_setfocus");
    } else if (isList && code == LBN_SELCHANGE) {
        const ItemList items(m_record);
        // A combo box would take the new text only after it has told of the selection.
        if (IsDropDown(kind))
            items.Select(items.Selected());
        // Scripts count items from 1: index 0 is told as 1.
        Fire(L"kzm_selchange", {Value::Whole(items.Selected() + 1)});
    } else if (isList && code == LBN_DBLCLK) {
        Fire(L"kzm_doubleclicked");
    } else if (kind == systype::EditMask && code == kMaskFilledNotification) {
        FocusNextControl(Window(), false);
    } else if (kind == systype::InkPicture && code == kStrokeNotification) {
        Fire(L"kzm_stroke");
    } else if (KindOf(kind).windowClass == std::wstring_view(WC_BUTTONW)
               && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
        OnClicked();
    }
}

void LiveControl::OnNotify(const NMHDR& header)
{
    switch (header.code) {
    // The tab control has already switched when it sends this, while the record still has the page
    // that was shown before.
    case TCN_SELCHANGE: ShowSelectedPage(m_record.Block<TabBlock>().selectedTab); break;
    case NM_DBLCLK: Fire(L"kzm_doubleclicked"); break;
    case DTN_DATETIMECHANGE:
    case MCN_SELECT: Fire(L"kzm_valuechanged"); break;
    case LVN_ITEMCHANGED:
        // Windows gives -1 when a change applies to all items, which scripts get as 0.
        Fire(L"kzm_itemchanged", {Value::Whole(reinterpret_cast<const NMLISTVIEW&>(header).iItem + 1)});
        break;
    case TVN_SELCHANGEDW: {
        const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
        Fire(L"kzm_treeselchange", {Value::Whole(change.itemOld.lParam), Value::Whole(change.itemNew.lParam)});
        break;
    }
    case LVN_ENDLABELEDITW:
        // The text is null when the user cancelled. Otherwise it is stored here, because the
        // notification gets no answer of TRUE and the list view would drop the new label.
        if (const LVITEMW& item = reinterpret_cast<const NMLVDISPINFOW&>(header).item; item.pszText)
            ListView_SetItemText(Window(), item.iItem, 0, item.pszText);
        break;
    case TVN_ENDLABELEDITW:
        if (TVITEMW item = reinterpret_cast<const NMTVDISPINFOW&>(header).item; item.pszText) {
            // Limits the change to the text, whatever other members the notification filled in.
            item.mask = TVIF_TEXT;
            TreeView_SetItem(Window(), &item);
        }
        break;
    }
}

void LiveControl::OnScroll(int request)
{
    // Ends a scroll without moving anything. Its value, 8, would also wrap to the first entry of
    // the table below and step back by one.
    if (request == SB_ENDSCROLL)
        return;
    if (m_record.kind == systype::HScrollBar || m_record.kind == systype::VScrollBar) {
        SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Window(), SB_CTL, &bar);
        // By request, from SB_LINEUP to SB_BOTTOM.
        const int targets[] = {
            bar.nPos - 1, bar.nPos + 1, bar.nPos - kScrollPage, bar.nPos + kScrollPage, bar.nPos, bar.nTrackPos,
            bar.nMin,     bar.nMax};
        // A scroll bar control does not move its own thumb. From position 50, SB_PAGEDOWN (3)
        // picks 60 and SB_LINEUP (0) picks 49; SB_THUMBTRACK (5) takes the dragged position, which
        // SB_THUMBPOSITION (4) then keeps.
        SetScrollPos(Window(), SB_CTL, targets[request % std::size(targets)], TRUE);
    }
    if (const auto position = ShownValue(L"Position"))
        Fire(L"kzm_moved", {*position});
}

} // namespace kz::vm
