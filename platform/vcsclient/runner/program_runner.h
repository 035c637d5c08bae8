#pragma once

// Runs a version-control program of the host and collects what it writes. Under Wine the program is a host program,
// started through the host's shell with its output in files; on Windows it is started with pipes. Either way no
// console, prompt or editor ever waits for a user: a program that asks for one fails instead.

#include <string>
#include <utility>
#include <vector>

namespace kz::vcs {

struct ProgramRun {
    // The program's name first; searched for on the host's path.
    std::vector<std::string> arguments;
    // A Windows path; the program starts in it.
    std::wstring folder;
    // Given to the program on its standard input.
    std::string input;
    // Added to the program's environment. Values appear in no argument list.
    std::vector<std::pair<std::string, std::string>> environment;
    // One secret, such as a password, given to the program as the environment variable secretName. It reaches no
    // argument list, file or log; under Wine it passes through a file of the user's that lives for one read.
    std::string secretName;
    std::string secret;
};

struct ProgramResult {
    bool started = false;
    bool cancelled = false;
    int exitCode = -1;
    std::string output;
    std::string errors;

    bool Succeeded() const { return started && !cancelled && exitCode == 0; }
};

ProgramResult RunProgram(const ProgramRun& run);

// Ends every program that a RunProgram of this module is waiting for, from any thread; their runs report cancelled.
// Runs started afterwards are not affected.
void CancelRunningPrograms();
// The same for the programs that one thread's RunProgram waits for; the other threads' runs go on.
void CancelProgramsOfThread(unsigned long thread);

// The host's name of a Windows path: itself on Windows, the Unix path under Wine. Empty when it has none.
std::string HostPath(const std::wstring& path);

bool IsUnderWine();

// The user's folder of temporary files, with its trailing backslash; the current folder when there is none.
std::wstring TempFolder();

// A server address as the host's program reads it: a Windows path, or a file URL of one, becomes a file URL of the
// host's path; any other address is kept.
std::string HostUrl(const std::string& url);
// The other way: a file URL of a host's path becomes the Windows path.
std::string WindowsUrl(const std::string& url);

} // namespace kz::vcs
