// Deploying, building, running and debugging an application target.

#include "kz/devservices/application.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/run.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "shell/core/texts.h"
#include "shell/workspace/application_target.h"
#include "shell/workspace/output_operation.h"
#include "shell/workspace/presentation.h"
#include "shell/workspace/texts.h"
#include "support/collections.h"
#include "support/library.h"
#include "support/path.h"

namespace kz {
namespace {

constexpr wchar_t kProjectsKey[] = L"Projects";

// The .NET and component projects, which have targets of their own kinds.
constexpr GUID kForeignProjectKinds[] = {
    MakeGuid("{BC707035-5C76-4FF9-A7CF-A30D600FED21}"), MakeGuid("{B2862E0E-86F1-493E-85A0-173B0DE22A37}"),
    MakeGuid("{8008E5F2-833D-4D59-8B89-923ADF14D4CE}"), MakeGuid("{3DB3D5BD-3352-4EE9-BD0A-1C510AB3F431}"),
    MakeGuid("{CA82AC28-36A9-11D2-B30B-006008925BD4}"), MakeGuid("{3D326055-5AB3-11D1-9281-00A0247712F1}"),
};

} // namespace

// Only the project painter, which is optional, can read a project.
namespace {

using GetProjectTypeId = HRESULT(void*, const wchar_t*, const wchar_t*, GUID*);

// GetModuleHandleW finds a library that is already loaded and neither loads it nor adds a
// reference. The lookup is repeated on each call, so the answer can change once the library has
// been loaded.
GetProjectTypeId* ProjectKindReader()
{
    return FindExport<GetProjectTypeId>(GetModuleHandleW(L"kzapl170.dll"), "apl_GetProjectTypeId");
}

} // namespace

HRESULT ReadProjectKind(const wchar_t* library, const wchar_t* project, GUID& kind)
{
    // A missing reader gives an error code of its own and leaves the kind unwritten, so callers
    // have to look at the result before the GUID.
    const auto read = ProjectKindReader();
    return read ? read(nullptr, library, project, &kind) : HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
}

bool CanReadProjectKinds()
{
    return ProjectKindReader() != nullptr;
}

// One entry of the stored project list, in the text form "enabled&name&library". Parse and Item
// convert between the two, and lists travel through the interface as such texts.
struct CKZ_KZTarget::Project {
    bool enabled;
    std::wstring name;
    // Relative to the target's folder.
    std::wstring library;

    static std::optional<Project> Parse(const std::wstring& item)
    {
        // For "1&deploy&lib\a.kzl" the separators are at 1 and 8, so the name is the 6 characters
        // from 2 and the library starts at 9. Further separators stay in the library part. Without
        // any separator, first + 1 wraps to 0 and the second search finds nothing either, so the
        // item is rejected.
        const size_t first = item.find(L'&');
        const size_t second = item.find(L'&', first + 1);
        if (first == std::wstring::npos || second == std::wstring::npos)
            return std::nullopt;
        // Only a leading "1" enables a project; an item with another first character is kept as a
        // disabled one.
        return Project{item.front() == L'1', item.substr(first + 1, second - first - 1), item.substr(second + 1)};
    }

