#pragma once

#include "kz/painters/code_assistants.h"
#include "painters/surface/surface_context.h"
#include "support/com_object.h"

#include <optional>

namespace kz {

// The code assistants of a painted object. The object names them, by class id, in a descriptor of its class.
class CKZ_CodeAssistFr : public ComObject<ICodeHelper> {
public:
    explicit CKZ_CodeAssistFr(SurfaceContext& surface) : m_surface(surface) {}

    HRESULT KZ_CALL SetModified() override;

    void LoadAssistants();
    // They hold the painter's services.
    void UnloadAssistants() { m_loaded.clear(); }
    // Lists what the assistants find. False when any of them fails the object.
    bool CheckObject();

    // Switches the assistant of a menu command on or off.
    void Toggle(CommandId command);
    // Checks the items of the assistants in use, and grays those of assistants that are not installed.
    void UpdateMenu(HMENU menu) const;

private:
    struct Assistant {
        GUID id;
        std::wstring name;
        ComPtr<ICodeCheck> check; // null until it is loaded
    };

    std::vector<Assistant> Registered() const;
    std::optional<Assistant> RegisteredFor(CommandId command) const;
    CreateCodeAssistantProc CreateFunctionOf(REFGUID id) const;
    bool Load(Assistant assistant);
    HRESULT Attach(ICodeCheck& check) const;
    std::vector<GUID> ListedIds() const;
    void SetListedIds(const std::vector<GUID>& ids);

    SurfaceContext& m_surface;
    std::vector<Assistant> m_loaded;
    std::vector<CommandId> m_inUse;
};

} // namespace kz
