#pragma once

// The rows of the system class table. Members are written as Quillon declarations, which the
// session reads when a class is first used.

#include <span>

#include "platform/runtime/model/value.h"

namespace kz::vm {

class Session;

// One call of a system function.
struct NativeCall {
    Session& session;
    Object* self; // null for a global function
    // Converted to the declared types; what is stored into a `ref` argument reaches the caller.
    std::span<Value> arguments;
    // Null unless set; converted to the declared return type.
    Value result{};
};
using NativeFunction = void (*)(NativeCall& call);

// L"integer AddItem(string item)", L"integer UpperBound(readonly any list)"; a name may be overloaded.
// The passing word `create` (L"integer Open(create window target)") asks for a variable and first
// gives it a new instance of its own class unless it holds a valid one.
// The function is not called, and gives null, when an argument passed by value is null.
struct SystemFunction {
    const wchar_t* prototype;
    NativeFunction run;
};

struct SystemProperty {
    // L"integer X", L"string Text = \"none\"", L"Alignment Alignment = Left!", L"windowobject Control[]",
    // L"systemwrite long Handle" (scripts only read it).
    const wchar_t* declaration;
    // For the properties view, which finds it under the key "KZ_Property".
    const wchar_t* descriptor = L"";
};

struct SystemClass {
    TypeId id;
    const wchar_t* name; // lower case
    TypeId ancestor;     // kNoType for kRootClass
    // In field order. Naming an ancestor's property again only changes its initial value and descriptor.
    std::span<const SystemProperty> properties = {};
    // Separated by ";", each mapped to an event id or with its own arguments:
    // L"clicked kzm_bnclicked; open ( string commandline ); type long idle ( )".
    const wchar_t* events = L"";
    std::span<const SystemFunction> functions = {};
};

struct SystemEnum {
    const wchar_t* name;
    // Separated by ",", counting up from 0 or from the last number given: L"Left, Center, Right = 4".
    const wchar_t* values;
};

// An event id: all of them return long.
struct SystemEventId {
    const wchar_t* name;      // L"kzm_lbuttondown"
    const wchar_t* arguments; // L"unsignedlong flags, integer xpos, integer ypos"
};

struct SystemTable {
    std::span<const SystemClass> classes;
    std::span<const SystemEnum> enums;
    std::span<const SystemEventId> eventIds;
    // The global functions that need windows.
    std::span<const SystemFunction> functions;
};

} // namespace kz::vm
