#pragma once

// Attaching the debugger to a running .NET process, through the .NET debugger library's process list.

#include "kz/base.h"

namespace kz {

struct tagThis;

// Made and freed by the .NET debugger library.
struct DotNetProcessRecord {
    DWORD processId;
    const wchar_t* title;
    const wchar_t* path;
};

using EnumProcessesFunction = BOOL(__stdcall*)(DotNetProcessRecord*** records, int* count);
using ReleaseProcessesFunction = void(__stdcall*)(DotNetProcessRecord** records, int count);

// The first web server worker among the .NET processes; 0 when there is none or the library is absent.
KZ_API DWORD KZ_GetAspNetProcessID();
KZ_API int KZ_AttachDotNETProcessDlg(tagThis* context);

} // namespace kz
