/*
 * Finds, chooses and runs the projects of a target that is built from projects. GetProjects
 * searches the target's libraries for projects that the target can both deploy and run,
 * GetRunProject settles on one of them, and RunProject hands it to the component builder;
 * RunOrDebug drives these steps and asks the user where they give no answer. The table of kinds
 * links a target's type name to its icon and wizard. The .NET class differs in what it deploys and
 * adds assemblies, a text list and a value set.
 */
#include "shell/workspace/project_target.h"

#include "kz/devservices/projects.h"
#include "kz/devservices/selection.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "shell/workspace/texts.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <algorithm>

namespace kz {

namespace {

// The chosen run project is kept in the target as two values, the library relative to the target's
// folder.
constexpr wchar_t kRunProjectName[] = L"RunProjectName";
constexpr wchar_t kRunProjectLibrary[] = L"RunProjectLib";
constexpr wchar_t kAssemblies[] = L"DNAssemblies";

constexpr GUID kComponentKind = MakeGuid("{DF93F2A2-E504-11D1-B30A-006008925BD4}");
constexpr GUID kAppServerKind = MakeGuid("{2AB2376B-D545-43D5-8373-0F9B4D90C771}");
constexpr GUID kWinFormsKind = MakeGuid("{BC707035-5C76-4FF9-A7CF-A30D600FED21}");
constexpr GUID kWebFormsKind = MakeGuid("{B2862E0E-86F1-493E-85A0-173B0DE22A37}");
constexpr GUID kWebServiceKind = MakeGuid("{8008E5F2-833D-4D59-8B89-923ADF14D4CE}");
constexpr GUID kAssemblyKind = MakeGuid("{3DB3D5BD-3352-4EE9-BD0A-1C510AB3F431}");
// Libraries of all sorts, which either kind of target deploys; the third only a component target.
constexpr GUID kSharedKinds[] = {MakeGuid("{1B1DCEE1-E514-11D1-B30A-006008925BD4}"),
                                 MakeGuid("{1B1DCEE2-E514-11D1-B30A-006008925BD4}"),
                                 MakeGuid("{8FCA1AD3-2139-4BB0-AA92-95317C4DC058}")};
// CKZ_ProjectTarget accepts this kind whatever its own kind is, while CKZ_DNTarget refuses it.
constexpr GUID kComponentOnlyKind = MakeGuid("{1B1DCEE3-E514-11D1-B30A-006008925BD4}");
// GetProjects offers only these for running. The shared kinds are missing, so a project of such a
// kind can be deployed but is not offered as the run project.
constexpr GUID kRunnableKinds[] = {kComponentKind, kAppServerKind,  kWebFormsKind,
                                   kWinFormsKind,  kWebServiceKind, kAssemblyKind};

// One row for each kind of target: the type name it is recognized by, the key and resource of its
// icon, and the dialog that creates a project for it. Rows with the same icon key share one image,
// as the two web service rows do.
struct KindRow {
    const wchar_t* type;
    TargetKind kind;
    GUID iconKey;
    UINT icon;
    const wchar_t* wizard;
};

constexpr KindRow kKinds[] = {
    {L"cvx", TargetKind::Component, MakeGuid("{D574B297-BFBC-4116-A8D1-609F94CF5CF6}"), target_icon::Component,
     L"k04_ocelle_component/2"},
    {L"appserver", TargetKind::AppServer, MakeGuid("{C0B3D6BD-74D1-43A3-BFD3-7BEBE439E526}"), target_icon::AppServer,
     L"k05_appserver_component/2"},
    {L"dnwin", TargetKind::DotNetWindows, MakeGuid("{C33D9F0A-3493-4CD1-AF2E-FBDBA35ED9F9}"),
     target_icon::DotNetWindows, L"k30_winformapp/2"},
    {L"dnweb", TargetKind::DotNetWebForms, MakeGuid("{07327B7E-35AD-480E-B631-17CE78C791B1}"), target_icon::WebLink,
     L"k30_webformapp/2"},
    {L"dnws", TargetKind::DotNetWebService, MakeGuid("{ED4DA9E9-D869-4B7D-895E-8F3C0F9BEAC1}"), target_icon::WebService,
     L"k30_nvo_webservice_app/2"},
    {L"dna", TargetKind::DotNetAssembly, MakeGuid("{E435948F-032B-4E67-AAE5-6C8DC2BD9B60}"),
     target_icon::DotNetAssembly, L"k30_dotnet_assembly_app/2"},
    {L"nwws", TargetKind::NativeWebService, MakeGuid("{ED4DA9E9-D869-4B7D-895E-8F3C0F9BEAC1}"), target_icon::WebService,
     L"k30_nvo_webservice_app_nwcloud/2"},
};

const KindRow& RowOf(TargetKind kind)
{
    // A kind without a row, such as Application, gets the first row, so the reference is valid for
    // any kind.
    const auto found = std::ranges::find(kKinds, kind, &KindRow::kind);
    return found != std::end(kKinds) ? *found : kKinds[0];
}

// The project kind that a .NET target of that kind runs.
std::optional<GUID> RunnableKindOf(TargetKind kind)
{
    switch (kind) {
    case TargetKind::DotNetWindows: return kWinFormsKind;
    case TargetKind::DotNetWebForms: return kWebFormsKind;
    // Both web service targets run the same kind of project.
    case TargetKind::DotNetWebService:
    case TargetKind::NativeWebService: return kWebServiceKind;
    case TargetKind::DotNetAssembly: return kAssemblyKind;
    default: return std::nullopt;
    }
}

// Takes apart the "name&library" items that GetProjects makes. The first '&' divides them, so a
// library path may hold more of them. An item without one is all name, with an empty library.
std::pair<std::wstring, std::wstring> SplitItem(std::wstring_view item)
{
    const size_t amp = item.find(L'&');
    return {std::wstring(item.substr(0, amp)),
            amp == std::wstring_view::npos ? L"" : std::wstring(item.substr(amp + 1))};
}

TargetKind KindOf(IKZ_Target* target)
{
    // The starting value stands when GetKind sets nothing.
    TargetKind kind = TargetKind::Application;
    target->GetKind(&kind);
    return kind;
}

} // namespace

std::optional<TargetKind> ProjectTargetKind(std::wstring_view type)
{
    // The comparison ignores case. A type that is not in the table has no project target, and the
    // caller learns it from the empty result.
    for (const KindRow& row : kKinds) {
        if (EqualsNoCase(type, row.type))
            return row.kind;
    }
    return std::nullopt;
}

CKZ_ProjectTarget::CKZ_ProjectTarget(IKZ_ServiceTable* parent, TargetKind kind)
    : CKZ_ProjectTarget(parent, kind, RowOf(kind).iconKey, RowOf(kind).icon)
{
}

CKZ_ProjectTarget::CKZ_ProjectTarget(IKZ_ServiceTable* parent, TargetKind kind, REFGUID iconKey, UINT iconId)
    : ComExtension(parent, kind, iconKey, iconId)
{
}

HRESULT CKZ_ProjectTarget::IsDeployableProject(LibraryFile*, IKZ_String* project, IKZ_String* libraryPath,
                                               BOOL* deployable)
{
    *deployable = FALSE;
    // The answer is already FALSE at this point, so a kind that cannot be read leaves it so and
    // returns the error. GetProjects passes over such a project.
    GUID kind{};
    KZ_RETURN_IF_FAILED(ReadProjectKind(TextOf(libraryPath).data(), TextOf(project).data(), kind));
    // Shared kinds suit every target of this class; beyond them, a component or application server
    // target takes projects of its own kind.
    const TargetKind own = KindOf(this);
    *deployable = std::ranges::count(kSharedKinds, kind) || kind == kComponentOnlyKind
                  || (own == TargetKind::Component && kind == kComponentKind)
                  || (own == TargetKind::AppServer && kind == kAppServerKind);
    return S_OK;
}

const wchar_t* CKZ_ProjectTarget::GetNewProjectWindow()
{
    const TargetKind kind = KindOf(this);
    // Null for the other kinds. RunOrDebug tests for it before it opens a dialog.
    return kind == TargetKind::Component || kind == TargetKind::AppServer ? RowOf(kind).wizard : nullptr;
}

const wchar_t* CKZ_ProjectTarget::GetPropertySheetName()
{
    return L"prjt_targetproperties";
}

// Adds a "name&library" item for each project that can be deployed and run, in the order of the
// library list. The caller's list is not cleared first.
HRESULT CKZ_ProjectTarget::GetProjects(IKZ_List* projects)
{
    if (!projects)
        return E_POINTER;
    KZStringPtr list;
    // Without a library list the target simply has no projects, so this is not an error to the
    // caller.
    if (FAILED(GetLibraryList(list.Out())))
        return S_OK;
    for (const std::wstring& path : Split(list.View(), L';')) {
        if (path.empty())
            continue;
        // Opened for reading for the length of one pass of the loop.
        const Library library(path, LibMode::Read);
        for (const LibraryEntry& entry : library.Entries(L"^.*\\.srj$")) {
            const std::wstring name = StemOf(entry.name);
            BOOL deployable = FALSE;
            GUID kind{};
            // IsDeployableProject answers only yes or no, so the kind is read once more to compare
            // it with the runnable ones. A project whose kind cannot be read is left out silently,
            // which is why RunOrDebug looks again with HoldsProjects.
            if (SUCCEEDED(IsDeployableProject(library.Get(), KZStringPtr(name), KZStringPtr(path), &deployable))
                && deployable && SUCCEEDED(ReadProjectKind(path.c_str(), name.c_str(), kind))
                && std::ranges::count(kRunnableKinds, kind))
                projects->Add(KZStringPtr(name + L"&" + path));
        }
    }
    return S_OK;
}

// Settles which project to run. A count above 0 without a find means that the user has to choose;
// a count of 0 means that there is nothing to choose from. In both cases the result is S_OK and
// the two texts stay null.
HRESULT CKZ_ProjectTarget::GetRunProject(IKZ_String** name, IKZ_String** library, int* count, BOOL* found)
{
    if (!name || !library || !count || !found)
        return E_INVALIDARG;
    *name = *library = nullptr;
    *count = 0;
    *found = FALSE;
    const auto projects = MakeList();
    KZ_RETURN_IF_FAILED(GetProjects(projects.Get()));
    const auto items = ItemsOf<IKZ_String>(projects.Get());
    *count = static_cast<int>(items.size());
    if (items.empty())
        return S_OK;
    KZStringPtr storedName, storedLibrary;
    GetValue(KZStringPtr(kRunProjectName), storedName.Out());
    GetValue(KZStringPtr(kRunProjectLibrary), storedLibrary.Out());
    // The stored choice counts only while it is still among the projects, so one that was deleted,
    // or whose library left the list, is not run.
    if (storedName.Length() > 0 && storedLibrary.Length() > 0) {
        // The stored library is relative, whereas the items hold the paths from the library list,
        // so it is made absolute before the comparison.
        const std::wstring absolute = MakeAbsolute(storedLibrary.ToString(), Folder());
        for (const auto& item : items) {
            const auto [itemName, itemLibrary] = SplitItem(TextOf(item.Get()));
            if (EqualsNoCase(itemName, storedName.View()) && EqualsNoCase(itemLibrary, absolute)) {
                *found = TRUE;
                KZ_RETURN_IF_FAILED(ReturnText(itemName, name));
                return ReturnText(absolute, library);
            }
        }
    }
    // A lone project needs no question and becomes the stored choice. With two or more, nothing is
    // picked and nothing is written.
    if (items.size() != 1)
        return S_OK;
    const auto [onlyName, onlyLibrary] = SplitItem(TextOf(items.front().Get()));
    KZ_RETURN_IF_FAILED(SetValue(KZStringPtr(kRunProjectName), KZStringPtr(onlyName)));
    // Stored relative to the target's folder, which is the form that the comparison above expects.
    KZ_RETURN_IF_FAILED(SetValue(KZStringPtr(kRunProjectLibrary), KZStringPtr(MakeRelative(onlyLibrary, Folder()))));
    *found = TRUE;
    KZ_RETURN_IF_FAILED(ReturnText(onlyName, name));
    return ReturnText(onlyLibrary, library);
}

// Consumes the references to both strings: RunOrDebug detaches them from its own holders before
// the call, so a caller must not release them again.
HRESULT CKZ_ProjectTarget::RunProject(IKZ_String* name, IKZ_String* library, BOOL debug)
{
    // The holders take the strings before the passed references are released. In the other order a
    // last reference could be gone before the text is used.
    const KZStringPtr nameHeld(name), libraryHeld(library);
    if (name)
        name->Release();
    if (library)
        library->Release();
    ComPtr<IKZ_ComponentBuilder> runner;
    if (const HRESULT found = dev_QueryService(m_context->services, IID_IKZ_ComponentBuilder,
                                               reinterpret_cast<void**>(runner.GetAddressOf()));
        FAILED(found) || !runner) {
        ShowError(m_context, text::ProjectRunnerAbsent, nameHeld.ToString());
        // A success without an object is turned into an error, so that the caller does not take
        // the project for started.
        return FAILED(found) ? found : E_NOINTERFACE;
    }
    ProjectStatus status = ProjectStatus::Ready;
    KZ_RETURN_IF_FAILED(runner->Initialize(libraryHeld, nameHeld, nullptr, nullptr, nullptr, &status));
    return debug ? runner->Debug() : runner->Run();
}

// Looks only at the names of the library entries and never at project kinds, so it also answers
// when the kinds cannot be read. It stops at the first library that has a project.
bool CKZ_ProjectTarget::HoldsProjects()
{
    KZStringPtr list;
    if (FAILED(GetLibraryList(list.Out())))
        return false;
    return std::ranges::any_of(Split(list.View(), L';'), [](const std::wstring& path) {
        return !path.empty() && !Library(path, LibMode::Read).Entries(L"^.*\\.srj$").empty();
    });
}

HRESULT CKZ_ProjectTarget::Debug()
{
    return RunOrDebug(true);
}

HRESULT CKZ_ProjectTarget::Run()
{
    // The target's sheets are asked before the output tabs are cleared. A nonzero answer ends the
    // run with S_OK, and nothing has been touched by then. Debug goes straight on without either
    // step.
    if (KZ_SheetQueryTarget(m_context, msg::PrepareToRun, 0, 0))
        return S_OK;
    KZ_UtilClearAndCloseOutputTabs(m_context, CloseTabs::Always);
    return RunOrDebug(false);
}

// The shared course of Run and Debug: find the project, let the user choose one on the "run" page
// if several are there, offer to create one if there are none, and start what was found.
HRESULT CKZ_ProjectTarget::RunOrDebug(bool debug)
{
    KZStringPtr name, library;
    int count = 0;
    BOOL found = FALSE;
    HRESULT result = GetRunProject(name.Out(), library.Out(), &count, &found);
    // The page stores the choice in the target, so the same question is put a second time. If
    // there is still no choice, the function returns that result without running anything.
    if (SUCCEEDED(result) && count > 0 && !found && SUCCEEDED(ShowPage(L"run")))
        result = GetRunProject(name.Out(), library.Out(), &count, &found);
    if (SUCCEEDED(result) && count == 0) {
        // Projects whose kinds cannot be read are not "none": the user hears what is missing.
        if (!CanReadProjectKinds() && HoldsProjects()) {
            ShowError(m_context, text::ProjectKindsUnknown);
            return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
        }
        // The wizard opens only on a yes, and only for a target that names one. Its outcome is not
        // examined, and a project made there is not run in this call.
        if (ShowMessage(m_context, nullptr, MB_ICONQUESTION | MB_YESNO, text::AskCreateRunProject) == IDYES)
            if (const auto automation = FindService<IKZ_DevApp>(m_context->services);
                automation && GetNewProjectWindow())
                automation->DoDialog(KZStringPtr(GetNewProjectWindow()), nullptr);
        return S_OK;
    }
    // Detaching gives the references to RunProject, which releases them.
    if (SUCCEEDED(result) && found)
        return RunProject(name.Detach(), library.Detach(), debug);
    return result;
}

// The text list and the value set start empty and live in the object, while the assemblies are
// kept in the target.
CKZ_DNTarget::CKZ_DNTarget(IKZ_ServiceTable* parent, TargetKind kind)
    : ComExtension(parent, kind, RowOf(kind).iconKey, RowOf(kind).icon), m_texts(MakeList()), m_values(MakeCollection())
{
}

HRESULT CKZ_DNTarget::IsDeployableProject(LibraryFile*, IKZ_String* project, IKZ_String* libraryPath, BOOL* deployable)
{
    *deployable = FALSE;
    GUID kind{};
    KZ_RETURN_IF_FAILED(ReadProjectKind(TextOf(libraryPath).data(), TextOf(project).data(), kind));
    // Left at FALSE with success, since the kind is known and merely does not suit a .NET target.
    if (kind == kComponentOnlyKind)
        return S_OK;
    // Empty for a target kind that runs no project of its own; then only the shared kinds can be
    // deployed.
    const auto own = RunnableKindOf(KindOf(this));
    *deployable = std::ranges::count(kSharedKinds, kind) || (own && kind == *own);
    return S_OK;
}

const wchar_t* CKZ_DNTarget::GetNewProjectWindow()
{
    // Each kind's row names a wizard, so unlike the base class this does not return null.
    return RowOf(KindOf(this)).wizard;
}

const wchar_t* CKZ_DNTarget::GetPropertySheetName()
{
    return L"dnt_targetproperties";
}

HRESULT CKZ_DNTarget::GetAssemblies(IKZ_List* assemblies)
{
    if (!assemblies)
        return E_POINTER;
    // Adds to the caller's list without clearing it. The first failure ends the loop and leaves
    // the assemblies before it in the list.
    for (const std::wstring& assembly : ReadList(kAssemblies))
        KZ_RETURN_IF_FAILED(assemblies->Add(KZStringPtr(assembly)));
    return S_OK;
}

HRESULT CKZ_DNTarget::SetAssemblies(IKZ_List* assemblies)
{
    std::vector<std::wstring> items;
    for (const auto& item : ItemsOf<IKZ_String>(assemblies))
        items.emplace_back(TextOf(item.Get()));
    // The list is written first, and the change is announced only when that succeeded, so
    // listeners who read the assemblies find the new ones.
    KZ_RETURN_IF_FAILED(WriteList(kAssemblies, items));
    if (const auto events =
            m_context ? FindService<ISelectionService>(m_context->services, service::WorkspaceEvents) : nullptr)
        Publish(*events.Get(), nullptr, event::WorkspaceChanged);
    return S_OK;
}

HRESULT CKZ_DNTarget::GetTextList(IKZ_List** list)
{
    return HandOut(m_texts.Get(), list);
}

HRESULT CKZ_DNTarget::SetTextList(IKZ_List* list)
{
    // The caller's list itself is kept, not a copy, so later changes to it show here. Handing back
    // the list from GetTextList changes nothing.
    if (list != m_texts.Get())
        m_texts = list;
    return S_OK;
}

HRESULT CKZ_DNTarget::GetValueSet(IKZ_Collection** values)
{
    return HandOut(m_values.Get(), values);
}

HRESULT CKZ_DNTarget::ShowAssembliesPage()
{
    return ShowPage(L"assemblies");
}

} // namespace kz
