#pragma once

// Declarations as they are written: types are still names.

#include "kz/runtime/debug.h"
#include "kz/runtime/scripts.h"

#include <string>
#include <vector>

namespace kz::vm {

using Descriptors = std::vector<std::pair<std::wstring, std::wstring>>;

// A variable, property, structure member or parameter.
struct VariableDecl {
    std::wstring name;
    std::wstring typeName;
    int precision = -1;
    bool isArray = false;
    std::vector<ArrayBound> bounds;
    Access access = Access::Public;
    Access readAccess = Access::Public;
    Access writeAccess = Access::Public;
    bool isConstant = false;
    Passing passing = Passing::Value;
    bool createsInstance = false;
    std::wstring initializer;
    Descriptors descriptors;
    // Of a cursor or procedure variable: its declaration, from DECLARE to its ";".
    std::wstring sqlSource;
    // Of an indirect variable: the functions of its object that write and read it, and of an indirect array the one
    // that counts its elements.
    std::wstring setter;
    std::wstring getter;
    std::wstring counter;
    int line = 0;
};
using VariableDecls = std::vector<VariableDecl>;

struct Prototype {
    RoutineKind kind = RoutineKind::Function;
    std::wstring name;
    std::wstring returnType; // empty: none
    VariableDecls parameters;
    bool hasParameterList = false;
    std::vector<std::wstring> throws;
    Access access = Access::Public;
    std::wstring eventId;
    bool isExternal = false;
    // Of an external function: the file that exports it, and its name there when that differs.
    std::wstring library;
    std::wstring alias;
    // Declared "system library": called with the call record of kz/runtime/external_calls.h.
    bool readsCallRecord = false;
    int line = 0;

    bool IsEvent() const { return kind == RoutineKind::Event; }
    // Equal, ignoring case, for scripts of which one overrides the other.
    std::wstring Key() const;
};

// "type name from ancestor within enclosing ... end type"
struct TypeDecl {
    std::wstring name;
    std::wstring ancestor;
    std::wstring enclosing;
    bool isGlobal = false;
    bool autoInstantiate = false;
    Descriptors descriptors;
    VariableDecls members;
    std::vector<Prototype> events;
};

struct ForwardDecls {
    std::vector<TypeDecl> types;
    VariableDecls globals;
};

// A stored script taken apart; the views lie within its text.
struct ScriptParts {
    Prototype prototype;
    std::wstring_view qualifier;
    std::wstring_view qualifiedName;
    bool callsAncestor = false;
    std::wstring_view body;
};

constexpr wchar_t kCreateScriptName[] = L"create";
constexpr wchar_t kDestroyScriptName[] = L"destroy";
constexpr ScriptIndex kCreateScript = 0;
constexpr ScriptIndex kDestroyScript = 1;

// Joins an object's name and that of a class within it.
constexpr wchar_t kNestingMark = L'`';

std::wstring EventKey(std::wstring_view name);
std::wstring BoundsText(const std::vector<ArrayBound>& bounds);

} // namespace kz::vm
