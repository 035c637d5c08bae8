// The keyboard and the mouse in the bar view.

#include "painters/menupainter/bar_view.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kDragThreshold = 6;

CKZWS_MenuItemInfo* FirstChild(const CKZWS_MenuItemInfo& item)
{
    return item.HasChildren() ? item.Children().front() : nullptr;
}

// The sibling in front or behind, going round at the ends.
CKZWS_MenuItemInfo* Beside(const CKZWS_MenuItemInfo& item, bool forward)
{
    if (CKZWS_MenuItemInfo* neighbor = forward ? item.Next() : item.Previous())
        return neighbor;
    return forward ? item.Parent()->Children().front() : item.Parent()->Children().back();
}

// Where an arrow key leads from an item; null for nowhere. From the menu itself only Right leads, to its first item.
CKZWS_MenuItemInfo* Destination(const CKZWS_MenuItemInfo& item, WPARAM key)
{
    const bool forward = key == VK_RIGHT || key == VK_DOWN;
    const bool sideways = key == VK_LEFT || key == VK_RIGHT;
    if (item.IsRoot())
        return key == VK_RIGHT ? FirstChild(item) : nullptr;
    if (item.Control())
        return nullptr;
    CKZWS_MenuItemInfo& parent = *item.Parent();
    if (item.IsOnBar())
        return sideways ? Beside(item, forward) : forward ? FirstChild(item) : parent.Children().back();
    if (key == VK_RIGHT && item.HasChildren())
        return FirstChild(item);
    if (!parent.IsOnBar())
        return !sideways ? Beside(item, forward) : forward ? nullptr : &parent;

    if (sideways) {
        CKZWS_MenuItemInfo* barItem = Beside(parent, forward);
        return barItem->HasChildren() ? FirstChild(*barItem) : barItem;
    }
    CKZWS_MenuItemInfo* neighbor = forward ? item.Next() : item.Previous();
    return neighbor ? neighbor : &parent;
}

bool IsExtending()
{
    return IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL);
}

} // namespace

// The arrows move the current item; a multi-selection stays as it is.
void CKZWS_BarMenuLayoutView::OnKeyDown(WPARAM key)
{
    if (!m_hasCurrent)
        return;
    const CKZWS_MenuItemInfo& from = m_document.Current();
    CKZWS_MenuItemInfo* to = key >= VK_LEFT && key <= VK_DOWN ? Destination(from, key) : nullptr;
    if (!to)
        return;
    const bool staysOpen = from.IsOnBar() && to->IsOnBar() && IsOpen(from);
    m_document.SetCurrent(*to);
    if (staysOpen)
        OpenDownTo(*to);
    UpdateWindow(Window());
}

void CKZWS_BarMenuLayoutView::OnLButtonDown(POINT point)
{
    const bool hadFocus = GetFocus() == Window();
    m_document.Publish(event::CommitPendingEdits);
    ::SetFocus(Window());
    CKZWS_MenuItemInfo* item = ItemAt(point, true);
    m_followsPointer = item != nullptr;
    if (!item)
        return LeaveItems();
    const bool onControl = !ItemAt(point);
    const Press press{point, item == &m_document.Current() && m_hasCurrent, hadFocus};
    if (!IsExtending())
        EnsureSelected(*item);
    m_hasCurrent = true;
    if (!onControl) {
        SetCapture(Window());
        m_press = press;
    }
}

// A click beside the items closes the drop-downs and leaves the view without a current item, until one is chosen.
void CKZWS_BarMenuLayoutView::LeaveItems()
{
    OpenDownTo(*m_document.Root());
    m_hasCurrent = false;
    m_hotItem = nullptr;
    m_toolbars->Light(nullptr);
    m_toolbars->SetHot(nullptr);
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
}

// Clicks on one item open its drop-down, close it and edit its text, in turn.
void CKZWS_BarMenuLayoutView::OnLButtonUp(POINT point)
{
    const std::optional<Press> press = m_press;
    if (!press)
        return;
    ReleaseCapture();
    CKZWS_MenuItemInfo* item = ItemAt(point);
    if (!item)
        return;
    const bool extending = IsExtending();
    SelectByClick(*item);
    // Once its text has been edited, an item with a drop-down opens it first again.
    const bool again = press->onCurrent && !(item->HasChildren() && item == m_lastEdited);
    if (again && item->HasChildren() && IsOpen(*item)) {
        OpenDownTo(*item->Parent());
    } else if (again && press->hadFocus && !extending) {
        BeginTextEdit(false);
    } else {
        m_lastEdited = nullptr;
        OpenDownTo(*item);
    }
}

void CKZWS_BarMenuLayoutView::OnMouseMove(POINT point)
{
    if (m_press) {
        const POINT start = m_press->point;
        if (std::abs(point.x - start.x) <= kDragThreshold && std::abs(point.y - start.y) <= kDragThreshold)
            return;
        ReleaseCapture();
        if (CKZWS_MenuItemInfo* dragged = ItemAt(start)) {
            EnsureSelected(*dragged);
            DragSelection();
        }
        return;
    }
    // The pointer leaving the text box ends the edit, and keeps the text. The system also sends a move where the
    // pointer stands when a window under it goes, as the box of the last item does when Tab inserts the next.
    const POINT last = std::exchange(m_pointer, point);
    const bool moved = last.x != point.x || last.y != point.y;
    if (moved && m_editor.IsOpen())
        m_editor.End(CKZWS_MenuTextEditor::Ending::Keep);
    // A pointer that strays must not close the drop-down in which the user is typing.
    CKZWS_MenuItemInfo* item = m_editor.IsOpen() ? nullptr : ItemAt(point);
    const CKZWS_MenuItemInfo* before = std::exchange(m_hotItem, item);
    if (before == item)
        return;
    // An animated button lifts while its item is pointed at.
    m_toolbars->SetHot(item);
    const bool showsButton = (item && m_toolbars->ButtonOf(*item)) || (before && m_toolbars->ButtonOf(*before));
    if (Layout().look || showsButton)
        InvalidateRect(Window(), nullptr, FALSE);
    // The pointer on another item, or on one with a drop-down, leaves the last edit behind.
    if (item && (item->HasChildren() || item != &m_document.Current()))
        m_lastEdited = nullptr;
    if (item && m_followsPointer && !IsOpen(*item))
        OpenDownTo(*item);
}

// A click on a control of a toolbar reaches the control's window; the view hears of it and selects the control.
void CKZWS_BarMenuLayoutView::OnChildClicked(UINT message, POINT point)
{
    if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN)
        return;
    m_document.Publish(event::CommitPendingEdits);
    if (CKZWS_MenuItemInfo* item = ItemAt(point, true); item && item->Control())
        EnsureSelected(*item);
}

// Beside the items there is nothing to choose, unless the menu has none.
bool CKZWS_BarMenuLayoutView::HasContextMenuAt(POINT point)
{
    return ItemAt(point, true) || !m_document.Root()->HasChildren();
}

// With no item current, a click in an empty menu makes the menu itself current.
void CKZWS_BarMenuLayoutView::OnRButtonDown(POINT point)
{
    m_document.Publish(event::CommitPendingEdits);
    ::SetFocus(Window());
    if (!HasContextMenuAt(point))
        return;
    CKZWS_MenuItemInfo* item = ItemAt(point, true);
    if (item || !m_hasCurrent)
        EnsureSelected(item ? *item : *m_document.Root());
    m_hasCurrent = true;
}

} // namespace kz
