/*
 * Finds the driver behind an ODBC data source and from it tells whether a connect string leads to
 * SQLite. The driver text comes from the string's own Driver key, or else from a walk through the
 * driver manager's list. Finding nothing gives an empty text, which counts as no.
 */
#include "support/data_source.h"

#include "support/connect_string.h"
#include "support/text.h"

#include <windows.h>

#include <sql.h>
#include <sqlext.h>

namespace kz {

std::wstring DataSourceDriver(std::wstring_view name)
{
    SQLHENV environment = SQL_NULL_HENV;
    if (name.empty() || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return {};
    // The driver manager needs the version before it accepts further calls on the environment.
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

bool ReachesEmbeddedDatabase(std::wstring_view connectString, std::wstring_view serverName)
{
    std::wstring driver = ConnectStringValue(connectString, L"Driver");
    if (driver.empty()) {
        const std::wstring source = ConnectStringValue(connectString, L"DSN");
        // A string that has other keys but no DSN looks up an empty name, finds no driver and
        // gives false.
        driver = DataSourceDriver(source.empty() && connectString.empty() ? serverName : std::wstring_view(source));
    }
    return ToLower(driver).find(L"sqlite") != std::wstring::npos;
}

} // namespace kz
