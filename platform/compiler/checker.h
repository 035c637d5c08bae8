#pragma once

// Checks the blocks of an object, one at a time or all of them.

#include "platform/runtime/model/group.h"

namespace kz::vm {

enum class Section { Outline, Type, InstanceVariables, SharedVariables, GlobalVariables, Prototypes, Event, Function };

// A diagnostic with its place in the object.
struct Finding {
    Diagnostic diagnostic;
    Section section;
    std::wstring nestedClass; // empty for the main class
    std::wstring script;
};
using Findings = std::vector<Finding>;

bool HasErrors(const Diagnostics& diagnostics);
bool HasErrors(const Findings& findings);

// Each checks the block as the class or group now holds it.
Diagnostics CheckTypeBlock(Class& cls);
Diagnostics CheckInstanceVariables(Class& cls);
Diagnostics CheckPrototypes(Class& cls);
Diagnostics CheckGroupVariables(Group& group, VariableHome home);
// The types that a prototype names, and that it agrees with the function it overrides.
void CheckPrototype(Class& cls, const Prototype& prototype, Diagnostics& errors);

Findings CheckGroup(Group& group, bool warnsOfUnused = false);

} // namespace kz::vm
