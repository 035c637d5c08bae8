#include "libaccess/session.h"

#include "kz/devservices/application.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/profile.h"
#include "kz/shared/service_table.h"
#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/workspace.h"
#include "libaccess/entry_names.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::libaccess {
namespace {

constexpr wchar_t kTitle[] = L"KELP";
constexpr size_t kLongestError = 255;
constexpr int kTraceTypeDefinitions = 50;
constexpr wchar_t kTypeLibrary[] = L"_typdef.kzl";

// The session's runtime as a service of its context block.
struct RuntimeSessionService final : ComObject<IKZ_RuntimeSession> {
    explicit RuntimeSessionService(RuntimeSession* runtime) : session(runtime) {}
    RuntimeSession* KZ_CALL GetSession() override { return session; }

    RuntimeSession* session;
};

// The light context answers only IUnknown, and is not counted: the session frees it.
struct CKZ_This final : tagThis {
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (id != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
};

bool IsLocalSettingOn(const wchar_t* key)
{
    wchar_t value[256];
    GetPrivateProfileStringW(L"kz", key, L"no", value, ARRAYSIZE(value), L".\\kz.ini");
    return EqualsNoCase(value, L"yes");
}

} // namespace

Session::~Session()
{
    // The source-control connection is the caller's to end; the session only lets go of it.
    scc.object.Reset();
    m_windowHost.reset();
    m_compiler.reset();
    const auto freeContext = FindExport<decltype(KZ_SysFreeKelpKZThis)>(m_shell.get(), "KZ_SysFreeKelpKZThis");
    if (m_context && freeContext)
        freeContext(m_context);
    FreeLightContext();
    // Whoever still holds the service learns that the session has ended.
    if (m_runtimeService)
        static_cast<RuntimeSessionService*>(m_runtimeService.Get())->session = nullptr;
}

bool Session::Open(bool wide)
{
    m_wide = wide;
    // Library access runs in its caller's process, outside the application server.
    shr_SetHostMode(host_mode::OutsideCaller);
    m_config.ExportEncoding = m_config.ImportEncoding = wide ? KZKELP_UTF16 : KZKELP_CODE_PAGE;
    m_heap.reset(shr_HeapCreate(kTitle));
    const wchar_t* typeLibrary = ApplyTraceSettings();
    RunFirstTimeSetUp();
    // The compiler's helper library, where one is installed beside it; the handle stays with the process.
    LoadLibraryW(L"libkzcmp110x.so");

    m_runtime.reset(vm_BatchSessionCreate(m_traceOptions.get(), m_heap.get(), typeLibrary));
    if (!m_runtime)
        return false;
    m_windowHost.reset(vm_WindowHostCreate(Runtime(), m_heap.get()));
    vm_WindowHostInit(m_windowHost.get(), m_heap.get(), nullptr, 0);

    const bool dashes = shr_ProfileGetInt(L"kz", L"dashesinidentifiers", 1) != 0;
    m_compiler.reset(cmp_SessionCreate(Runtime(), m_heap.get(), nullptr, nullptr, nullptr,
                                       dashes ? compileroption::DashesInIdentifiers : 0));
    SetDebug(m_config.Debug);
    return m_compiler != nullptr;
}

const wchar_t* Session::ApplyTraceSettings()
{
    m_traceOptions.reset(shr_TraceOptsCreate());
    TraceOptions* options = m_traceOptions.get();
    const wchar_t* typeLibrary = kTypeLibrary;
    if (IsLocalSettingOn(L"buildTypedef")) {
        shr_TraceOptsSetFile(options, L"bldtyp.out", FALSE);
        shr_TraceOptsEnable(options, trace::General);
        shr_TraceOptsEnable(options, kTraceTypeDefinitions);
    } else if (!IsLocalSettingOn(L"readBuiltTypedef")) {
        shr_TraceOptsSetFile(options, L"nul", FALSE);
        shr_TraceOptsEnable(options, trace::General);
        typeLibrary = nullptr;
    }
    shr_TraceOptsApply(options);
    return typeLibrary;
}

void Session::RunFirstTimeSetUp()
{
    m_shell.reset(LoadProductLibrary(L"kzsys170.dll"));
    if (const auto check = FindExport<decltype(CheckFirstTimeUser)>(m_shell.get(), "CheckFirstTimeUser"))
        check(GetModuleHandleW(nullptr), L"kz170");
}

int Session::Finish(const Outcome& outcome)
{
    const std::wstring text = outcome.text ? LoadText(outcome.text) : L"";
    m_errorText = Format(text, outcome.argument.substr(0, kLongestError - text.size()), outcome.detail);
    return outcome.code;
}

void Session::Configure(const KZKELP_SessionConfig& config)
{
    m_exportDirectory = Convertor().In(config.ExportDirectory);
    m_config = config;
    m_config.ExportDirectory = nullptr;
    SetDebug(config.Debug);
}

void Session::SetDebug(bool debug)
{
    m_config.Debug = debug;
    if (m_compiler)
        cmp_DefineSymbol(Compiler(), L"debug", debug);
}

Outcome Session::SetLibraryList(const std::vector<std::wstring>& libraries)
{
    if (m_libraryListSet)
        return failure::ListAlreadySet();

    std::vector<std::wstring> paths;
    for (const std::wstring& library : libraries) {
        if (shr_LibCheck(SessionHeap(), paths.emplace_back(LongPath(library)).c_str()) != LibStatus::Ok)
            return failure::CannotOpen(library);
    }
    vm_LibListSet(Runtime(), Pointers(paths).data(), static_cast<int>(paths.size()));
    m_libraryListSet = true;
    return {};
}

Outcome Session::SetApplication(const std::wstring& library, const std::wstring& name)
{
    KZ_RETURN_FAILURE(RequireApplicationUnset());
    KZ_RETURN_FAILURE(RequireInLibraryList(library));
    {
        const Library file(library, LibMode::Read);
        if (!file)
            return failure::CannotOpen(library);
        if (!file.Has(CompiledEntry(name, KZKELP_APPLICATION)))
            return failure::ApplicationNotFound(name);
    }
    AdoptApplication(LongPath(library), name);
    return {};
}

Outcome Session::SetTargetApplication(const std::wstring& library, const std::wstring& name)
{
    KZ_RETURN_FAILURE(RequireApplicationUnset());
    KZ_RETURN_FAILURE(RequireInLibraryList(library));
    AdoptApplication(LongPath(library), name);
    return {};
}

Outcome Session::SetDefaultApplication()
{
    KZ_RETURN_FAILURE(RequireApplicationUnset());
    AdoptApplication(JoinPath(InstallFolder(), L"kzvm170.dll"), L"__kz_default_application");
    return {};
}

void Session::MarkTargetSet()
{
    m_libraryListSet = true;
    m_applicationSet = true;
}

Outcome Session::RequireTargetUnset() const
{
    if (m_libraryListSet)
        return failure::ListAlreadySet();
    return m_applicationSet ? failure::ApplicationAlreadySet() : Outcome();
}

Outcome Session::RequireApplicationUnset() const
{
    return m_applicationSet ? failure::ApplicationAlreadySet() : RequireLibraryList();
}

void Session::AdoptApplication(const std::wstring& library, const std::wstring& name)
{
    vm_ApplicationSet(Runtime(), library.c_str(), name.c_str());
    m_applicationSet = true;
    m_appLibrary = library;
    m_appName = name;
}

Outcome Session::RequireLibraryList() const
{
    return m_libraryListSet ? Outcome() : failure::NoLibraryList();
}

Outcome Session::RequireApplication() const
{
    return m_applicationSet ? Outcome() : failure::NoApplication();
}

Outcome Session::RequireInLibraryList(const std::wstring& library) const
{
    const auto isIt = [path = LongPath(library)](const std::wstring& listed) { return EqualsNoCase(listed, path); };
    return std::ranges::any_of(LibraryList(), isIt) ? Outcome() : failure::NotInLibraryList(library);
}

std::vector<std::wstring> Session::LibraryList() const
{
    int count = 0;
    const HeapBlock<const wchar_t*> list(vm_LibListGet(Runtime(), &count));
    return {list.get(), list.get() + count};
}

void Session::DeliverCompilerMessages(KZKELP_CompileCallback callback, void* userData) const
{
    const CompilerMessages* messages = cmp_GetErrors(Compiler());
    if (!callback || !messages)
        return;
    auto convertor = Convertor();
    for (const CompilerMessage& message : *messages) {
        // What follows a tab is the link that the IDE's output window opens.
        const std::wstring text(message.text, wcscspn(message.text, L"\t"));
        const KZKELP_CompileMessage record{static_cast<int>(message.kind), convertor.Out(message.number),
                                           convertor.Out(text.c_str()), message.column, message.line};
        callback(&record, userData);
    }
}

void Session::FreeLightContext()
{
    CKZ_This* context = static_cast<CKZ_This*>(std::exchange(m_lightContext, nullptr));
    if (!context)
        return;
    delete context->sheetBlock;
    context->services->RevokeAll();
    context->services->Release();
    delete context;
}

tagThis* Session::ShellContext(bool full)
{
    if (!full && (m_context || m_lightContext))
        return m_context ? m_context : m_lightContext;
    if (!full) {
        auto* context = new CKZ_This;
        context->heap = m_heap.get();
        context->session = Runtime();
        context->modeFlags |= mode::LibraryAccess;
        shr_ServiceTableCreate(&context->services);
        context->sheetBlock = new tagSheetBlock{};
        context->sheetBlock->context = context;
        context->sheetBlock->services = context->services;
        CopyText(context->sheetBlock->title, kTitle);
        context->services->Register(IID_tagThis, context);
        context->services->Register(service::RootContext, context);
        return m_lightContext = context;
    }
    const auto allocate = FindExport<decltype(KZ_SysAllocKelpKZThis)>(m_shell.get(), "KZ_SysAllocKelpKZThis");
    if (m_context || !allocate || !(m_context = allocate()))
        return m_context;
    m_context->heap = m_heap.get();
    m_context->session = Runtime();
    m_context->compiler = Compiler();
    m_context->modeFlags |= mode::LibraryAccess;
    CopyText(m_context->sheetBlock->title, kTitle);
    m_runtimeService = MakeCom<RuntimeSessionService>(Runtime());
    m_context->services->Register(IID_IKZ_RuntimeSession, m_runtimeService.Get());
    return m_context;
}

HMODULE Session::DevelopmentServices()
{
    if (!m_developmentServices)
        m_developmentServices.reset(LoadProductLibrary(L"kzdev170.dll"));
    return m_developmentServices.get();
}

AppRecord& Session::ApplicationRecord()
{
    if (!m_appRecord)
        m_appRecord.reset(static_cast<AppRecord*>(shr_MemAlloc(m_heap.get(), sizeof(AppRecord))));
    CopyText(m_appRecord->name, m_appName);
    CopyText(m_appRecord->library, m_appLibrary);
    return *m_appRecord;
}

std::wstring LongPath(const std::wstring& path)
{
    const std::wstring full = FullPath(path);
    // Its long form could not be shorter, so would not fit either; and on some systems the call overruns its stack.
    if (full.size() >= MAX_PATH)
        return full;
    wchar_t longForm[MAX_PATH];
    const DWORD length = GetLongPathNameW(full.c_str(), longForm, MAX_PATH);
    return length > 0 && length < MAX_PATH ? longForm : full;
}

void MakeWritable(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

} // namespace kz::libaccess
