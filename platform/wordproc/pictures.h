#pragma once

// Draws the pictures of a document with the system's imaging library.

#include "platform/wordproc/document.h"

namespace kz::wp {

// The bounds are in the device context's logical units.
void DrawPicture(HDC dc, const Picture& picture, const RECT& bounds);

} // namespace kz::wp
