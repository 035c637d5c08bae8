// The items of lists, trees and tabs.

#include "support/text.h"
#include "support/window.h"
#include "tests/harness/control.h"
#include "tests/harness/input.h"
#include "tests/harness/wait.h"

namespace kz::test {
namespace {

// KeysOf indexes its table of count messages by these values, so their order must match that
// table.
enum class Kind { ListBox, ComboBox, ListView, TreeView, Tabs };

Kind KindOf(const Control& control)
{
    constexpr std::pair<const wchar_t*, Kind> kClasses[] = {
        {WC_LISTBOXW, Kind::ListBox},          {WC_COMBOBOXW, Kind::ComboBox},
        {WC_LISTVIEWW, Kind::ListView},        {WC_TREEVIEWW, Kind::TreeView},
        {WC_TABCONTROLW, Kind::Tabs},          {L"KZTab170", Kind::Tabs}, // the runtime's tabs
        {L"ComboLBox", Kind::ListBox},                                    // the list that a combo box drops
        {L"KZListView32_100", Kind::ListView}, {L"PDListView", Kind::ListView},
        {L"KZTreeView32_100", Kind::TreeView}, {L"KZTabControl32_100", Kind::Tabs}, // the shared library's copies
    };
    for (const auto& [name, kind] : kClasses) {
        if (EqualsNoCase(control.ClassName(), name))
            return kind;
    }
    Fail(L"A " + control.ClassName() + L" has no items.");
}

// A record, with room for a text behind it, that the control's process can reach.
template <typename Record>
class SharedRecord {
public:
    static constexpr int kTextLength = 8000;

    // Clears record and text, so a text that the control does not fill in reads as empty. The
    // mailbox buffer must hold a whole Layout: the record and 8000 characters of two bytes each.
    explicit SharedRecord(const Control& control) : m_control(control), m_mailbox(MailboxOf(control)) { Local() = {}; }

    Record* operator->() { return &Local().record; }
    Record& operator*() { return Local().record; }
    wchar_t* TextAddress() { return Remote().text; }
    // The control gets the address that is valid in its own process, while results are read here
    // through Local; both lead to the same mailbox buffer. ReadText sets pszText to a remote
    // address for the same reason.
    LRESULT Send(UINT message, WPARAM wParam = 0) { return m_control.Send(message, wParam, AsParam(&Remote().record)); }

    std::wstring ReadText(UINT message, WPARAM wParam = 0)
    {
        Local().record.pszText = TextAddress();
        Local().record.cchTextMax = kTextLength;
        Send(message, wParam);
        return Local().text;
    }

private:
    struct Layout {
        Record record;
        wchar_t text[kTextLength];
    };

    Layout& Local() { return *reinterpret_cast<Layout*>(m_mailbox.buffer); }
    Layout& Remote() { return *reinterpret_cast<Layout*>(m_mailbox.addressInTarget->buffer); }

