/*
 * Adapts the multi-line edit's design object to an edit mask. Property changes reach the mask
 * settings through a table of rules, and the properties view gets rows that follow those settings.
 * MinMax is stored as one string but edited as two rows, so it is joined when a row changes and
 * split when the property changes. OnPropertyChanged lets the base class act first and then
 * refreshes the dependent rows from the stored mask. The refresh methods reach their rows through
 * m_rows, which AddExtraProperties fills.
 */
#include "painters/designobjects/edit_mask.h"

#include "painters/designobjects/resources.h"

namespace kz {
namespace {

constexpr wchar_t kMinRow[] = L"Min";
constexpr wchar_t kMaxRow[] = L"Max";
// Joins the two ends in the stored text: "1~10" stands for the Min row "1" and the Max row "10".
constexpr wchar_t kMinMaxSeparator = L'~';

// By MaskDataType, from 1.
constexpr TextId kMaskChoices[] = {text::StringMasks, text::NumberMasks,   text::DateMasks,
                                   text::TimeMasks,   text::DateTimeMasks, text::NumberMasks};

// Enabled and disabled as a group, by whether the drop-down calendar is on.
const PropertyRows::Names kCalendarRows = {L"DropDownRight",          L"CalendarBackColor",
                                           L"CalendarTextColor",      L"CalendarTitleBackColor",
                                           L"CalendarTitleTextColor", L"CalendarTrailingTextColor"};

// Starts the path at the mask inside EditBlock, so a rule names just the members below it.
template <auto... Path>
constexpr auto MaskField = store::Field<&EditBlock::mask, Path...>;

// One level deeper: the path runs from the mask to its calendar and then to the given colour.
template <auto Color>
constexpr auto CalendarColor = MaskField<&MaskSettings::calendar, Color>;

// DropDownRight and the calendar colours state Effect::None; the other rules leave the effect at
// its default.
constexpr PropertyRule kRules[] = {
    {name::MaskDataType, MaskField<&MaskSettings::dataType>},
    {name::Mask, MaskField<&MaskSettings::mask>},
    {name::AutoSkip, MaskField<&MaskSettings::autoSkip>},
    {name::Spin, MaskField<&MaskSettings::spin>},
    {name::DropDownCalendar, MaskField<&MaskSettings::dropDownCalendar>},
    {name::DisplayData, MaskField<&MaskSettings::displayData>},
    {name::Increment, MaskField<&MaskSettings::increment>},
    {name::MinMax, MaskField<&MaskSettings::minMax>},
    {name::UseCodeTable, MaskField<&MaskSettings::useCodeTable>},
    {name::DropDownRight, MaskField<&MaskSettings::dropDownRight>, Effect::None},
    {name::CalendarTextColor, CalendarColor<&CalendarColors::text>, Effect::None},
    {name::CalendarTitleTextColor, CalendarColor<&CalendarColors::titleText>, Effect::None},
    {name::CalendarTrailingTextColor, CalendarColor<&CalendarColors::trailingText>, Effect::None},
    {name::CalendarBackColor, CalendarColor<&CalendarColors::back>, Effect::None},
    {name::CalendarTitleBackColor, CalendarColor<&CalendarColors::titleBack>, Effect::None},
};

// Inherits the rules and flags of the multi-line edit through its base, yet starts at 50 by 14
// dialog units like a single-line edit, not at 60 by 50. It asks for a rebuild always, where the
// multi-line edit asks for one on a new style.
constexpr ControlClass kEditMaskClass{
    .base = &CDS_MultiLineEdit::kClass,
    .presets = has::Text,
    .traits = trait::Framed | trait::Accelerator | trait::RefusesFocus | trait::ToolbarLook | trait::RebuildsOnTop,
    .style = ES_MULTILINE,
    .rules = kRules,
    .rebuild = Rebuild::Always,
    .fade = Fade::OverBrush,
    .dialogUnits = {50, 14},
    .colors = ColorKind::Input,
};

} // namespace

CDS_EditMask::CDS_EditMask(IKZ_ServiceTable* services) : CDS_MultiLineEdit(services, systype::EditMask, kEditMaskClass)
{
}

// An edit mask is laid out from left to right whatever its RightToLeft says; only its alignment places the text.
WindowStyles CDS_EditMask::ComposeStyles() const
{
    WindowStyles styles = CDS_MultiLineEdit::ComposeStyles();
    // The multi-line flags tie both bits to RightToLeft, so they can be taken off only after the
    // base has composed its styles.
    styles.exStyle &= ~(WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR);
    // RightToLeft is tied to ES_RIGHT as well, so the bit is set or cleared here from the
    // alignment. If both alignment bits are on, centring wins.
    SetBits(styles.style, ES_RIGHT, HasStyle(style_bit::AlignRight) && !HasStyle(style_bit::AlignCenter));
    return styles;
}

HRESULT CDS_EditMask::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    // Has to come first: the refreshes below read the stored mask settings and not the variable.
    const HRESULT result = CDS_MultiLineEdit::OnPropertyChanged(variable, property);
    if (NameEquals(property, name::MaskDataType))
        FillMaskChoices();
    if (NameEquals(property, name::MinMax))
        ShowMinMax();
    // These three properties decide between them which rows are enabled and which are shown.
    if (NameIsAnyOf(property, {name::MaskDataType, name::Spin, name::DropDownCalendar})) {
        UpdateAvailability();
        ShowCalendarDependents();
    }
    return result;
}

