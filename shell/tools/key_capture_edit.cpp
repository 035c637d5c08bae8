#include "shell/tools/key_capture_edit.h"

#include "shell/tools/shortcut_table.h"
#include "support/window.h"

namespace kz::tools {
namespace {

bool IsModifier(WORD key)
{
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

} // namespace

LRESULT CKeyShortsEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKeyDown(LOWORD(wParam)); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: OnKeyUp(LOWORD(wParam)); return 0;
    case WM_LBUTTONDOWN: SetFocus(m_window); return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CONTEXTMENU: return 0;
    case WM_SETFOCUS:
        m_captured.key = 0;
        m_restingText = WindowText(m_window);
        break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

void CKeyShortsEdit::OnKeyDown(WORD key)
{
    if (key == VK_TAB && m_captured.key) {
        SendMessageW(GetParent(m_window), WM_NEXTDLGCTL, 0, FALSE);
        return;
    }
    if (!IsModifier(key))
        m_captured.key = key;
    else if (!IsKeyDown(m_captured.key))
        m_captured.key = 0;
    ShowHeldKeys();
}

void CKeyShortsEdit::OnKeyUp(WORD key)
{
    if (IsModifier(key) && (!m_captured.key || IsKeyDown(m_captured.key))) {
        ShowHeldKeys();
    } else if (key == m_captured.key) {
        SendMessageW(GetParent(m_window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), kCaptured), AsParam(m_window));
        m_restingText = WindowText(m_window);
    }
}

void CKeyShortsEdit::ShowHeldKeys()
{
    m_captured.fVirt = FVIRTKEY | FNOINVERT | (IsKeyDown(VK_CONTROL) ? FCONTROL : 0) | (IsKeyDown(VK_MENU) ? FALT : 0)
                       | (IsKeyDown(VK_SHIFT) ? FSHIFT : 0);
    const std::wstring held = KZ_ShortcutKeyText(m_captured);
    const std::wstring& text = held.empty() ? m_restingText : held;
    SetWindowTextW(m_window, text.c_str());
    SendMessageW(m_window, EM_SETSEL, text.size(), text.size());
}

} // namespace kz::tools
