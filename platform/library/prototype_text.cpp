/*
 * Turns a function's name, arguments and return type into readable text, in a long form with a
 * return type and a short form without one. Both forms build their argument list with the same
 * helper and finish in HandOut, which fills the caller's buffer and returns the length of the
 * whole text. A caller may therefore pass a null buffer to learn the length first.
 */
#include "kz/library/prototype_text.h"

#include "support/text.h"

namespace kz {
namespace {

std::wstring ArgumentText(const ArgumentInfo& argument)
{
    // A variable list has no type or name to show, so it leaves before either is read.
    if (argument.passing == Passing::VariableList)
        return L"...";
    std::wstring text;
    if (argument.passing == Passing::Reference)
        text = L"ref ";
    else if (argument.passing == Passing::ReadOnly)
        text = L"readonly ";
    text += Format(L"%s %s", OrEmpty(argument.typeName), OrEmpty(argument.name));
    // Bounds do not tell functions apart, and the readers of these texts know no "to".
    return argument.isArray ? text + L"[]" : text;
}

std::wstring ArgumentsText(const ArgumentInfo* arguments, int count)
{
    std::vector<std::wstring> texts;
    // A null array gives an empty list, whatever the count says.
    for (int i = 0; arguments && i < count; ++i)
        texts.push_back(ArgumentText(arguments[i]));
    return Join(texts, L", ");
}

bool IsVoid(std::wstring_view type)
{
    return type.empty() || EqualsNoCase(type, kVoidTypeName) || EqualsNoCase(type, L"void");
}

int HandOut(wchar_t* buffer, int capacity, const std::wstring& text)
{
    if (buffer && capacity > 0)
        CopyText(buffer, capacity, text);
    // The length leaves out the terminating null, so a buffer needs one character more.
    return static_cast<int>(text.size());
}

} // namespace

int lib_FormatPrototype(wchar_t* buffer, int capacity, const wchar_t* name, int argumentCount,
                        const ArgumentInfo* arguments, const wchar_t* returnType)
{
    const std::wstring list = ArgumentsText(arguments, argumentCount);
    std::wstring text = OrEmpty(name) + (list.empty() ? L" ( )" : L" ( " + list + L" )");
    if (!IsVoid(OrEmpty(returnType)))
        text += Format(L" returns %s", returnType);
    return HandOut(buffer, capacity, text);
}

int lib_FormatSignature(wchar_t* buffer, int capacity, const wchar_t* name, int argumentCount,
                        const ArgumentInfo* arguments)
{
    return HandOut(buffer, capacity, Format(L"%s(%s)", OrEmpty(name), ArgumentsText(arguments, argumentCount)));
}

} // namespace kz
