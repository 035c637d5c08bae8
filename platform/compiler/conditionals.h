#pragma once

// "#if defined ... then", "#elseif", "#else" and "#end if".

#include "platform/runtime/model/lexer.h"

namespace kz::vm {

// Leaves out the directives and the branches that do not apply. Only KZNATIVE is defined.
std::vector<Token> ApplyConditionals(std::vector<Token> tokens, Diagnostics& errors);

} // namespace kz::vm
