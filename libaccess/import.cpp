// Importing source, and compiling single objects.

#include "kz/runtime/build.h"
#include "libaccess/entry_names.h"
#include "libaccess/export_text.h"
#include "libaccess/session.h"
#include "support/encoding.h"
#include "support/library.h"
#include "support/text.h"

#include <deque>

namespace kz::libaccess {
namespace {

// Two objects count as being in one library only when these library texts are equal character for
// character; two spellings of one path are treated as two libraries.
struct ObjectName {
    std::wstring library;
    std::wstring name;
    int type;
};

// Bytes that are not UTF-8 would be stored as replacement characters: such a source is refused instead.
Outcome CheckUtf8(const Session& session, const ObjectName& object, std::string_view bytes)
{
    // With another import encoding no byte check is made here, and DecodeImport alone decides.
    if (session.Config().ImportEncoding != KZKELP_UTF8)
        return {};
    // The search starts behind the byte order mark, but the position reported counts from the
    // start of the source. With a mark of 3 bytes and the first bad byte at index 10 behind it,
    // the message says 13.
    const size_t mark = bytes.starts_with(ExportFileMark(KZKELP_UTF8)) ? ExportFileMark(KZKELP_UTF8).size() : 0;
    if (const auto bad = FirstInvalidUtf8(bytes.substr(mark)))
        return failure::SourceNotUtf8(object.name, std::to_wstring(mark + *bad));
    return {};
}

// Whether the object may be stored at all: its library listed, an application set, and a name that may be used.
bool MayStore(const Session& session, const ObjectName& object)
{
    // These are the conditions SourceWriter::Write checks, in the same order. Only yes or no is
    // given here, since Write reports the reason; a condition added to one belongs in the other
    // too.
    return !session.RequireInLibraryList(object.library).Failed() && !session.RequireApplication().Failed()
           && IsWellFormedName(object.name) && !cmp_IsReservedWord(session.Compiler(), object.name.c_str());
}

// Stores sources. Those that follow each other into one library share a commit.
class SourceWriter {
public:
    explicit SourceWriter(const Session& session) : m_session(session) {}

    // Stores one object, moving to its library first if that is not the one already open. On
    // failure the sources written before it stay pending until Commit is called.
    Outcome Write(const ObjectName& object, KZKELP_Text comment, const void* source, int size)
    {
        // m_library is asked first because m_path keeps its value after a commit: an equal path
        // alone does not mean that the library is still open.
        const bool sameLibrary = m_library && object.library == m_path;
        if (!sameLibrary) {
            // The library before is committed ahead of the checks on the new object. With objects
            // in a, a and b, the two in a are kept even if b turns out not to be in the library
            // list.
            KZ_RETURN_FAILURE(Commit());
            KZ_RETURN_FAILURE(m_session.RequireInLibraryList(object.library));
        }
        KZ_RETURN_FAILURE(m_session.RequireApplication());
        if (!IsWellFormedName(object.name) || cmp_IsReservedWord(m_session.Compiler(), object.name.c_str()))
            return failure::InvalidObjectName();
        // Opened only after the checks above, so that a refused object does not open a library.
        // The assignment inside the call keeps m_path in step with m_library.
        if (!sameLibrary)
            m_library.emplace(m_path = object.library, LibMode::Write);

        const std::string_view bytes(static_cast<const char*>(source), size);
        KZ_RETURN_FAILURE(CheckUtf8(m_session, object, bytes));
        const auto decoded = DecodeImport(bytes, m_session.Config().ImportEncoding);
        // Bad UTF-8 has been ruled out above, which lets a missing result be reported as a NUL in
        // the source.
        if (!decoded)
            return failure::SourceHoldsNul(object.name);
        const auto text = ParseExportText(*decoded);
        if (!text)
            return failure::DamagedBinarySection(object.name);
        return Store(object, *text, ReadComment(comment)) ? Outcome() : failure::CannotOpen(m_path);
    }

    // Having no library open counts as success, so this may be called before the first object and
    // again after the last. The library is let go even when its commit fails; m_path remains for
    // the message.
    Outcome Commit()
    {
        const bool committed = !m_library || m_library->Commit() == LibStatus::Ok;
        m_library.reset();
        return committed ? Outcome() : failure::CannotOpen(m_path);
    }

private:
    std::optional<std::wstring> ReadComment(KZKELP_Text comment) const
    {
        // In an ANSI session with ASCII import the comment is decoded in the same way as the
        // source, from its bytes up to the NUL. A null comment must not get here, as the byte view
        // would read through it.
        if (comment && !m_session.IsWide() && m_session.Config().ImportEncoding == KZKELP_ASCII)
            return DecodeImport(reinterpret_cast<const char*>(comment), KZKELP_ASCII).value_or(L"");
        return m_session.Convertor().InOptional(comment);
    }

