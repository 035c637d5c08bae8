/*
 * Keeps windowless shapes in step with their records. Property changes go through the rule table
 * into the ShapeBlock, and ApplyStyle later compares old and new blocks to decide what to repaint.
 * Since no window exists here, destroying and restyling both come down to invalidating the
 * object's area on the surface. The defaults are written through the property setters, with pixel
 * sizes converted to units first.
 */
#include "painters/designobjects/shapes.h"

#include "painters/surface/invalidate.h"
#include "painters/surface/object_facts.h"

namespace kz {
namespace {

constexpr PropertyRule kRules[] = {
    {name::LineThickness, store::Pixels<UnitConversion::YToPixels, &ShapeBlock::lineThickness>},
    {name::LineStyle, store::Field<&ShapeBlock::lineStyle>},
    {name::LineColor, store::Field<&ShapeBlock::lineColor>, Effect::Restyle, tool_flag::Colors},
    {name::FillColor, store::Field<&ShapeBlock::fillColor>, Effect::Restyle, tool_flag::Colors},
    {name::FillPattern, store::Field<&ShapeBlock::fillPattern>},
    {name::CornerHeight, store::Pixels<UnitConversion::YToPixels, &ShapeBlock::cornerHeight>},
    {name::CornerWidth, store::Pixels<UnitConversion::XToPixels, &ShapeBlock::cornerWidth>},
};

// Twice the size of a caption button, so new shapes follow the system's metrics: a 36 by 22 button
// gives 72 by 44 pixels.
SIZE NewSize()
{
    return {2 * GetSystemMetrics(SM_CXSIZE), 2 * GetSystemMetrics(SM_CYSIZE)};
}

} // namespace

HRESULT CDS_DrawObject::DestroyControl()
{
    KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
    return S_OK;
}

HRESULT CDS_DrawObject::ApplyStyle(const ControlSettings& previous)
{
    // Only the shape block is compared; a change elsewhere in the record causes no repaint here.
    if (previous.block == m_pRecord->block)
        return S_OK;
    // A line that has become thinner leaves pixels outside the area that it covers now.
    const bool thinner = previous.Block<ShapeBlock>().lineThickness > m_pRecord->Block<ShapeBlock>().lineThickness;
    // Going from thickness 5 to 2, the whole container is erased, because the invalidation below
    // works from the object as it is now.
    if (thinner && m_pParent && m_pParent->ControlWindow())
        InvalidateRect(m_pParent->ControlWindow(), nullptr, TRUE);
    KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
    return S_OK;
}

HRESULT CDS_DrawObject::ReadStyle(ControlRecord* record)
{
    // Assigned, not or-ed: earlier style bits are dropped before the base class reads the record.
    m_style = style_bit::Drawing | style_bit::Windowless;
    return CDS_WindowObject::ReadStyle(record);
}

HRESULT CDS_DrawObject::SetDefaultProperties()
{
    const ToolColors colors = Surface().tools.Colors(ColorKind::Drawing);
    SetSizeInPixels(NewSize().cx, NewSize().cy);
    SetShortProperty(name::LineThickness, YUnits(1));
    SetIntProperty(name::LineColor, colors.text);
    SetIntProperty(name::FillColor, colors.back);
    return S_OK;
}

HRESULT CDS_DrawObject::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (!ApplyRule(kRules, variable, property))
        return CDS_WindowObject::OnPropertyChanged(variable, property);
    // Windows draws dashes and dots only one pixel thick.
    if (NameEquals(property, name::LineStyle) && GetShort(variable) != PS_SOLID && IsUserEdit())
        SetShortProperty(name::LineThickness, YUnits(1));
    return S_OK;
}

HRESULT CDS_Line::SetDefaultProperties()
{
    SetShortProperty(name::EndX, XUnits(NewSize().cx));
    SetShortProperty(name::EndY, YUnits(NewSize().cy));
    return CDS_DrawObject::SetDefaultProperties();
}

HRESULT CDS_RoundRectangle::SetDefaultProperties()
{
    // Multiplied before dividing, to keep precision: a character of 8 by 16 pixels gives corners
    // of 12 by 10.
    SetShortProperty(name::CornerWidth, XUnits(Surface().context->charWidth * 3 / 2));
    SetShortProperty(name::CornerHeight, YUnits(Surface().context->charHeight * 5 / 8));
    return CDS_DrawObject::SetDefaultProperties();
}

} // namespace kz
