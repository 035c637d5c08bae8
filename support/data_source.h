#pragma once

// The ODBC data sources that the driver manager lists. A program that uses these links odbc32.

#include <string>
#include <string_view>

namespace kz {

// The driver of the data source of that name, as the driver manager lists it; empty when it lists none of that name.
std::wstring DataSourceDriver(std::wstring_view name);

// Whether a connect string reaches the embedded database, by its Driver key or else by the driver of the data source
// that its DSN key names (the data source of `serverName` when the string is empty).
bool ReachesEmbeddedDatabase(std::wstring_view connectString, std::wstring_view serverName = {});

} // namespace kz
