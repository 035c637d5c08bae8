// Compiling objects from their libraries, and writing their compiled entries.

#include "platform/compiler/compiler.h"
#include "platform/compiler/generator.h"
#include "platform/runtime/model/code_generator.h"
#include "platform/runtime/model/object_source.h"
#include "support/encoding.h"
#include "support/handles.h"

namespace kz {

using namespace vm;

namespace {

// Gives a group the library's source for the length of a scope. A painter's unsaved work comes back afterwards.
class StoredVersion : NonCopyable {
public:
    // `errors` must come in empty, because its being empty afterwards is what marks the source as
    // readable.
    StoredVersion(Group& group, std::wstring_view source, Diagnostics& errors) : m_group(group)
    {
        // The snapshot has to be taken before LoadFrom replaces the content. A group that is
        // loaded but neither open nor modified needs none.
        if (group.IsLoaded() && (group.IsOpen() || group.IsModified()))
            m_edited = group.Snapshot();
        group.LoadFrom(source, errors);
        group.GetSession().Changed();
        m_isReadable = errors.empty();
    }

    // Unsaved work takes precedence. Without any, a group whose source could not be read is
    // unloaded rather than left half filled, and a readable one stays loaded with the library's
    // source.
    ~StoredVersion()
    {
        if (m_edited)
            m_group.Restore(std::move(*m_edited));
        else if (!m_isReadable)
            m_group.Unload();
    }

private:
    Group& m_group;
    std::optional<GroupSnapshot> m_edited;
    bool m_isReadable;
};

// One run of compiling. Compile gathers the results in memory and Commit writes them, so the
// libraries are only read until then. Opened libraries and checksums are remembered, so that an
// object many others depend on is read for its checksum once.
class Builder {
public:
    explicit Builder(Session& session)
        : m_session(session), m_compiler(session.compiler ? *CompilerOf(session.compiler) : m_silent)
    {
        // Messages of an earlier run would otherwise count in the outcome of this one.
        m_compiler.Clear();
        session.Synchronize();
    }

    Compiler& Output() { return m_compiler; }
    const Library& Reader(const std::wstring& path)
    {
        // The first `path` is the key, the second opens the library, and that happens only if the
        // key is new. The references handed out last until Commit clears the map.
        return m_readers.try_emplace(path, path, LibMode::Read).first->second;
    }

    // Compares what the compiled entry recorded with the present state: language options, the
    // object's own checksum and that of each dependency. If w_child was compiled against w_base
    // and w_base has changed since, w_child is out of date though its own source is the same. An
    // entry without recorded dependencies is compiled again.
    bool IsUpToDate(const std::wstring& path, const ObjectName& object)
    {
        const Library& library = Reader(path);
        const auto entry = ReadCompiledEntry(library, object);
        if (!entry || !entry->dependencies || entry->options != m_session.languageOptions
            || entry->sourceChecksum != SourceChecksum(library, object))
            return false;
        return std::ranges::all_of(*entry->dependencies,
                                   [&](const Dependency& used) { return CurrentChecksum(used.name) == used.checksum; });
    }

    // With `readOnly` nothing is compiled. What compiles is kept for Commit.
    bool Compile(const std::wstring& path, const ObjectName& object, bool readOnly)
    {
        const Library& library = Reader(path);
        std::wstring& source = m_source;
        const LibStatus status = library.ReadSource(SourceEntryName(object.name, object.kind), source);
        Group* group = status == LibStatus::Ok ? m_session.GroupFor(path, object.name, object.kind) : nullptr;
        if (!group)
            return Fail(path, object.name, status);
        if (!m_session.Libraries().Has(path, object.name, object.kind))
            m_session.Libraries().NoteWritten(path, object);

        // Kept apart from the findings of the check, since StoredVersion judges by this list alone
        // whether the source was readable.
        Diagnostics outline;
        // Must live to the end of the method: the check and DependenciesOf work on the library's
        // version, and each return below puts the group back through the destructor.
        const StoredVersion stored(*group, source, outline);
        // Bodies are not checked when the outline already has errors; those errors are then the
        // whole report.
        Findings findings = readOnly || !outline.empty() ? Findings() : CheckGroup(*group, m_compiler.warnsOfUnused);
        for (Diagnostic& error : outline)
            findings.push_back({std::move(error), Section::Outline});
        m_compiler.Report(*group, findings);
        // Warnings are reported but do not keep the object from being written.
        if (HasErrors(findings))
            return false;
        if (readOnly)
            return true;
        CondenseSource(source, m_condensed);
        // The text goes to the end of the shared block and is remembered by its place. With 1200
        // bytes held and 300 added, the offset is 1200 and the size 300.
        const size_t offset = m_texts.size();
        AppendUtf8(m_condensed, m_texts);
        const CompiledEntry entry{m_session.languageOptions, SourceChecksum(library, object), DependenciesOf(*group)};
        m_compiled[group->LibraryPath()].push_back({object, entry, offset, m_texts.size() - offset});
        return true;
    }

