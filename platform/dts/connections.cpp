#include "platform/dts/connections.h"

#include "kz/database/layer.h"
#include "kz/shared/memory.h"
#include "platform/dts/db_parm.h"
#include "platform/dts/resource_ids.h"
#include "support/connect_string.h"
#include "support/data_source.h"
#include "support/text.h"

namespace kz::dts {
namespace {

using namespace db;

const wchar_t* OrNull(const std::wstring& text)
{
    return text.empty() ? nullptr : text.c_str();
}

// The embedded database keeps no logins: its driver would take any user and password and ask for neither.
bool HasNoLogins(const Profile& profile)
{
    if (!EqualsNoCase(profile.dbms, L"ODBC"))
        return false;
    return ReachesEmbeddedDatabase(DbParmValue(profile.dbParm, L"ConnectString"), profile.serverName);
}

} // namespace

Heap* SignOnHeap()
{
    static Heap* const heap = shr_HeapCreate(L"Sign-on");
    return heap;
}

HRESULT FillRequest(const Profile& profile, tagDBRequest& request)
{
    CopyText(request.dbmsName, profile.dbms);
    request.autoCommit = profile.autoCommit;
    shr_DbSetText(&request, &request.serverName, OrNull(profile.serverName));
    shr_DbSetText(&request, &request.logId, OrNull(profile.logId));
    shr_DbSetText(&request, &request.logPass, OrNull(profile.logPassword));
    shr_DbSetText(&request, &request.databaseName, OrNull(profile.database));
    shr_DbSetText(&request, &request.lockText, OrNull(profile.lock));
    shr_DbSetText(&request, &request.dbParmText, OrNull(profile.dbParm));
    shr_DbSetText(&request, &request.profileName, OrNull(profile.name));
    return S_OK;
}

Attempt Connect(tagThis*, const Profile& profile)
{
    tagDBRequest* request = shr_DbRequestCreate(SignOnHeap());
    if (!request)
        return {nullptr, LoadText(IDS_NO_MEMORY)};
    FillRequest(profile, *request);
    request->requestCode = req::Connect;
    shr_DbRequest(request);
    if (request->errorCode == error::None)
        return {request, L""};
    Attempt failed{nullptr, request->messageText};
    if (failed.message.empty())
        failed.message = FormatText(IDS_NO_INTERFACE, profile.dbms);
    shr_DbRequestFree(request);
    return failed;
}

void Disconnect(void* connection)
{
    if (connection)
        shr_DbRequestFree(static_cast<tagDBRequest*>(connection));
}

HMODULE LoadDriverModule(const std::wstring& dbms)
{
    return shr_DbDriverLoad(dbms.c_str());
}

bool NeedsLogin(const Profile& profile)
{
    if (profile.prompt)
        return true;
    if (!profile.logPassword.empty() || HasNoLogins(profile))
        return false;
    return SecretOf(DbParmValue(profile.dbParm, L"ConnectString")).empty();
}

std::wstring ShownConnectString(const std::wstring& connectString)
{
    return WithoutSecrets(connectString);
}

} // namespace kz::dts
