// The entry points of the git client library.

#include "platform/vcsclient/git/entry_points.h"
#include "platform/vcsclient/git/repository.h"

#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"

#include <algorithm>
#include <mutex>
#include <regex>
#include <set>

using namespace kz;
using namespace kz::vcs;

struct KZGitRepository : GitRepository {
    using GitRepository::GitRepository;
};

struct KZGitRemote {
    std::string url;
};

namespace {

constexpr int kNotFound = -3;
constexpr int kNothingPulled = -307;

// Handles given out and not yet freed, so that a handle freed twice or never opened is refused.
class Handles {
public:
    void Add(KZGitRepository* repository)
    {
        const std::lock_guard lock(m_mutex);
        m_open.insert(repository);
    }
    bool Remove(KZGitRepository* repository)
    {
        const std::lock_guard lock(m_mutex);
        return m_open.erase(repository) == 1;
    }
    bool Has(KZGitRepository* repository)
    {
        const std::lock_guard lock(m_mutex);
        return m_open.contains(repository);
    }
    std::set<KZGitRepository*> TakeAll()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_open, {});
    }

private:
    std::mutex m_mutex;
    std::set<KZGitRepository*> m_open;
};

Handles& OpenHandles()
{
    static Handles handles;
    return handles;
}

KZGitRepository* Valid(KZGitRepository* repository)
{
    return repository && OpenHandles().Has(repository) ? repository : nullptr;
}

std::wstring WidePath(const char* path)
{
    std::wstring wide = FromUtf8(path ? path : "");
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide.empty() ? wide : FullPath(wide);
}

// The paths of an array, relative to the root; nothing when one of them lies outside the working copy.
std::optional<std::vector<std::string>> RelativePaths(const GitRepository& repository, char** paths, int count)
{
    std::vector<std::string> relative;
    if (count < 0 || (count > 0 && !paths))
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        auto path = repository.Relative(paths[i]);
        if (!path)
            return std::nullopt;
        relative.push_back(path->empty() ? "." : *path);
    }
    return relative;
}

// Git keeps files only: a listed folder would bring in every file below it, listed or not.
std::vector<std::string> FilesOnly(const GitRepository& repository, const std::vector<std::string>& paths)
{
    std::vector<std::string> files;
    for (const auto& path : paths)
        if (path != "." && !FolderExists(repository.Absolute(path)))
            files.push_back(path);
    return files;
}

// For the commands that read their paths from standard input.
std::string PathInput(const std::vector<std::string>& paths)
{
    std::string input;
    for (const auto& path : paths)
        input.append(path).push_back('\0');
    return input;
}

