#pragma once

// The Ravelin syntax view that a host opens by the wizard name "k60_rvsyntax_sheet": the kinds of statement of a
// Ravelin object's source, each with the attributes it takes, in a tree that fills the host's window.

#include <windows.h>

namespace kz::plugout {

// Null when the window cannot be made. It lives until the host destroys its window.
HWND CreateSyntaxView(HWND parent);

} // namespace kz::plugout
