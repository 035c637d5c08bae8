/*
 * Turns what the runtime knows about scripts and classes into strings and vectors that the caller
 * owns. The prototype and signature texts share Describe, which fetches the script's details, has
 * a formatter write them and frees the runtime's block. The remaining functions filter or
 * interpret single answers of the runtime.
 */
#include "scripteditor/editor/runtime_lists.h"

#include "kz/library/prototype_text.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "scripteditor/editor/script_text.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// `format` runs twice: without a buffer it answers the length, then it fills a string of that
// length. The size passed includes the terminator, which lands on the string's own. A script
// without a name gives an empty text.
template <typename Format>
std::wstring Describe(RuntimeSession* session, ClassHandle owner, ScriptIndex script, ScriptInfo& info, Format format)
{
    ArgumentInfo* arguments = vm_ScriptGetInfo(session, owner, script, &info);
    std::wstring text;
    if (info.name) {
        text.resize(format(nullptr, 0, arguments));
        format(text.data(), static_cast<int>(text.size()) + 1, arguments);
    }
    // The arguments are freed only now because both calls of `format` read them.
    vm_MemFree(session, arguments);
    return text;
}

} // namespace

std::vector<ScriptIndex> EventsOf(RuntimeSession* session, ClassHandle owner)
{
    auto events = ListOf(vm_ClassListEvents, session, owner);
    // The minimum keeps the erase inside the vector: a list shorter than the leading entries
    // becomes empty.
    events.erase(events.begin(), events.begin() + std::min<size_t>(events.size(), kFirstEventEntry));
    return events;
}

std::wstring PrototypeText(RuntimeSession* session, ClassHandle owner, ScriptIndex script, ScriptInfo* out)
{
    ScriptInfo own;
    ScriptInfo& info = out ? *out : own;
    // `info` is captured by reference because Describe fills it only after the lambda is made. A
    // caller's `out` is filled on the way.
    return Describe(session, owner, script, info, [&info](wchar_t* buffer, int size, const ArgumentInfo* arguments) {
        return lib_FormatPrototype(buffer, size, info.name, info.argumentCount, arguments, info.returnType);
    });
}

std::wstring ListedPrototype(RuntimeSession* session, ClassHandle owner, ScriptIndex script, ScriptInfo* info)
{
    const std::wstring text = PrototypeText(session, owner, script, info);
    // A text that ends in ")" has no return type: "f ( long a )" becomes "f ( long a ) returns
    // (none)". An empty text stays empty.
    return text.ends_with(L')') ? text + L" returns (none)" : text;
}

std::wstring SignatureText(RuntimeSession* session, ClassHandle owner, ScriptIndex script)
{
    ScriptInfo info;
    return Describe(session, owner, script, info, [&info](wchar_t* buffer, int size, const ArgumentInfo* arguments) {
        return lib_FormatSignature(buffer, size, info.name, info.argumentCount, arguments);
    });
}

std::wstring BodyOfScript(RuntimeSession* session, ClassHandle owner, ScriptIndex script)
{
    // Only an event of an inherited class or control is searched for a leading ancestor call; in
    // any other script such a line is kept as the user's own.
    const bool mayCallAncestor = vm_ScriptGetKind(session, owner, script) == RoutineKind::Event
                                 && (vm_ClassIsInherited(session, owner) || vm_ClassIsInheritedControl(session, owner));
    return std::wstring(ScriptBody(OrEmpty(vm_ScriptGetSource(session, owner, script)), mayCallAncestor));
}

std::vector<ClassHandle> UserAncestors(RuntimeSession* session, ClassHandle type)
{
    std::vector<ClassHandle> ancestors;
    // Stops at the end of the chain, at the first system class or at a class without a name.
    // `type` itself is not in the result.
    while ((type = vm_ClassGetAncestor(session, type)) && !type.IsSystem() && vm_ClassGetName(session, type))
        ancestors.push_back(type);
    return ancestors;
}

bool IsGlobalFunction(RuntimeSession* session, ClassHandle type)
{
    return vm_ClassGetType(session, type) == objectkind::Function;
}

std::wstring ControlName(RuntimeSession* session, ClassHandle type)
{
    const std::wstring name = OrEmpty(vm_ClassGetName(session, type));
    // The main class is recognised by bearing the name of its group.
    const bool isMain = name == OrEmpty(vm_GroupGetName(session, type.group));
    return isMain || vm_ClassGetType(session, type) == objectkind::Application ? L"" : name;
}

} // namespace kz