void CopyOut(char* buffer, int size, std::string_view text)
{
    if (!buffer || size <= 0)
        return;
    const size_t length = std::min<size_t>(text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = '\0';
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

int Outcome(const ProgramResult& result)
{
    return result.Succeeded() ? 0 : GitErrorCode(result);
}

// The last "what: n% (done/total)" of git's progress lines.
std::pair<int, int> LastProgress(const std::string& errors, const char* what)
{
    const std::regex pattern(std::string(what) + R"(:\s+\d+% \((\d+)/(\d+)\))");
    std::pair<int, int> counts{0, 0};
    for (std::sregex_iterator match(errors.begin(), errors.end(), pattern), end; match != end; ++match)
        counts = {std::stoi((*match)[1]), std::stoi((*match)[2])};
    return counts;
}

void ReportFiles(const GitRepository& repository, const std::vector<std::string>& paths, KZGitFileCallback callback,
                 void* context)
{
    if (!callback)
        return;
    for (const auto& path : paths)
        callback(ToUtf8(repository.Absolute(path == "." ? std::string() : path)).c_str(), context);
}

std::vector<std::string> NulSeparated(const std::string& output)
{
    std::vector<std::string> items;
    for (size_t start = 0; start < output.size();) {
        const size_t end = std::min(output.find('\0', start), output.size());
        if (end > start)
            items.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool IsBelow(const std::string& path, const std::string& folder)
{
    return folder.empty() || folder == "." || path == folder || path.starts_with(folder + "/");
}

class StatusList final : public KZGitStatusList {
public:
    void KZ_CALL Unused() override {}
    int KZ_CALL Count() override { return static_cast<int>(m_items.size()); }
    const char* KZ_CALL Item(int index) override
    {
        return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].c_str() : nullptr;
    }
    void Set(std::vector<std::string> items) { m_items = std::move(items); }

private:
    std::vector<std::string> m_items;
};

// Merges the server's branch into the working copy, and tells what it changed.
int PullRepository(GitRepository& repository, GitRepository::PullRound& round)
{
    const std::string branch = repository.CurrentBranch();
    const auto fetched = repository.Run({"fetch", "-q", "origin", "refs/heads/" + branch}, {}, true);
    if (!fetched.Succeeded())
        return GitErrorCode(fetched);
    const auto head = repository.Run({"rev-parse", "-q", "--verify", "HEAD"});
    const std::string before = head.Succeeded() ? FirstLine(head.output) : std::string();
    round = {std::chrono::steady_clock::now(), {}, {}};
    if (!before.empty() && repository.Run({"merge-base", "--is-ancestor", "FETCH_HEAD", "HEAD"}).Succeeded())
        return 0;
    const auto merged = before.empty() ? repository.Run({"reset", "-q", "--hard", "FETCH_HEAD"})
                                       : repository.Run({"merge", "-q", "--no-edit", "--no-stat", "FETCH_HEAD"});
    repository.ForgetStatus();
    for (const auto& [path, flags] : repository.Status())
        if (flags & KZGIT_CONFLICTED)
            round.conflicted.insert(path);
    if (!merged.Succeeded() && round.conflicted.empty())
        return GitErrorCode(merged);
    std::vector<std::string> changed;
    if (before.empty()) {
        changed = NulSeparated(repository.Run({"ls-files", "-z"}).output);
    } else {
        changed = NulSeparated(repository.Run({"diff", "--name-only", "-z", before, "HEAD"}).output);
        changed.insert(changed.end(), round.conflicted.begin(), round.conflicted.end());
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    round.changed = std::move(changed);
    return 0;
}

// The sign-on that a server last accepted, so that a clone of it needs none of its own.
struct KnownServer {
    std::mutex mutex;
    std::string url;
    GitCredentials credentials;
};

KnownServer& LastServer()
{
    static KnownServer server;
    return server;
}

} // namespace

extern "C" {

int libgit_int()
{
    const auto result = RunGit({TempFolder(), {"--version"}});
    return result.Succeeded() ? 0 : -1;
}

int libgit_shutdown()
{
    for (auto* repository : OpenHandles().TakeAll())
        delete repository;
    return 0;
}

int repository_open(KZGitRepository** repository, const char* path)
{
    if (!repository)
        return -1;
    const std::wstring folder = WidePath(path);
    if (folder.empty() || !IsRepositoryRoot(folder))
        return kNotFound;
    auto* opened = new KZGitRepository(folder);
    if (!opened->Run({"rev-parse", "--git-dir"}).Succeeded()) {
        delete opened;
        return kNotFound;
    }
    OpenHandles().Add(opened);
    *repository = opened;
    return 0;
}

int repository_close(KZGitRepository* repository)
{
    if (repository && OpenHandles().Remove(repository))
        delete repository;
    return 0;
}

int repository_free(KZGitRepository* repository)
{
    return repository_close(repository);
}

int create_local_repo(KZGitRepository** repository, const char* path)
{
    if (!repository)
        return -1;
    const std::wstring folder = WidePath(path);
    if (folder.empty() || (!FolderExists(folder) && !CreateFolder(folder)))
        return -1;
    if (!IsRepositoryRoot(folder)) {
        const auto created = RunGit({folder, {"init", "-q"}});
        if (!created.Succeeded())
            return GitErrorCode(created);
    }
    auto* opened = new KZGitRepository(folder);
    const auto configured = opened->Run({"config", "core.autocrlf", "false"});
    if (!configured.Succeeded()) {
        delete opened;
        return GitErrorCode(configured);
    }
    OpenHandles().Add(opened);
    *repository = opened;
    return 0;
}

int remote_connect(KZGitRemote** remote, const char* url, const char* user, const char* password)
{
    if (!remote || !url || !*url)
        return -302;
    const GitCredentials credentials{user ? user : "", password ? password : "", CredentialHost(url)};
    GitCall call{TempFolder(), {"ls-remote", "-q", "--heads", "--", HostUrl(url)}, {}, &credentials};
    const auto result = RunGit(call);
    *remote = new KZGitRemote{url};
    if (result.Succeeded()) {
        auto& server = LastServer();
        const std::lock_guard lock(server.mutex);
        server.url = url;
        server.credentials = credentials;
    }
    return Outcome(result);
}

int remote_free(KZGitRemote* remote)
{
    delete remote;
    return 0;
}

int clone(KZGitRepository** repository, const char* url, const char* folder, KZGitProgressCallback progress,
          void* context)
{
    if (!repository || !url || !*url)
        return -302;
    const std::wstring target = WidePath(folder);
    if (target.empty())
        return -1;
    const std::wstring parent = FolderOf(target);
    if (!FolderExists(parent) && !CreateFolder(parent))
        return -1;
    GitCredentials credentials;
    {
        auto& server = LastServer();
        const std::lock_guard lock(server.mutex);
        if (server.url == url)
            credentials = server.credentials;
    }
    const auto result =
        RunGit({parent, {"clone", "--progress", "--", HostUrl(url), HostPath(target)}, {}, &credentials});
    if (!result.Succeeded())
        return GitErrorCode(result);
    if (progress) {
        const auto [done, total] = LastProgress(result.errors, "Receiving objects");
        progress(done, total, context);
    }
    auto* opened = new KZGitRepository(target);
    opened->Run({"config", "core.autocrlf", "false"});
    opened->SetServer(url, credentials.user, credentials.password);
    OpenHandles().Add(opened);
    *repository = opened;
    return 0;
}

namespace {

// The files into the index as they stand in the working copy, each reported.
int StageFiles(KZGitRepository* repository, const std::vector<std::string>& relative, KZGitFileCallback callback,
               void* context)
{
    if (relative.empty())
        return 0;
    const auto result =
        repository->Run({"add", "-A", "--pathspec-from-file=-", "--pathspec-file-nul"}, PathInput(relative));
    repository->ForgetStatus();
    if (!result.Succeeded())
        return GitErrorCode(result);
    ReportFiles(*repository, relative, callback, context);
    return 0;
}

} // namespace

int add(KZGitRepository* repository, char** paths, int count, KZGitFileCallback callback, void* context)
{
    if (!Valid(repository))
        return -1;
    const auto listed = RelativePaths(*repository, paths, count);
    if (!listed)
        return kNotFound;
    return StageFiles(repository, FilesOnly(*repository, *listed), callback, context);
}

int commit(KZGitRepository* repository, char** paths, int count, const char* message, KZGitFileCallback callback,
           void* context)
{
    if (!Valid(repository))
        return -1;
    const auto listed = RelativePaths(*repository, paths, count);
    if (!listed)
        return kNotFound;
    const auto relative = std::optional(FilesOnly(*repository, *listed));
    std::vector<std::string> arguments = {"commit", "-q", "--allow-empty-message", "-m", message ? message : ""};
    std::string input;
    // A merge is committed whole, as git requires; the listed files are staged into it first.
    if (repository->MergePending()) {
        if (!relative->empty()) {
            const auto staged =
                repository->Run({"add", "-A", "--pathspec-from-file=-", "--pathspec-file-nul"}, PathInput(*relative));
            if (!staged.Succeeded())
                return GitErrorCode(staged);
        }
    } else if (relative->empty()) {
        // Without files named, git would commit whatever the index holds: changes staged earlier that the caller
        // did not name (a folder stands for no file here). Nothing named, nothing committed.
        return -1;
    } else {
        arguments.insert(arguments.end(), {"--pathspec-from-file=-", "--pathspec-file-nul"});
        input = PathInput(*relative);
    }
    const auto result = repository->Run(arguments, input);
    repository->ForgetStatus();
    if (!result.Succeeded())
        return GitErrorCode(result);
    ReportFiles(*repository, *relative, callback, context);
    return 0;
}

int savesignatureconfig(KZGitRepository* repository, const char* author, const char* email)
{
    if (!Valid(repository))
        return -1;
    for (const auto& [key, value] : {std::pair{"user.name", author}, std::pair{"user.email", email}}) {
        const auto result =
            value && *value ? repository->Run({"config", key, value}) : repository->Run({"config", "--unset-all", key});
        // Unsetting a value that was never set is not a failure.
        if (!result.Succeeded() && !(result.started && result.exitCode == 5 && !(value && *value)))
            return GitErrorCode(result);
    }
    return 0;
}

int getsignatureconfig(KZGitRepository* repository, char* author, int authorSize, char* email, int emailSize)
{
    if (!Valid(repository))
        return -1;
    const auto name = repository->Run({"config", "--get", "user.name"});
    const auto address = repository->Run({"config", "--get", "user.email"});
    if (!name.Succeeded() && !address.Succeeded())
        return kNotFound;
    CopyOut(author, authorSize, name.Succeeded() ? FirstLine(name.output) : std::string());
    CopyOut(email, emailSize, address.Succeeded() ? FirstLine(address.output) : std::string());
    return 0;
}

int status_select(KZGitRepository* repository, char** paths, int count, uint32_t* status)
{
    if (!Valid(repository) || count != 1 || !paths || !status)
        return -1;
    const auto relative = repository->Relative(paths[0]);
    if (!relative)
        return kNotFound;
    const StatusMap map = repository->Status();
    const uint32_t flags = StatusOf(map, *relative);
    if (!flags) {
        const std::wstring path = repository->Absolute(*relative);
        if (!FileExists(path) && !FolderExists(path))
            return kNotFound;
    }
    *status = flags;
    return 0;
}

void status_refresh(KZGitRepository* repository)
{
    if (Valid(repository))
        repository->ForgetStatus();
}

KZGitStatusList* CreateStatusListObject()
{
    return new StatusList;
}

int status_list(KZGitRepository* repository, char** paths, int count, int, KZGitStatusList* list)
{
    if (!Valid(repository) || count != 1 || !paths || !list)
        return -1;
    const auto folder = repository->Relative(paths[0]);
    if (!folder)
        return kNotFound;
    repository->ForgetStatus();
    std::vector<std::string> items;
    for (const auto& [path, flags] : repository->Status())
        if (IsBelow(path, *folder))
            items.push_back(ToUtf8(repository->Absolute(path)));
    static_cast<StatusList*>(list)->Set(std::move(items));
    return 0;
}

int DestoryStatusListObject(KZGitStatusList* list)
{
    delete static_cast<StatusList*>(list);
    return 0;
}

int push(KZGitRepository* repository, const char* remote, KZGitProgressCallback progress, void* context)
{
    if (!Valid(repository))
        return -1;
    auto server = repository->ServerSettings();
    std::string target = remote && *remote ? remote : server.url;
    if (target.empty())
        target = "origin";
    // The server named becomes the one that pulls fetch from.
    if (target != "origin" && target != server.url) {
        if (!repository->Run({"remote", "set-url", "origin", HostUrl(target)}).Succeeded())
            repository->Run({"remote", "add", "origin", HostUrl(target)});
        repository->SetServer(target, server.credentials.user, server.credentials.password);
    }
    const std::string branch = repository->CurrentBranch();
    const auto result = repository->Run({"push", "--progress", "origin", "HEAD:refs/heads/" + branch}, {}, true);
    if (!result.Succeeded())
        return GitErrorCode(result);
    repository->Run({"branch", "-q", "--set-upstream-to=origin/" + branch});
    if (progress) {
        const auto [done, total] = LastProgress(result.errors, "Writing objects");
        progress(done, total, context);
    }
    return 0;
}

int begin_pull(KZGitRepository* repository)
{
    if (!Valid(repository))
        return -1;
    repository->ForgetPull();
    return 0;
}

int pull(KZGitRepository* repository, char** paths, int count, KZGitPullCallback callback, void* context)
{
    if (!Valid(repository) || count != 1 || !paths)
        return -1;
    const auto folder = repository->Relative(paths[0]);
    if (!folder)
        return kNotFound;
    auto round = repository->RecentPull();
    if (!round) {
        GitRepository::PullRound fresh;
        if (const int failed = PullRepository(*repository, fresh))
            return failed;
        round = std::move(fresh);
    }
    round->time = std::chrono::steady_clock::now();
    repository->RememberPull(*round);
    std::vector<std::string> touched;
    for (const auto& path : round->changed)
        if (IsBelow(path, *folder))
            touched.push_back(path);
    if (touched.empty())
        return kNothingPulled;
    if (callback) {
        const int total = static_cast<int>(touched.size());
        for (int i = 0; i < total; ++i) {
            const std::string& path = touched[static_cast<size_t>(i)];
            const int status = round->conflicted.contains(path) ? static_cast<int>(KZGIT_CONFLICTED) : 0;
            callback(ToUtf8(repository->Absolute(path)).c_str(), i + 1, total, status, context);
        }
    }
    return 0;
}

int revert(KZGitRepository* repository, char** paths, int count, KZGitPullCallback callback, void* context)
{
    if (!Valid(repository) || count != 1 || !paths)
        return -1;
    const auto folder = repository->Relative(paths[0]);
    if (!folder)
        return kNotFound;
    repository->ForgetStatus();
    std::vector<std::pair<std::string, uint32_t>> changed;
    for (const auto& [path, flags] : repository->Status())
        if (IsBelow(path, *folder))
            changed.emplace_back(path, flags);
    std::string known, added;
    for (const auto& [path, flags] : changed) {
        // A file that the last commit lacks is taken out of the index and left as it is.
        if (flags & (KZGIT_WORKING_NEW | KZGIT_INDEX_NEW))
            added.append(path).push_back('\0');
        else
            known.append(path).push_back('\0');
    }
    if (!known.empty()) {
        const auto restored = repository->Run({"restore", "-q", "--source=HEAD", "--staged", "--worktree",
                                               "--pathspec-from-file=-", "--pathspec-file-nul"},
                                              known);
        if (!restored.Succeeded()) {
            repository->ForgetStatus();
            return GitErrorCode(restored);
        }
    }
    if (!added.empty()) {
        const auto unstaged = repository->Run(
            {"rm", "-q", "--cached", "--ignore-unmatch", "-r", "--pathspec-from-file=-", "--pathspec-file-nul"}, added);
        if (!unstaged.Succeeded()) {
            repository->ForgetStatus();
            return GitErrorCode(unstaged);
        }
    }
    repository->ForgetStatus();
    if (callback) {
        const int total = static_cast<int>(changed.size());
        for (int i = 0; i < total; ++i) {
            const auto& [path, flags] = changed[static_cast<size_t>(i)];
            callback(ToUtf8(repository->Absolute(path)).c_str(), i + 1, total, static_cast<int>(flags), context);
        }
    }
    return 0;
}

int resolve(KZGitRepository* repository, char** paths, int count, KZGitFileCallback callback, void* context)
{
    if (!Valid(repository) || count != 1 || !paths)
        return -1;
    const auto folder = repository->Relative(paths[0]);
    if (!folder)
        return kNotFound;
    if (*folder != "." && !folder->empty() && !FolderExists(repository->Absolute(*folder)))
        return add(repository, paths, count, callback, context);
    // A folder is resolved as a whole: every file below it that is in conflict, and nothing else.
    std::vector<std::string> conflicted;
    for (const auto& [path, flags] : repository->Status())
        if ((flags & KZGIT_CONFLICTED) && IsBelow(path, *folder))
            conflicted.push_back(path);
    return StageFiles(repository, conflicted, callback, context);
}

int git_remove(KZGitRepository* repository, char** paths, int count, int keepFiles, KZGitFileCallback callback,
               void* context)
{
    if (!Valid(repository) || count != 1 || !paths)
        return -1;
    const auto relative = RelativePaths(*repository, paths, count);
    if (!relative)
        return kNotFound;
    std::vector<std::string> arguments = {"rm", "-q", "-r", "-f", "--ignore-unmatch"};
    if (keepFiles)
        arguments.push_back("--cached");
    arguments.insert(arguments.end(), {"--pathspec-from-file=-", "--pathspec-file-nul"});
    const auto result = repository->Run(arguments, PathInput(*relative));
    repository->ForgetStatus();
    if (!result.Succeeded())
        return GitErrorCode(result);
    // A file that git does not know yet is not removed by it: it goes from the working copy all the same.
    if (!keepFiles)
        for (const auto& path : FilesOnly(*repository, *relative))
            if (const std::wstring file = repository->Absolute(path); FileExists(file) && !DeleteFileW(file.c_str()))
                return -1;
    ReportFiles(*repository, *relative, callback, context);
    return 0;
}

int setproxy(KZGitRepository* repository, const char* server, const char* port, const char*, const char*)
{
    if (!Valid(repository))
        return -1;
    // Proxy credentials are not handed to git: they would stand in its settings in the clear.
    repository->SetProxy(server && *server ? std::string("http://") + server + ":" + (port ? port : "80") : "");
    return 0;
}

int setserverinfo(KZGitRepository* repository, const char* url, const char* user, const char* password)
{
    if (!Valid(repository))
        return -1;
    const std::string address = url ? url : "";
    if (!address.empty()) {
        if (!repository->Run({"remote", "set-url", "origin", HostUrl(address)}).Succeeded()) {
            const auto added = repository->Run({"remote", "add", "origin", HostUrl(address)});
            if (!added.Succeeded())
                return GitErrorCode(added);
        }
    }
    repository->SetServer(address, user ? user : "", password ? password : "");
    return 0;
}

int getserverinfo(KZGitRepository* repository, char* url, int urlSize, char* user, int userSize, char* password,
                  int passwordSize)
{
    if (!Valid(repository))
        return -1;
    auto server = repository->ServerSettings();
    if (server.url.empty()) {
        const auto result = repository->Run({"remote", "get-url", "origin"});
        if (!result.Succeeded())
            return kNotFound;
        server.url = WindowsUrl(FirstLine(result.output));
    }
    CopyOut(url, urlSize, server.url);
    CopyOut(user, userSize, server.credentials.user);
    CopyOut(password, passwordSize, server.credentials.password);
    return 0;
}

int IsNeedRevert(uint32_t status)
{
    return (status & ~static_cast<uint32_t>(KZGIT_UNREADABLE)) != 0 ? 1 : 0;
}

int IsNeedMergeCommit(KZGitRepository* repository, char* message)
{
    if (!Valid(repository) || !repository->MergePending())
        return 0;
    std::string text;
    LoadFile(JoinPath(repository->Root(), L".git\\MERGE_MSG"), text);
    CopyOut(message, KZGIT_TEXT_SIZE, FirstLine(text));
    return 1;
}

int GetBaseTempFilePath(KZGitRepository* repository, const char* path, char* buffer, int size)
{
    if (!Valid(repository))
        return -1;
    const auto relative = repository->Relative(path);
    if (!relative || relative->empty())
        return kNotFound;
    const auto base = repository->Run({"show", "HEAD:" + *relative});
    if (!base.Succeeded())
        return GitErrorCode(base);
    const std::wstring name = FromUtf8(*relative);
    const std::wstring file = TempFolder() + L"kzgit_base_" + std::to_wstring(GetCurrentProcessId()) + L"_"
                              + FileNameOf(std::wstring(name.begin(), name.end()));
    if (FAILED(SaveFile(file, base.output)))
        return -1;
    CopyOut(buffer, size, ToUtf8(file));
    return 0;
}

int GetBaseFileVision(KZGitRepository* repository, const char* path, char* buffer, int size)
{
    if (!Valid(repository))
        return -1;
    const auto relative = repository->Relative(path);
    if (!relative)
        return kNotFound;
    const auto result = repository->Run({"log", "-1", "--format=%h", "--", relative->empty() ? "." : *relative});
    if (!result.Succeeded())
        return GitErrorCode(result);
    CopyOut(buffer, size, FirstLine(result.output));
    return 0;
}

int IsCanShowDiff(KZGitRepository* repository, const char* path)
{
    if (!Valid(repository))
        return 0;
    const auto relative = repository->Relative(path);
    return relative && !relative->empty() && repository->Run({"cat-file", "-e", "HEAD:" + *relative}).Succeeded();
}

int IsCanShowLog(KZGitRepository* repository, const char* path)
{
    if (!Valid(repository))
        return 0;
    const auto relative = repository->Relative(path);
    if (!relative)
        return 0;
    const auto result = repository->Run({"log", "-1", "--format=%h", "--", relative->empty() ? "." : *relative});
    return result.Succeeded() && !result.output.empty();
}

void cancel_operations()
{
    CancelRunningPrograms();
}

void cancel_thread_operations(unsigned long thread)
{
    CancelProgramsOfThread(thread);
}

} // extern "C"
