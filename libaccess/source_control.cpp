// Source control for a session: a target's libraries refreshed from the object sources of its workspace, through
// the library manager's source-control object.

#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "libaccess/entry_names.h"
#include "libaccess/session.h"
#include "libaccess/texts.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <span>

using namespace kz;
using namespace kz::libaccess;

namespace {

using WideProperties = KZKELP_SccConnectProperties;

// The same record in an 8-bit session.
struct NarrowProperties {
    long PassThrough0;
    char Provider[32];
    long PassThrough1;
    char UserID[32];
    char Project[301];
    char LocalRoot[301];
    char AuxProject[301];
    char LogFile[301];
    long PassThrough2;
    long PassThrough3;
    long PassThrough4;
    long LogAppend;
    INT_PTR Session;
    long DeleteGeneratedFiles;
};

template <size_t Size>
void CopyNarrow(char (&to)[Size], const wchar_t* from)
{
    const std::string text = ToAnsi(from);
    const size_t length = std::min(text.size(), Size - 1);
    std::copy_n(text.data(), length, to);
    to[length] = '\0';
}

template <size_t Size>
void CopyWide(wchar_t (&to)[Size], const char* from)
{
    CopyText(to, Size, FromAnsi(from));
}

WideProperties WideOf(const Session& session, const void* properties)
{
    if (session.IsWide())
        return *static_cast<const WideProperties*>(properties);
    const auto& narrow = *static_cast<const NarrowProperties*>(properties);
    WideProperties wide{};
    wide.PassThrough0 = narrow.PassThrough0;
    wide.PassThrough1 = narrow.PassThrough1;
    wide.PassThrough2 = narrow.PassThrough2;
    wide.PassThrough3 = narrow.PassThrough3;
    wide.PassThrough4 = narrow.PassThrough4;
    wide.LogAppend = narrow.LogAppend;
    wide.Session = narrow.Session;
    wide.DeleteGeneratedFiles = narrow.DeleteGeneratedFiles;
    CopyWide(wide.Provider, narrow.Provider);
    CopyWide(wide.UserID, narrow.UserID);
    CopyWide(wide.Project, narrow.Project);
    CopyWide(wide.LocalRoot, narrow.LocalRoot);
    CopyWide(wide.AuxProject, narrow.AuxProject);
    CopyWide(wide.LogFile, narrow.LogFile);
    return wide;
}

void Give(const Session& session, const WideProperties& wide, void* properties)
{
    if (session.IsWide()) {
        *static_cast<WideProperties*>(properties) = wide;
        return;
    }
    auto& narrow = *static_cast<NarrowProperties*>(properties);
    narrow = {};
    narrow.LogAppend = wide.LogAppend;
    narrow.DeleteGeneratedFiles = wide.DeleteGeneratedFiles;
    CopyNarrow(narrow.Provider, wide.Provider);
    CopyNarrow(narrow.UserID, wide.UserID);
    CopyNarrow(narrow.Project, wide.Project);
    CopyNarrow(narrow.LocalRoot, wide.LocalRoot);
    CopyNarrow(narrow.AuxProject, wide.AuxProject);
    CopyNarrow(narrow.LogFile, wide.LogFile);
}

// The low 16 bits of a failure, read as a signed number.
int InterfaceCode(HRESULT result)
{
    return static_cast<int16_t>(static_cast<uint16_t>(result & 0xFFFF));
}

Outcome Connect(Session& session, void* properties, bool offline)
{
    if (!properties)
        return failure::InvalidArgument();
    WideProperties wide = WideOf(session, properties);
    const std::wstring objects = JoinPath(wide.LocalRoot, L"ws_objects");
    const char* entry = offline && FolderExists(objects) ? "KZ_CreateKelpSourceControlExUsingExtendedInfo"
                                                         : "KZ_CreateKelpSourceControlUsingExtendedInfo";
    auto& scc = session.scc;
    if (!scc.libraryManager)
        scc.libraryManager.reset(LoadProductLibrary(L"kzlib170.dll"));
    if (!scc.create)
        scc.create = reinterpret_cast<void*>(FindExport<KelpSourceControlFactory>(scc.libraryManager.get(), entry));
    if (!scc.create)
        return {KZKELP_CANNOT_OPEN, libaccess_text::CannotOpen, L"kzlib170.dll"};
    tagThis* context = session.ShellContext();
    if (!context || scc.object)
        return {KZKELP_SCC_NOT_INITIALIZED, libaccess_text::SccNotInitialized, wide.Provider};
    // The caller's record names the session too.
    wide.Session = reinterpret_cast<INT_PTR>(&session);
    if (session.IsWide())
        static_cast<WideProperties*>(properties)->Session = wide.Session;
    else
        static_cast<NarrowProperties*>(properties)->Session = wide.Session;
    const auto create = reinterpret_cast<KelpSourceControlFactory*>(scc.create);
    HRESULT result = create(context->services, &wide, scc.object.GetAddressOf(),
                            scc.password.empty() ? nullptr : scc.password.c_str(), offline);
    if (SUCCEEDED(result) && scc.object)
        result = scc.object->Open();
    if (FAILED(result)) {
        switch (InterfaceCode(result)) {
        case KZKELP_SCC_NO_PROJECT: return {KZKELP_SCC_NO_PROJECT, libaccess_text::SccNoProject, wide.Project};
        case KZKELP_SCC_NO_PROVIDER: return {KZKELP_SCC_NO_PROVIDER, libaccess_text::SccNoProvider, wide.Provider};
        case KZKELP_SCC_NO_PROPERTIES:
            return {KZKELP_SCC_NO_PROPERTIES, libaccess_text::SccNoProperties, wide.Provider};
        default: return {KZKELP_SCC_NOT_INITIALIZED, libaccess_text::SccNotInitialized, wide.Provider};
        }
    }
    if (offline && !scc.workspacePath.empty())
        scc.object->SetWorkspacePath(scc.workspacePath.c_str());
    return {};
}

Outcome Connected(const Session& session)
{
    return session.scc.object ? Outcome{} : Outcome{KZKELP_SCC_FAILED, libaccess_text::SccFailed, {}};
}

} // namespace

