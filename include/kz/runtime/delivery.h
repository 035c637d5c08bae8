#pragma once

// Executables and dynamic libraries (docs/delivery.md). A failure's reasons are in vm_GetLinkErrors.

#include "kz/runtime/types.h"

namespace kz {

struct RuntimeContext;

// Null texts are left out. The numbers are written "1,0,0,1".
struct VersionTexts {
    const wchar_t* company;
    const wchar_t* product;
    const wchar_t* description;
    const wchar_t* copyright;
    const wchar_t* fileVersion;
    const wchar_t* fileNumber;
    const wchar_t* productVersion;
    const wchar_t* productNumber;
};

struct DeliveredLibrary {
    const wchar_t* path;
    // Its objects are not packed: the program expects the library's .kzd beside it.
    bool isDynamic;
};

enum class DeliveryPlatform { SameAsRuntime, X64 };

struct KZKELP_BuildRequest {
    const wchar_t* output;
    // A dynamic library is made from the first.
    const DeliveredLibrary* libraries;
    int libraryCount;
    // There is no code generator, so asking for it fails.
    bool machineCode;
    // Lists, a line each, files such as pictures to pack. May be null or empty.
    const wchar_t* resourceFile;

    const wchar_t* application;
    const wchar_t* icon;
    DeliveryPlatform platform;
    bool visualStyles;
    VersionTexts version;
    // The last part of the file version, when that has no number of its own.
    DWORD buildNumber;
    // Of a dynamic library built by library access: that session's context block, for the services that the build
    // may hand it to; else null.
    RuntimeContext* context;
};

// The manifest text, which may be null, is "description;execution level;user interface access".
KZ_API bool vm_ExecutableCreate(RuntimeSession* session, const KZKELP_BuildRequest* request, const wchar_t* manifest);
KZ_API bool vm_DynamicLibraryCreate(RuntimeSession* session, const KZKELP_BuildRequest* request);

// What the launcher calls: runs the application that is packed into the process's program. Gives the exit code.
KZ_API int vm_RunProgram(HINSTANCE program);

// The launcher's resource that names the folder of the runtime which built it.
constexpr wchar_t kRuntimeFolderResource[] = L"RUNTIME";

} // namespace kz
