#pragma once

// Whole pieces of code: scripts, and the initial values of variables.

#include "platform/runtime/model/class.h"
#include "platform/runtime/model/diagnostics.h"

namespace kz::vm {

// `event` names the event whose text this is; for a function it is empty and the header counts.
Ref<Code> GenerateScript(Class& holder, std::wstring_view event, std::wstring_view source, Diagnostics& errors,
                         bool warnsOfUnused = false);

using Sections = std::initializer_list<const VariableDecls*>;
Ref<Code> GenerateFieldInitializer(Class& cls, Sections sections, Diagnostics& errors);
Ref<Code> GenerateStaticInitializer(Group& group, Sections sections, Diagnostics& errors);

} // namespace kz::vm
