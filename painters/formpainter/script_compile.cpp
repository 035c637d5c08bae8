#include "painters/formpainter/script_compile.h"

#include "kz/compiler/compiler.h"
#include "kz/formpainter/scripts.h"
#include "kz/runtime/session.h"
#include "kz/shell/context.h"

namespace kz {
namespace {

// Shared by the form painters of the process, as they run on the one user-interface thread.
std::wstring g_source;
size_t g_cursor = 0;

} // namespace

std::optional<ScriptIndex> CompileGenerated(tagThis* context, ClassHandle type, const std::wstring& script)
{
    g_source = script;
    g_cursor = 0;
    if (!context || !context->compiler)
        return std::nullopt;
    const bool compiled = cmp_CompileScript(context->compiler, type, g_source.c_str());
    const ScriptIndex index = compiled ? vm_LastCompiledScript(context->session) : kNoScript;
    cmp_CompileEnd(context->compiler);
    return compiled ? std::optional(index) : std::nullopt;
}

unsigned short PF_UtilCompileNextChar()
{
    // The end stays the end: the cursor does not pass the text.
    if (g_cursor >= g_source.size())
        return 0;
    return static_cast<unsigned short>(g_source[g_cursor++]);
}

} // namespace kz
