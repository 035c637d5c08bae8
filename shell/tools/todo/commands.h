#pragma once

#include "kz/base.h"

namespace kz::todo::command {

constexpr CommandId Add = 8002;
constexpr CommandId AddLinked = 8003;
constexpr CommandId Delete = 8004;
constexpr CommandId DeleteChecked = 8005;
constexpr CommandId DeleteAll = 8006;
constexpr CommandId Import = 8007;
constexpr CommandId Export = 8008;
constexpr CommandId Edit = 8009;
constexpr CommandId GoToLink = 8010;
constexpr CommandId Check = 8011;

} // namespace kz::todo::command
