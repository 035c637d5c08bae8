#include "kz/library/entries.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/selection.h"
#include "kz/library/dialogs.h"
#include "kz/runtime/build.h"
#include "kz/runtime/session.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/targets.h"
#include "platform/library/objects.h"
#include "platform/library/texts.h"
#include "platform/library/tree_source_control.h"
#include "support/file.h"
#include "support/path.h"
#include "support/shell_site.h"

#include <mutex>

namespace kz {
namespace {

constexpr size_t kMaxNameLength = 128;

// The other kinds hold no scripts.
bool IsCompiled(const ObjectKindInfo& kind)
{
    return kind.kind != ObjectKind::Ravelin && kind.kind != ObjectKind::Pipeline && kind.kind != ObjectKind::Project
           && kind.kind != ObjectKind::Query;
}

} // namespace

int lib_EntryOpenForEdit(RuntimeContext* context, HWND owner, const wchar_t* library, const wchar_t* name,
                         CommandId painterCommand, int* status, BOOL* goOn)
{
    Answer(status, 0);
    const ObjectKindInfo* kind = FindPainterKind(painterCommand);
    // A library that is missing altogether is the painter's to report.
    if (!kind || !FileExists(OrEmpty(library)))
        return 0;
    if (goOn) {
        if (const Library file(library, LibMode::Read); !file) {
            ShowSiteText(owner, MB_ICONERROR, text::CannotReadLibrary, library, DescribeLibStatus(file.Status()));
            *goOn = FALSE;
            return 0;
        }
    }
    // Source control may have to ask its server, so only a caller that wants the status has it looked up.
    const int state = status && context && name ? SourceEditState(context->services, library, name, *kind) : 0;
    Answer(status, state);
    return state;
}

int lib_EntrySourceWritten(RuntimeContext* context, const wchar_t* library, const wchar_t* entryName)
{
    lib_NotifyChanged(library);
    const ObjectKindInfo* kind = KindOfEntry(entryName);
    if (!kind || !IsCompiled(*kind) || !context->session)
        return 0;

    IKZ_ShellSite* site = shr_GetShellSite();
    if (site)
        site->ClearCompilerOutput(context);
    vm_SessionRefresh(context->session);
    const bool compiled =
        vm_EntryRegenerate(context->session, library, WithExtension(entryName, kind->compiledExtension).c_str());
    const CompilerMessages* messages = cmp_GetErrors(context->compiler);
    const bool hasErrors = messages && std::ranges::any_of(*messages, &CompilerMessage::IsError);
    if (messages && site)
        site->ShowCompilerMessages(context, site->DialogOwner(context));
    cmp_CompileEnd(context->compiler);
    return compiled ? 0 : hasErrors ? kSourceHasErrors : kSourceNotTaken;
}

namespace {

using ImportedEntry = std::pair<std::wstring, std::wstring>;

struct ImportedEntries {
    std::mutex mutex;
    std::vector<ImportedEntry> entries;
};

ImportedEntries& Imported()
{
    static ImportedEntries imported;
    return imported;
}

// A data object's compiled form is what the Ravelin controls show: it is made again from the source too.
bool IsMadeFromSource(const ObjectKindInfo& kind)
{
    return IsCompiled(kind) || kind.kind == ObjectKind::Ravelin;
}

bool CompileEntry(RuntimeContext* compiling, const std::wstring& library, const std::wstring& name)
{
    const ObjectKindInfo* kind = KindOfEntry(name);
    const std::wstring compiled = WithExtension(name, kind->compiledExtension);
    return kind->kind == ObjectKind::Ravelin
               ? cmp_RavelinCompile(compiling->compiler, library.c_str(), compiled.c_str())
               : vm_EntryRegenerate(compiling->session, library.c_str(), compiled.c_str());
}

// Each entry is compiled in the first target of the open workspace whose library list holds its library, and its
// name is cleared; those of libraries that no open target holds keep theirs. The names that did not compile go to
// failed. Data objects come first, since the windows that show them name them.
void CompileInTargets(RuntimeContext* context, std::vector<ImportedEntry>& entries, std::vector<std::wstring>& failed)
{
    std::ranges::stable_partition(
        entries, [](const ImportedEntry& entry) { return KindOfEntry(entry.second)->kind == ObjectKind::Ravelin; });
    const auto workspace = FindService<IKZ_Workspace>(context->services);
    bool compiledAny = false;
    for (const auto& target : TargetsOf(workspace.Get())) {
        ComPtr<IKZ_ServiceTable> services;
        target->GetServiceContainer(services.GetAddressOf());
        RuntimeContext* compiling = FindService<RuntimeContext>(services.Get()).Get();
        const std::vector<std::wstring> libraries = LibrariesOf(target.Get());
        if (!compiling || !compiling->session)
            continue;
        bool refreshed = false;
        bool whole = true;
        for (auto& [library, name] : entries) {
            if (name.empty()
                || std::ranges::none_of(libraries, [&](const std::wstring& held) { return IsSamePath(held, library); }))
                continue;
            if (!std::exchange(refreshed, true))
                vm_SessionRefresh(compiling->session);
            if (!CompileEntry(compiling, library, name)) {
                whole = false;
                failed.push_back(name);
            }
            name.clear();
        }
        if (!refreshed)
            continue;
        compiledAny = true;
        // An imported source that does not compile is shown as any other; the source stays in the library.
        if (const CompilerMessages* messages = cmp_GetErrors(compiling->compiler))
            if (IKZ_ShellSite* site = shr_GetShellSite();
                site && (!whole || std::ranges::any_of(*messages, &CompilerMessage::IsError)))
                site->ShowCompilerMessages(compiling, site->DialogOwner(compiling));
        cmp_CompileEnd(compiling->compiler);
    }
    std::erase_if(entries, [](const ImportedEntry& entry) { return entry.second.empty(); });
    if (compiledAny)
        lib_NotifyChanged(nullptr);
}

} // namespace

void QueueImportedEntries(const std::wstring& library, const std::vector<std::wstring>& entries)
{
    if (entries.empty())
        return;
    {
        const std::lock_guard lock(Imported().mutex);
        for (const auto& name : entries)
            if (const ObjectKindInfo* kind = KindOfEntry(name); kind && IsMadeFromSource(*kind))
                Imported().entries.emplace_back(library, name);
    }
    if (HWND tree = SourceControlTree())
        PostMessageW(tree, kSccCompileEntries, 0, 0);
}

void CompileImportedEntries(RuntimeContext* context)
{
    std::vector<ImportedEntry> entries;
    {
        const std::lock_guard lock(Imported().mutex);
        entries = std::exchange(Imported().entries, {});
    }
    if (entries.empty() || !context)
        return;
    std::vector<std::wstring> failed;
    CompileInTargets(context, entries, failed);
    // Those of a library that no open target holds wait for the workspace that holds it, such as a copy of a
    // workspace whose libraries are made from their sources before it opens.
    const std::lock_guard lock(Imported().mutex);
    Imported().entries.insert(Imported().entries.begin(), entries.begin(), entries.end());
}

std::vector<std::wstring> CompileLibraryEntries(RuntimeContext* context, const std::wstring& library,
                                                const std::vector<std::wstring>& imported)
{
    std::vector<ImportedEntry> entries;
    const auto add = [&](const std::wstring& name) {
        if (const ObjectKindInfo* kind = KindOfEntry(name);
            kind && IsMadeFromSource(*kind)
            && std::ranges::none_of(entries, [&](const auto& known) { return EqualsNoCase(known.second, name); }))
            entries.emplace_back(library, name);
    };
    {
        const std::lock_guard lock(Imported().mutex);
        std::erase_if(Imported().entries, [&](const ImportedEntry& entry) {
            if (!IsSamePath(entry.first, library))
                return false;
            add(entry.second);
            return true;
        });
    }
    for (const auto& name : imported)
        add(name);
    // An object whose compiled form is missing, as in a library made from its sources alone, is compiled too.
    const Library opened(library, LibMode::Read);
    for (const auto& entry : opened.Entries())
        if (const ObjectKindInfo* kind = KindOfEntry(entry.name);
            kind && IsMadeFromSource(*kind) && !opened.Has(WithExtension(entry.name, kind->compiledExtension)))
            add(entry.name);
    std::vector<std::wstring> failed;
    if (entries.empty() || !context)
        return failed;
    CompileInTargets(context, entries, failed);
    if (!entries.empty()) {
        // No open target holds the library: its objects wait for one that does.
        const std::lock_guard lock(Imported().mutex);
        Imported().entries.insert(Imported().entries.end(), entries.begin(), entries.end());
    }
    return failed;
}

BOOL lib_IsValidName(RuntimeContext* context, const wchar_t* name, int, BOOL refuseKeywords)
{
    const std::wstring_view text = OrEmpty(name);
    const bool dashes = context->compiler && (context->compiler->options & compileroption::DashesInIdentifiers);
    const auto isFirst = [](wchar_t character) { return IsCharAlphaW(character) || character == L'_'; };
    const auto isLater = [&](wchar_t character) {
        return IsCharAlphaNumericW(character) || wcschr(dashes ? L"_$#%-" : L"_$#%", character);
    };
    return !text.empty() && text.size() <= kMaxNameLength && isFirst(text.front()) && std::ranges::all_of(text, isLater)
           && !(refuseKeywords && cmp_IsReservedWord(context->compiler, name));
}

void lib_NotifyChanged(const wchar_t*)
{
    if (const auto events = FindService<ISelectionService>(KZ_GetContext(), service::WorkspaceEvents))
        Publish(*events.Get(), nullptr, event::WorkspaceChanged);
}

HRESULT lib_LibraryGetFolder(const wchar_t* library, IKZ_String** folder)
{
    if (!library)
        return E_POINTER;
    // The libraries of a workspace under source control keep their sources in its object folders.
    const auto workspace = FindService<IKZ_Workspace>(KZ_GetContext());
    const std::wstring objects = SourceFolder(library, workspace ? FolderOf(PathOf(workspace.Get())) : std::wstring());
    return ReturnText(FolderExists(objects) ? objects : std::wstring(library) + L".src", folder);
}

BOOL lib_IsWorkspaceEditable(IKZ_ServiceTable* services)
{
    const auto workspace = FindService<IKZ_Workspace>(services);
    return workspace && !IsFileReadOnly(PathOf(workspace.Get()));
}

HRESULT lib_InitWorkspaceConnector(IKZ_Workspace*, IKZ_ServiceTable*, IKZ_WorkspaceConnector** connector)
{
    *connector = nullptr;
    return E_NOINTERFACE;
}

BOOL lib_ReleaseWorkspaceConnector(RuntimeContext*)
{
    return FALSE;
}

void lib_ReportError(RuntimeContext* context, ObjectKind kind, HWND owner, const wchar_t* name, const wchar_t* library)
{
    const auto report = [&](TextId message, const auto&... arguments) {
        ShowSiteText(owner, MB_ICONEXCLAMATION, message, arguments...);
    };
    const bool named = library && *library;
    const std::wstring entry = OrEmpty(name) + std::wstring(StoredKinds(kind).front()->sourceExtension);
    for (const std::wstring& path : named ? std::vector<std::wstring>{library} : LibrariesOf(context)) {
        const Library file(path, LibMode::Read);
        if (!file)
            return report(text::CannotReadLibrary, path, DescribeLibStatus(file.Status()));
        if (file.Has(entry))
            return report(text::ObjectNotLoaded, KindName(kind), name, path);
    }
    report(named ? text::ObjectNotInLibrary : text::ObjectNotInLibraries, KindName(kind), OrEmpty(name), library);
}

void lib_ReportInheritError(ObjectKind, RuntimeContext*, HWND owner, const wchar_t* name)
{
    ShowSiteText(owner, MB_ICONEXCLAMATION, text::AncestorHidden, name);
}

} // namespace kz
