#pragma once

// The commands of the output window's context menu (toolwindows.rc).

#include "kz/base.h"

namespace kz::output_command {

constexpr CommandId CloseTab = 8031;
constexpr CommandId Skip = 8032;
constexpr CommandId Stop = 8033;
constexpr CommandId Next = 8034;
constexpr CommandId Previous = 8035;
constexpr CommandId Edit = 8036;
constexpr CommandId EditSource = 8037;
constexpr CommandId Clear = 8038;
constexpr CommandId PrintTab = 8039;
constexpr CommandId CopyTab = 8040;
constexpr CommandId SaveTab = 8041;

} // namespace kz::output_command
