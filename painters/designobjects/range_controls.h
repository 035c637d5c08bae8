// The design objects of scroll bars, progress bars and track bars. Each class serves both directions.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

// What the three have in common.
class CDS_RangeControl : public CDS_DragObject {
public:
    using CDS_DragObject::CDS_DragObject;

protected:
    bool IsVertical() const;
    // In scroll bar arrows along the control, and in scroll bar widths across it.
    void SetSizeInArrows(int along, int across);
};

class CDS_ScrollBar : public CDS_RangeControl {
public:
    CDS_ScrollBar(IKZ_ServiceTable* services, TypeId type);

    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

    // Switches StdHeight off when the bar has just been given another thickness.
    void CheckStandardSize();

private:
    int StandardThickness() const { return GetSystemMetrics(IsVertical() ? SM_CXVSCROLL : SM_CYHSCROLL); }
};

class CDS_ProgressBar : public CDS_RangeControl {
public:
    CDS_ProgressBar(IKZ_ServiceTable* services, TypeId type);

    HRESULT SetDefaultProperties() override;
};

class CDS_TrackBar : public CDS_RangeControl {
public:
    CDS_TrackBar(IKZ_ServiceTable* services, TypeId type);

    HRESULT SetDefaultProperties() override;
};

} // namespace kz