    // One commit per library.
    bool Commit()
    {
        // The libraries open for reading are closed before the same files are opened for writing.
        m_readers.clear();
        bool written = true;
        // A library that cannot be written does not stop the others. `written` then stays false,
        // as success never sets it back.
        for (const auto& [path, entries] : m_compiled) {
            m_session.Synchronize();
            Library library(path, LibMode::Write);
            // A copy on purpose: the text cut from the block is held for one entry at a time
            // instead of for all of them.
            for (Waiting waiting : entries) {
                waiting.entry.text = m_texts.substr(waiting.textOffset, waiting.textSize);
                WriteCompiledEntry(library, waiting.object, waiting.entry);
            }
            if (const LibStatus status = library.Commit(); status != LibStatus::Ok)
                written = Fail(path, entries.front().object.name, status);
            else
                m_session.Libraries().NoteWritten(path, entries.front().object);
        }
        return written;
    }

    // Returns false in every case, so that callers can report and fail in one expression. The
    // number is padded to four digits: 7 would appear as C0007.
    bool Fail(const std::wstring& path, const std::wstring& name, LibStatus status)
    {
        const int number = static_cast<int>(Fault::Library);
        m_compiler.Add(MessageKind::Fatal, number,
                       Format(L"%s: Error C%04d: %s: %s", name, number, path, DescribeLibStatus(status)));
        return false;
    }

private:
    // The text is held as offset and size because m_texts moves in memory as it grows, which would
    // invalidate a pointer or view.
    struct Waiting {
        ObjectName object;
        CompiledEntry entry;
        size_t textOffset;
        size_t textSize;
    };

    // 0 when the library list no longer has the object.
    std::uint32_t CurrentChecksum(const std::wstring& name)
    {
        // The 0 is stored before the search, so a name that is not found is also remembered and
        // not looked up again.
        const auto [known, isNew] = m_checksums.try_emplace(name, 0);
        if (const auto place = isNew ? m_session.Libraries().Find(name, kNoType) : std::nullopt)
            known->second = SourceChecksum(Reader(place->library), {name, place->kind});
        return known->second;
    }

    // A change in an ancestor changes its descendants too.
    std::vector<Dependency> DependenciesOf(const Group& group)
    {
        // The set merges ancestors shared by several references and gives the names a fixed order.
        std::set<std::wstring> names;
        for (const GroupId id : std::set(group.references)) {
            const Group* used = m_session.GroupAt(id);
            // A reference to w_child, derived from w_base, records both. The walk ends at the
            // first system class, and a reference whose group is gone adds nothing.
            for (Class* cls = used ? used->Main() : nullptr; cls && !cls->IsSystem(); cls = cls->Ancestor())
                names.insert(cls->Owner().Name());
        }
        std::vector<Dependency> dependencies;
        // The checksum is that of the source in the library, not of what is being edited, and
        // IsUpToDate later compares it with the same function.
        for (const std::wstring& name : names)
            dependencies.push_back({name, CurrentChecksum(name)});
        return dependencies;
    }

