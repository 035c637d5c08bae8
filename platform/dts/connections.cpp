#include "platform/dts/connections.h"

#include "kz/database/layer.h"
#include "kz/shared/memory.h"
#include "platform/dts/db_parm.h"
#include "platform/dts/resource_ids.h"
#include "support/connect_string.h"
#include "support/text.h"

#include <sql.h>
#include <sqlext.h>

namespace kz::dts {
namespace {

using namespace db;

const wchar_t* OrNull(const std::wstring& text)
{
    return text.empty() ? nullptr : text.c_str();
}

// The driver of an ODBC data source as the driver manager lists it; empty when it lists no source of that name.
std::wstring DataSourceDriver(const std::wstring& name)
{
    SQLHENV environment = SQL_NULL_HENV;
    if (name.empty() || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return {};
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    std::wstring driver;
    SQLWCHAR source[SQL_MAX_DSN_LENGTH + 1] = {};
    SQLWCHAR description[256] = {};
    SQLSMALLINT sourceLength = 0;
    SQLSMALLINT descriptionLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDataSourcesW(environment, direction, source, SQL_MAX_DSN_LENGTH + 1, &sourceLength,
                                       description, 256, &descriptionLength));
         direction = SQL_FETCH_NEXT) {
        if (EqualsNoCase(reinterpret_cast<const wchar_t*>(source), name)) {
            driver = reinterpret_cast<const wchar_t*>(description);
            break;
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return driver;
}

// The embedded database keeps no logins: its driver would take any user and password and ask for neither.
bool HasNoLogins(const Profile& profile)
{
    if (!EqualsNoCase(profile.dbms, L"ODBC"))
        return false;
    const std::wstring connectString = DbParmValue(profile.dbParm, L"ConnectString");
    std::wstring driver = ConnectStringValue(connectString, L"Driver");
    if (driver.empty()) {
        const std::wstring source = ConnectStringValue(connectString, L"DSN");
        driver = DataSourceDriver(source.empty() && connectString.empty() ? profile.serverName : source);
    }
    return ToLower(driver).find(L"sqlite") != std::wstring::npos;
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
