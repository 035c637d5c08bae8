#include "painters/scriptviews/prototype/prototype_child.h"

#include "kz/shell/messages.h"
#include "painters/scriptviews/script_commands.h"
#include "support/window.h"

namespace kz {

void CKZWS_PrototypeChild::Attach(HWND field)
{
    const HWND edit = GetWindow(field, GW_CHILD);
    (new CKZWS_PrototypeChild(field))->Subclass(edit ? edit : field);
}

LRESULT CKZWS_PrototypeChild::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND pane = GetParent(m_field);
    switch (message) {
    case WM_SETFOCUS: SendMessageW(pane, WM_CHILDACTIVATE, 0, 0); break;
    case WM_KILLFOCUS:
        // Posted, because leaving a field may ask a question, and no box may open while the focus is on its way.
        PostMessageW(pane, WM_COMMAND, cmd::FieldLeft, AsParam(m_field));
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (OnKey(message, wParam))
            return 0;
        break;
    case msg::ClaimKey: return SendMessageW(m_field, CB_GETDROPPEDSTATE, 0, 0);
    case WM_RBUTTONDOWN: return 0;
    case WM_RBUTTONUP: return SendMessageW(pane, WM_RBUTTONUP, 0, 0);
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

bool CKZWS_PrototypeChild::OnKey(UINT message, WPARAM key) const
{
    // End and Home are released, and "#" and "$" typed, only with Shift down.
    if (message != WM_KEYDOWN && (key == VK_END || key == VK_HOME) && !IsKeyDown(VK_SHIFT))
        return true;
    if (key != VK_TAB && key != VK_RETURN)
        return false;
    if (message == WM_KEYDOWN) {
        const CommandId tab = IsKeyDown(VK_SHIFT) ? cmd::PreviousPrototypeField : cmd::NextPrototypeField;
        SendMessageW(GetParent(m_field), WM_COMMAND, key == VK_TAB ? tab : cmd::PrototypeFieldEntered,
                     AsParam(m_field));
    }
    return true;
}

} // namespace kz
