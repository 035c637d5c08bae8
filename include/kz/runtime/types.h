#pragma once

// The handles and records that every function of the runtime (KZVM170) shares.
//
// Texts passed to the runtime are zero-terminated and copied. Names that it hands out, alone or
// inside a record, stay valid until the session ends. Lists are one block on the session's heap,
// null when empty, and go back through vm_MemFree.

#include <cstdint>

#include "kz/base.h"

namespace kz {

struct ob_this;
using RuntimeSession = ob_this;
struct RuntimeObject;
struct RuntimeArray;

// One library object (a window with its controls, a menu with its items) loaded into a session.
using GroupId = std::uint16_t;
// A built-in type code, a system class or enumeration (0x4000 up), or a class of a group (0x8000 up).
using TypeId = std::uint16_t;
// An event or function of a class. A descendant knows an inherited script under the same index.
using ScriptIndex = std::uint16_t;

constexpr GroupId kSystemGroup = 0;
constexpr GroupId kNoGroup = 0xFFFF;
constexpr TypeId kFirstSystemType = 0x4000;
constexpr TypeId kFirstGroupType = 0x8000;
constexpr TypeId kNoType = 0xC000;
constexpr ScriptIndex kNoScript = 0xFFFF;
// Every event list starts with the create and destroy scripts, which are no events.
constexpr int kFirstEventEntry = 2;

// Names a type: 32 bits, the group in the low word. Handles stay good while the session lives.
struct ClassHandle {
    GroupId group = kNoGroup;
    TypeId index = kNoType;

    constexpr bool IsNone() const { return index >= kNoType; }
    constexpr bool IsBuiltIn() const { return index < kFirstSystemType; }
    constexpr bool IsSystem() const { return index >= kFirstSystemType && index < kFirstGroupType; }
    constexpr explicit operator bool() const { return !IsNone(); }

    // For message parameters, item data and files.
    constexpr std::uint32_t Pack() const { return std::uint32_t{index} << 16 | group; }
    static constexpr ClassHandle Unpack(std::uint32_t packed)
    {
        return {static_cast<GroupId>(packed), static_cast<TypeId>(packed >> 16)};
    }

    friend constexpr bool operator==(ClassHandle a, ClassHandle b)
    {
        return a.index == b.index && (a.IsNone() || a.group == b.group);
    }
};
static_assert(sizeof(ClassHandle) == 4);

constexpr ClassHandle kNoClass{};

constexpr ClassHandle SystemClassHandle(TypeId type)
{
    return {kSystemGroup, type};
}

// The built-in types.
namespace datatype {
constexpr TypeId Void = 0;
constexpr TypeId Integer = 1;
constexpr TypeId Long = 2;
constexpr TypeId Real = 3;
constexpr TypeId Double = 4;
constexpr TypeId Decimal = 5;
constexpr TypeId String = 6;
constexpr TypeId Boolean = 7;
constexpr TypeId Any = 8;
constexpr TypeId UnsignedInteger = 9;
constexpr TypeId UnsignedLong = 10;
constexpr TypeId Blob = 11;
constexpr TypeId Date = 12;
constexpr TypeId Time = 13;
constexpr TypeId DateTime = 14;
constexpr TypeId Cursor = 15;
constexpr TypeId DbProc = 16;
constexpr TypeId BasicType = 17;
constexpr TypeId Character = 18;
constexpr TypeId ObjHandle = 19;
constexpr TypeId LongLong = 20;
constexpr TypeId Byte = 21;
constexpr TypeId Last = Byte;
} // namespace datatype

// The kinds of library objects. Each is also the id of a system class.
namespace objectkind {
constexpr TypeId Function = 16509;
constexpr TypeId Structure = 16510;
constexpr TypeId UserObject = 16517;
constexpr TypeId Application = 16518;
constexpr TypeId Window = 16522;
constexpr TypeId Menu = 16564;
} // namespace objectkind

// The root of all classes: as a filter it matches every class.
constexpr TypeId kRootClass = 16508;
// The system class whose functions are the global system functions.
constexpr TypeId kSystemFunctionsClass = 16597;

// The return type name of a script that returns nothing.
constexpr wchar_t kVoidTypeName[] = L"\x01void";

enum class Access : std::uint32_t { Public, Private, Protected, System };

// A value as the debugger sees it. Its pointers stay valid until the stop ends.
struct tagValueCell {
    union {
        std::int64_t integer = 0; // whole numbers, booleans, characters and enumerated values; a
                                  // decimal's digits; dates and times in microseconds from 1900
        double real;              // real and double
        const wchar_t* text;      // string and blob
        RuntimeObject* object;    // null when the reference is not valid
        RuntimeArray* array;
    };
    TypeId type = datatype::Void; // of the value, or of an array's elements
    std::uint8_t scale = 0;       // a decimal's digits behind the point
    bool isNull = false;
    bool isArray = false;
    bool isObject = false;
};

namespace variableflag {
constexpr std::uint32_t Constant = 0x01;
constexpr std::uint32_t Indirect = 0x02;
constexpr std::uint32_t Inherited = 0x10; // also every system property
constexpr std::uint32_t Hidden = 0x20;
constexpr std::uint32_t Instance = 0x40;          // declared in an instance variables section
constexpr std::uint32_t MultiDimensional = 0x200; // an array of more than one dimension: no literal shows its shape
constexpr std::uint32_t Enumerated = 0x400;
constexpr std::uint32_t Array = 0x2000;
} // namespace variableflag

enum class VariableHome : std::uint32_t { Field, Local, Shared, Global };

// One variable, property, structure member, argument or array element.
struct tagVariableInfo {
    std::uint16_t id = 0; // its field index, or its slot in the frame or the group
    const wchar_t* name = nullptr;
    ClassHandle type; // of an array: the element type. Normalise it with vm_TypeResolve.
    tagValueCell value;
    Access access = Access::Public;
    Access writeAccess = Access::Public; // Public: no narrower than `access`
    Access readAccess = Access::Public;
    std::uint32_t flags = 0;
    int precision = -1; // of decimal{n} and blob{n}
    const wchar_t* bounds = nullptr;
    VariableHome home = VariableHome::Field;
    GroupId group = kNoGroup;       // the declaring group
    RuntimeObject* owner = nullptr; // of a field of an instance
    int elementNumber = 0;          // from 1 for an array element, else 0
    // Of an indirect field: the function of the owner that writes it. vm_ObjectGetVariable reads its value. Those of
    // an indirect array take (uint count of subscripts, long subscripts[]) before the value; it also has the function
    // that reads an element and the one that counts them.
    const wchar_t* setter = nullptr;
    const wchar_t* elementGetter = nullptr;
    const wchar_t* counter = nullptr;
    // Why the value could not be read, or null.
    const wchar_t* message = nullptr;
};

struct NamedClass {
    const wchar_t* name;
    ClassHandle handle;
};

} // namespace kz
