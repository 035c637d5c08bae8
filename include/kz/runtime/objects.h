#pragma once

// Instances at design time, and reading their fields.

#include "kz/runtime/types.h"

namespace kz {

// An instance with its initial values and whatever its create script builds (controls, menu items).
// No event runs. Null, with the session's error flag set, when a class in it lost its ancestor.
KZ_API RuntimeObject* vm_ObjectCreate(RuntimeSession* session, ClassHandle type);
KZ_API RuntimeObject* vm_ObjectCreateSystem(RuntimeSession* session, TypeId type);
// Destroys an instance from the two functions above with all that it built; ignores any other.
KZ_API void vm_ObjectDestroy(RuntimeSession* session, RuntimeObject* object);

KZ_API ClassHandle vm_ObjectGetClass(RuntimeSession* session, RuntimeObject* object);
KZ_API const wchar_t* vm_ObjectGetClassName(RuntimeSession* session, RuntimeObject* object);
KZ_API RuntimeObject* vm_ObjectGetParent(RuntimeSession* session, RuntimeObject* object);

// One record per field; its position is the field index that the getters take.
KZ_API tagVariableInfo* vm_ObjectListVariables(RuntimeSession* session, RuntimeObject* object, int* count);
// A single record, to be freed with vm_MemFree; null when there is no such field.
KZ_API tagVariableInfo* vm_ObjectFindField(RuntimeSession* session, RuntimeObject* object, const wchar_t* name);
// The instance that a field holds; it lives as long as the field's owner.
KZ_API RuntimeObject* vm_ObjectFieldObject(RuntimeSession* session, const tagVariableInfo* field);

// A field that is null, absent or of another sort reads as 0 or null.
// Also booleans, characters and enumerated values.
KZ_API std::int16_t vm_ObjectGetInt(RuntimeSession* session, RuntimeObject* object, int field);
KZ_API std::uint16_t vm_ObjectGetUInt(RuntimeSession* session, RuntimeObject* object, int field);
KZ_API std::int32_t vm_ObjectGetLong(RuntimeSession* session, RuntimeObject* object, int field);
KZ_API std::uint32_t vm_ObjectGetULong(RuntimeSession* session, RuntimeObject* object, int field);
KZ_API std::uint8_t vm_ObjectGetByte(RuntimeSession* session, RuntimeObject* object, int field);
KZ_API float vm_ObjectGetReal(RuntimeSession* session, RuntimeObject* object, int field);
// A string's text. Of any other simple field, its value as the source writes it: "12.50",
// "2024-01-31", "10:20:30.000000", "2024-01-31 10:20:30.000000". Valid until the next call.
KZ_API const wchar_t* vm_ObjectGetString(RuntimeSession* session, RuntimeObject* object, int field);
KZ_API RuntimeArray* vm_ObjectGetArray(RuntimeSession* session, RuntimeObject* object, int field, int* count);
// The element `number` (from 1); a null cell outside the array. It lives as long as the array.
KZ_API tagValueCell vm_ArrayGetElement(RuntimeSession* session, RuntimeArray* array, int number);

} // namespace kz
