/*
 * Wraps a git client library that is loaded at run time: an operation looks up its export by name,
 * hands over its text as UTF-8 and turns the library's raw result into a GitResult code or a
 * yes-or-no answer. The operations share one repository handle, m_repository, and m_lastResult,
 * which keeps the raw number behind a plain kGitFailed. OpenRepository, Clone and CreateRepository
 * close the earlier repository before they set a new one. Closing needs the library's own exports,
 * so a repository must be closed before the library is unloaded, as the destructor does.
 */
#include "ide/sourcecontrol/Source/git_client.h"

#include "ide/sourcecontrol/Source/library_manager.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

constexpr wchar_t kLibraryName[] = L"Tovlane2.0.26.dll";

std::string Utf8(const std::wstring& text)
{
    return ToUtf8(text);
}

// A null pointer from the library reads as empty text.
std::wstring Text(const char* bytes)
{
    return FromUtf8(bytes ? bytes : "");
}

} // namespace

Utf8PathArray::Utf8PathArray(const std::vector<std::wstring>& paths)
{
    for (const auto& path : paths)
        m_texts.push_back(ToUtf8(path));
    // The pointers are taken only once all texts are stored: while m_texts grows its strings may
    // move, and a short string keeps its characters inside itself, so an earlier pointer would
    // dangle.
    for (auto& text : m_texts)
        m_pointers.push_back(text.data());
}

// Binds an export at the moment of use. A missing one sets m_lastResult to -1, so even a lookup
// for closing or shutting down can overwrite the result of an earlier call.
template <typename Function>
Function* GitSourceControlClient::Entry(const char* name)
{
    auto* function = FindExport<Function>(m_module, name);
    if (!function)
        m_lastResult = -1;
    return function;
}

GitSourceControlClient::GitSourceControlClient()
{
    Load(JoinPath(InstallFolder(), kLibraryName));
    if (m_loaded)
        ApplyProxy();
}

GitSourceControlClient::~GitSourceControlClient()
{
    CloseRepository();
    Unload();
}

// Loads the library and starts it, which must come before other calls into it. Any start result
// from 0 up counts as loaded. After a failed start m_loaded stays false, but the module is held
// until Unload frees it.
bool GitSourceControlClient::Load(const std::wstring& path)
{
    m_module = LoadLibraryW(path.c_str());
    const auto start = Entry<int()>("libgit_int");
    m_lastResult = start ? start() : -1;
    m_loaded = m_lastResult >= 0;
    // Kept for OpenRepository, which looks in this folder for other versions of the library.
    if (m_loaded)
        m_libraryFolder = FolderOf(ModulePath(m_module));
    return m_loaded;
}

// Shuts the library down only if it was started, then frees it. The repository handle is dropped
// here without being closed, so CloseRepository has to run first, while its exports can still be
// called.
void GitSourceControlClient::Unload()
{
    if (m_loaded)
        if (const auto shutdown = Entry<int()>("libgit_shutdown"))
            shutdown();
    m_loaded = false;
    m_repository = nullptr;
    if (m_module)
        FreeLibrary(std::exchange(m_module, nullptr));
}

// Hands the proxy settings from the library manager to the git library. In the constructor
// m_repository is still null; OpenRepository calls this again after a successful open, with the
// open handle and perhaps with a different library loaded.
void GitSourceControlClient::ApplyProxy()
{
    LibraryManagerInterface<ISccLibraryManagerSelection> selection(1);
    if (!selection)
        return;
    wchar_t server[260] = {}, user[260] = {}, password[260] = {};
    int port = 80, flag = 0;
    if (!selection->QueryProxy(server, 260, &port, user, 260, password, 260, &flag) || !m_loaded)
        return;
    if (const auto set = Entry<gitapi::setproxy>("setproxy"))
        set(m_repository, Utf8(server).c_str(), std::to_string(port).c_str(), Utf8(user).c_str(),
            Utf8(password).c_str());
}

