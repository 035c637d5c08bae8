#pragma once

// A connection through the database layer to one of the two back ends that ./kz provides: the sample database in
// SQLite (a copy of its own, so that a test may change it) and the PostgreSQL cluster.

#include "kz/database/layer.h"
#include "support/handles.h"

#include <string>
#include <vector>

namespace kz::test {

enum class Backend { SQLite, PostgreSQL };

inline const char* BackendName(Backend backend)
{
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// The sample database file that the build makes.
std::wstring SampleDatabasePath();

using Row = std::vector<std::wstring>;

class DbSession : NonCopyable {
public:
    // A SQLite session works on a copy of the sample database in the folder given.
    DbSession(Backend backend, const std::wstring& scratchFolder, const std::wstring& extraConnect = {});
    ~DbSession();

    db::tagDBRequest* Request() const { return m_request; }
    Backend Kind() const { return m_backend; }

    // Connects; the record's errorCode tells.
    int Connect(const wchar_t* password = nullptr);
    int Run(int code);
    int Exec(const std::wstring& sql);
    // Every row of a query as texts; empty texts stand for nulls too, so that the back ends compare equal.
    std::vector<Row> Query(const std::wstring& sql);
    std::wstring Message() const { return m_request->messageText; }

private:
    Backend m_backend;
    UniqueHeap m_heap;
    db::tagDBRequest* m_request = nullptr;
};

// The file of the data sources that ./kz writes for the checkout, as a Windows path: the system's data sources of
// the host's driver manager. Empty outside ./kz.
std::wstring CheckoutDataSources();

// The password of the server that ./kz starts, from the data sources that it wrote for the checkout; empty without
// them.
std::wstring ServerPassword();

// Every row of a query on any connected record, as DbSession::Query reads them.
std::vector<Row> QueryOn(db::tagDBRequest* request, const std::wstring& sql);

// Reads the fetched row of the record as texts.
Row FetchedRow(db::tagDBRequest* request);

} // namespace kz::test
