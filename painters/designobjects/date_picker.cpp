/*
 * Keeps a date picker's record in step with its property values while it is being designed. A
 * changed property reaches OnPropertyChanged, which parses and range-checks the three date
 * properties itself and leaves the others, apart from Text, to the base class and the rule tables.
 * The rows of the properties view come in through OnExtraPropertyChanged and
 * OnExtraPropertyDialog, which write back through the property setters, so that such edits take
 * the same path. The format before the latest change is held between those two stages to tell
 * whether the picker has switched to or from showing a time.
 */
#include "painters/designobjects/date_picker.h"

#include <commdlg.h>
#include <dlgs.h>

#include "kz/runtime/control_styles.h"
#include "painters/designobjects/date_text.h"
#include "painters/designobjects/month_calendar.h"
#include "painters/designobjects/resources.h"
#include "support/handles.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

constexpr wchar_t kFontRow[] = L"CalendarFont";
constexpr wchar_t kWeightRow[] = L"CalendarFontWeight";
constexpr SIZE kNewSize{150, 25};
// Days count from Monday as 0, which makes Sunday 6.
constexpr int kSunday = 6;
constexpr int kPointsPerInch = 72;
constexpr DWORD kRefusalPitch = 500;
constexpr DWORD kRefusalMilliseconds = 200;

using CalendarFontField = store::Font<&DatePickerBlock::font>;

constexpr auto kCalendarRules = CalendarRules<DatePickerBlock>(Effect::None);
constexpr ControlClass kCalendarClass{.rules = kCalendarRules};

constexpr FlagProperty kFlags[] = {RightToLeftFlag(0, WS_EX_LAYOUTRTL)};

// Value, MinDate and MaxDate have no entry because OnPropertyChanged stores them after its own
// checks. Apart from ShowUpDown, the entries name Effect::None; for Format and CustomFormat the
// visible update comes from ApplyFormat.
constexpr PropertyRule kRules[] = {
    {name::ShowUpDown, store::Field<&DatePickerBlock::showUpDown>},
    {name::AllowEdit, store::Field<&DatePickerBlock::allowEdit>, Effect::None},
    {name::DropDownRight, store::Field<&DatePickerBlock::dropDownRight>, Effect::None},
    {name::ValueSet, store::Field<&DatePickerBlock::valueSet>, Effect::None},
    {name::Format, store::Field<&DatePickerBlock::format>, Effect::None},
    {name::CustomFormat, store::Field<&DatePickerBlock::customFormat>, Effect::None},
    {name::CalendarTextColor, store::Field<&DatePickerBlock::colors, &CalendarColors::text>, Effect::None},
    {name::CalendarBackColor, store::Field<&DatePickerBlock::colors, &CalendarColors::back>, Effect::None},
    {name::CalendarTextSize, CalendarFontField::Number<&LOGFONTW::lfHeight>, Effect::None},
    {name::CalendarFontWeight, CalendarFontField::Number<&LOGFONTW::lfWeight>, Effect::None},
    {name::CalendarFontCharSet, CalendarFontField::Number<&LOGFONTW::lfCharSet>, Effect::None},
    {name::CalendarFontPitch, CalendarFontField::Pitch, Effect::None},
    {name::CalendarFontFamily, CalendarFontField::Family, Effect::None},
    {name::CalendarFontName, CalendarFontField::Face, Effect::None},
    {name::CalendarItalic, CalendarFontField::Flag<&LOGFONTW::lfItalic>, Effect::None},
    {name::CalendarUnderLine, CalendarFontField::Flag<&LOGFONTW::lfUnderline>, Effect::None},
};

constexpr ControlClass kDatePickerClass{
    .base = &kCalendarClass,
    .presets = has::Text,
    .traits = trait::Framed | trait::Accelerator | trait::ToolbarLook,
    .flags = kFlags,
    .rules = kRules,
    .rebuild = Rebuild::Always,
};

auto DayOf(const SYSTEMTIME& time)
{
    // Tuples compare from left to right, so year outweighs month and month outweighs day:
    // 2020-05-06 is before 2020-10-01. The time of day is left out on purpose, as the limits are
    // whole days.
    return std::tuple(time.wYear, time.wMonth, time.wDay);
}

// A calendar's font has no colour and is never struck out.
UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        for (const int id : {chx1, stc4, cmb4})
            EnableWindow(GetDlgItem(dialog, id), FALSE);
    }
    // Zero leaves the message to the dialog's own handling.
    return 0;
}

