/*
 * Builds an application project stored in a library into an executable with its dynamic libraries,
 * and can start the result. Initialize has to come first: it reads the project into settings and a
 * library list and leaves a status, and Build and Run fail unless that status is Ready. Build
 * compiles and then links, gathering progress, errors and warnings as numbered messages that the
 * builder keeps until the next Build. The exported functions at the end create the builder, look
 * up services or pass application records on.
 */
#include "kz/compiler/compiler.h"
#include "kz/devservices/application.h"
#include "kz/devservices/projects.h"
#include "kz/runtime/build.h"
#include "kz/runtime/context.h"
#include "kz/runtime/delivery.h"
#include "kz/runtime/session.h"
#include "support/library.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

class BuildMessage final : public ComObject<IKZ_BuildMessage> {
public:
    BuildMessage(std::wstring text, int number, int line) : m_text(std::move(text)), m_number(number), m_line(line) {}

    HRESULT KZ_CALL GetNumber(int* number) override { return Answer(number, m_number); }
    HRESULT KZ_CALL GetLine(int* line) override { return Answer(line, m_line); }
    // The pointer leads into this object's own text and is good only while the caller holds the
    // message.
    HRESULT KZ_CALL GetText(const wchar_t** text) override { return Answer(text, m_text.c_str()); }

private:
    const std::wstring m_text;
    const int m_number;
    const int m_line;
};

// Builds application projects, the one kind that Korvane has a generator for.
class ComponentBuilder final : public ComObject<IKZ_ComponentBuilder> {
public:
    explicit ComponentBuilder(RuntimeContext* context) : m_context(context) {}

    HRESULT KZ_CALL Initialize(IKZ_String* library, IKZ_String* project, const GUID* kind, IKZ_String* objectName,
                               IKZ_PropertySet* overrides, ProjectStatus* status) override
    {
        // Overrides and library are set before ReadProject, which uses both. Clearing the old
        // settings and libraries lets one builder be initialized again for another project.
        m_overrides = overrides;
        m_library = TextOf(library);
        m_settings.clear();
        m_libraries.clear();
        m_status = ReadProject(std::wstring(TextOf(project)));
        // An application project builds the whole application, never one component object.
        if (m_status == ProjectStatus::Ready && (kind || !TextOf(objectName).empty()))
            m_status = ProjectStatus::WrongObject;
        Answer(status, m_status);
        return m_status == ProjectStatus::Ready ? S_OK : E_FAIL;
    }

    HRESULT KZ_CALL Build(int maximum, IKZ_BuildMessage** messages, int* count) override
    {
        m_messages.clear();
        // A failed compile skips the link, but the messages gathered so far are still handed out
        // below.
        const bool built = m_status == ProjectStatus::Ready && Compile() && Link();
        *count = std::min(maximum, static_cast<int>(m_messages.size()));
        // Messages past the maximum are not handed out: of 12 with a maximum of 10, the caller
        // gets the first 10. The array needs room for the maximum.
        for (int i = 0; i < *count; ++i)
            HandOut(m_messages[i].Get(), &messages[i]);
        return built ? S_OK : E_FAIL;
    }

    HRESULT KZ_CALL Run() override
    {
        if (m_status != ProjectStatus::Ready)
            return E_FAIL;
        const std::wstring executable = PathSetting(L"Executable");
        // The quotes keep a path with spaces in one piece. The string is not const because
        // CreateProcessW may write to its command line buffer.
        std::wstring commandLine = L"\"" + executable + L"\"";
        STARTUPINFOW startup{.cb = sizeof(startup)};
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            FolderOf(executable).c_str(), &startup, &process))
            return HRESULT_FROM_WIN32(GetLastError());
        // Closing the handles does not end the process. Run returns without waiting for it.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return S_OK;
    }

    // The debugger debugs applications in the environment, not a built executable.
    HRESULT KZ_CALL Debug() override { return E_NOTIMPL; }

