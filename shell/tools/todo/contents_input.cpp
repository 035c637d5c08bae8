// The check list's keys and mouse gestures.

#include "kz/shell/messages.h"
#include "shell/tools/todo/commands.h"
#include "shell/tools/todo/contents.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::todo {
namespace {

// Both timers run on m_window. EndGesture kills the two together, so a new press or a cancelled
// mode leaves neither running.
enum Timer : UINT_PTR { kEditTimer = 1, kDragTimer = 2 };
constexpr UINT kEditDelayMs = 50;
constexpr UINT kDragStepMs = 100;

// The answer to ClaimKey. A key handled in OnKey has to be listed here too. The entries are
// distinct, so the count is 0 or 1 and serves as a yes or no.
constexpr WPARAM kClaimedKeys[] = {VK_TAB, VK_RETURN, VK_SPACE,  VK_PRIOR, VK_NEXT, VK_END, VK_HOME,
                                   VK_UP,  VK_DOWN,   VK_DELETE, 'A',      'L',     VK_F2};

POINT CursorIn(HWND window)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    return point;
}

} // namespace

LRESULT CToDoContents::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case msg::ClaimKey: return std::ranges::count(kClaimedKeys, wParam);
    case WM_KEYDOWN: OnKey(wParam); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == CToDoEdit::kId)
            OnEditorNotify(HIWORD(wParam));
        else
            OnCommand(LOWORD(wParam));
        return 0;
    // The parent colours its child edit control, so the editor blends in with the selected row
    // that it covers.
    case WM_CTLCOLOREDIT: return AsParam(UseSelectionColors(reinterpret_cast<HDC>(wParam)));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: OnButtonDown(PointFrom(lParam), message == WM_RBUTTONDOWN); return 0;
    case WM_MOUSEMOVE:
        if (wParam & (MK_LBUTTON | MK_RBUTTON))
            OnMouseMove(PointFrom(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: OnButtonUp(); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        // The second press of a double click arrives here instead of as a button-down. Ending the
        // gesture kills the edit timer that the first release may have started, so the editor does
        // not open. The link is followed when the button comes up.
        EndGesture();
        m_gesture = Gesture::FollowLink;
        return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_CANCELMODE:
        EndGesture();
        CloseEditor();
        break;
    case WM_SETCURSOR:
        // wParam is the window under the cursor, so the hand is not shown over the editor, a child
        // window.
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_window && IsOverLink())
            return SetCursor(LoadCursorW(nullptr, IDC_HAND)) != nullptr;
        break;
    }
    return ItemView::WindowProc(message, wParam, lParam);
}

void CToDoContents::OnKey(WPARAM key)
{
    const bool control = IsKeyDown(VK_CONTROL);
    // Meaningful for the two arrow keys alone. It may lie one outside the list: Up on item 0 gives
    // -1, which Select clamps back to 0.
    const int neighbour = m_items.selection + (key == VK_UP ? -1 : 1);
    switch (key) {
    case VK_RETURN: OnCommand(command::GoToLink); break;
    case VK_SPACE: OnCommand(command::Check); break;
    case VK_DELETE: OnCommand(command::Delete); break;
    case VK_F2: OnCommand(command::Edit); break;
    case VK_PRIOR: PageUp(); break;
    case VK_NEXT: PageDown(); break;
    case VK_HOME: Select(0); break;
    case VK_END: Select(Count() - 1); break;
    case VK_UP:
    case VK_DOWN: control || IsKeyDown(VK_SHIFT) ? MoveSelectionTo(neighbour) : Select(neighbour); break;
    case 'A':
    case 'L':
        if (control)
            OnCommand(key == 'A' ? command::Add : command::AddLinked);
        break;
    }
}

