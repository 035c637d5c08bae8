#include "shell/workspace/workspace.h"

#include "kz/devservices/selection.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/workspace/open_sheets.h"
#include "shell/workspace/output_operation.h"
#include "shell/workspace/presentation.h"
#include "shell/workspace/texts.h"
#include "support/path.h"

namespace kz {
namespace {

bool Answers(IKZ_Target* target, REFIID id)
{
    ComPtr<IUnknown> answer;
    return SUCCEEDED(target->QueryInterface(id, reinterpret_cast<void**>(answer.GetAddressOf())));
}

// Each that will ask comes to the front first, so that the user sees what the question is about.
bool AllMayClose(const std::vector<HWND>& sheets)
{
    return std::ranges::all_of(sheets, [](HWND sheet) {
        if (SendMessageW(sheet, msg::ClosesUnasked, 0, 0))
            return true;
        BringWindowToTop(sheet);
        return MayClose(sheet);
    });
}

} // namespace

CKZ_Workspace::CKZ_Workspace(tagThis* root)
    : m_root(root), m_services(root->services), m_sourceControl(root, this), m_iconIndex(WorkspaceIcon(root->services))
{
}

HRESULT CKZ_Workspace::QueryInterface(REFIID id, void** object)
{
    if (object && (id == IID_IDispatch || id == __uuidof(IWorkspace))) {
        if (!m_automation)
            m_automation = CreateWorkspaceAutomation(this, m_services.Get());
        *object = m_automation ? AutomationInterface(*m_automation) : nullptr;
        if (!*object)
            return E_OUTOFMEMORY;
        AddRef();
        return S_OK;
    }
    return ComObject::QueryInterface(id, object);
}

CKZ_Workspace::~CKZ_Workspace()
{
    for (const Target& target : m_targets)
        target->Close();
    if (m_sourceControl.Connector())
        m_sourceControl.Terminate();
}

HRESULT CKZ_Workspace::GetPath(IKZ_String** path)
{
    return ReturnText(m_path, path);
}

HRESULT CKZ_Workspace::IsLoading(BOOL* loading)
{
    return Answer(loading, m_loading);
}

HRESULT CKZ_Workspace::GetServiceContainer(IKZ_ServiceTable** services)
{
    return HandOut(m_services.Get(), services);
}

void CKZ_Workspace::Announce(UINT code) const
{
    if (const auto events = FindService<ISelectionService>(m_services.Get(), service::WorkspaceEvents))
        Publish(*events.Get(), nullptr, code);
}

// The list of targets

HRESULT CKZ_Workspace::AddTarget(IKZ_Target* target)
{
    return InsertTarget(nullptr, target);
}

HRESULT CKZ_Workspace::InsertTarget(IKZ_Target* before, IKZ_Target* target)
{
    if (target)
        m_targets.insert(std::ranges::find(m_targets, before, &Target::Get), target);
    TargetListChanged(target != nullptr);
    return target ? S_OK : E_POINTER;
}

HRESULT CKZ_Workspace::RemoveTarget(IKZ_Target* target)
{
    const Target removed(target);
    if (!target || RefusesWhileBusy() || !CloseTargetSheets(target))
        return S_OK;

    std::erase_if(m_targets, [&](const Target& other) { return other.Get() == target; });
    using std::ref;
    for (Target& role : {ref(m_newObjectTarget), ref(m_current), ref(m_remote), ref(m_active), ref(m_activeApplication),
                         ref(m_activeWeb)}) {
        if (role.Get() == target)
            role = nullptr;
    }
    TargetListChanged();
    return target->Close();
}

HRESULT CKZ_Workspace::SetTargetList(IKZ_List* items)
{
    std::vector<Target> listed;
    m_unchecked.clear();
    for (const auto& item : ItemsOf<IKZ_String>(items)) {
        const std::wstring_view text = TextOf(item.Get());
        const Target target = text.empty() ? nullptr : Find(std::wstring(text.substr(1)));
        if (!target || std::ranges::count(listed, target.Get(), &Target::Get))
            continue;
        listed.push_back(target);
        if (text.front() == L'0')
            m_unchecked.push_back(RelativePath(target.Get()));
    }

    // A target that is left out goes the way of any other, and stays when its painters do.
    for (const Target& target : std::vector(m_targets)) {
        if (std::ranges::count(listed, target.Get(), &Target::Get))
            continue;
        RemoveTarget(target.Get());
        if (ContextOf(target.Get()))
            listed.push_back(target);
    }
    m_targets = std::move(listed);
    TargetListChanged();
    return S_OK;
}

void CKZ_Workspace::TargetListChanged(bool changed)
{
    if (changed)
        Changed();
    else
        Save();
    Announce(event::TargetListChanged);
    ResetFrameMenus(m_root);
    vm_ToolbarRefresh(m_root->toolThis, FALSE);
}

HRESULT CKZ_Workspace::FindTarget(IKZ_String* path, IKZ_Target** target)
{
    return HandOut(Find(std::wstring(TextOf(path))).Get(), target);
}

CKZ_Workspace::Target CKZ_Workspace::Find(const std::wstring& path) const
{
    const auto found =
        std::ranges::find_if(m_targets, [&](const Target& target) { return EqualsNoCase(PathOf(target.Get()), path); });
    return found == m_targets.end() ? nullptr : *found;
}

HRESULT CKZ_Workspace::EnumTargets(IEnumUnknown** targets)
{
    const auto list = MakeList();
    for (const Target& target : m_targets)
        list->Add(target.Get());
    return list->Enumerate(targets);
}

HRESULT CKZ_Workspace::GetTargetCount(int* count)
{
    return Answer(count, m_targets.size());
}

HRESULT CKZ_Workspace::IsTargetChecked(IKZ_Target* target, BOOL* checked)
{
    return Answer(checked, !std::ranges::count(m_unchecked, RelativePath(target)));
}

// The roles of targets

HRESULT CKZ_Workspace::SetCurrentTarget(IKZ_Target* target)
{
    if (target == m_current.Get() || SettingText(L"AutoSetCurrentTarget", L"1") == L"0")
        return S_OK;
    m_current = target;
    Changed();
    ResetFrameMenus(m_root);
    Announce(event::CurrentTargetChanged);
    return S_OK;
}

HRESULT CKZ_Workspace::GetCurrentTarget(IKZ_Target** target)
{
    return HandOut(m_current.Get(), target);
}

HRESULT CKZ_Workspace::SetActiveTarget(IKZ_Target* target)
{
    if (target == m_active.Get())
        return S_OK;
    m_active = target;
    if (target && Answers(target, IID_IKZ_KZTarget)) {
        m_activeApplication = target;
        SetCurrentDirectoryW(FolderOf(PathOf(target)).c_str());
    } else if (target && (Answers(target, IID_IKZ_WebTarget) || Answers(target, IID_IKZ_JSPTarget))) {
        m_activeWeb = target;
    }
    return S_OK;
}

HRESULT CKZ_Workspace::GetActiveTarget(IKZ_Target** target)
{
    return HandOut(m_active.Get(), target);
}

HRESULT CKZ_Workspace::GetActiveTargetOfKind(REFIID kind, IKZ_Target** target)
{
    if (kind == IID_IKZ_KZTarget)
        return HandOut(m_activeApplication.Get(), target);
    return HandOut(kind == IID_IKZ_WebTarget || kind == IID_IKZ_JSPTarget ? m_activeWeb.Get() : nullptr, target);
}

HRESULT CKZ_Workspace::SetNewObjectTarget(IKZ_Target* target)
{
    m_newObjectTarget = target;
    return S_OK;
}

HRESULT CKZ_Workspace::GetNewObjectTarget(IKZ_Target** target)
{
    return HandOut(m_newObjectTarget.Get(), target);
}

HRESULT CKZ_Workspace::SetDefaultRemoteTarget(IKZ_Target* target)
{
    if (target == m_remote.Get())
        return S_OK;
    m_remote = target;
    Changed();
    ResetFrameMenus(m_root);
    Announce(event::RemoteTargetChanged);
    return S_OK;
}

HRESULT CKZ_Workspace::GetDefaultRemoteTarget(IKZ_Target** target)
{
    return HandOut(m_remote.Get(), target);
}

// Building and deploying

std::vector<CKZ_Workspace::Target> CKZ_Workspace::CheckedTargets() const
{
    std::vector<Target> checked = m_targets;
    std::erase_if(checked,
                  [&](const Target& target) { return std::ranges::count(m_unchecked, RelativePath(target.Get())); });
    return checked;
}

HRESULT CKZ_Workspace::Deploy()
{
    if (RefusesWhileBusy())
        return S_OK;
    OutputOperation output(m_services.Get(), text::DeployTab);
    output.Begin(text::DeployTitle, LoadText(text::DeployOfWorkspace) + Name());
    for (const Target& target : CheckedTargets()) {
        if (target->DeployStep() != S_OK || output.IsStopRequested())
            break;
    }
    return S_OK;
}

HRESULT CKZ_Workspace::BuildIncremental()
{
    return RefusesWhileBusy() ? E_FAIL : Build(false);
}

HRESULT CKZ_Workspace::BuildFull()
{
    if (RefusesWhileBusy())
        return E_FAIL;
    KZ_UtilClearAndCloseOutputTabs(m_root, CloseTabs::Always);
    m_sourceControl.SetFullBuildRunning(true);
    const ScopeExit finished([this] { m_sourceControl.SetFullBuildRunning(false); });
    return Build(true);
}

HRESULT CKZ_Workspace::Build(bool full)
{
    OutputOperation output(m_services.Get(), text::BuildTab);
    output.Begin(text::BuildOperation,
                 LoadText(full ? text::FullBuildOfWorkspace : text::IncrementalBuildOfWorkspace) + Name());
    HRESULT result = S_OK;
    for (const Target& target : CheckedTargets()) {
        if (SUCCEEDED(full ? target->BuildFull() : target->BuildIncremental()))
            continue;
        result = E_FAIL;
        if (output.IsStopRequested())
            break;
    }
    return result;
}

// Source control

HRESULT CKZ_Workspace::GetLibraryConnector(IKZ_WorkspaceConnector** connector)
{
    HandOut(m_sourceControl.Connector(), connector);
    return S_OK;
}

HRESULT CKZ_Workspace::RestartSourceControl()
{
    m_sourceControl.Restart();
    KZ_SheetQuery(m_root, msg::Reload, 0);
    Announce(event::WorkspaceChanged);
    return S_OK;
}

HRESULT CKZ_Workspace::LibraryConnectorInvoke(INT_PTR first, INT_PTR second, INT_PTR third, INT_PTR fourth,
                                              INT_PTR fifth, INT_PTR sixth)
{
    IKZ_WorkspaceConnector* connector = m_sourceControl.Connector();
    return connector ? connector->Invoke(first, second, third, fourth, fifth, sixth) : S_OK;
}

// The open painters

// A build and a running application both let the user's commands through, and both need their target.
bool CKZ_Workspace::RefusesWhileBusy() const
{
    const bool busy = RunningContext() || OutputOperation(m_services.Get(), text::BuildTab).IsRunning();
    if (busy)
        ShowError(m_root, text::WorkspaceBusy);
    return busy;
}

HRESULT CKZ_Workspace::Close()
{
    if (RefusesWhileBusy())
        return E_FAIL;
    if (m_active)
        m_userKeys.writable.SetText(L"LastChosenTarget", PathOf(m_active.Get()));
    if (m_dirty)
        Changed();
    KZ_RETURN_IF_FAILED(CloseSheets());

    m_sourceControl.Terminate();
    KZ_UtilClearAndCloseOutputTabs(m_root, CloseTabs::Always);
    Announce(event::WorkspaceClosing);
    RevokeKeys();
    return S_OK;
}

HRESULT CKZ_Workspace::CloseSheets()
{
    const std::vector<HWND> sheets = ListSheets(m_root);
    if (!AllMayClose(sheets))
        return E_FAIL;
    PainterState state = PainterState::Collect(sheets);
    state.toDoListOpen = SUCCEEDED(KZ_ToDoListSave(m_services.Get()));
    KZ_RETURN_IF_FAILED(CloseAll(FALSE));
    state.Save(m_userKeys.writable);
    return S_OK;
}

bool CKZ_Workspace::CloseTargetSheets(IKZ_Target* target) const
{
    std::vector<HWND> sheets = ListSheets(m_root);
    std::erase_if(sheets, [context = ContextOf(target)](HWND sheet) { return SheetContext(sheet) != context; });
    if (sheets.empty())
        return true;
    if (ShowMessage(m_root, nullptr, MB_ICONQUESTION | MB_YESNO, text::AskCloseTargetPainters) != IDYES
        || !AllMayClose(sheets))
        return false;
    std::ranges::for_each(sheets, CloseSheet);
    return std::ranges::none_of(sheets, IsWindow);
}

HRESULT CKZ_Workspace::QueryClose()
{
    return std::ranges::all_of(ListSheets(m_root), MayClose) ? S_OK : E_FAIL;
}

HRESULT CKZ_Workspace::CloseAll(BOOL query)
{
    if (query)
        KZ_RETURN_IF_FAILED(QueryClose());
    KZ_ToDoListClose(m_services.Get());
    return KZ_SheetCloseAll(m_root, TRUE) ? S_OK : E_FAIL;
}

HRESULT CKZ_Workspace::BroadcastSheetMessage()
{
    for (HWND sheet : ListSheets(m_root))
        SendMessageW(sheet, msg::ServerProfileChanged, 0, 0);
    return S_OK;
}

// How it shows itself

std::wstring CKZ_Workspace::Name() const
{
    return DisplayName(m_path, text::TemporaryWorkspace);
}

HRESULT CKZ_Workspace::GetName(IKZ_String** name)
{
    return ReturnText(Name(), name);
}

HRESULT CKZ_Workspace::GetTitle(IKZ_String** title)
{
    return ReturnText(DisplayTitle(m_path, text::TemporaryWorkspace), title);
}

HRESULT CKZ_Workspace::GetIconIndex(int* index)
{
    return Answer(index, m_iconIndex);
}

HRESULT CKZ_Workspace::ShowProperties()
{
    m_sourceControl.StartJavaVM();
    return RunToolDialog(m_services.Get(), L"kzw_workspaceproperties/0");
}

} // namespace kz
