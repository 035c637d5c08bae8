#include "ide/sourcecontrol/Source/svn_client.h"

#include "ide/sourcecontrol/Source/library_manager.h"
#include "kz/vcsclient/svn_client.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

constexpr wchar_t kLibraryName[] = L"Merrowin1.9.7.dll";

std::vector<const wchar_t*> Array(const std::vector<std::wstring>& files)
{
    std::vector<const wchar_t*> array;
    for (const auto& file : files)
        array.push_back(file.c_str());
    return array;
}

} // namespace

template <typename Function>
Function* SVNSourceControlClient::Entry(const char* name)
{
    auto* function = FindExport<Function>(m_module, name);
    if (!function)
        m_lastResult = -1;
    return function;
}

SVNSourceControlClient::SVNSourceControlClient()
{
    Load(JoinPath(InstallFolder(), kLibraryName));
}

SVNSourceControlClient::~SVNSourceControlClient()
{
    Unload();
}

bool SVNSourceControlClient::Load(const std::wstring& path)
{
    m_module = LoadLibraryW(path.c_str());
    const auto init = Entry<svnapi::Init>("Init");
    m_client = init ? init() : 0;
    m_loaded = m_client != 0;
    if (m_loaded) {
        m_libraryFolder = FolderOf(ModulePath(m_module));
        ApplyProxy();
    }
    return m_loaded;
}

void SVNSourceControlClient::Unload()
{
    if (m_loaded && m_client)
        if (const auto uninit = Entry<svnapi::UnInit>("UnInit"))
            uninit(m_client);
    m_loaded = false;
    m_client = 0;
    if (m_module)
        FreeLibrary(std::exchange(m_module, nullptr));
}

void SVNSourceControlClient::ApplyProxy()
{
    LibraryManagerInterface<ISccLibraryManagerSelection> selection(1);
    if (!selection)
        return;
    wchar_t server[260] = {}, user[260] = {}, password[260] = {};
    int port = 80, use = 0;
    if (!selection->QueryProxy(server, 260, &port, user, 260, password, 260, &use))
        return;
    const auto create = Entry<svnapi::CreateProxyObject>("CreateProxyObject");
    const auto destroy = Entry<svnapi::DestroyProxyObject>("DestroyProxyObject");
    if (!create || !destroy)
        return;
    if (KZSvnProxy* proxy = create(m_client)) {
        proxy->Set(server, port, user, password, use);
        destroy(proxy);
    }
    SecureZeroMemory(password, sizeof password);
}

int SVNSourceControlClient::VerifyServer(const std::wstring& user, const std::wstring& password,
                                         const std::wstring& url)
{
    const auto list = m_client ? Entry<svnapi::List>("List") : nullptr;
    if (!list)
        return kSvnFailed;
    m_lastResult = list(m_client, url.c_str(), user.c_str(), password.c_str());
    switch (m_lastResult) {
    case 0: return kSvnOk;
    case 155007:
    case 160013: return kSvnVerifyNoRepository;
    case 170000: return kSvnVerifyUrl;
    case 170013: return kSvnVerifyCredentials;
    default: return kSvnFailed;
    }
}

