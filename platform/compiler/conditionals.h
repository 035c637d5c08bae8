#pragma once

// "#if defined ... then", "#elseif", "#else" and "#end if".

#include "platform/runtime/model/lexer.h"

namespace kz::vm {

// The symbols are kept among the language options, so that a compiled entry remembers them. 0 for an unknown one.
std::uint32_t OptionOfSymbol(std::wstring_view symbol);

// Leaves out the directives and the branches that do not apply. KZNATIVE is always defined.
std::vector<Token> ApplyConditionals(std::vector<Token> tokens, std::uint32_t options, Diagnostics& errors);

} // namespace kz::vm
