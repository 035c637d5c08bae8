// The exports of logging on to a server, of the workspace's source-control settings and of a pending merge.

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/settings.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/shell/workspace.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/com_object.h"
#include "support/path.h"
#include "support/text.h"

#include <algorithm>
#include <optional>

namespace kz::scc {
namespace {

// Callers pass a position in this list as the key, so the order is part of the exported interface:
// 0 is the type that GetSourceControlSystemType asks for, and 8 the comments entry that
// DoesRequireCommentsOnCommit reads. Add new names at the end. Keys 3 and 12 reach the same
// setting.
constexpr const wchar_t* kConfigKeys[] = {
    setting::Type,           setting::Name,        setting::Password,        setting::ServerUrl, setting::LocalPath,
    setting::LogAllActivity, setting::LogFilePath, setting::AppendOverwrite, setting::Comments,  setting::RefreshRate,
    setting::Author,         setting::Email,       setting::ServerUrl};

// Keys 0 to 12 give a name. Others, such as -1 or 13, give null, which the get and set exports
// answer with -1.
const wchar_t* ConfigName(int key)
{
    return key >= 0 && key < static_cast<int>(std::size(kConfigKeys)) ? kConfigKeys[key] : nullptr;
}

bool Empty(const wchar_t* text)
{
    return !text || !*text;
}

// The two clients name their last code differently. The constexpr branch compiles only the call
// that the given client has, so a plain if would not build.
template <typename Client>
int LastCode(const Client& client)
{
    if constexpr (std::is_same_v<Client, SVNSourceControlClient>)
        return client.GetLastErrorCode();
    else
        return client.GetLastResult();
}

// The registered client checks the sign-on, or a new one that stays registered whatever it answers.
template <typename Client, typename Converter>
long VerifyWith(const wchar_t* clientName, const wchar_t* user, const wchar_t* password, const wchar_t* url, int family)
{
    // A client that is already registered is used again and keeps its place. Its failure also goes
    // to the output with the text of its error code, for which the family has to match the client
    // type.
    if (auto* client = GetContextService<Client>(clientName)) {
        const int result = client->VerifyServer(user, password, url);
        if (result != 0) {
            WriteSourceControlOutput(LoadSourceControlString(text::LogOnFailed) + url
                                         + LoadSourceControlString(text::ErrorCodeLabel)
                                         + GetErrorText(family, LastCode(*client)),
                                     kLine);
        }
        return result;
    }
    // A first sign-on that fails writes no line here; the caller learns of it only from the
    // returned code.
    auto* created = new Client;
    RegisterContextService(clientName, created);
    const int result = created->VerifyServer(user, password, url);
    if (result == 0)
        RegisterContextService(service::StatusConverter, new Converter);
    return result;
}

// Fills the caller's pointer as well as returning the path, so that the same workspace can be
// closed or opened afterwards. The path is empty when there are no services or the query fails.
std::wstring WorkspacePathOfShell(ComPtr<IKZ_Workspace>& workspace)
{
    if (!State().services
        || FAILED(
            State().services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf()))))
        return {};
    return GetWorkspaceFilePath(workspace.Get());
}

// Whether a pull left a merge to commit, with the message the merge proposes; nothing without a git client.
std::optional<int> PendingMerge(std::wstring& message)
{
    // No client gives nullopt rather than 0, which lets the exports leave the caller's length or
    // buffer untouched in that case.
    GitSourceControlClient* client = GetGitClient();
    if (!client)
        return std::nullopt;
    return client->NeedsMergeCommit(message);
}

} // namespace

// Arguments are checked before any server is asked, and each has its own code: 2 for a null user,
// 3 for a null password, 6 for a null or empty address. An empty user or password is let through
// to the server.
KZ_API long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url)
{
    if (!IsInitialised())
        return 1;
    if (!user)
        return 2;
    if (!password)
        return 3;
    if (Empty(url))
        return 6;
    // Stays -1 for a type that is neither Subversion nor git.
    long result = -1;
    if (type == kSubversion)
        result = VerifyWith<SVNSourceControlClient, SVNFileStatusConverter>(service::SvnClient, user, password, url,
                                                                            kSvnErrors);
    else if (type == kGit)
        result = VerifyWith<GitSourceControlClient, GitFileStatusConverter>(service::GitClient, user, password, url,
                                                                            kGitErrors);
    if (result != 0)
        return result;
    // Reached only after the server agreed, so a refused sign-on leaves the earlier values in
    // place. SaveSourceControlInfo later takes the address, name, password and type from here.
    if (auto* manager = GetStatusManager()) {
        manager->Data().SetValue(setting::Name, user);
        manager->Data().SetValue(setting::Password, password);
        manager->Data().SetValue(setting::ServerUrl, url);
        manager->SetSourceControlType(type);
    }
    return 0;
}

