#pragma once

// Functions of other DLLs that scripts call.
//
// A script declares them among its external functions:
//   function long GetTickCount () library "kernel32.dll"
//   function long kzvsx_isnested (string a, string b, string c) system library "KZVSX_PlugOut170.dll"
// The first is an ordinary function of the platform's calling convention: numbers, booleans and characters pass as
// numbers, strings as zero-terminated wide texts, and `ref` arguments as the address of a copy that is read back after
// the call (a string's copy has room for the text it held). The second, declared "system library", knows the runtime:
// it is called as a SystemLibraryFunction and reads its arguments and writes its results through the call record.

#include "kz/runtime/types.h"

namespace kz {

// What a "system library" function is called with. The runtime owns it for the length of the call.
struct tagExternalCall {
    int argumentCount = 0;
    int nextArgument = 0; // the argument that the next vm_ValueGet... reads
    RuntimeSession* session = nullptr;
};

// Answers 1 when it ran; 0 raises a runtime error in the calling script.
using SystemLibraryFunction = int(__stdcall*)(tagExternalCall* call, int argumentCount);

// A `ref` argument, as vm_ValueGetRefTarget hands it out.
struct tagValueRef {
    std::uint32_t flags = 0; // kValueRefNull: the variable held null
    int argument = -1;
};
constexpr std::uint32_t kValueRefNull = 0x1;

// Each reads the next argument. A null or absent argument gives 0, or null for a text, with *isNull true.
// The text stays valid until the call returns.
KZ_API const wchar_t* vm_ValueGetString(tagExternalCall* call, bool* isNull);
KZ_API std::int32_t vm_ValueGetLong(tagExternalCall* call, bool* isNull);
KZ_API std::uint32_t vm_ValueGetULong(tagExternalCall* call, bool* isNull);
KZ_API std::int16_t vm_ValueGetInt(tagExternalCall* call, bool* isNull);
// An array passed by value; a cell with a null array for anything else.
KZ_API tagValueCell vm_ValueGetArray(tagExternalCall* call);
// False, with reference->argument -1, when the next argument is not passed by reference.
KZ_API bool vm_ValueGetRefTarget(tagExternalCall* call, tagValueRef* reference);

// The array that a cell holds, and its element count; null when it holds none.
KZ_API RuntimeArray* vm_ArrayFromValue(const tagValueCell* value, int* count);

// The function's result; converted to the declared return type.
KZ_API void vm_SetReturnValue(tagExternalCall* call, const tagValueCell* value);
// Store into a `ref` argument; converted to the variable's type. `flags` kValueRefNull stores null.
KZ_API bool vm_RefSetString(tagExternalCall* call, const tagValueRef* reference, const wchar_t* text,
                            std::uint32_t flags);
KZ_API bool vm_RefSetArray(tagExternalCall* call, const tagValueRef* reference, RuntimeArray* array);

// For a "system library" function that stands for opening a window: opens the window of the call's first argument,
// made from the argument's declared class when the variable holds none, after putting the second argument into the
// application's Message object (a string in StringParm, a number in NumberParm, an object in ObjectParm). Sets the
// call's result to 1, or to -1 when nothing opened. Answers 1, or 0 outside such a call.
KZ_API int vm_OpenWithParm(RuntimeSession* session, int argumentCount);

} // namespace kz
