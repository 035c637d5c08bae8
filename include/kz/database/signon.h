#pragma once

// Sign-on and database profiles (KZDTS170): a connection made from a profile, with the login dialog when the profile
// lacks a password, and the dialogs that list, create, edit, test and delete profiles.
//
// Profiles live in the registry under the product key's "DatabaseProfiles\Korvane\<name>", one value per field of
// tagDBProfile ("DBMS", "DBParm", "ServerName", "LogId", ...). Passwords are stored protected, never in the clear.

#include "kz/database/request.h"

namespace kz {

struct Heap;
struct tagThis;

namespace db {

inline constexpr wchar_t kProfilesKey[] = L"DatabaseProfiles\\Korvane";
inline constexpr int kProfileTextLength = 130;
inline constexpr int kProfileParmLength = 1000;

// A profile as read or written. Texts are terminated.
struct tagDBProfile {
    wchar_t dbms[kProfileTextLength];
    wchar_t database[kProfileTextLength];
    wchar_t userId[kProfileTextLength];
    wchar_t databasePassword[kProfileTextLength];
    wchar_t logPassword[kProfileTextLength];
    wchar_t serverName[kProfileTextLength];
    wchar_t logId[kProfileTextLength];
    wchar_t lock[kProfileTextLength];
    wchar_t dbParm[kProfileParmLength];
    int32_t prompt;
    int32_t autoCommit;
};
static_assert(sizeof(tagDBProfile) == 4088);
static_assert(offsetof(tagDBProfile, database) == 260);
static_assert(offsetof(tagDBProfile, dbParm) == 2080);
static_assert(offsetof(tagDBProfile, prompt) == 4080);

// The profile store. Names are compared without regard to case.
// Replaces the whole profile; the passwords are stored protected.
KZ_API HRESULT dts_ProfileWrite(const wchar_t* name, const tagDBProfile* profile);
KZ_API HRESULT dts_ProfileDelete(const wchar_t* name);
// The names, each terminated and the whole ended by another terminator, on the heap; the caller frees it.
KZ_API HRESULT dts_ProfileList(Heap* heap, wchar_t** names);
// The profile the development environment connects with ("Database", "Profile" in the profile file).
KZ_API HRESULT dts_GetDefaultProfileName(wchar_t* name, int size);

// Reads a profile by name through the profile service (or the store when the service is null).
KZ_API HRESULT dts_GetProfile(const wchar_t* name, IUnknown* profileService, tagDBProfile* profile);

// A connected transaction record for the context's profile, or null; prompts for the login when needed.
KZ_API tagDBRequest* dts_Signon(tagThis* context, const wchar_t* caption, HWND owner, int flags);
// The same for a named profile and database, through the data source service; *connection is the record.
KZ_API HRESULT dts_SignonWithCaption(tagThis* context, IUnknown* dataSourceService, const wchar_t* caption, HWND owner,
                                     const wchar_t* profile, const wchar_t* database, tagDBRequest** connection,
                                     int flags, int prompt);
// Disconnects and frees the record.
KZ_API void dts_Signoff(tagDBRequest* connection);

// The two objects of a connection: its profile (a text object naming it) and its catalog.
KZ_API HRESULT dts_GetConnectionObjects(tagDBRequest* connection, IUnknown** profileObject, IUnknown** catalogObject);
// The statement made ready for the connection (host variables, line ends); a heap text the caller frees.
KZ_API HRESULT dts_PrepareSqlText(tagDBRequest* connection, const wchar_t* text, wchar_t** prepared);
// A display format made ready for a column kind; a heap text or null.
KZ_API wchar_t* dts_GetColumnInfo(void* context, const wchar_t* format, int kind, Heap* heap, const wchar_t* purpose);

// Dialogs
KZ_API int dts_ProfilesDialog(tagThis* context, const wchar_t* title, HWND owner, int flags, int mode);
KZ_API int dts_EditProfile(tagThis* context, const wchar_t* profile, const wchar_t* vendor, const wchar_t* title,
                           HWND owner, BOOL isNew, int mode);
// Opens a "DBProfile" entry URL or a profile name: run connects, other actions open the profiles dialog.
KZ_API HRESULT dts_OpenEntry(tagThis* context, IUnknown* dataSourceService, const wchar_t* title, HWND owner,
                             const wchar_t* entry, intptr_t* result, int flags, int mode, int prompt);

} // namespace db
} // namespace kz
