// The design objects of command buttons, check boxes, radio buttons and group boxes.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_CommandButton : public CDS_DragObject {
public:
    explicit CDS_CommandButton(IKZ_ServiceTable* services, TypeId type = systype::CommandButton,
                               const ControlClass& controlClass = kClass);

    HRESULT ApplyStyle(const ControlSettings& previous) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static const ControlClass kClass;

protected:
    WindowStyles ComposeStyles() const override;
};

// What check boxes and radio buttons have in common.
class CDS_CheckButton : public CDS_DragObject {
public:
    using CDS_DragObject::CDS_DragObject;

    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT SetDefaultProperties() override;

protected:
    WindowStyles ComposeStyles() const override;
};

class CDS_CheckBox : public CDS_CheckButton {
public:
    explicit CDS_CheckBox(IKZ_ServiceTable* services);
};

class CDS_RadioButton : public CDS_CheckButton {
public:
    explicit CDS_RadioButton(IKZ_ServiceTable* services);
};

class CDS_GroupBox : public CDS_DragObject {
public:
    explicit CDS_GroupBox(IKZ_ServiceTable* services);
};

} // namespace kz
