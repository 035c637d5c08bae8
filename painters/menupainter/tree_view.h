#pragma once

#include <unordered_map>

#include "painters/menupainter/menu_layout_view.h"

namespace kz {

// The menu as an outline, with a node for the menu itself at the top.
class CKZWS_TreeMenuLayoutView : public CKZWS_MenuLayoutView {
public:
    CKZWS_TreeMenuLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : CKZWS_MenuLayoutView(services, pane) {}

    HRESULT Create(HWND parent) override;
    HRESULT KZ_CALL GetViewCode(IKZ_String** code) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate() override;
    void OnDestroy() override;
    std::optional<DropPlace> DropPlaceAt(POINT point) override;
    std::optional<RECT> DropMarkAt(const CKZWS_MenuItemInfo& item, int indent, bool below) const;
    bool RefusesDrop(const DropPlace& place) const override;
    HWND DropMarkWindow() const override { return m_tree; }
    RECT RevealLabel(CKZWS_MenuItemInfo& item) override;

    void AddSubtree(CKZWS_MenuItemInfo& item, const CKZWS_MenuItemInfo* previous);
    void RemoveSubtree(CKZWS_MenuItemInfo& item);
    void UpdateNode(CKZWS_MenuItemInfo& item);
    void OnItemChanged(const MenuItemChange& change);
    void ShowCurrent();
    int ImageOf(const CKZWS_MenuItemInfo& item);

    LRESULT OnTreeNotify(NMHDR& header);
    LRESULT OnClick();
    LRESULT OnCustomDraw(NMTVCUSTOMDRAW& draw) const;
    void OnKey(WORD key);

    HTREEITEM NodeOf(const CKZWS_MenuItemInfo* item) const;
    CKZWS_MenuItemInfo* ItemAt(POINT point, UINT parts) const;
    CKZWS_MenuItemInfo* ItemUnderCursor() const;
    RECT LabelRect(const CKZWS_MenuItemInfo& item) const;

    HWND m_tree = nullptr;
    std::unordered_map<const CKZWS_MenuItemInfo*, HTREEITEM> m_nodes;
    bool m_syncing = false; // the tree is being made to follow the document
    bool m_allExpanded = false;
};

} // namespace kz
