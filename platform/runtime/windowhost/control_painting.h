// What the painting of several kinds of control has in common.
#pragma once

#include "kz/runtime/control_blocks.h"

namespace kz::vm {

// Fills an area with a hatch (a FillPattern above 0) over whatever is there.
void DrawPattern(HDC dc, const RECT& area, int fillPattern, COLORREF lines);
// Stands for a picture, an object or a window class that could not be loaded.
void DrawPlaceholder(HDC dc, const RECT& area, const wchar_t* name);
UINT TextFormatOf(Alignment alignment);

} // namespace kz::vm
