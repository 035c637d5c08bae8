#pragma once

// The settings store, kz.ini. It lies in the folder that the product key's "InitPath" names, or else in the user's
// local application data. support/profile.h reads values of any length.

#include "kz/shared/string_object.h"

namespace kz {

// A value that is no number gives the fallback.
KZ_API int shr_ProfileGetInt(const wchar_t* section, const wchar_t* key, int fallback);

// Returns the length. A null key lists the section's keys, each ended by a 0 and the list by another.
KZ_API int shr_ProfileGetString(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, wchar_t* buffer,
                                int size);

// A null value deletes the key and a null key the section; three nulls flush.
KZ_API BOOL shr_ProfilePutString(const wchar_t* section, const wchar_t* key, const wchar_t* value);

KZ_API HRESULT shr_GetProfileFileName(IKZ_String** path);

// The folder of the profile. Setting it fails unless the profile can be written there.
KZ_API HRESULT shr_GetInitPath(IKZ_String** folder);
KZ_API BOOL shr_SetInitPath(const wchar_t* folder);

} // namespace kz
