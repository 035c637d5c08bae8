// The users, groups and logins as objects for the host's database painter: their lists, and dropping one after the
// administrator confirms it.

#include "dbdriver/admin.h"
#include "dbdriver/resource_ids.h"

#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/handles.h"
#include "support/text.h"

#include <cstring>

namespace kz::qvj::admin {

using namespace db;
namespace {

// Record must be plain data: the block comes from shr_New and no constructor runs, so the zero
// fill gives the fields their first values. What a caller does not fill in stays zero.
template <typename Record>
Record* NewRecord(tagDBRequest*)
{
    auto* record = static_cast<Record*>(shr_New(sizeof(Record)));
    std::memset(record, 0, sizeof(Record));
    return record;
}

// The entry takes both pointers as given and copies neither text nor object. In the user and group
// lists the name points into the record itself, so the record has to live as long as its entry.
void AppendEntry(tagDBRequest* request, ItemList* list, wchar_t* name, void* object)
{
    auto* entry = NewRecord<tagDBObjectEntry>(request);
    entry->size = sizeof(tagDBObjectEntry);
    entry->displayName = name;
    entry->object = object;
    shr_ListAppend(list, entry);
}

// An empty list is no list.
void Answer(tagDBRequest* request, ItemList* list)
{
    // The result is written only for a filled list. With an empty one the list is destroyed here
    // and request->result keeps the value it came with.
    if (shr_ListCount(list) == 0) {
        shr_ListDestroy(list);
        return;
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

bool Confirm(UINT question, const std::wstring& name)
{
    const std::wstring text = Format(LoadText(question).c_str(), name.c_str());
    // No is the default button, so a stray Enter drops nothing; every answer but Yes counts as a
    // refusal.
    return MessageBoxW(nullptr, text.c_str(), name.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ShowFailure(const tagDBRequest* request, const std::wstring& name)
{
    MessageBoxW(nullptr, request->messageText, name.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace

// Goes back to the request's own database without losing an earlier failure. The switch works on
// the same request and may overwrite its error, so code and text are put aside first. If there was
// no earlier error, one from the switch itself stays.
void UseOwnDatabaseKeepingError(tagDBRequest* request)
{
    const int code = request->errorCode;
    wchar_t message[db::kMessageLength];
    wcscpy_s(message, request->messageText);
    UseOwnDatabase(request);
    if (code) {
        request->errorCode = code;
        wcscpy_s(request->messageText, message);
    }
}

bool UsersOf(tagDBRequest* request, const std::wstring& database, std::vector<UserEntry>* users)
{
    // If the switch fails nothing is read. Once it has worked, the way back is taken whether or
    // not the read succeeds.
    if (!UseDatabase(request, database))
        return false;
    const bool read = ReadUsers(request, false, users);
    UseOwnDatabaseKeepingError(request);
    return read;
}

bool GroupsOf(tagDBRequest* request, const std::wstring& database, std::vector<std::wstring>* groups)
{
    if (!UseDatabase(request, database))
        return false;
    const bool read = GroupNames(request, groups);
    UseOwnDatabaseKeepingError(request);
    return read;
}

bool LoginNames(tagDBRequest* request, std::vector<std::wstring>* logins)
{
    return ListQuery(request, L"select name from master.dbo.syslogins", 1,
                     [logins](const std::vector<std::wstring>& row) { logins->push_back(row[0]); });
}

void UserObjects(tagDBRequest* request)
{
    const std::wstring database = OrEmpty(reinterpret_cast<const wchar_t*>(request->data));
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    std::vector<UserEntry> users;
    // The outcome is not tested: if the database cannot be entered, users stays empty and Answer
    // leaves no result.
    UsersOf(request, database, &users);
    for (const UserEntry& user : users) {
        auto* record = NewRecord<tagUserRec>(request);
        CopyName(record->user, user.user);
        CopyName(record->group, user.group);
        CopyName(record->login, user.login);
        CopyName(record->database, database);
        AppendEntry(request, list, record->user, record);
    }
    Answer(request, list);
}

void GroupObjects(tagDBRequest* request)
{
    const std::wstring database = OrEmpty(reinterpret_cast<const wchar_t*>(request->data));
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    std::vector<std::wstring> groups;
    GroupsOf(request, database, &groups);
    for (const std::wstring& group : groups) {
        auto* record = NewRecord<tagGroupRec>(request);
        CopyName(record->group, group);
        CopyName(record->database, database);
        AppendEntry(request, list, record->group, record);
    }
    Answer(request, list);
}

void LoginObjects(tagDBRequest* request)
{
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    std::vector<std::wstring> logins;
    LoginNames(request, &logins);
    for (const std::wstring& login : logins) {
        // A login has no record of its own; one shared text serves as both the display name and
        // the object.
        wchar_t* name = NewSharedText(login);
        AppendEntry(request, list, name, name);
    }
    Answer(request, list);
}

void DropUserObject(tagDBRequest* request)
{
    // data3 carries the record, which says in which database to drop; data carries the name.
    const auto* record = reinterpret_cast<const tagUserRec*>(request->data3);
    const std::wstring name = OrEmpty(reinterpret_cast<const wchar_t*>(request->data));
    if (!record) {
        request->errorCode = -1;
        return;
    }
    if (!Confirm(IDS_QVJ_DROP_USER, name)) {
        request->errorCode = -1;
        return;
    }
    if (!UseDatabase(request, record->database))
        return;
    if (!Execute(request, L"sp_dropuser " + QuoteName(name)))
        ShowFailure(request, name);
    UseOwnDatabaseKeepingError(request);
}

void DropGroupObject(tagDBRequest* request)
{
    const auto* record = reinterpret_cast<const tagGroupRec*>(request->data3);
    const std::wstring name = OrEmpty(reinterpret_cast<const wchar_t*>(request->data));
    // A missing record and a No both end with -1, before any database is entered and without a
    // message.
    if (!record || !Confirm(IDS_QVJ_DROP_GROUP, name)) {
        request->errorCode = -1;
        return;
    }
    const std::wstring database = record->database;
    if (!UseDatabase(request, database))
        return;
    // The members are read as the user list reads them, which goes back to the request's own database; the moves
    // and the drop are the group's database's again.
    std::vector<UserEntry> users;
    ReadUsers(request, false, &users);
    UseOwnDatabaseKeepingError(request);
    if (!UseDatabase(request, database))
        return;
    // The members go to public first. Every move is tried; the first that fails is the one reported.
    int code = 0;
    std::wstring message;
    // The move runs before code is looked at, so a failure does not stop the rest. If the moves of
    // ann and bob both fail, ann's code and message are kept and bob has still been tried.
    for (const UserEntry& user : users)
        if (user.group == name && !Execute(request, L"sp_changegroup 'public', " + QuoteName(user.user)) && !code) {
            code = request->errorCode;
            message = request->messageText;
        }
    // The drop is tried even after a failed move. If it fails, its own error is shown; if it
    // succeeds, the saved error of the move is put back into the request and shown.
    if (!Execute(request, L"sp_dropgroup " + QuoteName(name)))
        ShowFailure(request, name);
    else if (code) {
        request->errorCode = code;
        CopyText(request->messageText, message);
        ShowFailure(request, name);
    }
    UseOwnDatabaseKeepingError(request);
}

void DropLoginObject(tagDBRequest* request)
{
    const std::wstring name = OrEmpty(reinterpret_cast<const wchar_t*>(request->data));
    // Logins belong to the server and not to one database, so there is no switch and no way back
    // here.
    if (name.empty() || !Confirm(IDS_QVJ_DROP_LOGIN, name)) {
        request->errorCode = -1;
        return;
    }
    if (!Execute(request, L"sp_droplogin " + QuoteName(name)))
        ShowFailure(request, name);
}

} // namespace kz::qvj::admin