std::optional<LOGFONTW> ChooseCalendarFont(HWND owner, LOGFONTW font)
{
    // The block holds the size in points, while the dialog expects a negative height in pixels. At
    // 96 dots per inch a stored -12 gives -(12 * 96 / 72) = -16. The absolute value lets a stored
    // size of either sign work.
    font.lfHeight = -MulDiv(std::abs(font.lfHeight), GetDeviceCaps(WindowDC(owner), LOGPIXELSY), kPointsPerInch);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    // CF_EFFECTS is needed for the underline box, but it also brings in strikeout and colour,
    // which the hook disables.
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_ENABLEHOOK;
    dialog.lpfnHook = FontDialogHook;
    if (!ChooseFontW(&dialog))
        return std::nullopt;
    // iPointSize is in tenths of a point, so 120 becomes -12. The division drops a fraction: 105
    // becomes -10.
    font.lfHeight = dialog.iPointSize / -10;
    return font;
}

} // namespace

CDS_DateTimePicker::CDS_DateTimePicker(IKZ_ServiceTable* services)
    : CDS_DragObject(services, systype::DatePicker, kDatePickerClass)
{
}

// Whatever a scroll changed of the picker, it is painted again whole once the scroll has been handled.
LRESULT CDS_DateTimePicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_HSCROLL)
        return CDS_DragObject::WindowProc(message, wParam, lParam);
    // The lock has to outlive the base class call, so it is a named local and not a temporary.
    const RedrawLock redraw(Window());
    return CDS_DragObject::WindowProc(message, wParam, lParam);
}

WindowStyles CDS_DateTimePicker::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    // The picker's bits are added to those of the base class, none of which are cleared.
    styles.style |= DatePickerStyle(Block());
    return styles;
}

HRESULT CDS_DateTimePicker::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    SetSizeInPixels(kNewSize.cx, kNewSize.cy);
    SetCalendarDefaults(*this);
    SetIntProperty(name::CalendarTextColor, color::WindowText);
    SetIntProperty(name::CalendarBackColor, color::Window);
    // Both limits are written as text, and so pass through the same parser as a limit typed by the
    // user.
    SetStringProperty(name::MaxDate, L"2999-12-31");
    SetStringProperty(name::MinDate, L"1800-01-01");
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The milliseconds are padded to six decimals, so 45 ms is written as .045000.
    SetStringProperty(name::Value, Format(L"%04u-%02u-%02u %02u:%02u:%02u.%03u000", now.wYear, now.wMonth, now.wDay,
                                          now.wHour, now.wMinute, now.wSecond, now.wMilliseconds));
    SetShortProperty(name::FirstDayOfWeek, kSunday);
    for (const InternedName off : {name::ValueSet, name::ShowUpDown, name::DropDownRight, name::AllowEdit})
        SetBoolProperty(off, false);
    return SetShortProperty(name::Format, static_cast<int>(DateFormat::ShortDate));
}

// The three dates return early and never reach the base class. A result of S_FALSE from their
// handlers refuses the entry and leaves the block as it was.
HRESULT CDS_DateTimePicker::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (NameEquals(property, name::Value))
        return OnValueEntered(GetText(variable));
    if (NameEquals(property, name::MinDate))
        return OnLimitEntered(&DatePickerBlock::minDate, GetText(variable));
    if (NameEquals(property, name::MaxDate))
        return OnLimitEntered(&DatePickerBlock::maxDate, GetText(variable));
    if (NameEquals(property, name::Text))
        return S_OK;

    // Must be saved before the base class call, since the Format rule writes to this same field.
    // OnExtraPropertyChanged compares the two formats afterwards.
    if (NameEquals(property, name::Format))
        m_previousFormat = Block().format;
    const HRESULT result = CDS_DragObject::OnPropertyChanged(variable, property);
    if (NameIsAnyOf(property, {name::Format, name::CustomFormat}))
        ApplyFormat();
    // The side on which the calendar drops down has no meaning while the picker shows an up-down
    // control.
    m_rows.Enable(L"DropDownRight", !Block().showUpDown);
    m_rows.SetText(kFontRow, Block().font.lfFaceName);
    return result;
}

HRESULT CDS_DateTimePicker::OnValueEntered(const std::wstring& valueText)
{
    const auto value = ParseCalendarTime(valueText, true);
    // Only a user's edit is held to the range; undo, paste and set-up may bring in values before
    // their limits. Whole days are compared, so 18:00 on the day of MaxDate is still accepted.
    if (!value || (IsUserEdit() && (DayOf(*value) < DayOf(Block().minDate) || DayOf(*value) > DayOf(Block().maxDate))))
        return S_FALSE;
    Block().value = *value;
    vm_ControlRefresh(Host(), m_pRecord);
    return S_OK;
}

