#pragma once

#include "shell/plugins/web_automation.h"
#include "shell/workspace/target.h"

namespace kz {

// A target of web files below a root folder, whose builds, deploys and runs the web tools of a tools component do,
// one enabled configuration after another.
class CKZ_WebTarget : public ComExtension<CKZ_Target, IKZ_WebTarget> {
public:
    explicit CKZ_WebTarget(IKZ_ServiceTable* parent);
    ~CKZ_WebTarget() override;

    HRESULT Open(const std::wstring& path, Key store);

    // It also answers IDispatch and ITarget, with its automation object.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override;
    ULONG KZ_CALL AddRef() override { return ComExtension::AddRef(); }
    ULONG KZ_CALL Release() override { return ComExtension::Release(); }

    HRESULT KZ_CALL Close() override;
    HRESULT KZ_CALL Save() override;
    HRESULT KZ_CALL Deploy() override;
    HRESULT KZ_CALL DeployStep() override;
    HRESULT KZ_CALL BuildIncremental() override;
    HRESULT KZ_CALL BuildFull() override;
    HRESULT KZ_CALL Debug() override;
    HRESULT KZ_CALL Run() override;
    const wchar_t* KZ_CALL GetPropertiesUrl() override;

    HRESULT KZ_CALL GetRoot(IKZ_String** root) override;
    HRESULT KZ_CALL SetRoot(IKZ_String* folder) override;
    HRESULT KZ_CALL GetTargetObject(IKZ_String* path, IUnknown** object) override;
    HRESULT KZ_CALL OpenFile(IKZ_String* path) override;
    HRESULT KZ_CALL BuildSelection(IUnknown* selection) override;
    HRESULT KZ_CALL DeploySelection(IUnknown* selection) override;
    HRESULT KZ_CALL MigrateSelection(IUnknown* selection) override;

private:
    enum class Action { Deploy, Build, Debug, Run };
    struct Walked {
        HRESULT result = S_OK;
        bool used = false;
        bool serviceAbsent = false;
    };

    HRESULT Build(bool full);
    // Hands every enabled configuration of the kind in the store to the action's service.
    Walked WalkConfigurations(const wchar_t* kind, REFGUID store, bool shared, Action action, bool full = false);
    HRESULT CallService(Action action, IGSConfiguration* configuration, bool full);
    // Whether the action's service is there: its lookup's status.
    HRESULT FindActionService(Action action) const;
    ITarget* Automation() const;

    WebTargetAutomationPtr m_automation;
    ComPtr<IEnumTargetObjects> m_files;
    ComPtr<IEnumTargetObjects> m_selection;
    class OutputOperation* m_output = nullptr;
};

} // namespace kz