// Signs on with the server address alone, then replaces the address that Logon stored with server
// and repository joined. No separator is put between them: "a/" and "b" give "a/b", but "a" and
// "b" give "ab". The server address cannot be null at the join, because Logon answers 6 for that.
KZ_API long LogonWithoutRepo(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* serverUrl,
                             const wchar_t* repository)
{
    const long result = Logon(type, user, password, serverUrl);
    if (result == 0)
        if (auto* manager = GetStatusManager())
            manager->Data().SetValue(setting::ServerUrl, std::wstring(serverUrl) + OrEmpty(repository));
    return result;
}

// Checks with a client of its own that ends with the call, so neither the registered client nor
// the stored settings change, and no initialised state is asked for.
KZ_API long SVNVerifyServerInfo(const wchar_t* user, const wchar_t* password, const wchar_t* url)
{
    if (!user || !password || !url)
        return -1;
    SVNSourceControlClient client;
    return client.VerifyServer(user, password, url);
}

// The git counterpart of SVNVerifyServerInfo, equally without effect on the registered client.
// Null arguments give -1, empty ones go to the server.
KZ_API long GitVerifyServerInfo(const wchar_t* user, const wchar_t* password, const wchar_t* url)
{
    if (!user || !password || !url)
        return -1;
    GitSourceControlClient client;
    return client.VerifyServer(user, password, url);
}

// The sign-on and the search for a .kzw file use the same temporary client. When the sign-on
// fails, its code is the answer and no search is made.
KZ_API long SVNRepositoryHasKZWorkspace(const wchar_t* url, const wchar_t* user, const wchar_t* password)
{
    if (!url || !user || !password)
        return -1;
    SVNSourceControlClient client;
    const int result = client.VerifyServer(user, password, url);
    return result != 0 ? result : client.IsFileSuffixExistByUrl(url, L".kzw", false);
}

// Type 0 copies the value as text; types 1 and 2 both write a 32-bit integer. The size is looked
// at for text only, so a buffer for a number must have room for four bytes whatever size is
// passed.
KZ_API long GetSourControlConfigInfo(int key, int type, void* buffer, int size)
{
    if (!IsInitialised())
        return 1;
    auto* manager = GetStatusManager();
    const wchar_t* name = ConfigName(key);
    if (!name || !manager || !buffer || type < 0 || type > 2)
        return -1;
    const std::wstring value = manager->Data().GetValue(name);
    // A setting that is missing and one that is empty both give -1, with the buffer untouched.
    if (value.empty())
        return -1;
    if (type == 0) {
        if (size <= 0)
            return -1;
        CopyText(static_cast<wchar_t*>(buffer), static_cast<size_t>(size), value);
        return 0;
    }
    // Numbers are kept as text, so a value that does not convert gives -1 and leaves the buffer as
    // it was.
    const auto number = TextToInt(value);
    if (!number)
        return -1;
    *static_cast<int32_t*>(buffer) = *number;
    return 0;
}

// The size is not used: text has to end in a null character, and for types 1 and 2 the buffer has
// to hold a 32-bit integer.
KZ_API long SetSourControlConfigInfo(int key, int type, const void* buffer, int)
{
    if (!IsInitialised())
        return 1;
    auto* manager = GetStatusManager();
    const wchar_t* name = ConfigName(key);
    if (!name || !manager || !buffer || type < 0 || type > 2)
        return -1;
    // A number is stored as decimal text, 15 as "15", which is the form that
    // GetSourControlConfigInfo converts back.
    manager->Data().SetValue(name, type == 0 ? std::wstring(static_cast<const wchar_t*>(buffer))
                                             : std::to_wstring(*static_cast<const int32_t*>(buffer)));
    return 0;
}

// Key 0 as text, with the same return codes as GetSourControlConfigInfo.
KZ_API long GetSourceControlSystemType(wchar_t* buffer, int size)
{
    return GetSourControlConfigInfo(0, 0, buffer, size);
}

// Returns the stored number itself, not just 0 or 1. An unset or non-numeric setting counts as 0,
// as does a module that is not initialised.
KZ_API int DoesRequireCommentsOnCommit()
{
    if (!IsInitialised() || !State().services)
        return 0;
    int32_t value = 0;
    return GetSourControlConfigInfo(8, 1, &value, sizeof value) == 0 ? value : 0;
}

