#pragma once

// An open working copy of the git client: its root, its server settings for this run of the program, and the
// status of its files, read once and shared by every question asked soon after.

#include "platform/vcsclient/git/git_program.h"
#include "platform/vcsclient/git/status_snapshot.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kz::vcs {

class GitRepository {
public:
    explicit GitRepository(std::wstring root) : m_root(std::move(root)) {}

    const std::wstring& Root() const { return m_root; }

    // The path below the root with forward slashes ("" for the root itself), or nothing for a path outside it.
    std::optional<std::string> Relative(const char* path) const;
    std::wstring Absolute(const std::string& relative) const;

    ProgramResult Run(std::vector<std::string> arguments, std::string input = {}, bool withServer = false);

    // The status of the files, from the last run of the status command when it is recent.
    StatusMap Status();
    void ForgetStatus();

    std::string CurrentBranch();
    bool MergePending() const;

    struct Server {
        std::string url;
        GitCredentials credentials;
        std::string proxy;
    };
    Server ServerSettings();
    void SetServer(const std::string& url, const std::string& user, const std::string& password);
    void SetProxy(std::string proxy);

    // A pull brings the whole repository up to date at once; the pulls of the other paths of one command are
    // answered from what it changed.
    struct PullRound {
        std::chrono::steady_clock::time_point time;
        std::vector<std::string> changed;
        std::set<std::string> conflicted;
    };
    std::optional<PullRound> RecentPull();
    void RememberPull(PullRound round);
    // The next pull merges again: a new command begins.
    void ForgetPull();

private:
    std::wstring m_root;
    std::mutex m_mutex;
    std::optional<StatusMap> m_status;
    std::chrono::steady_clock::time_point m_statusTime;
    uint64_t m_statusGeneration = 0;
    Server m_server;
    std::optional<PullRound> m_pull;
};

bool IsRepositoryRoot(const std::wstring& folder);

} // namespace kz::vcs
