// The system functions and events of a data presentation control, which the Ravelin engine's control serves.
#pragma once

#include "platform/runtime/model/system_table.h"

namespace kz::vm {

class LiveControl;

std::span<const SystemFunction> RavelinFunctions();
// Those of a graph, whose series are given by scripts.
std::span<const SystemFunction> GraphFunctions();
// Turns a notification of the control into its event.
void FireRavelinEvent(LiveControl& control, WORD code);

} // namespace kz::vm
