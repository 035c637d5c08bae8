// Tab-order mode: every control shows its tab value, and the user types new ones.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Enters the mode for the children of the container, or leaves it.
void KZWS_SurfaceToggleTabOrder(SurfaceContext& surface, CDS_Object* container);

// Gives the container's children the values 10, 20, 30 ... in the order that their values have now.
void KZWS_TabOrderRenumber(SurfaceContext& surface, const CDS_Object* container);

void KZWS_SurfaceDrawTabOrder(SurfaceContext& surface);
// A tab value in red, right-aligned in its box; the one being typed in blue, on six blanks drawn in red.
void KZWS_DrawTabValue(HDC dc, RECT box, const std::wstring& value, bool current);
// After a window has painted over some of the values.
void RedrawTabOrderOver(SurfaceContext& surface, HWND window);

void KZWS_TabOrderSetCurrent(SurfaceContext& surface, CDS_Object* object);
void KZWS_TabOrderClick(SurfaceContext& surface, POINT point);
// A digit, Backspace or Delete.
void KZWS_TabOrderTypeDigit(SurfaceContext& surface, UINT key);
// The typed digits of a tab value after the key, for a value that is `value` now; false when the key changes nothing.
bool KZWS_TabOrderEditDigits(std::wstring& digits, UINT key, int value);
void KZWS_TabOrderStep(SurfaceContext& surface, bool backwards);

// Gives a new control the value that follows the one of the control before it in reading order.
void KZWS_ObjectInitTabOrder(SurfaceContext& surface, CDS_Object& object);

} // namespace kz
