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

void DisableFrom(KZWS_CommandStateList& list, uint32_t first)
{
    std::fill(list.states + first, list.states + list.count, KZWS_CommandStateList::Disabled);
}

} // namespace

CKZWS_View::CKZWS_View(IKZ_ServiceTable* services, IVS_ViewPane* pane, std::wstring code)
    : m_services(services),
      m_pane(pane),
      m_events(FindService<ISelectionService>(services)),
      m_context(FindService<tagThis>(services).Get()),
      m_code(std::move(code))
{
}

HRESULT CKZWS_View::Create(HWND parent)
{
    return CreateViewWindow(parent, L"CKZWS_View", COLOR_WINDOW);
}

HRESULT CKZWS_View::CreateViewWindow(HWND parent, const wchar_t* className, int background, DWORD addedStyle)
{
    RegisterClass(className, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ThisModule(), nullptr,
                  LoadCursorW(nullptr, IDC_ARROW), background);
    constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return KZWnd::Create(className, L"", kViewStyle | addedStyle, 0, 0, 0, 0, 0, parent, 0, ThisModule());
}

void CKZWS_View::Activate()
{
    if (m_holdsEditCommands)
        return;
    m_holdsEditCommands = m_holdsViewCommands = true;
    m_scriptViewActive = IsScriptCode(m_code);
    Publish(event::ViewActivated, m_code.c_str());
    m_pane->StatusChanged();
    if (Window())
        PublishCommandStates();
}

HRESULT CKZWS_View::ActivateAndNotify()
{
    Activate();
    return m_pane->ActivatePane();
}

HRESULT CKZWS_View::GetStatus(DWORD* status)
{
    return Answer(status, view_status::Closable | view_status::Movable
                              | (m_holdsEditCommands ? view_status::HoldsEditCommands : 0)
                              | (m_holdsViewCommands ? view_status::HoldsViewCommands : 0));
}

HRESULT CKZWS_View::Destroy()
{
    DestroyWindow(Window());
    return S_OK;
}

// The controls of a layout are erased when they are painted, not each time that the panes are arranged.
HRESULT CKZWS_View::Move(const RECT* bounds)
{
    SetWindowPos(Window(), nullptr, bounds->left, bounds->top, Width(*bounds), Height(*bounds),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE);
    return S_OK;
}

HRESULT CKZWS_View::GetRect(RECT* bounds)
{
    return Answer(bounds, RectInParent(Window()));
}

HRESULT CKZWS_View::SetParent(HWND parent)
{
    ::SetParent(Window(), parent);
    return S_OK;
}

HRESULT CKZWS_View::SetFocus()
{
    ::SetFocus(Window());
    return S_OK;
}

HRESULT CKZWS_View::BringToTop()
{
    BringWindowToTop(Window());
    return S_OK;
}

HRESULT CKZWS_View::GetViewCode(IKZ_String** code)
{
    return ReturnText(m_code, code);
}

HRESULT CKZWS_View::GetViewState(IKZ_String** state)
{
    return ReturnText(L"", state);
}

HRESULT CKZWS_View::Notify(EventCode code, void* data, LONG* answer)
{
    if (m_code.empty())
        return S_OK;
    switch (code) {
    case event::ActivateRequest:
        *answer = IsPaneShown(*m_pane.Get());
        if (*answer)
            ActivateAndNotify();
        break;
    case event::ViewActivated: YieldCommands(OrEmpty(static_cast<const wchar_t*>(data))); break;
    case event::CollectCommandStates: PublishCommandStates(); break;
    case event::RunCommand: *answer = RunCommand(static_cast<const CommandRecord*>(data)->command); break;
    case event::IsViewPresent: *answer = IsOwnCode(data); break;
    case event::ViewCommandsReleased:
        *answer = IsOwnCode(data);
        if (*answer) {
            m_holdsViewCommands = true;
            m_pane->StatusChanged();
            PublishCommandStates();
        }
        break;
    }
    return S_OK;
}

LRESULT CKZWS_View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_COMMAND: return OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    case WM_MOUSEWHEEL: return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam));
    case WM_DESTROY: OnDestroy(); break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

LRESULT CKZWS_View::OnCreate()
{
    m_events->Subscribe(this);
    return 0;
}

void CKZWS_View::OnDestroy()
{
    m_events->Unsubscribe(this);
    m_pane->ViewDestroyed();
    if (m_code.empty())
        return;

    KZWS_CommandStateList list;
    if (m_holdsEditCommands)
        DisableEditCommands(list);
    if (m_holdsViewCommands)
        DisableViewCommands(list);
    PublishStates(list);
    if (std::exchange(m_holdsViewCommands, false))
        Publish(event::ViewCommandsReleased, m_code.c_str());
    if (std::exchange(m_holdsEditCommands, false))
        Publish(event::ActivateRequest);
    m_scriptViewActive = false;
    m_pane->StatusChanged();
}

LRESULT CKZWS_View::OnMouseWheel(UINT keys, int delta)
{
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

void CKZWS_View::DisableEditCommands(KZWS_CommandStateList& list)
{
    const uint32_t first = list.count;
    GetEditCommandStates(list);
    DisableFrom(list, first);
}

void CKZWS_View::DisableViewCommands(KZWS_CommandStateList& list)
{
    const uint32_t first = list.count;
    GetViewCommandStates(list);
    DisableFrom(list, first);
}

void CKZWS_View::PublishCommandStates()
{
    KZWS_CommandStateList list;
    if (m_holdsEditCommands)
        GetEditCommandStates(list);
    if (m_holdsViewCommands)
        GetViewCommandStates(list);
    PublishStates(list);
}

bool CKZWS_View::IsOwnCode(const void* code) const
{
    return code && EqualsNoCase(static_cast<const wchar_t*>(code), m_code);
}

void CKZWS_View::PublishStates(const KZWS_CommandStateList& list)
{
    if (list.count > 0)
        Publish(event::CommandStatesChanged, &list);
}

void CKZWS_View::YieldCommands(const wchar_t* activatedCode)
{
    KZWS_CommandStateList list;
    if (std::exchange(m_holdsEditCommands, false)) {
        m_pane->StatusChanged();
        DisableEditCommands(list);
    }
    if (IsScriptCode(activatedCode))
        m_scriptViewActive = false;
    if (IsOwnCode(activatedCode) && std::exchange(m_holdsViewCommands, false)) {
        m_pane->StatusChanged();
        DisableViewCommands(list);
    }
    PublishStates(list);
}

bool CKZWS_View::RunCommand(CommandId command)
{
    const ComPtr<IVS_ViewWindow> keepAlive(this);
    if (m_holdsEditCommands && DoEditCommand(command))
        return true;
    if (!m_holdsViewCommands || !DoViewCommand(command))
        return false;
    if (!m_holdsEditCommands && Window())
        ActivateAndNotify();
    return true;
}

void CKZWS_View::Scroll(int& remainder, int delta, UINT message)
{
    UINT linesPerNotch = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    remainder += delta;
    const int notches = remainder / WHEEL_DELTA;
    remainder %= WHEEL_DELTA;
    for (UINT lines = std::abs(notches) * std::min(linesPerNotch, kMostLinesPerNotch); lines > 0; --lines)
        SendMessageW(Window(), message, notches < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

} // namespace kz
