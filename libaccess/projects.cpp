// Project builds, which the component builder of the development services carries out.

#include "kz/devservices/projects.h"

#include "kz/devservices/application.h"
#include "kz/shell/context.h"
#include "libaccess/session.h"
#include "libaccess/texts.h"
#include "support/com_object.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz::libaccess {
namespace {

constexpr wchar_t kDevelopmentServices[] = L"kzdev170.dll";
// Also the length of an array of pointers on the stack in ProjectBuild::Build, so raising it costs
// stack space: 1024 pointers take 8 KB in a 64-bit process.
constexpr int kMostMessages = 1024;

// By ProjectStatus.
constexpr TextId kStatusTexts[] = {libaccess_text::ProjectUnreadable,  libaccess_text::InvalidProject,
                                   libaccess_text::GeneratorFailed,    libaccess_text::ProjectDoesNotBuild,
                                   libaccess_text::ProjectLibraryList, libaccess_text::ProjectBuildOption};
// By KZKELP_DeployKind.
constexpr std::wstring_view kDeployPrefixes[] = {L"E>", L"W>", L"U>"};

// One for the process, from load to unload: references are not counted.
class CKZ_KELPEnv final : public ComObject<IKZ_KELPEnv> {
public:
    // The constant answers mean that no Release ever destroys the object, which is a global and
    // not on the heap.
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
    HRESULT KZ_CALL GetReferenceDirectory(IKZ_String** directory) override { return m_directory.CopyTo(directory); }
    void SetReferenceDirectory(KZStringPtr directory) { m_directory = std::move(directory); }

private:
    KZStringPtr m_directory;
} g_environment;

using Overrides = std::vector<std::pair<const wchar_t*, std::wstring>>;
using MessageSink = std::function<void(const wchar_t* text)>;

// One build of one project. Load has to succeed before Run, which calls the builder's factory
// through the pointer that Load finds.
class ProjectBuild {
public:
    // The texts are converted but not checked here; Load refuses a missing one, so that the
    // failure comes back as an Outcome.
    ProjectBuild(Session& session, KZKELP_Text library, KZKELP_Text project)
        : m_session(session),
          m_library(session.Convertor().InOptional(library)),
          m_project(session.Convertor().InOptional(project))
    {
    }

    Outcome Load()
    {
        // The session's state is checked before the arguments: without a library list that is the
        // error reported, even if the project is null as well.
        KZ_RETURN_FAILURE(m_session.RequireLibraryList());
        KZ_RETURN_FAILURE(m_session.RequireApplication());
        if (!m_library || !m_project)
            return failure::InvalidArgument();
        const HMODULE services = m_session.DevelopmentServices();
        m_create = FindExport<decltype(KZ_CreateComponentBuilder)>(services, "KZ_CreateComponentBuilder");
        // The application info functions are demanded only of a session that uses them. Deploy
        // sets that flag before it calls Load.
        const bool hasAppInfo = FindExport<decltype(ProfileReadAppInfo)>(services, "ProfileReadAppInfo")
                                && FindExport<decltype(ProfileWriteAppInfo)>(services, "ProfileWriteAppInfo");
        return m_create && (hasAppInfo || !m_session.usesAppInfo) ? Outcome()
                                                                  : failure::CannotOpen(kDevelopmentServices);
    }

