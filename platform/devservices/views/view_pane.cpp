#include "platform/devservices/views/view_pane.h"

#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kPaneClass[] = L"KZViewPane";

// The site of a view that a dialog places by itself.
class DialogPaneOwner : public PaneOwner {
public:
    void RequestClose(ViewPane& pane) override { PostMessageW(GetParent(pane.Window()), WM_CLOSE, 0, 0); }
    void Reveal(ViewPane&) override {}
    void OnPaneChanged(ViewPane&) override {}
};

} // namespace

ViewPane::ViewPane(PaneOwner& owner, HWND parent, std::wstring code, int flag)
    : m_owner(&owner), m_code(std::move(code)), m_flag(flag)
{
    RegisterClass(kPaneClass, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
    Create(kPaneClass, L"", WS_CHILD, WS_EX_CONTROLPARENT, 0, 0, 0, 0, parent, 0, ThisModule());
}

HRESULT ViewPane::CreateView(IVS_ViewFactory& factory, const std::wstring& state)
{
    ComPtr<IVS_ViewWindow> view;
    KZ_RETURN_IF_FAILED(factory.CreateView(this, Window(), KZStringPtr(m_code).Get(), &view));
    m_view = view;
    FitView();
    if (!state.empty())
        view->SetViewState(KZStringPtr(state).Get());
    return S_OK;
}

void ViewPane::Dispose()
{
    const ComPtr<ViewPane> keepAlive(this);
    m_owner = nullptr;
    m_shown = false;
    if (const ComPtr<IVS_ViewWindow> view = std::move(m_view))
        view->Destroy();
    DestroyWindow(Window());
}

std::wstring ViewPane::State() const
{
    KZStringPtr state;
    return m_view && SUCCEEDED(m_view->GetViewState(state.Out())) ? state.ToString() : L"";
}

bool ViewPane::HasStatus(DWORD bit) const
{
    DWORD status = 0;
    return m_view && SUCCEEDED(m_view->GetStatus(&status)) && (status & bit);
}

bool ViewPane::HasFocus() const
{
    return IsChild(Window(), GetFocus());
}

void ViewPane::Place(const RECT& bounds, bool shown)
{
    const bool revealed = shown && !m_shown;
    m_shown = shown;
    // What the pane holds is erased when it is painted, not each time that the panes are arranged.
    SetWindowPos(Window(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (revealed && m_view)
        m_view->Refresh();
}

HRESULT ViewPane::ClosePane()
{
    if (m_owner)
        m_owner->RequestClose(*this);
    return S_OK;
}

HRESULT ViewPane::QueryActivate(int32_t* shown)
{
    if (!shown)
        return E_POINTER;
    *shown = m_shown && Window() ? 1 : 0;
    return S_OK;
}

HRESULT ViewPane::GetCaption(IKZ_String** caption)
{
    return shr_StrObjCreate(m_caption.c_str(), caption);
}

HRESULT ViewPane::SetCaption(const wchar_t* caption)
{
    m_caption = caption ? caption : L"";
    if (m_owner)
        SetWindowTextW(Window(), m_caption.c_str());
    return StatusChanged();
}

HRESULT ViewPane::SetTabText(const wchar_t* text)
{
    m_tabText = text ? text : L"";
    return StatusChanged();
}

HRESULT ViewPane::ShowPane()
{
    if (m_owner)
        m_owner->Reveal(*this);
    return S_OK;
}

HRESULT ViewPane::StatusChanged()
{
    if (m_owner)
        m_owner->OnPaneChanged(*this);
    return S_OK;
}

HRESULT ViewPane::ViewDestroyed()
{
    m_view.Reset();
    return ClosePane();
}

HRESULT ViewPane::ActivatePane()
{
    ShowPane();
    return m_view && !HasFocus() ? m_view->SetFocus() : S_OK;
}

LRESULT ViewPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        FitView();
    else if (message == WM_SETFOCUS && m_view)
        m_view->SetFocus();
    return KZWnd::WindowProc(message, wParam, lParam);
}

void ViewPane::FitView()
{
    RECT client{};
    GetClientRect(Window(), &client);
    if (m_view)
        m_view->Move(&client);
}

HRESULT dev_CreateDebugService(HWND dialog, IVS_ViewPane** pane)
{
    static DialogPaneOwner owner;
    const auto site = MakeCom<ViewPane>(owner, dialog, L"", 0);
    site->Place({}, true);
    return site.CopyTo(pane);
}

} // namespace kz
