/*
 * Builds the design objects of scroll bars, progress bars and track bars on one shared rule table,
 * which maps a property name to the function that stores its value. A rule writes the control's
 * RangeBlock and, where the property also shows in the window, a style or state bit. The
 * constructors pass a class description holding that table to the base, and SetDefaultProperties
 * sizes a new control from system metrics after the base defaults. A scroll bar also keeps its
 * thickness and StdHeight in step.
 */
#include "painters/designobjects/range_controls.h"

namespace kz {
namespace {

// The low word of a window style holds the bits specific to the control class.
constexpr DWORD kControlStyles = 0xFFFF;
constexpr int kNewMaximum = 100;
constexpr int kNewStep = 10;

void StoreStandardSize(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&RangeBlock::standardSize>(object, value);
    // The state bit repeats the stored field, because OnPropertyChanged and CheckStandardSize test
    // the bit and not the block.
    SetBits(object.m_state, state_bit::StandardSize, CDS_Object::GetFlag(value));
}

void StoreSmoothScroll(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&RangeBlock::smoothScroll>(object, value);
    store::WindowStyle<PBS_SMOOTH>(object, value);
}

void StoreSlider(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&RangeBlock::slider>(object, value);
    // TBS_NOTHUMB hides the slider, so the bit has the opposite sense of the property, hence the
    // false argument.
    store::WindowStyle<TBS_NOTHUMB, false>(object, value);
}

void StoreSliderSize(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&RangeBlock::sliderSize>(object, value);
    // A size of 0 drops TBS_FIXEDLENGTH; any other size sets it.
    SetBits(object.m_pRecord->style, TBS_FIXEDLENGTH, CDS_Object::GetShort(value) != 0);
}

void StoreTickMarks(CDS_Object& object, IMT_VariableQuery& value)
{
    const int marks = object.m_pRecord->Block<RangeBlock>().tickMarks = CDS_Object::GetShort(value);
    // Each pass sets or clears one style, so the previous choice goes away. With marks at 1, entry
    // 1 is set and the others are cleared; a value outside the table clears them all.
    for (int choice = 0; choice < std::ssize(kTickMarkStyles); ++choice)
        SetBits(object.m_pRecord->style, kTickMarkStyles[choice], choice == marks);
}

constexpr PropertyRule kRules[] = {
    {name::MinPosition, store::Field<&RangeBlock::minPosition>},
    {name::MaxPosition, store::Field<&RangeBlock::maxPosition>},
    {name::Position, store::Field<&RangeBlock::position>},
    {name::StdHeight, StoreStandardSize},
    {name::SetStep, store::Field<&RangeBlock::setStep>},
    {name::SmoothScroll, StoreSmoothScroll},
    {name::TickFrequency, store::Field<&RangeBlock::tickFrequency>},
    {name::PageSize, store::Field<&RangeBlock::pageSize>},
    {name::LineSize, store::Field<&RangeBlock::lineSize>},
    {name::SliderSize, StoreSliderSize},
    {name::Slider, StoreSlider},
    {name::TickMarks, StoreTickMarks},
};

constexpr ControlClass RangeClass(Rebuild rebuild, unsigned traits = 0)
{
    return {.presets = has::Pointer,
            .traits = traits,
            .keptStyle = kControlStyles,
            .rules = kRules,
            .rebuild = rebuild,
            .fade = Fade::OverParent};
}

constexpr ControlClass kScrollBarClass = RangeClass(Rebuild::Never);
constexpr ControlClass kProgressBarClass = RangeClass(Rebuild::Always, trait::RebuildsOnTop);
constexpr ControlClass kTrackBarClass = RangeClass(Rebuild::Always);

} // namespace

bool CDS_RangeControl::IsVertical() const
{
    return m_typeId == systype::VScrollBar || m_typeId == systype::VProgressBar || m_typeId == systype::VTrackBar;
}

void CDS_RangeControl::SetSizeInArrows(int along, int across)
{
    // A vertical control swaps the axes: SetSizeInArrows(4, 1) gives one bar width by four arrow
    // heights, the horizontal one four arrow widths by one bar height.
    if (IsVertical())
        SetSizeInPixels(across * GetSystemMetrics(SM_CXVSCROLL), along * GetSystemMetrics(SM_CYVSCROLL));
    else
        SetSizeInPixels(along * GetSystemMetrics(SM_CXHSCROLL), across * GetSystemMetrics(SM_CYHSCROLL));
}

CDS_ScrollBar::CDS_ScrollBar(IKZ_ServiceTable* services, TypeId type)
    : CDS_RangeControl(services, type, kScrollBarClass)
{
}

HRESULT CDS_ScrollBar::ReadStyle(ControlRecord* record)
{
    SetBits(m_state, state_bit::StandardSize, record->Block<RangeBlock>().standardSize);
    return CDS_DragObject::ReadStyle(record);
}

HRESULT CDS_ScrollBar::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    SetSizeInArrows(4, 1);
    return S_OK;
}

HRESULT CDS_ScrollBar::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    // The base goes first, since the test below needs the state bit that StoreStandardSize
    // refreshes.
    const HRESULT result = CDS_DragObject::OnPropertyChanged(variable, property);
    if (NameEquals(property, name::StdHeight) && HasState(state_bit::StandardSize) && IsUserEdit()) {
        // System metrics are pixels while the property is in units, so the thickness is converted
        // along the axis it lies on.
        SetShortProperty(
            IsVertical() ? name::Width : name::Height,
            vm_PixelsToUnits(StandardThickness(), IsVertical() ? UnitConversion::XToUnits : UnitConversion::YToUnits));
    }
    return result;
}

void CDS_ScrollBar::CheckStandardSize()
{
    const int thickness = IsVertical() ? m_pRecord->width : m_pRecord->height;
    if (HasState(state_bit::StandardSize) && thickness != StandardThickness() && IsUserEdit())
        SetBoolProperty(name::StdHeight, false);
}

CDS_ProgressBar::CDS_ProgressBar(IKZ_ServiceTable* services, TypeId type)
    : CDS_RangeControl(services, type, kProgressBarClass)
{
}

HRESULT CDS_ProgressBar::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    SetSizeInArrows(8, 1);
    SetShortProperty(name::MaxPosition, kNewMaximum);
    // Half of the maximum, 50 of 100, so that a new bar shows some progress.
    SetShortProperty(name::Position, kNewMaximum / 2);
    return SetShortProperty(name::SetStep, kNewStep);
}

CDS_TrackBar::CDS_TrackBar(IKZ_ServiceTable* services, TypeId type) : CDS_RangeControl(services, type, kTrackBarClass)
{
}

HRESULT CDS_TrackBar::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    SetSizeInArrows(8, 2);
    SetShortProperty(name::MaxPosition, kNewMaximum);
    return SetShortProperty(name::TickFrequency, kNewStep);
}

} // namespace kz
