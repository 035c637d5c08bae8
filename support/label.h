#pragma once

// A label: a window of text on its parent's background, drawn as a static text control draws it.
//
// The common controls' static text keeps the font that WM_SETFONT gives it in a block of its own under Wine, and never
// frees that block, so every label that is made and destroyed with a font leaves one behind. This class keeps its font
// in its window's own bytes. It takes the static text's text styles (SS_LEFT, SS_CENTER, SS_RIGHT, SS_LEFTNOWORDWRAP,
// SS_CENTERIMAGE, SS_NOPREFIX, SS_ENDELLIPSIS and SS_PATHELLIPSIS) and its half-sunken edge (SS_SUNKEN), asks its
// parent for its colours with WM_CTLCOLORSTATIC, draws its text grey while it is disabled, answers WM_SETFONT and
// WM_GETFONT, and lets the mouse through to its parent.

#include "support/label_class.h"

#include <windows.h>

namespace kz {

inline constexpr wchar_t kLabelClass[] = L"" KZ_LABEL_CLASS;

// The class's name, for CreateWindowExW; the class is registered for the calling module the first time.
const wchar_t* LabelClass();

// The class for every module of the process, which dialog templates name; the shared library registers it as it is
// loaded and unregisters it as it is unloaded.
bool RegisterProcessLabelClass(HINSTANCE module);
void UnregisterProcessLabelClass(HINSTANCE module);

} // namespace kz
