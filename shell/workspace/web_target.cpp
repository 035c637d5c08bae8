/*
 * Runs a web target by passing its files and configurations to services for deploying, building,
 * debugging and migrating. Open sets up the context, the automation object and a runtime session,
 * and the operations need that context. Deploy and Build make an enumerator of the files, then
 * walk the configurations in the user's keys and in the target file, calling the service for each
 * one that applies. Debug and Run use the first that applies. While an operation runs, m_files,
 * m_selection and m_output carry its state to the helpers, so they are cleared at its end.
 */
#include "shell/workspace/web_target.h"

#include "kz/runtime/window_host.h"
#include "kz/shell/frame.h"
#include "kz/shell/service_ids.h"
#include "shell/core/texts.h"
#include "shell/plugins/bstr.h"
#include "shell/workspace/output_operation.h"
#include "shell/workspace/texts.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr GUID kIconKey = MakeGuid("{BDFE0FC0-0C90-11D3-BD8F-000086095DDA}");
constexpr wchar_t kRoot[] = L"root";
constexpr wchar_t kOrder[] = L"Order";
constexpr wchar_t kEnabled[] = L"Enabled";
constexpr wchar_t kDeployKind[] = L"Deploy";
constexpr wchar_t kBuildKind[] = L"Build";
constexpr wchar_t kDebugKind[] = L"Debug";

// Both walks of a deploy or build: the second's result when they agree, else a partial success.
HRESULT Combined(HRESULT first, HRESULT second)
{
    // S_OK with E_FAIL gives S_FALSE in either order. Two failures give the second one's code.
    return SUCCEEDED(first) == SUCCEEDED(second) ? second : S_FALSE;
}

// Keeps a selection for the length of one operation.
class SelectionScope : NonCopyable {
public:
    // Holds a reference to the member, not a copy, so that Deploy and Build find the selection
    // there without a parameter.
    SelectionScope(ComPtr<IEnumTargetObjects>& held, IUnknown* selection) : m_held(held)
    {
        m_held = QueryAs<IEnumTargetObjects>(selection);
    }
    // Clears the member on each way out, so that a later operation on the whole target is not
    // limited to an old selection.
    ~SelectionScope() { m_held = nullptr; }

private:
    ComPtr<IEnumTargetObjects>& m_held;
};

} // namespace

CKZ_WebTarget::CKZ_WebTarget(IKZ_ServiceTable* parent)
    : ComExtension(parent, TargetKind::Web, kIconKey, target_icon::Web), m_automation(CreateWebTargetAutomation(this))
{
}

CKZ_WebTarget::~CKZ_WebTarget()
{
    if (m_context)
        Close();
}

HRESULT CKZ_WebTarget::Open(const std::wstring& path, Key store)
{
    // The automation object is made in the constructor, which cannot return an error, so its
    // absence is reported here, before there is a context to undo.
    if (!m_automation)
        return E_OUTOFMEMORY;
    KZ_RETURN_IF_FAILED(InitContext(path, std::move(store)));
    // The automation object exists before the context does, so it gets its services only now.
    SetAutomationServices(*m_automation, m_context->services);
    // A runtime session for the web tools' scripts: no compiler, and no application.
    const HRESULT result = KZ_SysCreateSession(m_context, nullptr, nullptr, nullptr, 0, FALSE);
    if (FAILED(result)) {
        // InitContext has already registered the target in its own table; Close removes the
        // context and with it that registration.
        Close();
        return result;
    }
    // Comes last, so that a target which failed to open does not become the active one.
    Activate();
    return result;
}

HRESULT CKZ_WebTarget::QueryInterface(REFIID id, void** object)
{
    // These two interfaces belong to a separate automation object. The reference is counted on the
    // target, so whoever holds the automation interface keeps the target alive.
    if (object && (id == IID_IDispatch || id == __uuidof(ITarget)) && m_automation) {
        *object = AutomationInterface(*m_automation);
        AddRef();
        return S_OK;
    }
    return ComExtension::QueryInterface(id, object);
}

HRESULT CKZ_WebTarget::Save()
{
    // An empty store has nothing to write and counts as saved.
    return m_store ? m_store.Flush() : S_OK;
}

HRESULT CKZ_WebTarget::Close()
{
    // A target that was not opened, or is already closed, is closed successfully without doing
    // anything.
    if (!m_context)
        return S_OK;
    // If saving fails the target stays open with its context and store, so that the caller can try
    // again.
    KZ_RETURN_IF_FAILED(Save());
    return CKZ_Target::Close();
}

const wchar_t* CKZ_WebTarget::GetPropertiesUrl()
{
    return L"wtp_targetproperties/0";
}

