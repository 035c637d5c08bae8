// The design objects of the OLE control, which holds an embedded or linked object, and of the OLE custom control,
// which holds an ActiveX control.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_OMControl : public CDS_DragObject {
public:
    using CDS_DragObject::CDS_DragObject;

    // The control takes the object that the user chose before placing it.
    HRESULT CreateControl(HWND parent) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
};

class CDS_OLEControl : public CDS_OMControl {
public:
    explicit CDS_OLEControl(IKZ_ServiceTable* services);

    HRESULT SetDefaultProperties() override;
};

class CDS_OLECustomControl : public CDS_OMControl {
public:
    explicit CDS_OLECustomControl(IKZ_ServiceTable* services);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyDialog(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several, bool button,
                               IKZ_String** value) override;
    HRESULT ReadStyle(ControlRecord* record) override;
};

} // namespace kz
