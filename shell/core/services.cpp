// Fills the root service table.

#include "kz/database/profile_service.h"
#include "kz/devservices/data_sources.h"
#include "kz/devservices/drag_drop.h"
#include "kz/devservices/idle.h"
#include "kz/devservices/images.h"
#include "kz/devservices/selection.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/paths.h"
#include "kz/shared/tracing.h"
#include "kz/shell/frame.h"
#include "kz/shell/host_resources.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/util.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/startup.h"
#include "shell/core/texts.h"
#include "shell/util/shell_site.h"
#include "shell/util/tool_registry.h"
#include "shell/workspace/commands.h"
#include "support/key.h"
#include "support/text.h"

namespace kz {
namespace {

template <typename Value>
struct ByMode {
    UINT modes;
    Value value;
};

// The order counts, since Choose takes the first row that fits; a mode without a row gets
// kProductKey.
constexpr ByMode<const wchar_t*> kProductKeys[] = {
    {mode::Reporting, L"Software\\Orlwick\\Nexmire\\17.0"},
    {mode::DesignerPlugin, L"Software\\Orlwick\\RavelinDesignerPlugin\\3.0"},
    {mode::Designer, L"Software\\Orlwick\\RavelinDesigner\\3.0"},
    {mode::EclipseHosted, L"Software\\Orlwick\\Quellane\\2.0\\DBComponents"},
};

constexpr ByMode<TextId> kTitles[] = {
    {mode::EclipseHosted, text::HostedTitle},        {mode::Ide, text::IdeTitle},
    {mode::Reporting, text::ReportingTitle},         {mode::Designer, text::DesignerTitle},
    {mode::LibraryAccess, text::LibraryAccessTitle},
};

// Returns the value of the first row whose modes the context is in, else the last argument.
// type_identity_t keeps that argument out of deduction, so a plain 0 or a string constant converts
// to the table's value type.
template <typename Value, size_t Count>
Value Choose(const tagThis* context, const ByMode<Value> (&rows)[Count], std::type_identity_t<Value> otherwise)
{
    const auto row = std::ranges::find_if(rows, [context](const auto& each) { return context->InMode(each.modes); });
    return row != std::end(rows) ? row->value : otherwise;
}

// Opens the log only when categories are named and the file is not nul, so by default nothing is
// opened. The log is registered with the manager as kSystemDebugLog. A file that cannot be opened
// is passed over in silence, and the start goes on.
void KZ_SysOpenDiagnosticLog()
{
    const std::wstring file = SettingText(L"DebugOutFile", L"nul");
    const std::wstring categories = SettingText(L"__Diagnostics");
    if (categories.empty() || EqualsNoCase(file, L"nul"))
        return;
    DiagManager* manager = shr_DiagManagerGet();
    TraceOptions* log = nullptr;
    if (FAILED(shr_DiagLogOpen(file.c_str(), &log)))
        return;
    shr_DiagEnable(TRUE);
    shr_TraceOptsEnable(log, trace::General);
    shr_DiagManagerRegister(manager, kSystemDebugLog, log);
    shr_TraceOptsEnableList(log, categories.c_str());
}

void LoadFrameIcons(tagThis* context)
{
    if (!context->hostInstance)
        return;
    context->frameBlock->largeIcon = LoadIconW(context->hostInstance, MAKEINTRESOURCEW(host_resource::FrameIcon));
    context->frameBlock->smallIcon =
        static_cast<HICON>(LoadImageW(context->hostInstance, MAKEINTRESOURCEW(host_resource::FrameIcon), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}

// Publishes the product's registry keys as services: one writable and one read-only for the user,
// and the same for the machine.
void RegisterKeys(tagThis* context)
{
    const wchar_t* product = Choose(context, kProductKeys, kProductKey);
    CallSourceControl(context, "InitWorkSpaceReg", HKEY_CURRENT_USER, product);
    // A key that could not be opened is not registered. This is usual for the writable machine
    // key, as full access under HKEY_LOCAL_MACHINE normally takes administrator rights.
    const auto add = [context](REFGUID id, const Key& key) {
        if (key)
            context->services->Register(id, key.Get());
    };
    add(service::UserKey, Key::Registry(HKEY_CURRENT_USER, product, KEY_ALL_ACCESS));
    add(service::UserKeyReadOnly, Key::Registry(HKEY_CURRENT_USER, product, KEY_READ));
    add(service::MachineKey, Key::Registry(HKEY_LOCAL_MACHINE, product, KEY_ALL_ACCESS));

    const Key machine = Key::Registry(HKEY_LOCAL_MACHINE, product, KEY_READ);
    Key tools;
    KZ_SysApplyToolRegistry(tools.Out());
    Key merged;
    if (machine && tools)
        shr_RegKeyMerge(machine.Get(), tools.Get(), merged.Out());
    // The merged key is used when both parts exist and merge; failing that the machine's own key,
    // then the tools' key alone, so the service is missing only when neither could be had.
    add(service::MachineKeyReadOnly, merged ? merged : machine ? machine : tools);
}

// Creates a service with the given function, the out pointer appended to the arguments, and
// registers it under the id. A failed creation is skipped without a message and returns null.
template <typename Interface, typename... Arguments>
ComPtr<Interface> Register(tagThis* context, REFGUID id, HRESULT (*create)(Arguments...), auto... arguments)
{
    ComPtr<Interface> service;
    if (SUCCEEDED(create(arguments..., service.GetAddressOf())) && service)
        context->services->Register(id, service.Get());
    return service;
}

void RegisterObjects(tagThis* context)
{
    // Has to come first: the picture and registry image services get its pointer.
    const auto images = Register<IKZ_ImageListService>(context, IID_IKZ_ImageListService, dev_CreateImageListService);
    Register<IKZ_PictureService>(context, IID_IKZ_PictureService, dev_CreatePictureService, images.Get());
    Register<IKZ_RegistryImageService>(context, IID_IKZ_RegistryImageService, dev_CreateRegistryImageService,
                                       images.Get());
    Register<IKZ_ComponentRegistry>(context, IID_IKZ_ComponentRegistry, CreateToolRegistry, context->services);
    Register<IKZ_IdleService>(context, IID_IKZ_IdleService, dev_CreateIdleService);
    Register<IKZ_DataSourceService>(context, IID_IKZ_DataSourceService, dev_CreateDataSourceService);
    Register<IDragDropService>(context, kShellDragDropService, dev_CreateSelectionChangeService);
    if (context->InMode(mode::Ide | mode::Designer))
        Register<ISelectionService>(context, service::WorkspaceEvents, dev_CreateSelectionService);
    Register<ISelectionService>(context, service::ShellEvents, dev_CreateSelectionService);
    KZ_CreateWizardHelper(context->services);
    // The function is looked up by name at run time; without it no profile store is registered.
    if (auto* profiles = FindDatabaseExport<decltype(db::dts_CreateProfileStore)>("dts_CreateProfileStore"))
        Register<IKZ_DbProfileStore>(context, __uuidof(IKZ_DbProfileStore), profiles);
}

void PublishDotNetHome()
{
    // The setting wins; only when it is empty is the DotNET folder under the product folder taken.
    std::wstring home = SettingText(L"KZNET_HOME");
    if (wchar_t folder[MAX_PATH]; home.empty() && shr_GetProductFolder(folder, MAX_PATH, ProductFolder::Product))
        home = JoinPath(folder, L"DotNET");
    // An assignment with nothing after the equals sign would remove the variable.
    if (!home.empty())
        _wputenv((L"KZNET_HOME=" + home).c_str());
}

} // namespace

// Prepares the context for its mode and fills its service table. The log is opened before the keys
// and objects are registered; the keys are in place before the objects are created, some of which
// receive the table.
void KZ_SysRegisterServices(tagThis* context)
{
    const TextId title = Choose(context, kTitles, 0);
    CopyText(context->sheetBlock->title, title ? LoadText(title) : L" ");
    if (title == text::DesignerTitle)
        shr_SetProductMode(kDesignerProduct);
    shr_ProfilePutString(nullptr, nullptr, nullptr);
    shr_SetEnableModelessHook(KZ_AppEnableModeless);
    KZ_SysOpenDiagnosticLog();
    LoadFrameIcons(context);
    if (context->InMode(mode::ReportingOrDesigner))
        context->modeFlags |= mode::FormPainter | mode::DatabasePainter | mode::PipelinePainter;
    RegisterKeys(context);
    shr_SetShellSite(TheShellSite());
    RegisterObjects(context);
    if (context->InMode(mode::Ide | mode::Reporting))
        PublishDotNetHome();
}

} // namespace kz
