/*
 * Compares script signatures and turns their parts into the text that the prototype pane, the
 * script lists and the composed script headers use.
 */
#include "painters/scriptviews/script_prototype.h"

#include "support/text.h"

namespace kz {

bool IsSamePrototype(const ScriptPrototype& left, const ScriptPrototype& right)
{
    // The type's own operator== is exact about case; this comparison ignores it in names and
    // types. Pass mode, access, event id and the external flag must still match exactly, and
    // argument lists of different lengths are never equal.
    const auto sameArgument = [](const PrototypeArgument& a, const PrototypeArgument& b) {
        return EqualsNoCase(a.name, b.name) && EqualsNoCase(a.type, b.type) && a.passBy == b.passBy;
    };
    return EqualsNoCase(left.name, right.name) && EqualsNoCase(left.returnType, right.returnType)
           && left.access == right.access && EqualsNoCase(left.throws, right.throws) && left.eventId == right.eventId
           && left.external == right.external && std::ranges::equal(left.arguments, right.arguments, sameArgument);
}

bool ScriptPrototype::ReturnsValue() const
{
    // Both an empty type and "(None)" in any case mean no value, which makes ComposeFunctionScript
    // write a subroutine.
    return !returnType.empty() && !EqualsNoCase(returnType, kNoneChoice);
}

std::wstring ShownReturnType(std::wstring_view runtimeName)
{
    // The runtime marks names that no script can spell with a leading U+0001.
    if (runtimeName.starts_with(L'\x01'))
        runtimeName.remove_prefix(1);
    // Tested after the mark is gone, so U+0001 followed by "void" also becomes "(None)".
    return std::wstring(runtimeName.empty() || EqualsNoCase(runtimeName, L"void") ? kNoneChoice : runtimeName);
}

std::wstring ArgumentListText(const ArgumentList& arguments)
{
    std::wstring text;
    for (const PrototypeArgument& argument : arguments) {
        if (!text.empty())
            text += L", ";
        if (argument.passBy != PassBy::Value)
            text += argument.passBy == PassBy::Reference ? L"ref " : L"readonly ";
        // "..." has no type to print, while a normal argument of type string named "b[]" gives
        // "string b[]".
        text += argument.IsVariadic() ? argument.name : argument.type + L' ' + argument.name;
    }
    return text;
}

} // namespace kz
