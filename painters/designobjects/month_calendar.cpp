/*
 * Describes the month calendar to the designer, gives a new one its defaults and, on request, fits
 * its size to what the control needs. Property values go into the MonthCalendarBlock of the
 * record, from which ComposeStyles derives the calendar's style bits. After a change that can
 * alter the space needed, OnPropertyChanged lets the base class handle it and then calls
 * ApplyAutoSize, which asks the live control for its smallest size. The defaults for colours and
 * the today marks stand in a function of their own, because the date picker shares them.
 */
#include "painters/designobjects/month_calendar.h"

#include "kz/runtime/control_styles.h"
#include "support/window.h"

namespace kz {
namespace {

// In pixels, as SetDefaultProperties hands it to SetSizeInPixels.
constexpr SIZE kNewSize{220, 190};
// As the default of MaxSelectCount this lets a user select a full month, whichever it is.
constexpr int kDaysInLongestMonth = 31;

// The shared rules are made for this control's own block, with Restyle as the effect of all seven.
constexpr auto kCalendarRules = CalendarRules<MonthCalendarBlock>(Effect::Restyle);
// A class holds one table of rules, so the shared ones get a class of their own, which serves as
// the base of kMonthCalendarClass.
constexpr ControlClass kCalendarClass{.rules = kCalendarRules};

constexpr FlagProperty kFlags[] = {RightToLeftFlag(0, WS_EX_LAYOUTRTL)};

// AutoSize needs no effect here, because OnPropertyChanged acts on it once it is stored.
constexpr PropertyRule kRules[] = {
    {name::MonthBackColor, store::Field<&MonthCalendarBlock::colors, &CalendarColors::back>},
    {name::AutoSize, store::Field<&MonthCalendarBlock::autoSize>, Effect::None},
};

// MCS_MULTISELECT is part of the fixed style, and without it the control would take a single day
// only and MaxSelectCount would have no use.
constexpr ControlClass kMonthCalendarClass{
    .base = &kCalendarClass,
    .presets = has::Font,
    .traits = trait::Framed | trait::Accelerator | trait::ToolbarLook,
    .style = MCS_MULTISELECT,
    .flags = kFlags,
    .rules = kRules,
    .rebuild = Rebuild::Always,
};

} // namespace

void SetCalendarDefaults(CDS_Object& control)
{
    // System colours are stored as references to an entry and not as the colour it has now.
    control.SetIntProperty(name::TrailingTextColor, color::System(COLOR_GRAYTEXT));
    control.SetIntProperty(name::TitleBackColor, color::System(COLOR_HIGHLIGHT));
    control.SetIntProperty(name::TitleTextColor, color::System(COLOR_HIGHLIGHTTEXT));
    control.SetBoolProperty(name::TodaySection, true);
    control.SetBoolProperty(name::TodayCircle, true);
    control.SetBoolProperty(name::WeekNumbers, false);
}

CDS_MonthCalendar::CDS_MonthCalendar(IKZ_ServiceTable* services)
    : CDS_DragObject(services, systype::MonthCalendar, kMonthCalendarClass)
{
}

WindowStyles CDS_MonthCalendar::ComposeStyles() const
{
    // The calendar's bits are only added to those of the base class, so none that it has set can
    // be lost here.
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    styles.style |= CalendarStyle(m_pRecord->Block<MonthCalendarBlock>());
    return styles;
}

HRESULT CDS_MonthCalendar::SetDefaultProperties()
{
    // The base class goes first, so that the values below replace its own. If it fails, nothing
    // more is set.
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    SetSizeInPixels(kNewSize.cx, kNewSize.cy);
    SetCalendarDefaults(*this);
    SetIntProperty(name::BackColor, color::Window);
    SetIntProperty(name::TextColor, color::WindowText);
    SetIntProperty(name::MonthBackColor, color::Window);
    // With automatic sizing off, a new calendar keeps the size given above.
    SetBoolProperty(name::AutoSize, false);
    SetShortProperty(name::FirstDayOfWeek, 0);
    SetShortProperty(name::MaxSelectCount, kDaysInLongestMonth);
    // Only the result of this last call reaches the caller. Those of the calls before it are
    // dropped.
    return SetShortProperty(name::ScrollRate, 1);
}

HRESULT CDS_MonthCalendar::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    // Must come first, since ApplyAutoSize reads the stored setting and measures the control as it
    // now is.
    const HRESULT result = CDS_DragObject::OnPropertyChanged(variable, property);
    // These are the switch itself, the parts that take up room and the font. Colours are left out,
    // as they do not change the size. The test does not depend on the result of the base class.
    if (NameIsAnyOf(property, {name::AutoSize, name::TodaySection, name::WeekNumbers, name::TextSize, name::Weight,
                               name::FontCharSet, name::FontPitch, name::FontFamily, name::FaceName, name::Italic,
                               name::UnderLine}))
        ApplyAutoSize();
    return result;
}

void CDS_MonthCalendar::ApplyAutoSize()
{
    RECT needed{};
    // The control is asked last, and only if automatic sizing is on and the change is a user's
    // edit. If it cannot give a rectangle, the size stays as it is.
    if (!m_pRecord->Block<MonthCalendarBlock>().autoSize || !IsUserEdit()
        || !MonthCal_GetMinReqRect(ControlWindow(), &needed))
        return;
    // The control reports the client area it needs, so the frame has to be added. This can move
    // the left and top edges below zero, which is why width and height are taken afterwards: with
    // a border of one pixel, (0, 0, 220, 160) becomes (-1, -1, 221, 161), or 222 by 162.
    AdjustWindowRectEx(&needed, m_pRecord->style, FALSE, m_pRecord->exStyle);
    SetSizeInPixels(Width(needed), Height(needed));
}

} // namespace kz
