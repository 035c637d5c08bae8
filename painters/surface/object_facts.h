// The questions that the surface keeps asking about a design object, and how it sets an object's geometry.
#pragma once

#include <algorithm>

#include "kz/shell/context.h"
#include "painters/designobjects/design_object.h"
#include "painters/surface/geometry.h"

namespace kz {

template <class Range, class Value>
bool Contains(const Range& range, const Value& value)
{
    return std::ranges::find(range, value) != std::ranges::end(range);
}

inline RuntimeSession* SessionOf(const SurfaceContext& surface)
{
    return surface.context->session;
}

inline bool IsApplication(const SurfaceContext& surface)
{
    return surface.painterKind == PainterKind::Application;
}

inline bool IsWindowless(const CDS_Object& object)
{
    return object.HasStyle(style_bit::Windowless);
}
inline bool IsInherited(const CDS_Object& object)
{
    return object.HasState(state_bit::Inherited);
}
inline bool IsOnTop(const CDS_Object& object)
{
    return object.HasState(state_bit::BringToTop);
}
inline bool IsTabPage(const CDS_Object& object)
{
    return object.HasState(state_bit::TabPage);
}
inline bool IsLine(const CDS_Object& object)
{
    return object.m_typeId == systype::Line;
}
inline bool IsTab(const CDS_Object& object)
{
    return object.m_typeId == systype::Tab;
}

// The controls inside a placed user object belong to that user object, and cannot be edited here.
inline bool IsDeclaredHere(const CDS_Object& object)
{
    return object.HasState(state_bit::InPaintedGroup);
}

inline bool IsDropDown(const CDS_Object& object)
{
    return object.m_typeId == systype::DropDownListBox || object.m_typeId == systype::DropDownPictureListBox;
}

inline bool IsOleControl(const CDS_Object& object)
{
    return object.m_typeId == systype::OleControl || object.m_typeId == systype::OleCustomControl;
}

inline bool IsShown(const SurfaceContext& surface, const CDS_Object& object)
{
    return object.HasStyle(style_bit::Visible) || surface.showInvisibles;
}

inline bool PaintedObjectIs(const SurfaceContext& surface, DWORD kindBits)
{
    return surface.document.Main() && surface.document.Main()->HasKind(kindBits);
}

inline bool CanHoldControls(const SurfaceContext& surface)
{
    return surface.document.Main() && !surface.document.Main()->HasKind(kind_bit::WithoutLayout);
}

inline bool HasStyleBar(const SurfaceContext& surface)
{
    return surface.painterKind == PainterKind::Window || surface.painterSubKind == PainterSubKind::Visual
           || surface.painterSubKind == PainterSubKind::Form;
}

// Unlike IsWindowVisible, whatever the state of its parents.
inline bool HasVisibleStyle(HWND window)
{
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The window in whose client area the object lies.
inline HWND ParentWindowOf(const SurfaceContext& surface, const CDS_Object& object)
{
    return object.m_pParent ? object.m_pParent->ControlWindow() : surface.windows.surface;
}

inline RECT MapRect(RECT rect, HWND from, HWND to)
{
    MapWindowPoints(from, to, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

inline POINT MapPoint(POINT point, HWND from, HWND to)
{
    MapWindowPoints(from, to, &point, 1);
    return point;
}

inline int XUnits(int pixels)
{
    return vm_PixelsToUnits(pixels, UnitConversion::XToUnits);
}
inline int YUnits(int pixels)
{
    return vm_PixelsToUnits(pixels, UnitConversion::YToUnits);
}

Placement PlacementOf(const CDS_Object& object);

// Sets those of the object's geometry properties that differ, so that its window moves once.
void SetPlacement(CDS_Object& object, const Placement& placement);

// Moves the object to a point of its parent; a line keeps its length and slope.
void MoveObjectTo(CDS_Object& object, POINT point);

// Publishes an event to the painter's views and gives their answer.
LONG PublishToViews(const SurfaceContext& surface, uint32_t eventCode, const void* data = nullptr);

} // namespace kz
