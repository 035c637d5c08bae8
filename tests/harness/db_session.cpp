/*
 * Opens test connections through the database layer and reads query results as text. A session
 * builds the connection string for its back end and runs its calls through one request record,
 * which also brings back the error code and message. Connect has to succeed before Exec or Query.
 * A query is prepared, described, bound and fetched, in that order, and each fetched row becomes a
 * list of strings.
 */
#include "tests/harness/db_session.h"

#include "kz/shared/memory.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/text.h"

namespace kz::test {

using namespace db;

std::wstring SampleDatabasePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // build/x64/tests/x.exe or build/x64/bench/x.exe
    folder.erase(folder.find_last_of(L'\\'));
    // The first erase drops the file name, this one the last folder but not the backslash before
    // it: build\x64\tests\x.exe becomes build\x64\tests, then build\x64\.
    folder.erase(folder.find_last_of(L'\\') + 1);
    return folder + L"examples\\sampledb\\kzdemo.db";
}

DbSession::DbSession(Backend backend, const std::wstring& scratchFolder, const std::wstring& extraConnect)
    : m_backend(backend), m_heap(shr_HeapCreate(L"database test"))
{
    m_request = shr_DbRequestCreate(m_heap.get());
    CopyText(m_request->dbmsName, L"ODBC");
    std::wstring connect;
    if (backend == Backend::SQLite) {
        const std::wstring copy = scratchFolder + L"\\kzdemo.db";
        // Sessions of one test share their copy.
        CopyFileW(SampleDatabasePath().c_str(), copy.c_str(), TRUE);
        // A Windows path: the layer hands it to the host's driver as a host path.
        connect = L"Driver=SQLite3;Database=" + copy;
    } else {
        connect = L"DSN=KZ PostgreSQL";
    }
    // Appended as it stands, so extraConnect has to bring its own leading semicolon.
    connect += extraConnect;
    shr_DbSetText(m_request, &m_request->dbParmText, (L"ConnectString='" + connect + L"'").c_str());
    m_request->autoCommit = 1;
}

DbSession::~DbSession()
{
    // Runs before the members are destroyed, so the heap that the record was created on still
    // exists.
    shr_DbRequestFree(m_request);
}

int DbSession::Connect(const wchar_t* password)
{
    if (password)
        shr_DbSetText(m_request, &m_request->logPass, password);
    return Run(req::Connect);
}

int DbSession::Run(int code)
{
    m_request->requestCode = code;
    return shr_DbRequest(m_request);
}

int DbSession::Exec(const std::wstring& sql)
{
    return shr_DbExecSql(m_request, sql.c_str());
}

std::vector<Row> DbSession::Query(const std::wstring& sql)
{
    return QueryOn(m_request, sql);
}

std::vector<Row> QueryOn(tagDBRequest* request, const std::wstring& sql)
{
    const auto run = [request](int code) {
        request->requestCode = code;
        return shr_DbRequest(request);
    };
    std::vector<Row> rows;
    shr_DbSetText(request, &request->statementText, sql.c_str());
    request->argument = 0;
    // An early return leaves the failing step's error in the record, which tells a failed query
    // from one without rows.
    if (run(req::Prepare) != 0)
        return rows;
    request->argument = 1;
    if (run(req::DescribeResult) != 0)
        return rows;
    request->argument = 0;
    if (run(req::BindColumns) != 0)
        return rows;
    while (run(req::FetchNext) == 0)
        rows.push_back(FetchedRow(request));
    // Saved before the reset, which could overwrite them. Running out of rows is the normal end of
    // the loop and is reported as 0; another code reaches the caller along with the rows read so
    // far.
    const int errorCode = request->errorCode;
    const std::wstring message = request->messageText;
    shr_DbStatementReset(request);
    request->errorCode = errorCode == error::NoMoreRows ? 0 : errorCode;
    CopyText(request->messageText, message);
    return rows;
}

std::wstring CheckoutDataSources()
{
    const wchar_t* folder = _wgetenv(L"ODBCSYSINI");
    // Z: is the drive under which Wine shows the host's root by default: /work/odbc becomes
    // Z:\work\odbc\odbc.ini.
    return folder && *folder ? L"Z:" + ReplaceAll(folder, L"/", L"\\") + L"\\odbc.ini" : std::wstring();
}

// The password of the server that ./kz starts, from the data sources that it wrote for the checkout.
std::wstring ServerPassword()
{
    const std::wstring sources = CheckoutDataSources();
    std::string text;
    if (sources.empty() || FAILED(LoadFile(sources, text)))
        return L"";
    // Each section header sets this anew, so a Password line of another data source is passed
    // over. The 9 below is the length of the prefix.
    bool inServer = false;
    for (const std::wstring& line : SplitLines(FromUtf8(text))) {
        if (line.starts_with(L"["))
            inServer = line == L"[KZ PostgreSQL]";
        else if (inServer && line.starts_with(L"Password="))
            return line.substr(9);
    }
    return L"";
}

Row FetchedRow(tagDBRequest* request)
{
    Row row;
    auto* columns = static_cast<ItemList*>(request->columnList);
    for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
        const auto* column = static_cast<tagDBColumnInfo*>(item);
        if (*column->indicator == kNullIndicator) {
            row.emplace_back();
            continue;
        }
        wchar_t* text = nullptr;
        shr_DbValueToText(request, column->dataBuffer, column->runtimeType, &text);
        row.emplace_back(OrEmpty(text));
        // The row has its own copy by now; the converted text is the caller's to free, on the
        // request's heap.
        shr_MemFree(request->heap, text);
    }
    return row;
}

} // namespace kz::test
