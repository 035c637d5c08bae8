#pragma once

#include "kz/shared/service_table.h"
#include "support/key.h"

namespace kz {

// The user's registry key for a workspace or a target, opened twice. A key that cannot be opened is null.
struct ObjectKeys {
    // The kind is kWorkspaceKeys or kTargetKeys. An object without a file has no key.
    static ObjectKeys Open(IKZ_ServiceTable* services, const wchar_t* kind, const std::wstring& path);

    void Register(IKZ_ServiceTable* services, REFGUID writableId, REFGUID readableId) const;

    Key writable;
    Key readable;
};

Key FindKeyService(IKZ_ServiceTable* services, REFGUID id);

} // namespace kz
