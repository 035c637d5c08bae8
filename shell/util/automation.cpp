#include "kz/runtime/debug.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/session.h"
#include "kz/shell/context.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/tools.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kApplication[] = L"kz_dev_app";
constexpr size_t kMostLibraries = 32;
// Before the libraries that the registry adds, in this order, beside the shell's resources.
constexpr const wchar_t* kLibraries[] = {L"kzwiz170.dll", L"kzwzp170.dll",  L"kzwrv170.dll", L"kzadd170.dll",
                                         L"kzwps170.dll", L"kzuddi170.kzd", L"kzdom170.kzd"};
constexpr const wchar_t* kDesignerLibraries[] = {L"kzw1x170.dll", L"kzw2x170.dll",  L"kzw3x170.dll", L"kzw4x170.dll",
                                                 L"kzw5x170.dll", L"kzuddi170.kzd", L"kzdom170.kzd"};

std::vector<std::wstring> WizardLibraries(const tagThis& context)
{
    const std::wstring folder = FolderOf(ModulePath(context.resInstance));
    std::vector<std::wstring> paths;
    for (const wchar_t* name : context.InMode(mode::PlugOut) ? kDesignerLibraries : kLibraries)
        paths.push_back(JoinPath(folder, name));
    const Key listed =
        Key(FindService<IKZ_Key>(context.services, service::MachineKeyReadOnly)).Open(L"WizardLibraries");
    for (int number = 1; listed && paths.size() < kMostLibraries; ++number) {
        const std::optional<std::wstring> path = listed.Text(std::to_wstring(number));
        if (!path)
            break;
        paths.push_back(*path);
    }
    return paths;
}

tagValueCell TextCell(const wchar_t* text)
{
    tagValueCell cell;
    cell.text = text;
    cell.type = datatype::String;
    return cell;
}

// Runs the dialogs and windows of the wizard libraries by name, through their application "kz_dev_app": its
// function of_dodialog or of_createwindow is called with the name.
class CKZ_DevApp : public ComObject<IKZ_DevApp> {
public:
    explicit CKZ_DevApp(IKZ_ServiceTable* services) : m_services(services)
    {
        m_context = FindService<tagThis>(services).Get();
        if (m_context)
            CreateApplication();
    }

    ~CKZ_DevApp() override
    {
        if (!m_instance)
            return;
        vm_AppCloseWindows(m_instance, 0, TRUE);
        vm_AppSetOwnerWindow(m_instance, nullptr);
        vm_AppTriggerEvent(m_instance, app_event::Close, nullptr, 0);
        vm_ReleaseRecord(m_instance);
        if (m_context->session)
            vm_SessionRefresh(m_context->session);
    }

    HRESULT KZ_CALL DoDialog(IKZ_String* name, int* result) override
    {
        if (result)
            *result = 0;
        if (!m_instance)
            return E_FAIL;
        HWND owner = m_context->InMode(mode::PlugOut) ? GetForegroundWindow() : nullptr;
        return Call(L"of_dodialog", name, owner ? owner : m_owner, result);
    }

    HRESULT KZ_CALL CreateChildWindow(IKZ_String* name, HWND parent, int* result) override
    {
        if (result)
            *result = 0;
        return m_instance ? Call(L"of_createwindow", name, parent, result) : E_FAIL;
    }

private:
    void CreateApplication()
    {
        const std::vector<std::wstring> libraries = WizardLibraries(*m_context);
        if (!vm_AppInstanceCreate(m_context->hostInstance, kApplication, Pointers(libraries).data(),
                                  static_cast<int>(libraries.size()), m_context->heap, 0, m_context->session,
                                  &m_instance))
            return;
        // Without a session of the block's yet, the application's scripts reach the block through its table.
        if (RuntimeSession* session = vm_AppSession(m_instance); !session->services) {
            session->services = m_context->services;
            session->services->AddRef();
        }
        m_owner = m_context->hwndFrame;
        vm_AppSetOwnerWindow(m_instance, m_owner);
        vm_AppEnable(m_instance, TRUE);
        const tagValueCell commandLine = TextCell(L"");
        vm_AppTriggerEvent(m_instance, app_event::Open, &commandLine, 1);
        if (m_context->session)
            vm_SessionRefresh(m_context->session);
    }

    // A dialog may open another one: the runtime finishes what the scripts posted once the outermost call is done.
    HRESULT Call(const wchar_t* function, IKZ_String* name, HWND owner, int* result)
    {
        vm_AppSetOwnerWindow(m_instance, owner);
        ++m_nesting;
        const std::wstring text(name ? TextOf(name) : L"");
        const tagValueCell argument = TextCell(text.c_str());
        RuntimeSession* session = vm_AppSession(m_instance);
        const tagCallTarget target{.object = vm_VariableFind(m_instance, kApplication)};
        tagValueCell answer;
        const bool called = target.object && vm_MethodFind(session, function, &target, &argument, 1, 0, true)
                            && vm_MethodInvoke(session, &answer);
        if (called && result)
            *result = static_cast<int>(answer.integer);
        if (m_nesting > 0 && --m_nesting == 0)
            vm_AppCallDone(m_instance);
        return called ? S_OK : E_FAIL;
    }

    ComPtr<IKZ_ServiceTable> m_services;
    tagThis* m_context = nullptr;
    AppInstance* m_instance = nullptr;
    HWND m_owner = nullptr;
    int m_nesting = 0;
};

} // namespace

HRESULT KZ_CreateDevApp(IKZ_ServiceTable* services, IKZ_DevApp** automation)
{
    return CreateCom<CKZ_DevApp>(automation, services);
}

} // namespace kz
