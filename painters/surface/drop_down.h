#pragma once

#include "painters/surface/object_facts.h"
#include "support/handles.h"

namespace kz {

// A drop-down list shows its full design height while it is selected, and only its field otherwise. Its design
// object does the sizing when it gets a WM_SIZE that the surface has marked. Other objects are left alone.
inline void SizeDropDown(SurfaceContext& surface, const CDS_Object& object, DropDownSizing sizing)
{
    const HWND window = object.ControlWindow();
    if (!window || !IsDropDown(object) || !(object.m_pRecord->style & CBS_DROPDOWN))
        return;

    const ControlRecord& record = *object.m_pRecord;
    const bool collapsing = sizing == DropDownSizing::Collapsed;
    if (!collapsing && record.height < Height(ScreenRect(window)))
        return;

    const ScopedValue marked(surface.dropDownSizing, sizing);
    surface.dropDownSize = {record.width, record.height};
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, collapsing ? MAKELPARAM(record.width, record.height) : 0);
    InvalidateRect(window, nullptr, FALSE);
}

} // namespace kz
