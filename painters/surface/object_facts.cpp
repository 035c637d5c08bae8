#include "painters/surface/object_facts.h"

#include "kz/devservices/selection.h"
#include "support/services.h"

namespace kz {

SurfaceContext* SurfaceOf(IKZ_ServiceTable* services)
{
    const auto surface = FindService<IKZWS_Surface>(services);
    return surface ? surface->GetSurface() : nullptr;
}

Placement PlacementOf(const CDS_Object& object)
{
    const ControlRecord* record = object.m_pRecord;
    return record ? Placement{record->x, record->y, record->width, record->height, IsLine(object)} : Placement{};
}

void SetPlacement(CDS_Object& object, const Placement& placement)
{
    const Placement old = PlacementOf(object);
    if (placement == old)
        return;

    const bool line = IsLine(object);
    object.BeginTracking();
    if (placement.x != old.x)
        object.SetShortProperty(line ? name::BeginX : name::X, XUnits(placement.x));
    if (placement.y != old.y)
        object.SetShortProperty(line ? name::BeginY : name::Y, YUnits(placement.y));
    if (placement.width != old.width)
        object.SetShortProperty(line ? name::EndX : name::Width, XUnits(placement.width));
    if (placement.height != old.height)
        object.SetShortProperty(line ? name::EndY : name::Height, YUnits(placement.height));
    object.EndTracking();
}

void MoveObjectTo(CDS_Object& object, POINT point)
{
    Placement placement = PlacementOf(object);
    if (placement.isLine) {
        placement.width += point.x - placement.x;
        placement.height += point.y - placement.y;
    }
    placement.x = point.x;
    placement.y = point.y;
    SetPlacement(object, placement);
}

LONG PublishToViews(const SurfaceContext& surface, uint32_t eventCode, const void* data)
{
    return Publish(*surface.events, nullptr, eventCode, data);
}

} // namespace kz
