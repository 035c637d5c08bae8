#pragma once

// Whole pieces of code: scripts, and the initial values of variables.

#include "platform/runtime/model/class.h"
#include "platform/runtime/model/code_generator.h"
#include "platform/runtime/model/diagnostics.h"

namespace kz::vm {

// Compiles a script for its errors alone: the code is not kept. `event` names the event whose text this is; for a
// function it is empty and the header counts.
void CheckScriptCode(Class& holder, std::wstring_view event, std::wstring_view source, Diagnostics& errors,
                     bool warnsOfUnused = false);

using Sections = std::initializer_list<const VariableDecls*>;
Ref<Code> GenerateFieldInitializer(Class& cls, Sections sections, Diagnostics& errors);
Ref<Code> GenerateStaticInitializer(Group& group, Sections sections, Diagnostics& errors);

// What the runtime asks for as it runs (see CodeGenerator).
void ScriptCode(Class& holder, const Script& script, Ref<Code>& code);
void FieldInitializerCode(Class& cls, Ref<Code>& code);
void StaticInitializerCode(Group& group, Ref<Code>& code);
void ExpressionCode(Class& holder, const Code& frame, const wchar_t* text, Ref<Code>& result);
// The first error of the group with its place, or nothing; and the compiling of entries of vm_EntryListCompile.
void FirstError(Group& group, std::wstring& firstError);
int CompileEntries(Session& session, const EntryLocation* entries, int count, bool readOnly);

} // namespace kz::vm
