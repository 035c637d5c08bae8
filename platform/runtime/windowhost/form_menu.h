#pragma once

// The menu of a form that runs in a host's frame, and its shortcuts.

#include "kz/runtime/control_record.h"

#include <vector>

namespace kz::vm {

// The windows of the controls of the kind among these and those in them, depth first.
std::vector<HWND> ControlWindowsOfKind(const ControlRecord* first, TypeId kind);

HMENU CreateFormMenu();
HACCEL CreateFormAccelerators();

} // namespace kz::vm