    Session& m_session;
    // Takes the messages when the session has no compiler. It must be declared before m_compiler,
    // which may be bound to it.
    Compiler m_silent;
    Compiler& m_compiler;
    NameMap<Library> m_readers;
    NameMap<std::uint32_t> m_checksums;
    std::map<std::wstring, std::vector<Waiting>> m_compiled;
    // In one block: thousands of their own would leave holes that slow every later allocation.
    std::string m_texts;
    // The source being compiled and its condensed text, in the same room for each object for the same reason.
    std::wstring m_source;
    std::wstring m_condensed;
};

struct Job {
    std::wstring library;
    ObjectName object;
};

// False when some library could not be read; the objects found in the others are listed all the
// same.
bool ListJobs(Session& session, Builder& builder, RebuildMode mode, std::vector<Job>& jobs)
{
    bool allReadable = true;
    for (const std::wstring& path : session.Libraries().LibraryList()) {
        const Library& library = builder.Reader(path);
        if (!library)
            allReadable = builder.Fail(path, L"library", library.Status());
        for (const ObjectName& object : ObjectsOf(library)) {
            const bool hasSource = library.Has(SourceEntryName(object.name, object.kind));
            // An object without source cannot be compiled and is passed over. Checksums are
            // compared in incremental mode only; the other modes take every object that has
            // source.
            if (hasSource && (mode != RebuildMode::Incremental || !builder.IsUpToDate(path, object)))
                jobs.push_back({path, object});
        }
    }
    return allReadable;
}

} // namespace

// Stops at the first entry that fails but still commits those before it: if the third of five
// fails, the result is 2. A failed commit gives 0, even if another library was written.
int vm::CompileEntries(Session& session, const EntryLocation* entries, int count, bool readOnly)
{
    Builder builder(session);
    int compiled = 0;
    // A negative count would turn into a huge size for the span.
    for (const auto& [library, entry] : std::span(entries, std::max(count, 0))) {
        const auto object = ObjectOfEntry(OrEmpty(entry));
        if (!(object ? builder.Compile(LibraryKey(OrEmpty(library)), *object, readOnly)
                     : builder.Fail(OrEmpty(library), OrEmpty(entry), LibStatus::NoEntry)))
            break;
        ++compiled;
    }
    return builder.Commit() ? compiled : 0;
}

// Names are resolved from the sources, so the objects may be compiled in any order.
RebuildOutcome cmp_Rebuild(RuntimeSession* session, RebuildMode mode, const RebuildProgress* progress, intptr_t* result)
{
    Builder builder(ModelOf(session));
    // The compiler may belong to the session and outlive this call, so the option must not carry
    // over to the next one. The builder is declared first and therefore still exists when this
    // runs.
    const ScopeExit resetOption([&] { builder.Output().warnsOfUnused = false; });
    std::vector<Job> jobs;
    // `jobs` is captured by reference: the total is 0 in the first report and the real number once
    // the jobs are listed. Without a callback the run goes on; with one, an answer other than 1
    // stops it.
    const auto report = [&](RebuildStage stage, const wchar_t* library, const wchar_t* entry, size_t done) {
        const RebuildStep step{
            static_cast<int>(done), static_cast<int>(jobs.size()), 0, stage, library, entry, progress};
        return !progress || !progress->report || progress->report(&step) == 1;
    };

    bool goesOn = report(RebuildStage::Listing, L"", L"", 0);
    bool succeeded = goesOn && ListJobs(ModelOf(session), builder, mode, jobs);
    for (size_t i = 0; goesOn && i < jobs.size(); ++i) {
        const RebuildStage stage = mode == RebuildMode::Incremental ? RebuildStage::Regenerating : RebuildStage::Stage2;
        goesOn = report(stage, jobs[i].library.c_str(), jobs[i].object.name.c_str(), i);
        // A failed object spoils the result but not the loop, so the rest still get compiled and
        // reported. Being stopped by the callback counts as failure too.
        succeeded &= goesOn && builder.Compile(jobs[i].library, jobs[i].object, false);
    }
    // Also after a stop or errors, so that the objects that did compile are written.
    succeeded &= builder.Commit();
    if (goesOn)
        report(RebuildStage::Complete, L"", L"", jobs.size());
    const RebuildOutcome outcome = !succeeded                    ? RebuildOutcome::Failed
                                   : builder.Output().Messages() ? RebuildOutcome::Warnings
                                                                 : RebuildOutcome::Clean;
    if (result)
        *result = static_cast<intptr_t>(outcome);
    return outcome;
}

} // namespace kz