HRESULT CKZ_WebTarget::GetRoot(IKZ_String** root)
{
    const auto stored = m_store.Text(kRoot);
    // Callers in this class ignore this error and go on with whatever the root string then holds.
    if (!stored)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    return KZStringPtr(MakeAbsolute(*stored, Folder())).CopyTo(root);
}

HRESULT CKZ_WebTarget::SetRoot(IKZ_String* folder)
{
    // Stored relative to the target file's folder, which GetRoot adds again. The change is not
    // flushed here; Save does that.
    return m_store.SetText(kRoot, MakeRelative(KZStringPtr(folder).ToString(), Folder()));
}

HRESULT CKZ_WebTarget::GetTargetObject(IKZ_String* path, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    KZStringPtr root;
    GetRoot(root.Out());
    return CreateWebTargetObject(m_context ? m_context->services : nullptr, Automation(), root.ToString(),
                                 KZStringPtr(path).ToString(), reinterpret_cast<ITargetObject**>(object));
}

HRESULT CKZ_WebTarget::OpenFile(IKZ_String* path)
{
    ComPtr<IGSFileService> files;
    KZ_RETURN_IF_FAILED(KZ_GetGenericService(m_context->services, generic::FileService, __uuidof(IGSFileService),
                                             reinterpret_cast<void**>(files.GetAddressOf())));
    ComPtr<ITargetObject> file;
    const UniqueBstr name(MakeBstr(KZStringPtr(path).View()));
    KZ_RETURN_IF_FAILED(Automation()->GetObject(name.get(), file.GetAddressOf()));
    // Open requires a place for a string that is not needed here. It is freed whatever the result,
    // and SysFreeString accepts null.
    BSTR text = nullptr;
    const HRESULT result = files->Open(file.Get(), &text);
    SysFreeString(text);
    return result;
}

HRESULT CKZ_WebTarget::BuildSelection(IUnknown* selection)
{
    // The scope lasts until the build has returned, and Build passes the selection on to the file
    // enumerator.
    const SelectionScope scope(m_selection, selection);
    return BuildFull();
}

HRESULT CKZ_WebTarget::DeploySelection(IUnknown* selection)
{
    const SelectionScope scope(m_selection, selection);
    return Deploy();
}

HRESULT CKZ_WebTarget::MigrateSelection(IUnknown* selection)
{
    const SelectionScope scope(m_selection, selection);
    KZ_SysResetMenu(m_context, TRUE);
    HRESULT result = S_OK;
    {
        // The inner block ends the output operation before the menus are reset below.
        OutputOperation output(m_context->services, text::MigrateTab);
        output.BeginStep(text::MigrateTitle, LoadText(text::MigrateOfTarget) + Name(), Name());
        KZStringPtr root;
        GetRoot(root.Out());
        result =
            CreateWebFileEnumerator(m_context->services, Automation(), root.ToString(), m_selection.Get(), &m_files);
        ComPtr<IGSMigrationService> migration;
        if (SUCCEEDED(result))
            result = KZ_GetGenericService(m_context->services, generic::MigrationService, __uuidof(IGSMigrationService),
                                          reinterpret_cast<void**>(migration.GetAddressOf()));
        // There are two ways to have no service. If the enumerator failed, the service was not
        // asked for and no line is written; if the enumerator exists, the service itself is
        // missing and the user is told. The error stays in the result both times.
        if (migration) {
            m_files->Reset();
            result = migration->Migrate(Automation(), 0, m_files.Get(), 0);
        } else if (m_files) {
            output.AddLine(LoadText(text::WebTargetsUnsupported));
        }
        m_files = nullptr;
    }
    KZ_SysResetMenu(m_context, FALSE);
    return result;
}

HRESULT CKZ_WebTarget::Deploy()
{
    KZ_SysResetMenu(m_context, TRUE);
    HRESULT result = S_OK;
    {
        OutputOperation output(m_context->services, text::DeployTab);
        // Lets the walk and the service call write lines into this operation. It points to a local
        // object, so it must be cleared before the block ends.
        m_output = &output;
        output.BeginStep(text::DeployTitle, LoadText(text::DeployOfTarget) + Name(),
                         LoadText(text::BuildingTarget) + Name());
        KZStringPtr root;
        GetRoot(root.Out());
        result =
            CreateWebFileEnumerator(m_context->services, Automation(), root.ToString(), m_selection.Get(), &m_files);
        if (SUCCEEDED(result)) {
            // The user's own configurations come first and serve as their own user values, hence
            // the true. Those of the target file follow, and count only with matching user keys.
            // The second walk runs even if the first failed.
            const Walked local = WalkConfigurations(kDeployKind, service::TargetKeyRead, true, Action::Deploy);
            const Walked shared = WalkConfigurations(kDeployKind, service::TargetStoreRead, false, Action::Deploy);
            // Released only after both walks, because CallService passes the enumerator to the
            // service for each configuration.
            m_files = nullptr;
            // Without the deploy service no configuration was looked at: that it is missing is what the user hears.
            if (local.serviceAbsent)
                output.AddLine(LoadText(text::WebTargetsUnsupported));
            else if (!local.used && !shared.used)
                output.AddLine(LoadText(text::NoDeployConfigurations));
            // If the service is missing, both walks fail with the code of the same lookup, and
            // that failure is returned, not S_FALSE.
            result = Combined(local.result, shared.result);
        }
        m_output = nullptr;
    }
    KZ_SysResetMenu(m_context, FALSE);
    return result;
}

