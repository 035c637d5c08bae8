#pragma once

// Every git operation of the library goes through this binding to the git client library, loaded by its full path
// from the product's folder and bound by name at each call.

#include "ide/sourcecontrol/Source/status.h"
#include "kz/vcsclient/git_client.h"

#include <string>
#include <vector>

namespace kz::scc {

enum GitResult : int {
    kGitOk = 0,
    kGitFailed = -1,
    kGitVerifyCredentials = 7,
    kGitVerifyUrl = 8,
    kGitClientMissing = 11,
    kGitNothingPulled = 15,
    kGitVersion = 19
};

class GitSourceControlClient final : public StatusClient {
public:
    GitSourceControlClient();
    ~GitSourceControlClient() override;

    int VerifyServer(const std::wstring& user, const std::wstring& password, const std::wstring& url);
    int Clone(const std::wstring& url, const std::wstring& folder, KZGitProgressCallback callback, void* context);
    int CreateRepository(const std::wstring& folder, const std::vector<std::wstring>& files,
                         const std::wstring& message, const std::wstring& author, const std::wstring& email,
                         KZGitFileCallback callback, void* context);
    int SetSignature(const std::wstring& author, const std::wstring& email);
    int GetSignature(std::wstring& author, std::wstring& email);
    int GetFileStatus(const std::wstring& path, int32_t& status) override;
    int OpenRepository(const std::wstring& path);
    void CloseRepository();
    int Push(const std::wstring& remote, KZGitProgressCallback callback, void* context);
    int Commit(const std::vector<std::wstring>& files, const std::wstring& message, KZGitFileCallback callback,
               void* context);
    int Add(const std::vector<std::wstring>& files, KZGitFileCallback callback, void* context);
    // Calls back once for each changed file below the path.
    int ListStatus(const std::wstring& path, void (*callback)(const std::wstring& path, void* context), void* context);
    // A pull command begins: its first pull merges, the others answer from that merge.
    void BeginPull();
    int Pull(const std::wstring& path, KZGitPullCallback callback);
    int Revert(const std::wstring& path, KZGitPullCallback callback, void* context);
    int Resolve(const std::wstring& path, KZGitFileCallback callback, void* context);
    int Remove(const std::wstring& path, KZGitFileCallback callback, void* context);
    int GetLastResult() const { return m_lastResult; }
    int SetServerInfo(const std::wstring& path, const std::wstring& url, const std::wstring& user,
                      const std::wstring& password);
    // 1 on success.
    int GetServerInfo(std::wstring& url, std::wstring& user, std::wstring& password);
    int NeedsRevert(const std::wstring& path);
    int NeedsMergeCommit(std::wstring& message);
    int GetBaseTempFile(const std::wstring& path, std::wstring& file);
    int GetBaseFileVersion(const std::wstring& path, std::wstring& version);
    int CanShowDiff(const std::wstring& path);
    int CanShowLog(const std::wstring& path);
    // The next status question runs the status command again.
    void ForgetStatus();
    // Ends the git programs that any call is waiting for.
    void CancelCalls();
    // Only those that one thread waits for.
    void CancelCalls(unsigned long thread);

    bool IsLoaded() const { return m_loaded; }

private:
    template <typename Function>
    Function* Entry(const char* name);
    bool Load(const std::wstring& path);
    void Unload();
    void ApplyProxy();

    HMODULE m_module = nullptr;
    bool m_loaded = false;
    KZGitRepository* m_repository = nullptr;
    int m_lastResult = 0;
    std::wstring m_libraryFolder;
};

GitSourceControlClient* GetGitClient();
// The same, made and registered as the context's client when there is none yet.
GitSourceControlClient* EnsureGitClient();

// For the client library: each path its own text, with pointers to them.
class Utf8PathArray : NonCopyable {
public:
    explicit Utf8PathArray(const std::vector<std::wstring>& paths);
    char** Get() { return m_pointers.empty() ? nullptr : m_pointers.data(); }
    int Count() const { return static_cast<int>(m_pointers.size()); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

} // namespace kz::scc