private:
    ProjectStatus ReadProject(const std::wstring& name)
    {
        std::wstring source;
        if (Library(m_library, LibMode::Read).ReadSource(name + L".srj", source) != LibStatus::Ok)
            return ProjectStatus::Unreadable;
        for (const std::wstring_view line : SplitLines(source)) {
            // Only the first equals sign splits, so "Icon = a=b.ico" gives the name Icon and the
            // value a=b.ico. Lines without one are ignored, and of a repeated name the first value
            // stays, as emplace does not replace.
            if (const size_t equals = line.find(L'='); equals != line.npos)
                m_settings.emplace(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
        }

        if (Setting(L"Type").empty())
            return ProjectStatus::NotAProject;
        if (!EqualsNoCase(Setting(L"Type"), L"application"))
            return ProjectStatus::NoGenerator;
        // CreateExecutable uses appRecord without a test of its own and relies on this check.
        if (Setting(L"Executable").empty() || !m_context->appRecord)
            return ProjectStatus::WrongBuildOption;
        return ListLibraries() ? ProjectStatus::Ready : ProjectStatus::WrongLibraryList;
    }

    // False when the project names a dynamic library that the library list lacks.
    bool ListLibraries()
    {
        const std::vector<std::wstring> names = Split(Setting(L"DynamicLibraries"), L';');
        // Each named library is struck off when its file name, in any case, turns up in the
        // session's list. If x and y are named and the list has only x, then x is marked dynamic,
        // y is left over and the result is false.
        std::set<std::wstring, LessNoCase> dynamic(names.begin(), names.end());
        int count = 0;
        const HeapBlock<const wchar_t*> paths(vm_LibListGet(m_context->session, &count));
        for (const wchar_t* path : std::span(paths.get(), count))
            m_libraries.push_back({dynamic.erase(FileNameOf(path)) > 0 ? 1u : 0u, path, {}});
        return dynamic.empty();
    }

    bool Compile()
    {
        Say(L"U>Compiling");
        const RebuildMode mode =
            EqualsNoCase(Setting(L"Rebuild"), L"full") ? RebuildMode::Full : RebuildMode::Incremental;
        const RebuildOutcome outcome = cmp_Rebuild(m_context->session, mode, nullptr, nullptr);
        if (const CompilerMessages* messages = cmp_GetErrors(m_context->compiler)) {
            // The part of the text from the first tab on is cut off; a text without a tab is kept
            // whole.
            for (const CompilerMessage& message : *messages)
                Say((message.IsError() ? L"E>" : L"W>") + std::wstring(message.text, wcscspn(message.text, L"\t")),
                    message.line);
        }
        // Comes after the loop, which has copied the texts by then, and runs whether or not the
        // rebuild succeeded.
        cmp_CompileEnd(m_context->compiler);
        return outcome != RebuildOutcome::Failed;
    }

    bool Link()
    {
        const std::wstring executable = PathSetting(L"Executable");
        const auto create = [&](const KZKELP_LibraryRecord& library) {
            // A library that is not dynamic counts as done. The first one that fails stops all_of,
            // and then no executable is created.
            return !library.isDynamic || CreateDynamicLibrary(library, FolderOf(executable));
        };
        const bool linked = std::ranges::all_of(m_libraries, create) && CreateExecutable(executable);

        int count = 0;
        // The link errors are copied into messages before vm_BuildEnd closes the build, also when
        // linking failed.
        const wchar_t* const* errors = vm_GetLinkErrors(m_context->session, &count);
        for (int i = 0; errors && i < count; ++i)
            Say(std::wstring(L"E>") + errors[i]);
        vm_BuildEnd(m_context->session);
        return linked;
    }

    bool CreateDynamicLibrary(const KZKELP_LibraryRecord& library, const std::wstring& folder)
    {
        // The library goes beside the executable: for C:\out\app.exe, a library with the stem
        // tools becomes C:\out\tools.kzd.
        const std::wstring output = JoinPath(folder, StemOf(library.path) + L".kzd");
        Say(L"U>Creating " + output);
        const KZKELP_BuildRequest request{.output = output.c_str(), .source = library.path};
        return vm_DynamicLibraryCreate(m_context->session, &request);
    }

    bool CreateExecutable(const std::wstring& output)
    {
        Say(L"U>Creating " + output);
        // The project's own icon goes before the one in the application record.
        const std::wstring icon = Setting(L"Icon").empty() ? m_context->appRecord->icon : PathSetting(L"Icon");
        const std::wstring resources = PathSetting(L"Resources");
        const std::wstring company = Setting(L"Company"), product = Setting(L"Product"), version = Setting(L"Version");
        // The request only points at these strings, so they must be named variables that live
        // until vm_ExecutableCreate returns. A temporary would leave a dangling pointer.
        const KZKELP_BuildRequest request{
            .output = output.c_str(),
            .source = icon.empty() ? nullptr : icon.c_str(),
            .libraries = m_libraries.data(),
            .visualStyles = 1,
            .company = company.c_str(),
            .product = product.c_str(),
            .fileNumber = version.empty() ? nullptr : version.c_str(),
        };
        return vm_ExecutableCreate(m_context->session, &request, resources.c_str(), nullptr);
    }

    std::wstring Setting(const wchar_t* name) const
    {
        KZStringPtr overridden;
        // An override that is found wins even when its value is empty. Overrides are asked anew on
        // each call, while the project's settings were read once by Initialize.
        if (m_overrides && SUCCEEDED(m_overrides->Get(KZStringPtr(name), overridden.Out())))
            return overridden.ToString();
        const auto found = m_settings.find(name);
        return found == m_settings.end() ? L"" : found->second;
    }

    // A relative path counts from the reference directory, or else from the project's library.
    std::wstring PathSetting(const wchar_t* name) const
    {
        KZStringPtr folder;
        if (const auto environment = FindService<IKZ_KELPEnv>(m_context->services))
            environment->GetReferenceDirectory(folder.Out());
        // With the reference directory D:\ref, the setting out\app.exe becomes D:\ref\out\app.exe.
        return MakeAbsolute(Setting(name), folder.Length() > 0 ? folder.ToString() : FolderOf(m_library));
    }

    void Say(std::wstring text, int line = 0)
    {
        m_messages.push_back(MakeCom<BuildMessage>(std::move(text), static_cast<int>(m_messages.size()) + 1, line));
    }

    // A plain pointer that adds no reference, so the context has to outlive the builder.
    RuntimeContext* const m_context;
    ComPtr<IKZ_PropertySet> m_overrides;
    std::wstring m_library;
    std::map<std::wstring, std::wstring, LessNoCase> m_settings;
    std::vector<KZKELP_LibraryRecord> m_libraries;
    ProjectStatus m_status = ProjectStatus::Unreadable;
    std::vector<ComPtr<BuildMessage>> m_messages;
};

} // namespace

