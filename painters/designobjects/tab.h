// The design object of a tab control. It keeps the items in step with the pages, shows the page that is clicked,
// and offers the row "PageOrder", in which the pages are dragged into a new order.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_Tab : public CDS_DragObject {
public:
    explicit CDS_Tab(IKZ_ServiceTable* services);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT CreateControl(HWND parent) override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;

private:
    // The name and the text of each page, with bars between them all.
    std::wstring PageOrderText() const;
    void ApplyPageOrder(const std::wstring& order);
    void MovePageBefore(CDS_Object& page, CDS_Object& follower, int index);
    bool OnRowPressed(POINT point);
};

} // namespace kz
