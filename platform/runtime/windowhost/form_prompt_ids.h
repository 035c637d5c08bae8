#pragma once

// The ids of form_prompt.rc: the dialog in which a running form asks for a line of text.

#include "kz/base.h"

namespace kz::form_prompt {

constexpr UINT Dialog = 20310;
constexpr int Prompt = 100;
constexpr int Text = 101;

} // namespace kz::form_prompt