int SVNSourceControlClient::CheckOut(const std::wstring& url, const std::wstring& folder, SvnNotify notify,
                                     void* context)
{
    const auto call = m_client ? Entry<svnapi::CheckOut>("CheckOut") : nullptr;
    if (!call)
        return kSvnFailed;
    m_lastResult = call(m_client, url.c_str(), folder.c_str(), notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::ImportFolder(const std::wstring& baseUrl, const std::wstring& folder,
                                         const std::wstring& name, const std::vector<std::wstring>& files,
                                         const std::wstring& message, SvnNotify notify, void* context)
{
    const auto mkdir = m_client ? Entry<svnapi::MkDir>("MkDir") : nullptr;
    if (!mkdir)
        return kSvnFailed;
    const std::wstring url = baseUrl + L"/" + name;
    m_lastResult = mkdir(m_client, url.c_str(), message.c_str());
    if (m_lastResult != 0 && m_lastResult != 160020 && m_lastResult != 175015)
        return kSvnFailed;
    if (CheckOut(url, folder, notify, context) != 0 || Add(files, notify, context) != 0)
        return kSvnFailed;
    const auto commit = Entry<svnapi::Commit>("Commit");
    if (!commit)
        return kSvnFailed;
    auto array = Array(files);
    m_lastResult = commit(m_client, array.data(), static_cast<int>(array.size()), message.c_str(), 0, notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::Add(const std::vector<std::wstring>& files, SvnNotify notify, void* context)
{
    const auto call = m_client ? Entry<svnapi::Add>("Add") : nullptr;
    if (!call)
        return kSvnFailed;
    auto array = Array(files);
    m_lastResult = call(m_client, array.data(), static_cast<int>(array.size()), notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::GetFileStatus(const std::wstring& path, int32_t& status)
{
    const auto call = m_client ? Entry<svnapi::GetWcStatus>("GetWcStatus") : nullptr;
    if (!call)
        return kSvnFailed;
    int32_t code = 0;
    m_lastResult = call(m_client, path.c_str(), &code);
    if (m_lastResult != 0)
        return kSvnFailed;
    if (code == KZSVN_NORMAL) {
        uint8_t canLock = 0, lockedHere = 0;
        std::wstring owner, comment;
        if (GetLockInfo(path, canLock, lockedHere, owner, comment) == 0 && lockedHere == 1)
            code = 15;
    }
    status = code;
    return kSvnOk;
}

int SVNSourceControlClient::Commit(const std::vector<std::wstring>& files, const std::wstring& message, int keepLocks,
                                   SvnNotify notify, void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    if (files.empty())
        return kSvnOk;
    const auto call = Entry<svnapi::Commit>("Commit");
    if (!call)
        return kSvnFailed;
    auto array = Array(files);
    m_lastResult =
        call(m_client, array.data(), static_cast<int>(array.size()), message.c_str(), keepLocks, notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::Delete(const std::wstring& path, SvnNotify notify, void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::Delete>("Delete");
    if (!call)
        return kSvnDeleteFailed;
    m_lastResult = call(m_client, path.c_str(), notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnDeleteFailed;
}

int SVNSourceControlClient::ReadAuthData(const std::wstring& url, std::wstring& user, std::wstring& password)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::ReadAuthData>("ReadAuthData");
    if (!call)
        return kSvnFailed;
    wchar_t name[KZSVN_TEXT_SIZE] = {}, secret[KZSVN_TEXT_SIZE] = {};
    int nameSize = KZSVN_TEXT_SIZE, secretSize = KZSVN_TEXT_SIZE;
    m_lastResult = call(m_client, url.c_str(), name, &nameSize, secret, &secretSize);
    const bool known = m_lastResult != 0;
    if (known) {
        user = name;
        password = secret;
    }
    SecureZeroMemory(secret, sizeof secret);
    return known ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::WalkStatus(const std::wstring& folder,
                                       void (*item)(const std::wstring& path, void* context), void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto create = Entry<svnapi::CreateStatusListObject>("CreateStatusListObject");
    const auto walk = Entry<svnapi::WalkStatus>("WalkStatus");
    const auto destroy = Entry<svnapi::DestoryStatusListObject>("DestoryStatusListObject");
    if (!create || !walk || !destroy)
        return kSvnFailed;
    KZSvnStatusList* list = create();
    if (!list)
        return kSvnFailed;
    m_lastResult = walk(m_client, folder.c_str(), KZSVN_WALK_CHANGED, list);
    if (m_lastResult == 0 && item)
        for (int i = 0; i < list->Count(); ++i)
            item(list->Item(i), context);
    destroy(list);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::Update(const std::wstring& path, SvnNotify notify, void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::Update>("Update");
    if (!call)
        return kSvnFailed;
    m_lastResult = call(m_client, path.c_str(), notify, context);
    return m_lastResult == 0 ? kSvnOk : m_lastResult == -2 ? kSvnNothingUpdated : kSvnFailed;
}

int SVNSourceControlClient::Revert(const std::wstring& path, SvnNotify notify, void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::Revert>("Revert");
    if (!call)
        return kSvnFailed;
    const wchar_t* array[] = {path.c_str()};
    m_lastResult = call(m_client, array, 1, notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::Resolve(const std::wstring& path, SvnNotify notify, void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::Resolve>("Resolve");
    if (!call)
        return kSvnFailed;
    m_lastResult = call(m_client, path.c_str(), notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::SetServerInfo(const std::wstring& url, const std::wstring& user,
                                          const std::wstring& password, const std::wstring& folder)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::SetServerInfo>("SetServerInfo");
    if (!call)
        return kSvnFailed;
    m_lastResult = call(m_client, url.c_str(), user.c_str(), password.c_str(), folder.c_str());
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::GetServerInfo(const std::wstring& path, std::wstring& url, std::wstring& user,
                                          std::wstring& password)
{
    const auto call = m_loaded ? Entry<svnapi::GetServerInfo>("GetServerInfo") : nullptr;
    if (!call)
        return 0;
    wchar_t address[KZSVN_TEXT_SIZE] = {}, name[KZSVN_TEXT_SIZE] = {}, secret[KZSVN_TEXT_SIZE] = {};
    m_lastResult =
        call(m_client, path.c_str(), address, KZSVN_TEXT_SIZE, name, KZSVN_TEXT_SIZE, secret, KZSVN_TEXT_SIZE);
    if (m_lastResult != 0)
        return 0;
    url = address;
    user = name;
    password = secret;
    SecureZeroMemory(secret, sizeof secret);
    return 1;
}

int SVNSourceControlClient::IsFileSuffixExistByUrl(const std::wstring& url, const std::wstring& suffix, bool recurse)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::IsFileSuffixExistByUrl>("IsFileSuffixExistByUrl");
    if (!call)
        return kSvnFailed;
    int found = 0;
    m_lastResult = call(m_client, url.c_str(), suffix.c_str(), recurse ? 1 : 0, &found);
    if (m_lastResult == 0)
        return found ? kSvnOk : kSvnSuffixAbsent;
    switch (m_lastResult) {
    case 155007:
    case 160013: return kSvnVerifyNoRepository;
    case 170000: return kSvnVerifyUrl;
    case 170013: return kSvnVerifyCredentials;
    default: return kSvnFailed;
    }
}

bool SVNSourceControlClient::Suits(const std::wstring& folder)
{
    const auto needs = Entry<svnapi::IsNeedUpgrade>("IsNeedUpgrade");
    uint8_t needed = 1;
    return needs && (m_lastResult = needs(m_client, folder.c_str(), &needed)) == 0 && needed == 0;
}

int SVNSourceControlClient::PrepareWorkingCopy(const std::wstring& folder)
{
    if (!m_loaded || !m_client)
        return kSvnFailed;
    if (Suits(folder)) {
        if (const auto clear = Entry<svnapi::Clear>("Clear"))
            clear(m_client, folder.c_str(), 1, 0, 0, 0, 0);
        return kSvnOk;
    }
    // This version cannot work on the working copy; another one beside it may. The search is made once: the
    // folder is forgotten as soon as a candidate loads, and a client that finds none stays without a library.
    Unload();
    if (m_libraryFolder.empty() || !FolderExists(m_libraryFolder))
        return kSvnVersion;
    const std::wstring libraryFolder = m_libraryFolder;
    for (const auto& item : ListFolder(libraryFolder)) {
        if (item.isFolder || item.name.starts_with(L".") || !StartsWithNoCase(item.name, L"Merrowin")
            || !EndsWithNoCase(item.name, L".dll") || item.name == kLibraryName)
            continue;
        m_module = LoadLibraryW(JoinPath(libraryFolder, item.name).c_str());
        if (m_module) {
            m_libraryFolder.clear();
            const auto init = Entry<svnapi::Init>("Init");
            m_client = init ? init() : 0;
            m_loaded = m_client != 0;
            if (m_loaded && Suits(folder)) {
                ApplyProxy();
                return kSvnOk;
            }
        }
        Unload();
    }
    return kSvnVersion;
}

int SVNSourceControlClient::CanRevert(const std::wstring& path)
{
    int32_t status = 1;
    if (GetFileStatus(path, status) != kSvnOk)
        return 0;
    const auto can = Entry<svnapi::IsStatusCanRevert>("IsStatusCanRevert");
    return can && can(m_client, status) == 1 ? 1 : 0;
}

int SVNSourceControlClient::Lock(const std::vector<std::wstring>& files, const std::wstring& message,
                                 SvnLockNotify notify, void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    if (files.empty())
        return kSvnOk;
    const auto call = Entry<svnapi::Lock>("Lock");
    if (!call)
        return kSvnFailed;
    auto array = Array(files);
    m_lastResult = call(m_client, array.data(), static_cast<int>(array.size()), message.c_str(), 0, notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::UnLock(const std::vector<std::wstring>& files, int breakLock, SvnLockNotify notify,
                                   void* context)
{
    if (!m_loaded)
        return kSvnClientMissing;
    if (files.empty())
        return kSvnOk;
    const auto call = Entry<svnapi::UnLock>("UnLock");
    if (!call)
        return kSvnFailed;
    auto array = Array(files);
    m_lastResult = call(m_client, array.data(), static_cast<int>(array.size()), breakLock, notify, context);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::GetLockInfo(const std::wstring& path, uint8_t& canLock, uint8_t& lockedHere,
                                        std::wstring& owner, std::wstring& comment)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::GetLockInfo>("GetLockInfo");
    if (!call)
        return kSvnFailed;
    wchar_t first[KZSVN_TEXT_SIZE] = {}, second[KZSVN_TEXT_SIZE] = {};
    m_lastResult = call(m_client, path.c_str(), &canLock, &lockedHere, first, KZSVN_TEXT_SIZE, second, KZSVN_TEXT_SIZE);
    if (m_lastResult != 0)
        return kSvnFailed;
    owner = first;
    comment = second;
    return kSvnOk;
}

int SVNSourceControlClient::GetEditState(const std::wstring& path, int32_t& state)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::GetEditState>("GetEditState");
    if (!call)
        return kSvnFailed;
    m_lastResult = call(m_client, path.c_str(), &state);
    return m_lastResult == 0 ? kSvnOk : kSvnFailed;
}

int SVNSourceControlClient::GetBaseFilePath(const std::wstring& path, int value, std::wstring& file)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::GetBaseFilePath>("GetBaseFilePath");
    if (!call)
        return kSvnFailed;
    wchar_t buffer[KZSVN_TEXT_SIZE] = {};
    m_lastResult = call(m_client, path.c_str(), value, buffer, KZSVN_TEXT_SIZE);
    if (m_lastResult != 0)
        return m_lastResult;
    file = buffer;
    return kSvnOk;
}

int SVNSourceControlClient::CanShowDiff(const std::wstring& path)
{
    const auto can = m_loaded ? Entry<svnapi::IsCanShowDiff>("IsCanShowDiff") : nullptr;
    return can ? static_cast<uint8_t>(can(m_client, path.c_str())) : 0;
}

int SVNSourceControlClient::GetBaseRevision(const std::wstring& path, int32_t& revision)
{
    if (!m_loaded)
        return kSvnClientMissing;
    const auto call = Entry<svnapi::GetBaseRevision>("GetBaseRevision");
    return call ? (m_lastResult = call(m_client, path.c_str(), &revision)) : kSvnFailed;
}

int SVNSourceControlClient::CanShowLog(const std::wstring& path)
{
    const auto can = m_loaded ? Entry<svnapi::IsCanShowLog>("IsCanShowLog") : nullptr;
    return can ? static_cast<uint8_t>(can(m_client, path.c_str())) : 0;
}

void SVNSourceControlClient::CancelCalls()
{
    if (const auto cancel = FindExport<svnapi::CancelOperations>(m_module, "CancelOperations"))
        cancel();
}

void SVNSourceControlClient::CancelCalls(unsigned long thread)
{
    if (const auto cancel = FindExport<svnapi::CancelThreadOperations>(m_module, "CancelThreadOperations"))
        cancel(thread);
}

SVNSourceControlClient* GetSvnClient()
{
    return GetContextService<SVNSourceControlClient>(service::SvnClient);
}

SVNSourceControlClient* EnsureSvnClient()
{
    auto* client = GetSvnClient();
    if (!client)
        RegisterContextService(service::SvnClient, client = new SVNSourceControlClient);
    return client;
}

} // namespace kz::scc
