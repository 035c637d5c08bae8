// The design objects that show a picture or an animation. While OriginalSize is on, they are as large as it is.
#pragma once

#include "painters/designobjects/buttons.h"

namespace kz {

// Null for a control that has no such picture.
PictureSettings* PictureOf(ControlSettings& record);
// Switches OriginalSize off, as a step of the change under way, when the control has just been given another size.
void CheckOriginalSize(CDS_Object& object);

// Adds the handling of the picture to a control.
template <class Control>
class WithPicture : public Control {
public:
    using Control::Control;

    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

    // Gives the control, and its Width and Height, the size that the picture needs.
    void SizeToPicture();
};

class CDS_Picture : public WithPicture<CDS_DragObject> {
public:
    explicit CDS_Picture(IKZ_ServiceTable* services, TypeId type = systype::Picture);

    HRESULT SetDefaultProperties() override;
};

class CDS_PictureHyperLink : public CDS_Picture {
public:
    explicit CDS_PictureHyperLink(IKZ_ServiceTable* services) : CDS_Picture(services, systype::PictureHyperLink) {}

    HRESULT SetDefaultProperties() override;
};

class CDS_PictureButton : public WithPicture<CDS_CommandButton> {
public:
    explicit CDS_PictureButton(IKZ_ServiceTable* services);

    HRESULT CreateControl(HWND parent) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
};

class CDS_Animation : public WithPicture<CDS_DragObject> {
public:
    explicit CDS_Animation(IKZ_ServiceTable* services);

    HRESULT SetDefaultProperties() override;
};

class CDS_InkPictureControl : public CDS_DragObject {
public:
    explicit CDS_InkPictureControl(IKZ_ServiceTable* services);
};

} // namespace kz
