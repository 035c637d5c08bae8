/*
 * Translates between objects and the names of their library entries, and reads and writes what
 * those entries hold. One table of extensions serves both directions. A compiled entry is the
 * signature, options, source checksum, dependency count, the dependencies and then the text, so
 * ReadCompiledEntry and WriteCompiledEntry must change together. ReadStoredObject prefers the
 * source entry and turns to the compiled one when there is no source.
 */
#include "platform/runtime/model/stored_object.h"

#include "support/bytes.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::vm {
namespace {

struct Extensions {
    TypeId kind;
    const wchar_t* source;
    const wchar_t* compiled;
};

// A kind without a row here gets an empty entry name, and its entries are not recognised by
// ObjectOfEntry.
constexpr Extensions kExtensions[] = {
    {objectkind::Application, L".sra", L".apl"}, {objectkind::Function, L".srf", L".fun"},
    {objectkind::Menu, L".srm", L".men"},        {objectkind::Structure, L".srs", L".str"},
    {objectkind::UserObject, L".sru", L".udo"},  {objectkind::Window, L".srw", L".win"},
};

constexpr std::string_view kSignature = "KZO1";
// Stored in place of the count. It differs from 0, which says that the dependencies are known and
// there are none.
constexpr std::int32_t kUnknownDependencies = -1;

// The member pointer picks the column, so both kinds of name share one lookup: "w_main" as a
// Window gives "w_main.srw" or "w_main.win".
std::wstring EntryName(std::wstring_view name, TypeId kind, const wchar_t* Extensions::*extension)
{
    const auto row = std::ranges::find(kExtensions, kind, &Extensions::kind);
    return row == std::end(kExtensions) ? std::wstring() : std::wstring(name) + row->*extension;
}

} // namespace

std::wstring SourceEntryName(std::wstring_view name, TypeId kind)
{
    return EntryName(name, kind, &Extensions::source);
}

std::wstring CompiledEntryName(std::wstring_view name, TypeId kind)
{
    return EntryName(name, kind, &Extensions::compiled);
}

std::optional<ObjectName> ObjectOfEntry(std::wstring_view entry)
{
    for (const Extensions& row : kExtensions) {
        // The extension matches in any case and just the part from the last dot is cut off, so
        // "W_Main.SRW" gives "w_main" and "a.b.srw" gives "a.b".
        if (EndsWithNoCase(entry, row.source) || EndsWithNoCase(entry, row.compiled))
            return ObjectName{ToLower(entry.substr(0, entry.rfind(L'.'))), row.kind};
    }
    return std::nullopt;
}

std::vector<ObjectName> ObjectsOf(const Library& library)
{
    // The set merges the source and compiled entries of one object, and its order, by name and
    // then by kind, becomes the order of the result.
    std::set<std::pair<std::wstring, TypeId>> found;
    for (const LibraryEntry& entry : library.Entries()) {
        if (auto object = ObjectOfEntry(entry.name))
            found.emplace(std::move(object->name), object->kind);
    }
    std::vector<ObjectName> objects;
    for (const auto& [name, kind] : found)
        objects.push_back({name, kind});
    return objects;
}

std::optional<CompiledEntry> ReadCompiledEntry(const Library& library, const ObjectName& object)
{
    std::string bytes;
    if (library.Read(CompiledEntryName(object.name, object.kind), bytes) != LibStatus::Ok)
        return std::nullopt;
    ByteReader reader(bytes);
    // Checked before any field is read, so an entry in another format counts as having no compiled
    // form.
    if (reader.GetBytes(kSignature.size()) != kSignature)
        return std::nullopt;

    CompiledEntry entry;
    entry.options = reader.Get<std::uint32_t>();
    entry.sourceChecksum = reader.Get<std::uint32_t>();
    const auto count = reader.Get<std::int32_t>();
    if (count != kUnknownDependencies)
        entry.dependencies.emplace();
    // The count comes from the entry and may be too large, so the loop also ends once the reader
    // has failed. With -1 it does not run, which matters because dependencies is then unset. The
    // braces guarantee that the name is read before the checksum.
    for (int i = 0; i < count && !reader.Failed(); ++i)
        entry.dependencies->push_back({reader.GetText(), reader.Get<std::uint32_t>()});
    // The text has no stored length and takes all that remains, so it must stay the last field.
    entry.text = reader.GetBytes(reader.Remaining());
    // One check covers all the reads above: an entry that ends too early gives nothing rather than
    // a partly filled result.
    return reader.Failed() ? std::nullopt : std::optional(std::move(entry));
}

LibStatus WriteCompiledEntry(Library& library, const ObjectName& object, const CompiledEntry& entry)
{
    ByteWriter writer;
    writer.PutBytes(kSignature);
    writer.Put(entry.options);
    writer.Put(entry.sourceChecksum);
    writer.Put(entry.dependencies ? static_cast<std::int32_t>(entry.dependencies->size()) : kUnknownDependencies);
    // Unknown dependencies become an empty list here, so nothing follows the -1.
    for (const Dependency& dependency : entry.dependencies.value_or(std::vector<Dependency>())) {
        writer.PutText(dependency.name);
        writer.Put(dependency.checksum);
    }
    writer.PutBytes(entry.text);

    // The compiled entry is written with the comment of its source entry. The variable must
    // outlive the Write call, which gets a pointer into it.
    LibraryEntry source;
    const bool hasSource = library.Find(SourceEntryName(object.name, object.kind), source) == LibStatus::Ok;
    return library.Write(CompiledEntryName(object.name, object.kind), writer.Bytes(),
                         hasSource ? source.comment.c_str() : nullptr);
}

std::uint32_t SourceChecksum(const Library& library, const ObjectName& object)
{
    std::uint32_t checksum = 0;
    library.Checksum(SourceEntryName(object.name, object.kind), checksum);
    return checksum;
}

std::optional<StoredObject> ReadStoredObject(const std::wstring& path, const std::wstring& name, TypeId kind,
                                             bool* damaged)
{
    const Library library(path, LibMode::Read);
    StoredObject stored;
    const LibStatus status = library.ReadSource(SourceEntryName(name, kind), stored.source);
    // Assigned before either return, so a flag left over from an earlier call is also cleared.
    if (damaged)
        *damaged = status == LibStatus::Damaged;
    if (status == LibStatus::Ok)
        return stored;
    // Only a missing source entry leads to the compiled one. A damaged source gives nothing, even
    // if a compiled entry exists.
    auto compiled = status == LibStatus::NoEntry ? ReadCompiledEntry(library, {name, kind}) : std::nullopt;
    return compiled ? std::optional(StoredObject{FromUtf8(compiled->text), compiled->options}) : std::nullopt;
}

} // namespace kz::vm