    Outcome Run(const Overrides& overrides, bool explainRefusal, const MessageSink& sink) const
    {
        tagThis* context = m_session.ShellContext();
        ComPtr<IKZ_ComponentBuilder> builder;
        if (!context
            || FAILED(m_create(context->services, IID_IKZ_ComponentBuilder,
                               reinterpret_cast<void**>(builder.GetAddressOf()))))
            return failure::NoBuilder(*m_project);
        // The context points to this session's application record while the builder works.
        const ScopedValue application(context->appRecord, &m_session.ApplicationRecord());

        ProjectStatus status = ProjectStatus::Ready;
        // A failed call ends the run, whereas a status that names a refusal does not: the build
        // below is still tried.
        if (FAILED(builder->Initialize(KZStringPtr(LongPath(*m_library)), KZStringPtr(*m_project), nullptr, nullptr,
                                       Collect(overrides).Get(), &status)))
            return failure::BuilderRefused(*m_project);
        // The status serves as an index into kStatusTexts: 1 selects InvalidProject. As an
        // unsigned number, a negative status becomes very large and falls outside the table like
        // one that is too high.
        const auto refusal = static_cast<size_t>(status);
        const Outcome initialized = explainRefusal && refusal < std::size(kStatusTexts)
                                        ? Outcome{KZKELP_BUILDER_REFUSED, kStatusTexts[refusal], *m_project}
                                        : Outcome();
        // A failed build outranks the refusal noted above, which is returned only when the build
        // itself succeeded.
        return SUCCEEDED(Build(*builder.Get(), sink)) ? initialized : failure::BuildFailed(*m_project);
    }

private:
    static ComPtr<IKZ_PropertySet> Collect(const Overrides& overrides)
    {
        // Without overrides the pointer stays null, and Initialize receives that instead of an
        // empty set.
        ComPtr<IKZ_PropertySet> collection;
        if (!overrides.empty())
            shr_CollectionCreate(collection.GetAddressOf());
        for (const auto& [name, value] : overrides)
            collection->Put(KZStringPtr(name), KZStringPtr(value));
        return collection;
    }

    static HRESULT Build(IKZ_ComponentBuilder& builder, const MessageSink& sink)
    {
        IKZ_BuildMessage* messages[kMostMessages];
        int count = 0;
        // Messages are collected during the build and passed on after it, whether it succeeded or
        // not.
        const HRESULT result = builder.Build(kMostMessages, messages, &count);
        for (IKZ_BuildMessage* message : std::span(messages, count)) {
            // Preset so that the sink gets an empty text, not an uninitialized pointer, if GetText
            // leaves it alone.
            const wchar_t* text = L"";
            message->GetText(&text);
            // The text is handed on before the message is released, as the pointer may not outlive
            // the message.
            sink(text);
            message->Release();
        }
        return result;
    }

    Session& m_session;
    const std::optional<std::wstring> m_library;
    const std::optional<std::wstring> m_project;
    // Null until Load has found it.
    decltype(KZ_CreateComponentBuilder)* m_create = nullptr;
};

// The port counts only when a name is given; a null name means that the project's server settings
// are not overridden.
struct Server {
    KZKELP_Text name;
    int port;
};

Outcome BuildProject(Session& session, ProjectBuild build, Server server, const Overrides& login,
                     KZKELP_BuildCallback callback, void* userData)
{
    // The build was passed by value, so Load fills in this copy, and Run must be called on the
    // same one.
    KZ_RETURN_FAILURE(build.Load());
    if (server.name && server.port <= 0)
        return failure::InvalidArgument();

    // Kept outside the callback, so that the converted texts last beyond the single message.
    auto convertor = session.Convertor();
    Overrides overrides;
    if (server.name) {
        // With a login, the server profile is overridden with an empty text, next to the name,
        // port and login given below.
        if (!login.empty())
            overrides.emplace_back(L"ServerProfile", L"");
        overrides.emplace_back(L"ServerName", convertor.In(server.name));
        overrides.emplace_back(L"Port", std::to_wstring(server.port));
        // The login is passed on only together with a server; without a name the overrides stay
        // empty.
        overrides.insert(overrides.end(), login.begin(), login.end());
    }
    // Refusals are explained whenever a login was supplied, even if no server was named and the
    // login went unused.
    return build.Run(overrides, !login.empty(), [&](const wchar_t* text) {
        if (const KZKELP_BuildMessage message{convertor.Out(text)}; callback)
            callback(&message, userData);
    });
}

Outcome UpdateApplicationInfo(Session& session, const std::wstring& icon)
{
    const auto read = FindExport<decltype(ProfileReadAppInfo)>(session.DevelopmentServices(), "ProfileReadAppInfo");
    const auto write = FindExport<decltype(ProfileWriteAppInfo)>(session.DevelopmentServices(), "ProfileWriteAppInfo");
    if (!read || !write)
        return failure::CannotOpen(kDevelopmentServices);
    tagThis* context = session.ShellContext();
    // Without a shell context there is nothing to update. This counts as success here, and
    // ProjectBuild::Run then reports that there is no builder.
    if (!context)
        return {};

    AppRecord& record = session.ApplicationRecord();
    // Read even when no icon is given, because the build uses this record through the context.
    // Reading before writing also lets an icon change keep the record's other values.
    read(context, session.AppName().c_str(), session.AppLibrary().c_str(), &record);
    if (icon.empty())
        return {};
    // A missing icon ends the deployment before the build starts. The message gives the full path,
    // which shows where a relative one was looked for.
    if (!PathFileExistsW(icon.c_str()))
        return failure::NotFound(FullPath(icon));
    CopyText(record.icon, LongPath(icon));
    return SUCCEEDED(write(context, &record)) ? Outcome() : failure::IoError(session.AppLibrary());
}

Outcome Deploy(Session& session, ProjectBuild build, const std::wstring& icon, KZKELP_DeployCallback callback,
               void* userData)
{
    // Must precede Load, which then insists on the application info functions that the next step
    // needs.
    session.usesAppInfo = true;
    KZ_RETURN_FAILURE(build.Load());
    KZ_RETURN_FAILURE(UpdateApplicationInfo(session, icon));

    auto convertor = session.Convertor();
    // A message without a prefix continues the one before it.
    KZKELP_DeployMessage message{KZKELP_DEPLOY_PROGRESS};
    return build.Run({}, false, [&](const wchar_t* text) {
        // Compares the first two characters; a shorter text simply gives a shorter view and
        // matches nothing. "W>abc" is found at index 1, so Kind becomes 1 and the text "abc"; a
        // following "def" is delivered whole, with Kind still 1.
        const auto prefix = std::ranges::find(kDeployPrefixes, std::wstring_view(text).substr(0, 2));
        if (prefix != std::end(kDeployPrefixes)) {
            message.Kind = static_cast<int>(prefix - kDeployPrefixes);
            text += prefix->size();
        }
        message.Text = convertor.Out(text);
        if (callback)
            callback(&message, userData);
    });
}

} // namespace

