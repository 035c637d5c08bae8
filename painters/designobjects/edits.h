// The design objects of single-line, multi-line, ink and rich text edits.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

// What the edits with a TextCase have in common.
class CDS_Edit : public CDS_DragObject {
public:
    using CDS_DragObject::CDS_DragObject;

    HRESULT ReadStyle(ControlRecord* record) override;

protected:
    WindowStyles ComposeStyles() const override;
};

class CDS_SingleLineEdit : public CDS_Edit {
public:
    explicit CDS_SingleLineEdit(IKZ_ServiceTable* services);
};

// Also the base of the edit mask, which passes its own type and class to the constructor.
class CDS_MultiLineEdit : public CDS_Edit {
public:
    // The defaults describe a plain multi-line edit, so the factory can make one from the services
    // alone.
    explicit CDS_MultiLineEdit(IKZ_ServiceTable* services, TypeId type = systype::MultiLineEdit,
                               const ControlClass& controlClass = kClass);

    static const ControlClass kClass;
};

// Not a CDS_Edit: its rules have no TextCase, and its alignment is kept as style bits in its own
// block.
class CDS_InkEditControl : public CDS_DragObject {
public:
    explicit CDS_InkEditControl(IKZ_ServiceTable* services);

protected:
    WindowStyles ComposeStyles() const override;
};

class CDS_RichTextEdit : public CDS_DragObject {
public:
    explicit CDS_RichTextEdit(IKZ_ServiceTable* services);

    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    // Makes the window again if the block has changed; otherwise the base applies the styles.
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT SetDefaultProperties() override;
};

} // namespace kz
