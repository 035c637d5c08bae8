#pragma once

#include "kz/runtime/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace kz {

// How the prototype pane spells a missing return type and a missing event id.
constexpr wchar_t kNoneChoice[] = L"(None)";
// What follows "returns" in the script lists for a script that returns nothing.
constexpr wchar_t kReturnedNothing[] = L"(none)";

// In the order of the prototype pane's list.
enum class PassBy { Value, Reference, ReadOnly };

struct PrototypeArgument {
    std::wstring name; // with its array bounds; "..." for a variable argument list
    std::wstring type;
    PassBy passBy = PassBy::Value;

    bool IsVariadic() const { return name == L"..."; }
    bool operator==(const PrototypeArgument&) const = default;
};

using ArgumentList = std::vector<PrototypeArgument>;

// The signature of an event or a function, as text.
struct ScriptPrototype {
    std::wstring name;
    std::wstring returnType = kNoneChoice;
    Access access = Access::Public;
    ArgumentList arguments;
    std::wstring throws;  // exception classes, separated by commas
    std::wstring eventId; // the system event that an event is mapped to; empty for none
    bool external = false;

    bool ReturnsValue() const;
    bool operator==(const ScriptPrototype&) const = default;
};

// Names and types are the same whatever their case, so a change of case alone is no change.
bool IsSamePrototype(const ScriptPrototype& left, const ScriptPrototype& right);

// "(None)" for the runtime's spellings of no type; any other name as it is.
std::wstring ShownReturnType(std::wstring_view runtimeName);

// "ref long a, readonly string b[]"
std::wstring ArgumentListText(const ArgumentList& arguments);

} // namespace kz
