/*
 * Gives the runtime its code generator from a compiler library that is loaded on first use. If the
 * library or its entry point is missing, callers get a table with the same functions, whose code
 * carries an error message, so they need no check of their own.
 */
#include "platform/runtime/model/code_generator.h"

#include "support/path.h"

namespace kz::vm {
namespace {

constexpr wchar_t kCompilerAbsent[] = L"The compiler (kzcmp170.dll) cannot be loaded.";

Ref<Code> CodeThatDoesNotCompile()
{
    Ref<Code> code = new Code;
    code->instructions.push_back({Op::Invalid, 0, 0});
    code->constants.push_back(Value::Text(kCompilerAbsent));
    return code;
}

const CodeGenerator kAbsent{
    [](Class&, const Script&, Ref<Code>& code) { code = CodeThatDoesNotCompile(); },
    [](Class&, Ref<Code>& code) { code = CodeThatDoesNotCompile(); },
    [](Group&, Ref<Code>& code) { code = CodeThatDoesNotCompile(); },
    [](Class&, const Code&, const wchar_t*, Ref<Code>& code) { code = nullptr; },
    [](Group&, std::wstring& firstError) { firstError = kCompilerAbsent; },
    [](Session&, const EntryLocation*, int, bool) { return 0; },
};

const CodeGenerator* LoadCompiler()
{
    // Held for the life of the process: code it made may run until the end.
    const HMODULE library = LoadProductLibrary(L"kzcmp170.dll");
    const auto entry =
        library ? reinterpret_cast<decltype(&cmp_CodeGenerator)>(GetProcAddress(library, "cmp_CodeGenerator"))
                : nullptr;
    return entry ? entry() : nullptr;
}

} // namespace

const CodeGenerator& LoadedCompiler()
{
    // Initialized once, even with several threads; a failed load is remembered and not tried
    // again.
    static const CodeGenerator* const loaded = LoadCompiler();
    return loaded ? *loaded : kAbsent;
}

} // namespace kz::vm
