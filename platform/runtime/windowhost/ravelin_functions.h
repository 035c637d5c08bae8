// The system functions and events of a data presentation control, which the Ravelin engine's control serves.
#pragma once

#include "platform/runtime/model/system_table.h"

namespace kz::vm {

class LiveControl;

std::span<const SystemFunction> RavelinFunctions();
// Turns a notification of the control into its event.
void FireRavelinEvent(LiveControl& control, WORD code);

} // namespace kz::vm
