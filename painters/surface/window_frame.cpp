/*
 * Converts a window's Width and Height between the stored size, without the frame, and the painted
 * size, with it. AddFrameToPaintedWindow adds the frame once, guarded by frameAdjusted;
 * StoredWindowSize takes it off for its lifetime and then puts the saved size back. Both write
 * through SetSizeProperties, unrecorded and with callbacks muted.
 */
#include "painters/surface/window_frame.h"

#include "kz/devservices/undo.h"
#include "painters/surface/object_facts.h"

namespace kz {
namespace {

bool IsWindowObject(const CDS_Object& object)
{
    return object.m_typeId == systype::Window;
}

bool HasFrame(const CDS_Object& object)
{
    return IsWindowObject(object) && object.m_pRecord->frameAdjusted;
}

SIZE FrameSize(const CDS_Object& window)
{
    const ControlRecord& record = *window.m_pRecord;
    int width = 0;
    int height = 0;
    vm_CalcWindowFrameSize(record.style, record.exStyle, &width, &height, !window.m_szMenuName.empty(),
                           FrameSizing::AddFrame);
    return {width, height};
}

SIZE SizeProperties(const CDS_Object& window)
{
    return {window.IntProperty(name::Width), window.IntProperty(name::Height)};
}

void SetSizeProperties(SurfaceContext& surface, SIZE units)
{
    const UndoSuspension unrecorded(*surface.undo);
    const CDS_Object::MuteCallbacks muted;
    // The properties are shorts, so a sum above SHRT_MAX is cut to it and a negative difference
    // becomes 0.
    surface.document.Main()->SetShortProperty(name::Width, std::clamp<LONG>(units.cx, 0, SHRT_MAX));
    surface.document.Main()->SetShortProperty(name::Height, std::clamp<LONG>(units.cy, 0, SHRT_MAX));
}

} // namespace

void AddFrameToPaintedWindow(SurfaceContext& surface)
{
    CDS_Object& window = *surface.document.Main();
    if (!IsWindowObject(window) || std::exchange(window.m_pRecord->frameAdjusted, true))
        return;

    // Adding in units keeps a size that is no whole number of pixels.
    const SIZE frame = FrameSize(window);
    const SIZE stored = SizeProperties(window);
    SetSizeProperties(surface, {stored.cx + XUnits(frame.cx), stored.cy + YUnits(frame.cy)});
    // The object and its record keep pixels, so the frame is added here without conversion.
    window.m_width = window.m_pRecord->width += frame.cx;
    window.m_height = window.m_pRecord->height += frame.cy;
}

// The frame is taken off only where the layout view has added it.
StoredWindowSize::StoredWindowSize(SurfaceContext& surface) : m_surface(surface)
{
    const CDS_Object& window = *surface.document.Main();
    if (!HasFrame(window))
        return;
    const SIZE frame = FrameSize(window);
    m_painted = SizeProperties(window);
    SetSizeProperties(surface, {m_painted.cx - XUnits(frame.cx), m_painted.cy - YUnits(frame.cy)});
}

StoredWindowSize::~StoredWindowSize()
{
    // The saved size is restored rather than the frame added again, because the subtraction may
    // have been clamped: 100 less a frame of 120 is stored as 0, and adding would give 120.
    if (HasFrame(*m_surface.document.Main()))
        SetSizeProperties(m_surface, m_painted);
}

} // namespace kz
