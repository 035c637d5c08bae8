#pragma once

// The server database interface's administration: the records its requests hand back and take, the sign-on record
// of a connect with prompting, and the commands it adds to a menu.

#include "kz/database/request.h"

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

} // namespace kz::qvj