    // Writes into the open library without committing. The binary part goes first, and if that
    // fails the source is not written.
    bool Store(const ObjectName& object, const ImportedText& text, const std::optional<std::wstring>& comment)
    {
        if (text.binary && m_library->Write(BinaryEntry(object.name), *text.binary) != LibStatus::Ok)
            return false;
        // A binary object consists of its section alone: its source text is not stored, and a text
        // without a section is a failure. For other types the section is optional.
        if (object.type == KZKELP_BINARY)
            return text.binary.has_value();
        const std::wstring entry = SourceEntry(object.name, object.type);
        return m_library->WriteSource(entry, text.source, comment ? comment->c_str() : nullptr) == LibStatus::Ok;
    }

    const Session& m_session;
    // The library opened last. It outlives m_library so that a failed commit can still be named.
    std::wstring m_path;
    // Set from the first object of a library until its commit.
    std::optional<Library> m_library;
};

// Declarations is the first pass over a list and Whole the full compile; a single object gets
// Whole only.
enum class Stage { Declarations, Whole };

// Compiles stored objects in their given order, cutting the list into runs of script objects and
// single other objects, and stops at the first that fails.
class ObjectCompiler {
public:
    ObjectCompiler(const Session& session, KZKELP_CompileCallback callback, void* userData)
        : m_session(session), m_callback(callback), m_userData(userData)
    {
        // The refresh happens once, on construction. Import therefore creates the compiler only
        // after its writer has committed.
        vm_SessionRefresh(session.Runtime());
    }

    Outcome Compile(std::span<const ObjectName> objects, Stage stage) const
    {
        while (!objects.empty()) {
            // Counts the script objects at the front. Window, function, Ravelin, menu gives three
            // batches: the first two together, then the Ravelin object, then the menu.
            const size_t scripts = std::ranges::find_if_not(objects, IsScriptObject) - objects.begin();
            // At least one object is taken, or a list starting with a non-script object would
            // never get shorter.
            const auto batch = objects.first(std::max<size_t>(scripts, 1));
            // CompileOther answers true or false, which becomes 1 or 0 and so compares with its
            // batch of one just as a script count does.
            const size_t compiled = scripts > 0 ? CompileScripts(batch, stage) : CompileOther(batch.front(), stage);
            // Messages are delivered before cmp_CompileEnd, which runs for failed and successful
            // batches alike, ahead of the early return below.
            if (compiled < batch.size())
                m_session.DeliverCompilerMessages(m_callback, m_userData);
            cmp_CompileEnd(m_session.Compiler());
            // The number compiled is also the index of the object that failed: with 3 of 5
            // compiled, batch[3], the fourth, is named.
            if (compiled < batch.size())
                return failure::CompileFailed(batch[compiled].name);
            objects = objects.subspan(batch.size());
        }
        return {};
    }

private:
    // A type that is not known names its entries as a window does, but is not compiled.
    static bool IsScriptObject(const ObjectName& object)
    {
        constexpr int kScriptTypes[] = {KZKELP_APPLICATION, KZKELP_FUNCTION, KZKELP_MENU, KZKELP_STRUCTURE,
                                        KZKELP_USER_OBJECT, KZKELP_WINDOW,   KZKELP_PROXY};
        return std::ranges::find(kScriptTypes, object.type) != std::end(kScriptTypes);
    }

    // Those that follow each other share a commit. Gives the number that compiled.
    size_t CompileScripts(std::span<const ObjectName> objects, Stage stage) const
    {
        // The entries hold bare pointers into these two containers. A map and a deque leave their
        // elements in place as they grow; in a growing vector, short strings would move and the
        // pointers would dangle.
        std::map<std::wstring, std::wstring> longPaths;
        std::deque<std::wstring> names;
        std::vector<EntryLocation> entries;
        for (const ObjectName& object : objects) {
            // A new key yields an empty string, so the long path is worked out once for a library
            // and then shared by its entries.
            std::wstring& library = longPaths[object.library];
            if (library.empty())
                library = LongPath(object.library);
            entries.push_back({library.c_str(), names.emplace_back(CompiledEntry(object.name, object.type)).c_str()});
        }
        return vm_EntryListCompile(m_session.Runtime(), entries.data(), static_cast<int>(entries.size()),
                                   stage == Stage::Declarations);
    }

    // Only Ravelin objects are compiled here, and only in the whole stage. Other types count as
    // compiled, so they do not stop a list.
    bool CompileOther(const ObjectName& object, Stage stage) const
    {
        return object.type != KZKELP_RAVELIN || stage == Stage::Declarations
               || cmp_RavelinCompile(m_session.Compiler(), LongPath(object.library).c_str(),
                                     CompiledEntry(object.name, object.type).c_str());
    }