int GitSourceControlClient::VerifyServer(const std::wstring& user, const std::wstring& password,
                                         const std::wstring& url)
{
    const auto connect = Entry<gitapi::remote_connect>("remote_connect");
    if (!connect)
        return -1;
    // The remote serves only to try the connection, so it is given back at once, even after a
    // failure, if the library made one.
    KZGitRemote* remote = nullptr;
    m_lastResult = connect(&remote, Utf8(url).c_str(), Utf8(user).c_str(), Utf8(password).c_str());
    if (remote)
        if (const auto free = Entry<gitapi::remote_free>("remote_free"))
            free(remote);
    // Only two raw results are told apart, so that the user can be pointed to the wrong entry:
    // -301 returns 7 for the credentials and -302 returns 8 for the address.
    switch (m_lastResult) {
    case 0: return kGitOk;
    case -301: return kGitVerifyCredentials;
    case -302: return kGitVerifyUrl;
    default: return kGitFailed;
    }
}

// On success the new clone is the open repository. The caller's context is not used: the callback
// receives this client instead.
int GitSourceControlClient::Clone(const std::wstring& url, const std::wstring& folder, KZGitProgressCallback callback,
                                  void*)
{
    const auto call = Entry<gitapi::clone>("clone");
    if (!call)
        return kGitFailed;
    // Comes after the lookup, so a missing export leaves the open repository as it was.
    CloseRepository();
    m_lastResult = call(&m_repository, Utf8(url).c_str(), Utf8(folder).c_str(), callback, this);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

// Creates the repository, saves the signature, adds the files and commits them, and stops at the
// first step that fails. The signature comes before the commit because a git commit records its
// author. Nothing is undone on failure: what was created stays on disk.
int GitSourceControlClient::CreateRepository(const std::wstring& folder, const std::vector<std::wstring>& files,
                                             const std::wstring& message, const std::wstring& author,
                                             const std::wstring& email, KZGitFileCallback callback, void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto create = Entry<gitapi::create_local_repo>("create_local_repo");
    if (!create)
        return kGitFailed;
    CloseRepository();
    m_lastResult = create(&m_repository, Utf8(folder).c_str());
    if (m_lastResult != 0 || SetSignature(author, email) != 0)
        return kGitFailed;
    if (Add(files, callback, context) != 0)
        return kGitFailed;
    return Commit(files, message, callback, context) == 0 ? kGitOk : kGitFailed;
}

int GitSourceControlClient::SetSignature(const std::wstring& author, const std::wstring& email)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto save = Entry<gitapi::savesignatureconfig>("savesignatureconfig");
    if (!save)
        return kGitFailed;
    m_lastResult = save(m_repository, Utf8(author).c_str(), Utf8(email).c_str());
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

// The two strings change only on success; on failure they keep what the caller put in them.
int GitSourceControlClient::GetSignature(std::wstring& author, std::wstring& email)
{
    const auto get = m_loaded ? Entry<gitapi::getsignatureconfig>("getsignatureconfig") : nullptr;
    if (!get)
        return kGitFailed;
    char name[KZGIT_TEXT_SIZE] = {}, address[KZGIT_TEXT_SIZE] = {};
    m_lastResult = get(m_repository, name, sizeof name, address, sizeof address);
    if (m_lastResult != 0)
        return kGitFailed;
    author = Text(name);
    email = Text(address);
    return kGitOk;
}

int GitSourceControlClient::GetFileStatus(const std::wstring& path, int32_t& status)
{
    if (!m_loaded || !m_repository)
        return kGitClientMissing;
    const auto select = Entry<gitapi::status_select>("status_select");
    if (!select)
        return kGitFailed;
    // The path is passed whole, however long.
    std::string text = Utf8(path);
    // The library takes an array of writable texts, so the converted path is a named local that
    // lives through the call, and its address makes an array of one.
    char* paths[] = {text.data()};
    uint32_t flags = 0;
    m_lastResult = select(m_repository, paths, 1, &flags);
    // The raw result -3 is handed on as a status and not as an error: the caller gets kGitOk with
    // KZGIT_UNREADABLE. On other failures the status is left untouched.
    if (m_lastResult == -3) {
        status = KZGIT_UNREADABLE;
        return kGitOk;
    }
    if (m_lastResult != 0)
        return kGitFailed;
    status = static_cast<int32_t>(flags);
    return kGitOk;
}

// Opens the path with the loaded library and, if that fails, with other versions from the same
// folder. When none can open it the result is kGitVersion, whatever the raw reason was, and no
// library stays loaded: later calls that test m_loaded then answer kGitClientMissing.
int GitSourceControlClient::OpenRepository(const std::wstring& path)
{
    if (!m_loaded)
        return kGitClientMissing;
    CloseRepository();
    const auto open = Entry<gitapi::repository_open>("repository_open");
    m_lastResult = open ? open(&m_repository, Utf8(path).c_str()) : -1;
    if (m_lastResult == 0) {
        ApplyProxy();
        return kGitOk;
    }
    // Saved because the lookups made while closing and unloading may overwrite m_lastResult; it is
    // put back when the search finds nothing.
    const int failure = m_lastResult;
    CloseRepository();
    Unload();
    // Another version of the client beside this one may read the working copy; the search is made once.
    if (m_libraryFolder.empty() || !FolderExists(m_libraryFolder))
        return kGitVersion;
    // A copy, because m_libraryFolder is cleared inside the loop while the folder's name is still
    // needed for the next candidates.
    const std::wstring folder = m_libraryFolder;
    for (const auto& item : ListFolder(folder)) {
        if (item.isFolder || !StartsWithNoCase(item.name, L"Tovlane") || !EndsWithNoCase(item.name, L".dll")
            || item.name == kLibraryName)
            continue;
        m_module = LoadLibraryW(JoinPath(folder, item.name).c_str());
        if (m_module) {
            // The empty folder is what keeps the search from being made again: a later failed open
            // returns at the test above the loop.
            m_libraryFolder.clear();
            const auto start = Entry<int()>("libgit_int");
            // If the start fails, m_loaded stays false and the Unload below frees the module
            // without calling its shutdown.
            if (start && start() == 0) {
                m_loaded = true;
                const auto otherOpen = Entry<gitapi::repository_open>("repository_open");
                // On success the other version stays loaded and serves the later calls too.
                if (otherOpen && otherOpen(&m_repository, Utf8(path).c_str()) == 0) {
                    m_lastResult = 0;
                    ApplyProxy();
                    return kGitOk;
                }
                m_repository = nullptr;
            }
        }
        Unload();
    }
    m_lastResult = failure;
    return kGitVersion;
}

// Does nothing without a library or an open repository, so it can be called repeatedly. The handle
// is first closed, then freed, and cleared last so that it is not used again.
void GitSourceControlClient::CloseRepository()
{
    if (!m_loaded || !m_repository)
        return;
    if (const auto close = Entry<gitapi::repository_close>("repository_close"))
        close(m_repository);
    if (const auto free = Entry<gitapi::repository_free>("repository_free"))
        free(m_repository);
    m_repository = nullptr;
}

int GitSourceControlClient::Push(const std::wstring& remote, KZGitProgressCallback callback, void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto call = Entry<gitapi::push>("push");
    if (!call)
        return kGitFailed;
    m_lastResult = call(m_repository, Utf8(remote).c_str(), callback, context);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

int GitSourceControlClient::Commit(const std::vector<std::wstring>& files, const std::wstring& message,
                                   KZGitFileCallback callback, void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto call = Entry<gitapi::commit>("commit");
    if (!call)
        return kGitFailed;
    // A named local, as the library reads the texts through its pointers during the call. Three
    // files give an array of three pointers; an empty list gives a null pointer and a count of 0.
    Utf8PathArray array(files);
    m_lastResult = call(m_repository, array.Get(), array.Count(), Utf8(message).c_str(), callback, context);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

int GitSourceControlClient::Add(const std::vector<std::wstring>& files, KZGitFileCallback callback, void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto call = Entry<gitapi::add>("add");
    if (!call)
        return kGitFailed;
    Utf8PathArray array(files);
    m_lastResult = call(m_repository, array.Get(), array.Count(), callback, context);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

int GitSourceControlClient::ListStatus(const std::wstring& path,
                                       void (*callback)(const std::wstring& path, void* context), void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto create = Entry<gitapi::CreateStatusListObject>("CreateStatusListObject");
    const auto list = Entry<gitapi::status_list>("status_list");
    const auto destroy = Entry<gitapi::DestoryStatusListObject>("DestoryStatusListObject");
    // All three exports must be there before the list is made, or a list could be created that
    // nothing can destroy.
    if (!create || !list || !destroy)
        return kGitFailed;
    KZGitStatusList* items = create();
    if (!items)
        return kGitFailed;
    Utf8PathArray array({path});
    m_lastResult = list(m_repository, array.Get(), 1, KZGIT_LIST_CHANGED, items);
    // The callback runs while the list still exists, and gets its own converted text for each
    // entry. After a failed call it is not run.
    if (m_lastResult == 0 && callback)
        for (int i = 0; i < items->Count(); ++i)
            callback(Text(items->Item(i)), context);
    destroy(items);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

void GitSourceControlClient::BeginPull()
{
    if (const auto call = m_loaded ? Entry<gitapi::begin_pull>("begin_pull") : nullptr)
        call(m_repository);
}

// Like Clone, gives the callback this client as its context, whereas Revert passes on the caller's
// own.
int GitSourceControlClient::Pull(const std::wstring& path, KZGitPullCallback callback)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto call = Entry<gitapi::pull>("pull");
    if (!call)
        return kGitFailed;
    Utf8PathArray array({path});
    m_lastResult = call(m_repository, array.Get(), 1, callback, this);
    // The raw result -307 is kept apart from a failure: it returns 15, kGitNothingPulled.
    return m_lastResult == 0 ? kGitOk : m_lastResult == -307 ? kGitNothingPulled : kGitFailed;
}

int GitSourceControlClient::Revert(const std::wstring& path, KZGitPullCallback callback, void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto call = Entry<gitapi::revert>("revert");
    if (!call)
        return kGitFailed;
    Utf8PathArray array({path});
    m_lastResult = call(m_repository, array.Get(), 1, callback, context);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

int GitSourceControlClient::Resolve(const std::wstring& path, KZGitFileCallback callback, void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto call = Entry<gitapi::resolve>("resolve");
    if (!call)
        return kGitFailed;
    Utf8PathArray array({path});
    m_lastResult = call(m_repository, array.Get(), 1, callback, context);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

int GitSourceControlClient::Remove(const std::wstring& path, KZGitFileCallback callback, void* context)
{
    if (!m_loaded)
        return kGitClientMissing;
    const auto call = Entry<gitapi::git_remove>("git_remove");
    if (!call)
        return kGitFailed;
    Utf8PathArray array({path});
    m_lastResult = call(m_repository, array.Get(), 1, 0, callback, context);
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

// With a repository already open the path is not used, and the settings go to that repository.
// Otherwise the path is opened or, if that fails, a new repository is created there. It then stays
// open for later calls.
int GitSourceControlClient::SetServerInfo(const std::wstring& path, const std::wstring& url, const std::wstring& user,
                                          const std::wstring& password)
{
    if (!m_loaded)
        return kGitClientMissing;
    if (!m_repository) {
        const auto open = Entry<gitapi::repository_open>("repository_open");
        const auto create = Entry<gitapi::create_local_repo>("create_local_repo");
        if (!open || !create)
            return kGitFailed;
        // The create call runs only when the open call has failed.
        if (open(&m_repository, Utf8(path).c_str()) != 0 && create(&m_repository, Utf8(path).c_str()) != 0) {
            m_repository = nullptr;
            return kGitFailed;
        }
    }
    const auto set = Entry<gitapi::setserverinfo>("setserverinfo");
    if (!set)
        return kGitFailed;
    m_lastResult = set(m_repository, Utf8(url).c_str(), Utf8(user).c_str(), Utf8(password).c_str());
    return m_lastResult == 0 ? kGitOk : kGitFailed;
}

// Returns 1 on success and 0 otherwise, the reverse of the GitResult codes, where 0 is success.
int GitSourceControlClient::GetServerInfo(std::wstring& url, std::wstring& user, std::wstring& password)
{
    if (!m_loaded || !m_repository)
        return 0;
    const auto get = Entry<gitapi::getserverinfo>("getserverinfo");
    if (!get)
        return 0;
    char address[KZGIT_TEXT_SIZE] = {}, name[KZGIT_TEXT_SIZE] = {}, secret[KZGIT_TEXT_SIZE] = {};
    m_lastResult = get(m_repository, address, sizeof address, name, sizeof name, secret, sizeof secret);
    if (m_lastResult != 0)
        return 0;
    url = Text(address);
    user = Text(name);
    password = Text(secret);
    // SecureZeroMemory is not optimized away as a plain clearing of a buffer about to go out of
    // use could be. The caller's string still holds the password.
    SecureZeroMemory(secret, sizeof secret);
    return 1;
}

// A status that cannot be read counts as no need to revert.
int GitSourceControlClient::NeedsRevert(const std::wstring& path)
{
    int32_t status = 0;
    if (GetFileStatus(path, status) != kGitOk)
        return 0;
    const auto needs = Entry<gitapi::IsNeedRevert>("IsNeedRevert");
    return needs && needs(static_cast<uint32_t>(status)) == 1 ? 1 : 0;
}

int GitSourceControlClient::NeedsMergeCommit(std::wstring& message)
{
    // Unload clears m_repository, so this test also covers an unloaded library.
    if (!m_repository)
        return 0;
    const auto needs = Entry<gitapi::IsNeedMergeCommit>("IsNeedMergeCommit");
    char text[KZGIT_TEXT_SIZE] = {};
    if (!needs || needs(m_repository, text) != 1)
        return 0;
    message = Text(text);
    return 1;
}

int GitSourceControlClient::GetBaseTempFile(const std::wstring& path, std::wstring& file)
{
    if (!m_loaded)
        return kGitFailed;
    const auto get = Entry<gitapi::GetBaseTempFilePath>("GetBaseTempFilePath");
    char buffer[KZGIT_TEXT_SIZE] = {};
    if (!get || (m_lastResult = get(m_repository, Utf8(path).c_str(), buffer, sizeof buffer)) != 0)
        return kGitFailed;
    // An empty answer still returns kGitOk but leaves the caller's text as it was, so the caller
    // should clear it first to tell the two apart. GetBaseFileVersion overwrites its text even
    // with an empty one.
    if (const std::wstring text = Text(buffer); !text.empty())
        file = text;
    return kGitOk;
}

int GitSourceControlClient::GetBaseFileVersion(const std::wstring& path, std::wstring& version)
{
    if (!m_loaded)
        return kGitFailed;
    const auto get = Entry<gitapi::GetBaseFileVision>("GetBaseFileVision");
    char buffer[KZGIT_TEXT_SIZE] = {};
    if (!get || (m_lastResult = get(m_repository, Utf8(path).c_str(), buffer, sizeof buffer)) != 0)
        return kGitFailed;
    version = Text(buffer);
    return kGitOk;
}

int GitSourceControlClient::CanShowDiff(const std::wstring& path)
{
    const auto can = m_loaded ? Entry<gitapi::IsCanShowDiff>("IsCanShowDiff") : nullptr;
    // Only the low byte of the library's answer is kept; without a library or its export the
    // answer is 0.
    return can ? static_cast<uint8_t>(can(m_repository, Utf8(path).c_str())) : 0;
}

int GitSourceControlClient::CanShowLog(const std::wstring& path)
{
    const auto can = m_loaded ? Entry<gitapi::IsCanShowLog>("IsCanShowLog") : nullptr;
    return can ? static_cast<uint8_t>(can(m_repository, Utf8(path).c_str())) : 0;
}

void GitSourceControlClient::ForgetStatus()
{
    if (const auto refresh = m_loaded && m_repository ? Entry<gitapi::status_refresh>("status_refresh") : nullptr)
        refresh(m_repository);
}

void GitSourceControlClient::CancelCalls()
{
    // Looked up with FindExport and not with Entry, so that a missing export does not change
    // m_lastResult while another call is still under way.
    if (const auto cancel = FindExport<gitapi::cancel_operations>(m_module, "cancel_operations"))
        cancel();
}

void GitSourceControlClient::CancelCalls(unsigned long thread)
{
    if (const auto cancel = FindExport<gitapi::cancel_thread_operations>(m_module, "cancel_thread_operations"))
        cancel(thread);
}

GitSourceControlClient* GetGitClient()
{
    return GetContextService<GitSourceControlClient>(service::GitClient);
}

// A new client loads the library in its constructor and is registered even when that fails, so a
// pointer that is not null does not mean a usable library: ask IsLoaded.
GitSourceControlClient* EnsureGitClient()
{
    auto* client = GetGitClient();
    if (!client)
        RegisterContextService(service::GitClient, client = new GitSourceControlClient);
    return client;
}

} // namespace kz::scc
