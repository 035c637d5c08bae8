#pragma once

// What the library reaches outside itself, always by name at the call: the output window and the activity log, its
// own string table, the error catalogue, and the shell's and the virtual machine's functions.

#include <initializer_list>
#include <string>

namespace kz::scc {

enum OutputLevel : int { kTitle = 0, kLine = 1, kCompletion = 2 };

void WriteSourceControlOutput(const std::wstring& text, int level);
// The parts of one message, a space between two that would otherwise run together.
std::wstring JoinMessageParts(std::initializer_list<std::wstring> parts);
// Lines written on workers reach the output window through the thread that starts the route.
void StartOutputRoute();
void StopOutputRoute();
std::wstring LoadSourceControlString(unsigned id);
// A text of the string table with one or more printf arguments.
std::wstring FormatSourceControlString(unsigned id, ...);

enum ErrorFamily : int { kGitErrors = 1, kSvnErrors = 2, kObjectErrors = 3 };
std::wstring GetErrorText(int family, int code);

int EnableIde(int flag);
int IsIdeEnabled();
void ReleaseVirtualMachine();

// The activity log: records of a byte order mark and UTF-16 text, appended one at a time.
bool PrepareActivityLog(const std::wstring& path, int mode);
void AppendActivityLog(const std::wstring& path, int level, const std::wstring& text);

// The shell's function of that name, called with its module loaded for the call; false when it is missing.
template <typename Function, typename... Arguments>
bool CallShell(const char* name, Arguments... arguments);

} // namespace kz::scc

#include "support/handles.h"
#include "support/path.h"

namespace kz::scc {

template <typename Function, typename... Arguments>
bool CallShell(const char* name, Arguments... arguments)
{
    const UniqueModule shell(LoadProductLibrary(L"kzsys170.dll"));
    const auto function = FindExport<Function>(shell.get(), name);
    if (!function)
        return false;
    function(arguments...);
    return true;
}

} // namespace kz::scc
