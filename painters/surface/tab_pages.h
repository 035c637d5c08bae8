// Adding pages to a tab control, and keeping its items in the order of its pages.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Adds an empty page. The first page of a new tab shows the tab; a later one is selected.
void KZWS_TabAddPage(SurfaceContext& surface, CDS_Object& tab, bool showTab);

// Lets the user choose a custom visual user object and adds it as a page.
void KZWS_TabInsertUserObject(SurfaceContext& surface, CDS_Object& tab);

// Moves one item of the tab control; the selected item stays selected.
void KZWS_TabMovePage(SurfaceContext& surface, CDS_Object& tab, int from, int to);

// Loads the picture of every item again.
void KZWS_TabRefreshPages(SurfaceContext& surface, CDS_Object& tab);

} // namespace kz
