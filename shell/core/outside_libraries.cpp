#include "shell/core/outside_libraries.h"

#include "kz/database/signon.h"
#include "kz/devservices/application.h"
#include "kz/devservices/data_sources.h"
#include "kz/shared/memory.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/services.h"
#include "support/window.h"

namespace kz {

// The application server's profiles, a service that its support library registers.
struct IServerProfiles : IUnknown {
    virtual HRESULT KZ_CALL ShowDialog(HWND owner) = 0;
};
KZ_INTERFACE_ID(IServerProfiles, "{1544751D-4078-11D3-8BFD-00C04F7947D3}")

namespace {

constexpr GUID kServerProfileService = MakeGuid("{1544751F-4078-11D3-8BFD-00C04F7947D3}");
constexpr wchar_t kModellingToolKey[] = L"Software\\Orlwick\\HOW";
constexpr wchar_t kQueryWizardLibrary[] = L"kzenq170.dll";

// A library of two rows is loaded once for each.
HMODULE g_modules[static_cast<size_t>(PainterLibrary::Plugin) + 1];

bool IsInstalled(const wchar_t* file)
{
    return FileExists(JoinPath(InstallFolder(), file));
}

std::optional<std::wstring> ModellingToolFolder()
{
    return Key::Registry(HKEY_CURRENT_USER, kModellingToolKey, KEY_READ).Text(L"HOWBasePath");
}

} // namespace

void LoadOptionalLibraries()
{
    for (size_t row = 0; row < LibraryRows().size(); row++) {
        const wchar_t* file = LibraryRows()[row].file;
        g_modules[row] = IsInstalled(file) ? LoadProductLibrary(file) : nullptr;
    }
}

void FreeOptionalLibraries()
{
    for (HMODULE& module : g_modules) {
        if (module)
            FreeLibrary(std::exchange(module, nullptr));
    }
}

HMODULE PainterModule(PainterLibrary library)
{
    return g_modules[static_cast<size_t>(library)];
}

namespace {

bool HasCreateExport(PainterLibrary library)
{
    const HMODULE module = PainterModule(library);
    return module && GetProcAddress(module, RowOf(library).create);
}

FARPROC CreateExport(PainterLibrary library)
{
    const HMODULE module = PainterModule(library);
    const FARPROC create = module ? GetProcAddress(module, RowOf(library).create) : nullptr;
    if (!create)
        MessageBeep(MB_OK);
    return create;
}

HWND Create(tagThis* context, PainterLibrary library, FARPROC create, PainterCommand kind, void* record)
{
    using SevenArguments = HWND (*)(HWND, int, int, void*, tagThis*, void*, void*);
    using FiveArguments = HWND (*)(HWND, int, int, void*, tagThis*);
    const WaitCursor wait;
    const int painterKind = static_cast<int>(kind);
    if (RowOf(library).call == CreateCall::Seven)
        return reinterpret_cast<SevenArguments>(create)(nullptr, painterKind, 0, record, context, nullptr, nullptr);
    const bool isScript = library == PainterLibrary::Script && kind == PainterCommand::Script;
    return reinterpret_cast<FiveArguments>(create)(nullptr, painterKind, isScript, record, context);
}

} // namespace

HWND LaunchPainter(tagThis* context, PainterLibrary library, PainterCommand kind, EntryPtr entry)
{
    // Without its library the entry goes here; else the export takes it.
    const FARPROC create = CreateExport(library);
    return create ? Create(context, library, create, kind, entry.release()) : nullptr;
}

HWND KZ_LaunchDebugger(tagThis* context, void* launch)
{
    const FARPROC create = CreateExport(PainterLibrary::Script);
    if (!create) {
        shr_Delete(launch);
        return nullptr;
    }
    return Create(context, PainterLibrary::Script, create, PainterCommand::Debugger, launch);
}

bool HasPainterLibrary(CommandId command)
{
    const PainterRow* row = FindPainter(command);
    return !row || CreateExport(row->library) != nullptr;
}

BOOL KZ_PainterInstalled(tagThis* context, CommandId command)
{
    switch (command) {
    case cmd::RavelinPainter: return context->InMode(mode::Ide | mode::ReportingOrDesigner);
    case cmd::DatabasePainter:
    case cmd::DatabaseAdministration: return context->InMode(mode::Ide | mode::DatabasePainter);
    case cmd::FormPainter: return context->InMode(mode::Reporting) && context->InMode(mode::FormPainter);
    case cmd::EnglishWizard:
    case cmd::EnglishQuery: return IsInstalled(kQueryWizardLibrary);
    case cmd::PipelinePainter: return context->InMode(mode::Ide | mode::PipelinePainter);
    case cmd::QueryGovernor: return context->InMode(mode::Reporting);
    case cmd::ModellingTool: return KZ_HasModellingTool();
    case cmd::ServerProfile: return context->InMode(mode::Standard);
    default: return TRUE;
    }
}

bool IsCommandAvailable(tagThis* context, CommandId command)
{
    // The sign-on library is there without the database painter, which comes with another product.
    const bool needsDatabase = command == cmd::DatabasePainter || command == cmd::DatabaseProfile;
    return KZ_PainterInstalled(context, command) && (!needsDatabase || PainterModule(PainterLibrary::Database))
           && (command != cmd::DatabasePainter || HasCreateExport(PainterLibrary::Database))
           && (command != cmd::QueryGovernor || PainterModule(PainterLibrary::Ravelin));
}

void ShowDatabaseProfiles(tagThis* context)
{
    if (auto* show = FindDatabaseExport<decltype(db::dts_ProfilesDialog)>("dts_ProfilesDialog"))
        show(context, context->sheetBlock->title, context->hwndFrame, 0, 1);
    else
        MessageBeep(MB_OK);
}

void EditDatabaseProfile(tagThis* context, const wchar_t* profile, const wchar_t* vendor, bool isNew)
{
    if (auto* edit = FindDatabaseExport<decltype(db::dts_EditProfile)>("dts_EditProfile"))
        edit(context, profile, vendor, context->sheetBlock->title, context->hwndFrame, isNew, 1);
    else
        MessageBeep(MB_OK);
}

void OpenDatabaseConnection(tagThis* context, const tagLibEntry& entry)
{
    auto* open = FindDatabaseExport<decltype(db::dts_OpenEntry)>("dts_OpenEntry");
    if (!open) {
        MessageBeep(MB_OK);
        return;
    }
    const auto sources = FindService<IKZ_DataSourceService>(context->services);
    intptr_t connection = 0;
    open(context, sources.Get(), context->sheetBlock->title, context->hwndFrame,
         entry.argument ? entry.argument : entry.name, &connection, 0, 0, 1);
}

void ShowServerProfiles(tagThis* context)
{
    if (const auto profiles = FindService<IServerProfiles>(context->services, kServerProfileService))
        profiles->ShowDialog(context->hwndFrame);
}

constexpr wchar_t kSourceControlFile[] = L"kzSourceControl170.dll";

void LoadSourceControl(tagThis& context)
{
    context.srcCtlLibrary = IsInstalled(kSourceControlFile) ? LoadProductLibrary(kSourceControlFile) : nullptr;
    CallSourceControl(&context, "SourceControlAPIInitialize", &context);
}

namespace {
// Loaded for the process by the IDE's start and freed at its very end, so that the library outlives every block.
HMODULE g_processSourceControl = nullptr;
} // namespace

void HoldSourceControlForProcess()
{
    if (!g_processSourceControl && IsInstalled(kSourceControlFile))
        g_processSourceControl = LoadProductLibrary(kSourceControlFile);
}

void ReleaseSourceControlForProcess()
{
    if (g_processSourceControl)
        FreeLibrary(std::exchange(g_processSourceControl, nullptr));
}

void UnloadSourceControl(tagThis& context)
{
    CallSourceControl(&context, "SourceControlAPIUninitialize");
    if (context.srcCtlLibrary)
        FreeLibrary(std::exchange(context.srcCtlLibrary, nullptr));
}

// The library is loaded for the call, from the product's folder only, whether or not the shell holds it.
void KZ_CancelSourceControlTasks()
{
    if (!IsInstalled(kSourceControlFile))
        return;
    const UniqueModule library(LoadProductLibrary(kSourceControlFile));
    if (auto* cancel = FindExport<void()>(library.get(), "SourceControl_CancelAllTask"))
        cancel();
}

bool KZ_HasModellingTool()
{
    return ModellingToolFolder().has_value();
}

void KZ_SysOpenInModellingTool(tagThis* context)
{
    const std::optional<std::wstring> folder = ModellingToolFolder();
    if (!folder)
        return;
    const std::wstring path = *folder + L"\\bin\\CallHOW.DLL";
    const UniqueModule library(LoadLibraryW(path.c_str()));
    if (!library)
        return ShowError(context, text::CannotLoadLibrary, path);
    using Text = const wchar_t*;
    auto* open = FindExport<void(Text, Text, Text, Text)>(library.get(), "RsOpenHOWObjectFromKZ");
    if (!open)
        return ShowError(context, text::CannotFindFunction, L"RsOpenHOWObjectFromKZ", path);

    const Text application = context->appRecord ? context->appRecord->library : nullptr;
    tagLibEntry entry{};
    if (context->hwndActiveSheet && SendMessageW(context->hwndActiveSheet, msg::GetEntry, 0, AsParam(&entry)))
        open(entry.library, application, KZ_PainterServiceName(context, entry.painterCommand), entry.name);
    else
        open(nullptr, application, nullptr, nullptr);
}

bool StartProgram(const wchar_t* path, std::wstring commandLine, int show)
{
    STARTUPINFOW startup = {
        .cb = sizeof startup, .dwFlags = STARTF_USESHOWWINDOW, .wShowWindow = static_cast<WORD>(show)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void KZ_RunProfileTool(tagThis* context, const wchar_t* key)
{
    const std::wstring commandLine = SettingText(key);
    if (!StartProgram(nullptr, commandLine))
        ShowError(context, text::CannotStartTool, commandLine);
}

} // namespace kz
