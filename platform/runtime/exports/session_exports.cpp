#include "kz/runtime/system_types.h"
#include "kz/shared/service_table.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/interpreter/host_hooks.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

#include <set>

namespace kz {

using namespace vm;

namespace {

// The data objects that Ravelin controls show are no classes of the catalog: each is an entry of its compiled form.
std::vector<std::wstring> RavelinObjectsOf(const std::vector<std::wstring>& libraries)
{
    constexpr std::wstring_view kCompiled = L".rvo";
    std::set<std::wstring> names;
    for (const std::wstring& path : libraries) {
        for (const LibraryEntry& entry : Library(path, LibMode::Read).Entries()) {
            if (entry.name.size() > kCompiled.size() && EndsWithNoCase(entry.name, kCompiled))
                names.insert(entry.name.substr(0, entry.name.size() - kCompiled.size()));
        }
    }
    return {names.begin(), names.end()};
}

} // namespace

bool vm_LibraryInit(HINSTANCE)
{
    return std::ranges::count(SystemClassTable().classes, kRootClass, &SystemClass::id) == 1;
}

RuntimeSession* vm_SessionCreate(TraceOptions* traceOptions, Heap* heap)
{
    auto* runtime = new Runtime(SystemClassTable(), BuiltInFunctions());
    runtime->traceOptions = traceOptions;
    runtime->heap = heap;
    return runtime;
}

RuntimeSession* vm_BatchSessionCreate(TraceOptions* traceOptions, Heap* heap, const wchar_t* typeLibrary)
{
    RuntimeSession* session = vm_SessionCreate(traceOptions, heap);
    RuntimeOf(session).isBatch = true;
    if (*OrEmpty(typeLibrary))
        ModelOf(session).Libraries().SetTypeLibrary(LibraryKey(FullPath(typeLibrary)));
    return session;
}

void vm_SessionEnd(RuntimeSession* session)
{
    if (!session)
        return;
    if (session->services)
        std::exchange(session->services, nullptr)->Release();
    delete &RuntimeOf(session);
}

int vm_SessionSetMode(RuntimeSession* session, int mode)
{
    ModelOf(session).Synchronize();
    return std::exchange(ModelOf(session).mode, mode);
}

void vm_SessionResetError(RuntimeSession* session)
{
    session->error = false;
}

void vm_SessionRefresh(RuntimeSession* session)
{
    ModelOf(session).Synchronize();
}

void vm_SessionRefreshClasses(RuntimeSession* session)
{
    ModelOf(session).Changed();
}

void vm_SessionReleaseUnused(RuntimeSession* session)
{
    ModelOf(session).ReleaseUnused();
}

void vm_MemFree(RuntimeSession* session, const void* block)
{
    shr_MemFree(session ? session->heap : nullptr, block);
}

void vm_LibListSet(RuntimeSession* session, const wchar_t* const* libraries, int count)
{
    ModelOf(session).SetLibraryList({libraries, libraries + std::max(count, 0)});
}

const wchar_t** vm_LibListGet(RuntimeSession* session, int* count)
{
    return NameBlock(session, ModelOf(session).Libraries().LibraryList(), count);
}

bool vm_ApplicationSet(RuntimeSession* session, const wchar_t* library, const wchar_t* name)
{
    ModelOf(session).SetApplication(OrEmpty(library), OrEmpty(name));
    return !session->applicationClass.IsNone();
}

const wchar_t** vm_LibraryListObjects(RuntimeSession* session, TypeId kind, int* count, const wchar_t* library)
{
    ModelOf(session).Synchronize();
    if (kind == systype::Ravelin) {
        const std::vector<std::wstring> libraries =
            library && *library ? std::vector<std::wstring>{library} : ModelOf(session).Libraries().LibraryList();
        return NameBlock(session, RavelinObjectsOf(libraries), count);
    }
    return NameBlock(session, ModelOf(session).Libraries().Names(LibraryKey(OrEmpty(library)), kind), count);
}

const wchar_t** vm_ListObjectsOfKind(RuntimeSession* session, TypeId kind, int* count)
{
    return vm_LibraryListObjects(session, kind, count, nullptr);
}

const wchar_t** vm_LibListGlobalFunctions(RuntimeSession* session, const wchar_t* library, int* count)
{
    return vm_LibraryListObjects(session, objectkind::Function, count, library);
}

bool vm_ObjectsOfKindExist(RuntimeSession* session, TypeId kind)
{
    ModelOf(session).Synchronize();
    return !ModelOf(session).Libraries().Names({}, kind).empty();
}

const wchar_t** vm_ListExternalFunctions(RuntimeSession* session, int* count)
{
    std::vector<std::wstring> names;
    if (const Group* application = ModelOf(session).Application(); application && application->Main()) {
        for (const Script& script : application->Main()->Content().scripts) {
            if (script.prototype.isExternal && !script.prototype.IsEvent())
                names.push_back(script.prototype.name);
        }
    }
    return NameBlock(session, names, count);
}

int vm_LibraryFindEntry(RuntimeSession*, const wchar_t* library, const wchar_t* entry)
{
    return Library(OrEmpty(library), LibMode::Read).Has(OrEmpty(entry)) ? 0 : -1;
}

} // namespace kz
