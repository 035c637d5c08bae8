#pragma once

// Where libraries find each other's objects. support/services.h has the typed lookups.

#include "kz/base.h"

namespace kz {

struct IKZ_ServiceTable : IUnknown {
    // Hands out the very pointer that was registered, referenced. A child table asks its parent for what it lacks.
    virtual HRESULT KZ_CALL Query(REFGUID id, IUnknown** service) = 0;
    // Takes a reference, and replaces an earlier service of that id.
    virtual HRESULT KZ_CALL Register(REFGUID id, IUnknown* service) = 0;
    virtual HRESULT KZ_CALL Revoke(REFGUID id) = 0;
    virtual HRESULT KZ_CALL RevokeAll() = 0;
};
KZ_INTERFACE_ID(IKZ_ServiceTable, "{7C1B5A10-52E4-4B7D-9A31-6E0F4D2C8B02}")

KZ_API HRESULT shr_ServiceTableCreate(IKZ_ServiceTable** table);
KZ_API HRESULT shr_ServiceTableCreateChild(IKZ_ServiceTable* parent, IKZ_ServiceTable** table);

} // namespace kz
