// The entry points of the Subversion client library.

#include "platform/vcsclient/svn/entry_points.h"
#include "platform/vcsclient/svn/svn_program.h"

#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <regex>

using namespace kz;
using namespace kz::vcs;

namespace {

using namespace std::chrono_literals;

// Questions asked within this time of a status run share its answer.
constexpr auto kStatusLifetime = 1500ms;

struct StatusSnapshot {
    // Keyed by the path relative to the working copy's root, which is how the entry points look an
    // entry up.
    SvnStatusMap map;
    // Taken when the program has answered, so the lifetime counts from the answer. The steady
    // clock keeps a change of the system time from stretching or cutting it.
    std::chrono::steady_clock::time_point time;
};

// One client: the credentials and proxy it was given, and the status of the working copies it was asked about.
class Client {
public:
    // Copies the proxy options under the lock and leaves the credentials null. The caller must
    // point them at an object that lives until RunSvn has returned.
    SvnCall Call(const std::wstring& folder, std::vector<std::string> arguments) const
    {
        const std::lock_guard lock(m_mutex);
        SvnCall call{folder, std::move(arguments), nullptr, m_proxy};
        return call;
    }
    // Copies what it needs under the lock and runs the program without it, so a slow server does
    // not block other threads that use this client. Commands that stay in the working copy pass
    // withServer as false and run with empty credentials.
    ProgramResult Run(const std::wstring& folder, std::vector<std::string> arguments, bool withServer = true)
    {
        SvnCall call = Call(folder, std::move(arguments));
        SvnCredentials credentials;
        if (withServer) {
            const std::lock_guard lock(m_mutex);
            credentials = m_credentials;
        }
        call.credentials = &credentials;
        const auto result = RunSvn(call);
        // Clears this run's own copy of the password; m_credentials keeps its own for the next
        // run. The size is in bytes: with two-byte characters, 8 characters are 16 bytes.
        SecureZeroMemory(credentials.password.data(), credentials.password.size() * sizeof(wchar_t));
        return result;
    }

    // Gives the status of the whole working copy, whichever path the caller is interested in, so
    // that a series of questions about single files costs one run. A failed run gives an empty map
    // and is not kept, so the next question runs the program again.
    SvnStatusMap Status(const std::wstring& root)
    {
        uint64_t generation = 0;
        {
            const std::lock_guard lock(m_mutex);
            // The key is in lower case because Windows paths differing only in case name the same
            // folder.
            const auto found = m_status.find(ToLower(root));
            // A snapshot 1499 ms old still answers; at 1500 ms the program runs again.
            if (found != m_status.end() && std::chrono::steady_clock::now() - found->second.time < kStatusLifetime)
                return found->second.map;
            // Read in the same locked section as the lookup, before the program starts, so that
            // any ForgetStatus from here on shows as a different number below.
            generation = m_generation;
        }
        // With -v svn lists unchanged files too. Without it they would have no entry, and
        // GetWcStatus would take them for unversioned.
        const auto result = Run(root, {"status", "--xml", "-v", "--ignore-externals"}, false);
        if (!result.Succeeded())
            return {};
        SvnStatusMap map = ParseSvnStatus(result.output);
        const std::lock_guard lock(m_mutex);
        // A change made while the status ran makes its answer too old to keep.
        if (generation == m_generation)
            m_status[ToLower(root)] = {map, std::chrono::steady_clock::now()};
        // The asker gets this answer even when it was not kept.
        return map;
    }
    // Clearing the map is not enough: a status run in progress would store its old answer
    // afterwards. If that run read generation 4, the step to 5 here makes its comparison fail.
    void ForgetStatus()
    {
        const std::lock_guard lock(m_mutex);
        m_status.clear();
        ++m_generation;
    }

