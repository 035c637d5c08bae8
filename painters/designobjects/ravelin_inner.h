// The objects inside a data presentation control (columns, computed fields, texts, drawings ...) as design objects
// of their own: the engine draws them inside the control, and what the user changes goes into the control's object.
#pragma once

#include "painters/designobjects/design_object.h"

namespace kz {

// The engine's kinds of inner objects.
enum class InnerKind : int {
    Picture = 0,
    Column,
    Compute,
    Oval,
    Line,
    Rectangle,
    RoundRectangle,
    StaticText,
    Blob,
    Graph,
    CrossTab,
    Report,
    OleObject,
    CommandButton,
    GroupBox,
};

// m_pParent is the data presentation control's design object. Position, size, tab order and font changes go into
// the record; deleting the object destroys it in the control's object. The object belongs to the painted group, as
// its control does; the code that makes it as a form's object marks it as one.
class CDS_RVObject : public CDS_Object {
public:
    explicit CDS_RVObject(IKZ_ServiceTable* services) : CDS_Object(services) { m_state |= state_bit::InPaintedGroup; }
    // The record of an inner object belongs to it: no window host knows it.
    ~CDS_RVObject() override { delete std::exchange(m_pRecord, nullptr); }

    HRESULT DestroyControl() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;
    HRESULT KZ_CALL OnChanging(IMT_VariableQuery* variable) override;
    HRESULT KZ_CALL OnValueChanged(IMT_VariableQuery* variable) override;
    // The control's object was made again from a source (an undo or redo): the object takes the type description
    // of what it now is.
    virtual void OnObjectRestored() {}

    InnerKind m_innerKind = InnerKind::Picture;
    // A column's second form value; a pasted column keeps the one it was copied with.
    int m_formValue = 0;

protected:
    // The control whose object holds this one; null before the object has a parent.
    HWND ParentControl() const;
    // One statement on the parent control; the engine's answer is not examined.
    void Modify(const std::wstring& statement) const;
    // Empty for "?" (no such property).
    std::wstring Describe(std::wstring_view attribute) const;
    // "attribute='value'" with the value's quotes and tildes escaped, on the parent control; false, with nothing
    // changed, when the object refuses it.
    bool Assign(std::wstring_view attribute, std::wstring_view value);
    // Tells the parent that its object has changed, so that the painter saves it.
    void MarkParentChanged() const;
    // color, background.color and Alignment, which texts, columns and computed fields share.
    bool OnTextProperty(IMT_VariableQuery& variable, IKZ_String* property);
    void ApplyGeometry(IMT_VariableQuery& variable, IKZ_String* property);
    // The rows that an object adds, and no variable stands for, change the control's object directly: each change
    // that the user makes there is one undo step, which puts the object's source from before or after it back.
    // A row of a variable has the variable's own undo item.
    class RowEdit {
    public:
        RowEdit(CDS_RVObject& object, IKZ_PropertyItem& item);
        ~RowEdit();

    private:
        CDS_RVObject& m_object;
        std::wstring m_before;
    };

private:
    std::wstring m_valueBefore; // of the variable being changed, for its undo item
};

// A line keeps its pen colour; ovals and rectangles also their background colour.
class CDS_RVShape : public CDS_RVObject {
public:
    CDS_RVShape(IKZ_ServiceTable* services, bool filled) : CDS_RVObject(services), m_filled(filled) {}
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

    RuntimeColor m_penColor = 0;
    RuntimeColor m_fillColor = 0;

private:
    bool m_filled;
};

class CDS_RVStaticText : public CDS_RVObject {
public:
    using CDS_RVObject::CDS_RVObject;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;
};

// The inner-object factory: a design object for an engine object of the kind; E_FAIL for an unknown kind.
HRESULT CDS_CreateRVObject(InnerKind kind, IKZ_ServiceTable* services, CDS_RVObject** object);

} // namespace kz
