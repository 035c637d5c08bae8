/*
 * Runs an in-place edit control that sizes itself by counting lines and hands the end of editing
 * to its parent as a WM_COMMAND. Open measures the font first, because FitToText multiplies that
 * line height.
 */
#include "shell/tools/todo/item_editor.h"

#include "kz/shell/messages.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz::todo {

void CToDoEdit::Open(HWND parent, const RECT& place, HFONT font, const std::wstring& text)
{
    const WindowDC dc(parent);
    const SelectedObject selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m_lineHeight = metrics.tmHeight + metrics.tmExternalLeading;

    Subclass(CreateWindowW(WC_EDITW, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL,
                           place.left, place.top, Width(place), Height(place), parent, reinterpret_cast<HMENU>(kId),
                           nullptr, nullptr));
    SendMessageW(m_window, WM_SETFONT, AsParam(font), FALSE);
    // Selects the whole text, so typing replaces it.
    SendMessageW(m_window, EM_SETSEL, 0, -1);
    FitToText();
    SetFocus(m_window);
}

void CToDoEdit::FitToText() const
{
    constexpr int kFrame = 4;
    RECT place = RectInParent(m_window);
    const auto lines = static_cast<int>(SendMessageW(m_window, EM_GETLINECOUNT, 0, 0));
    // Three lines of 16 give 3 * 16 + 4 = 52, cut off at the bottom of the parent's client area.
    place.bottom = std::min(place.top + lines * m_lineHeight + kFrame, ClientRect(GetParent(m_window)).bottom);
    MoveTo(m_window, place);
}

LRESULT CToDoEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool endsEditing = wParam == VK_RETURN || wParam == VK_ESCAPE;
    if (message == msg::ClaimKey)
        return TRUE;
    // Enter, Escape and the line feed of Ctrl+Enter are swallowed here, so none reaches the text.
    // Editing ends on key-up, once the key's earlier messages have been consumed.
    if ((message == WM_KEYDOWN && endsEditing) || (message == WM_CHAR && (endsEditing || wParam == L'\n')))
        return 0;
    if (message == WM_KEYUP && endsEditing)
        return SendMessageW(GetParent(m_window), WM_COMMAND,
                            MAKEWPARAM(kId, wParam == VK_RETURN ? Accepted : Cancelled), AsParam(m_window));
    return KZWnd::WindowProc(message, wParam, lParam);
}

} // namespace kz::todo
