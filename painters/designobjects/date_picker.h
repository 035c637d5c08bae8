// The design object of a date picker. It refuses values outside its range, and edits the font of its calendar in
// the font dialog.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_DateTimePicker : public CDS_DragObject {
public:
    explicit CDS_DateTimePicker(IKZ_ServiceTable* services);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    void OnExtraPropertyDialog(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several, bool button,
                               IKZ_String** value) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

protected:
    WindowStyles ComposeStyles() const override;

private:
    DatePickerBlock& Block() const { return m_pRecord->Block<DatePickerBlock>(); }
    HRESULT OnValueEntered(const std::wstring& valueText);
    HRESULT OnLimitEntered(CalendarTime DatePickerBlock::*limit, const std::wstring& dateText);
    void ApplyFormat();
    void SetCalendarFont(const LOGFONTW& font);

    DateFormat m_previousFormat = DateFormat::ShortDate;
};

} // namespace kz
