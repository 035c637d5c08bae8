#include "platform/devservices/properties/clipped_text_tip.h"

#include "platform/devservices/flat_look.h"
#include "support/text.h"
#include "support/window.h"

#include <commctrl.h>

namespace kz {
namespace {

constexpr UINT_PTR kToolId = 1;

TOOLINFOW Tool(HWND window, wchar_t* text = nullptr)
{
    TOOLINFOW tool{TTTOOLINFOW_V2_SIZE, TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT, window, kToolId};
    tool.lpszText = text;
    return tool;
}

} // namespace

// A long text would run off the screen's edge.
void ClippedTextTip::KeepOnScreen(POINT wanted) const
{
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint(wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT shown = ScreenRect(m_tip);
    const long overhang = shown.right - monitor.rcWork.right;
    if (overhang > 0)
        SendMessageW(m_tip, TTM_TRACKPOSITION, 0,
                     MAKELPARAM(std::max(monitor.rcWork.left, wanted.x - overhang), wanted.y));
}

ClippedTextTip::ClippedTextTip(HWND window, std::function<ShownText(POINT)> finder)
    : m_window(window),
      m_tip(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0,
                            0, window, nullptr, ThisModule(), nullptr)),
      m_finder(std::move(finder))
{
    TOOLINFOW tool = Tool(m_window, const_cast<wchar_t*>(L""));
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, AsParam(&tool));
    SendMessageW(m_tip, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
}

ClippedTextTip::~ClippedTextTip()
{
    DestroyWindow(m_tip);
}

void ClippedTextTip::OnMouseMessage(UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: ShowFor(PointFrom(lParam)); break;
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEWHEEL: Hide(); break;
    }
}

void ClippedTextTip::Hide()
{
    if (!std::exchange(m_shown, false))
        return;
    TOOLINFOW tool = Tool(m_window);
    SendMessageW(m_tip, TTM_TRACKACTIVATE, FALSE, AsParam(&tool));
}

void ClippedTextTip::ShowFor(POINT point)
{
    if (m_shown && PtInRect(&m_room, point))
        return;
    ShownText shown = m_finder(point);
    if (shown.text.empty() || look::TextWidth(shown.text) <= shown.room.right - shown.room.left)
        return Hide();

    Hide();
    m_text = std::move(shown.text);
    m_room = shown.room;
    TOOLINFOW tool = Tool(m_window, m_text.data());
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, AsParam(&tool));
    POINT below{m_room.left, m_room.bottom};
    ClientToScreen(m_window, &below);
    SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(below.x, below.y));
    SendMessageW(m_tip, TTM_TRACKACTIVATE, TRUE, AsParam(&tool));
    KeepOnScreen(below);
    m_shown = true;
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, m_window};
    TrackMouseEvent(&leave);
}

} // namespace kz
