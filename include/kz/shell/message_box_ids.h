#pragma once

// The buttons of a message box with captions of its own (KZ_UtilNonStandardMessageBox), which it answers.

#include "kz/base.h"

namespace kz::custom_button {

constexpr int First = 21;
constexpr int Second = First + 1;
constexpr int Third = First + 2;
constexpr int Fourth = First + 3;
constexpr int Count = 4;

} // namespace kz::custom_button
