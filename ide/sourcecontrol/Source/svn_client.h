#pragma once

// Every Subversion operation of the library goes through this binding to the Subversion client library, loaded by
// its full path from the product's folder and bound by name at each call.

#include "ide/sourcecontrol/Source/status.h"

#include <string>
#include <vector>

namespace kz::scc {

enum SvnResult : int {
    kSvnOk = 0,
    kSvnFailed = -1,
    kSvnVerifyCredentials = 7,
    kSvnVerifyUrl = 8,
    kSvnClientMissing = 12,
    kSvnNothingUpdated = 15,
    kSvnVerifyNoRepository = 16,
    kSvnDeleteFailed = 17,
    kSvnVersion = 18,
    kSvnSuffixAbsent = 20
};

using SvnNotify = void(__cdecl*)(const wchar_t* path, int nodeKind, int action, void* context);
// The same for a lock or unlock, with the error number of the path (0 when it was done).
using SvnLockNotify = void(__cdecl*)(const wchar_t* path, int nodeKind, int action, int error, void* context);

class SVNSourceControlClient final : public StatusClient {
public:
    SVNSourceControlClient();
    ~SVNSourceControlClient() override;

    int VerifyServer(const std::wstring& user, const std::wstring& password, const std::wstring& url);
    int CheckOut(const std::wstring& url, const std::wstring& folder, SvnNotify notify, void* context);
    int ImportFolder(const std::wstring& baseUrl, const std::wstring& folder, const std::wstring& name,
                     const std::vector<std::wstring>& files, const std::wstring& message, SvnNotify notify,
                     void* context);
    int Add(const std::vector<std::wstring>& files, SvnNotify notify, void* context);
    int GetFileStatus(const std::wstring& path, int32_t& status) override;
    int Commit(const std::vector<std::wstring>& files, const std::wstring& message, int keepLocks, SvnNotify notify,
               void* context);
    int Delete(const std::wstring& path, SvnNotify notify, void* context);
    // The user name and password that the client keeps for the address.
    int ReadAuthData(const std::wstring& url, std::wstring& user, std::wstring& password);
    int WalkStatus(const std::wstring& folder, void (*item)(const std::wstring& path, void* context), void* context);
    int Update(const std::wstring& path, SvnNotify notify, void* context);
    int Revert(const std::wstring& path, SvnNotify notify, void* context);
    int Resolve(const std::wstring& path, SvnNotify notify, void* context);
    int GetLastErrorCode() const { return m_lastResult; }
    int SetServerInfo(const std::wstring& url, const std::wstring& user, const std::wstring& password,
                      const std::wstring& folder);
    // 1 on success.
    int GetServerInfo(const std::wstring& path, std::wstring& url, std::wstring& user, std::wstring& password);
    int IsFileSuffixExistByUrl(const std::wstring& url, const std::wstring& suffix, bool recurse);
    int PrepareWorkingCopy(const std::wstring& folder);
    int CanRevert(const std::wstring& path);
    int Lock(const std::vector<std::wstring>& files, const std::wstring& message, SvnLockNotify notify, void* context);
    int UnLock(const std::vector<std::wstring>& files, int breakLock, SvnLockNotify notify, void* context);
    int GetLockInfo(const std::wstring& path, uint8_t& canLock, uint8_t& lockedHere, std::wstring& owner,
                    std::wstring& comment);
    // One of KZSVN_EDIT_*.
    int GetEditState(const std::wstring& path, int32_t& state);
    int GetBaseFilePath(const std::wstring& path, int value, std::wstring& file);
    int CanShowDiff(const std::wstring& path);
    int GetBaseRevision(const std::wstring& path, int32_t& revision);
    int CanShowLog(const std::wstring& path);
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
    bool Suits(const std::wstring& folder);

    HMODULE m_module = nullptr;
    int32_t m_client = 0;
    bool m_loaded = false;
    int m_lastResult = 0;
    std::wstring m_libraryFolder;
};

SVNSourceControlClient* GetSvnClient();
// The same, made and registered as the context's client when there is none yet.
SVNSourceControlClient* EnsureSvnClient();

} // namespace kz::scc
