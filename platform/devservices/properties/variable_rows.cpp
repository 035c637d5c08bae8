/*
 * Decides whether a variable is listed for editing and builds the descriptor that says how. The
 * type sets the defaults first: an array becomes a table, an enumeration a choice, and a built-in
 * type a number, date, check box or text. The variable's descriptor attribute is applied
 * afterwards, so it refines those defaults. A type that fits none of these cases rules the
 * variable out.
 */
#include "platform/devservices/properties/variable_rows.h"

#include "kz/devservices/properties.h"
#include "kz/shared/collections.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

// Both bounds are inclusive.
struct WholeType {
    std::wstring_view name;
    int64_t minimum;
    int64_t maximum;
};

// The names are compared exactly, so they must be spelled as the type reports them, in lower case.
constexpr WholeType kWholeTypes[] = {
    {L"byte", 0, UINT8_MAX},         {L"integer", INT16_MIN, INT16_MAX}, {L"unsignedinteger", 0, UINT16_MAX},
    {L"long", INT32_MIN, INT32_MAX}, {L"unsignedlong", 0, UINT32_MAX},   {L"longlong", INT64_MIN, INT64_MAX},
};

constexpr std::pair<std::wstring_view, DateKind> kDateTypes[] = {
    {L"date", DateKind::Date}, {L"time", DateKind::Time}, {L"datetime", DateKind::DateTime}};

// The result of Get is not looked at; callers take an empty text to mean that the attribute is not
// set.
std::wstring Attribute(IKZ_PropertySet& attributes, const wchar_t* key)
{
    KZStringPtr value;
    attributes.Get(KZStringPtr(key), value.Out());
    return value.ToString();
}

// A class's own variables get their values in its declarations.
bool IsSettableInstanceVariable(IKZ_PropertySet& attributes)
{
    // The first three attributes must match exactly. The last three must be empty, so any text in
    // them, even "false", rules the variable out.
    return Attribute(attributes, L"QN_ScopeQualifier") == L"instance"
           && Attribute(attributes, L"QN_IsInherited") == L"true"
           && Attribute(attributes, L"QN_AccessQualifier") == L"public"
           && std::ranges::all_of(std::array{L"QN_IsConstant", L"QN_AccessWriteModifier", L"hidden"},
                                  [&](const wchar_t* key) { return Attribute(attributes, key).empty(); });
}

bool DescribeEnumeration(IMT_TypeQuery& type, Descriptor& descriptor)
{
    uint32_t count = 0;
    // This failure is how a type that is no enumeration is recognised. The descriptor is still
    // untouched then, and DescribeType goes on to the built-in types.
    if (FAILED(type.GetEnumCount(&count)))
        return false;
    std::vector<EnumValue> values(count);
    type.GetEnumValues(count, values.data());
    descriptor.style = RowStyle::Choice;
    for (const EnumValue& value : values) {
        const std::wstring name(TextOf(value.name));
        descriptor.choices.push_back({name, name});
        // The names come with a reference that belongs to this function; it is given up once the
        // text has been copied.
        value.name->Release();
    }
    return true;
}

bool DescribeBuiltIn(std::wstring_view type, Descriptor& descriptor)
{
    if (const auto* whole = std::ranges::find(kWholeTypes, type, &WholeType::name); whole != std::end(kWholeTypes)) {
        descriptor.wholeNumber = true;
        descriptor.minimum = whole->minimum;
        descriptor.maximum = whole->maximum;
    }
    descriptor.fraction = type == L"real" || type == L"double" || type == L"decimal";
    // The comparison serves as a length: 1 for a character, 0 for other types.
    descriptor.maxLength = type == L"character";
    if (descriptor.wholeNumber || descriptor.fraction)
        descriptor.style = RowStyle::Number;
    if (type == L"boolean")
        descriptor.style = RowStyle::Boolean;
    for (const auto& [name, kind] : kDateTypes) {
        if (type == name) {
            descriptor.style = RowStyle::DateTime;
            descriptor.dateKind = kind;
        }
    }
    // A style that is still Text means that no type above set one. Only string and character may
    // stay that way; an unknown name is refused.
    return descriptor.style != RowStyle::Text || type == L"string" || type == L"character";
}

bool DescribeType(IMT_TypeQuery& type, Descriptor& descriptor)
{
    ComPtr<IMT_TypeQuery> element;
    // Success here is what marks the type as an array, and it yields the element type as well.
    if (SUCCEEDED(type.GetArrayBounds(0, nullptr, IID_PPV_ARGS(&element)))) {
        Descriptor cell;
        descriptor.style = RowStyle::Table;
        // Elements may be whole numbers, strings or characters. Fractions, booleans, dates,
        // enumerations and nested arrays are refused, because their cell is neither a whole number
        // nor of the Text style.
        if (!DescribeType(*element.Get(), cell) || !(cell.wholeNumber || cell.style == RowStyle::Text))
            return false;
        // The only column is headed with the variable's name, so the label must be set before this
        // function is called.
        descriptor.columns = {{descriptor.label, cell.style}};
        return true;
    }
    KZStringPtr name;
    return DescribeEnumeration(type, descriptor)
           || (SUCCEEDED(type.GetName(name.Out())) && DescribeBuiltIn(name.View(), descriptor));
}

} // namespace

std::optional<Descriptor> DescribeVariable(IMT_VariableQuery& variable, const std::wstring& name)
{
    const auto attributes = QueryAs<IKZ_PropertySet>(&variable);
    ComPtr<IMT_TypeQuery> type;
    if (!attributes || FAILED(variable.QueryType(IID_PPV_ARGS(&type))))
        return std::nullopt;
    const std::wstring text = Attribute(*attributes.Get(), kPropertyDescriptorKey);
    Descriptor descriptor;
    descriptor.label = name;
    // Any text in the descriptor attribute is enough to list a variable; without it, the variable
    // must pass the test for instance variables. The type must be editable in both cases.
    if ((text.empty() && !IsSettableInstanceVariable(*attributes.Get())) || !DescribeType(*type.Get(), descriptor))
        return std::nullopt;
    // An array stays a table, whatever the style of its elements.
    const bool isArray = descriptor.style == RowStyle::Table;
    descriptor.Apply(isArray ? text + L"\tStyle=Grid" : text);
    return descriptor;
}

} // namespace kz
