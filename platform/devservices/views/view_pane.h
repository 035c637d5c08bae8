#pragma once

#include "kz/devservices/view.h"
#include "support/com_object.h"
#include "support/winbase/window.h"

#include <string>

namespace kz {

class ViewPane;

// What a pane asks of whoever arranges it.
class PaneOwner {
public:
    virtual void RequestClose(ViewPane& pane) = 0;
    virtual void Reveal(ViewPane& pane) = 0;
    virtual void OnPaneChanged(ViewPane& pane) = 0;

protected:
    ~PaneOwner() = default;
};

// The window that holds one view, and that view's handle on it. The window stays the view's parent
// wherever the pane is docked.
class ViewPane : public ComObject<IVS_ViewPane>, public KZWnd {
public:
    ViewPane(PaneOwner& owner, HWND parent, std::wstring code, int flag);

    HRESULT CreateView(IVS_ViewFactory& factory, const std::wstring& state);
    // Destroys the view and the window, and forgets the owner.
    void Dispose();

    IVS_ViewWindow* View() const { return m_view.Get(); }
    const std::wstring& Code() const { return m_code; }
    int Flag() const { return m_flag; }
    const std::wstring& Caption() const { return m_caption; }
    const std::wstring& TabText() const { return m_tabText.empty() ? m_caption : m_tabText; }
    std::wstring State() const;
    bool HasStatus(DWORD bit) const;
    bool HasFocus() const;
    void Place(const RECT& bounds, bool shown);

    HRESULT KZ_CALL ClosePane() override;
    HRESULT KZ_CALL QueryActivate(int32_t* shown) override;
    HRESULT KZ_CALL GetCaption(IKZ_String** caption) override;
    HRESULT KZ_CALL SetCaption(const wchar_t* caption) override;
    HRESULT KZ_CALL GetView(IVS_ViewWindow** view) override { return m_view.CopyTo(view); }
    HRESULT KZ_CALL ShowPane() override;
    HRESULT KZ_CALL StatusChanged() override;
    HRESULT KZ_CALL ViewDestroyed() override;
    HRESULT KZ_CALL ActivatePane() override;
    HRESULT KZ_CALL SetTabText(const wchar_t* text) override;

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override { Release(); }
    void FitView();

    PaneOwner* m_owner;
    ComPtr<IVS_ViewWindow> m_view;
    std::wstring m_code;
    int m_flag;
    std::wstring m_caption;
    std::wstring m_tabText;
    bool m_shown = false;
};

} // namespace kz