HRESULT CKZ_WebTarget::DeployStep()
{
    return Deploy();
}

HRESULT CKZ_WebTarget::BuildIncremental()
{
    return Build(false);
}

HRESULT CKZ_WebTarget::BuildFull()
{
    return Build(true);
}

HRESULT CKZ_WebTarget::Build(bool full)
{
    OutputOperation output(m_context->services, text::BuildTab);
    m_output = &output;
    output.BeginStep(text::BuildOperation,
                     LoadText(full ? text::FullBuildOfTarget : text::IncrementalBuildOfTarget) + Name(),
                     LoadText(text::BuildingTarget) + Name());
    KZStringPtr root;
    GetRoot(root.Out());
    HRESULT result =
        CreateWebFileEnumerator(m_context->services, Automation(), root.ToString(), m_selection.Get(), &m_files);
    if (SUCCEEDED(result)) {
        const Walked local = WalkConfigurations(kBuildKind, service::TargetKeyRead, true, Action::Build, full);
        const Walked shared = WalkConfigurations(kBuildKind, service::TargetStoreRead, false, Action::Build, full);
        m_files = nullptr;
        // Unlike Deploy, a build for which no configuration is enabled ends without a line about
        // it.
        if (local.serviceAbsent)
            output.AddLine(LoadText(text::WebTargetsUnsupported));
        result = Combined(local.result, shared.result);
    }
    m_output = nullptr;
    return result;
}

HRESULT CKZ_WebTarget::Debug()
{
    // The target file's configuration first; the user's own only when the file has none.
    Walked walked = WalkConfigurations(kDebugKind, service::TargetStoreRead, true, Action::Debug);
    // The flag is set before the service is called, so a configuration in the file that fails to
    // start still rules out the user's own.
    if (!walked.used)
        walked = WalkConfigurations(kDebugKind, service::TargetKeyRead, true, Action::Debug);
    // Tells whether a configuration was used; the service's own result is not passed on. S_FALSE
    // therefore also covers a missing service.
    return walked.used ? S_OK : S_FALSE;
}

HRESULT CKZ_WebTarget::Run()
{
    // Reads the same configurations as Debug, in the same order of stores; only the action
    // differs.
    Walked walked = WalkConfigurations(kDebugKind, service::TargetStoreRead, true, Action::Run);
    if (!walked.used)
        walked = WalkConfigurations(kDebugKind, service::TargetKeyRead, true, Action::Run);
    return walked.used ? S_OK : S_FALSE;
}

CKZ_WebTarget::Walked CKZ_WebTarget::WalkConfigurations(const wchar_t* kind, REFGUID store, bool shared, Action action,
                                                        bool full)
{
    Walked walked;
    // Looked up before any key is read, so that a missing service can be told apart from a target
    // without configurations.
    if (const HRESULT found = FindActionService(action); FAILED(found)) {
        walked.result = found;
        walked.serviceAbsent = true;
        return walked;
    }
    const Key kinds = Key(FindService<IKZ_Key>(m_context->services, store)).Open(kind);
    // The order value decides which configurations exist for the walk and in which sequence. For
    // "Main,,Test" with Test not enabled, the empty name gives an empty key and is skipped, Test
    // is skipped too, and only Main runs. Without the value nothing runs.
    for (const std::wstring& name : Split(kinds.Text(kOrder).value_or(L""), L',')) {
        const Key key = name.empty() ? Key() : kinds.Open(name);
        if (!key || key.Text(kEnabled).value_or(L"") != L"1")
            continue;
        // A configuration of the target file counts only where the user has values of his own for it.
        const Key user =
            shared ? key : Key(FindService<IKZ_Key>(m_context->services, service::TargetKeyRead)).Open(kind).Open(name);
        if (!user)
            continue;
        ComPtr<IGSConfiguration> configuration;
        walked.result = CreateWebConfiguration(m_context->services, key.Get(), user.Get(), &configuration);
        if (FAILED(walked.result))
            return walked;
        // Set once the configuration object exists, so one that could not be created does not
        // count as used.
        walked.used = true;
        if (action == Action::Deploy && m_output)
            m_output->AddLine(name + L":");
        walked.result = CallService(action, configuration.Get(), full);
        // Debug and Run end with the first configuration that applies, whatever its result. Deploy
        // and Build go on to the next until one fails.
        if (action == Action::Debug || action == Action::Run || FAILED(walked.result))
            return walked;
    }
    return walked;
}

