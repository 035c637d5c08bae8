// The system functions of a rich text edit.
#pragma once

#include "platform/runtime/model/system_table.h"

namespace kz::vm {

std::span<const SystemFunction> RichTextFunctions();

} // namespace kz::vm
