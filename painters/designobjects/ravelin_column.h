// A column and a computed field of a data presentation object. Besides the runtime properties of their kind, the
// properties view shows rows of their own: a column's validation rule, its edit style with the settings that the
// style keeps, and the display format with a sample; a computed field's expression and display format.
#pragma once

#include "kz/ravelin/painter.h"
#include "painters/designobjects/property_rows.h"
#include "painters/designobjects/ravelin_inner.h"

namespace kz {

// The display format rows (Format and its sample) that columns and computed fields share.
class CDS_RVFormatRows {
public:
    ~CDS_RVFormatRows() { rvp_FormatFree(&m_context); }

    // `column` -1 finds the column by name; 0 is a computed field.
    void Add(CDS_RVObject& owner, IKZ_PropertyList& list, int column, bool addFormat);
    // True when the item was one of these rows.
    bool OnChanged(IKZ_PropertyItem& item);
    void Refresh();

private:
    int Kind() const;
    std::wstring Sample() const;

    CDS_RVObject* m_pOwner = nullptr;
    bool m_computed = false;
    RavelinFormatContext m_context{};
    PropertyRows m_rows;
};

class CDS_RVColumn : public CDS_RVObject {
public:
    using CDS_RVObject::CDS_RVObject;
    ~CDS_RVColumn() override;

    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    void OnExtraPropertyDialog(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several, bool button,
                               IKZ_String** value) override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;
    void OnObjectRestored() override;

    // Writes the edit style into the control's object and takes the type description of the style.
    void ApplyEditStyle(bool refresh = true);

private:
    RavelinEditStyle* Style() const { return m_context.loaded ? m_context.loaded : m_context.style; }
    bool BeginStyle();
    // The type description of the style whose first bit is set in `flags`.
    void ReadStyleType(DWORD flags);
    void LoadValidation();
    void OnValidationChanged(IKZ_PropertyItem& item, const std::wstring& value);
    void OnStyleTypeChanged();
    void OnStyleNameChanged();

    void AddEditProperties(IKZ_PropertyList& list);
    void OnCodeTableChanged();
    void AddCheckBoxProperties(IKZ_PropertyList& list);
    void UpdateOtherState();
    void ReadCheckBoxText();
    void OnCheckBoxChanged();
    void AddDropDownProperties(IKZ_PropertyList& list);
    void FillDropDownColumns();
    void OnDropDownChanged(std::wstring_view item);
    void AddEditMaskProperties(IKZ_PropertyList& list);
    void ReadSpinRange(std::wstring_view text);
    void OnSpinRangeChanged();
    void OnEditMaskFlagChanged(std::wstring_view item);
    void AddInkEditProperties(IKZ_PropertyList& list);
    bool IsYes(std::wstring_view row) const;
    void SetStyleFlag(DWORD flag, std::wstring_view row);

    RavelinEditStyleContext m_context{};
    CDS_RVFormatRows m_format;
    PropertyRows m_rows;
    bool m_spinOffPending = false;
    DWORD m_typeFlags = 0; // the style flags that the type description was read for; 0 for the one it was made with
    bool m_threeStatesOn = false;
};

class CDS_RVCompute : public CDS_RVObject {
public:
    using CDS_RVObject::CDS_RVObject;

    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    void OnExtraPropertyDialog(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several, bool button,
                               IKZ_String** value) override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

private:
    bool SetExpression(const std::wstring& expression);

    CDS_RVFormatRows m_format;
    PropertyRows m_rows;
};

} // namespace kz
