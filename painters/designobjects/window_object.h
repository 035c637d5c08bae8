// The base of every design object that the runtime describes by a control record. It owns the record, handles the
// properties that all of them have, brackets mouse tracking for undo, and renames the class.
#pragma once

#include <span>

#include "painters/designobjects/property_rows.h"
#include "painters/designobjects/property_rules.h"

namespace kz {

class CDS_WindowObject : public CDS_Object {
public:
    using CDS_Object::CDS_Object;
    ~CDS_WindowObject() override;

    HRESULT BeginTracking() override;
    HRESULT EndTracking() override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    HRESULT ApplyTypeChange(IKZ_String* newName) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT CreateControlRecord(RuntimeObject* instance) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

    ControlSettings CopyControlRecord() const { return *m_pRecord; }
    // Moves the control to where its record says.
    void ApplyGeometry();
    void SetSizeInPixels(int width, int height);
    // Visible, or shown all the same because the surface shows invisible controls.
    bool IsShown() const;

    // Makes a change of the record or the flags, and has the window follow it.
    template <class Change>
    void Restyle(Change change)
    {
        const ControlSettings previous = CopyControlRecord();
        change();
        ApplyStyle(previous);
    }

protected:
    // False when the table has no rule for the property.
    bool ApplyRule(std::span<const PropertyRule> rules, IMT_VariableQuery& variable, IKZ_String* property);
    bool OwnsSurfaceWindow() const;

    PropertyRows m_rows;

private:
    void OnVisibleChanged(bool visible);
    void OnEnabledChanged(bool enabled);
    bool OnGeometryChanged(IMT_VariableQuery& variable, IKZ_String* property);
    void MoveControlWindow();
    void RecordTrackingBracket(bool opening);
    void OnNameEntered(const std::wstring& newName);
};

} // namespace kz
