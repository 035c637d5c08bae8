// Repainting the part of the surface that an object covers.
#pragma once

#include "painters/surface/surface_context.h"
#include "support/handles.h"

#include <optional>

namespace kz {

namespace repaint {
constexpr unsigned Erase = 0x1;
constexpr unsigned HandlesOnly = 0x2;   // only where the sizing handles lie
constexpr unsigned HideSelection = 0x4; // an update made during the call draws no handles
constexpr unsigned Now = 0x8;
} // namespace repaint

// Invalidates the object together with the margin in which its handles lie. `how` is a set of repaint flags.
void KZWS_ObjectInvalidate(SurfaceContext& surface, CDS_Object& object, unsigned how);

// Repaints every control with its frame, and the surface: this wipes off whatever was drawn over them.
void KZWS_SurfaceRefreshFrames(SurfaceContext& surface);

// Holds the painting of the surface and its controls, and paints them all at once when it ends: queued paints would
// come one control at a time, each after a trip through the message loop.
class SurfacePaintLock : NonCopyable {
public:
    explicit SurfacePaintLock(HWND surface);
    ~SurfacePaintLock();

private:
    std::optional<RedrawLock> m_lock;
};

// For a change of all the selected controls. When they are many, the surface is painted once, at the end: every window
// that moves in sight has the system clip all its siblings again.
SurfacePaintLock LockForManyControls(const SurfaceContext& surface);

} // namespace kz
