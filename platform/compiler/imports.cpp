// Objects that do not start out as Quillon source in a library: Ravelin objects and those of extensions.

#include "kz/compiler/compiler.h"
#include "kz/library/object_kinds.h"
#include "kz/runtime/build.h"
#include "kz/runtime/session.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {

KZ_API bool cmp_RavelinCompile(CompilerSession* compiler, const wchar_t*, const wchar_t* entry)
{
    const std::wstring text =
        Format(L"%s: Ravelin objects cannot be compiled, because the Ravelin compiler is not installed.", entry);
    cmp_AddMessage(compiler, AddedMessage::BuildText, text.c_str(), nullptr);
    return false;
}

KZ_API ExtensionImport cmp_ImportExtension(RuntimeSession* session, const wchar_t* library, const wchar_t* module)
{
    const UniqueModule extension(LoadLibraryExW(FullPath(module).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    const auto getObject = FindExport<ExtensionObjectQuery>(extension.get(), "KZX_GetObject");
    if (!getObject)
        return ExtensionImport::NotAnExtension;

    Library file(library, LibMode::Write);
    std::vector<std::wstring> compiledEntries;
    const wchar_t* entry = nullptr;
    const wchar_t* source = nullptr;
    while (getObject(static_cast<int>(compiledEntries.size()), &entry, &source)) {
        const auto kind =
            std::ranges::find(kObjectKinds, ExtensionOf(OrEmpty(entry)), &ObjectKindInfo::sourceExtension);
        if (kind == std::end(kObjectKinds))
            return ExtensionImport::NotAnExtension;
        file.WriteSource(entry, OrEmpty(source), FileNameOf(module).c_str());
        compiledEntries.push_back(WithExtension(entry, kind->compiledExtension));
    }
    if (file.Commit() != LibStatus::Ok)
        return ExtensionImport::NotStored;

    vm_SessionRefresh(session);
    const auto compile = [&](const std::wstring& name) { return vm_EntryRegenerate(session, library, name.c_str()); };
    return std::ranges::all_of(compiledEntries, compile) ? ExtensionImport::Imported : ExtensionImport::NotCompiled;
}

} // namespace kz
