#pragma once

// The ids of script_lists.rc.

#include "kz/base.h"

namespace kz::text {

constexpr TextId FunctionListCaption = 51310;
constexpr TextId EventListCaption = 51311;

} // namespace kz::text

namespace kz::list_menu {

constexpr UINT FunctionList = 6205;
constexpr UINT EventList = 6206;

} // namespace kz::list_menu
