#pragma once

// What the runtime asks of the compiler. These exports are private to the two libraries.

#include "kz/runtime/build.h"
#include "platform/runtime/model/code.h"
#include "platform/runtime/model/diagnostics.h"

namespace kz::vm {

class Group;
class Session;
struct Script;

// They always give code; a statement that does not compile becomes Op::Invalid.
KZ_API void cmp_GenerateScript(Class& holder, const Script& script, Ref<Code>& code);
// The code that gives a class's fields, or a group's shared and global variables, their initial values.
KZ_API void cmp_GenerateFieldInitializer(Class& cls, Ref<Code>& code);
KZ_API void cmp_GenerateStaticInitializer(Group& group, Ref<Code>& code);
// Code whose parameters are the locals of `frame`; none when the text is no expression.
KZ_API void cmp_GenerateExpression(Class& holder, const Code& frame, const wchar_t* text, Ref<Code>& code);

// Gives the first error with its place, or nothing.
KZ_API void cmp_CheckGroup(Group& group, std::wstring& firstError);
// See vm_EntryListCompile.
KZ_API int cmp_CompileEntries(Session& session, const EntryLocation* entries, int count, bool readOnly);

} // namespace kz::vm
