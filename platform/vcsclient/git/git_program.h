#pragma once

// Runs the git program for a working copy, with the settings that keep it from asking anything or changing line
// ends, and turns its failures into the codes of the client's callers.

#include "platform/vcsclient/runner/program_runner.h"

#include <string>
#include <vector>

namespace kz::vcs {

struct GitCredentials {
    std::string user;
    std::string password;
    // The server they are given to, as git names it when it asks: the host, with its port where the address has one.
    // Nothing is given to any other host.
    std::string host;
};

// The host and port of an address such as https://user@example.org:8443/app.git, in lower case; empty for a path.
std::string CredentialHost(const std::string& url);

struct GitCall {
    std::wstring folder;
    std::vector<std::string> arguments; // after "git"
    std::string input;
    const GitCredentials* credentials = nullptr;
    std::string proxy;
};

ProgramResult RunGit(const GitCall& call);

// The client's result code for a failed run: -301 bad credentials, -302 an unreachable or invalid server, -303 a
// cancelled run, -11 a rejected push, -13 files in the way of a checkout, -14 a locked index, -10 a merge in
// progress, -3 no such repository or path, -1 anything else.
int GitErrorCode(const ProgramResult& result);

} // namespace kz::vcs
