// The design object of an edit mask. It offers the masks that suit the data type, splits MinMax into two rows, and
// keeps the spin control and the calendar from being chosen together.
#pragma once

#include "painters/designobjects/edits.h"

namespace kz {

class CDS_EditMask : public CDS_MultiLineEdit {
public:
    explicit CDS_EditMask(IKZ_ServiceTable* services);

    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

protected:
    WindowStyles ComposeStyles() const override;

private:
    const MaskSettings& Mask() const { return m_pRecord->Block<EditBlock>().mask; }
    void FillMaskChoices() const;
    void ShowMinMax() const;
    void UpdateAvailability() const;
    void ShowCalendarDependents() const;
};

} // namespace kz