HRESULT CKZ_WebTarget::FindActionService(Action action) const
{
    // The two choices below must stay in step, since the service id and the interface asked of it
    // belong together.
    const GUID& id = action == Action::Deploy  ? generic::DeployService
                     : action == Action::Build ? generic::BuildService
                                               : generic::DebugService;
    const IID& interfaceId = action == Action::Deploy  ? __uuidof(IGSDeployService)
                             : action == Action::Build ? __uuidof(IGSBuildService)
                                                       : __uuidof(IGSDebugService);
    // Only the result matters here: the service is released on return, and CallService fetches it
    // again.
    ComPtr<IUnknown> service;
    return KZ_GetGenericService(m_context->services, id, interfaceId, reinterpret_cast<void**>(service.GetAddressOf()));
}

HRESULT CKZ_WebTarget::CallService(Action action, IGSConfiguration* configuration, bool full)
{
    IKZ_ServiceTable* services = m_context->services;
    // Takes the interface id from the type of the pointer it fills, so the two cannot differ.
    // __uuidof does not evaluate its operand, so the pointer may still be empty.
    const auto find = [services](REFGUID id, auto& service) {
        return KZ_GetGenericService(services, id, __uuidof(*service.Get()),
                                    reinterpret_cast<void**>(service.GetAddressOf()));
    };
    HRESULT result = E_FAIL;
    if (action == Action::Deploy) {
        ComPtr<IGSDeployService> deploy;
        if (SUCCEEDED(result = find(generic::DeployService, deploy))) {
            // An earlier configuration may have read the enumerator to its end, so it is set back
            // to let each one see the whole list.
            m_files->Reset();
            return deploy->Deploy(Automation(), configuration, 1, m_files.Get(), 0);
        }
    } else if (action == Action::Build) {
        ComPtr<IGSBuildService> build;
        if (SUCCEEDED(result = find(generic::BuildService, build))) {
            m_files->Reset();
            return build->Build(Automation(), configuration, full ? 1 : 0, m_files.Get(), 0);
        }
    } else {
        ComPtr<IGSDebugService> debug;
        if (SUCCEEDED(result = find(generic::DebugService, debug)))
            return action == Action::Debug ? debug->Debug(Automation(), configuration)
                                           : debug->Run(Automation(), configuration);
    }
    // Reached only if the service could not be fetched, as the calls above return directly. Debug
    // and Run set no output, so for them just the error code tells of it.
    if (m_output)
        m_output->AddLine(LoadText(text::WebTargetsUnsupported));
    return result;
}

// Returns a plain pointer without adding a reference; it is valid as long as the target is.
ITarget* CKZ_WebTarget::Automation() const
{
    return m_automation ? AutomationInterface(*m_automation) : nullptr;
}

HRESULT KZ_CreateWebTarget(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Target** target)
{
    if (!target)
        return E_POINTER;
    *target = nullptr;
    const std::wstring file = KZStringPtr(path).ToString();
    Key store;
    // The file is opened before the target is made, so a file that cannot be opened costs nothing
    // more and leaves the caller's pointer null.
    KZ_RETURN_IF_FAILED(shr_KeyFileOpen(file.c_str(), KEY_READ, store.Out()));
    const auto made = MakeCom<CKZ_WebTarget>(services);
    KZ_RETURN_IF_FAILED(made->Open(file, std::move(store)));
    return HandOut(static_cast<IKZ_Target*>(made.Get()), target);
}

HRESULT KZ_GetWebOpenFilter(tagThis* context, IKZ_String** filter)
{
    if (!filter || !context)
        return E_POINTER;
    *filter = nullptr;
    ComPtr<IGSFileService> files;
    KZ_RETURN_IF_FAILED(KZ_GetGenericService(context->services, generic::FileService, __uuidof(IGSFileService),
                                             reinterpret_cast<void**>(files.GetAddressOf())));
    BSTR texts = nullptr;
    KZ_RETURN_IF_FAILED(files->GetFilter(0, &texts));
    // Takes over the string before the null test, so it is freed on both ways out. Without a
    // string the call succeeds and the filter stays null.
    const UniqueBstr owner(texts);
    if (!texts)
        return S_OK;
    std::wstring joined;
    // The string holds several texts, each ended by a null character, with an empty one at the
    // end. "Pages", "*.htm" become "Pages,*.htm,", with a comma after the last as well.
    for (const wchar_t* text = texts; *text; text += wcslen(text) + 1)
        joined += std::wstring(text) + L",";
    return KZStringPtr(joined).CopyTo(filter);
}

} // namespace kz
