#include "kz/devservices/migration.h"

#include "kz/runtime/session.h"
#include "support/file.h"
#include "support/library.h"

namespace kz {
namespace {

using Sources = std::map<std::wstring, std::string>;

// Any source has ASCII characters, so as UTF-16 it has a zero byte before its end.
bool IsAnsiText(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find_last_not_of('\0') + 1);
    return bytes.size() > 1 && bytes.find('\0') == bytes.npos;
}

std::optional<Sources> ReadAnsiSources(const wchar_t* path)
{
    const Library library(path, LibMode::Read);
    Sources sources;
    for (const LibraryEntry& entry : library.Entries(L"\\.sr.$")) {
        std::string bytes;
        if (library.Read(entry.name, bytes) != LibStatus::Ok)
            return std::nullopt;
        if (IsAnsiText(bytes))
            sources[entry.name] = bytes.c_str();
    }
    return library ? std::optional(sources) : std::nullopt;
}

bool WriteConvertedCopy(const wchar_t* path, const wchar_t* copyPath, const Sources& sources)
{
    std::string bytes;
    if (FAILED(LoadFile(path, bytes)) || FAILED(SaveFile(copyPath, bytes)))
        return false;
    Library copy(copyPath, LibMode::Write);
    for (const auto& [name, source] : sources)
        copy.WriteSource(name, FromAnsi(source));
    return copy.Commit() == LibStatus::Ok;
}

bool ReportEach(const wchar_t* library, const std::optional<Sources>& sources, EntryNameCallback callback,
                void* userData)
{
    for (const auto& [name, source] : sources.value_or(Sources()))
        callback(library, name.c_str(), userData);
    return sources.has_value();
}

} // namespace

KZ_API bool fListAnsiEntries(const wchar_t* library, EntryNameCallback callback, void* userData)
{
    return ReportEach(library, ReadAnsiSources(library), callback, userData);
}

KZ_API bool ConvertAsciiKzls(const wchar_t* const* libraries, const wchar_t* const* copies, int count,
                             EntryNameCallback callback, void* userData)
{
    for (int i = 0; i < count; ++i) {
        const auto sources = ReadAnsiSources(libraries[i]);
        if (!ReportEach(libraries[i], sources, callback, userData))
            return false;
        if (!sources->empty() && !WriteConvertedCopy(libraries[i], copies[i], *sources))
            return false;
    }
    return true;
}

KZ_API RebuildOutcome ImportAsciiKzl(RuntimeSession* session, const wchar_t* const* libraries,
                                     const wchar_t* const* copies, int count, const wchar_t* application,
                                     const wchar_t* applicationLibrary)
{
    for (int i = 0; i < count; ++i) {
        const auto sources = ReadAnsiSources(libraries[i]);
        if (!sources || !WriteConvertedCopy(libraries[i], copies[i], *sources))
            return RebuildOutcome::Failed;
    }
    vm_LibListSet(session, copies, count);
    if (applicationLibrary)
        vm_ApplicationSet(session, applicationLibrary, application);
    return cmp_Rebuild(session, RebuildMode::Migrate, nullptr);
}

} // namespace kz