    std::wstring Item() const { return Format(L"%d&%s&%s", enabled, name, library); }
};

HRESULT CKZ_KZTarget::IsDeployableProject(LibraryFile*, IKZ_String* project, IKZ_String* libraryPath, BOOL* deployable)
{
    *deployable = TRUE;
    if (EqualsNoCase(Name(), L"wizards work"))
        return S_OK;
    GUID kind{};
    // The answer was set to TRUE above, so when the kind cannot be read the caller gets an error
    // code together with TRUE. CurrentProjects relies on this and keeps such projects.
    KZ_RETURN_IF_FAILED(ReadProjectKind(TextOf(libraryPath).data(), TextOf(project).data(), kind));
    return Answer(deployable, !std::ranges::count(kForeignProjectKinds, kind));
}

// The stored projects that still exist, in their order, and then those that are new in the libraries.
std::vector<CKZ_KZTarget::Project> CKZ_KZTarget::CurrentProjects()
{
    const std::vector<std::wstring> libraries = LibrariesOf(this);
    std::vector<Project> found;
    if (libraries.empty()) {
        // With nothing to check them against the stored projects stand as they are.
        std::vector<Project> stored;
        for (const std::wstring& item : ReadList(kProjectsKey)) {
            if (const std::optional<Project> project = Project::Parse(item))
                stored.push_back(*project);
        }
        return stored;
    }
    // Collects the projects in the order of the libraries. When two libraries have a project of
    // the same name, the one from the earlier library is taken.
    for (const std::wstring& path : libraries) {
        const Library library(path, LibMode::Read);
        for (const LibraryEntry& entry : library.Entries(L"^.*\\.srj$")) {
            const std::wstring name = StemOf(entry.name);
            BOOL deployable = FALSE;
            // The result is not looked at; the flag alone decides. FALSE comes from a kind that
            // was read and belongs to the foreign ones.
            IsDeployableProject(library.Get(), KZStringPtr(name), KZStringPtr(path), &deployable);
            if (deployable && !std::ranges::count(found, name, &Project::name))
                found.push_back({true, name, MakeRelative(path, Folder())});
        }
    }

    std::vector<Project> projects;
    for (const std::wstring& item : ReadList(kProjectsKey)) {
        const std::optional<Project> stored = Project::Parse(item);
        // erase_if returns how many found projects it removed, so zero means that the stored
        // project is gone from the libraries, or was already taken by an earlier item. With "0&a"
        // and "1&old" stored and a and b found, the result is a, still disabled, and then b,
        // enabled.
        if (stored && std::erase_if(found, [&](const Project& project) { return project.name == stored->name; }))
            projects.push_back(*stored);
    }
    projects.insert(projects.end(), found.begin(), found.end());
    return projects;
}

HRESULT CKZ_KZTarget::GetDeployProjects(IKZ_List* projects)
{
    for (const Project& project : CurrentProjects())
        KZ_RETURN_IF_FAILED(projects->Add(KZStringPtr(project.Item())));
    return S_OK;
}

HRESULT CKZ_KZTarget::SetDeployProjects(IKZ_List* projects)
{
    std::vector<std::wstring> items;
    for (const auto& item : ItemsOf<IKZ_String>(projects))
        items.emplace_back(TextOf(item.Get()));
    // The items are stored as they come, without being parsed; malformed ones are dropped when
    // CurrentProjects reads the list.
    return WriteList(kProjectsKey, items);
}

HRESULT CKZ_KZTarget::Deploy()
{
    return RunDeploy(DeployScope::Target);
}

HRESULT CKZ_KZTarget::DeployStep()
{
    return RunDeploy(DeployScope::Workspace);
}

// Counts the projects first, and either offers to create one or deploys those that are enabled.
// S_FALSE means that an open painter prevented the deploy, while a target without projects is
// answered with S_OK.
HRESULT CKZ_KZTarget::RunDeploy(DeployScope scope)
{
    if (KZ_SheetQueryTarget(m_context, msg::IsObjectPainterOpen, 0, 0)) {
        ShowError(m_context, text::CannotDeployWithPainter);
        return S_FALSE;
    }

    KZ_SysResetMenu(m_context, TRUE);
    // Undoes the menu change on each way out below. The output operation is declared later and so
    // is destroyed first, which means that the menus come back after the output has ended.
    const ScopeExit enableMenus([this] { KZ_SysResetMenu(m_context, FALSE); });
    // In a workspace's deploy the tabs stay, because they may hold the output of the targets
    // before this one.
    if (scope == DeployScope::Target)
        KZ_UtilClearAndCloseOutputTabs(m_context, CloseTabs::Always);

    BOOL any = FALSE;
    BOOL enabled = FALSE;
    KZ_TargetCountDeployProjects(this, &any, &enabled);
    if (!any) {
        OfferNewProject(scope);
        return S_OK;
    }

    OutputOperation output(m_context->services, text::DeployTab);
    const std::wstring subject = LoadText(text::DeployOfTarget) + Name();
    output.BeginStep(text::DeployTitle, subject, subject);
    // Both functions deploy the enabled projects. The checked one stops at the first failure and
    // reports it, so a workspace's deploy can see it; the other runs through the list and returns
    // S_OK.
    const auto deploy = scope == DeployScope::Workspace ? KZ_TargetDeployProjectsChecked : KZ_TargetDeployProjects;
    HRESULT result = deploy(this, &any, &enabled);
    // With projects present but none enabled, the deploy page lets the user enable some. Once the
    // page returns S_OK the walk starts again and sets both flags afresh.
    if (!enabled && ShowPage(L"deploy") == S_OK)
        result = deploy(this, &any, &enabled);
    return result;
}

namespace {

// StopAtFailure ends the walk with E_FAIL at the first project that fails; None goes on to the
// next. An absent value, unlike None, means that the projects are counted and not run.
enum class DeployCheck { None, StopAtFailure };

// The target's projects as GetDeployProjects lists them: whether it has any, and whether any is to be deployed. With
// a check, each enabled project is deployed through the project painter, and one that fails may end the walk.
HRESULT WalkDeployProjects(IKZ_KZTarget* target, BOOL* any, BOOL* enabled, std::optional<DeployCheck> deploy)
{
    *any = *enabled = FALSE;
    const auto projects = MakeList();
    KZ_RETURN_IF_FAILED(target->GetDeployProjects(projects.Get()));
    const auto general = QueryAs<IKZ_Target>(target);
    tagThis* context = ContextOf(general.Get());
    const std::wstring folder = FolderOf(PathOf(general.Get()));
    for (const auto& item : ItemsOf<IKZ_String>(projects.Get())) {
        *any = TRUE;
        const std::optional<CKZ_KZTarget::Project> project =
            CKZ_KZTarget::Project::Parse(std::wstring(TextOf(item.Get())));
        // An item that cannot be parsed has already set the first flag, so it counts as a project
        // but does not count as enabled.
        if (!project || !project->enabled)
            continue;
        *enabled = TRUE;
        // When counting, the walk goes on after the flag is set, without starting the painter. The
        // same happens if the target has no context to run it in.
        if (!deploy || !context)
            continue;
        // A project run leaves the entry, and the result in it, with its caller.
        const EntryPtr entry =
            OwnEntry(context, KZ_EntryCreate(context, cmd::ProjectPainter, EntryAction::Run,
                                             MakeAbsolute(project->library, folder).c_str(), project->name.c_str()));
        KZ_SysPainterCmd(context, cmd::ProjectPainter, 0, entry.get());
        // A result of 0 in the entry means that the run failed. With DeployCheck::None it is
        // passed over.
        if (entry->result == 0 && *deploy == DeployCheck::StopAtFailure)
            return E_FAIL;
    }
    return S_OK;
}

} // namespace

HRESULT KZ_TargetCountDeployProjects(IKZ_KZTarget* target, BOOL* any, BOOL* enabled)
{
    // The result is dropped. If the list cannot be read, both flags are FALSE, and RunDeploy then
    // takes the target for one without projects.
    WalkDeployProjects(target, any, enabled, std::nullopt);
    return S_OK;
}

HRESULT KZ_TargetDeployProjects(IKZ_KZTarget* target, BOOL* any, BOOL* enabled)
{
    WalkDeployProjects(target, any, enabled, DeployCheck::None);
    return S_OK;
}

HRESULT KZ_TargetDeployProjectsChecked(IKZ_KZTarget* target, BOOL* any, BOOL* enabled)
{
    // Only E_FAIL is passed on as a failure; any other code from reading the list becomes S_OK.
    return WalkDeployProjects(target, any, enabled, DeployCheck::StopAtFailure) == E_FAIL ? E_FAIL : S_OK;
}

void CKZ_KZTarget::OfferNewProject(DeployScope scope)
{
    const auto ask = [this] {
        return ShowMessage(m_context, nullptr, MB_ICONQUESTION | MB_YESNO, text::AskCreateDeployProject) == IDYES;
    };
    // A workspace's output mentions only the targets for which something is done.
    if (scope == DeployScope::Workspace && !ask())
        return;

    OutputOperation output(m_context->services, text::DeployTab);
    const std::wstring subject = LoadText(text::CreatingDeployProject) + Name();
    output.BeginStep(text::CreateNewOperation, subject, subject);
    // For a workspace the question was answered with yes above and is not put again. For a single
    // target it is asked here, after the output has shown what is about to happen.
    if (scope == DeployScope::Workspace || ask())
        RunToolDialog(m_context->services, GetNewProjectWindow());
}

HRESULT CKZ_KZTarget::BuildIncremental()
{
    return Build(false);
}

HRESULT CKZ_KZTarget::BuildFull()
{
    return Build(true);
}

HRESULT CKZ_KZTarget::Build(bool full)
{
    OutputOperation output(m_context->services, text::BuildTab);
    // Within a workspace's build, clearing would drop the errors of the targets before this one.
    if (full && !output.IsRunning())
        KZ_UtilClearAndCloseOutputTabs(m_context, CloseTabs::Always);
    output.BeginStep(text::BuildOperation,
                     LoadText(full ? text::FullBuildOfTarget : text::IncrementalBuildOfTarget) + Name(),
                     LoadText(text::BuildingTarget) + Name());
    return dev_BuildTarget(m_context, full, 0) ? S_OK : E_FAIL;
}

HRESULT CKZ_KZTarget::Debug()
{
    // The sheets are asked first. A nonzero answer means that the debugger is not started from
    // here, and the method returns S_OK either way.
    if (!KZ_SheetQueryTarget(m_context, msg::PrepareToDebug, 0, 0))
        KZ_SysPainterCmd(m_context, cmd::Debug, Number(PainterCommand::Debugger), nullptr);
    return S_OK;
}

HRESULT CKZ_KZTarget::Run()
{
    // The same agreement as in Debug: the application is started here only if the sheets answer
    // zero.
    if (!KZ_SheetQueryTarget(m_context, msg::PrepareToRun, 0, 0))
        KZ_RunApplication(m_context, TRUE);
    return S_OK;
}

} // namespace kz
