/*
 * Runs the edit box that lies over an item's label while the user types. Begin creates the box and
 * remembers the item; Enter, Tab, Escape and loss of the focus all lead to End, which removes the
 * box and then stores or drops the text. The remembered item is also the mark that the box is
 * open, so it is set only once the box exists and is cleared first when it ends.
 */
#include "painters/menupainter/menu_text_editor.h"

#include "kz/shell/help.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr WPARAM kLongestLabel = 80;
constexpr int kEmptyBarItemRoom = 15; // an empty item of the bar is too narrow to type in

} // namespace

void CKZWS_MenuTextEditor::Begin(HWND view, const RECT& bounds, HFONT font, bool inserted)
{
    CKZWS_MenuItemInfo& item = m_document.Current();
    const std::wstring label = item.GetDisplayText();
    // With an empty label on the bar, a width of 10 becomes 25; other items keep the width of
    // their bounds.
    const int width = Width(bounds) + (label.empty() && item.IsOnBar() ? kEmptyBarItemRoom : 0);
    const HWND box =
        CreateWindowExW(0, WC_EDITW, label.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, bounds.left,
                        bounds.top, width, Height(bounds), view, nullptr, ThisModule(), nullptr);
    if (!box)
        return;
    Subclass(box);
    m_item = &item;
    m_inserted = inserted;
    SendMessageW(box, WM_SETFONT, AsParam(font), FALSE);
    SendMessageW(box, EM_LIMITTEXT, kLongestLabel, 0);
    SendMessageW(box, EM_SETSEL, 0, -1);
    BringWindowToTop(box);
    SetFocus(box);
    ShowStatus(m_document.Surface().context, micro::Plain, text::MenuEditHelp);
}

// The box goes first: a new text may bring up the dialog about the item's name.
void CKZWS_MenuTextEditor::End(Ending ending)
{
    // Taking the item out first makes a second End return at once, such as one caused by the focus
    // change below. The local pointer keeps the item alive until its text is set.
    const ComPtr<CKZWS_MenuItemInfo> item = std::exchange(m_item, nullptr);
    if (!item)
        return;
    const std::wstring label = WindowText(Window());
    // The focus goes to the view only if the box still has it; when the user has already gone to
    // another window, it stays there.
    if (GetFocus() == Window())
        SetFocus(GetParent(Window()));
    const HWND box = Window();
    Unsubclass();
    DestroyWindow(box);
    ShowReady(m_document.Surface().context);
    if (ending == Ending::Keep)
        item->SetDisplayText(label);
}

bool CKZWS_MenuTextEditor::RunEditCommand(CommandId command) const
{
    switch (command) {
    case cmd::Cut: SendMessageW(Window(), WM_CUT, 0, 0); break;
    case cmd::Copy: SendMessageW(Window(), WM_COPY, 0, 0); break;
    case cmd::Paste: SendMessageW(Window(), WM_PASTE, 0, 0); break;
    // As a key press it also deletes the character behind the caret when nothing is selected,
    // which WM_CLEAR would not do.
    case cmd::Delete: SendMessageW(Window(), WM_KEYDOWN, VK_DELETE, 0); break;
    case cmd::SelectAll: SendMessageW(Window(), EM_SETSEL, 0, -1); break;
    default: return false;
    }
    return true;
}

LRESULT CKZWS_MenuTextEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Without this a dialog-style message loop could take Tab, Enter and Escape before the box
    // sees them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    // Posted, so that the box is not destroyed in the middle of the focus change.
    case WM_KILLFOCUS: PostMessageW(Window(), WM_CLOSE, 0, 0); break;
    case WM_CLOSE: End(Ending::Keep); return 0;
    case WM_KEYDOWN:
        if (OnKey(wParam))
            return 0;
        break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

bool CKZWS_MenuTextEditor::OnKey(WPARAM key)
{
    if (key != VK_RETURN && key != VK_TAB && key != VK_ESCAPE)
        return false;
    // The parent has to be read while the box exists. The editor itself outlives its window, so
    // m_inserted can still be read after End.
    const HWND view = GetParent(Window());
    End(key == VK_ESCAPE ? Ending::Drop : Ending::Keep);
    // Posted, so the view opens the next box only after this key message has been finished.
    if (key == VK_TAB)
        PostMessageW(view, WM_COMMAND, cmd::InsertNextMenuItem, 0);
    else if (key == VK_ESCAPE && m_inserted)
        SendMessageW(m_document.Surface().windows.painter, WM_COMMAND, cmd::Undo, 0);
    return true;
}

} // namespace kz
