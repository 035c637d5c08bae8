#pragma once

#include "painters/framework/layout_view.h"

namespace kz {

// The pane "Control List": a row for the painted object and for each control, whose selection follows and drives that
// of the surface.
class CKZWS_ControlListView : public CKZWS_LayoutView {
public:
    CKZWS_ControlListView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    HRESULT KZ_CALL Refresh() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate() override;
    void OnDestroy() override;
    void OnListNotify(const NMHDR& header);

    void RequestFill();
    void Fill();
    void AppendRow(CDS_Object& object);
    ObjectList SelectedRows() const;
    CDS_Object* ObjectOfRow(int row) const;
    void SelectOnSurface();
    void SyncSelection();
    void OpenScript();
    void DragScript();
    void ShowContextMenu(POINT point);

    HWND m_list = nullptr;
    bool m_sorted = false;
    bool m_stale = true;
    bool m_syncing = false; // the rows are being made to follow the surface
    bool m_selectionPending = false;
};

} // namespace kz
