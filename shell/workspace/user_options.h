#pragma once

#include "kz/shell/target.h"
#include "support/com_object.h"

#include <string>
#include <vector>

namespace kz {

// The .usr.opt file beside a target file (docs/workspaces.md). It is read anew for every operation, and a damaged
// one is neither read nor overwritten.
class CQN_UserOptions : public ComObject<IQN_UserOptions> {
public:
    explicit CQN_UserOptions(std::wstring path) : m_path(std::move(path)) {}

    // Empty for a target path without a dot, which gets no user options.
    static std::wstring PathFor(const std::wstring& targetPath);

    // The store is handed out as what it is and answers only for its identity.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id != IID_IUnknown)
            *object = nullptr;
        return !object || id == IID_IUnknown ? ComObject::QueryInterface(id, object) : E_NOINTERFACE;
    }

    int KZ_CALL Read(uint16_t key, void** buffer) override;
    BOOL KZ_CALL Write(uint16_t key, uint16_t tag, int size, const void* data) override;

private:
    std::wstring m_path;
};

} // namespace kz
