#include "support/winbase/view_base.h"

#include "support/services.h"
#include "support/string_ptr.h"
#include "support/window.h"

#include <algorithm>
#include <utility>

namespace kz {
namespace {

void DisableFrom(KZWS_CommandStateList& list, uint32_t first)
{
    std::fill(list.states + first, list.states + list.count, KZWS_CommandStateList::Disabled);
}

} // namespace

HRESULT ViewWindow::Destroy()
{
    if (Window())
        DestroyWindow(Window());
    return S_OK;
}

HRESULT ViewWindow::Move(const RECT* bounds)
{
    SetWindowPos(Window(), nullptr, bounds->left, bounds->top, Width(*bounds), Height(*bounds),
                 SWP_NOZORDER | SWP_NOACTIVATE | m_moveFlags);
    return S_OK;
}

HRESULT ViewWindow::GetRect(RECT* bounds)
{
    return Answer(bounds, RectInParent(Window()));
}

HRESULT ViewWindow::SetParent(HWND parent)
{
    ::SetParent(Window(), parent);
    return S_OK;
}

HRESULT ViewWindow::SetFocus()
{
    ::SetFocus(Window());
    return S_OK;
}

HRESULT ViewWindow::BringToTop()
{
    BringWindowToTop(Window());
    return S_OK;
}

HRESULT ViewWindow::GetViewState(IKZ_String** state)
{
    return ReturnText(L"", state);
}

ViewBase::ViewBase(IKZ_ServiceTable* services, IVS_ViewPane* pane, std::wstring code)
    : m_services(services), m_pane(pane), m_events(FindService<ISelectionService>(services)), m_code(std::move(code))
{
}

HRESULT ViewBase::CreateViewWindow(HWND parent, const wchar_t* className, int background, DWORD addedStyle, HICON icon)
{
    RegisterClass(className, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ThisModule(), icon, LoadCursorW(nullptr, IDC_ARROW),
                  background);
    constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return KZWnd::Create(className, L"", kViewStyle | addedStyle, 0, 0, 0, 0, 0, parent, 0, ThisModule());
}

LONG ViewBase::Publish(EventCode code, const void* data)
{
    return m_events ? kz::Publish(*m_events.Get(), this, code, data) : 0;
}

void ViewBase::Activate()
{
    if (m_holdsEditCommands)
        return;
    m_holdsEditCommands = m_holdsViewCommands = true;
    Publish(event::ViewActivated, m_code.c_str());
    m_pane->StatusChanged();
    if (Window())
        PublishCommandStates();
}

HRESULT ViewBase::ActivateAndNotify()
{
    Activate();
    return m_pane->ActivatePane();
}

HRESULT ViewBase::GetStatus(DWORD* status)
{
    return Answer(status, view_status::Closable | view_status::Movable
                              | (m_holdsEditCommands ? view_status::HoldsEditCommands : 0)
                              | (m_holdsViewCommands ? view_status::HoldsViewCommands : 0));
}

HRESULT ViewBase::GetViewCode(IKZ_String** code)
{
    return ReturnText(m_code, code);
}

HRESULT ViewBase::Notify(EventCode code, void* data, LONG* answer)
{
    if (m_code.empty())
        return S_OK;
    switch (code) {
    case event::ActivateRequest:
        // The view that held the edit commands is gone: the one in front takes them.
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

LRESULT ViewBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

LRESULT ViewBase::OnCreate()
{
    if (m_events)
        m_events->Subscribe(this);
    return 0;
}

void ViewBase::OnDestroy()
{
    if (m_events)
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
    // The view commands go to another view of this code, the edit commands to whichever view is in front.
    if (std::exchange(m_holdsViewCommands, false))
        Publish(event::ViewCommandsReleased, m_code.c_str());
    if (std::exchange(m_holdsEditCommands, false))
        Publish(event::ActivateRequest);
    m_pane->StatusChanged();
}

void ViewBase::DisableEditCommands(KZWS_CommandStateList& list)
{
    const uint32_t first = list.count;
    GetEditCommandStates(list);
    DisableFrom(list, first);
}

void ViewBase::DisableViewCommands(KZWS_CommandStateList& list)
{
    const uint32_t first = list.count;
    GetViewCommandStates(list);
    DisableFrom(list, first);
}

void ViewBase::PublishCommandStates()
{
    KZWS_CommandStateList list;
    if (m_holdsEditCommands)
        GetEditCommandStates(list);
    if (m_holdsViewCommands)
        GetViewCommandStates(list);
    PublishStates(list);
}

bool ViewBase::IsOwnCode(const void* code) const
{
    return code && EqualsNoCase(static_cast<const wchar_t*>(code), m_code);
}

void ViewBase::SetCaption(TextId text) const
{
    m_pane->SetCaption(LoadText(text).c_str());
}

void ViewBase::PublishStates(const KZWS_CommandStateList& list)
{
    if (list.count > 0)
        Publish(event::CommandStatesChanged, &list);
}

void ViewBase::YieldCommands(const wchar_t* activatedCode)
{
    KZWS_CommandStateList list;
    if (std::exchange(m_holdsEditCommands, false)) {
        m_pane->StatusChanged();
        DisableEditCommands(list);
    }
    if (IsOwnCode(activatedCode) && std::exchange(m_holdsViewCommands, false)) {
        m_pane->StatusChanged();
        DisableViewCommands(list);
    }
    PublishStates(list);
}

bool ViewBase::RunCommand(CommandId command)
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

} // namespace kz
