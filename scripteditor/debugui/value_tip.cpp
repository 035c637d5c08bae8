#include "scripteditor/debugui/value_tip.h"

#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/variable_text.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

PDValueTip::PDValueTip(const PDDebugger& sheet, EditControl edit)
    : m_sheet(sheet),
      m_edit(edit),
      m_tip(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                            0, edit.Window(), nullptr, ThisModule(), nullptr))
{
    const TOOLINFOW tool = Tool();
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, AsParam(&tool));
}

TOOLINFOW PDValueTip::Tool() const
{
    return {TTTOOLINFOW_V2_SIZE, TTF_TRACK | TTF_ABSOLUTE, m_edit.Window()};
}

void PDValueTip::OnMessage(UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (std::exchange(m_lastPoint, lParam) != lParam && m_sheet.IsWaiting()) {
            Hide();
            TRACKMOUSEEVENT request{sizeof request, TME_HOVER | TME_LEAVE, m_edit.Window(), HOVER_DEFAULT};
            TrackMouseEvent(&request);
        }
        break;
    case WM_MOUSEHOVER: {
        POINT point = PointFrom(lParam);
        ClientToScreen(m_edit.Window(), &point);
        ShowAt(point);
        break;
    }
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_KILLFOCUS: Hide(); break;
    case WM_DESTROY: DestroyWindow(m_tip); break;
    }
}

void PDValueTip::ShowAt(POINT point)
{
    constexpr size_t kLongestTip = 1023;
    constexpr int kBelowCursor = 20;
    const std::wstring word = ExpressionInSelection(m_edit.TextAtPoint(point));
    if (word.empty() || !m_sheet.IsWaiting())
        return;
    IKZX_Variable* variable = m_sheet.Session()->AddExpression(BareExpression(word).c_str(), VariableScope::Any);
    std::wstring text = ValueTipText(word, variable).substr(0, kLongestTip);
    if (text.empty())
        return;
    TOOLINFOW tool = Tool();
    tool.lpszText = text.data();
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, AsParam(&tool));
    SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(point.x, point.y + kBelowCursor));
    SendMessageW(m_tip, TTM_TRACKACTIVATE, TRUE, AsParam(&tool));
}

void PDValueTip::Hide()
{
    const TOOLINFOW tool = Tool();
    if (IsWindowVisible(m_tip))
        SendMessageW(m_tip, TTM_TRACKACTIVATE, FALSE, AsParam(&tool));
}

} // namespace kz