    const Control& m_control;
    probe::Mailbox& m_mailbox;
};

// An index, or a tree view's item handle.
using ItemKey = LPARAM;

std::vector<ItemKey> KeysOf(const Control& control, Kind kind)
{
    std::vector<ItemKey> keys;
    if (kind == Kind::TreeView) {
        // TVGN_NEXTVISIBLE steps through the items whose ancestors are all expanded, on screen or
        // not, and gives 0 after the last.
        for (ItemKey item = control.Send(TVM_GETNEXTITEM, TVGN_ROOT); item;
             item = control.Send(TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, item))
            keys.push_back(item);
        return keys;
    }
    // In the order of Kind. The 0 holds the place of TreeView, which has returned above. A count
    // of -1, the list boxes' error value, gives an empty list.
    constexpr UINT kCountMessages[] = {LB_GETCOUNT, CB_GETCOUNT, LVM_GETITEMCOUNT, 0, TCM_GETITEMCOUNT};
    for (ItemKey index = 0, count = control.Send(kCountMessages[static_cast<int>(kind)]); index < count; ++index)
        keys.push_back(index);
    return keys;
}

std::wstring TextOfItem(const Control& control, Kind kind, ItemKey key, int column)
{
    if (kind == Kind::ListView) {
        SharedRecord<LVITEMW> item(control);
        item->iSubItem = column;
        return item.ReadText(LVM_GETITEMTEXTW, key);
    }
    if (kind == Kind::TreeView) {
        // A tree item is named by its handle inside the record, while list views and tabs take an
        // index as wParam.
        SharedRecord<TVITEMEXW> item(control);
        *item = {TVIF_TEXT, reinterpret_cast<HTREEITEM>(key)};
        return item.ReadText(TVM_GETITEMW);
    }
    if (kind == Kind::Tabs) {
        SharedRecord<TCITEMW> item(control);
        item->mask = TCIF_TEXT;
        return WithoutMnemonics(item.ReadText(TCM_GETITEMW, key));
    }
    return (kind == Kind::ListBox ? ListBoxText : ComboBoxText)(control, static_cast<int>(key));
}

ItemKey WaitForItem(const Control& control, Kind kind, const std::wstring& text)
{
    ItemKey found = 0;
    const auto isThere = [&] {
        // found is set before each comparison and any_of stops at the first match, so it then
        // holds the matching key. Of items with equal texts the first is taken.
        return std::ranges::any_of(KeysOf(control, kind),
                                   [&](ItemKey key) { return TextOfItem(control, kind, found = key, 0) == text; });
    };
    if (!Eventually(isThere))
        Fail(L"No item \"" + text + L"\" among: " + Join(control.Items(), L" | "));
    return found;
}

RECT RevealItem(const Control& control, Kind kind, ItemKey key)
{
    SharedRecord<RECT> rect(control);
    if (kind == Kind::ListView) {
        control.Send(LVM_ENSUREVISIBLE, key);
        // LVM_GETITEMRECT reads from left which part is wanted, then overwrites the rectangle with
        // the result.
        rect->left = LVIR_LABEL;
        rect.Send(LVM_GETITEMRECT, key);
    } else if (kind == Kind::TreeView) {
        control.Send(TVM_ENSUREVISIBLE, 0, key);
        // TVM_GETITEMRECT expects the item's handle at the start of the rectangle; in a 64-bit
        // build its 8 bytes cover left and top. TRUE asks for the label alone, not the full row.
        memcpy(&*rect, &key, sizeof key);
        rect.Send(TVM_GETITEMRECT, TRUE);
    } else if (kind == Kind::Tabs) {
        rect.Send(TCM_GETITEMRECT, key);
        // A single row of tabs scrolls: its arrows bring a tab out of sight into the row, as the user brings it.
        const HWND arrows = FindWindowExW(control, nullptr, UPDOWN_CLASSW, nullptr);
        // Each pass clicks one arrow once, and 64 bounds the loop should the tab never come fully
        // into view. Without visible arrows there is nothing to scroll.
        for (int step = 0; step < 64 && arrows && IsWindowVisible(arrows); ++step) {
            RECT shownArrows{};
            GetWindowRect(arrows, &shownArrows);
            RECT inTabs = shownArrows;
            MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&inTabs), 2);
            // A tab scrolled off to the left has no place in the row at all.
            const bool before = rect->left < 0 || rect->right <= rect->left, after = rect->right > inTabs.left;
            // With the arrows starting at 180, a tab from 150 to 200 has after set, as 200 > 180,
            // and the right arrow is clicked. If both flags are set, the left arrow goes first.
            if (!before && !after)
                break;
            const int height = shownArrows.bottom - shownArrows.top;
            // The last tab always has its place, in the row or after it: it moves with every step.
            const ItemKey last = control.Send(TCM_GETITEMCOUNT) - 1;
            rect.Send(TCM_GETITEMRECT, last);
            const LONG was = rect->left;
            ClickAt({before ? shownArrows.left + 3 : shownArrows.right - 3, shownArrows.top + height / 2});
            // The click has taken effect once the last tab has moved; only then is the wanted
            // tab's new rectangle worth reading.
            Eventually([&] {
                rect.Send(TCM_GETITEMRECT, last);
                return rect->left != was;
            });
            rect.Send(TCM_GETITEMRECT, key);
        }
    } else {
        control.Send(LB_SETTOPINDEX, key);
        // The system itself copies the rectangle of LB_GETITEMRECT between processes, so an
        // address in this process serves here, unlike for the common controls' messages above.
        control.Send(LB_GETITEMRECT, key, AsParam(&*rect));
    }
    const RECT client = ClientRect(control);
    RECT shown{};
    // Clipped to the client area, so that ItemPoint, which takes the middle, aims at the part of
    // the item that is in sight.
    IntersectRect(&shown, &*rect, &client);
    return shown;
}

} // namespace

std::vector<std::wstring> Control::Items(int column) const
{
    const Kind kind = KindOf(*this);
    std::vector<std::wstring> texts;
    for (const ItemKey key : KeysOf(*this, kind))
        texts.push_back(TextOfItem(*this, kind, key, column));
    return texts;
}

std::wstring Control::SelectedItem() const
{
    const Kind kind = KindOf(*this);
    const auto selected = [&]() -> ItemKey {
        switch (kind) {
        case Kind::ListBox: return Send(LB_GETCURSEL);
        case Kind::ComboBox: return Send(CB_GETCURSEL);
        // A start of -1 searches from the first item. The cast to int turns a result of 0xFFFFFFFF
        // into -1, the value that the check below takes for no selection.
        case Kind::ListView: return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        case Kind::TreeView: return Send(TVM_GETNEXTITEM, TVGN_CARET);
        default: return Send(TCM_GETCURSEL);
        }
    }();
    return selected == -1 ? L"" : TextOfItem(*this, kind, selected, 0);
}

POINT Control::ItemPoint(const std::wstring& text) const
{
    const RECT rect = ItemRect(text);
    return ToScreen({rect.left + Width(rect) / 2, rect.top + Height(rect) / 2});
}

RECT Control::ItemRect(const std::wstring& text) const
{
    const Kind kind = KindOf(*this);
    return RevealItem(*this, kind, WaitForItem(*this, kind, text));
}

void Control::Select(const std::wstring& text) const
{
    if (KindOf(*this) != Kind::ComboBox)
        return ClickAt(ItemPoint(text));

    // CB_SETCURSEL sends no notifications, so the parent is told here what a user's choice would
    // have told it, in the same order.
    Send(CB_SETCURSEL, WaitForItem(*this, Kind::ComboBox, text));
    const Control parent = GetParent(m_window);
    for (const int notification : {CBN_SELENDOK, CBN_SELCHANGE})
        parent.Post(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), notification), AsParam(m_window));
}

void Control::Expand(const std::wstring& text) const
{
    // WaitForItem sees only items under expanded branches, so a nested item needs its ancestors
    // expanded first, from the top down.
    Post(TVM_EXPAND, TVE_EXPAND, WaitForItem(*this, Kind::TreeView, text));
}

} // namespace kz::test
