#include "sqlpainter/views/views.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

namespace {

constexpr wchar_t kViewClass[] = L"CPDV_View";

} // namespace

CPDV_View::CPDV_View(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code)
    : m_services(services), m_pane(pane), m_events(FindService<ISelectionService>(services)), m_code(code)
{
}

CPDV_View::~CPDV_View() = default;

HRESULT CPDV_View::Create(HWND parent)
{
    RegisterClass(kViewClass, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ThisModule(), nullptr,
                  LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
    return KZWnd::Create(kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, 0,
                         parent, 0, ThisModule());
}

tagPDVContext* CPDV_View::Painter() const
{
    const auto painter = FindService<IPDV_PainterContext>(m_services.Get());
    return painter ? painter->Context() : nullptr;
}

void CPDV_View::SetCaption(UINT textId) const
{
    m_pane->SetCaption(LoadText(textId).c_str());
}

void CPDV_View::OnCreate()
{
    if (m_events)
        m_events->Subscribe(this);
}

void CPDV_View::OnDestroy()
{
    if (!m_events)
        return;
    m_events->Unsubscribe(this);
    m_pane->ViewDestroyed();
    // The commands go to another view of this code, or to whichever view comes forward next.
    if (std::exchange(m_holdsCommands, false)) {
        Publish(*m_events.Get(), this, event::ViewCommandsReleased, m_code.c_str());
        m_pane->StatusChanged();
    }
    if (std::exchange(m_active, false)) {
        Publish(*m_events.Get(), this, event::ActivateRequest);
        m_pane->StatusChanged();
    }
}

void CPDV_View::Activate()
{
    if (m_active)
        return;
    m_active = m_holdsCommands = true;
    if (m_events)
        Publish(*m_events.Get(), this, event::ViewActivated, m_code.c_str());
    m_pane->StatusChanged();
}

void CPDV_View::ActivateAndNotify()
{
    Activate();
    m_pane->ActivatePane();
}

HRESULT CPDV_View::GetStatus(DWORD* status)
{
    return Answer(status, view_status::Closable | view_status::Movable | (m_active ? view_status::HoldsEditCommands : 0)
                              | (m_holdsCommands ? view_status::HoldsViewCommands : 0));
}

HRESULT CPDV_View::Destroy()
{
    DestroyWindow(Window());
    return S_OK;
}

HRESULT CPDV_View::Move(const RECT* bounds)
{
    MoveWindow(Window(), bounds->left, bounds->top, Width(*bounds), Height(*bounds), TRUE);
    return S_OK;
}

HRESULT CPDV_View::GetRect(RECT* bounds)
{
    return Answer(bounds, RectInParent(Window()));
}

HRESULT CPDV_View::SetParent(HWND parent)
{
    ::SetParent(Window(), parent);
    return S_OK;
}

HRESULT CPDV_View::SetFocus()
{
    ::SetFocus(Window());
    return S_OK;
}

HRESULT CPDV_View::BringToTop()
{
    BringWindowToTop(Window());
    return S_OK;
}

HRESULT CPDV_View::GetViewCode(IKZ_String** code)
{
    return ReturnText(m_code, code);
}

HRESULT CPDV_View::GetViewState(IKZ_String** state)
{
    return ReturnText(L"", state);
}

bool CPDV_View::IsOwnCode(const void* code) const
{
    return code && EqualsNoCase(static_cast<const wchar_t*>(code), m_code);
}

HRESULT CPDV_View::Notify(EventCode code, void* data, LONG* answer)
{
    if (m_code.empty())
        return S_OK;
    switch (code) {
    case event::ActivateRequest:
        // The view that held the commands is gone: the one in front takes them.
        if (IsPaneShown(*m_pane.Get())) {
            *answer = 1;
            ActivateAndNotify();
        }
        break;
    case event::ViewActivated:
        m_active = false;
        if (IsOwnCode(data))
            m_holdsCommands = false;
        m_pane->StatusChanged();
        break;
    case event::ViewCommandsReleased:
        if (IsOwnCode(data)) {
            *answer = 1;
            m_holdsCommands = true;
            m_pane->StatusChanged();
        }
        break;
    case event::IsViewPresent: *answer = IsOwnCode(data) ? 1 : 0; break;
    default: break;
    }
    return S_OK;
}

LRESULT CPDV_View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

} // namespace kz
