/*
 * Reaches the registry key of one workspace or target through two key services, creating it below
 * the first and only opening it below the second, and publishes the pair under two service ids.
 */
#include "shell/workspace/object_keys.h"

#include "kz/shell/service_ids.h"
#include "shell/workspace/key_names.h"
#include "support/services.h"

namespace kz {

ObjectKeys ObjectKeys::Open(IKZ_ServiceTable* services, const wchar_t* kind, const std::wstring& path)
{
    if (path.empty())
        return {};
    const std::wstring name = KeyNameForPath(path);
    return {FindKeyService(services, service::UserKey).Create(kind).Create(name),
            FindKeyService(services, service::UserKeyReadOnly).Open(kind).Open(name)};
}

void ObjectKeys::Register(IKZ_ServiceTable* services, REFGUID writableId, REFGUID readableId) const
{
    // Both ids are revoked first, so a null key leaves its id without an earlier object's key.
    services->Revoke(writableId);
    services->Revoke(readableId);
    if (writable)
        services->Register(writableId, writable.Get());
    if (readable)
        services->Register(readableId, readable.Get());
}

Key FindKeyService(IKZ_ServiceTable* services, REFGUID id)
{
    return Key(FindService<IKZ_Key>(services, id));
}

} // namespace kz