    // Address and credentials change under one lock, so Server never returns the address of one
    // call with the user of another.
    void SetServer(std::wstring url, std::wstring user, std::wstring password)
    {
        const std::lock_guard lock(m_mutex);
        m_url = std::move(url);
        m_credentials = {std::move(user), std::move(password)};
    }
    std::pair<std::wstring, SvnCredentials> Server() const
    {
        const std::lock_guard lock(m_mutex);
        return {m_url, m_credentials};
    }
    // Holds for the runs that start afterwards, since Call copies the options. An empty list takes
    // the proxy away.
    void SetProxy(std::vector<std::string> options)
    {
        const std::lock_guard lock(m_mutex);
        m_proxy = std::move(options);
    }

private:
    // Not recursive: a method must release it before it calls another that locks, as Run does with
    // Call. It is mutable because the const methods lock too.
    mutable std::mutex m_mutex;
    // One snapshot for each working copy root, in lower case.
    std::map<std::wstring, StatusSnapshot> m_status;
    // Counts the calls of ForgetStatus; Status compares it before and after its run.
    uint64_t m_generation = 0;
    std::wstring m_url;
    SvnCredentials m_credentials;
    std::vector<std::string> m_proxy;
};

// Guards the table of clients only; what is inside a client is guarded by that client's own mutex.
std::mutex g_clientsMutex;
// Owns the clients. Every other Client pointer in this code is borrowed and ends with UnInit of
// its handle.
std::map<KZSvnClient, std::unique_ptr<Client>> g_clients;
// Starts at 1 because Init returns 0 for failure. It counts on after UnInit, so a new client does
// not get the number of an ended one.
std::atomic<KZSvnClient> g_nextClient{1};

// Gives null for an unknown or ended handle; the entry points check for it before they use the
// client.
Client* Find(KZSvnClient handle)
{
    const std::lock_guard lock(g_clientsMutex);
    const auto found = g_clients.find(handle);
    return found == g_clients.end() ? nullptr : found->second.get();
}

// Brings a caller's path to one form, so that WorkingCopyRoot and RelativeTo get full paths with
// backslashes. Null and empty both give an empty text.
std::wstring WidePath(const wchar_t* path)
{
    if (!path || !*path)
        return {};
    std::wstring text = path;
    std::replace(text.begin(), text.end(), L'/', L'\\');
    return FullPath(text);
}

// The working copy of the paths and each path relative to it; nothing when one lies outside it.
struct Targets {
    std::wstring root;
    // UTF-8, in the order of the caller's paths. An empty entry is read below as the root itself.
    std::vector<std::string> relative;
};

// The first path decides the working copy and all the others must lie in it. It is all or nothing:
// with C:\wc\a.txt and D:\other\b.txt no target is returned, so no program runs for a part of the
// list.
std::optional<Targets> TargetsOf(const wchar_t** paths, int count)
{
    if (count <= 0 || !paths || !paths[0])
        return std::nullopt;
    Targets targets;
    targets.root = WorkingCopyRoot(WidePath(paths[0]));
    if (targets.root.empty())
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        // A null entry in the list fails the whole call, like a path outside the root.
        auto relative = paths[i] ? RelativeTo(targets.root, WidePath(paths[i])) : std::nullopt;
        if (!relative)
            return std::nullopt;
        targets.relative.push_back(*relative);
    }
    return targets;
}

// A client and the paths of one working copy that a call acts on; nothing for an unknown client or a path outside
// every working copy.
struct Bound {
    Client* client;
    Targets targets;
};

// A result holds a client that was found and at least one relative path, so callers may read
// relative[0] without a check. Nothing distinguishes an unknown client from a bad path; callers
// that report the two differently call Find first.
std::optional<Bound> Bind(KZSvnClient handle, const wchar_t** paths, int count)
{
    Client* client = Find(handle);
    auto targets = client ? TargetsOf(paths, count) : std::nullopt;
    if (!targets)
        return std::nullopt;
    return Bound{client, std::move(*targets)};
}

// A null path is refused by TargetsOf, so callers need not test it.
std::optional<Bound> Bind(KZSvnClient handle, const wchar_t* path)
{
    const wchar_t* paths[] = {path};
    return Bind(handle, paths, 1);
}

std::vector<std::string> PathArguments(const std::vector<std::string>& relative)
{
    // Ends the options, so that a file whose name begins with a dash is read as a path.
    std::vector<std::string> arguments = {"--"};
    for (const auto& path : relative)
        arguments.push_back(PathArgument(path));
    return arguments;
}

// The paths have to come last: PathArguments starts with the mark that ends the options, and an
// option after it would be taken for a path.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

int Outcome(const ProgramResult& result)
{
    return result.Succeeded() ? 0 : SvnErrorCode(result);
}

// Turns a path as svn writes it into a Windows path: with the root C:\wc, "src/a.txt" becomes
// C:\wc\src\a.txt. Both "" and "." mean the root.
std::wstring Absolute(const std::wstring& root, const std::string& relative)
{
    std::wstring wide = FromUtf8(relative);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide.empty() || wide == L"." ? root : JoinPath(root, wide);
}

// Looks at the disk at the moment of the notification: 2 for a folder, 1 for anything else, also
// for a path that is no longer there.
int NodeKind(const std::wstring& path)
{
    return FolderExists(path) ? 2 : 1;
}

using NotifyRules = std::vector<std::pair<std::regex, int>>;

// Turns the program's report lines, such as "A    path" or "Sending   path", into notifications.
void Notify(const std::wstring& root, const std::string& output, const NotifyRules& rules, KZSvnNotify notify,
            void* context)
{
    if (!notify)
        return;
    // The program has ended by now, so the notifications come together after the work and not
    // while it goes on.
    for (const auto& line : Split(FromUtf8(output), L'\n')) {
        const std::string text = ToUtf8(std::wstring(Trim(line)));
        // The first rule that fits the whole line wins, so the order of the rules matters. A line
        // that fits none, such as "Updated to revision 12.", is passed over.
        for (const auto& [pattern, action] : rules) {
            std::smatch match;
            if (!std::regex_match(text, match, pattern))
                continue;
            // A pattern without a group has a match of size 1 and reports an empty path, as the
            // line about committing the transaction does.
            const std::wstring path = match.size() > 1 ? Absolute(root, match[1]) : std::wstring();
            // The path's text lives only during the callback; a receiver that needs it longer must
            // copy it.
            notify(path.c_str(), NodeKind(path), action, context);
            break;
        }
    }
}