int WINAPI KZKELP_SccGetConnectProperties(KZKELP_Session* session, KZKELP_Text workspace,
                                          KZKELP_SccConnectProperties* properties)
{
    if (!session || !workspace || !properties)
        return KZKELP_INVALID_ARGUMENT;
    WideProperties wide{};
    const std::wstring given = session->Convertor().In(workspace);
    const std::wstring path = LongPath(FullPath(given));
    Outcome outcome;
    if (path.empty()) {
        outcome = failure::NotFound(FullPath(given));
    } else {
        session->scc.workspacePath = path;
        std::wstring name = path;
        std::replace(name.begin(), name.end(), L'\\', L'$');
        // The settings kept for library access, under the workspace's older key.
        const Key key = Key::Registry(
            HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\workspace\\" + name + L"\\SourceControl", KEY_READ);
        const auto read = [&](const wchar_t* value) -> std::optional<std::wstring> {
            auto text = key.Text(value);
            if (text && text->size() > 129)
                return std::nullopt;
            return text;
        };
        if (const auto provider = read(L"Provider"); !provider) {
            outcome = {KZKELP_SCC_NO_PROPERTIES, libaccess_text::SccNoProperties, given};
        } else {
            CopyText(wide.Provider, *provider);
            CopyText(wide.UserID, read(L"UserID").value_or(L""));
            CopyText(wide.Project, read(L"Project").value_or(L""));
            CopyText(wide.AuxProject, read(L"AuxProject").value_or(L""));
            CopyText(wide.LocalRoot, read(L"LocalRoot").value_or(L""));
            if (read(L"Logging").value_or(L"") == L"1") {
                CopyText(wide.LogFile, read(L"LogFile").value_or(L""));
                wide.LogAppend = read(L"LogAppend").value_or(L"") == L"1";
            }
            wide.DeleteGeneratedFiles = read(L"DelGenFiles").value_or(L"") == L"1";
        }
    }
    const int code = session->Finish(outcome);
    Give(*session, wide, properties);
    return code;
}

int WINAPI KZKELP_SccConnect(KZKELP_Session* session, KZKELP_SccConnectProperties* properties)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    return session->Finish(Connect(*session, properties, false));
}

int WINAPI KZKELP_SccConnectOffline(KZKELP_Session* session, KZKELP_SccConnectProperties* properties)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    return session->Finish(Connect(*session, properties, true));
}

