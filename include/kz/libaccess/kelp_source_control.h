#pragma once

// The source-control object that the library manager makes for a library-access session: it connects to the
// workspace's source control and brings a target's libraries in line with their object sources.

#include "kz/base.h"
#include "kz/libaccess/kzkelp.h"
#include "kz/shared/service_table.h"
#include "kz/shared/string_object.h"

namespace kz {

struct IKZ_KelpSourceControl : IUnknown {
    virtual HRESULT KZ_CALL Open() = 0;
    // The enumeration's items give the libraries that the refresh brought in, through their GetText.
    virtual HRESULT KZ_CALL SetTarget(IKZ_String* target, long refreshFlags, IEnumUnknown** results) = 0;
    virtual HRESULT KZ_CALL ExcludeLibraries(const wchar_t* const* libraries, int count) = 0;
    virtual HRESULT KZ_CALL RefreshTarget(long refreshFlags) = 0;
    virtual HRESULT KZ_CALL Reserved1() = 0;
    virtual HRESULT KZ_CALL Reserved2() = 0;
    virtual HRESULT KZ_CALL Close() = 0;
    virtual HRESULT KZ_CALL GetLatestVersions(int count, const wchar_t* const* names) = 0;
    virtual HRESULT KZ_CALL Reserved3() = 0;
    virtual HRESULT KZ_CALL SetWorkspacePath(const wchar_t* path) = 0;
};
KZ_INTERFACE_ID(IKZ_KelpSourceControl, "{8F2A6C31-5B7E-4D19-A0C4-3E6B9D18F274}")

// An item of the set-target enumeration.
struct IKZ_KelpSourceControlItem : IUnknown {
    virtual HRESULT KZ_CALL Reserved1() = 0;
    virtual HRESULT KZ_CALL Reserved2() = 0;
    virtual HRESULT KZ_CALL GetText(const wchar_t** text) = 0;
};
KZ_INTERFACE_ID(IKZ_KelpSourceControlItem, "{8F2A6C32-5B7E-4D19-A0C4-3E6B9D18F274}")

// Negative results carry the interface code in their low 16 bits.
using KelpSourceControlFactory = HRESULT(IKZ_ServiceTable* services, const KZKELP_SccConnectProperties* properties,
                                         IKZ_KelpSourceControl** object, const wchar_t* password, BOOL offline);
// The library manager's two factories: a library-access session binds one of them by name, the second when it
// works on object sources already at hand.
KZ_API HRESULT KZ_CreateKelpSourceControlUsingExtendedInfo(IKZ_ServiceTable* services,
                                                           const KZKELP_SccConnectProperties* properties,
                                                           IKZ_KelpSourceControl** object, const wchar_t* password,
                                                           BOOL offline);
KZ_API HRESULT KZ_CreateKelpSourceControlExUsingExtendedInfo(IKZ_ServiceTable* services,
                                                             const KZKELP_SccConnectProperties* properties,
                                                             IKZ_KelpSourceControl** object, const wchar_t* password,
                                                             BOOL offline);

} // namespace kz
