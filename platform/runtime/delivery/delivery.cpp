#include "kz/runtime/delivery.h"

#include "kz/runtime/build.h"
#include "platform/runtime/delivery/program_resources.h"
#include "platform/runtime/delivery/start_entry.h"
#include "platform/runtime/exports/link_errors.h"
#include "platform/runtime/model/session.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "support/program_file.h"
#include "support/text.h"

namespace kz::delivery {
namespace {

// Puts the output together in a file beside it, and replaces the output only when all went well.
class Delivery : NonCopyable {
public:
    Delivery(RuntimeSession* session, const KZKELP_BuildRequest& request, const wchar_t* resourceFile = nullptr)
        : m_session(session),
          m_request(request),
          m_resourceFile(resourceFile),
          m_draft(Format(L"%s.draft%lx", request.output, GetCurrentProcessId()))
    {
    }
    ~Delivery() { DeleteFileW(m_draft.c_str()); }

    bool MakeDynamicLibrary()
    {
        std::string library;
        return m_request.source && Link({m_request.source}, L"", library) && Publish(library);
    }

    bool MakeExecutable(const wchar_t* manifest)
    {
        const bool wide = m_request.platform == build_platform::Wide || m_request.platform == build_platform::X64;
        if (wide && sizeof(void*) != sizeof(uint64_t))
            return Refuse(L"A 64-bit program can be built only by the 64-bit edition of Korvane.");

        std::vector<const wchar_t*> packed;
        std::vector<std::wstring> start{vm::ModelOf(m_session).ApplicationName()};
        for (const KZKELP_LibraryRecord& library : Libraries()) {
            if (library.isDynamic)
                start.push_back(StemOf(library.path) + L".kzd");
            else
                packed.push_back(library.path);
        }
        std::string library, launcher;
        return HasApplication() && Link(packed, Join(start, L"\n"), library) && MakeLauncher(manifest, launcher)
               && Publish(launcher + library);
    }

private:
    bool Refuse(const std::wstring& reason) const
    {
        vm::AddLinkError(m_session, reason);
        return false;
    }

    bool Check(HRESULT result, const std::wstring& path) const
    {
        return SUCCEEDED(result) || Refuse(path + L": " + ErrorText(result));
    }

    // One record for each library of the session's list.
    std::span<const KZKELP_LibraryRecord> Libraries() const
    {
        const size_t count = vm::ModelOf(m_session).Libraries().LibraryList().size();
        return {m_request.libraries, m_request.libraries ? count : 0};
    }

    bool HasApplication() const
    {
        const std::wstring& application = vm::ModelOf(m_session).ApplicationName();
        const std::wstring entry = application + L".apl";
        const auto holdsIt = [&](const KZKELP_LibraryRecord& library) {
            return Library(library.path, LibMode::Read).Has(entry);
        };
        return (!application.empty() && std::ranges::any_of(Libraries(), holdsIt))
               || Refuse(Format(L"The libraries do not hold the application %s.", application.c_str()));
    }

    bool Link(const std::vector<const wchar_t*>& libraries, const std::wstring& start, std::string& bytes)
    {
        if (m_request.machineCode)
            return Refuse(L"Korvane cannot generate machine code.");
        if (!vm_LinkLibraries(m_session, libraries.data(), static_cast<int>(libraries.size()), m_draft.c_str()))
            return false;

        if (!start.empty()) {
            Library linked(m_draft, LibMode::Write);
            linked.WriteSource(kStartEntry, start);
            if (const LibStatus status = linked.Commit(); status != LibStatus::Ok)
                return Refuse(DescribeLibStatus(status));
        }
        return PackListedFiles() && Check(LoadFile(m_draft, bytes), m_draft);
    }

    // Each under the name that the list gives it, which is the name that the application uses.
    bool PackListedFiles() const
    {
        return shr_ExeAddResources(nullptr, 0, m_draft.c_str(), m_resourceFile) == 0
               || Refuse(Format(L"%s: the files it lists could not be packed.", m_resourceFile));
    }

    bool AddIcon(std::vector<Resource>& resources) const
    {
        std::string file;
        if (!Check(LoadFile(m_request.source, file), m_request.source))
            return false;
        const auto icons = IconResources(file);
        if (!icons)
            return Refuse(Format(L"%s is not an icon file.", m_request.source));
        resources.insert(resources.end(), icons->begin(), icons->end());
        return true;
    }

    bool MakeLauncher(const wchar_t* manifest, std::string& bytes) const
    {
        std::vector<Resource> resources{
            VersionResource(m_request),
            ManifestResource(OrEmpty(manifest), m_request.visualStyles),
            {RT_RCDATA, kRuntimeFolderResource, Encode(InstallFolder() + L'\0', Encoding::Utf16LE)},
        };
        if (*OrEmpty(m_request.source) && !AddIcon(resources))
            return false;

        const std::wstring launcher = JoinPath(InstallFolder(), L"kzrun170.exe");
        if (!Check(LoadFile(launcher, bytes), launcher) || !Check(SaveFile(m_draft, bytes), m_draft))
            return false;
        if (!WriteResources(m_draft, resources))
            return Refuse(L"The program's icon and version could not be written.");
        if (!Check(LoadFile(m_draft, bytes), m_draft))
            return false;
        bytes.resize(static_cast<size_t>(ProgramSize(bytes)));
        return true;
    }

    bool Publish(const std::string& bytes) const { return Check(SaveFile(m_request.output, bytes), m_request.output); }

    RuntimeSession* const m_session;
    const KZKELP_BuildRequest& m_request;
    const wchar_t* const m_resourceFile;
    const std::wstring m_draft;
};

} // namespace

KZ_API bool vm_ExecutableCreate(RuntimeSession* session, const KZKELP_BuildRequest* request,
                                const wchar_t* resourceFile, const wchar_t* manifest)
{
    return Delivery(session, *request, resourceFile).MakeExecutable(manifest);
}

KZ_API bool vm_DynamicLibraryCreate(RuntimeSession* session, const KZKELP_BuildRequest* request)
{
    return Delivery(session, *request).MakeDynamicLibrary();
}

} // namespace kz::delivery
