// Creating, reading and writing the workspace file (docs/workspaces.md).

#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/dialogs/target_problems.h"
#include "shell/workspace/key_names.h"
#include "shell/workspace/open_sheets.h"
#include "shell/workspace/target.h"
#include "shell/workspace/texts.h"
#include "shell/workspace/workspace.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"

namespace kz {
namespace {

constexpr wchar_t kTargetsKey[] = L"Targets";
constexpr wchar_t kUncheckedKey[] = L"Unchecked";
constexpr wchar_t kCurrentValue[] = L"DefaultTarget";
constexpr wchar_t kRemoteValue[] = L"DefaultRemoteTarget";

HRESULT MakeWorkspace(HRESULT (CKZ_Workspace::*load)(const std::wstring&), IKZ_String* path, IKZ_ServiceTable* services,
                      IKZ_Workspace** out)
{
    *out = nullptr;
    tagThis* context = ContextOf(services);
    if (!context)
        return E_INVALIDARG;
    const auto workspace = MakeCom<CKZ_Workspace>(RootContext(context));
    const std::wstring file(TextOf(path));
    KZ_RETURN_IF_FAILED((workspace.Get()->*load)(file.empty() ? file : FullPath(file)));
    return HandOut(workspace.Get(), out);
}

} // namespace

HRESULT CKZ_Workspace::Create(const std::wstring& path)
{
    KZ_RETURN_IF_FAILED(Attach(path, KEY_READ | KEY_WRITE));
    m_dirty = true;
    if (const HRESULT saved = Save(); FAILED(saved)) {
        RevokeKeys();
        m_services->Revoke(IID_IKZ_Workspace);
        return saved;
    }
    Announce(event::WorkspaceOpened);
    return S_OK;
}

HRESULT CKZ_Workspace::Read(const std::wstring& path)
{
    const ScopedValue loading(m_loading, true);
    KZ_RETURN_IF_FAILED(Attach(path, KEY_READ));
    if (const HRESULT opened = OpenTargets(); FAILED(opened)) {
        RevokeKeys();
        m_services->Revoke(IID_IKZ_Workspace);
        return opened;
    }

    m_unchecked = m_store.Open(kUncheckedKey).NumberedTexts();
    ChooseStoredTargets();
    RestartSourceControl();
    if (!m_store.Open(kTargetsKey).NumberedTexts().empty())
        Changed();

    Announce(event::WorkspaceOpened);
    PainterState::Reopen(m_root, m_userKeys.readable);
    PutSetting(m_root, L"LastWorkspace", m_path.c_str());
    return S_OK;
}

HRESULT CKZ_Workspace::Attach(const std::wstring& path, REGSAM access)
{
    KZ_RETURN_IF_FAILED(shr_KeyFileOpen(path.c_str(), access, m_store.Out()));
    m_path = path;
    m_services->Register(IID_IKZ_Workspace, Identity());
    m_services->Register(service::WorkspaceStoreRead, m_store.Get());
    m_services->Register(service::WorkspaceStoreWrite, m_store.Get());
    m_userKeys = ObjectKeys::Open(m_services.Get(), kWorkspaceKeys, m_path);
    m_userKeys.Register(m_services.Get(), service::WorkspaceKeyWrite, service::WorkspaceKeyRead);
    return S_OK;
}

void CKZ_Workspace::RevokeKeys()
{
    for (const GUID& id : {service::WorkspaceKeyWrite, service::WorkspaceKeyRead, service::WorkspaceStoreWrite,
                           service::WorkspaceStoreRead})
        m_services->Revoke(id);
}

HRESULT CKZ_Workspace::OpenTargets()
{
    TargetProblems records;
    for (const std::wstring& stored : m_store.Open(kTargetsKey).NumberedTexts()) {
        TargetProblem& record = records.emplace_back(MakeAbsolute(stored, FolderOf(m_path)));
        record.Open(m_services.Get(), Migration::Refuse);
    }
    const bool settled = SettleTargetProblems(m_root, records);

    // Also when the user cancelled, so that the destructor closes them. A target that is listed twice counts once.
    for (const TargetProblem& record : records) {
        if (record.target && !Find(PathOf(record.target.Get())))
            m_targets.push_back(record.target);
        else if (record.target)
            record.target->Close();
    }
    // Each application target made itself active as it was read; one that the user dropped holds no role.
    using std::ref;
    for (Target& role : {ref(m_active), ref(m_activeApplication), ref(m_activeWeb)}) {
        if (role && !std::ranges::count(m_targets, role.Get(), &Target::Get))
            role = nullptr;
    }
    return settled ? S_OK : E_FAIL;
}

// The stored default becomes current whatever "AutoSetCurrentTarget" says.
void CKZ_Workspace::ChooseStoredTargets()
{
    const auto stored = [this](const wchar_t* name) {
        const auto path = m_store.Text(name);
        return path ? Find(MakeAbsolute(*path, FolderOf(m_path))) : nullptr;
    };
    m_remote = stored(kRemoteValue);
    m_current = stored(kCurrentValue);
    if (!m_current && !m_targets.empty())
        m_current = m_targets.front();

    // Without a stored choice the last target read stays active.
    if (const Target lastChosen = Find(m_userKeys.readable.Text(L"LastChosenTarget").value_or(L"")))
        SetActiveTarget(lastChosen.Get());
    // The frame's menus name the current and the remote target.
    if (m_current || m_remote)
        ResetFrameMenus(m_root);
    if (m_current)
        Announce(event::CurrentTargetChanged);
    if (m_remote)
        Announce(event::RemoteTargetChanged);
}

HRESULT CKZ_Workspace::Save()
{
    if (m_dirty && !m_path.empty()) {
        std::vector<std::wstring> paths;
        for (const Target& target : m_targets)
            paths.push_back(RelativePath(target.Get()));
        // A temporary target has no file to come back from.
        std::erase(paths, L"");
        KZ_RETURN_IF_FAILED(WriteNumberedTexts(m_store, kTargetsKey, paths));

        if (m_unchecked.empty())
            m_store.DeleteKey(kUncheckedKey);
        else
            KZ_RETURN_IF_FAILED(WriteNumberedTexts(m_store, kUncheckedKey, m_unchecked));
        KZ_RETURN_IF_FAILED(WriteRole(kCurrentValue, m_current));
        KZ_RETURN_IF_FAILED(WriteRole(kRemoteValue, m_remote));
        KZ_RETURN_IF_FAILED(m_store.Flush());
    }
    m_dirty = false;
    return S_OK;
}

HRESULT CKZ_Workspace::WriteRole(const wchar_t* name, const Target& target) const
{
    if (const std::wstring path = RelativePath(target.Get()); !path.empty())
        return m_store.SetText(name, path);
    m_store.DeleteValue(name);
    return S_OK;
}

void CKZ_Workspace::Changed()
{
    m_dirty = true;
    const HRESULT saved = Save();
    // Once is enough: merely moving between the painters of two targets is a change.
    if (!std::exchange(m_saveFailureShown, FAILED(saved)) && FAILED(saved))
        ShowError(m_root, text::CannotSaveWorkspace, m_path, ErrorText(saved));
}

std::wstring CKZ_Workspace::RelativePath(IKZ_Target* target) const
{
    const std::wstring path = PathOf(target);
    return path.empty() ? path : MakeRelative(path, FolderOf(m_path));
}

HRESULT KZ_NewWorkspace(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Workspace** workspace)
{
    return MakeWorkspace(&CKZ_Workspace::Create, path, services, workspace);
}

HRESULT KZ_OpenWorkspace(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Workspace** workspace)
{
    return MakeWorkspace(&CKZ_Workspace::Read, path, services, workspace);
}

HRESULT KZ_GetTargetsFromWorkspaceFile(IKZ_String* path, void*, IKZ_List** targets)
{
    *targets = nullptr;
    Key store;
    KZ_RETURN_IF_FAILED(shr_KeyFileOpen(TextOf(path).data(), KEY_READ, store.Out()));
    const auto list = MakeList();
    for (const std::wstring& stored : store.Open(kTargetsKey).NumberedTexts())
        list->Add(KZStringPtr(stored));
    return HandOut(list.Get(), targets);
}

HRESULT KZ_GetWorkspaceRegistry(IKZ_String* path, IKZ_ServiceTable* services, REGSAM access, IKZ_Key** key)
{
    const ObjectKeys keys = ObjectKeys::Open(services, kWorkspaceKeys, std::wstring(TextOf(path)));
    if (FindService<IKZ_Workspace>(services))
        keys.Register(services, service::WorkspaceKeyWrite, service::WorkspaceKeyRead);
    // Any of these bits, the standard read access's READ_CONTROL among them, asks for the writable key.
    constexpr REGSAM kWritableAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | READ_CONTROL;
    HandOut((access & kWritableAccess ? keys.writable : keys.readable).Get(), key);
    return S_OK;
}

} // namespace kz
