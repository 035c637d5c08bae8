// The system functions that work on windows, by the class that has them.
#pragma once

#include "platform/runtime/model/system_table.h"

namespace kz::vm {

std::span<const SystemFunction> GlobalFunctions();
std::span<const SystemFunction> GraphicObjectFunctions();
std::span<const SystemFunction> WindowFunctions();
std::span<const SystemFunction> MenuFunctions();
std::span<const SystemFunction> ControlFunctions();
std::span<const SystemFunction> ListFunctions();
std::span<const SystemFunction> TreeFunctions();

} // namespace kz::vm
