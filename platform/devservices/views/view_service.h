#pragma once

#include "kz/devservices/selection.h"
#include "platform/devservices/views/pane_drag.h"

namespace kz {

// Keeps the panes of one sheet: a docked area that fills the host window, and any floating ones.
class ViewService : public ComObject<IViewService>, PaneOwner, DockOwner {
public:
    ViewService(ComPtr<ISelectionService> selection, HWND host);
    ~ViewService() override;

    HRESULT KZ_CALL SetViewFactory(IVS_ViewFactory* factory) override;
    HRESULT KZ_CALL CloseAll() override;
    HRESULT KZ_CALL ShowView(const wchar_t* code, ViewPlacement placement, IVS_ViewWindow** view) override;
    HRESULT KZ_CALL LoadLayout(const wchar_t* layout) override;
    HRESULT KZ_CALL GetLayout(IKZ_String** layout) override;
    HRESULT KZ_CALL PreTranslate(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    HRESULT KZ_CALL FindView(const wchar_t* code, IVS_ViewWindow** view) override;
    HRESULT KZ_CALL HasView(IVS_ViewWindow* view, BOOL* present) override;
    HRESULT KZ_CALL SetLayout(const wchar_t* name, const wchar_t* defaultLayout) override;
    HRESULT KZ_CALL UpdateLayoutsMenu(HMENU menu) override;

private:
    using Panes = std::vector<ComPtr<ViewPane>>;

    void RequestClose(ViewPane& pane) override;
    void Reveal(ViewPane& pane) override;
    void OnPaneChanged(ViewPane& pane) override;

    void CloseIfCommitted(ViewPane& pane) override;
    void DragPane(ViewPane& pane, POINT start) override;
    void ShowPaneMenu(ViewPane& pane, POINT point) override;
    void OnAreaDestroyed(DockArea& area) override;

    bool OnCommand(UINT command);
    HRESULT Replace(const Layout& layout);
    void Build(const Layout& layout);
    PaneDestination PlaceFor(const std::wstring& code, ViewPlacement placement) const;
    void Insert(ViewPane& pane, const PaneDestination& destination);
    void Detach(ViewPane& pane);
    void Move(ViewPane& pane, const PaneDestination& destination);
    void Close(ViewPane& pane);
    void CloseRequested();
    void CloseEmptyFrames();
    void ShowFrames(bool show);
    void StepPane(int step);
    void StepTab(int step);

    Panes AllPanes() const;
    Panes ShownPanes() const;
    ViewPane* PaneOfCode(std::wstring_view code) const;
    ViewPane* ActivePane() const;
    DockArea* AreaOf(const ViewPane& pane) const;

    ComPtr<ISelectionService> m_selection;
    ComPtr<IVS_ViewFactory> m_factory;
    HWND m_host;
    std::vector<DockArea*> m_areas; // the docked one first; empty once the host is gone
    std::optional<Layout> m_defaultLayout;
    Panes m_closeRequests;
    bool m_building = false; // views may not rearrange the tabs that a layout names
};

} // namespace kz
