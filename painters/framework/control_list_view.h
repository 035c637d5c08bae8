#pragma once

#include "painters/framework/layout_view.h"
#include "painters/framework/object_list_pane.h"

namespace kz {

// The picture of the tool that places a control of the type.
UINT ControlPictureOf(TypeId type);

// The pane "Control List": a row for the painted object and for each control, whose selection follows and drives that
// of the surface.
class CKZWS_ControlListView : public ObjectListPane<CKZWS_LayoutView> {
public:
    CKZWS_ControlListView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate() override;
    void Fill() override;
    // Selects the rows' controls on the surface.
    void TakeSelectionFromRows() override;
    void OpenScript() override;
    void ShowContextMenu(POINT point) override;
    ClassHandle ClassToDrag(int row) const override;

    void OnListNotify(const NMHDR& header);
    ObjectList SelectedRows() const;
    void SyncSelection();

    ObjectList m_rows;                        // only compared until they have been found on the surface still
    bool m_selecting = false;                 // while the view itself selects objects on the surface
    const CDS_Object* m_menuObject = nullptr; // while its context menu is open
};

} // namespace kz
