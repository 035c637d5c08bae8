#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

// The rules for the colours and settings of a calendar, in the block of a month calendar or of a date picker.
template <class Block>
constexpr std::array<PropertyRule, 7> CalendarRules(Effect effect)
{
    return {{
        {name::TitleTextColor, store::Field<&Block::colors, &CalendarColors::titleText>, effect},
        {name::TitleBackColor, store::Field<&Block::colors, &CalendarColors::titleBack>, effect},
        {name::TrailingTextColor, store::Field<&Block::colors, &CalendarColors::trailingText>, effect},
        {name::FirstDayOfWeek, store::Field<&Block::firstDayOfWeek>, effect},
        {name::TodaySection, store::Field<&Block::todaySection>, effect},
        {name::TodayCircle, store::Field<&Block::todayCircle>, effect},
        {name::WeekNumbers, store::Field<&Block::weekNumbers>, effect},
    }};
}

// Gives a new month calendar or date picker the system's colours, and a marked today.
void SetCalendarDefaults(CDS_Object& control);

// The design object of a month calendar.
class CDS_MonthCalendar : public CDS_DragObject {
public:
    explicit CDS_MonthCalendar(IKZ_ServiceTable* services);

    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

protected:
    WindowStyles ComposeStyles() const override;

private:
    void ApplyAutoSize();
};

} // namespace kz