void CToDoContents::OnButtonDown(POINT point, bool right)
{
    EndGesture();
    SetFocus(m_window);
    const int hit = ItemAt(point);
    if (hit >= 0) {
        const bool inMargin = point.x < kMargin;
        // Compared before Select changes the selection: the first click on a row selects it, and a
        // later click on the same row asks for editing. With a margin of 20, x = 19 toggles the
        // check and x = 20 belongs to the text.
        m_gesture = hit == m_items.selection && !inMargin ? Gesture::EditPending : Gesture::Selected;
        Select(hit);
        if (inMargin && !right)
            OnCommand(command::Check);
    }
    // Set last and outside the hit test, so a right click opens the menu below the last item as
    // well.
    if (right)
        m_gesture = Gesture::Menu;
}

void CToDoContents::OnMouseMove(POINT point)
{
    // While the mouse is captured, points outside the window arrive too. ItemAt could match them
    // to rows scrolled out of sight, so they count as no hit and the drag timer deals with them.
    const int hit = point.y >= 0 && point.y < ClientRect(m_window).bottom ? ItemAt(point) : -1;
    // Say a row 20 high is dragged down onto one 60 high, and the cursor is 5 into the latter.
    // After the move the tall row starts 25 above the cursor and still lies under it. Without the
    // partner test the next mouse move would swap the two back.
    if (m_gesture == Gesture::None || hit < 0 || hit == m_dragPartner)
        return;
    m_dragPartner = -1;
    if (hit == m_items.selection)
        return;

    // The first move onto another row turns whatever gesture was pending into a drag, so the
    // release no longer opens the menu or the editor. Capture and timer are set up just this once.
    if (std::exchange(m_gesture, Gesture::Dragging) != Gesture::Dragging) {
        SetCapture(m_window);
        SetTimer(m_window, kDragTimer, kDragStepMs, nullptr);
    }
    // Recorded first, because the move changes the selection.
    m_dragPartner = m_items.selection;
    MoveSelectionTo(hit);
}

void CToDoContents::OnButtonUp()
{
    // Copied because EndGesture resets it. EndGesture must also come before SetTimer below, or it
    // would kill the new edit timer.
    const Gesture ended = m_gesture;
    EndGesture();
    if (ended == Gesture::Menu)
        ShowMenu(CursorIn(m_window));
    else if (ended == Gesture::FollowLink)
        OnCommand(command::GoToLink);
    else if (ended == Gesture::EditPending)
        // The click may yet become a double click.
        SetTimer(m_window, kEditTimer, GetDoubleClickTime() + kEditDelayMs, nullptr);
}

void CToDoContents::OnTimer(UINT_PTR timer)
{
    if (timer == kEditTimer) {
        EndGesture();
        OpenEditor();
    } else if (const int y = CursorIn(m_window).y; y < 0 || y >= ClientRect(m_window).bottom) {
        // While the cursor is held above or below the window, the item travels one place per tick,
        // even if the mouse is still.
        MoveSelectionTo(m_items.selection + (y < 0 ? -1 : 1));
    }
}

void CToDoContents::EndGesture()
{
    KillTimer(m_window, kEditTimer);
    KillTimer(m_window, kDragTimer);
    // The gesture is reset before the capture goes, so messages sent by the release find no drag
    // in progress. Dragging is the one gesture that takes the capture.
    if (std::exchange(m_gesture, Gesture::None) == Gesture::Dragging)
        ReleaseCapture();
    m_dragPartner = -1;
}

bool CToDoContents::IsOverLink() const
{
    const POINT point = CursorIn(m_window);
    const int hit = ItemAt(point);
    // The margin is left out because a click there toggles the check mark.
    return hit >= 0 && point.x >= kMargin && !m_items.all[hit].link.empty();
}

void CToDoContents::ShowMenu(POINT point)
{
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(todo_menu::Items)));
    const HMENU popup = GetSubMenu(menu.get(), 0);
    // Relies on the command numbers from Add to Check being consecutive.
    for (CommandId id = command::Add; id <= command::Check; ++id)
        EnableMenuItem(popup, id, IsEnabled(id) ? MF_ENABLED : MF_GRAYED);
    ClientToScreen(m_window, &point);
    ShowPopupMenu(popup, point, m_window);
}

} // namespace kz::todo
