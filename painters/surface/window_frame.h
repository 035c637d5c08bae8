// A window's Width and Height are stored without its frame, which differs from one desktop to the next, and
// painted with it.
#pragma once

#include "kz/runtime/units.h"
#include "painters/surface/surface_context.h"

namespace kz {

// Adds the frame to a window that has just been read, once.
void AddFrameToPaintedWindow(SurfaceContext& surface);

// During its life the painted window's two properties have their stored values. Nothing moves on the screen, and
// nothing is recorded. Other objects are left alone.
class StoredWindowSize {
public:
    explicit StoredWindowSize(SurfaceContext& surface);
    ~StoredWindowSize();
    StoredWindowSize(const StoredWindowSize&) = delete;
    StoredWindowSize& operator=(const StoredWindowSize&) = delete;

private:
    SurfaceContext& m_surface;
    SIZE m_painted{};
};

} // namespace kz