// "Sending        src/a.txt" yields src/a.txt as modified. The patterns are compiled once, on the
// first call, and shared by all clients.
const NotifyRules& CommitRules()
{
    static const NotifyRules rules = {
        {std::regex(R"(Sending\s+(.+))"), KZSVN_NOTIFY_COMMIT_MODIFIED},
        {std::regex(R"(Adding(?: \(bin\))?\s+(.+))"), KZSVN_NOTIFY_COMMIT_ADDED},
        {std::regex(R"(Deleting\s+(.+))"), KZSVN_NOTIFY_COMMIT_DELETED},
        {std::regex(R"(Replacing\s+(.+))"), KZSVN_NOTIFY_COMMIT_REPLACED},
        {std::regex(R"(Committing transaction.*)"), KZSVN_NOTIFY_COMMIT_FINALIZING},
    };
    return rules;
}

// svn writes its letters in four columns, then blanks and the path. In "U    src/a.txt" the U is
// followed by three blank columns, at least one blank, and src/a.txt. G, a merge with local
// changes, counts as an update like U.
const NotifyRules& UpdateRules()
{
    static const NotifyRules rules = {
        {std::regex(R"(A[ ADUCGE]{3}\s+(.+))"), KZSVN_NOTIFY_UPDATE_ADD},
        {std::regex(R"(D[ ADUCGE]{3}\s+(.+))"), KZSVN_NOTIFY_UPDATE_DELETE},
        {std::regex(R"([UG][ ADUCGE]{3}\s+(.+))"), KZSVN_NOTIFY_UPDATE_UPDATE},
        {std::regex(R"(C[ ADUCGE]{3}\s+(.+))"), KZSVN_NOTIFY_CONFLICTED},
        {std::regex(R"([ ]C[ ADUCGE]{2}\s+(.+))"), KZSVN_NOTIFY_CONFLICTED},
    };
    return rules;
}

// Runs a command that changes the paths: the status known of them is forgotten, and what the program reports having
// done is notified. Its output is handed back through `output` when one is given.
int Change(const Bound& bound, std::vector<std::string> arguments, const NotifyRules& rules, KZSvnNotify notify,
           void* context, bool withServer = true, std::string* output = nullptr)
{
    const auto result = bound.client->Run(
        bound.targets.root, With(std::move(arguments), PathArguments(bound.targets.relative)), withServer);
    // Done before the result is looked at, because a failed command may have changed some of the
    // paths, and before the notifications, so that a receiver asking for the status gets a new
    // one.
    bound.client->ForgetStatus();
    // After a failure nothing is notified and the output is left untouched.
    if (!result.Succeeded())
        return SvnErrorCode(result);
    Notify(bound.targets.root, result.output, rules, notify, context);
    if (output)
        *output = result.output;
    return 0;
}

// Runs a command that only reads what the working copy knows of the paths.
ProgramResult Read(const Bound& bound, std::vector<std::string> arguments)
{
    // Runs without credentials and keeps the status snapshot, so it fits only commands that
    // neither ask the server nor change the working copy.
    return bound.client->Run(bound.targets.root, With(std::move(arguments), PathArguments(bound.targets.relative)),
                             false);
}

std::string FirstLine(const std::string& text)
{
    // Cuts at a carriage return as well as a line feed; text without either comes back whole.
    return text.substr(0, text.find_first_of("\r\n"));
}

// A repository on this machine as its callers name it, by its Windows path: svn names it by the host's.
std::string CallerUrl(const std::string& url)
{
    // Decodes the percent signs first, because WindowsUrl is to find a path with its real
    // characters: "my%20repo" becomes "my repo".
    std::string decoded;
    for (size_t i = 0; i < url.size(); ++i) {
        // Both digits must exist and be hexadecimal. A "%4" at the end of the text, or a "%zz", is
        // copied as it stands.
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            decoded += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += url[i];
        }
    }
    std::string path = WindowsUrl(decoded);
    // Not the address of a local repository: the original is returned, since the decoded one would
    // have lost its escapes.
    if (path == decoded)
        return url;
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file:///" + path;
}

void CopyOut(wchar_t* buffer, int size, const std::wstring& text)
{
    // A caller that does not want a value may pass a null buffer or a size of 0.
    if (buffer && size > 0)
        CopyText(buffer, static_cast<size_t>(size), text);
}

// Created by CreateStatusListObject, filled by WalkStatus and deleted by DestoryStatusListObject.
// The list owns its texts: a pointer from Item holds until the list is filled again or deleted.
class StatusList final : public KZSvnStatusList {
public:
    void KZ_CALL Unused() override {}
    int KZ_CALL Count() override { return static_cast<int>(m_items.size()); }
    const wchar_t* KZ_CALL Item(int index) override
    {
        // The range is tested before the cast, which would turn a negative index into a huge one.
        return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].c_str() : nullptr;
    }
    void Set(std::vector<std::wstring> items) { m_items = std::move(items); }

private:
    std::vector<std::wstring> m_items;
};

class Proxy final : public KZSvnProxy {
public:
    explicit Proxy(Client* client) : m_client(client) {}
    void KZ_CALL Unused0() override {}
    void KZ_CALL Unused1() override {}
    void KZ_CALL Unused2() override {}
    // The proxy's password would stand in the program's arguments, so it is not used.
    uint8_t KZ_CALL Set(const wchar_t* server, int port, const wchar_t*, const wchar_t*, int use) override
    {
        if (!m_client)
            return 0;
        // Switching the proxy off, or naming no server, clears the options and counts as success.
        if (!use || !server || !*server) {
            m_client->SetProxy({});
            return 1;
        }
        m_client->SetProxy(ProxyOptions(server, port));
        return 1;
    }

private:
    // Borrowed, and null when the handle was unknown; Set then returns 0. The object must not be
    // used after UnInit of its client.
    Client* m_client;
};

