#pragma once

// How the blocks of an object join into one source text, and back (docs/object-source.md).

#include "platform/runtime/model/diagnostics.h"

namespace kz::vm {

class Group;

// Fills an empty group. The errors are those of the outline, with lines of the whole text; faults inside a script or a
// section are the compiler's to find.
void ReadObjectSource(std::wstring_view source, Group& group, Diagnostics& errors);
std::wstring WriteObjectSource(Group& group);

// The same tokens on the same lines, without comments and indentation. The text is replaced, and keeps its room.
void CondenseSource(std::wstring_view source, std::wstring& condensed);

} // namespace kz::vm