// Hands the stored logon values to the client, writes the settings under the workspace's path,
// then closes and opens the binding. Without a settings service or a workspace path it gives -1
// before any of that.
KZ_API long SaveSourceControlInfo()
{
    if (!IsInitialised() || !State().services)
        return 1;
    auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo);
    ComPtr<IKZ_Workspace> workspace;
    const std::wstring path = WorkspacePathOfShell(workspace);
    if (!settings || path.empty())
        return -1;
    long result = -1;
    if (auto* manager = GetStatusManager()) {
        auto& data = manager->Data();
        const std::wstring local = data.GetValue(setting::LocalPath), url = data.GetValue(setting::ServerUrl),
                           user = data.GetValue(setting::Name), password = data.GetValue(setting::Password);
        switch (manager->GetSourceControlType()) {
        case kSubversion: {
            auto* client = EnsureSvnClient();
            result = client->SetServerInfo(url, user, password, local);
            if (result != 0)
                WriteSourceControlOutput(LoadSourceControlString(text::SvnServerInfoFailed)
                                             + GetErrorText(kSvnErrors, client->GetLastErrorCode()),
                                         kLine);
            break;
        }
        case kGit: {
            auto* client = EnsureGitClient();
            // The order differs from the Subversion call: the local path comes first here and last
            // there. All four are strings, so the compiler would not notice a swap.
            result = client->SetServerInfo(local, url, user, password);
            // The author and email are passed on only once the client has taken the server
            // information.
            if (result != 0)
                WriteSourceControlOutput(LoadSourceControlString(text::GitServerInfoFailed)
                                             + GetErrorText(kGitErrors, client->GetLastResult()),
                                         kLine);
            else
                client->SetSignature(data.GetValue(setting::Author), data.GetValue(setting::Email));
            break;
        }
        default: break;
        }
        // The old settings are deleted only when the client accepted the new ones, so a failure
        // there leaves the saved ones as they were.
        if (result == 0) {
            settings->DeleteSettings(path);
            result = settings->SaveSettings(path);
        }
    }
    // Runs after a failure too; the result still tells how the saving went. Closing has to come
    // before opening, or the new binding would be ended at once.
    TerminateWorkSpaceSourceControl(workspace.Get());
    OpenWorkspaceSourceControl(workspace.Get(), false);
    return result;
}

// Removes the workspace's current settings and its binding. The names "Git" and "Subversion
// (SVN)", compared with exact case, are answered with -1 and change nothing.
KZ_API long SwitchSourcecontrolInfo(const wchar_t* name)
{
    if (!IsInitialised() || !State().services)
        return 1;
    auto* settings = GetContextService<SourceControlRegInfo>(service::RegInfo);
    if (!name || !settings || std::wstring_view(name) == L"Git" || std::wstring_view(name) == L"Subversion (SVN)")
        return -1;
    ComPtr<IKZ_Workspace> workspace;
    const std::wstring path = WorkspacePathOfShell(workspace);
    if (path.empty())
        return -1;
    settings->DeleteCurrentSettings(path);
    TerminateWorkSpaceSourceControl(workspace.Get());
    return 0;
}

// Call this before GitIsNeedMergeCommit. The length leaves out the terminator: for a message of 5
// characters it is 5, and the buffer needs 6.
KZ_API int GetMergeMsgMaxSize(int* length)
{
    std::wstring message;
    const auto answer = PendingMerge(message);
    if (!answer)
        return 0;
    // Kept even when the caller passes no length pointer, since GitIsNeedMergeCommit limits its
    // copy by it.
    State().mergeMessageLength = message.size();
    if (length)
        *length = static_cast<int>(message.size());
    return *answer;
}

// The buffer holds the length that GetMergeMsgMaxSize reported and its terminator; a message that has grown since
// is cut to that length rather than written past the buffer.
KZ_API int GitIsNeedMergeCommit(wchar_t* buffer)
{
    std::wstring message;
    const auto answer = PendingMerge(message);
    if (!answer)
        return 0;
    if (buffer) {
        // With 5 reported and a message now 8 long, 5 characters are copied and the terminator
        // goes to index 5, the last of the 6. A message that shrank to 3 is copied whole.
        const size_t length = std::min(message.size(), State().mergeMessageLength);
        std::copy_n(message.c_str(), length, buffer);
        buffer[length] = L'\0';
    }
    return *answer;
}

} // namespace kz::scc

// The other forms of Logon carry their C++ names.
using namespace kz::scc;

// Checks the local path before the server is asked and answers 9 when it is null or empty. The
// path is stored only after the sign-on succeeded.
long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url, const wchar_t* localPath)
{
    if (!IsInitialised())
        return 1;
    if (Empty(localPath))
        return 9;
    const long result = Logon(type, user, password, url);
    if (result == 0)
        if (auto* manager = GetStatusManager())
            manager->Data().SetValue(setting::LocalPath, localPath);
    return result;
}

// The last two arguments are ignored; they only set this form apart from the others.
long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url, const wchar_t*,
           const wchar_t*)
{
    return Logon(type, user, password, url);
}

// Goes through the form with a local path, which stores that path, and then adds the author and
// email. SaveSourceControlInfo gives these two to the git client as its signature.
long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url, const wchar_t* localPath,
           const wchar_t* author, const wchar_t* email)
{
    if (!IsInitialised())
        return 1;
    if (Empty(localPath))
        return 9;
    if (Empty(author))
        return 4;
    if (Empty(email))
        return 5;
    const long result = Logon(type, user, password, url, localPath);
    if (result == 0)
        if (auto* manager = GetStatusManager()) {
            manager->Data().SetValue(setting::Author, author);
            manager->Data().SetValue(setting::Email, email);
        }
    return result;
}
