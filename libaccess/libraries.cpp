// Creating, deleting, commenting and listing libraries.

#include "libaccess/entry_names.h"
#include "libaccess/session.h"
#include "support/library.h"
#include "support/text.h"

namespace kz::libaccess {

// Pairs each compiled entry with its source, whose comment it takes. A source that was never compiled is not listed.
class ObjectListing {
public:
    // Source and compiled entries may come in either order, because they are matched only in
    // Deliver, once the walk is over.
    void Add(const LibDirRecord& entry)
    {
        const auto listed = ClassifyEntry(entry.name);
        if (!listed)
            return;
        // If a name and type come twice, the later source's comment replaces the earlier one.
        if (listed->isSource)
            m_sourceComments[{listed->name, listed->type}] = entry.comment;
        // Exactly one entry of a pair is listed. For a compiled type the source gives true != true
        // and is passed over, while the compiled entry gives false != true and is listed. For a
        // type that is not compiled it is the source that is listed.
        if (listed->isSource != KindOfType(listed->type).isCompiled)
            m_objects.push_back({*listed, entry.comment, entry.time, entry.size});
    }

    void Deliver(const Session& session, KZKELP_EntryCallback callback, void* userData) const
    {
        // Every text handed out stays valid until the call returns, not just during its own callback.
        auto convertor = session.Convertor();
        for (const Object& object : m_objects) {
            KZKELP_EntryRecord record{
                {}, object.time, object.size, convertor.Out(object.entry.name.c_str()), object.entry.type};
            const auto source = m_sourceComments.find({object.entry.name, object.entry.type});
            // Without a source, the compiled entry's own comment is used.
            CopyText(record.Comment, source == m_sourceComments.end() ? object.comment : source->second);

            // This record lasts for one callback only; a receiver that wants to keep it must copy
            // it, though the texts it points to last longer.
            KZKELP_EntryRecord delivered{};
            convertor.OutRecord(record, &delivered);
            callback(&delivered, userData);
        }
    }

private:
    struct Object {
        ListedEntry entry;
        std::wstring comment;
        DWORD time;
        DWORD size;
    };

    std::vector<Object> m_objects;
    // Keyed by name and type together, since objects of different types may share a name.
    std::map<std::pair<std::wstring, int>, std::wstring> m_sourceComments;
};

namespace {

Outcome Create(const Session& session, const std::wstring& path, const std::wstring& comment)
{
    switch (shr_LibCreate(session.SessionHeap(), path.c_str(), comment.c_str())) {
    case LibStatus::Ok: return {};
    case LibStatus::InvalidName: return failure::InvalidLibraryName(path);
    case LibStatus::Exists: return failure::Exists(path);
    default: return failure::IoError(path);
    }
}

Outcome Delete(const Session& session, const std::wstring& path)
{
    // In other overwrite modes the file is left as it is, and a delete that does not succeed is
    // reported as an I/O error.
    if (session.Config().OverwriteMode == KZKELP_OVERWRITE_ALWAYS)
        MakeWritable(path);
    return shr_LibDelete(session.SessionHeap(), path.c_str()) == LibStatus::Ok ? Outcome() : failure::IoError(path);
}

Outcome SetComment(const Session& session, const std::wstring& path, const std::wstring& comment)
{
    Library library(path, LibMode::Write, session.SessionHeap());
    if (!library)
        return failure::CannotOpen(path);
    const LibCommentRecord record{{0, 0}, comment.c_str()};
    // Setting the comment is not enough: the change is finished by the commit below, which is not
    // reached when this step fails.
    if (shr_LibSetComment(library.Get(), &record) != LibStatus::Ok)
        return failure::IoError(path);
    return library.Commit() == LibStatus::Ok ? Outcome() : failure::IoError(path);
}

} // namespace

// The directory records are the library file's own.
KZ_API void KZKELP_EntryList(const KZKELP_DirectoryRecord* record, void* session)
{
    const auto* entry = reinterpret_cast<const LibDirRecord*>(record);
    if (ObjectListing* walk = session ? static_cast<KZKELP_Session*>(session)->directoryWalk : nullptr; entry && walk)
        walk->Add(*entry);
}

KZ_API int WINAPI KZKELP_LibraryCreate(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text comment)
{
    if (!session || !library || !comment)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    return session->Finish(Create(*session, text.In(library), text.In(comment)));
}

KZ_API int WINAPI KZKELP_LibraryDelete(KZKELP_Session* session, KZKELP_Text library)
{
    if (!session || !library)
        return KZKELP_INVALID_ARGUMENT;
    return session->Finish(Delete(*session, session->Convertor().In(library)));
}

KZ_API int WINAPI KZKELP_LibraryCommentModify(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text comment)
{
    if (!session || !library || !comment)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    return session->Finish(SetComment(*session, text.In(library), text.In(comment)));
}

// Reads the library's comment, if a buffer is given for it, then gathers the entries, and only at
// the end calls back for each object.
KZ_API int WINAPI KZKELP_LibraryDirectory(KZKELP_Session* session, KZKELP_Text library, KZKELP_Char* comment,
                                          int commentSize, KZKELP_EntryCallback callback, void* userData)
{
    if (!session || !library || !callback)
        return KZKELP_INVALID_ARGUMENT;
    const std::wstring path = session->Convertor().In(library);

    // Declared outside the block that holds the file, so that the callbacks run after the library
    // has been closed and the walk has ended.
    ObjectListing listing;
    if (const Library file(path, LibMode::Read, session->SessionHeap()); !file) {
        return session->Finish(failure::CannotOpen(path));
    } else {
        LibCommentRecord read{};
        // The comment is optional: a null buffer or a size of zero or less skips it, and the
        // entries are still listed.
        if (comment && commentSize > 0) {
            if (shr_LibGetComment(file.Get(), &read) != LibStatus::Ok)
                return session->Finish(failure::IoError(path));
            session->Convertor().OutTo(comment, commentSize, read.text);
        }
        // KZKELP_EntryList finds the listing through this session field, so it has to be set
        // before the enumeration starts.
        const ScopedValue walk(session->directoryWalk, &listing);
        // The pattern matches every name; choosing what to list is left to ObjectListing::Add. The
        // session travels as user data because that is what KZKELP_EntryList expects.
        if (shr_LibDirEnumEx(
                file.Get(), L"^.*$",
                [](const LibDirRecord* entry, void* walked) {
                    KZKELP_EntryList(reinterpret_cast<const KZKELP_DirectoryRecord*>(entry), walked);
                },
                session)
            != LibStatus::Ok)
            return session->Finish(failure::IoError(path));
    }
    // Reached only when the whole directory was read, so a failed enumeration delivers no objects
    // at all.
    listing.Deliver(*session, callback, userData);
    return session->Finish({});
}

} // namespace kz::libaccess
