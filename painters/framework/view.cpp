/*
 * Gives painter views their common behaviour: commands are posted on to the frame, the wheel
 * becomes scroll messages, and a flag marks which script or declaration view was activated last.
 * Activate sets that flag and Notify clears it when such a view is activated.
 */
#include "painters/framework/view.h"

#include "kz/shell/context.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr UINT kMostLinesPerNotch = 20; // the system's setting may be "a page"

bool IsScriptCode(std::wstring_view code)
{
    return EqualsNoCase(code, view_code::Script) || EqualsNoCase(code, view_code::Variables);
}

} // namespace

CKZWS_View::CKZWS_View(IKZ_ServiceTable* services, IVS_ViewPane* pane, std::wstring code)
    : ViewBase(services, pane, std::move(code)), m_context(FindService<tagThis>(services).Get())
{
    // The controls of a layout are erased when they are painted, not each time that the panes are arranged.
    m_moveFlags = SWP_DEFERERASE;
}

HRESULT CKZWS_View::Create(HWND parent)
{
    return CreateViewWindow(parent, L"CKZWS_View", COLOR_WINDOW);
}

void CKZWS_View::Activate()
{
    if (!m_holdsEditCommands)
        m_scriptViewActive = IsScriptCode(m_code);
    ViewBase::Activate();
}

HRESULT CKZWS_View::Notify(EventCode code, void* data, LONG* answer)
{
    // Activating a view of another sort, such as the layout, leaves the flag alone, so the last
    // script view stays the target.
    if (code == event::ViewActivated && !m_code.empty() && IsScriptCode(OrEmpty(static_cast<const wchar_t*>(data))))
        m_scriptViewActive = false;
    return ViewBase::Notify(code, data, answer);
}

LRESULT CKZWS_View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    case WM_MOUSEWHEEL: return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam));
    }
    return ViewBase::WindowProc(message, wParam, lParam);
}

void CKZWS_View::OnDestroy()
{
    ViewBase::OnDestroy();
    m_scriptViewActive = false;
}

LRESULT CKZWS_View::OnMouseWheel(UINT keys, int delta)
{
    // With no key the wheel scrolls vertically, with the middle button held horizontally; with
    // other keys nothing moves. The two directions keep separate remainders.
    if (keys == 0)
        Scroll(m_verticalRemainder, delta, WM_VSCROLL);
    else if (keys == MK_MBUTTON)
        Scroll(m_horizontalRemainder, delta, WM_HSCROLL);
    return 1;
}

LRESULT CKZWS_View::OnCommand(CommandId command, HWND /*control*/, UINT /*notification*/)
{
    PostMessageW(m_context->hwndFrame, WM_COMMAND, command, 0);
    return 0;
}

void CKZWS_View::Scroll(int& remainder, int delta, UINT message)
{
    UINT linesPerNotch = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    // Small deltas add up until they make a notch. From 0, a delta of -180 gives one notch down
    // and leaves -60; a further -60 makes the next. At 3 lines per notch, each sends SB_LINEDOWN
    // three times.
    remainder += delta;
    const int notches = remainder / WHEEL_DELTA;
    remainder %= WHEEL_DELTA;
    for (UINT lines = std::abs(notches) * std::min(linesPerNotch, kMostLinesPerNotch); lines > 0; --lines)
        SendMessageW(Window(), message, notches < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

} // namespace kz
