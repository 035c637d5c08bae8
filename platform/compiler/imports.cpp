// Objects that do not start out as Quillon source in a library: Ravelin objects and those of extensions.

#include "kz/compiler/compiler.h"
#include "kz/library/object_kinds.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/build.h"
#include "kz/runtime/session.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {

// The source entry (.srd) is checked by the Ravelin engine, which writes the object as the compiled entry (.rvo).
KZ_API bool cmp_RavelinCompile(CompilerSession* compiler, const wchar_t* library, const wchar_t* entry)
{
    // The caller names the compiled entry. Its source is the same name with the other extension,
    // so d_list.rvo is read from d_list.srd.
    const std::wstring compiled = OrEmpty(entry);
    const std::wstring sourceEntry = WithExtension(compiled, L".srd");
    std::wstring source;
    std::wstring problem;
    // The reader is a temporary that is gone once the condition is evaluated, so it is not open
    // while the engine writes to the same library.
    if (Library(OrEmpty(library), LibMode::Read).ReadSource(sourceEntry, source) != LibStatus::Ok) {
        problem = L"the library has no source of the object.";
    } else {
        wchar_t error[512] = L"";
        RavelinObject* object = rve_ObjectCreate(source.c_str(), error, static_cast<int>(std::size(error)));
        if (!object)
            problem = error;
        else if (!rve_ObjectSaveToLibrary(object, library, compiled.c_str(), nullptr))
            problem = L"the compiled object could not be written.";
        rve_ObjectDestroy(object);
    }
    if (problem.empty())
        return true;
    cmp_AddMessage(compiler, AddedMessage::BuildText, Format(L"%s: %s", sourceEntry.c_str(), problem.c_str()).c_str(),
                   nullptr);
    return false;
}

KZ_API ExtensionImport cmp_ImportExtension(RuntimeSession* session, const wchar_t* library, const wchar_t* module)
{
    // LOAD_WITH_ALTERED_SEARCH_PATH needs an absolute path, hence FullPath. The module stays
    // loaded until the function returns, so the strings getObject hands out can be read throughout
    // the loop.
    const UniqueModule extension(LoadLibraryExW(FullPath(module).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    const auto getObject = FindExport<ExtensionObjectQuery>(extension.get(), "KZX_GetObject");
    if (!getObject)
        return ExtensionImport::NotAnExtension;

    Library file(library, LibMode::Write);
    std::vector<std::wstring> compiledEntries;
    const wchar_t* entry = nullptr;
    const wchar_t* source = nullptr;
    // The number of entries collected so far is the index of the next object: 0, 1, 2 and so on,
    // until the query returns false.
    while (getObject(static_cast<int>(compiledEntries.size()), &entry, &source)) {
        const auto kind =
            std::ranges::find(kObjectKinds, ExtensionOf(OrEmpty(entry)), &ObjectKindInfo::sourceExtension);
        // One object of an unknown kind ends the import before Commit is reached.
        if (kind == std::end(kObjectKinds))
            return ExtensionImport::NotAnExtension;
        file.WriteSource(entry, OrEmpty(source), FileNameOf(module).c_str());
        compiledEntries.push_back(WithExtension(entry, kind->compiledExtension));
    }
    // The sources must be in the library before the session is refreshed and asked to compile them
    // by library and name.
    if (file.Commit() != LibStatus::Ok)
        return ExtensionImport::NotStored;

    vm_SessionRefresh(session);
    const auto compile = [&](const std::wstring& name) { return vm_EntryRegenerate(session, library, name.c_str()); };
    // Stops at the first entry that does not compile; the committed sources stay in the library. A
    // module that lists no objects counts as imported.
    return std::ranges::all_of(compiledEntries, compile) ? ExtensionImport::Imported : ExtensionImport::NotCompiled;
}

} // namespace kz
