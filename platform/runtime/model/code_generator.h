#pragma once

// What the runtime asks of the compiler. The compiler lies above the runtime and imports it, so the runtime reaches it
// through this table, which the compiler's one private export hands over.

#include "kz/runtime/build.h"
#include "platform/runtime/model/code.h"
#include "platform/runtime/model/diagnostics.h"

namespace kz::vm {

class Group;
class Session;
struct Script;

struct CodeGenerator {
    // They always give code; a statement that does not compile becomes Op::Invalid.
    void (*generateScript)(Class& holder, const Script& script, Ref<Code>& code);
    // The code that gives a class's fields, or a group's shared and global variables, their initial values.
    void (*generateFieldInitializer)(Class& cls, Ref<Code>& code);
    void (*generateStaticInitializer)(Group& group, Ref<Code>& code);
    // Code whose parameters are the locals of `frame`; none when the text is no expression.
    void (*generateExpression)(Class& holder, const Code& frame, const wchar_t* text, Ref<Code>& code);
    // Gives the first error with its place, or nothing.
    void (*checkGroup)(Group& group, std::wstring& firstError);
    // See vm_EntryListCompile.
    int (*compileEntries)(Session& session, const EntryLocation* entries, int count, bool readOnly);
};

KZ_API const CodeGenerator* cmp_CodeGenerator();

// The compiler of the install folder, loaded on first use. Without it, every script is code that does not compile and
// says why.
const CodeGenerator& LoadedCompiler();

} // namespace kz::vm