KZ_API HRESULT KZ_CreateComponentBuilder(IKZ_ServiceTable* services, REFIID id, void** builder)
{
    ComPtr<RuntimeContext> context;
    KZ_RETURN_IF_FAILED(QueryService(services, context));
    return MakeCom<ComponentBuilder>(context.Get())->QueryInterface(id, builder);
}

KZ_API HRESULT dev_QueryService(IKZ_ServiceTable* services, REFIID id, void** service)
{
    if (!service)
        return E_POINTER;
    *service = nullptr;
    if (!services)
        return E_INVALIDARG;
    // A builder is made afresh for each query, so two callers never share project state. Other ids
    // are looked up in the service table.
    if (IsEqualGUID(id, IID_IKZ_ComponentBuilder))
        return KZ_CreateComponentBuilder(services, id, service);
    ComPtr<IUnknown> object;
    KZ_RETURN_IF_FAILED(services->Query(id, object.GetAddressOf()));
    // The query gives the caller the interface that was asked for and a reference of its own,
    // since object drops its reference on return.
    return object->QueryInterface(id, service);
}

KZ_API HRESULT ProfileReadAppInfo(RuntimeContext* context, const wchar_t* name, const wchar_t* library,
                                  AppRecord* record)
{
    return dev_AppLoadInfo(context, name, library, record);
}

KZ_API HRESULT ProfileWriteAppInfo(RuntimeContext* context, const AppRecord* record)
{
    return dev_AppStoreInfo(context, record);
}

} // namespace kz
