#pragma once

// Typed lookups in a service table.

#include "kz/shared/service_table.h"
#include "support/com_object.h"

namespace kz {

// For a service whose id is not that of its interface.
template <typename Interface>
HRESULT QueryService(IKZ_ServiceTable* table, REFGUID id, ComPtr<Interface>& service)
{
    service = nullptr;
    if (!table)
        return E_POINTER;
    ComPtr<IUnknown> object;
    KZ_RETURN_IF_FAILED(table->Query(id, object.GetAddressOf()));
    service = QueryAs<Interface>(object);
    return service ? S_OK : E_NOINTERFACE;
}

template <typename Interface>
HRESULT QueryService(IKZ_ServiceTable* table, ComPtr<Interface>& service)
{
    return QueryService(table, __uuidof(Interface), service);
}

// Null when the service is absent.
template <typename Interface>
ComPtr<Interface> FindService(IKZ_ServiceTable* table, REFGUID id = __uuidof(Interface))
{
    ComPtr<Interface> service;
    QueryService(table, id, service);
    return service;
}

} // namespace kz