bool IsChanged(int32_t kind)
{
    // Any kind not named here counts as changed, so unversioned and missing files are included.
    return kind != KZSVN_NORMAL && kind != KZSVN_NONE && kind != KZSVN_IGNORED && kind != KZSVN_EXTERNAL;
}

bool IsBelow(const std::string& path, const std::string& folder)
{
    // The added slash keeps "src2/a.txt" from counting as below "src". An empty folder is the
    // working copy's root, which holds every path.
    return folder.empty() || path == folder || path.starts_with(folder + "/");
}

} // namespace

namespace {

// Takes or gives back the locks of the paths. svn names each file it locked by its name alone: the name is matched to
// the path asked for.
int ChangeLocks(KZSvnClient handle, const wchar_t** paths, int count, std::vector<std::string> arguments,
                const char* reported, int done, int failed, KZSvnLockNotify notify, void* context)
{
    // Tested apart from Bind, so that an unknown client gives -1 and a bad path 160005. An empty
    // list is a success for which no program runs.
    if (!Find(handle))
        return -1;
    if (count == 0)
        return 0;
    const auto bound = Bind(handle, paths, count);
    if (!bound)
        return 160005;
    const Targets* targets = &bound->targets;
    // Runs with the credentials, because the locks are kept by the repository.
    const auto result = bound->client->Run(targets->root, With(std::move(arguments), PathArguments(targets->relative)));
    bound->client->ForgetStatus();
    // Done whether or not the run succeeded: some of the paths may have been changed while others
    // were refused, and each is reported for itself.
    if (notify) {
        // The pattern's first group has to be the file name that svn reports.
        const std::regex pattern(reported);
        for (const auto& line : Split(FromUtf8(result.output), L'\n')) {
            const std::string text = ToUtf8(std::wstring(Trim(line)));
            std::smatch match;
            if (!std::regex_match(text, match, pattern))
                continue;
            std::string relative = match[1];
            // Asked for "src/a.txt", a reported "a.txt" becomes "src/a.txt" again. The slash in
            // the comparison keeps "a.txt" from fitting "src/data.txt".
            for (const auto& asked : targets->relative)
                if (asked == relative || asked.ends_with("/" + relative))
                    relative = asked;
            const std::wstring path = Absolute(targets->root, relative);
            notify(path.c_str(), NodeKind(path), done, 0, context);
        }
    }
    // A path that could not be changed is only warned about, with its reason: the error number of its own line.
    const int code = SvnErrorCode(result);
    // -1 stands for no error number found. A run that ended well but wrote a warning with a number
    // therefore still returns that number.
    if (!result.Succeeded() || code != -1) {
        if (notify)
            for (const auto& path : targets->relative)
                if (const size_t at = result.errors.find(path); at != std::string::npos) {
                    // Cuts out the line that names the path, from the line feed before it to the
                    // one after it; the first and the last line may lack one.
                    const size_t begin = result.errors.rfind('\n', at);
                    const size_t end = result.errors.find('\n', at);
                    ProgramResult own{.started = true};
                    own.errors = result.errors.substr(begin == std::string::npos ? 0 : begin + 1,
                                                      end == std::string::npos ? std::string::npos : end - begin - 1);
                    // Read from this line alone, since the code of the whole output may belong to
                    // another path. When the line has no number, the code of the whole run is
                    // given instead.
                    const int error = SvnErrorCode(own);
                    notify(Absolute(targets->root, path).c_str(), 1, failed, error == -1 ? code : error, context);
                }
        return code;
    }
    return 0;
}

} // namespace

