// Lays the children of a window out in a grid of cells with splitters between them. Each cell holds one control,
// which fills it. Rows and columns count from 0; points and rectangles are in the host's client coordinates.
#pragma once

#include "kz/base.h"

namespace kz {

// Gives the host a grid of this size, making the grid at the first call. It goes when the host does.
KZ_API BOOL uis_GridResize(HWND host, int rows, int columns);
KZ_API BOOL uis_GridSetRows(HWND host, int rows);
KZ_API BOOL uis_GridSetColumns(HWND host, int columns);

// Fails for a cell that the grid does not have; the control then stays where it is.
KZ_API BOOL uis_GridPlaceControl(HWND host, HWND control, int row, int column);
KZ_API void uis_GridRemoveControl(HWND host, HWND control);

// The control in the cell under the point, or null.
KZ_API HWND uis_GridCellAt(HWND host, POINT point);

// These three take the nearest cell for a point on a splitter or outside the host.
KZ_API BOOL uis_GridCellFromPoint(HWND host, POINT point, int* row, int* column);
KZ_API BOOL uis_GridCellRect(HWND host, POINT point, RECT* cell);
// The cell under the middle of the rectangle, and the control that is in it now.
KZ_API BOOL uis_GridSnap(HWND host, const RECT* rect, int* row, int* column, HWND* occupant);

KZ_API BOOL uis_GridHitSplitter(HWND host, POINT point);

} // namespace kz