int WINAPI KZKELP_SccSetTarget(KZKELP_Session* session, KZKELP_Text target, long flags,
                               KZKELP_SccTargetCallback callback, void* userData)
{
    if (!session || !target)
        return KZKELP_INVALID_ARGUMENT;
    // The object and the messages take the target as the caller named it; the session reads its file in full.
    const std::wstring given = session->Convertor().In(target);
    const std::wstring path = FullPath(given);
    const Outcome outcome = [&]() -> Outcome {
        KZ_RETURN_FAILURE(session->RequireTargetUnset());
        if ((flags & KZKELP_SCC_REFRESH_ALL) && (flags & KZKELP_SCC_OUTOFDATE))
            return {KZKELP_INVALID_ARGUMENT, libaccess_text::RefreshOptionsExclusive, {}};
        KZ_RETURN_FAILURE(Connected(*session));
        ComPtr<IEnumUnknown> results;
        const HRESULT result = session->scc.object->SetTarget(KZStringPtr(given), flags, results.GetAddressOf());
        if (FAILED(result)) {
            switch (const int code = InterfaceCode(result)) {
            case -32:
            case -31:
            case -30:
            case -29: return {code, static_cast<TextId>(1000 - code), {}};
            case -28:
            case -27: return {code, static_cast<TextId>(1000 - code), given};
            case -13:
            case -7: return {code, static_cast<TextId>(1000 - code), L"  See SMS Log."};
            default: return {KZKELP_SCC_FAILED, libaccess_text::SccFailed, given};
            }
        }
        // The target gives the session its library list and application; either way both count as set now.
        Key store;
        if (SUCCEEDED(shr_KeyFileOpen(path.c_str(), KEY_READ, store.Out()))) {
            const std::wstring folder = FolderOf(path);
            std::vector<std::wstring> libraries;
            for (const auto& library : Split(MakeAbsolute(store.Text(L"liblist").value_or(L""), folder), L';'))
                if (!library.empty())
                    libraries.push_back(library);
            if (!session->SetLibraryList(libraries).Failed())
                static_cast<void>(session->SetTargetApplication(
                    MakeAbsolute(store.Text(L"applib").value_or(L""), folder), store.Text(L"appname").value_or(L"")));
        }
        session->MarkTargetSet();
        KZKELP_String_Convertor convertor = session->Convertor();
        ComPtr<IUnknown> item;
        while (callback && results && results->Next(1, item.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            ComPtr<IKZ_KelpSourceControlItem> entry;
            const wchar_t* text = nullptr;
            if (SUCCEEDED(item.As(&entry)) && SUCCEEDED(entry->GetText(&text)) && text) {
                const KZKELP_SccTargetEntry record{convertor.Out(text)};
                callback(&record, userData);
            }
        }
        return {};
    }();
    return session->Finish(outcome);
}

int WINAPI KZKELP_SccRefreshTarget(KZKELP_Session* session, long flags)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    const Outcome outcome = [&]() -> Outcome {
        KZ_RETURN_FAILURE(Connected(*session));
        const HRESULT result = session->scc.object->RefreshTarget(flags);
        if (!FAILED(result))
            return {};
        switch (const int code = InterfaceCode(result)) {
        case -29:
        case -13:
        case -5: return {code, static_cast<TextId>(1000 - code), {}};
        default: return {KZKELP_SCC_FAILED, libaccess_text::SccFailed, {}};
        }
    }();
    return session->Finish(outcome);
}

int WINAPI KZKELP_SccExcludeLibraryList(KZKELP_Session* session, const KZKELP_Text* libraries, int count)
{
    if (!session || !AreAllSet(libraries, count))
        return KZKELP_INVALID_ARGUMENT;
    std::vector<std::wstring> names;
    for (const KZKELP_Text library : std::span(libraries, static_cast<size_t>(count)))
        names.push_back(session->Convertor().In(library));
    const Outcome outcome = [&]() -> Outcome {
        KZ_RETURN_FAILURE(Connected(*session));
        const HRESULT result = session->scc.object->ExcludeLibraries(Pointers(names).data(), count);
        if (!FAILED(result))
            return {};
        return InterfaceCode(result) == -6 ? Outcome{-6, libaccess_text::NotInLibraryList, {}}
                                           : Outcome{KZKELP_SCC_FAILED, libaccess_text::SccFailed, {}};
    }();
    return session->Finish(outcome);
}

int WINAPI KZKELP_SccGetLatestVer(KZKELP_Session* session, int count, const KZKELP_Text* names)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    std::vector<std::wstring> texts;
    for (int i = 0; names && i < count; ++i)
        texts.push_back(session->Convertor().In(names[i]));
    const Outcome outcome = [&]() -> Outcome {
        KZ_RETURN_FAILURE(Connected(*session));
        return FAILED(session->scc.object->GetLatestVersions(count, Pointers(texts).data()))
                   ? Outcome{KZKELP_SCC_FAILED, libaccess_text::SccFailed, {}}
                   : Outcome{};
    }();
    return session->Finish(outcome);
}

int WINAPI KZKELP_SccSetPassword(KZKELP_Session* session, KZKELP_Text password)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    if (std::wstring text = session->Convertor().In(password); !text.empty()) {
        SecureZeroMemory(session->scc.password.data(), session->scc.password.size() * sizeof(wchar_t));
        session->scc.password = std::move(text);
    }
    return session->Finish({});
}

int WINAPI KZKELP_SccResetRevisionNumber(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text entry, int type,
                                         KZKELP_Text revision)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    if (!library || !entry)
        return session->Finish({KZKELP_INVALID_ARGUMENT, 0, {}});
    const std::wstring path = LongPath(FullPath(session->Convertor().In(library)));
    if (path.empty())
        return session->Finish(failure::NotFound(FullPath(session->Convertor().In(library))));
    const std::wstring name = SourceEntry(session->Convertor().In(entry).substr(0, MAX_PATH - 1), type);
    const std::wstring text = session->Convertor().In(revision);
    const LibStatus status =
        text.empty() ? shr_LibEntryClearRevision(session->SessionHeap(), path.c_str(), name.c_str())
                     : shr_LibEntrySetRevision(session->SessionHeap(), path.c_str(), name.c_str(), text.c_str());
    // An entry that has no revision recorded is already cleared.
    if (status != LibStatus::Ok && !(text.empty() && status == LibStatus::NoEntry))
        return session->Finish(failure::IoError(path));
    return session->Finish({});
}

int WINAPI KZKELP_SccClose(KZKELP_Session* session)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    if (session->scc.object) {
        session->scc.object->Close();
        session->scc.object.Reset();
    }
    return session->Finish({});
}
