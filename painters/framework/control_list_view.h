#pragma once

#include "painters/framework/layout_view.h"
#include "painters/framework/object_list_control.h"

namespace kz {

// The picture of the tool that places a control of the type.
UINT ControlPictureOf(TypeId type);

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
    void OnListNotify(const NMHDR& header);

    void RequestFill();
    void Fill();
    ObjectList SelectedRows() const;
    void SelectOnSurface();
    void SyncSelection();
    void OpenScript();
    void ShowContextMenu(POINT point);

    ObjectListControl m_list;
    ObjectList m_rows; // only compared until they have been found on the surface still
    bool m_sorted = false;
    bool m_stale = true;
    const CDS_Object* m_menuObject = nullptr; // while its context menu is open
};

} // namespace kz
