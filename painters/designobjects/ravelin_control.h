// The design object of the data presentation control: the window host makes the real Ravelin control, which draws
// the object that DataObject names; the surface selects, moves and sizes it like any other control.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_Ravelin : public CDS_DragObject {
public:
    explicit CDS_Ravelin(IKZ_ServiceTable* services);

    HRESULT CreateControl(HWND parent) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT SetDefaultProperties() override;

    // An object inside the control has changed the control's object, which is saved with the painted object.
    void MarkObjectChanged() { m_objectChanged = true; }
    bool ObjectChanged() const { return m_objectChanged; }

private:
    bool m_objectChanged = false;

    // The engine's design-time set-up of a new window.
    static void PrepareForDesign(HWND control);
};

// The design object of a graph. At design time it draws sample series, since its data comes only at run time.
class CDS_Graph : public CDS_DragObject {
public:
    explicit CDS_Graph(IKZ_ServiceTable* services);

    HRESULT CreateControl(HWND parent) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT SetDefaultProperties() override;
};

} // namespace kz
