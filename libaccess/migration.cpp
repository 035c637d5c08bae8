// Converting libraries of 8-bit source. The development services write a converted copy, which then takes the
// library's place.

#include "kz/devservices/migration.h"
#include "kz/shared/memory.h"

#include "libaccess/session.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::libaccess {
namespace {

constexpr wchar_t kReportFile[] = L"~~olwMigrate.txt";

std::wstring CopyPathOf(const std::wstring& library)
{
    return JoinPath(FolderOf(FullPath(library)), L"~t" + FileNameOf(library));
}

// None exists before the conversion or after it, so that a copy left by an earlier run cannot replace a library.
class ConvertedCopies : NonCopyable {
public:
    ConvertedCopies(const wchar_t* const* libraries, int count) : m_libraries(libraries, libraries + count)
    {
        std::ranges::transform(m_libraries, std::back_inserter(m_copies), CopyPathOf);
    }
    ~ConvertedCopies() { Clear(); }

    std::vector<const wchar_t*> Paths() const { return Pointers(m_copies); }

    bool Clear() const
    {
        for (const std::wstring& copy : m_copies) {
            MakeWritable(copy);
            DeleteFileW(copy.c_str());
        }
        return std::ranges::none_of(m_copies, FileExists);
    }

    bool ReplaceLibraries() const
    {
        for (size_t i = 0; i < m_copies.size(); ++i) {
            std::string bytes;
            if (FileExists(m_copies[i])
                && (FAILED(LoadFile(m_copies[i], bytes)) || FAILED(SaveFile(m_libraries[i], bytes))))
                return false;
        }
        return true;
    }

private:
    std::vector<std::wstring> m_libraries;
    std::vector<std::wstring> m_copies;
};

// The number of pairs, then each pair's texts on lines of their own, each cut to 65535 bytes.
HRESULT SaveReport(const MigrationPair* pairs, int count)
{
    constexpr size_t kLineRoom = 65535;
    std::string report = std::to_string(count) + '\n';
    for (int i = 0; i < count; ++i) {
        for (const wchar_t* text : {pairs[i].first, pairs[i].second})
            report += ToAnsi(OrEmpty(text)).substr(0, kLineRoom) + '\n';
    }
    return SaveFile(kReportFile, report);
}

// Loaded for the one call and let go after it.
UniqueModule LoadDevelopmentServices()
{
    return UniqueModule(LoadProductLibrary(L"kzdev170.dll"));
}

} // namespace

KZ_API int WINAPI KZKELP_ListAnsiEntries(KZKELP_Session* session, const wchar_t* library,
                                         const KZKELP_AnsiEntries* receiver)
{
    if (!session || !library || !receiver || !receiver->Callback)
        return KZKELP_INVALID_ARGUMENT;
    const UniqueModule services = LoadDevelopmentServices();
    const auto list = FindExport<decltype(fListAnsiEntries)>(services.get(), "fListAnsiEntries");
    const auto pass = [](const wchar_t* entry, void* to) {
        const auto& entries = *static_cast<const KZKELP_AnsiEntries*>(to);
        entries.Callback(entry, entries.UserData);
    };
    const AnsiEntryList entries{pass, const_cast<KZKELP_AnsiEntries*>(receiver)};
    return list && list(session->Runtime(), library, &entries) ? KZKELP_OK : KZKELP_INVALID_ARGUMENT;
}

KZ_API int WINAPI KZKELP_ConvertUnicodeSource(KZKELP_Session* session, const wchar_t* const* libraries, int count,
                                              void*)
{
    if (!session || !AreAllSet(libraries, count))
        return KZKELP_INVALID_ARGUMENT;
    const UniqueModule services = LoadDevelopmentServices();
    const auto convert = FindExport<decltype(ConvertAsciiKzls)>(services.get(), "ConvertAsciiKzls");
    if (!convert)
        return KZKELP_INVALID_ARGUMENT;

    const ConvertedCopies copies(libraries, count);
    if (!copies.Clear())
        return KZKELP_IO_ERROR;
    int failed = 0;
    int pairCount = 0;
    MigrationStatus status{};
    const Unique<MigrationPair*, shr_Delete> pairs(
        convert(session->Runtime(), libraries, copies.Paths().data(), count, 0, 0, &failed, &status, &pairCount));
    // What was converted takes its library's place and the report is written, even when another library could not be
    // read; the answer then says that not all went well.
    const bool replaced = copies.ReplaceLibraries();
    const bool reported = SUCCEEDED(SaveReport(pairs.get(), pairCount));
    return failed == 0 && replaced && reported ? KZKELP_OK : KZKELP_IO_ERROR;
}

KZ_API int WINAPI KZKELP_ConvertUnicode(KZKELP_Session* session, const wchar_t* application,
                                        const wchar_t* applicationLibrary, const wchar_t* const* libraries, int count,
                                        KZKELP_CompileCallback callback)
{
    if (!session || !application || !applicationLibrary || !AreAllSet(libraries, count))
        return KZKELP_INVALID_ARGUMENT;
    const UniqueModule services = LoadDevelopmentServices();
    const auto convert = FindExport<decltype(ImportAsciiKzl)>(services.get(), "ImportAsciiKzl");
    if (!convert)
        return KZKELP_INVALID_ARGUMENT;

    const ConvertedCopies copies(libraries, count);
    // The conversion sets a library list and an application of its own, so it gets a session of its own.
    Session converter;
    if (!copies.Clear() || !converter.Open(session->IsWide()))
        return KZKELP_IO_ERROR;
    int result = 0;
    MigrationStatus status{};
    convert(converter.Runtime(), libraries, copies.Paths().data(), count, application,
            *applicationLibrary ? CopyPathOf(applicationLibrary).c_str() : nullptr, &result, &status);
    const auto outcome = static_cast<RebuildOutcome>(result);
    if (outcome != RebuildOutcome::Clean)
        converter.DeliverCompilerMessages(callback, nullptr);
    // Only a clean conversion or one with warnings is taken.
    if (outcome != RebuildOutcome::Clean && outcome != RebuildOutcome::Warnings)
        return KZKELP_COMPILE_FAILED;
    return copies.ReplaceLibraries() ? KZKELP_OK : KZKELP_IO_ERROR;
}

} // namespace kz::libaccess