extern "C" {

KZSvnClient Init()
{
    // Proves that svn can be started before a handle is given out. The folder only has to exist;
    // no working copy is needed.
    if (!RunProgram({{"svn", "--version", "--quiet"}, TempFolder()}).Succeeded())
        return 0;
    const KZSvnClient handle = g_nextClient++;
    const std::lock_guard lock(g_clientsMutex);
    g_clients[handle] = std::make_unique<Client>();
    return handle;
}

// Destroys the client with its credentials and snapshots. A second call for the same handle
// returns -1.
int UnInit(KZSvnClient client)
{
    const std::lock_guard lock(g_clientsMutex);
    return g_clients.erase(client) == 1 ? 0 : -1;
}

int List(KZSvnClient handle, const wchar_t* url, const wchar_t* user, const wchar_t* password)
{
    Client* client = Find(handle);
    if (!client || !url)
        return -1;
    // The credentials given here are used for this run only; those stored by SetServerInfo are
    // neither used nor changed.
    const SvnCredentials credentials{user ? user : L"", password ? password : L""};
    // With the depth "empty" svn answers for the address itself and not for its content, so the
    // check is quick even for a large repository.
    SvnCall call = client->Call(TempFolder(), {"list", "--depth", "empty", "--", HostUrl(ToUtf8(url))});
    call.credentials = &credentials;
    return Outcome(RunSvn(call));
}

int CheckOut(KZSvnClient handle, const wchar_t* url, const wchar_t* folder, KZSvnNotify notify, void* context)
{
    Client* client = Find(handle);
    const std::wstring target = WidePath(folder);
    if (!client || !url || target.empty())
        return -1;
    // svn is started in the parent folder, which must therefore exist first; the target itself is
    // created by the checkout.
    const std::wstring parent = FolderOf(target);
    if (!FolderExists(parent) && !CreateFolder(parent))
        return 720183;
    // The target is given by its last part only, so svn reports paths relative to the parent, as
    // Notify expects. For D:\work\site the line "A    site/a.txt" becomes D:\work\site\a.txt.
    const auto result = client->Run(parent, {"checkout", "--", HostUrl(ToUtf8(url)), ToUtf8(FileNameOf(target))});
    if (!result.Succeeded())
        return SvnErrorCode(result);
    Notify(parent, result.output, UpdateRules(), notify, context);
    client->ForgetStatus();
    return 0;
}

// Creates the folder in the repository directly, which is a commit and so takes a message. Missing
// folders above it are created too. No working copy changes, so the status is kept.
int MkDir(KZSvnClient handle, const wchar_t* url, const wchar_t* message)
{
    Client* client = Find(handle);
    if (!client || !url)
        return -1;
    return Outcome(client->Run(
        TempFolder(), {"mkdir", "--parents", "-m", ToUtf8(message ? message : L""), "--", HostUrl(ToUtf8(url))}));
}

// Works without the server, and nothing reaches the repository before a commit. Unversioned
// folders above a path are added with it, and a path that is already versioned is no error.
int Add(KZSvnClient handle, const wchar_t** paths, int count, KZSvnNotify notify, void* context)
{
    if (!Find(handle))
        return -1;
    if (count == 0)
        return 0;
    const auto bound = Bind(handle, paths, count);
    if (!bound)
        return 160005;
    static const NotifyRules rules = {{std::regex(R"(A(?: \(bin\))?\s+(.+))"), KZSVN_NOTIFY_ADD}};
    // A folder on the list is added alone: the files in it are added only when they are listed too.
    return Change(*bound, {"add", "--depth", "empty", "--parents", "--force"}, rules, notify, context, false);
}

int Commit(KZSvnClient handle, const wchar_t** paths, int count, const wchar_t* message, int keepLocks,
           KZSvnNotify notify, void* context)
{
    if (!Find(handle))
        return -1;
    if (count == 0)
        return 0;
    const auto bound = Bind(handle, paths, count);
    if (!bound)
        return 160005;
    // Each listed path is committed alone: a change below a listed folder stays out unless it is
    // listed itself.
    std::vector<std::string> arguments = {"commit", "--depth", "empty", "-m", ToUtf8(message ? message : L"")};
    if (keepLocks)
        arguments.push_back("--no-unlock");
    if (const int code = Change(*bound, std::move(arguments), CommitRules(), notify, context); code != 0 || keepLocks)
        return code;
    Client* client = bound->client;
    const Targets* targets = &bound->targets;
    // svn gives back only the locks of the files it sent: an unchanged file's lock is given back as well.
    std::vector<std::string> locked;
    // Change has just dropped the snapshot, so this shows the locks that are left after the
    // commit.
    const SvnStatusMap map = client->Status(targets->root);
    for (const auto& path : targets->relative)
        if (const auto found = map.find(path); found != map.end() && found->second.lockedHere)
            locked.push_back(path);
    // svn unlock needs at least one path, so it is not run without any.
    if (locked.empty())
        return 0;
    const auto unlocked = client->Run(targets->root, With({"unlock"}, PathArguments(locked)));
    client->ForgetStatus();
    // An error from here concerns the unlocking; the commit itself is already done.
    return unlocked.Succeeded() ? 0 : SvnErrorCode(unlocked);
}

int GetWcStatus(KZSvnClient handle, const wchar_t* path, int32_t* status)
{
    const auto bound = status ? Bind(handle, path) : std::nullopt;
    if (!bound)
        return 155007;
    const Targets* target = &bound->targets;
    const SvnStatusMap map = bound->client->Status(target->root);
    // An entry is missing, for example, for a file inside an unversioned folder, as svn lists only
    // the folder. What is on the disk then decides between unversioned and none.
    const auto found = map.find(target->relative[0]);
    if (found != map.end())
        *status = found->second.kind;
    else
        *status = FileExists(Absolute(target->root, target->relative[0])) ? KZSVN_UNVERSIONED : KZSVN_NONE;
    return 0;
}

int Delete(KZSvnClient handle, const wchar_t* path, KZSvnNotify notify, void* context)
{
    const auto bound = Bind(handle, path);
    // An empty relative path is the working copy's root, which must not be deleted.
    if (!bound || bound->targets.relative[0].empty())
        return 160005;
    // --force also deletes files that have local changes or are unversioned. The repository learns
    // of it at the next commit.
    const int code = Change(*bound, {"delete", "--force"}, {}, nullptr, nullptr, false);
    // Notified here and not through rules. The kind is fixed at 1, since the path is gone from the
    // disk and cannot be asked.
    if (code == 0 && notify)
        notify(Absolute(bound->targets.root, bound->targets.relative[0]).c_str(), 1, KZSVN_NOTIFY_DELETE, context);
    return code;
}

// Returns 1 when the sign-on was found and 0 otherwise, not an error code as most of its
// neighbours do.
int ReadAuthData(KZSvnClient handle, const wchar_t* url, wchar_t* user, int* userSize, wchar_t* password,
                 int* passwordSize)
{
    Client* client = Find(handle);
    if (!client || !url || !userSize || !passwordSize)
        return 0;
    const auto [known, credentials] = client->Server();
    // The stored sign-on is given only for addresses that begin with the one it was stored for,
    // without regard to case.
    if (credentials.user.empty() || !StartsWithNoCase(url, known))
        return 0;
    // On entry the sizes are the room in the buffers, on return the lengths of the texts. The
    // copies must come first, before the sizes are overwritten.
    CopyOut(user, *userSize, credentials.user);
    CopyOut(password, *passwordSize, credentials.password);
    *userSize = static_cast<int>(credentials.user.size());
    *passwordSize = static_cast<int>(credentials.password.size());
    return 1;
}

KZSvnStatusList* CreateStatusListObject()
{
    // Belongs to the caller, who gives it back to DestoryStatusListObject.
    return new StatusList;
}

int WalkStatus(KZSvnClient handle, const wchar_t* folder, int, KZSvnStatusList* list)
{
    const auto bound = list ? Bind(handle, folder) : std::nullopt;
    if (!bound)
        return 155007;
    const Targets* target = &bound->targets;
    // A walk always asks svn anew. The snapshot it leaves then serves the questions about single
    // files that follow it.
    bound->client->ForgetStatus();
    std::vector<std::wstring> items;
    for (const auto& [path, entry] : bound->client->Status(target->root))
        if (IsBelow(path, target->relative[0]) && IsChanged(entry.kind))
            items.push_back(Absolute(target->root, path));
    // The list must come from CreateStatusListObject, as the cast is not checked. Its former items
    // are replaced.
    static_cast<StatusList*>(list)->Set(std::move(items));
    return 0;
}

int DestoryStatusListObject(KZSvnStatusList* list)
{
    delete static_cast<StatusList*>(list);
    return 0;
}

int Update(KZSvnClient handle, const wchar_t* path, KZSvnNotify notify, void* context)
{
    const auto bound = Bind(handle, path);
    if (!bound)
        return 155007;
    std::string output;
    // "postpone" leaves conflicts marked in the working copy, to be settled later through Resolve,
    // instead of asking about them.
    if (const int code =
            Change(*bound, {"update", "--accept", "postpone"}, UpdateRules(), notify, context, true, &output))
        return code;
    // Searches the untrimmed output, where the four columns still stand in place. "U    a.txt"
    // fits; "Updated to revision 7." does not, as its second letter is no status letter.
    static const std::regex changed(R"((^|\n)[ADUCG ][ADUCGE ]{3}\s+\S)");
    // Nothing came: the caller has nothing more to do.
    return std::regex_search(output, changed) ? 0 : -2;
}

int Revert(KZSvnClient handle, const wchar_t** paths, int count, KZSvnNotify notify, void* context)
{
    // An empty list is refused here with 160005, unlike in Add and Commit.
    const auto bound = Bind(handle, paths, count);
    if (!bound)
        return 160005;
    static const NotifyRules rules = {{std::regex(R"(Reverted '(.+)')"), KZSVN_NOTIFY_REVERT},
                                      {std::regex(R"(Failed to revert '(.+)'.*)"), KZSVN_NOTIFY_FAILED_REVERT}};
    // With the depth "empty" a listed folder is reverted alone, and changes to the files in it
    // stay.
    return Change(*bound, {"revert", "--depth", "empty"}, rules, notify, context, false);
}

int Resolve(KZSvnClient handle, const wchar_t* path, KZSvnNotify notify, void* context)
{
    const auto bound = Bind(handle, path);
    if (!bound)
        return 160005;
    // Two wordings of the same report; either leads to the same notification.
    static const NotifyRules rules = {
        {std::regex(R"(Resolved conflicted state of '(.+)')"), KZSVN_NOTIFY_RESOLVED},
        {std::regex(R"((?:Merge|Tree|Property) conflicts? (?:in|at) '(.+)' marked as resolved\.)"),
         KZSVN_NOTIFY_RESOLVED}};
    // "working" takes the file as it now stands on the disk as the solution, so the conflict must
    // have been edited out before.
    return Change(*bound, {"resolve", "--accept", "working", "--depth", "empty"}, rules, notify, context, false);
}

KZSvnProxy* CreateProxyObject(KZSvnClient handle)
{
    // An unknown handle still gives an object, whose Set then returns 0.
    return new Proxy(Find(handle));
}

int DestroyProxyObject(KZSvnProxy* proxy)
{
    delete static_cast<Proxy*>(proxy);
    return 0;
}

int SetServerInfo(KZSvnClient handle, const wchar_t* url, const wchar_t* user, const wchar_t* password, const wchar_t*)
{
    Client* client = Find(handle);
    if (!client)
        return -1;
    // Only stores the values, and nothing is checked with the server; List does that. Null is
    // stored as an empty text.
    client->SetServer(url ? url : L"", user ? user : L"", password ? password : L"");
    return 0;
}

int GetServerInfo(KZSvnClient handle, const wchar_t* path, wchar_t* url, int urlSize, wchar_t* user, int userSize,
                  wchar_t* password, int passwordSize)
{
    const auto bound = Bind(handle, path);
    if (!bound)
        return 155007;
    // The address comes from the working copy's own data, so the server need not be reachable.
    const auto result = Read(*bound, {"info", "--show-item", "url"});
    if (!result.Succeeded())
        return SvnErrorCode(result);
    const auto [known, credentials] = bound->client->Server();
    // The address is that of the path asked for; user and password are those stored by
    // SetServerInfo.
    CopyOut(url, urlSize, FromUtf8(CallerUrl(FirstLine(result.output))));
    CopyOut(user, userSize, credentials.user);
    CopyOut(password, passwordSize, credentials.password);
    return 0;
}

int IsFileSuffixExistByUrl(KZSvnClient handle, const wchar_t* url, const wchar_t* suffix, int recurse, int* found)
{
    Client* client = Find(handle);
    if (!client || !url || !suffix || !found)
        return -1;
    std::vector<std::string> arguments = {"list"};
    if (recurse)
        arguments.push_back("-R");
    arguments.insert(arguments.end(), {"--", HostUrl(ToUtf8(url))});
    const auto result = client->Run(TempFolder(), arguments);
    if (!result.Succeeded())
        return SvnErrorCode(result);
    *found = 0;
    // svn ends the names of folders with a slash, so a folder called "old.txt" does not count for
    // the suffix ".txt".
    for (const auto& line : Split(FromUtf8(result.output), L'\n'))
        if (EndsWithNoCase(Trim(line), suffix))
            *found = 1;
    return 0;
}

int IsNeedUpgrade(KZSvnClient handle, const wchar_t* folder, uint8_t* needed)
{
    Client* client = Find(handle);
    if (!client || !needed || !folder)
        return -1;
    // Asks the folder itself and does not go through Bind. The @ after the dot is an empty peg
    // revision.
    const auto result = client->Run(WidePath(folder), {"info", "--show-item", "kind", "--", ".@"}, false);
    const int code = Outcome(result);
    *needed = code == 155036 ? 1 : 0;
    // 155036 is the answer "yes" here and not a failure, so it is returned as 0. Any other error
    // is passed on, with needed set to 0.
    return code == 155036 ? 0 : code;
}

// The five numbers are accepted but have no effect: it is always a plain cleanup.
int Clear(KZSvnClient handle, const wchar_t* folder, int, int, int, int, int)
{
    Client* client = Find(handle);
    if (!client || !folder)
        return -1;
    return Outcome(client->Run(WidePath(folder), {"cleanup"}, false));
}

// Needs no client and runs nothing. Kinds not listed, such as unversioned or normal, give 0.
int IsStatusCanRevert(KZSvnClient, int32_t status)
{
    switch (status) {
    case KZSVN_ADDED:
    case KZSVN_MISSING:
    case KZSVN_DELETED:
    case KZSVN_REPLACED:
    case KZSVN_MODIFIED:
    case KZSVN_MERGED:
    case KZSVN_CONFLICTED: return 1;
    default: return 0;
    }
}

int Lock(KZSvnClient handle, const wchar_t** paths, int count, const wchar_t* message, int steal,
         KZSvnLockNotify notify, void* context)
{
    std::vector<std::string> arguments = {"lock", "-m", ToUtf8(message ? message : L"")};
    // Takes the lock over from another user or working copy that holds it.
    if (steal)
        arguments.push_back("--force");
    return ChangeLocks(handle, paths, count, std::move(arguments), R"('(.+)' locked by user .*)", KZSVN_NOTIFY_LOCKED,
                       KZSVN_NOTIFY_FAILED_LOCK, notify, context);
}

int UnLock(KZSvnClient handle, const wchar_t** paths, int count, int breakLock, KZSvnLockNotify notify, void* context)
{
    std::vector<std::string> arguments = {"unlock"};
    // Gives back a lock even when this working copy does not hold its token.
    if (breakLock)
        arguments.push_back("--force");
    return ChangeLocks(handle, paths, count, std::move(arguments), R"('(.+)' unlocked\.)", KZSVN_NOTIFY_UNLOCKED,
                       KZSVN_NOTIFY_FAILED_UNLOCK, notify, context);
}

int GetLockInfo(KZSvnClient handle, const wchar_t* path, uint8_t* canLock, uint8_t* lockedHere, wchar_t* owner,
                int ownerSize, wchar_t* comment, int commentSize)
{
    const auto bound = canLock && lockedHere ? Bind(handle, path) : std::nullopt;
    if (!bound)
        return 155007;
    const Targets* target = &bound->targets;
    const SvnStatusMap map = bound->client->Status(target->root);
    const auto found = map.find(target->relative[0]);
    // An added file is not in the repository yet, so there is nothing there to lock.
    const bool versioned = found != map.end() && found->second.kind != KZSVN_UNVERSIONED
                           && found->second.kind != KZSVN_ADDED && found->second.kind != KZSVN_IGNORED;
    // Only files can be locked, not folders. A file whose lock is already held here cannot be
    // locked again, so lockedHere has to be set before canLock.
    const bool file = FileExists(Absolute(target->root, target->relative[0]));
    *lockedHere = found != map.end() && found->second.lockedHere ? 1 : 0;
    *canLock = versioned && file && !*lockedHere ? 1 : 0;
    // Emptied, so that a caller does not read what its buffers held before.
    CopyOut(owner, ownerSize, L"");
    CopyOut(comment, commentSize, L"");
    return 0;
}

namespace {

// The repository's lock of the file: held by another working copy when this one has no token for it.
bool LockedElsewhere(const std::string& xml)
{
    // Searches the text of a status of one path. svn writes the repository's side in its own
    // element, and only when it has something to say.
    const size_t repository = xml.find("<repos-status");
    const size_t end = xml.find("</repos-status>", repository);
    if (repository == std::string::npos || end == std::string::npos)
        return false;
    const size_t lock = xml.find("<lock>", repository);
    const size_t here = xml.find("<wc-status");
    const bool heldHere = here != std::string::npos && xml.find("<lock>", here) < xml.find("</wc-status>", here);
    // A lock that is not found has the position npos, the largest value, so the comparison with
    // the end is false. The same holds for heldHere. A lock at 340 in an element ending at 500
    // counts, unless the working copy's part has one too.
    return lock < end && !heldHere;
}

} // namespace

int GetEditState(KZSvnClient handle, const wchar_t* path, int32_t* state)
{
    const auto bound = state ? Bind(handle, path) : std::nullopt;
    if (!bound || bound->targets.relative[0].empty())
        return 155007;
    *state = KZSVN_EDIT_FREE;
    const Targets& target = bound->targets;
    // The repository is asked with the working copy's sign-on; unreachable, only the working copy's own state counts.
    const auto repository =
        bound->client->Run(target.root, With({"status", "--xml", "-u"}, PathArguments(target.relative)));
    if (repository.Succeeded() && LockedElsewhere(repository.output)) {
        *state = KZSVN_EDIT_LOCKED_ELSEWHERE;
        return 0;
    }
    // Reached when the repository shows no lock from elsewhere, or did not answer.
    const SvnStatusMap map = bound->client->Status(target.root);
    const auto found = map.find(target.relative[0]);
    // These can be edited at once: a file locked here, or one that the repository does not have
    // yet.
    if (found == map.end() || found->second.lockedHere || found->second.kind == KZSVN_UNVERSIONED
        || found->second.kind == KZSVN_ADDED)
        return 0;
    // svn keeps a file with this property read-only until it is locked. Only its presence counts,
    // so any first line that is not empty will do.
    const auto needsLock = Read(*bound, {"propget", "svn:needs-lock"});
    if (needsLock.Succeeded() && !FirstLine(needsLock.output).empty())
        *state = KZSVN_EDIT_NEEDS_LOCK;
    return 0;
}

int GetBaseFilePath(KZSvnClient handle, const wchar_t* path, int, wchar_t* buffer, int size)
{
    const auto bound = Bind(handle, path);
    if (!bound || bound->targets.relative[0].empty())
        return 155007;
    const Targets* target = &bound->targets;
    // BASE is the unchanged text that the working copy keeps, so this needs no server.
    const auto result = Read(*bound, {"cat", "-r", "BASE"});
    if (!result.Succeeded())
        return SvnErrorCode(result);
    // For a.txt in the process 4120 the name is kzsvn_base_4120_a.txt: processes do not overwrite
    // each other's files, and the extension stays at the end.
    const std::wstring file = TempFolder() + L"kzsvn_base_" + std::to_wstring(GetCurrentProcessId()) + L"_"
                              + FileNameOf(Absolute(target->root, target->relative[0]));
    if (FAILED(SaveFile(file, result.output)))
        return -1;
    // A size of 0 means a buffer of KZSVN_TEXT_SIZE characters, which the caller must then really
    // have.
    CopyOut(buffer, size ? size : KZSVN_TEXT_SIZE, file);
    return 0;
}

// Returns 1 or 0. The file must still be on the disk; an unchanged one is allowed as well.
int IsCanShowDiff(KZSvnClient handle, const wchar_t* path)
{
    int32_t status = 0;
    return GetWcStatus(handle, path, &status) == 0 && FileExists(WidePath(path))
           && (status == KZSVN_MODIFIED || status == KZSVN_CONFLICTED || status == KZSVN_MERGED
               || status == KZSVN_NORMAL);
}

int GetBaseRevision(KZSvnClient handle, const wchar_t* path, int32_t* revision)
{
    const auto bound = revision ? Bind(handle, path) : std::nullopt;
    if (!bound)
        return 155007;
    // The number is followed by a line end, at which atoi stops.
    const auto result = Read(*bound, {"info", "--show-item", "revision"});
    if (!result.Succeeded())
        return SvnErrorCode(result);
    *revision = atoi(result.output.c_str());
    return 0;
}

// Missing and deleted files pass, because the repository still has their history.
int IsCanShowLog(KZSvnClient handle, const wchar_t* path)
{
    int32_t status = 0;
    return GetWcStatus(handle, path, &status) == 0 && status != KZSVN_UNVERSIONED && status != KZSVN_NONE
           && status != KZSVN_ADDED && status != KZSVN_IGNORED;
}

// Takes no handle: it ends the running programs of all clients.
void CancelOperations()
{
    CancelRunningPrograms();
}

void CancelThreadOperations(unsigned long thread)
{
    CancelProgramsOfThread(thread);
}

} // extern "C"
