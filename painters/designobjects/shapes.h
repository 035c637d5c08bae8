// The design objects of the drawing objects. They have no window: their container paints them from their records.
#pragma once

#include "painters/designobjects/window_object.h"

namespace kz {

// Shared behaviour of the shapes, which replaces window handling with repainting of the surface.
// The derived classes pass their type id to the constructor, and those with geometry of their own
// set it first and then call this class for size, thickness and colours.
class CDS_DrawObject : public CDS_WindowObject {
public:
    using CDS_WindowObject::CDS_WindowObject;

    HRESULT DestroyControl() override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;
};

class CDS_Line : public CDS_DrawObject {
public:
    explicit CDS_Line(IKZ_ServiceTable* services) : CDS_DrawObject(services, systype::Line) {}

    HRESULT SetDefaultProperties() override;
};

// Differs from the rectangle in its type id alone; defaults and property handling are inherited.
class CDS_Oval : public CDS_DrawObject {
public:
    explicit CDS_Oval(IKZ_ServiceTable* services) : CDS_DrawObject(services, systype::Oval) {}
};

class CDS_Rectangle : public CDS_DrawObject {
public:
    explicit CDS_Rectangle(IKZ_ServiceTable* services) : CDS_DrawObject(services, systype::Rectangle) {}
};

class CDS_RoundRectangle : public CDS_DrawObject {
public:
    explicit CDS_RoundRectangle(IKZ_ServiceTable* services) : CDS_DrawObject(services, systype::RoundRectangle) {}

    HRESULT SetDefaultProperties() override;
};

} // namespace kz
