/*
 * Binds static texts to their StaticTextBlock. Property rules store single fields, while alignment
 * and border exist both in the block and in the object's style, so they are copied across when the
 * record is read or a style is applied. The hyperlink variant runs the same path and then
 * overrides two defaults.
 */
#include "painters/designobjects/static_text.h"

namespace kz {
namespace {

void StoreAlignment(CDS_Object& object, IMT_VariableQuery& value)
{
    // A reference into the record: reading the value updates the block in place, and the object's
    // style is then taken from the same value.
    Alignment& alignment = object.m_pRecord->Block<StaticTextBlock>().alignment;
    ReadValue(value, alignment);
    CDS_DragObject::TakeAlignment(object, alignment);
}

constexpr FlagProperty kFlags[] = {RightToLeftFlag(0, WS_EX_RTLREADING)};

constexpr PropertyRule kRules[] = {
    {name::Alignment, StoreAlignment},
    {name::BorderColor, store::Field<&StaticTextBlock::borderColor>},
    {name::FillPattern, store::Field<&StaticTextBlock::fillPattern>},
    {name::FocusRectangle, store::Field<&StaticTextBlock::focusRectangle>},
    {name::DisabledLook, store::Field<&StaticTextBlock::disabledLook>, Effect::Repaint},
    {name::URL, store::Field<&StaticTextBlock::url>, Effect::None},
};

constexpr ControlClass kStaticTextClass{
    .presets = has::Text,
    .traits = trait::Framed | trait::ToolbarLook | trait::FocusesSurface,
    .flags = kFlags,
    .rules = kRules,
    .fade = Fade::Text,
    .dialogUnits = {50, 8},
    .colors = ColorKind::Label,
};

} // namespace

CDS_StaticText::CDS_StaticText(IKZ_ServiceTable* services, TypeId type)
    : CDS_DragObject(services, type, kStaticTextClass)
{
}

HRESULT CDS_StaticText::ApplyStyle(const ControlSettings& previous)
{
    // Copied before the base class applies the style, so that the block already agrees with the
    // style bit by then.
    m_pRecord->Block<StaticTextBlock>().border = HasStyle(style_bit::Border);
    return CDS_DragObject::ApplyStyle(previous);
}

HRESULT CDS_StaticText::ReadStyle(ControlRecord* record)
{
    ReadAlignment(record->Block<StaticTextBlock>().alignment);
    return CDS_DragObject::ReadStyle(record);
}

HRESULT CDS_StaticText::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    SetShortProperty(name::Alignment, static_cast<int>(CurrentAlignment()));
    return SetBoolProperty(name::FocusRectangle, false);
}

HRESULT CDS_StaticHyperLink::SetDefaultProperties()
{
    // The base defaults come first; run afterwards, they could replace the link's colour and
    // pointer.
    KZ_RETURN_IF_FAILED(CDS_StaticText::SetDefaultProperties());
    SetIntProperty(name::TextColor, Surface().tools.Colors(ColorKind::HyperLink).text);
    return SetStringProperty(name::Pointer, kHyperLinkPointer);
}

} // namespace kz
