#pragma once

// The developer's database profiles as a service of the root table, registered by the shell from KZDTS170. Plug-ins
// and the plug-out server reach the profiles through it. Names ignore case.

#include "kz/shared/string_object.h"

#include <objidl.h>

namespace kz {

struct IKZ_DbProfile;

struct IKZ_DbProfileStore : IUnknown {
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a name that no profile has.
    virtual HRESULT KZ_CALL GetProfile(IKZ_String* name, IKZ_DbProfile** profile) = 0;
    // The names as string objects, sorted; read when the enumerator is made.
    virtual HRESULT KZ_CALL EnumProfileNames(IEnumUnknown** names) = 0;
    // The profile that the development connection is made with; empty when none was chosen.
    virtual HRESULT KZ_CALL GetDefaultProfileName(IKZ_String** name) = 0;
};
KZ_INTERFACE_ID(IKZ_DbProfileStore, "{4A697DBF-8AEC-11D3-8C35-00C04F7947D3}")

// One profile, as read when it was asked for; changes reach the store on Save. Its fields are named as the store's
// values: "DBMS", "Database", "ServerName", "LogId", "UserId", "Lock", "DBParm", "AutoCommit" and "Prompt" ("1" or
// "0"). The passwords can be set but are never given out.
struct IKZ_DbProfile : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    // The fallback when the field is empty; E_INVALIDARG for a field that is not one, E_ACCESSDENIED for a password.
    virtual HRESULT KZ_CALL GetValue(const wchar_t* field, const wchar_t* fallback, IKZ_String** value) = 0;
    // "LogPassword" and "DatabasePassword" are fields too.
    virtual HRESULT KZ_CALL SetValue(const wchar_t* field, const wchar_t* value) = 0;
    // Stores a copy under the name, which this object names from then on.
    virtual HRESULT KZ_CALL SaveAs(const wchar_t* name) = 0;
    virtual HRESULT KZ_CALL Save() = 0;
    // Non-zero: connecting asks for the log-in whatever the profile holds.
    virtual HRESULT KZ_CALL SetPrompt(long prompt) = 0;
    // Removes the profile from the store.
    virtual HRESULT KZ_CALL Delete() = 0;
};
KZ_INTERFACE_ID(IKZ_DbProfile, "{5D2C1A44-7E93-4B0F-A8C6-1F3E9B72D405}")

namespace db {
KZ_API HRESULT dts_CreateProfileStore(IKZ_DbProfileStore** store);
} // namespace db

} // namespace kz
