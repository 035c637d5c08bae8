#pragma once

// What a person sees amiss in a window.

#include "tests/harness/control.h"

#include <string>
#include <vector>

namespace kz::test {

// The texts of the labels and buttons shown in the window that do not fit in their controls, so that a part of them
// is cut off. Each is measured in the dialog font; a control with a font of its own is not measured.
std::vector<std::wstring> CutTexts(const Control& window);

// Pairs of controls shown side by side in the window that cover part of each other, as "first / second". Group
// boxes and frames, which are drawn around others, the pages of a sheet, which lie on its tabs, and size grips are
// left out.
std::vector<std::wstring> OverlappingControls(const Control& window);

// Saves a screenshot of the dialog as <name> and expects none of its texts to be cut and none of its controls to
// overlap. Returns the dialog.
Control LookAt(const Control& dialog, const std::wstring& name);
// Shows each page of a property sheet or tabbed dialog in turn, saves a screenshot of it as <name>_<tab>, and expects
// the same of it as LookAt.
void LookAtEveryPage(const Control& sheet, const std::wstring& name);

} // namespace kz::test
