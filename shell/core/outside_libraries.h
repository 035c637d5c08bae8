#pragma once

// The libraries and programs that may or may not be installed beside the shell.

#include "shell/core/painter_table.h"
#include "support/path.h"

namespace kz {

void LoadOptionalLibraries();
void FreeOptionalLibraries();
// Null when it is not installed.
HMODULE PainterModule(PainterLibrary library);

// The library's create export takes the entry. Without the library it beeps, and the entry is freed.
HWND LaunchPainter(tagThis* context, PainterLibrary library, PainterCommand kind, EntryPtr entry);
// The debugger's create export takes the launch record, which may be null. Without it, it beeps and frees the record.
HWND KZ_LaunchDebugger(tagThis* context, void* launch);

// Whether the library of the command's painter, if it has one, is there to take an entry.
bool HasPainterLibrary(CommandId command);
// Whether the command would do anything: the variant has it, and its library is there.
bool IsCommandAvailable(tagThis* context, CommandId command);

template <typename Function>
Function* FindDatabaseExport(const char* name)
{
    return FindExport<Function>(PainterModule(PainterLibrary::Database), name);
}

template <typename Function>
Function* FindRavelinExport(const char* name)
{
    return FindExport<Function>(PainterModule(PainterLibrary::Ravelin), name);
}

void ShowDatabaseProfiles(tagThis* context);
void EditDatabaseProfile(tagThis* context, const wchar_t* profile, const wchar_t* vendor, bool isNew);
// Connects with the profile that the entry names.
void OpenDatabaseConnection(tagThis* context, const tagLibEntry& entry);
void ShowServerProfiles(tagThis* context);

void LoadSourceControl(tagThis& context);
void UnloadSourceControl(tagThis& context);
void HoldSourceControlForProcess();
void ReleaseSourceControlForProcess();

// Calls an export of the source-control library, if there is one.
template <typename... Arguments>
void CallSourceControl(const tagThis* context, const char* name, Arguments... arguments)
{
    if (auto* function = FindExport<void(Arguments...)>(context->srcCtlLibrary, name))
        function(arguments...);
}

void KZ_CancelSourceControlTasks();
bool KZ_HasModellingTool();
void KZ_SysOpenInModellingTool(tagThis* context);

// Starts a program and does not wait for it. Without a path, the command line names it.
bool StartProgram(const wchar_t* path, std::wstring commandLine, int show = SW_SHOWNORMAL);
// Starts the command line that the setting holds.
void KZ_RunProfileTool(tagThis* context, const wchar_t* key);

} // namespace kz
