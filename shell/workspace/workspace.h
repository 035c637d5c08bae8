#pragma once

#include "kz/shell/workspace.h"
#include "shell/plugins/target_automation.h"
#include "shell/workspace/object_keys.h"
#include "shell/workspace/source_control_binding.h"

namespace kz {

// The open workspace: its targets and their roles, its file, and the events that announce their changes.
class CKZ_Workspace : public ComObject<IKZ_Workspace, IKZ_WorkspaceUI> {
public:
    explicit CKZ_Workspace(tagThis* root);
    ~CKZ_Workspace() override;

    // Both leave the workspace registered as a service, unless they fail.
    HRESULT Create(const std::wstring& path);
    HRESULT Read(const std::wstring& path);

    // It also answers IDispatch and IWorkspace, with its automation view.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override;
    ULONG KZ_CALL AddRef() override { return ComObject::AddRef(); }
    ULONG KZ_CALL Release() override { return ComObject::Release(); }

    HRESULT KZ_CALL Close() override;
    HRESULT KZ_CALL Save() override;
    HRESULT KZ_CALL GetPath(IKZ_String** path) override;
    HRESULT KZ_CALL AddTarget(IKZ_Target* target) override;
    HRESULT KZ_CALL SetTargetList(IKZ_List* items) override;
    HRESULT KZ_CALL RemoveTarget(IKZ_Target* target) override;
    HRESULT KZ_CALL FindTarget(IKZ_String* path, IKZ_Target** target) override;
    HRESULT KZ_CALL EnumTargets(IEnumUnknown** targets) override;
    HRESULT KZ_CALL SetCurrentTarget(IKZ_Target* target) override;
    HRESULT KZ_CALL GetCurrentTarget(IKZ_Target** target) override;
    HRESULT KZ_CALL IsLoading(BOOL* loading) override;
    HRESULT KZ_CALL SetActiveTarget(IKZ_Target* target) override;
    HRESULT KZ_CALL GetActiveTarget(IKZ_Target** target) override;
    HRESULT KZ_CALL SetNewObjectTarget(IKZ_Target* target) override;
    HRESULT KZ_CALL GetNewObjectTarget(IKZ_Target** target) override;
    HRESULT KZ_CALL GetServiceContainer(IKZ_ServiceTable** services) override;
    HRESULT KZ_CALL Deploy() override;
    HRESULT KZ_CALL BuildIncremental() override;
    HRESULT KZ_CALL BuildFull() override;
    HRESULT KZ_CALL GetLibraryConnector(IKZ_WorkspaceConnector** connector) override;
    HRESULT KZ_CALL RestartSourceControl() override;
    HRESULT KZ_CALL GetActiveTargetOfKind(REFIID kind, IKZ_Target** target) override;
    HRESULT KZ_CALL SetDefaultRemoteTarget(IKZ_Target* target) override;
    HRESULT KZ_CALL GetDefaultRemoteTarget(IKZ_Target** target) override;
    HRESULT KZ_CALL GetTargetCount(int* count) override;
    HRESULT KZ_CALL QueryClose() override;
    HRESULT KZ_CALL CloseAll(BOOL query) override;
    HRESULT KZ_CALL IsTargetChecked(IKZ_Target* target, BOOL* checked) override;
    HRESULT KZ_CALL LibraryConnectorInvoke(INT_PTR first, INT_PTR second, INT_PTR third, INT_PTR fourth, INT_PTR fifth,
                                           INT_PTR sixth) override;
    HRESULT KZ_CALL BroadcastSheetMessage() override;
    HRESULT KZ_CALL InsertTarget(IKZ_Target* before, IKZ_Target* target) override;

    HRESULT KZ_CALL GetName(IKZ_String** name) override;
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override;
    HRESULT KZ_CALL GetIconIndex(int* index) override;
    HRESULT KZ_CALL ShowProperties() override;

private:
    using Target = ComPtr<IKZ_Target>;

    HRESULT Attach(const std::wstring& path, REGSAM access);
    void RevokeKeys();
    HRESULT OpenTargets();
    void ChooseStoredTargets();
    HRESULT WriteRole(const wchar_t* name, const Target& target) const;
    // Saves, and tells the user when that fails.
    void Changed();
    void Announce(UINT code) const;
    // A call that added nothing saves only what was changed before, and is announced all the same.
    void TargetListChanged(bool changed = true);

    std::wstring Name() const;
    std::wstring RelativePath(IKZ_Target* target) const;
    Target Find(const std::wstring& path) const;
    std::vector<Target> CheckedTargets() const;

    bool RefusesWhileBusy() const;
    bool CloseTargetSheets(IKZ_Target* target) const;
    HRESULT CloseSheets();
    HRESULT Build(bool full);

    tagThis* m_root;
    WorkspaceAutomationPtr m_automation;
    ComPtr<IKZ_ServiceTable> m_services;
    SourceControlBinding m_sourceControl;
    int m_iconIndex;

    std::wstring m_path;
    Key m_store;
    ObjectKeys m_userKeys;

    std::vector<Target> m_targets;
    // The relative paths of the targets that workspace builds leave out.
    std::vector<std::wstring> m_unchecked;
    Target m_current;
    Target m_remote;
    Target m_active;
    Target m_activeApplication;
    Target m_activeWeb;
    Target m_newObjectTarget;

    bool m_loading = false;
    bool m_dirty = false;
    bool m_saveFailureShown = false;
};

} // namespace kz
