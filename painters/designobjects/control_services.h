// What the design objects of list controls, pictures and tabs have in common with the surface.
#pragma once

#include "kz/painters/exports.h"

#include <string_view>

#include "kz/runtime/control_record.h"

namespace kz {

class CDS_Object;
struct SurfaceContext;

// Read an array literal as far as it is well formed.
TextList KZWS_ParseItemList(std::wstring_view literal);
IntList KZWS_ParseIntList(std::wstring_view literal);

// Loads the record's items into its window.
void KZWS_ObjectFillListWindow(SurfaceContext& surface, ControlRecord& record);

// Brings a control's window up to date after it was moved or sized.
void KZWS_ObjectRefreshWindow(SurfaceContext& surface, CDS_Object& object);

// Fits the pages to the tab's display area. It records no undo item and leaves the painter unmodified.
void KZWS_TabLayoutPages(SurfaceContext& surface, CDS_Object& tab);

// Shows one page, the first when the index is out of range. Gives its window, or the tab's when there is no page.
HWND CDS_TabSelectPage(SurfaceContext& surface, HWND tabWindow, int index);

void CDS_WindowSetMDIClientColor(CDS_Object& window, RuntimeColor value, bool updateView);

} // namespace kz
