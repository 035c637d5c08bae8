#include "scripteditor/breakpoints/first_line.h"

#include "kz/runtime/classes.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr std::wstring_view kNoStatementPrefixes[] = {
    L"//",       L"int ",     L"dec ",      L"blob ",    L"date ",        L"char ",         L"time ",
    L"real ",    L"dec{",     L"long ",     L"blob{",    L"string ",      L"double ",       L"decimal ",
    L"integer ", L"boolean ", L"datetime ", L"decimal{", L"unsignedint ", L"unsignedlong ", L"unsignedinteger ",
};

} // namespace

bool FirstLineTakesStop(RuntimeSession* session, ClassHandle owner, ScriptIndex script)
{
    if (!owner || script == kNoScript || vm_ScriptGetKind(session, owner, script) != RoutineKind::Event
        || !(vm_ClassIsInherited(session, owner) || vm_ClassIsInheritedControl(session, owner)))
        return true;
    const std::wstring body = BodyOfScript(session, owner, script);
    const std::wstring_view line = Trim(std::wstring_view(body).substr(0, body.find_first_of(L"\r\n")));
    return !line.empty()
           && std::ranges::none_of(kNoStatementPrefixes, [&](auto prefix) { return StartsWithNoCase(line, prefix); });
}

} // namespace kz
