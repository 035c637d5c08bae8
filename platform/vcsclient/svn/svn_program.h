#pragma once

// Runs the svn program on a working copy, never interactively and never keeping a password, and reads its
// error numbers and its status.

#include "platform/vcsclient/runner/program_runner.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kz::vcs {

struct SvnCredentials {
    std::wstring user;
    std::wstring password;
};

struct SvnCall {
    std::wstring folder;
    std::vector<std::string> arguments; // after "svn"
    const SvnCredentials* credentials = nullptr;
    std::vector<std::string> proxyOptions; // each a configuration option, FILE:SECTION:OPTION=VALUE
};

ProgramResult RunSvn(const SvnCall& call);

// The configuration options that send the program's requests through a proxy server.
std::vector<std::string> ProxyOptions(const std::wstring& server, int port);

// The first error number the program wrote, such as 155011; -303 for a cancelled run, -1 when it gave none.
int SvnErrorCode(const ProgramResult& result);

struct SvnEntry {
    int32_t kind = 0; // KZSVN_*
    bool lockedHere = false;
};

// Keys are paths relative to the working copy's root, with forward slashes; "" is the root.
using SvnStatusMap = std::map<std::string, SvnEntry>;
SvnStatusMap ParseSvnStatus(const std::string& xml);

// The working copy's root at or above a path: the nearest folder that holds ".svn". Empty when there is none.
std::wstring WorkingCopyRoot(const std::wstring& path);

// A path below the root with forward slashes, or nothing for one outside it.
std::optional<std::string> RelativeTo(const std::wstring& root, const std::wstring& path);

// An argument that the program reads as a path and never as a revision: a trailing "@" ends the peg.
std::string PathArgument(const std::string& relative);

} // namespace kz::vcs
