// The design objects of the list view and the tree view. Their own styles live in the control record alone.
#pragma once

#include "painters/designobjects/list_boxes.h"

namespace kz {

class CDS_ListView : public WithItemGrid<CDS_DragObject> {
public:
    explicit CDS_ListView(IKZ_ServiceTable* services);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnAttach() override;

private:
    void ShowWatermark(HDC dc);
    void RemoveWatermark();

    bool m_hasWatermark = false;
};

class CDS_TreeView : public CDS_DragObject {
public:
    explicit CDS_TreeView(IKZ_ServiceTable* services);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT SetDefaultProperties() override;
};

} // namespace kz
