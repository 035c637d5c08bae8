/*
 * Keeps what the calls on one working copy share, and runs git in its root. Relative turns a
 * caller's path into the form that git and the status map use. The cached status, the server
 * settings and the last pull are guarded by one mutex, which is not held while git runs. Code that
 * changes files has to call ForgetStatus, or Status may answer with a state up to 1.5 seconds old.
 */
#include "platform/vcsclient/git/repository.h"

#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::vcs {
namespace {

using namespace std::chrono_literals;

// Questions asked within this time of a status run share its answer.
constexpr auto kStatusLifetime = 1500ms;
// The pulls of one command follow each other closely.
constexpr auto kPullRoundLifetime = 15s;

} // namespace

// The marker is a folder in an ordinary clone and a file in a linked worktree or a submodule, so
// both count.
bool IsRepositoryRoot(const std::wstring& folder)
{
    const std::wstring marker = JoinPath(folder, L".git");
    return FolderExists(marker) || FileExists(marker);
}

// Nothing means a refused path and an empty string means the root, so callers must keep the two
// apart. With the root C:\work, src/a.txt is completed to C:\work\src\a.txt and comes back as
// src/a.txt.
std::optional<std::string> GitRepository::Relative(const char* path) const
{
    if (!path)
        return std::nullopt;
    std::wstring wide = FromUtf8(path);
    if (wide.empty())
        return std::nullopt;
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    const bool absolute = (wide.size() > 1 && wide[1] == L':') || wide.starts_with(L"\\\\");
    const std::wstring full = FullPath(absolute ? wide : JoinPath(m_root, wide));
    std::wstring root = m_root;
    while (root.size() > 3 && root.back() == L'\\')
        root.pop_back();
    if (EqualsNoCase(full, root) || EqualsNoCase(full, root + L"\\"))
        return std::string();
    // The closing backslash keeps C:\workshop\a.txt from passing as a file below C:\work.
    const std::wstring prefix = root.back() == L'\\' ? root : root + L"\\";
    if (!StartsWithNoCase(full, prefix))
        return std::nullopt;
    std::wstring relative = full.substr(prefix.size());
    while (!relative.empty() && relative.back() == L'\\')
        relative.pop_back();
    for (const auto& step : Split(relative, L'\\'))
        if (step.empty() || step == L"." || step == L".." || EqualsNoCase(step, L".git"))
            return std::nullopt;
    std::replace(relative.begin(), relative.end(), L'\\', L'/');
    return ToUtf8(relative);
}

std::wstring GitRepository::Absolute(const std::string& relative) const
{
    std::wstring wide = FromUtf8(relative);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide.empty() ? m_root : JoinPath(m_root, wide);
}

ProgramResult GitRepository::Run(std::vector<std::string> arguments, std::string input, bool withServer)
{
    GitCall call;
    call.folder = m_root;
    call.arguments = std::move(arguments);
    call.input = std::move(input);
    // Declared outside the branch because the call holds a pointer to its credentials, which must
    // live until RunGit returns.
    Server server;
    if (withServer) {
        server = ServerSettings();
        call.credentials = &server.credentials;
        call.proxy = server.proxy;
    }
    return RunGit(call);
}

// The lock is released while git runs, so two callers at once may each start a run. A failed run
// gives an empty map, which reads as no changes, and is not kept, so the next call asks git again.
StatusMap GitRepository::Status()
{
    uint64_t generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (m_status && std::chrono::steady_clock::now() - m_statusTime < kStatusLifetime)
            return *m_status;
        generation = m_statusGeneration;
    }
    const auto result = Run({"status", "--porcelain=v1", "-z", "--untracked-files=all", "--ignore-submodules"});
    StatusMap map = result.Succeeded() ? ParseStatus(result.output) : StatusMap();
    const std::lock_guard lock(m_mutex);
    // A change made while the status ran makes its answer too old to keep.
    if (result.Succeeded() && generation == m_statusGeneration) {
        m_status = map;
        m_statusTime = std::chrono::steady_clock::now();
    }
    return map;
}

void GitRepository::ForgetStatus()
{
    const std::lock_guard lock(m_mutex);
    m_status.reset();
    // Needed even when nothing is cached: a Status run already under way sees the new number and
    // does not store its answer.
    ++m_statusGeneration;
}

// symbolic-ref names a branch even before its first commit, but fails on a detached HEAD, which
// therefore yields master.
std::string GitRepository::CurrentBranch()
{
    const auto result = Run({"symbolic-ref", "--short", "-q", "HEAD"});
    std::string branch = result.Succeeded() ? result.output : std::string();
    while (!branch.empty() && (branch.back() == '\n' || branch.back() == '\r'))
        branch.pop_back();
    return branch.empty() ? "master" : branch;
}

bool GitRepository::MergePending() const
{
    return FileExists(JoinPath(m_root, L".git\\MERGE_HEAD"));
}

GitRepository::Server GitRepository::ServerSettings()
{
    const std::lock_guard lock(m_mutex);
    return m_server;
}

// The host is derived here so that it stays in step with the address. An address without ://, such
// as a local path, leaves it empty, and the helper then gives out nothing.
void GitRepository::SetServer(const std::string& url, const std::string& user, const std::string& password)
{
    const std::lock_guard lock(m_mutex);
    m_server.url = url;
    m_server.credentials = {user, password, CredentialHost(url)};
}

void GitRepository::SetProxy(std::string proxy)
{
    const std::lock_guard lock(m_mutex);
    m_server.proxy = std::move(proxy);
}

// The age counts from the time that the caller put into the round. An expired round stays stored
// but is no longer returned.
std::optional<GitRepository::PullRound> GitRepository::RecentPull()
{
    const std::lock_guard lock(m_mutex);
    if (m_pull && std::chrono::steady_clock::now() - m_pull->time < kPullRoundLifetime)
        return m_pull;
    return std::nullopt;
}

void GitRepository::ForgetPull()
{
    const std::lock_guard lock(m_mutex);
    m_pull.reset();
}

void GitRepository::RememberPull(PullRound round)
{
    const std::lock_guard lock(m_mutex);
    m_pull = std::move(round);
}

} // namespace kz::vcs