// The directory belongs to the process, so setting it through one session replaces it for the
// others too; null clears it. Without a shell context it is still stored, but not registered, and
// the call succeeds.
KZ_API int WINAPI KZKELP_SetReferenceDirectory(KZKELP_Session* session, KZKELP_Text directory)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    g_environment.SetReferenceDirectory(directory ? KZStringPtr(session->Convertor().In(directory)) : KZStringPtr());
    if (const tagThis* context = session->ShellContext())
        context->services->Register(IID_IKZ_KELPEnv, &g_environment);
    return KZKELP_OK;
}

KZ_API int WINAPI KZKELP_BuildProject(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project,
                                      KZKELP_BuildCallback callback, void* userData)
{
    return KZKELP_BuildProjectEx(session, library, project, nullptr, 0, callback, userData);
}

KZ_API int WINAPI KZKELP_BuildProjectEx(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project,
                                        KZKELP_Text server, int port, KZKELP_BuildCallback callback, void* userData)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    // The empty login means that a refusal status from the builder is not reported as an error.
    return session->Finish(
        BuildProject(*session, {*session, library, project}, {server, port}, {}, callback, userData));
}

KZ_API int WINAPI KZKELP_BuildProjectWithOverrides(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project,
                                                   KZKELP_BuildCallback callback, KZKELP_Text server, int port,
                                                   KZKELP_Text user, KZKELP_Text password, void* userData)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    // The list has two entries whatever the texts hold, so BuildProject sees a login on this path
    // each time.
    const Overrides login{{L"LoginUser", text.In(user)}, {L"LoginPassword", text.In(password)}};
    return session->Finish(
        BuildProject(*session, {*session, library, project}, {server, port}, login, callback, userData));
}

KZ_API int WINAPI KZKELP_DeployWinFormProject(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project,
                                              KZKELP_Text icon, KZKELP_DeployCallback callback, void* userData)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    return session->Finish(
        Deploy(*session, {*session, library, project}, session->Convertor().In(icon), callback, userData));
}

} // namespace kz::libaccess
