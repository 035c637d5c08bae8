#pragma once

// Executables and dynamic libraries (docs/delivery.md). A failure's reasons are in vm_GetLinkErrors.

#include "kz/runtime/types.h"

#include <cstddef>

namespace kz {

struct RuntimeContext;

// One library of a program, in the order of the runtime's library list.
struct KZKELP_LibraryRecord {
    // Its objects are not packed: the program expects the library's .kzd beside it.
    DWORD isDynamic;
    const wchar_t* path;
    DWORD reserved[2];
};

// What library access has built: zeroed, then filled. A program's libraries are those of the runtime's list, and its
// application the runtime's current one. Null texts are left out; the numbers are written "1,0,0,1".
#pragma pack(push, 4)
struct KZKELP_BuildRequest {
    DWORD hasBuildOptions; // of a program: machine code was asked for, or a project's options were given
    DWORD reserved1;
    DWORD machineCode; // there is no code generator, so asking for it fails
    DWORD errorContext;
    DWORD traceInformation;
    DWORD platform; // build_platform::
    DWORD openServer;
    DWORD optimization; // 0 speed, 1 space, 2 none
    DWORD reserved2;
    const wchar_t* output;
    // The icon of a program (null for none), or the library that a dynamic library is made from.
    const wchar_t* source;
    const KZKELP_LibraryRecord* libraries;
    // Of a dynamic library built by library access: that session's context block, for the services that the build
    // may hand it to; else null.
    RuntimeContext* context;
    DWORD reserved3[3];
    DWORD visualStyles;
    DWORD reserved4[5];
    DWORD temporaryOutput;
    const wchar_t* company;
    const wchar_t* description;
    const wchar_t* copyright;
    const wchar_t* product;
    const wchar_t* productVersion;
    const wchar_t* productNumber;
    const wchar_t* fileVersion;
    const wchar_t* fileNumber;
    // The last part of the file version, when that has no number of its own.
    DWORD buildNumber;
};
#pragma pack(pop)
static_assert(offsetof(KZKELP_BuildRequest, platform) == 20 && offsetof(KZKELP_BuildRequest, optimization) == 28
              && offsetof(KZKELP_BuildRequest, output) == 36);
static_assert(offsetof(KZKELP_BuildRequest, context) == 36 + 3 * sizeof(void*)
              && offsetof(KZKELP_BuildRequest, visualStyles) == 48 + 4 * sizeof(void*)
              && offsetof(KZKELP_BuildRequest, temporaryOutput) == 72 + 4 * sizeof(void*)
              && offsetof(KZKELP_BuildRequest, company) == 76 + 4 * sizeof(void*)
              && offsetof(KZKELP_BuildRequest, buildNumber) == 76 + 12 * sizeof(void*)
              && sizeof(KZKELP_BuildRequest) == 80 + 12 * sizeof(void*));

namespace build_platform {
constexpr DWORD SameAsRuntime = 0;
// Both ask for a 64-bit program.
constexpr DWORD Wide = 1;
constexpr DWORD X64 = 3;
} // namespace build_platform

// The resource file lists, a line each, files such as pictures to pack; null or empty for none. The manifest text,
// which may be null, is "description;execution level;user interface access".
KZ_API bool vm_ExecutableCreate(RuntimeSession* session, const KZKELP_BuildRequest* request,
                                const wchar_t* resourceFile, const wchar_t* manifest);
KZ_API bool vm_DynamicLibraryCreate(RuntimeSession* session, const KZKELP_BuildRequest* request);

// What the launcher calls: runs the application that is packed into the process's program. Gives the exit code.
KZ_API int vm_RunProgram(HINSTANCE program);

// The launcher's resource that names the folder of the runtime which built it.
constexpr wchar_t kRuntimeFolderResource[] = L"RUNTIME";

} // namespace kz
