#pragma once

// The menu of a pane's caption (views.rc).

#include "kz/base.h"

namespace kz::pane_menu {

constexpr UINT Menu = 23000;
constexpr CommandId Float = 23001;
constexpr CommandId Dock = 23002;
constexpr CommandId Maximize = 23003;
constexpr CommandId Close = 23004;

} // namespace kz::pane_menu
