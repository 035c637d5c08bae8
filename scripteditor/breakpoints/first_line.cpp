#include "scripteditor/breakpoints/first_line.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/scripts.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// The blank at the end keeps out a word that merely begins like a type: "interest = 1" does not
// start with "int ".
constexpr std::wstring_view kDeclarations[] = {
    L"int ",      L"dec ",      L"blob ",        L"date ",         L"char ",
    L"time ",     L"real ",     L"dec{ ",        L"long ",         L"blob{ ",
    L"string ",   L"double ",   L"decimal ",     L"integer ",      L"boolean ",
    L"datetime ", L"decimal{ ", L"unsignedint ", L"unsignedlong ", L"unsignedinteger ",
};

// From "event clicked;call super::clicked;x = 1", a line break and "end event", the result is "x =
// 1".
std::wstring_view FirstBodyLine(std::wstring_view source)
{
    // The end line goes, with the line break before it.
    constexpr std::wstring_view kEnd = L"end";
    const size_t blank = source.rfind(L' ');
    if (blank == std::wstring_view::npos || blank < kEnd.size())
        return {};
    source = source.substr(0, blank - kEnd.size());
    // The line feed goes first, so that a carriage return before it is at the end in its turn and
    // goes too.
    for (const wchar_t lineBreak : {L'\n', L'\r'})
        source.remove_suffix(source.ends_with(lineBreak));

    const size_t header = source.find_first_of(L";\n");
    if (header == std::wstring_view::npos)
        return {};
    source.remove_prefix(header + 1);
    const size_t lineEnd = source.find_first_of(L"\r\n");
    if (const size_t second = source.find(L';'); second < lineEnd)
        source.remove_prefix(second + 1);
    return source.substr(0, source.find_first_of(L"\r\n"));
}

} // namespace

bool FirstBodyLineTakesStop(std::wstring_view source)
{
    std::wstring_view line = FirstBodyLine(source);
    // In a line of blanks nothing is found; min turns npos into the line's length, and the empty
    // rest takes no stop.
    line.remove_prefix(std::min(line.find_first_not_of(L" \t"), line.size()));
    return !line.empty() && !line.starts_with(L"//")
           && std::ranges::none_of(kDeclarations, [&](auto prefix) { return StartsWithNoCase(line, prefix); });
}

bool FirstLineTakesStop(RuntimeSession* session, ClassHandle owner, ScriptIndex script)
{
    if (!owner || script == kNoScript || vm_ScriptGetKind(session, owner, script) != RoutineKind::Event
        || !(vm_ClassIsInherited(session, owner) || vm_ClassIsInheritedControl(session, owner)))
        return true;
    const wchar_t* source = vm_ScriptGetSource(session, owner, script);
    return source && FirstBodyLineTakesStop(source);
}

} // namespace kz
