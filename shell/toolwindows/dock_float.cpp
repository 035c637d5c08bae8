#include "shell/toolwindows/dock_float.h"

#include "shell/toolwindows/dock.h"
#include "shell/toolwindows/texts.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"CDockFloat";
constexpr UINT kBeginDockMove = WM_APP + 1;
constexpr UINT_PTR kComeToTopTimer = 1;

std::wstring CaptionOf(int id)
{
    switch (id) {
    case dock::SystemTree: return LoadText(text::SystemTreePane);
    case dock::Output: return LoadText(text::OutputPane);
    case dock::Clip: return LoadText(text::ClipPane);
    default: return {};
    }
}

} // namespace

CDockFloat::CDockFloat(CDock& dock, HWND mainFrame, const tagDockEntry& entry)
    : m_dock(dock), m_mainFrame(mainFrame), m_id(entry.id), m_pane(entry.window)
{
    m_autoDelete = false;
    RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ThisModule(), nullptr,
                  LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
    const RECT rect = entry.floating;
    Create(kClassName, CaptionOf(m_id).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW,
           rect.left, rect.top, Width(rect), Height(rect), mainFrame, 0, ThisModule());
    SetParent(m_pane, m_window);
    FitPane();
    // Once start-up has settled the frame comes to the top once more: a main frame still being shown may otherwise
    // end up over it.
    SetTimer(m_window, kComeToTopTimer, 0, nullptr);
}

CDockFloat::~CDockFloat()
{
    if (m_window) {
        SetParent(m_pane, m_mainFrame);
        DestroyWindow(m_window);
    }
    // Refused while another frame still floats.
    UnregisterClassW(kClassName, ThisModule());
}

LRESULT CDockFloat::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: FitPane(); break;
    case WM_CLOSE:
        m_dock.SetVisible(m_id, FALSE);
        SendMessageW(m_mainFrame, WM_INITMENU, AsParam(GetMenu(m_mainFrame)), 0);
        return 0;
    case WM_WINDOWPOSCHANGED: m_dock.OnFloatingFrameMoved(m_id, ScreenRect(m_window)); break;
    case WM_MOVING:
        if (IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL)) {
            // The frame stays where it is; the dock's own drag shows where the pane goes.
            *FromParam<RECT>(lParam) = ScreenRect(m_window);
            if (!m_movingToDock) {
                m_movingToDock = true;
                SendMessageW(m_window, WM_CANCELMODE, 0, 0);
            }
            return TRUE;
        }
        break;
    case WM_EXITSIZEMOVE:
        // The dock's drag starts once the system's move has let go of the mouse.
        if (m_movingToDock) {
            m_movingToDock = false;
            POINT cursor{};
            GetCursorPos(&cursor);
            PostMessageW(m_window, kBeginDockMove, 0, MAKELPARAM(cursor.x, cursor.y));
        }
        break;
    case kBeginDockMove: BeginDockMove(PointFrom(lParam)); return 0;
    case WM_TIMER:
        if (wParam != kComeToTopTimer)
            break;
        KillTimer(m_window, kComeToTopTimer);
        SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

void CDockFloat::BeginDockMove(POINT cursor) const
{
    // A move loop that ran to the button's release took that release with it, and maybe the keys' release too: end the
    // drag where the button was let go, as held. The frame may go when the pane docks, so the pane, which stays, ends
    // it.
    const bool released = GetAsyncKeyState(VK_LBUTTON) >= 0;
    m_dock.BeginMove(m_id, cursor, released);
    if (released) {
        POINT point = cursor;
        ScreenToClient(m_pane, &point);
        PostMessageW(m_pane, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
}

void CDockFloat::FitPane() const
{
    if (GetParent(m_pane) == m_window)
        MoveTo(m_pane, ClientRect(m_window));
}

} // namespace kz
