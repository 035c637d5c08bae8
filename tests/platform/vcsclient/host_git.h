#pragma once

// The host's git and the registry, as the source-control suites read them beside the IDE.

#include "platform/vcsclient/runner/program_runner.h"
#include "support/path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kz::test {

// A host program with its arguments, in the folder. A folder that is no repository yet does not find the one it
// lies in.
inline vcs::ProgramResult RunInFolder(const std::wstring& folder, std::vector<std::string> arguments)
{
    return vcs::RunProgram(
        {std::move(arguments), folder, {}, {{"GIT_CEILING_DIRECTORIES", vcs::HostPath(FolderOf(FullPath(folder)))}}});
}

// git with the arguments, in the folder; expected to succeed. Its output.
inline std::string Git(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "git");
    const auto result = RunInFolder(folder, std::move(arguments));
    EXPECT_TRUE(result.Succeeded()) << result.errors;
    return result.output;
}

// A text value of the current user's; empty when it is missing.
inline std::wstring RegistryText(const std::wstring& key, const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size);
    return buffer;
}

} // namespace kz::test
