/*
 * Relays the edit control's mouse messages to a tooltip window and, when that window asks for
 * text, has the engine evaluate the word under the mouse. OnMouse steers the tooltip by the window
 * named in the relayed message: the edit control's handle lets a tip come up, while a null handle
 * matches no tool and makes it go. The tooltip's show and pop notifications come back through
 * OnMessage and set the flags that OnMouse reads.
 */
#include "scripteditor/debugui/value_tip.h"

#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/variable_text.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr size_t kLongestTip = 1023;
// The request's own buffer holds 80 characters.
constexpr size_t kShortTip = 78;
} // namespace

PDValueTip::PDValueTip(const PDDebugger& sheet, EditControl edit)
    : m_sheet(sheet),
      m_edit(edit),
      m_tip(CreateWindowExW(WS_EX_TOPMOST, ProductTipClass(), nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                            0, edit.Window(), nullptr, ThisModule(), nullptr))
{
    TOOLINFOW tool = Tool();
    // The callback value makes the tooltip send TTN_GETDISPINFOW instead of holding a fixed text.
    // The request goes to the window named in Tool(), the edit control, and so arrives in
    // OnMessage.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, AsParam(&tool));
}

TOOLINFOW PDValueTip::Tool() const
{
    return {TTTOOLINFOW_V2_SIZE, TTF_IDISHWND, m_edit.Window(), reinterpret_cast<UINT_PTR>(m_edit.Window())};
}

std::optional<LRESULT> PDValueTip::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        if (m_sheet.IsSessionRunning() && m_sheet.IsWaiting())
            OnMouse(message, wParam, lParam);
    } else if (message == WM_NOTIFY && FromParam<NMHDR>(lParam)->hwndFrom == m_tip) {
        switch (FromParam<NMHDR>(lParam)->code) {
        case TTN_GETDISPINFOW: GiveText(*FromParam<NMTTDISPINFOW>(lParam)); return 0;
        case TTN_SHOW:
            m_shown = true;
            m_reset = false;
            break;
        case TTN_POP:
            m_shown = false;
            m_reset = true;
            break;
        }
    } else if (message == WM_DESTROY) {
        DestroyWindow(m_tip);
    }
    return std::nullopt;
}

void PDValueTip::Relay(UINT message, WPARAM wParam, LPARAM lParam, HWND window) const
{
    MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), PointFrom(GetMessagePos())};
    SendMessageW(m_tip, TTM_RELAYEVENT, 0, AsParam(&relayed));
}

void PDValueTip::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point = PointFrom(lParam);
    const bool moved = point.x != m_last.x || point.y != m_last.y;
    const HWND edit = m_edit.Window();
    if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
        // A click hides the tip.
        Relay(WM_MOUSEMOVE, wParam, lParam, nullptr);
    } else if (message != WM_MOUSEMOVE || wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) {
        Relay(message, wParam, lParam, edit);
    } else if (m_shown && point.x != m_last.x && point.y != m_last.y) {
        // Only a move on both axes drops a shown tip: from (10, 5) to (14, 6) it goes, to (14, 5)
        // it stays.
        Relay(WM_MOUSEMOVE, wParam, lParam, nullptr);
    } else if (m_reset && moved) {
        // The null handle first takes the mouse off the tool; the same move is then relayed as a
        // fresh arrival, so the tooltip starts its wait again.
        Relay(WM_MOUSEMOVE, wParam, lParam, nullptr);
        m_reset = false;
        Relay(message, wParam, lParam, edit);
    } else {
        Relay(message, wParam, lParam, edit);
    }
    m_last = point;
}

void PDValueTip::GiveText(NMTTDISPINFOW& request)
{
    // An empty answer stands ready, so the early returns below leave the tip without text.
    request.szText[0] = L'\0';
    request.lpszText = request.szText;
    request.hinst = nullptr;
    POINT point = m_last;
    ClientToScreen(m_edit.Window(), &point);
    const std::wstring word = ExpressionInSelection(m_edit.TextAtPoint(point));
    // The tooltip asks some time after the mouse came to rest, and the application may have
    // resumed meanwhile.
    if (word.empty() || !m_sheet.IsWaiting())
        return;
    IKZX_Variable* variable = m_sheet.Session()->AddExpression(BareExpression(word).c_str(), VariableScope::Any);
    const std::wstring text = ValueTipText(word, variable).substr(0, kLongestTip);
    if (text.empty())
        return;
    // A text of 78 characters still fits the request; one of 79 must outlive this call, so the
    // member holds it.
    if (text.size() <= kShortTip) {
        m_longText.clear();
        CopyText(request.szText, text);
    } else {
        m_longText = text;
        request.lpszText = m_longText.data();
    }
    m_reset = true;
}

void PDValueTip::Hide() const
{
    SendMessageW(m_tip, TTM_POP, 0, 0);
}

} // namespace kz