    const Session& m_session;
    KZKELP_CompileCallback m_callback;
    void* m_userData;
};

// Blanks around the name are dropped before it is checked or used in an entry name; the library
// text is not trimmed.
ObjectName ReadObjectName(const Session& session, KZKELP_Text library, KZKELP_Text name, int type)
{
    const auto text = session.Convertor();
    return {text.In(library), std::wstring(Trim(text.In(name))), type};
}

// A list is compiled in two passes, so that its objects may refer to each other; a single object in one.
enum class Passes { One, Two };

Outcome Import(const Session& session, std::span<const ObjectName> objects, const KZKELP_Text* comments,
               const void* const* sources, const int* sizes, Passes passes, KZKELP_CompileCallback callback,
               void* userData)
{
    // A list one of whose sources is not UTF-8 stores none of them, as its message says. An object that may not be
    // stored fails the list where it stands, with its own reason, and what follows it is not looked at.
    for (size_t i = 0; i < objects.size() && MayStore(session, objects[i]); ++i)
        KZ_RETURN_FAILURE(CheckUtf8(session, objects[i], {static_cast<const char*>(sources[i]), size_t(sizes[i])}));
    SourceWriter writer(session);
    Outcome written;
    for (size_t i = 0; i < objects.size() && !written.Failed(); ++i)
        written = writer.Write(objects[i], comments[i], sources[i], sizes[i]);
    // Committed even after a failed write: if the fourth object of ten fails, the earlier three
    // stay stored, but nothing is compiled. The write's failure is reported ahead of the commit's.
    const Outcome committed = writer.Commit();
    KZ_RETURN_FAILURE(written);
    KZ_RETURN_FAILURE(committed);

    const ObjectCompiler compiler(session, callback, userData);
    if (passes == Passes::Two)
        KZ_RETURN_FAILURE(compiler.Compile(objects, Stage::Declarations));
    return compiler.Compile(objects, Stage::Whole);
}

int ImportObjects(KZKELP_Session* session, const KZKELP_Text* libraries, const KZKELP_Text* names, const int* types,
                  const KZKELP_Text* comments, const void* const* sources, const int* sourceSizes, int count,
                  Passes passes, KZKELP_CompileCallback callback, void* userData)
{
    // One size of zero or less refuses the whole call, which also keeps the later conversions to
    // size_t from wrapping. The comments array must be there, but its elements may be null.
    if (!session || !AreAllSet(libraries, count) || !AreAllSet(names, count) || !AreAllSet(sources, count) || !types
        || !comments || !sourceSizes || *std::min_element(sourceSizes, sourceSizes + count) <= 0)
        return KZKELP_INVALID_ARGUMENT;

    std::vector<ObjectName> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(ReadObjectName(*session, libraries[i], names[i], types[i]));
    return session->Finish(Import(*session, objects, comments, sources, sourceSizes, passes, callback, userData));
}

} // namespace

KZ_API int WINAPI KZKELP_CompileEntryImportList(KZKELP_Session* session, const KZKELP_Text* libraries,
                                                const KZKELP_Text* names, const int* types, const KZKELP_Text* comments,
                                                const void* const* sources, const int* sourceSizes, int count,
                                                KZKELP_CompileCallback callback, void* userData)
{
    return ImportObjects(session, libraries, names, types, comments, sources, sourceSizes, count, Passes::Two, callback,
                         userData);
}

// The single values are passed as arrays of one, by the address of each parameter, so both imports
// share one path.
KZ_API int WINAPI KZKELP_CompileEntryImport(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                            KZKELP_Text comment, const void* source, int sourceSize,
                                            KZKELP_CompileCallback callback, void* userData)
{
    return ImportObjects(session, &library, &name, &type, &comment, &source, &sourceSize, 1, Passes::One, callback,
                         userData);
}

// Stores nothing: the object is compiled as it stands in its library, in the whole stage only.
KZ_API int WINAPI KZKELP_CompileEntryRegenerate(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name,
                                                int type, KZKELP_CompileCallback callback, void* userData)
{
    if (!session || !library || !name)
        return KZKELP_INVALID_ARGUMENT;
    const ObjectName object = ReadObjectName(*session, library, name, type);
    return session->Finish(ObjectCompiler(*session, callback, userData).Compile({&object, 1}, Stage::Whole));
}

KZ_API int WINAPI KZKELP_ImportKZeXtension(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text module)
{
    if (!session || !library || !module)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    const std::wstring path = LongPath(text.In(library));
    // A library that already exists is accepted and used.
    if (const LibStatus status = shr_LibCreate(session->SessionHeap(), path.c_str(), nullptr);
        status != LibStatus::Ok && status != LibStatus::Exists)
        return KZKELP_IO_ERROR;

    // The runtime's list is set to this one library before the import. The pointer array is a
    // temporary that lasts only for this statement.
    vm_LibListSet(session->Runtime(), Pointers({path}).data(), 1);
    return static_cast<int>(cmp_ImportExtension(session->Runtime(), path.c_str(), text.In(module).c_str()));
}

} // namespace kz::libaccess
