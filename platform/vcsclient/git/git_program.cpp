/*
 * Builds a git command line and its environment from a GitCall, hands both to RunProgram, and
 * sorts the error text of a failed run into a result code. RunGit and GitErrorCode depend on each
 * other: the C locale that RunGit sets keeps git's messages in the English that GitErrorCode
 * searches for. CredentialHost supplies the name that the credential helper compares with the host
 * git asks about.
 */
#include "platform/vcsclient/git/git_program.h"

#include "support/encoding.h"
#include "support/path.h"

#include <algorithm>
#include <cctype>

namespace kz::vcs {
namespace {

// The helper reads the names of variables, never their values: the values reach git through its environment. It
// answers only for the server they belong to, never for a host that a redirection or another remote names.
constexpr char kCredentialHelper[] =
    "credential.helper=!f() { test \"$1\" = get || exit 0; h=; "
    "while read -r l && test -n \"$l\"; do case \"$l\" in host=*) h=\"${l#host=}\";; esac; done; "
    "test -n \"$h\" && test \"$(printf %s \"$h\" | tr A-Z a-z)\" = \"$KZ_GIT_HOST\" || exit 0; "
    "echo username=\"$KZ_GIT_USER\"; echo password=\"$KZ_GIT_SECRET\"; }; f";

// The phrases must be given in lower case, since the text alone is lowered before the search.
bool Mentions(const std::string& text, std::initializer_list<const char*> phrases)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](const char* phrase) { return lower.find(phrase) != std::string::npos; });
}

} // namespace

ProgramResult RunGit(const GitCall& call)
{
    ProgramRun run;
    run.folder = call.folder;
    run.input = call.input;
    // Settings given with -c hold for this one run and override the configuration files. The empty
    // credential.helper clears the helpers configured there.
    run.arguments = {"git",
                     "-c",
                     "core.autocrlf=false",
                     "-c",
                     "core.safecrlf=false",
                     "-c",
                     "core.quotepath=off",
                     "-c",
                     "color.ui=false",
                     "-c",
                     "credential.helper="};
    // The helper must follow the empty entry, which would otherwise clear it too. Without a user
    // name no helper is added and, with prompts off, a server that asks for a login makes the run
    // fail.
    if (call.credentials && !call.credentials->user.empty()) {
        run.arguments.insert(run.arguments.end(), {"-c", kCredentialHelper});
        run.environment.emplace_back("KZ_GIT_USER", call.credentials->user);
        run.environment.emplace_back("KZ_GIT_HOST", call.credentials->host);
        // The password travels apart from the other variables, because RunOnHost turns those into
        // arguments of env, where a process list would show them.
        run.secretName = "KZ_GIT_SECRET";
        run.secret = call.credentials->password;
    }
    if (!call.proxy.empty())
        run.arguments.insert(run.arguments.end(), {"-c", "http.proxy=" + call.proxy});
    run.arguments.insert(run.arguments.end(), call.arguments.begin(), call.arguments.end());
    // Literal pathspecs let a file named a[1].txt stand for itself and not for a pattern. The
    // editor : succeeds without doing anything, so a commit or merge that would open one goes on
    // with the prepared message.
    run.environment.insert(run.environment.end(), {{"GIT_TERMINAL_PROMPT", "0"},
                                                   {"GIT_LITERAL_PATHSPECS", "1"},
                                                   {"GIT_EDITOR", ":"},
                                                   {"GIT_MERGE_AUTOEDIT", "no"},
                                                   {"GIT_ASKPASS", ""},
                                                   {"SSH_ASKPASS", ""},
                                                   {"GIT_SSH_COMMAND", "ssh -o BatchMode=yes"},
                                                   // Never a repository above the folder.
                                                   {"GIT_CEILING_DIRECTORIES", HostPath(FolderOf(call.folder))},
                                                   {"LC_ALL", "C"},
                                                   {"LANGUAGE", "C"}});
    return RunProgram(run);
}

std::string CredentialHost(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    std::string host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const size_t at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return host;
}

// Meant for failed runs: the exit code is not looked at, and a success would give -1 as well. The
// first group that matches decides, so their order is part of the result. An ssh error with
// "Permission denied" and then "Could not read from remote repository" gives -301, though the
// second phrase alone gives -302.
int GitErrorCode(const ProgramResult& result)
{
    if (result.cancelled)
        return -303;
    if (!result.started)
        return -1;
    const std::string& text = result.errors;
    if (Mentions(text, {"authentication failed", "could not read username", "could not read password",
                        "terminal prompts disabled", "permission denied", "invalid username or password"}))
        return -301;
    if (Mentions(text, {"does not appear to be a git repository", "repository not found", "could not resolve host",
                        "unable to access", "could not read from remote", "protocol", "no such remote"}))
        return -302;
    if (Mentions(text, {"non-fast-forward", "[rejected]", "fetch first", "failed to push"}))
        return -11;
    if (Mentions(text, {"would be overwritten", "untracked working tree files"}))
        return -13;
    if (Mentions(text, {"index.lock"}))
        return -14;
    if (Mentions(text, {"unmerged", "merging is not possible", "you have not concluded your merge"}))
        return -10;
    if (Mentions(text, {"not a git repository", "did not match any", "does not exist", "bad revision"}))
        return -3;
    return -1;
}

} // namespace kz::vcs