void CDS_EditMask::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_MultiLineEdit::AddExtraProperties(list, several);
    HideRows(list, {L"HScrollBar", L"VScrollBar", L"AutoHScroll", L"AutoVScroll", L"HideSelection",
                    L"IgnoreDefaultButton", L"RightToLeft", L"Limit", L"TabStop"});
    // The Mask row is filled for several objects too; what follows the next test is for a single
    // object.
    m_rows.Find(list, L"Mask");
    FillMaskChoices();
    // The chain stops at the first row that cannot be added, and the remaining rows are then
    // neither found nor refreshed.
    if (several || !m_rows.Add(list, kMinRow, text::MinRow) || !m_rows.Add(list, kMaxRow, text::MaxRow))
        return;
    // The rows must be found before the three refreshes at the end, which address them by name.
    m_rows.Find(list, {L"MaskDataType", L"Spin", L"DropDownCalendar", L"UseCodeTable", L"Increment", L"DisplayData"});
    m_rows.Find(list, kCalendarRows);
    ShowMinMax();
    UpdateAvailability();
    ShowCalendarDependents();
}

void CDS_EditMask::OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several)
{
    CDS_MultiLineEdit::OnExtraPropertyChanged(list, item, several);
    if (several)
        return;
    // A new data type begins with neither spin nor calendar, so a calendar chosen for a date does
    // not stay on when the type becomes a number.
    if (m_rows.Is(item, L"MaskDataType")) {
        SetBoolProperty(name::Spin, false);
        SetBoolProperty(name::DropDownCalendar, false);
    } else if (m_rows.Is(item, kMinRow) || m_rows.Is(item, kMaxRow)) {
        // A change in either row writes both ends. Min "1" with an empty Max gives "1~".
        SetStringProperty(name::MinMax,
                          m_rows.Text(kMinRow).value_or(L"") + kMinMaxSeparator + m_rows.Text(kMaxRow).value_or(L""));
    }
}

void CDS_EditMask::FillMaskChoices() const
{
    const auto choices = QueryAs<IKZ_PropertyChoices>(m_rows.Row(L"Mask"));
    if (!choices)
        return;
    choices->Clear();
    // Types count from 1, so type 1 takes entry 0. For type 0 the subtraction wraps round to the
    // largest size_t, so the single upper bound rejects it along with types past the table; the
    // choices then stay empty.
    if (const size_t index = static_cast<size_t>(Mask().dataType) - 1; index < std::size(kMaskChoices))
        choices->AddEntry(LoadText(kMaskChoices[index]).c_str(), FALSE);
}

void CDS_EditMask::ShowMinMax() const
{
    // Without a text the rows keep what they show.
    const std::wstring both = Mask().minMax.c_str();
    if (both.empty())
        return;
    // Without a separator the position is npos and the whole text goes to Min, while Max keeps
    // what it shows. "5~" in contrast gives Min "5" and an empty Max.
    const size_t separator = both.find(kMinMaxSeparator);
    m_rows.SetText(kMinRow, both.substr(0, separator));
    if (separator != both.npos)
        m_rows.SetText(kMaxRow, both.substr(separator + 1));
}

void CDS_EditMask::UpdateAvailability() const
{
    const MaskSettings& mask = Mask();
    const bool hasDate = mask.dataType == MaskDataType::Date || mask.dataType == MaskDataType::DateTime;
    // If spin and calendar are both on, Spin stays enabled and DropDownCalendar does not, so the
    // user can leave that state by switching spin off.
    m_rows.Enable(L"Spin", mask.spin || !mask.dropDownCalendar);
    m_rows.Enable(L"DropDownCalendar", hasDate && !mask.spin);
    m_rows.Enable(kCalendarRows, mask.dropDownCalendar);
}

void CDS_EditMask::ShowCalendarDependents() const
{
    // These rows are hidden, not just disabled, while the calendar is on.
    m_rows.Show({kMinRow, kMaxRow, L"UseCodeTable", L"Increment", L"DisplayData"}, !Mask().dropDownCalendar);
}

} // namespace kz
