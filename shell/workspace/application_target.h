#pragma once

#include "kz/scripteditor/breakpoint_service.h"
#include "shell/workspace/target.h"

namespace kz {

// The kind of a project entry, as the project painter reads it; absent without that painter.
HRESULT ReadProjectKind(const wchar_t* library, const wchar_t* project, GUID& kind);
// The project painter reads them; it comes with another product.
bool CanReadProjectKinds();

// The target of a Quillon application: its runtime and compiler sessions, its breakpoints, and its builds.
class CKZ_KZTarget : public ComExtension<CKZ_Target, IKZ_KZTarget> {
public:
    explicit CKZ_KZTarget(IKZ_ServiceTable* parent);
    // For the kinds that are application targets with another way of running.
    CKZ_KZTarget(IKZ_ServiceTable* parent, TargetKind kind, REFGUID iconKey, UINT iconId);

    // The target becomes the active one. One that fails to open is closed again.
    HRESULT Open(const std::wstring& path, Key store, const std::wstring& application, const std::wstring& library,
                 Migration migration);

    HRESULT KZ_CALL Close() override;
    HRESULT KZ_CALL Deploy() override;
    HRESULT KZ_CALL DeployStep() override;
    HRESULT KZ_CALL BuildIncremental() override;
    HRESULT KZ_CALL BuildFull() override;
    HRESULT KZ_CALL Debug() override;
    HRESULT KZ_CALL Run() override;
    const wchar_t* KZ_CALL GetPropertiesUrl() override;

    HRESULT KZ_CALL GetApplicationName(IKZ_String** name) override;
    HRESULT KZ_CALL GetApplicationLibrary(IKZ_String** path) override;
    HRESULT KZ_CALL GetLibraryList(IKZ_String** paths) override;
    HRESULT KZ_CALL GetDeployProjects(IKZ_List* projects) override;
    HRESULT KZ_CALL SetDeployProjects(IKZ_List* projects) override;
    HRESULT KZ_CALL GetValue(IKZ_String* name, IKZ_String** value) override;
    HRESULT KZ_CALL SetValue(IKZ_String* name, IKZ_String* value) override;
    HRESULT KZ_CALL GetBreakpointService(IQN_BpService** service) override;
    HRESULT KZ_CALL ReleaseBreakpointService() override;
    HRESULT KZ_CALL IsDeployableProject(LibraryFile* library, IKZ_String* project, IKZ_String* libraryPath,
                                        BOOL* deployable) override;
    HRESULT KZ_CALL GetUserOptions(IQN_UserOptions** options) override;
    HRESULT KZ_CALL ShowLibraryListPage() override;
    const wchar_t* KZ_CALL GetNewProjectWindow() override;
    const wchar_t* KZ_CALL GetPropertySheetName() override;

    // An item of the target file's "Projects" list.
    struct Project;

protected:
    HRESULT ShowPage(const wchar_t* page);

private:
    // A deploy of the whole workspace stops at the first project that fails.
    enum class DeployScope { Target, Workspace };

    std::vector<Project> CurrentProjects();
    HRESULT RunDeploy(DeployScope scope);
    void OfferNewProject(DeployScope scope);
    HRESULT Build(bool full);

    const wchar_t* m_page = L"last";
    std::wstring m_propertiesUrl;
    // Owned, but counted by hand: callers may give the target's own reference up.
    IQN_BpService* m_breakpoints = nullptr;
    ComPtr<IQN_UserOptions> m_userOptions;
};

} // namespace kz