HRESULT CDS_DateTimePicker::OnLimitEntered(CalendarTime DatePickerBlock::*limit, const std::wstring& dateText)
{
    const auto date = ParseCalendarTime(dateText, false);
    if (!date) {
        Beep(kRefusalPitch, kRefusalMilliseconds);
        return S_FALSE;
    }
    // The limit is tried on a copy, so that a refusal leaves the block untouched. The pointer to
    // member lets one routine serve both limits.
    DatePickerBlock changed = Block();
    changed.*limit = *date;
    // Equal limits pass and leave a range of a single day.
    if (IsUserEdit() && DayOf(changed.maxDate) < DayOf(changed.minDate))
        return S_FALSE;
    Block() = changed;
    vm_ControlRefresh(Host(), m_pRecord);
    return S_OK;
}

void CDS_DateTimePicker::ApplyFormat()
{
    // Restyling needs both a true result from StoreStyles and an existing window; the refresh
    // below is sent either way.
    if (StoreStyles(CopyControlRecord()) && ControlWindow())
        ApplyStylesInPlace();
    vm_ControlRefresh(Host(), m_pRecord);
}

void CDS_DateTimePicker::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_DragObject::AddExtraProperties(list, several);
    // The separate font rows are hidden because the font is edited as a whole through the one row
    // added below, which is offered only when a single object is selected.
    HideRows(list, {L"CalendarFontName", kWeightRow, L"CalendarFontCharSet", L"CalendarFontPitch",
                    L"CalendarFontFamily", L"CalendarTextSize", L"CalendarItalic", L"CalendarUnderLine"});
    if (!several) {
        m_rows.Add(list, kWeightRow, text::CalendarWeightRow);
        m_rows.Show(kWeightRow, false);
        m_rows.Add(list, kFontRow, text::CalendarFontRow);
        m_rows.SetText(kFontRow, Block().font.lfFaceName);
    }
    m_rows.Find(list, {L"Value", L"Format", L"DropDownRight"});
    m_rows.Enable(L"DropDownRight", !Block().showUpDown);
}

void CDS_DateTimePicker::OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several)
{
    CDS_DragObject::OnExtraPropertyChanged(list, item, several);
    if (several)
        return;
    // ShowUpDown follows the format only when it crosses between time and date. ShortDate to Time
    // turns it on and Time to ShortDate turns it off, while a change from one date format to
    // another keeps the user's choice. A typed font name is cut to LF_FACESIZE - 1 characters,
    // leaving room for the terminating null.
    const bool showsTime = Block().format == DateFormat::Time;
    if (m_rows.Is(item, L"Value"))
        SetBoolProperty(name::ValueSet, true);
    else if (m_rows.Is(item, L"Format") && showsTime != (m_previousFormat == DateFormat::Time))
        SetBoolProperty(name::ShowUpDown, showsTime);
    else if (m_rows.Is(item, kFontRow))
        SetStringProperty(name::CalendarFontName, m_rows.Text(kFontRow).value_or(L"").substr(0, LF_FACESIZE - 1));
}

void CDS_DateTimePicker::OnExtraPropertyDialog(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several, bool button,
                                               IKZ_String** value)
{
    if (several || !m_rows.Is(item, kFontRow))
        return;
    const auto font = ChooseCalendarFont(ControlWindow(), Block().font);
    // The dialog runs its own message loop, so the window and the row are checked again once it
    // has closed.
    if (!font || !ControlWindow() || !m_rows.Is(item, kFontRow) || !button || !value)
        return;
    SetCalendarFont(*font);
    ReturnText(font->lfFaceName, value);
}

void CDS_DateTimePicker::SetCalendarFont(const LOGFONTW& font)
{
    SetStringProperty(name::CalendarFontName, font.lfFaceName);
    // Windows packs pitch and family into one byte, while the properties hold them apart. The size
    // written below is the negative point size that ChooseCalendarFont returns.
    SetShortProperty(name::CalendarFontFamily, font.lfPitchAndFamily >> CalendarFontField::kFamilyShift);
    SetShortProperty(name::CalendarFontPitch, font.lfPitchAndFamily & CalendarFontField::kPitchBits);
    SetShortProperty(name::CalendarTextSize, font.lfHeight);
    SetBoolProperty(name::CalendarItalic, font.lfItalic);
    SetBoolProperty(name::CalendarUnderLine, font.lfUnderline);
    SetShortProperty(name::CalendarFontWeight, font.lfWeight);
    SetShortProperty(name::CalendarFontCharSet, font.lfCharSet);
}

} // namespace kz
