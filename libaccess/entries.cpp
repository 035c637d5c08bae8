// Copying, moving, deleting and describing objects. What was done before a failure stays done.

#include "libaccess/entry_names.h"
#include "libaccess/export_text.h"
#include "libaccess/session.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::libaccess {
namespace {

using EntryAction = std::function<LibStatus(const std::wstring& entry)>;
// The library to name when an entry fails with the status.
using Blame = std::function<std::wstring(LibStatus status)>;

// An optional entry that the library does not hold is skipped.
Outcome ForEachEntry(Heap* heap, const std::wstring& library, const std::vector<ObjectEntry>& entries,
                     const Blame& blame, const EntryAction& action)
{
    for (const ObjectEntry& entry : entries) {
        if (!entry.required && !shr_LibPathHasEntry(heap, entry.name.c_str(), library.c_str()))
            continue;
        const LibStatus status = action(entry.name);
        if (status == LibStatus::NoEntry)
            return failure::NotFound(entry.name);
        if (status != LibStatus::Ok)
            return failure::IoError(blame(status));
    }
    return {};
}

Blame Blames(const std::wstring& path)
{
    return [path](LibStatus) { return path; };
}

enum class Transfer { Copy, Move };

// Entry by entry: the entries handled before a failure stay copied or moved.
Outcome TransferEntries(Transfer transfer, Heap* heap, const std::wstring& fromPath, const std::wstring& toPath,
                        const std::vector<ObjectEntry>& entries)
{
    // Data that cannot be read is the source's fault; anything else is the destination's.
    const Blame blame = [&](LibStatus status) {
        return status == LibStatus::Damaged || !Library(fromPath, LibMode::Read) ? fromPath : toPath;
    };
    // A short name of the same library must not read as another library.
    const std::wstring from = LongPath(fromPath);
    const std::wstring to = LongPath(toPath);
    const auto transferEntry = transfer == Transfer::Move ? shr_LibEntryMove : shr_LibEntryCopy;
    return ForEachEntry(heap, from, entries, blame, [&](const std::wstring& entry) {
        return transferEntry(heap, entry.c_str(), 0, from.c_str(), to.c_str());
    });
}

int TransferObject(Transfer transfer, KZKELP_Session* session, KZKELP_Text from, KZKELP_Text to, KZKELP_Text name,
                   int type)
{
    if (!session || !from || !to || !name)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    return session->Finish(TransferEntries(transfer, session->SessionHeap(), text.In(from), text.In(to),
                                           EntriesOfObject(text.In(name), type)));
}

Outcome Delete(Heap* heap, const std::wstring& path, const std::wstring& name, int type)
{
    Library library(path, LibMode::Write);
    if (!library)
        return failure::CannotOpen(path);
    const Outcome outcome = ForEachEntry(heap, path, EntriesOfObject(name, type), Blames(path),
                                         [&](const std::wstring& entry) { return library.Delete(entry); });
    return library.Commit() == LibStatus::Ok ? outcome : failure::IoError(path);
}

Outcome Describe(const KZKELP_SessionConfig& config, const std::wstring& path, const std::wstring& name, int type,
                 KZKELP_EntryInfo& info)
{
    const Library library(path, LibMode::Read);
    if (!library)
        return failure::CannotOpen(path);

    const bool isBinary = type == KZKELP_BINARY;
    LibraryEntry source;
    if (library.Find(isBinary ? BinaryEntry(name) : SourceEntry(name, type), source) != LibStatus::Ok)
        return failure::NotFound(name);
    LibraryEntry compiled = source;
    if (KindOfType(type).isCompiled && library.Find(CompiledEntry(name, type), compiled) != LibStatus::Ok)
        return failure::NotFound(name);

    size_t exportSize = isBinary ? 0 : source.size;
    if (!isBinary && config.ExportHeaders)
        exportSize += ExportHeader(source.name, source.comment).size() * sizeof(wchar_t);
    LibraryEntry binary;
    if ((isBinary || config.ExportIncludeBinary) && library.Find(BinaryEntry(name), binary) == LibStatus::Ok)
        exportSize += EstimateBinarySection(binary.name, binary.size);

    CopyText(info.Comment, source.comment);
    info.TimeStamp = compiled.time;
    info.ExportSize = static_cast<DWORD>(exportSize);
    info.ObjectSize = isBinary ? info.ExportSize : compiled.size;
    return {};
}

} // namespace

KZ_API int WINAPI KZKELP_LibraryEntryCopy(KZKELP_Session* session, KZKELP_Text from, KZKELP_Text to, KZKELP_Text name,
                                          int type)
{
    return TransferObject(Transfer::Copy, session, from, to, name, type);
}

KZ_API int WINAPI KZKELP_LibraryEntryMove(KZKELP_Session* session, KZKELP_Text from, KZKELP_Text to, KZKELP_Text name,
                                          int type)
{
    return TransferObject(Transfer::Move, session, from, to, name, type);
}

KZ_API int WINAPI KZKELP_LibraryEntryDelete(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type)
{
    if (!session || !library || !name)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    return session->Finish(Delete(session->SessionHeap(), text.In(library), text.In(name), type));
}

KZ_API int WINAPI KZKELP_LibraryEntryInformation(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name,
                                                 int type, KZKELP_EntryInfo* info)
{
    if (!session || !library || !name || !info)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    KZKELP_EntryInfo described{};
    const Outcome outcome = Describe(session->Config(), text.In(library), text.In(name), type, described);
    if (!outcome.Failed())
        text.OutRecord(described, info);
    return session->Finish(outcome);
}

KZ_API int WINAPI KZKELP_PropertiesCopy(KZKELP_Session* session, KZKELP_Text from, KZKELP_Text to, KZKELP_Text name)
{
    if (!session || !from || !to || !name)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    const Outcome outcome = TransferEntries(Transfer::Copy, session->SessionHeap(), text.In(from), text.In(to),
                                            {{text.In(name) + L".prp", true}});
    return session->Finish(outcome.code == KZKELP_NOT_FOUND ? failure::NotFound(text.In(name)) : outcome);
}

} // namespace kz::libaccess
