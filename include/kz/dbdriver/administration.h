#pragma once

// The server database interface's administration: the records its requests hand back and take, the sign-on record
// of a connect with prompting, the commands it adds to a menu, and the editors of request 298 through which a host
// edits users, groups and logins in its own property grid.

#include "kz/database/request.h"
#include "kz/shared/property_page.h"

#include <windows.h>

#include <cstdint>

namespace kz::qvj {

// The parameter record of request 67, in the request's data.
struct tagDBSignOnRecord {
    db::tagDBRequest* earlierRequest; // the transaction's earlier connection, or null
    wchar_t* serverName;
    wchar_t* logId;
    wchar_t* logPass;
    wchar_t* caption; // of the dialogs' error boxes
    int32_t mode;     // signon_mode::Prefill: the dialogs show their fields filled whatever else holds
    HWND owner;
};

namespace signon_mode {
constexpr int32_t Prefill = 4;
}

inline constexpr int kAdminNameLength = 129;

// A user of a database (requests 300, 301).
struct tagUserRec {
    wchar_t user[kAdminNameLength];
    wchar_t group[kAdminNameLength];
    wchar_t login[kAdminNameLength];
    wchar_t database[kAdminNameLength];
};

// A group of a database (requests 304, 305).
struct tagGroupRec {
    wchar_t group[kAdminNameLength];
    wchar_t database[kAdminNameLength];
};

// One entry of a list of requests 300, 304 and 308. The caller frees the record, the name, the entry and the list.
struct tagDBObjectEntry {
    int32_t size; // sizeof(tagDBObjectEntry)
    wchar_t* displayName;
    void* object; // tagUserRec, tagGroupRec, or the login name (the same text as displayName)
};

// The objects of request 298 (in data) and of the lists.
namespace object_type {
constexpr int User = 13;
constexpr int Group = 14;
constexpr int Login = 15;
} // namespace object_type

// The commands of request 72.
namespace admin_command {
constexpr UINT MaintainLogins = 4810;
constexpr UINT TableSecurity = 4811;
constexpr UINT MaintainGroups = 4812;
constexpr UINT MaintainUsers = 4813;
constexpr UINT CommandsSecurity = 4814;
constexpr UINT ChangePassword = 4815;
} // namespace admin_command

// What the host tells an editor of the object it edits: an existing object's record (tagUserRec, tagGroupRec, or the
// login name); for a new user or group the name of the database to make it in (null: the server's own database);
// for a new login null.
struct tagDBObjectDescriptor {
    void* object;
};

} // namespace kz::qvj

namespace kz {

// An editor of a user, group or login (request 298 hands one out, with the caller's reference). It describes the
// object as a page of properties and, when the host saves, turns the values into statements on the request's
// connection. The records and texts that ApplyChanges answers are the host's, allocated with shr_New.
struct IKZ_DBNoUIObjectEditor : IUnknown {
    // Its kind and the name shown, with a "%s" left for the host.
    virtual HRESULT KZ_CALL GetTitle(IKZ_String** title) = 0;
    virtual HRESULT KZ_CALL DescribeProperties(BOOL existing, const qvj::tagDBObjectDescriptor* descriptor,
                                               IKZ_PropPageSink* sink) = 0;
    // A new or updated tagUserRec, tagGroupRec or login name; E_FAIL when nothing was applied.
    virtual HRESULT KZ_CALL ApplyChanges(void** record) = 0;
    virtual HRESULT KZ_CALL MarkModified(int unused) = 0;
    virtual HRESULT KZ_CALL GetModified(int32_t* modified) = 0;
};
KZ_INTERFACE_ID(IKZ_DBNoUIObjectEditor, "{0C7CA240-D2E7-11D1-AC15-0080C7BAB1BA}")

} // namespace kz
