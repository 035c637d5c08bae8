#include "kz/library/object_kinds.h"
#include "kz/runtime/build.h"
#include "platform/runtime/exports/link_errors.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/model/code_generator.h"
#include "platform/runtime/model/object_source.h"
#include "support/file.h"
#include "support/path.h"

#include <set>

namespace kz {

using namespace vm;

namespace {

constexpr wchar_t kBinaryExtension[] = L".bin";

bool IsAncestorOf(const Group& other, const Group& group)
{
    return std::ranges::any_of(group.Classes(),
                               [&](Class* cls) { return cls->Ancestor() && &cls->Ancestor()->Owner() == &other; });
}

void AddLinkError(Runtime& runtime, const std::wstring& text)
{
    runtime.linkErrors.push_back(runtime.Intern(text));
}

// From the library's source, so that a painter's unsaved changes stay out of the delivery.
LibStatus PackObject(Runtime& runtime, const std::wstring& path, const ObjectName& object, Library& output)
{
    const auto stored = ReadStoredObject(path, object.name, object.kind);
    Group* group = stored ? runtime.FindGroup(path, object.name, object.kind) : nullptr;
    std::wstring error = group ? L"" : Format(L"%s in %s cannot be read.", object.name, path);
    if (group)
        LoadedCompiler().checkGroup(*group, error);
    if (!error.empty()) {
        AddLinkError(runtime, error);
        return LibStatus::Ok;
    }
    std::wstring condensed;
    CondenseSource(stored->source, condensed);
    const LibStatus status = WriteCompiledEntry(
        output, object, {stored->options.value_or(runtime.languageOptions), 0, {}, ToUtf8(condensed)});
    std::string binary;
    if (status != LibStatus::Ok
        || Library(path, LibMode::Read).Read(object.name + kBinaryExtension, binary) != LibStatus::Ok)
        return status;
    return output.Write(object.name + kBinaryExtension, binary);
}

// The data objects that Ravelin controls name are no classes: a control reads its object's own entry, compiled or
// source, when it is made. Each goes as it is stored, from the first library of the list that holds it.
LibStatus PackRavelinObjects(const Library& input, Library& output, std::set<std::wstring>& delivered)
{
    const ObjectKindInfo& ravelin = *FindObjectKind(ObjectKind::Ravelin);
    std::set<std::wstring> packed;
    for (const LibraryEntry& entry : input.Entries()) {
        const wchar_t* extension = EndsWithNoCase(entry.name, ravelin.sourceExtension)     ? ravelin.sourceExtension
                                   : EndsWithNoCase(entry.name, ravelin.compiledExtension) ? ravelin.compiledExtension
                                                                                           : nullptr;
        const std::wstring object =
            extension ? ToLower(entry.name.substr(0, entry.name.size() - wcslen(extension))) : std::wstring();
        if (!extension || delivered.contains(object))
            continue;
        std::string bytes;
        if (const LibStatus status = input.Read(entry.name, bytes); status != LibStatus::Ok)
            return status;
        if (const LibStatus status = output.Write(entry.name, bytes, entry.comment.c_str()); status != LibStatus::Ok)
            return status;
        packed.insert(object);
    }
    delivered.merge(packed);
    return LibStatus::Ok;
}

LibStatus Pack(Runtime& runtime, std::span<const wchar_t* const> libraries, const std::wstring& path)
{
    if (const LibStatus status = shr_LibCreate(nullptr, path.c_str(), nullptr); status != LibStatus::Ok)
        return status;
    Library output(path, LibMode::Write);
    std::set<std::wstring> ravelinObjects;
    for (const wchar_t* library : libraries) {
        const Library input(library, LibMode::Read);
        if (!input)
            AddLinkError(runtime, Format(L"%s: %s", library, DescribeLibStatus(input.Status())));
        for (const ObjectName& object : ObjectsOf(input)) {
            const bool isShadowed = output.Has(CompiledEntryName(object.name, object.kind));
            if (const LibStatus status = isShadowed ? LibStatus::Ok : PackObject(runtime, library, object, output);
                status != LibStatus::Ok)
                return status;
        }
        if (const LibStatus status = PackRavelinObjects(input, output, ravelinObjects); status != LibStatus::Ok)
            return status;
    }
    return output.Commit();
}

} // namespace

int vm_EntryListCompile(RuntimeSession* session, const EntryLocation* entries, int count, bool stage1Only)
{
    return LoadedCompiler().compileEntries(ModelOf(session), entries, count, stage1Only);
}

bool vm_EntryCompileStage1(RuntimeSession* session, const wchar_t* library, const wchar_t* entry)
{
    const EntryLocation object{library, entry};
    return vm_EntryListCompile(session, &object, 1, true) == 1;
}

bool vm_EntryRegenerate(RuntimeSession* session, const wchar_t* library, const wchar_t* entry)
{
    const EntryLocation object{library, entry};
    return vm_EntryListCompile(session, &object, 1, false) == 1;
}

ObjectReference* vm_GetObjectReferences(RuntimeSession* session, const wchar_t* library, const wchar_t* name,
                                        TypeId kind, int* count)
{
    Session& model = ModelOf(session);
    model.Synchronize();
    Group* group = model.FindGroup(OrEmpty(library), OrEmpty(name), kind);
    if (!group) {
        *count = -1;
        return nullptr;
    }
    std::wstring ignored;
    LoadedCompiler().checkGroup(*group, ignored);
    std::vector<ObjectReference> references;
    for (const GroupId id : std::set(group->references)) {
        const Group& other = *model.Groups()[id];
        references.push_back(
            {model.Intern(other.Name()), model.Intern(other.LibraryPath()), other.Kind(), IsAncestorOf(other, *group)});
    }
    std::ranges::sort(references, LessNoCase(), &ObjectReference::name);
    return ListBlock(session, references, count);
}

bool vm_LinkLibraries(RuntimeSession* session, const wchar_t* const* libraries, int count, const wchar_t* output)
{
    Runtime& runtime = RuntimeOf(session);
    runtime.linkErrors.clear();
    runtime.Synchronize();
    const std::wstring scratch = Format(L"%s.%lu.kzl", OrEmpty(output), GetCurrentProcessId());
    const LibStatus status = Pack(runtime, {libraries, static_cast<size_t>(std::max(count, 0))}, scratch);
    const ScopeExit cleanUp([&] { shr_LibDelete(nullptr, scratch.c_str()); });
    if (status != LibStatus::Ok)
        AddLinkError(runtime, Format(L"%s: %s", OrEmpty(output), DescribeLibStatus(status)));
    if (!runtime.linkErrors.empty())
        return false;

    std::string bytes;
    HRESULT result = LoadFile(scratch, bytes);
    if (SUCCEEDED(result))
        result = SaveFile(output, bytes);
    if (FAILED(result))
        AddLinkError(runtime, Format(L"%s: %s", output, ErrorText(result)));
    return SUCCEEDED(result);
}

const wchar_t* const* vm_GetLinkErrors(RuntimeSession* session, int* count)
{
    const auto& errors = RuntimeOf(session).linkErrors;
    if (count)
        *count = static_cast<int>(errors.size());
    return errors.empty() ? nullptr : errors.data();
}

void vm::AddLinkError(RuntimeSession* session, const std::wstring& text)
{
    kz::AddLinkError(RuntimeOf(session), text);
}

void vm_BuildEnd(RuntimeSession* session)
{
    RuntimeOf(session).linkErrors.clear();
}

} // namespace kz
