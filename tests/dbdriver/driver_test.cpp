// The server database interface through the database layer, on the checkout's database server.

#include "kz/clientlib/client_functions.h"
#include "kz/database/connection.h"
#include "kz/database/edit_styles.h"
#include "kz/database/layer.h"
#include "kz/database/sql_scanner.h"
#include "kz/shared/hash_table.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/text.h"
#include "tests/dbdriver/test_database.h"
#include "tests/harness/db_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kz::db {
namespace {

// A database of the suite's own, so that the catalog and the attribute tables it makes stay out of the sample
// database that other suites read.
constexpr wchar_t kServer[] = L"DSN=KZ PostgreSQL;Database=kzqvj_tests";

// Lets a unique_ptr own a heap of the shared layer. The heap comes from shr_HeapCreate, so it has
// to go back through shr_HeapDestroy; the default deleter would call delete on a pointer that new
// did not make.
struct HeapDeleter {
    void operator()(Heap* heap) const { shr_HeapDestroy(heap); }
};

using Row = std::vector<std::wstring>;

// A blob's value block of a text: its length in bytes, then its UTF-16.
std::vector<uint8_t> TextBlock(const std::wstring& text)
{
    // Room for the 4-byte length and two bytes a character, as wchar_t is a UTF-16 unit on
    // Windows. A text of five characters gives a block of 14 bytes. No terminator is stored, so a
    // reader has to go by the length.
    std::vector<uint8_t> block(sizeof(int32_t) + text.size() * 2);
    // The length counts bytes, not characters, and leaves out its own four bytes: five characters
    // are written as 10. The trace test for blob writes expects that same figure, so a change of
    // unit here would show there.
    const auto bytes = static_cast<int32_t>(text.size() * 2);
    // memcpy puts the length into the byte buffer without treating that storage as an int32_t
    // object. The readers of blocks in the tests take the length out the same way, and both sides
    // use the machine's own byte order.
    std::memcpy(block.data(), &bytes, sizeof bytes);
    std::memcpy(block.data() + sizeof bytes, text.data(), text.size() * 2);
    return block;
}

// Each test gets a heap and a request record of its own, while the database is shared by the
// suite. A table left by a test that stopped halfway is therefore still there on the next run,
// which is why many tests drop their tables before they create them. The members go after
// TearDown, so the record is freed while the heap it was made on still exists.
class Driver : public testing::Test {
protected:
    // googletest runs this once for a suite, before its first test. TracedDriver inherits it, so
    // its suite makes the database ready again for itself when its own tests start.
    static void SetUpTestSuite() { test::MakeDatabase(L"kzqvj_tests"); }

    void SetUp() override
    {
        // The mode is set without naming a request, so it is not part of the record and would
        // carry over from one test to another. Setting it first makes each test begin inside the
        // application server, where a connect is allowed.
        shr_SetHostMode(host_mode::ApplicationServer);
        // The record is prepared but not connected. A test can still give it database parameters,
        // another server text or a login, which are read at the connect; set after Connect they
        // would wait for the next one or for a request that reads them again.
        m_request = shr_DbRequestCreate(m_heap.get());
        // dbmsName is a text buffer inside the record and is written in place, while serverName is
        // a pointer, handed over by its address so that shr_DbSetText can replace the text behind
        // it. Fields of the second kind are set this way throughout the tests.
        CopyText(m_request->dbmsName, L"QVJ");
        shr_DbSetText(m_request, &m_request->serverName, kServer);
    }

    void TearDown() override
    {
        // googletest calls TearDown after a failed assertion as well, so the record is released
        // even when a test returns early. No disconnect is sent here: a test that cares about it
        // sends req::Disconnect itself.
        shr_DbRequestFree(m_request);
        // Two tests switch to OutsideCaller and could stop at a failed ASSERT before they switch
        // back. Restoring the mode here keeps such a failure from refusing the connects of the
        // tests that follow.
        shr_SetHostMode(host_mode::ApplicationServer);
    }

    // The way through the layer, by which most tests send their requests. It sets nothing but the
    // code: argument, data, data2, data3, mode and the texts stay as the last request or the test
    // left them, so whatever a request reads must be set before the call. Zero means success; on
    // failure the reason is in messageText.
    int Run(int code)
    {
        m_request->requestCode = code;
        return shr_DbRequest(m_request);
    }

    // ASSERT_EQ returns from the function it stands in, which is this helper. After a refused
    // connect the test is marked failed but its body goes on; a test that has to stop there
    // asserts on Run(req::Connect) itself.
    void Connect() { ASSERT_EQ(Run(req::Connect), 0) << m_request->messageText; }

    // The request straight to the driver's entry, past the layer: what the driver itself writes.
    int Direct(int code, intptr_t argument = 0)
    {
        // GetModuleHandleW finds a library that is already loaded in the process and loads
        // nothing. Direct therefore has to come after a request that made the layer load the
        // driver, in practice after Connect.
        const auto entry =
            reinterpret_cast<DriverEntry>(GetProcAddress(GetModuleHandleW(L"kzqvj170.dll"), kDriverEntryName));
        // The expectation records the failure, and the return keeps the call below from going
        // through a null pointer. The callers compare the answer with 0, so they stop at the error
        // code returned.
        EXPECT_NE(entry, nullptr);
        if (!entry)
            return error::Failed;
        // Unlike Run, this sets the argument as well, to 0 unless the caller gives one. A value
        // left from an earlier request cannot slip into a direct call.
        m_request->requestCode = code;
        m_request->argument = argument;
        // The entry answers through the record, so its outcome is read from errorCode afterwards
        // and not from the call.
        entry(m_request);
        return m_request->errorCode;
    }

    // A second record of the server, with a login of its own; not connected yet.
    tagDBRequest* WithLogin(const wchar_t* login, const wchar_t* password)
    {
        // The record is made on the fixture's heap but belongs to the caller, who frees it with
        // shr_DbRequestFree. It has to go before the test ends, since the heap is destroyed with
        // the fixture.
        tagDBRequest* request = shr_DbRequestCreate(m_heap.get());
        CopyText(request->dbmsName, L"QVJ");
        shr_DbSetText(request, &request->serverName, kServer);
        // Login and password may both be null, as the test of shared connections passes them; the
        // record then differs from the fixture's by its identity alone, and connects with what the
        // server text gives.
        shr_DbSetText(request, &request->logId, login);
        shr_DbSetText(request, &request->logPass, password);
        // The code is set in advance, so the caller's first shr_DbRequest on the record is the
        // connect, whose failure some tests expect.
        request->requestCode = req::Connect;
        return request;
    }

    // Runs a statement at once and answers the error code. A select leaves its rows pending, after
    // which requests such as a commit are refused, so a test that wants rows uses Query and one
    // that does not cancels them.
    int Exec(const std::wstring& sql)
    {
        shr_DbSetText(m_request, &m_request->statementText, sql.c_str());
        return Run(req::ExecuteImmediate);
    }

    // Describes, binds and fetches every row; each value as the layer shows it, "NULL" for a null.
    std::vector<Row> Query(const std::wstring& sql)
    {
        // The order is fixed: prepare, describe, bind, then fetch until something other than 0
        // comes back. The description stays in columnList after the last row, which is how tests
        // look at types, lengths and indicators once Query has returned.
        std::vector<Row> rows;
        // The text is handed to shr_DbSetText through a pointer into sql, which lives until the
        // end of this call. The request reads statementText from the record, so the caller's
        // string is not needed afterwards.
        shr_DbSetText(m_request, &m_request->statementText, sql.c_str());
        m_request->argument = 0;
        EXPECT_EQ(Run(req::Prepare), 0) << m_request->messageText;
        // Argument 1 keeps the command for the fetch. With 0 the description drops it, as the test
        // of the fetch requests shows with pendingCommand null, and BindColumns and FetchNext
        // would have no statement to work on.
        m_request->argument = 1;
        EXPECT_EQ(Run(req::DescribeResult), 0) << m_request->messageText;
        m_request->argument = 0;
        // Binding comes after the description because it gives buffers to the columns that the
        // description made. The argument goes back to 0 first, as Run would otherwise pass on the
        // 1 of the description.
        EXPECT_EQ(Run(req::BindColumns), 0) << m_request->messageText;
        // The loop ends at whatever is not 0, the end of the rows and a real failure alike. The
        // two checks after it tell them apart, so a fetch that breaks off is not mistaken for a
        // short result.
        while (Run(req::FetchNext) == 0)
            rows.push_back(Fetched());
        EXPECT_EQ(m_request->errorCode, error::NoMoreRows) << m_request->messageText;
        EXPECT_EQ(m_request->outcomeCode, outcome::NotFound);
        return rows;
    }

    Row Fetched()
    {
        // Reads the current row out of the buffers in columnList. It has to be called after a
        // successful fetch and before the next one, because each fetch writes the new row over the
        // same buffers.
        Row row;
        auto* columns = static_cast<ItemList*>(m_request->columnList);
        // shr_ListNext is given the list alone, so the place reached is kept with the list. A
        // second walk over the same list inside this loop would move it; walks one after another
        // are fine, as shr_ListFirst starts over.
        for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
            const auto* column = static_cast<tagDBColumnInfo*>(item);
            // The indicator is looked at first, since a null writes no value and the buffer may
            // still hold the row before. The word put in its place is a plain text, so a row that
            // really held the text NULL would look the same to a test.
            if (*column->indicator == kNullIndicator) {
                row.emplace_back(L"NULL");
                continue;
            }
            // The conversion hands back a text on the request's heap, which the loop frees after
            // copying it. The pointer starts as null and passes through OrEmpty, so a value
            // without a text becomes an empty one.
            wchar_t* text = nullptr;
            shr_DbValueToText(m_request, column->dataBuffer, column->runtimeType, &text);
            row.emplace_back(OrEmpty(text));
            shr_MemFree(m_request->heap, text);
        }
        return row;
    }

    // Made anew for each test object, before SetUp runs, so that the request record can be created
    // on it there. Tests also read its block count to see whether requests leave anything behind.
    std::unique_ptr<Heap, HeapDeleter> m_heap{shr_HeapCreate(L"driver test")};
    tagDBRequest* m_request = nullptr;
};

// One record goes through a connect refused by the host mode, a real connect, a disconnect and a
// connect refused for its cache name. The order matters, because each part looks at what the one
// before left in the record.
TEST_F(Driver, ConnectsOnlyInsideTheApplicationServer)
{
    shr_SetHostMode(host_mode::OutsideCaller);
    // The host mode is checked after the parameters are read and before the client library is
    // asked. That is why the connect fails and clientConnection is null although a connection
    // record exists; the test of the parameters relies on the same order.
    EXPECT_EQ(Run(req::Connect), error::Failed);
    EXPECT_STREQ(m_request->messageText, L"QVJ - Not in Corvex. Cannot Connect.");
    EXPECT_EQ(m_request->clientConnection, nullptr);
    ASSERT_NE(m_request->connection, nullptr); // the parameters were read
    EXPECT_EQ(m_request->outcomeCode, outcome::Error);
    // No release was read: the record knows no types yet.
    m_request->argument = 37;
    // The answer of this request is its result field, so the return value of Run is not looked at.
    // A result of 0 stands for no type found.
    Run(req::TypeFromNative);
    EXPECT_EQ(m_request->result, 0);

    // The same transaction connects once it is inside.
    shr_SetHostMode(host_mode::ApplicationServer);
    ASSERT_EQ(Run(req::Connect), 0) << m_request->messageText;
    EXPECT_NE(m_request->clientConnection, nullptr);
    // The release is read from the server during the connect, which the refused attempt did not
    // reach. The type table depends on it: how many of its rows answer is kept in the same
    // connection record.
    EXPECT_GE(m_request->connection->serverRelease, release::R15);
    ASSERT_EQ(Run(req::CurrentUser), 0) << m_request->messageText;
    EXPECT_STREQ(m_request->userName, L"kz");
    // The described columns of the last statement go with the connection.
    EXPECT_EQ(Query(L"select 1"), (std::vector<Row>{{L"1"}}));
    EXPECT_NE(m_request->columnList, nullptr);
    // The disconnect takes away the connection record as well as the described columns that Query
    // left in columnList. Pointers to either, kept by a test from before, are no longer usable
    // after this line.
    EXPECT_EQ(Run(req::Disconnect), 0);
    EXPECT_EQ(m_request->connection, nullptr);
    EXPECT_EQ(m_request->columnList, nullptr);
    EXPECT_EQ(m_request->requestCode, req::Disconnect);
    // Without a record every row of the type table answers.
    m_request->argument = 135;
    Run(req::TypeFromNative);
    // With no connection record nothing limits the table. The same request on a record whose
    // typeCount is that of an older release answers 0, as the test of the type table shows.
    EXPECT_EQ(m_request->result, type::UniChar);

    // A cache that the server does not know by its name: no connection is asked for and the record goes.
    shr_DbSetText(m_request, &m_request->dbParmText, L"CacheName='kzqvj_no_such_cache'");
    // The host mode allows a connect by now, so this refusal comes from the cache name. It differs
    // from the first one in what it leaves: there the connection record stayed, here it is gone
    // too.
    EXPECT_EQ(Run(req::Connect), error::Failed);
    EXPECT_STREQ(m_request->messageText, L"Corvex Error on OczCmGetCachebyName.\nCheck the Corvex server file for the "
                                         L"reason for the failure.");
    EXPECT_EQ(m_request->connection, nullptr);
    EXPECT_EQ(m_request->clientConnection, nullptr);
    shr_DbSetText(m_request, &m_request->dbParmText, nullptr);
}

// A refused login leaves no message behind for the connection made after it, which the client library may well
// place where the refused one was.
TEST_F(Driver, ARefusedLoginLeavesNothingForTheNextConnect)
{
    // Each connection is closed at the disconnect, so that each connect makes a new one.
    shr_DbSetText(m_request, &m_request->dbParmText, L"ReleaseConnectionOption='OCZ_CM_DROP'");
    // A single round could pass by luck, as it depends on where the client library places the next
    // connection. Several rounds of refuse, free and connect give a reused address more chances to
    // show up.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A new record for each round, with the right login and a password that does not fit. Its
        // error number is the server's affair, so the test asks for something other than 0.
        tagDBRequest* refused = WithLogin(L"kz", L"not the password");
        EXPECT_NE(shr_DbRequest(refused), 0);
        shr_DbRequestFree(refused);
        // A message left in the queue for the refused connection would be taken as this connect's
        // own and make it fail. The text and the round are printed, as the failure could come in a
        // later round alone.
        ASSERT_EQ(Run(req::Connect), 0) << "attempt " << attempt << ": " << m_request->messageText;
        ASSERT_EQ(Run(req::Disconnect), 0) << m_request->messageText;
    }
}

// The database parameters as the connection record keeps them; a connect refused outside the application server
// reads them without connecting.
TEST_F(Driver, TheDatabaseParametersFillTheConnectionRecord)
{
    // A parameter text and the check of the record it should give. The lambdas capture nothing, so
    // they convert to a plain function pointer, and each looks at the fields that its own text
    // concerns.
    struct Case {
        const wchar_t* parameters;
        void (*check)(const tagDBConnection& record);
    };
    // Each case names its parameters afresh, so what it leaves out takes its default. Some rules
    // to keep: an unknown release such as 12.5.2 falls back to R11, a text limit above 32768 is
    // cut to it, UTF8=1 wins over a CharSet given beside it, and a catalog owner is cut to 30
    // characters.
    const Case cases[] = {
        {L"",
         [](const tagDBConnection& r) {
             EXPECT_EQ(r.release, release::R11);
             EXPECT_EQ(r.getConnectionOption, cache_option::Force);
             EXPECT_EQ(r.releaseConnectionOption, cache_option::Unused);
             EXPECT_STREQ(r.catalogOwner, L"dbo");
             EXPECT_EQ(r.dbTextLimit, 0);
         }},
        {L"Release='12.5.1'", [](const tagDBConnection& r) { EXPECT_EQ(r.release, release::R12_5_1); }},
        {L"Release='12.5.2'", [](const tagDBConnection& r) { EXPECT_EQ(r.release, release::R11); }},
        {L"Release='10.x'", [](const tagDBConnection& r) { EXPECT_EQ(r.release, release::R10); }},
        {L"DBTextLimit=50000", [](const tagDBConnection& r) { EXPECT_EQ(r.dbTextLimit, 32768); }},
        {L"UTF8=1,CharSet='cp850'", [](const tagDBConnection& r) { EXPECT_STREQ(r.charSet, L"UTF8"); }},
        {L"CharSet='utf8'", [](const tagDBConnection& r) { EXPECT_EQ(r.utf8, 1); }},
        {L"OJSyntax='kz'", [](const tagDBConnection& r) { EXPECT_EQ(r.ojSyntaxNative, 1); }},
        {L"OJSyntax='ANSI'", [](const tagDBConnection& r) { EXPECT_EQ(r.ojSyntaxNative, 0); }},
        {L"GetConnectionOption='OCZ_CM_FORCE',ReleaseConnectionOption='ocz_cm_drop'",
         [](const tagDBConnection& r) {
             // Option values are read without regard to case, as the second one here is given in
             // small letters and still means Drop.
             EXPECT_EQ(r.getConnectionOption, cache_option::Force);
             EXPECT_EQ(r.releaseConnectionOption, cache_option::Drop);
         }},
        {L"GetConnectionOption='OCZ_CM_NOWAIT'",
         [](const tagDBConnection& r) { EXPECT_EQ(r.getConnectionOption, cache_option::NoWait); }},
        {L"TableCriteria='t%, dbo,\"x\",rest,more'",
         [](const tagDBConnection& r) {
             // The text is split at its first three commas and the remainder stays in one piece,
             // comma included: t%, dbo, "x" and then rest,more. The blank before dbo is dropped,
             // while the quotes around x are kept as they are.
             EXPECT_EQ(r.tableCriteriaGiven, 1);
             EXPECT_STREQ(r.tcTableName, L"t%");
             EXPECT_STREQ(r.tcOwner, L"dbo");
             EXPECT_STREQ(r.tcThird, L"\"x\"");
             EXPECT_STREQ(r.tcRest, L"rest,more");
         }},
        {L"KZCatalogOwner='an_owner_name_longer_than_thirty_characters'",
         [](const tagDBConnection& r) { EXPECT_STREQ(r.catalogOwner, L"an_owner_name_longer_than_thir"); }},
    };
    shr_SetHostMode(host_mode::OutsideCaller);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.parameters));
        shr_DbSetText(m_request, &m_request->dbParmText, c.parameters);
        // Failure is the expected answer in this loop. The mode set above refuses the connect
        // after the parameters have been read, so the record can be checked without a server.
        EXPECT_EQ(Run(req::Connect), error::Failed);
        ASSERT_NE(m_request->connection, nullptr);
        c.check(*m_request->connection);
        // The record may hold 0, for no limit given, while the request answers the limit in force.
        // For the empty text the record says 0 and the request 32768; for 50000 both say 32768.
        Run(req::TextLimit);
        EXPECT_EQ(m_request->result, 32768); // 0 and more than 32768 alike
        // A disconnect is accepted for a record that has no client connection. It comes before the
        // next case so that the next parameters do not meet the record of this one.
        ASSERT_EQ(Run(req::Disconnect), 0);
    }

    // Connected: a qualified name in quotes while identifiers are delimited, a lock text the Part does not know
    // runs the use statement alone, and the login "sa" is the owner "dbo" without asking the server.
    shr_SetHostMode(host_mode::ApplicationServer);
    // The delimiting of identifiers is read at the connect, so it is set before it. Changing it on
    // a live connection takes a request of its own, which another test covers.
    shr_DbSetText(m_request, &m_request->dbParmText, L"DelimitIdentifier=1");
    Connect();
    wchar_t quoted[kStatementBufferLength] = L"";
    shr_DbSetText(m_request, &m_request->statementText, L"dbo.t1");
    // The caller gives the buffer for the answer through data, and the request writes into it. The
    // text must therefore stay in scope until it is read, and be as long as a statement buffer.
    m_request->data = reinterpret_cast<intptr_t>(quoted);
    Run(req::QuoteQualifiedName);
    // The name is split at the point and each part is quoted by itself. Quotes around the whole
    // would make dbo.t1 one single name.
    EXPECT_STREQ(quoted, L"\"dbo\".\"t1\"");
    // Asks the server and not the record, so the answer shows what the use statement really set.
    // TextResult takes its query through data and leaves statementText alone, and answers a null
    // result when there is no text.
    const auto isolation = [this] {
        m_request->data = reinterpret_cast<intptr_t>(L"select current_setting('default_transaction_isolation')");
        EXPECT_EQ(Run(req::TextResult), 0) << m_request->messageText;
        return std::wstring(m_request->result ? reinterpret_cast<const wchar_t*>(m_request->result) : L"");
    };
    shr_DbSetText(m_request, &m_request->databaseName, L"kzqvj_tests");
    // The lock text is the isolation level that goes with the use statement. The three calls below
    // are ordered on purpose: 3 sets serializable, 2 is not known and changes nothing, and 1 sets
    // read committed.
    shr_DbSetText(m_request, &m_request->lockText, L"3");
    ASSERT_EQ(Run(req::UseDatabase), 0) << m_request->messageText;
    EXPECT_EQ(isolation(), L"serializable");
    shr_DbSetText(m_request, &m_request->lockText, L"2");
    ASSERT_EQ(Run(req::UseDatabase), 0) << m_request->messageText;
    // Still the level of the call before. Had the 2 been tried first, an unchanged level could not
    // be told from the server's default.
    EXPECT_EQ(isolation(), L"serializable");
    shr_DbSetText(m_request, &m_request->lockText, L"1");
    ASSERT_EQ(Run(req::UseDatabase), 0) << m_request->messageText;
    EXPECT_EQ(isolation(), L"read committed");
    // Given in capitals, so the comparison with sa does not mind the case. The session itself is
    // logged in as another user, so the answer dbo can come from the login text alone.
    shr_DbSetText(m_request, &m_request->logId, L"SA");
    ASSERT_EQ(Run(req::CurrentUser), 0);
    EXPECT_STREQ(m_request->userName, L"dbo");
    shr_DbSetText(m_request, &m_request->logId, nullptr);
    shr_DbSetText(m_request, &m_request->databaseName, nullptr);
}

// The handlers queue what the client library reports; the statement that caused it takes its worst message as its
// error, leaves informational ones aside and takes a procedure's print as its message text.
TEST_F(Driver, TheWorstQueuedMessageBecomesTheStatementsError)
{
    Connect();
    // The connect loaded the driver, so a handle without a new reference is enough and nothing has
    // to be freed.
    HMODULE driver = GetModuleHandleW(L"kzqvj170.dll");
    ASSERT_NE(driver, nullptr);
    // The two handlers are exported functions with the client library's callback signature.
    // Calling them by hand puts messages in the queue that a server would not easily be made to
    // send in this order.
    const auto server = reinterpret_cast<cl::RetCode(WINAPI*)(cl::Context*, cl::Connection*, cl::ServerMessage*)>(
        GetProcAddress(driver, "Qvc0_ServerHandler"));
    const auto client = reinterpret_cast<cl::RetCode(WINAPI*)(cl::Context*, cl::Connection*, cl::ClientMessage*)>(
        GetProcAddress(driver, "Qvc0_ClientHandler"));
    ASSERT_TRUE(server && client);
    // Queued messages are kept apart by this pointer. It has to be the one the driver itself
    // holds, or the next statement would not find them.
    auto* connection = static_cast<cl::Connection*>(m_request->clientConnection);
    // Builds a server message the way the client library hands it over, with the lengths filled in
    // beside the texts. The line is fixed at 3, which turns up again in the text of a procedure's
    // print.
    const auto queue = [&](int32_t number, int32_t severity, const wchar_t* text, const wchar_t* procedure = L"") {
        cl::ServerMessage message{};
        message.number = number;
        message.severity = severity;
        CopyText(message.text, text);
        message.textLength = static_cast<int32_t>(wcslen(text));
        CopyText(message.procedure, procedure);
        message.procedureLength = static_cast<int32_t>(wcslen(procedure));
        message.line = 3;
        EXPECT_EQ(server(nullptr, connection, &message), cl::rc::Succeed);
    };
    // A statement without rows that succeeds by itself. Whatever error or text the record shows
    // after it therefore comes from the queue.
    const auto run = [&] { return Exec(L"set nocount on"); };

    queue(20001, 14, L"fourteen");
    queue(20002, 16, L"sixteen\n");
    // The second message wins because 16 is above 14, not because it came last or first. Its
    // number becomes the error code and its text the message, with the line end at its close cut
    // off.
    EXPECT_EQ(run(), 20002);
    EXPECT_STREQ(m_request->messageText, L"sixteen");
    EXPECT_EQ(run(), 0) << m_request->messageText; // the 14 went with it

    // Severity 10 is informational. With a message number the text is dropped and the statement
    // succeeds with an empty message; the next one, with number 0 and a procedure name, is kept.
    queue(5701, 10, L"Changed database context.");
    EXPECT_EQ(run(), 0);
    EXPECT_STREQ(m_request->messageText, L"");

    queue(0, 10, L"counted", L"p_count");
    EXPECT_EQ(run(), 0);
    // A print is put together from the procedure, its line and the text, with two blanks between
    // them. It leaves the error code at 0, so callers that want a procedure's output have to read
    // the message text after a success too.
    EXPECT_STREQ(m_request->messageText, L"p_count  Line 3.  counted");

    // Another connection's message is not this statement's.
    cl::ClientMessage other{};
    // The client library's own errors arrive through the other handler with a structure of another
    // type. The severity is high enough to be an error, so the success below shows that it was not
    // counted for this connection.
    other.number = 0x0132;
    other.severity = 16;
    CopyText(other.text, L"elsewhere");
    other.textLength = 9;
    // A local variable lends its address as a connection that is not the test's. The pointer
    // serves for comparison; there is no connection behind it.
    int elsewhere = 0;
    EXPECT_EQ(client(nullptr, reinterpret_cast<cl::Connection*>(&elsewhere), &other), cl::rc::Succeed);
    EXPECT_EQ(run(), 0) << m_request->messageText;
}

// Registered, the interface is among the product's database interfaces by its id, with its description.
TEST(DriverLibrary, RegistersAndUnregistersItsInterface)
{
    // Loaded explicitly, because this test has no fixture and may run before any connect has
    // loaded the driver. The FreeLibrary at the end gives this reference back.
    const HMODULE driver = LoadLibraryW(L"kzqvj170.dll");
    ASSERT_NE(driver, nullptr);
    const auto registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(driver, "DllRegisterServer"));
    const auto unregisterServer = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(driver, "DllUnregisterServer"));
    ASSERT_TRUE(registerServer && unregisterServer);
    // Reads the interface's entry for the current user, limited to string values. Any failure to
    // read it, an absent key included, is answered as (none), so the texts before and after can be
    // compared directly.
    const auto registered = [] {
        wchar_t text[128] = L"";
        // RegGetValueW takes the size of the buffer in bytes, not characters, and writes the size
        // of the value back into it. The variable is therefore set anew in each call of the
        // lambda.
        DWORD size = sizeof text;
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Korvane\\Database Interfaces", L"QVJ",
                                            RRF_RT_REG_SZ, nullptr, text, &size);
        return status == ERROR_SUCCESS ? std::wstring(text) : std::wstring(L"(none)");
    };
    // The test ends unregistered whether or not the interface was registered when it began, so the
    // user's own registration of this interface does not survive it.
    EXPECT_EQ(registerServer(), S_OK);
    EXPECT_EQ(registered(), L"Granitor for Ocelle");
    EXPECT_EQ(unregisterServer(), S_OK);
    EXPECT_EQ(registered(), L"(none)");
    EXPECT_EQ(unregisterServer(), S_OK); // not there: nothing to take out
    FreeLibrary(driver);
}

// Covers a rollback after a finished statement and one while a select still has rows. The
// temporary table is made before the first transaction begins, or the rollback would take the
// table away with its rows.
TEST_F(Driver, RollbackTakesBackWhatTheTransactionDid)
{
    Connect();
    ASSERT_EQ(Exec(L"create temp table tx (id int, name varchar(20))"), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::BeginTransaction), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into tx values (1, 'one')"), 0) << m_request->messageText;
    // The count belongs to the last statement, so it is asked for straight after the insert and
    // before the rollback.
    ASSERT_EQ(Run(req::RowsAffected), 0);
    EXPECT_EQ(m_request->result, 1);
    ASSERT_EQ(Run(req::Rollback), 0) << m_request->messageText;
    EXPECT_TRUE(Query(L"select id from tx").empty());

    // Rows still pending are given up, and the rollback happens all the same.
    ASSERT_EQ(Run(req::BeginTransaction), 0);
    ASSERT_EQ(Exec(L"insert into tx values (2, 'two'), (3, 'three')"), 0);
    // This select is prepared but not fetched, so its rows are still outstanding when the rollback
    // is sent. The query after it also shows that the connection is free for a new statement.
    shr_DbSetText(m_request, &m_request->statementText, L"select id from tx");
    m_request->argument = 1;
    ASSERT_EQ(Run(req::Prepare), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::Rollback), 0) << m_request->messageText;
    EXPECT_TRUE(Query(L"select id from tx").empty());
}

// One row with a value of each kind, read as the runtime gets it. The letters outside ASCII, the
// 18 digits of the numeric and the integer above 32 bits are there because a narrowing step on the
// way would change them.
TEST_F(Driver, ValuesArriveInTheRuntimesForms)
{
    Connect();
    const auto rows = Query(L"select 'Größe'::varchar(10), 12345678901234.5678::numeric(20,4), "
                            L"'2024-03-05 07:08:09.12'::timestamp, null::int, 9000000000::bigint, 3.5::float8");
    ASSERT_EQ(rows.size(), 1u);
    const auto* columns = static_cast<ItemList*>(m_request->columnList);
    // The describe step left the columns in the record, so they can be counted and walked after
    // Query has finished. A new Query replaces them, which is why the list is fetched anew further
    // down.
    ASSERT_EQ(shr_ListCount(columns), 6);
    EXPECT_EQ(rows[0][0], L"Größe");
    EXPECT_EQ(rows[0][1], L"12345678901234.5678"); // every digit, no double on the way
    // The first 19 characters are date and time down to the second. The fraction is left out of
    // the comparison, as its digits depend on how the value is shown.
    EXPECT_EQ(rows[0][2].substr(0, 19), L"2024-03-05 07:08:09");
    EXPECT_EQ(rows[0][3], L"NULL");
    EXPECT_EQ(rows[0][4], L"9000000000");
    EXPECT_EQ(rows[0][5], L"3.5");
    // The list functions take a list that is not const, because walking it moves its place. Four
    // steps on from the first column lead to the fifth, the bigint.
    auto* bigint = static_cast<tagDBColumnInfo*>(shr_ListFirst(const_cast<ItemList*>(columns)));
    for (int i = 0; i < 4; ++i)
        bigint = static_cast<tagDBColumnInfo*>(shr_ListNext(const_cast<ItemList*>(columns)));
    EXPECT_EQ(bigint->runtimeType, rt::LongLong);
    // A fetched value's indicator is 0 and a null's -1, whatever the value's length.
    const auto indicators = [this] {
        // Collects the indicators of the last row fetched. It reads columnList at each call, so it
        // can be used again after the next Query has put another list there.
        std::vector<int32_t> found;
        auto* list = static_cast<ItemList*>(m_request->columnList);
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
            found.push_back(*static_cast<tagDBColumnInfo*>(item)->indicator);
        return found;
    };
    EXPECT_EQ(indicators(), (std::vector<int32_t>{0, 0, 0, kNullIndicator, 0, 0}));
    // The binary value comes out as 0x with two digits a byte, and the char(4) value without the
    // blanks that pad it.
    EXPECT_EQ(Query(L"select 'long'::text, '\\x010a'::bytea, null::text, 'ab'::char(4)"),
              (std::vector<Row>{{L"long", L"0x010a", L"NULL", L"ab"}}));
    EXPECT_EQ(indicators(), (std::vector<int32_t>{0, 0, kNullIndicator, 0}));
    // A long text's length is its characters and a terminator (the client library gives it 16,384 characters).
    const auto* text = static_cast<tagDBColumnInfo*>(shr_ListFirst(static_cast<ItemList*>(m_request->columnList)));
    // Compared as one tuple so that a failure prints the three fields together. The length 16385
    // is the 16,384 characters and one for the terminator.
    EXPECT_EQ(std::make_tuple(text->runtimeType, text->typeCode, text->length),
              std::make_tuple(rt::Text, type::Text, 16385));
}

// A long text is written into its column's buffer, as many characters as the column's length less one, and a
// binary value (this server's bytea reads as an image) as two hexadecimal digits a byte into twice that many bytes;
// a cut value's indicator is the length. The layer's callers have each value as a block of the heap.
TEST_F(Driver, LongTextsAndBinaryValuesFillTheirColumnsBuffersAndReachTheLayersCallersAsBlocks)
{
    // Trailing blanks are cut at the fetch because of this parameter; without it the first row's
    // text would not be expected to arrive as abc.
    shr_DbSetText(m_request, &m_request->dbParmText, L"TrimSpaces=1");
    Connect();
    ASSERT_EQ(Exec(L"create temp table longs (id int, t text, b bytea)"), 0) << m_request->messageText;
    // Three rows for three cases: values that fit, values longer than their columns take (20,000
    // characters and 40,000 bytes), and nulls. They are read in the order of the id, once from the
    // driver and once through the layer.
    ASSERT_EQ(Exec(L"insert into longs values (1, 'abc  ', '\\x010aff'), "
                   L"(2, repeat('x', 20000), decode(repeat('ab', 40000), 'hex')), (3, null, null)"),
              0)
        << m_request->messageText;
    const wchar_t* select = L"select t, b from longs order by id";
    shr_DbSetText(m_request, &m_request->statementText, select);
    // Sent past the layer, so nobody but the test gives the columns their buffers. What arrives in
    // them is what the driver itself writes.
    ASSERT_EQ(Direct(req::Prepare), 0) << m_request->messageText;
    ASSERT_EQ(Direct(req::DescribeResult, 1), 0) << m_request->messageText;
    auto* list = static_cast<ItemList*>(m_request->columnList);
    ASSERT_EQ(shr_ListCount(list), 2);
    auto* text = static_cast<tagDBColumnInfo*>(shr_ListFirst(list));
    auto* binary = static_cast<tagDBColumnInfo*>(shr_ListNext(list));
    EXPECT_EQ(std::make_tuple(text->runtimeType, text->typeCode, text->length),
              std::make_tuple(rt::Text, type::Text, 16385));
    EXPECT_EQ(std::make_tuple(binary->runtimeType, binary->boundType, binary->typeCode, binary->length),
              std::make_tuple(rt::Blob, 34, type::Image, 32772));
    // The runtime's own buffers, sized by the lengths described.
    std::vector<wchar_t> textRoom(static_cast<size_t>(text->length), L'#');
    // Two characters for each byte of the length. A cut value fills 2 * 32771 = 65542 of the 65544
    // with digits, which leaves room for the zero that ends the text.
    std::vector<char> binaryRoom(static_cast<size_t>(binary->length) * 2, '#');
    int32_t indicators[2] = {};
    // The columns keep these addresses and each fetch writes through them. The vectors and the
    // indicators must stay where they are until the pointers are taken back, so nothing here may
    // resize them.
    text->dataBuffer = textRoom.data();
    text->indicator = &indicators[0];
    binary->dataBuffer = binaryRoom.data();
    binary->indicator = &indicators[1];
    ASSERT_EQ(Direct(req::BindColumns), 0) << m_request->messageText;
    ASSERT_EQ(Direct(req::FetchNext), 0) << m_request->messageText;
    EXPECT_EQ(std::wstring(textRoom.data()), L"abc"); // trailing blanks cut
    // The driver's own form of an image has digits alone, without 0x. The prefix appears in the
    // layer's conversion to text, as the second half of the test shows.
    EXPECT_EQ(std::string(binaryRoom.data()), "010aff");
    EXPECT_EQ(std::make_pair(indicators[0], indicators[1]), std::make_pair(0, 0));
    ASSERT_EQ(Direct(req::FetchNext), 0) << m_request->messageText;
    EXPECT_EQ(std::wstring(textRoom.data()), std::wstring(16384, L'x'));
    // 32771 bytes are kept, one less than the column's length, and each takes two digits. The
    // indicator then holds 32772, the column's length and not the length of the full value, so it
    // tells that the value was cut but not by how much.
    EXPECT_EQ(std::string(binaryRoom.data()).size(), 2u * 32771);
    EXPECT_EQ(std::string(binaryRoom.data(), 4), "abab");
    EXPECT_EQ(std::make_pair(indicators[0], indicators[1]), std::make_pair(16385, 32772));
    // The mark from here has to survive the next fetch. Without it the buffer would still begin
    // with an x of the row before, and a driver that wrote an empty text for a null could pass
    // unnoticed.
    textRoom[0] = L'#';
    ASSERT_EQ(Direct(req::FetchNext), 0) << m_request->messageText;
    EXPECT_EQ(std::make_pair(indicators[0], indicators[1]), std::make_pair(kNullIndicator, kNullIndicator));
    EXPECT_EQ(textRoom[0], L'#'); // a null writes no value
    EXPECT_EQ(Direct(req::FetchNext), error::NoMoreRows);
    // The columns stay in the record after this part. Their pointers are cleared before the next
    // description replaces them, so that the record is not left with addresses of the test's own
    // vectors.
    text->dataBuffer = binary->dataBuffer = nullptr;
    text->indicator = binary->indicator = nullptr;

    // Through the layer: the values in blocks of the heap, the cut ones as far as their columns' lengths.
    shr_DbSetText(m_request, &m_request->statementText, select);
    // The same select once more, now by the layer. It allocates the buffers itself, so the test
    // sets no pointers and finds them filled in after the binding.
    ASSERT_EQ(Run(req::Prepare), 0) << m_request->messageText;
    m_request->argument = 1;
    ASSERT_EQ(Run(req::DescribeResult), 0) << m_request->messageText;
    m_request->argument = 0;
    ASSERT_EQ(Run(req::BindColumns), 0) << m_request->messageText;
    // The describe step made a new list, so the three pointers are taken again. The ones from the
    // first half refer to the description that was replaced.
    list = static_cast<ItemList*>(m_request->columnList);
    text = static_cast<tagDBColumnInfo*>(shr_ListFirst(list));
    binary = static_cast<tagDBColumnInfo*>(shr_ListNext(list));
    // The layer gave the columns their buffers: the driver's scratch pointers stay clear.
    EXPECT_EQ(std::make_pair(text->scratch, binary->scratch),
              std::make_pair(static_cast<void*>(nullptr), static_cast<void*>(nullptr)));
    // The buffer of a long value holds a pointer to a block, not the value: one more step than in
    // the direct half above. The lambda follows it at each call, since the pointer changes from
    // row to row.
    const auto blocks = [&] {
        return std::make_pair(*static_cast<const wchar_t* const*>(text->dataBuffer),
                              *static_cast<const uint8_t* const*>(binary->dataBuffer));
    };
    ASSERT_EQ(Run(req::FetchNext), 0) << m_request->messageText;
    auto [textBlock, binaryBlock] = blocks();
    ASSERT_NE(textBlock, nullptr);
    ASSERT_NE(binaryBlock, nullptr);
    EXPECT_EQ(std::wstring(textBlock), L"abc");
    // The block of three bytes is followed by room for one wide zero, so its size is 5. The number
    // of bytes in a value is the block's size less sizeof(wchar_t), and no length stands in front
    // of them.
    EXPECT_EQ(shr_MemSize(binaryBlock), 3 + sizeof(wchar_t));
    EXPECT_EQ(Fetched(), (Row{L"abc", L"0x010aff"}));
    ASSERT_EQ(Run(req::FetchNext), 0) << m_request->messageText;
    // Takes the pointers anew, as the second row has blocks of its own. Those read for the first
    // row are not used from here on.
    std::tie(textBlock, binaryBlock) = blocks();
    EXPECT_EQ(std::wstring(textBlock), std::wstring(16384, L'x'));
    ASSERT_EQ(shr_MemSize(binaryBlock), 32771 + sizeof(wchar_t));
    // Each byte is checked, so a block of the right size with a gap or with digits left in place
    // of bytes would fail.
    EXPECT_EQ(std::count(binaryBlock, binaryBlock + 32771, uint8_t{0xab}), 32771);
    EXPECT_EQ(std::make_pair(*text->indicator, *binary->indicator), std::make_pair(16385, 32772));
    ASSERT_EQ(Run(req::FetchNext), 0) << m_request->messageText;
    // Both pointers are null, not left on the blocks of the row before. A caller can therefore
    // tell a null from the pointer as well as from the indicator.
    EXPECT_EQ(blocks(), std::make_pair(static_cast<const wchar_t*>(nullptr), static_cast<const uint8_t*>(nullptr)));
    EXPECT_EQ(Fetched(), (Row{L"NULL", L"NULL"}));
    EXPECT_EQ(Run(req::FetchNext), error::NoMoreRows);
}

// Where the data source describes the server's bytes as a variable binary type, the value is hexadecimal text in the
// column's buffer, cut to the length that the type's size gives.
TEST_F(Driver, AVariableBinaryValueIsHexadecimalTextInItsColumnsBuffer)
{
    // The option is added to the server text and reaches the data source with the connect. Without
    // it the same column is described as an image, as in the test above.
    shr_DbSetText(m_request, &m_request->serverName, (std::wstring(kServer) + L";ByteaAsLongVarBinary=0").c_str());
    Connect();
    shr_DbSetText(m_request, &m_request->statementText,
                  L"select '\\x010a'::bytea union all select decode(repeat('ab', 300), 'hex')");
    // Read directly from the driver, with the test's own buffers, because the cut and its
    // indicator are what the driver writes before the layer has touched them.
    ASSERT_EQ(Direct(req::Prepare), 0) << m_request->messageText;
    ASSERT_EQ(Direct(req::DescribeResult, 1), 0) << m_request->messageText;
    auto* column = static_cast<tagDBColumnInfo*>(shr_ListFirst(static_cast<ItemList*>(m_request->columnList)));
    ASSERT_NE(column, nullptr);
    const int32_t size = column->byteLength; // the data source's size of the type
    // The length is worked out from the type's size: 0x takes two characters, each byte two more
    // and the terminator one. A size of 100 would give 203.
    EXPECT_EQ(
        std::make_tuple(column->runtimeType, column->boundType, column->typeCode, column->length, column->lengthInType),
        std::make_tuple(rt::Text, 33, type::VarBinary, size * 2 + 3, 1));
    std::vector<wchar_t> room(static_cast<size_t>(column->length));
    // Starts at a value that is neither 0 nor a length, so that the 0 expected after the first
    // fetch must have been written.
    int32_t indicator = 99;
    column->dataBuffer = room.data();
    column->indicator = &indicator;
    ASSERT_EQ(Direct(req::BindColumns), 0) << m_request->messageText;
    ASSERT_EQ(Direct(req::FetchNext), 0) << m_request->messageText;
    EXPECT_EQ(std::wstring(room.data()), L"0x010a");
    EXPECT_EQ(indicator, 0);
    ASSERT_EQ(Direct(req::FetchNext), 0) << m_request->messageText;
    // The second value has 300 bytes. If the data source gave the type that size or more, nothing
    // would be cut and the rest of the test would prove nothing, so it stops here.
    ASSERT_LT(size, 300);
    std::wstring cut = L"0x";
    for (int32_t i = 0; i < size; ++i)
        cut += L"ab";
    EXPECT_EQ(std::wstring(room.data()), cut);
    // A value that was cut sets the indicator to the column's length, the same as a long text
    // does. The digits kept are those of whole bytes: 0x and then size times ab.
    EXPECT_EQ(indicator, size * 2 + 3);
    EXPECT_EQ(Direct(req::FetchNext), error::NoMoreRows);
    // room and indicator are locals of this test, while the column belongs to the record, which is
    // freed later in TearDown. The pointers go first.
    column->dataBuffer = nullptr;
    column->indicator = nullptr;
}

// A description replaces the one the driver made before, with what was given to its columns: rows read again and
// again on one transaction leave the heap as it was.
TEST_F(Driver, ADescriptionReplacesTheOneBefore)
{
    Connect();
    const std::wstring select = L"select 1, 'a'::text, '\\x01'::bytea, 'b'::varchar(4)";
    const std::vector<Row> rows{{L"1", L"a", L"0x01", L"b"}};
    // Run once before counting, because the first round may allocate things that stay for good.
    // What is measured is whether a further round adds anything.
    EXPECT_EQ(Query(select), rows);
    const size_t settled = shr_HeapBlockCount(m_heap.get());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Query(select), rows);
    // Equal counts mean that each description, its buffers and the converted texts were given
    // back. A block left behind in Query's cycle would show here as 20 more or a multiple of it.
    EXPECT_EQ(shr_HeapBlockCount(m_heap.get()), settled);
}

// One statement is prepared once and executed four times, with the ids 7 to 10. What varies is the
// name: a text, a null, a shorter text and one longer than the first.
TEST_F(Driver, PreparedStatementsTakeTheirParametersByName)
{
    Connect();
    ASSERT_EQ(Exec(L"create temp table people (id int, name varchar(30), born date)"), 0);
    // The parameters are named by their place, counted from 1, and the records in the list are
    // taken in that order.
    shr_DbSetText(m_request, &m_request->statementText, L"insert into people values (@Parm1, @Parm2, @Parm3)");
    ASSERT_EQ(Run(req::PrepareWithParameters), 0) << m_request->messageText;

    // The list holds the parameter records in the order of the names. It belongs to the test,
    // which destroys it after the prepared statement is closed.
    ItemList* parameters = shr_ListCreate(m_request->heap, 0);
    // The records point at these variables and do not contain the values. The test changes a
    // variable and binds again before the next execution.
    int32_t id = 7;
    std::wstring name = L"O'Brien";
    // The date is stored as years since 1900, a month counted from 0 and a day: 80, 11 and 24 are
    // 24 December 1980. The 255 in the place of the hour says that there is no time of day.
    tagDBDateTime born{0, 80, 11, 24, 255, 0, 0, 0};
    tagDBBindParam items[3] = {};
    items[0].value = &id;
    items[0].runtimeType = rt::Long;
    items[1].value = name.data();
    items[1].runtimeType = rt::String;
    items[2].value = &born;
    items[2].runtimeType = rt::Date;
    // The addresses of the array's own elements go into the list. Later changes to items are seen
    // through the list without adding them again, so the array must outlive it.
    for (auto& item : items)
        shr_ListAppend(parameters, &item);
    m_request->data = reinterpret_cast<intptr_t>(parameters);
    ASSERT_EQ(Run(req::BindParameters), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::ExecutePrepared), 0) << m_request->messageText;
    // Again with new values: the statement stays prepared.
    id = 8;
    // The null is told by the indicator alone; the value pointer still refers to the old name, and
    // the stored result shows that it was not used.
    items[1].indicator = kNullIndicator;
    m_request->data = reinterpret_cast<intptr_t>(parameters);
    ASSERT_EQ(Run(req::BindParameters), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::ExecutePrepared), 0) << m_request->messageText;
    // Bound again, the texts and dates go with their new values: a shorter name in the place of the first, then a
    // longer one than that place holds.
    for (const wchar_t* next : {L"Ng", L"Featherstonehaugh"}) {
        ++id;
        // The assignment may move the string's characters to other memory. The pointer in the
        // record is therefore taken again right after it, before the next binding reads it.
        name = next;
        items[1].value = name.data();
        // Put back to 0 because the execution before marked this parameter as null. Left at that,
        // the new names would be stored as nulls.
        items[1].indicator = 0;
        // One year later for each of the two names, so a date kept from an earlier binding would
        // be noticed: the rows are expected to hold 1981 and 1982.
        born.year = static_cast<int16_t>(born.year + 1);
        m_request->data = reinterpret_cast<intptr_t>(parameters);
        ASSERT_EQ(Run(req::BindParameters), 0) << m_request->messageText;
        ASSERT_EQ(Run(req::ExecutePrepared), 0) << m_request->messageText;
    }
    m_request->data = reinterpret_cast<intptr_t>(parameters);
    // The close is given the same list through data, so the list has to exist until then.
    ASSERT_EQ(Run(req::ClosePrepared), 0);
    shr_ListDestroy(parameters);

    const auto rows = Query(L"select id, name, born from people order by id");
    // Four executions, four rows, read in the order of the ids. The apostrophe in the first name
    // needed no doubling, as the name went as a parameter and not as part of the statement.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], L"7");
    EXPECT_EQ(rows[0][1], L"O'Brien");
    EXPECT_EQ(rows[0][2].substr(0, 10), L"1980-12-24");
    EXPECT_EQ(rows[1][1], L"NULL");
    EXPECT_EQ(rows[2][0], L"9");
    EXPECT_EQ(rows[2][1], L"Ng");
    EXPECT_EQ(rows[2][2].substr(0, 10), L"1981-12-24");
    EXPECT_EQ(rows[3][1], L"Featherstonehaugh");
    EXPECT_EQ(rows[3][2].substr(0, 10), L"1982-12-24");
}

// The layer's callers mark parameters "?", as for every driver; each becomes the parameter of its place. A question
// mark in a text, a quoted name or a comment stays.
TEST_F(Driver, QuestionMarkParametersTakeTheirValuesInOrder)
{
    Connect();
    // The column's own name contains a question mark, and so do the text and the comment in the
    // insert. A count of the marks without regard to where they stand would give five parameters,
    // not two.
    ASSERT_EQ(Exec(L"create temp table marks (id int, note varchar(30), \"why?\" varchar(30))"), 0);
    shr_DbSetText(m_request, &m_request->statementText,
                  L"insert into marks (id, note, \"why?\") /* three? */ values (?, 'a?b', ?)");
    ASSERT_EQ(Run(req::PrepareWithParameters), 0) << m_request->messageText;
    // The rewritten statement replaces the caller's in the record. Numbers are given to the real
    // marks alone: the first is @Parm1 and the last @Parm2, although a mark inside the text stands
    // between them.
    EXPECT_STREQ(m_request->statementText,
                 L"insert into marks (id, note, \"why?\") /* three? */ values (@Parm1, 'a?b', @Parm2)");
    ItemList* parameters = shr_ListCreate(m_request->heap, 0);
    int32_t id = 5;
    std::wstring reason = L"because";
    tagDBBindParam items[2] = {};
    // The list follows the order of the real marks, so the number for id comes first and the
    // reason second. The text between them is a constant and has no record.
    items[0].value = &id;
    items[0].runtimeType = rt::Long;
    items[1].value = reason.data();
    items[1].runtimeType = rt::String;
    for (auto& item : items)
        shr_ListAppend(parameters, &item);
    m_request->data = reinterpret_cast<intptr_t>(parameters);
    ASSERT_EQ(Run(req::BindParameters), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::ExecutePrepared), 0) << m_request->messageText;
    m_request->data = reinterpret_cast<intptr_t>(parameters);
    ASSERT_EQ(Run(req::ClosePrepared), 0);
    shr_ListDestroy(parameters);
    EXPECT_EQ(Query(L"select id, note, \"why?\" from marks"), (std::vector<Row>{{L"5", L"a?b", L"because"}}));
}

// An update that compares the row's timestamp with the one it read writes a new one, which request 99 answers once;
// compared with the old one again, the row is refused.
TEST_F(Driver, AnUpdateOfTheTimestampReadAnswersTheRowsNewTimestamp)
{
    Connect();
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    // A table of an earlier run may still be there. The result is not checked, since its absence
    // is fine as well.
    Exec(L"drop table if exists stamped");
    ASSERT_EQ(Exec(L"create table stamped (id int, note text, \"timestamp\" kzcompat.\"timestamp\" default "
                   L"kzcompat.next_timestamp())"),
              0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into stamped (id, note) values (1, 'a')"), 0) << m_request->messageText;
    // Reads the row's present timestamp and writes it as 0x with digits, the form in which it goes
    // into the tsequal condition. It runs a query, so it cannot be used while another statement's
    // rows are wanted.
    const auto stamp = [&] { return L"0x" + Query(L"select encode(\"timestamp\", 'hex') from stamped")[0][0]; };
    const std::wstring read = stamp();
    // 0x and sixteen digits, so eight bytes. A shorter text would mean that the default had not
    // filled the column.
    ASSERT_EQ(read.size(), 18u) << ToUtf8(read);

    // The timestamp is part of the statement's text and not a parameter. That is why running the
    // prepared statement again compares with the old value, which the second execution depends on.
    const std::wstring update = L"update stamped set note = 'b' where id = 1 and tsequal(timestamp, " + read + L")";
    shr_DbSetText(m_request, &m_request->statementText, update.c_str());
    ASSERT_EQ(Run(req::PrepareWithParameters), 0) << m_request->messageText;
    // The statement has no parameters, yet it goes through the same two steps, bind and execute.
    // An empty list says that there are none.
    ItemList* none = shr_ListCreate(m_request->heap, 0);
    m_request->data = reinterpret_cast<intptr_t>(none);
    ASSERT_EQ(Run(req::BindParameters), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::ExecutePrepared), 0) << m_request->messageText;
    // The field is cleared by hand so that the value after the next request is surely that
    // request's answer. The same is done before each later question.
    m_request->result = 0;
    ASSERT_EQ(Run(req::LastTimestamp), 0);
    ASSERT_NE(m_request->result, 0);
    // Copied at once into a string of the test's own, as the pointer is the driver's and further
    // requests follow.
    const std::wstring answered = reinterpret_cast<const wchar_t*>(m_request->result);
    EXPECT_NE(answered, read);
    // Answered once.
    m_request->result = 0;
    Run(req::LastTimestamp);
    EXPECT_EQ(m_request->result, 0);

    // The same update again holds the timestamp it read before: the row has another one now.
    EXPECT_NE(Run(req::ExecutePrepared), 0);
    // The refusal comes with words about the reason and not just with a code; a row that was
    // simply not found would be a different case for the caller.
    EXPECT_NE(std::wstring(m_request->messageText).find(L"changed since it was read"), std::wstring::npos)
        << ToUtf8(m_request->messageText);
    m_request->result = 0;
    Run(req::LastTimestamp);
    // A refused update wrote no row, so there is no new timestamp to answer. Had the first one
    // been kept, a caller could take it for the result of the second.
    EXPECT_EQ(m_request->result, 0);
    Run(req::ClosePrepared);
    // The record would otherwise go on pointing at the list that is destroyed in the next line.
    // The statement was closed before that, while the list was still there.
    m_request->data = 0;
    shr_ListDestroy(none);
    // The timestamp answered after the first execution is still the row's. The refused one in
    // between changed neither the timestamp nor the note.
    EXPECT_EQ(answered, stamp());
    EXPECT_EQ(Query(L"select note from stamped"), (std::vector<Row>{{L"b"}}));

    // Run with its parameters in one go, the same.
    const std::wstring now = stamp();
    // Built with the timestamp that the row has now; the one read at the start would be refused
    // again. The converted string is a temporary and is handed to shr_DbSetText within the same
    // statement.
    shr_DbSetText(m_request, &m_request->statementText,
                  (L"update stamped set note = 'c' where id = 1 and tsequal(timestamp, " + now + L")").c_str());
    none = shr_ListCreate(m_request->heap, 0);
    m_request->data = reinterpret_cast<intptr_t>(none);
    // StatementByCursor prepares, binds and runs in a single request, with the parameter list in
    // data. The timestamp is answered after it by the same request as before.
    ASSERT_EQ(Run(req::StatementByCursor), 0) << m_request->messageText;
    m_request->result = 0;
    Run(req::LastTimestamp);
    ASSERT_NE(m_request->result, 0);
    const std::wstring again = reinterpret_cast<const wchar_t*>(m_request->result);
    EXPECT_EQ(again, stamp());
    EXPECT_NE(again, now);
    Exec(L"drop table stamped");
}

TEST_F(Driver, AServerFailureIsTheRequestsError)
{
    Connect();
    EXPECT_NE(Exec(L"select * from no_such_table"), 0);
    EXPECT_EQ(m_request->outcomeCode, outcome::Error);
    // The server's own text is passed on, so the name of the missing table can be found in it. The
    // exact wording is not compared, as it is the server's.
    EXPECT_NE(std::wstring(m_request->messageText).find(L"no_such_table"), std::wstring::npos)
        << m_request->messageText;
    // The next request starts clean.
    EXPECT_EQ(Exec(L"select 1"), 0) << m_request->messageText;
    // The select before it left its row pending. The cancel gives it up, so the test ends without
    // an open statement.
    EXPECT_EQ(Run(req::Cancel), 0);
}

TEST_F(Driver, BlobsRoundTripWhole)
{
    Connect();
    ASSERT_EQ(Exec(L"create temp table pics (id int, picture bytea, note text)"), 0);
    ASSERT_EQ(Exec(L"insert into pics values (1, null, null), (2, null, null)"), 0);
    // One mebibyte after the four bytes of the length. That is well above the 32,772 bytes of a
    // described image column, so the value has to travel another way than through a column's
    // buffer.
    std::vector<uint8_t> block(sizeof(int32_t) + (1 << 20));
    const int32_t length = 1 << 20;
    std::memcpy(block.data(), &length, sizeof length);
    // i * 13 alone would repeat every 256 bytes, and a piece written twice or out of place could
    // look right. The second term shifts the pattern by one every 1000 bytes.
    for (int32_t i = 0; i < length; ++i)
        block[sizeof length + static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13 + i / 1000);
    // A blob request finds its parts in separate fields: the value's block in data, the table in
    // data2, the column in outputText and the clause that picks the row in statementText. They
    // stay set for the read that follows.
    m_request->data = reinterpret_cast<intptr_t>(block.data());
    m_request->data2 = const_cast<wchar_t*>(L"pics");
    shr_DbSetText(m_request, &m_request->outputText, L"picture");
    shr_DbSetText(m_request, &m_request->statementText, L"from pics where id = 1");
    ASSERT_EQ(Run(req::WriteBlob), 0) << m_request->messageText;

    // An image value is read onto the blob heap.
    Heap* blobs = shr_HeapCreate(L"blob values");
    // data3 carries the heap that is to receive the value. The block then belongs to that heap and
    // goes when the heap is destroyed, which is why the test does not free it by itself.
    m_request->data3 = reinterpret_cast<intptr_t>(blobs);
    ASSERT_EQ(Run(req::ReadBlob), 0) << m_request->messageText;
    const auto* read = reinterpret_cast<const uint8_t*>(m_request->result);
    ASSERT_NE(read, nullptr);
    // One block for the whole value: pieces collected on the way must not stay on the caller's
    // heap.
    EXPECT_EQ(shr_HeapBlockCount(blobs), 1u);
    int32_t readLength = 0;
    std::memcpy(&readLength, read, sizeof readLength);
    ASSERT_EQ(readLength, length);
    // The length was checked just before this line with an ASSERT, so the comparison cannot run
    // past the block that was read.
    EXPECT_EQ(std::memcmp(read + sizeof readLength, block.data() + sizeof length, static_cast<size_t>(length)), 0);
    // The heap is taken out of the record before it is destroyed, as the next read would otherwise
    // put its value on a heap that is gone. The pointer read ends with the heap too.
    m_request->data3 = 0;
    shr_HeapDestroy(blobs);

    // The other row was not touched, and a null reads as no block.
    shr_DbSetText(m_request, &m_request->statementText, L"from pics where id = 2");
    ASSERT_EQ(Run(req::ReadBlob), 0) << m_request->messageText;
    // The result is 0 and the request still succeeds. Callers have to tell a null by the missing
    // block and not by an error.
    EXPECT_EQ(m_request->result, 0);

    // Texts travel as UTF-16, without a byte-order mark.
    std::vector<uint8_t> text = TextBlock(L"\xfeffNotiz: Größe");
    m_request->data = reinterpret_cast<intptr_t>(text.data());
    shr_DbSetText(m_request, &m_request->outputText, L"note");
    ASSERT_EQ(Run(req::WriteBlob), 0) << m_request->messageText;
    // The mark was the first character of the block and is missing from the stored text, while the
    // letters outside ASCII are whole.
    EXPECT_EQ(Query(L"select note from pics where id = 2"), (std::vector<Row>{{L"Notiz: Größe"}}));
    EXPECT_EQ(m_request->connection->rowCount, 1);
    // An empty text is no value, as a null one is.
    ASSERT_EQ(Exec(L"update pics set note = '' where id = 1"), 0);
    shr_DbSetText(m_request, &m_request->statementText, L"from pics where id = 1");
    ASSERT_EQ(Run(req::ReadBlob), 0) << m_request->messageText;
    EXPECT_EQ(m_request->result, 0);
    // The note of the first row is set back to null, so that the next part can see whether the
    // refused write touched it.
    ASSERT_EQ(Exec(L"update pics set note = null where id = 1"), 0);

    // A clause that selects more than one row writes none; one that selects none writes nothing and says nothing.
    shr_DbSetText(m_request, &m_request->statementText, L"FROM pics WHERE id > 0");
    EXPECT_EQ(Run(req::WriteBlob), error::Failed);
    // The driver finds out how many rows the clause selects before it writes, and names the number
    // in its message. Both rows keep their notes, as the query below shows.
    EXPECT_NE(std::wstring(m_request->messageText).find(L"2 rows"), std::wstring::npos) << m_request->messageText;
    // The clause in the record is itself changed: FROM and WHERE, given in capitals, stand in
    // small letters afterwards. A caller that needs its own spelling has to keep a copy.
    EXPECT_EQ(std::wstring(m_request->statementText), L"from pics where id > 0");
    EXPECT_EQ(Query(L"select id, note from pics order by id"),
              (std::vector<Row>{{L"1", L"NULL"}, {L"2", L"Notiz: Größe"}}));
    shr_DbSetText(m_request, &m_request->statementText, L"from pics where id = 3");
    EXPECT_EQ(Run(req::WriteBlob), 0) << m_request->messageText;
}

// With BinTxtBlob on a text travels as the bytes of the client's character set, both ways.
TEST_F(Driver, WithBinaryTextBlobsATextIsReadAndWrittenAsItsBytes)
{
    // Read at the connect, so it has to be set before. The next check looks at the record first,
    // because without the option the comparisons below would test the ordinary path.
    shr_DbSetText(m_request, &m_request->dbParmText, L"BinTxtBlob=1");
    Connect();
    ASSERT_EQ(m_request->connection->binTxtBlob, 1);
    ASSERT_EQ(Exec(L"create temp table byte_notes (id int, note text)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into byte_notes values (1, null), (2, 'Größe')"), 0);
    // The expected bytes depend on the character set of the connection: in UTF-8 the last letter
    // takes two bytes and the text four, in the other set one byte and three. The length in the
    // block counts these bytes.
    const std::string narrow = m_request->connection->utf8 ? ToUtf8(L"Maß") : std::string("Ma\xdf");
    std::vector<uint8_t> block(sizeof(int32_t) + narrow.size());
    const auto length = static_cast<int32_t>(narrow.size());
    std::memcpy(block.data(), &length, sizeof length);
    std::memcpy(block.data() + sizeof length, narrow.data(), narrow.size());
    // The same fields as for other blobs. Only the meaning of the block changes: it holds narrow
    // bytes here, which have to be read in the client's character set and not as UTF-16.
    m_request->data = reinterpret_cast<intptr_t>(block.data());
    m_request->data2 = const_cast<wchar_t*>(L"byte_notes");
    shr_DbSetText(m_request, &m_request->outputText, L"note");
    shr_DbSetText(m_request, &m_request->statementText, L"from byte_notes where id = 1");
    ASSERT_EQ(Run(req::WriteBlob), 0) << m_request->messageText;
    EXPECT_EQ(Query(L"select note from byte_notes where id = 1"), (std::vector<Row>{{L"Maß"}}));
    shr_DbSetText(m_request, &m_request->statementText, L"from byte_notes where id = 2");
    ASSERT_EQ(Run(req::ReadBlob), 0) << m_request->messageText;
    const auto* read = reinterpret_cast<const uint8_t*>(m_request->result);
    ASSERT_NE(read, nullptr);
    int32_t readLength = 0;
    std::memcpy(&readLength, read, sizeof readLength);
    // The narrow literal is split in two because a hexadecimal escape takes all the hexadecimal
    // digits that follow it. Written in one piece, the final e would be read as part of the
    // number.
    const std::string expected = m_request->connection->utf8 ? ToUtf8(L"Größe")
                                                             : std::string("Gr\xf6\xdf"
                                                                           "e");
    // The text is built with the length from the block, since nothing says that a zero follows the
    // bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read + sizeof readLength), static_cast<size_t>(readLength)),
              expected);
    // No blob heap was given in data3, and the block is freed on the request's heap. Compare the
    // test above, where the heap of its own takes the value along.
    shr_MemFree(m_request->heap, const_cast<uint8_t*>(read));
    m_request->result = 0;
    m_request->data = 0;
    m_request->data2 = nullptr;
}

TEST_F(Driver, ShortBinaryValuesAreWrittenAsLiterals)
{
    // A data source that describes the server's bytes as binary values, not as long ones.
    shr_DbSetText(m_request, &m_request->serverName, (std::wstring(kServer) + L";ByteaAsLongVarBinary=0").c_str());
    // The connect uses the extended server text set just before it. The option decides how the
    // column is described, and with that whether the value is written as a long one or as a
    // literal in an update.
    Connect();
    ASSERT_EQ(Exec(L"create temp table marks (id int, mark bytea)"), 0);
    ASSERT_EQ(Exec(L"insert into marks values (1, null), (2, null)"), 0);
    m_request->data2 = const_cast<wchar_t*>(L"marks");
    shr_DbSetText(m_request, &m_request->outputText, L"mark");
    shr_DbSetText(m_request, &m_request->statementText, L"from marks where id = 1");
    // Makes a value block of the given size with a pattern in it: byte i is i * 7 + 1, cut to
    // eight bits. The last byte of 255 is 254 * 7 + 1 = 1779, which leaves 243.
    const auto block = [](size_t size) {
        std::vector<uint8_t> bytes(sizeof(int32_t) + size);
        const auto length = static_cast<int32_t>(size);
        std::memcpy(bytes.data(), &length, sizeof length);
        for (size_t i = 0; i < size; ++i)
            bytes[sizeof length + i] = static_cast<uint8_t>(i * 7 + 1);
        return bytes;
    };
    // 255 bytes are taken whole; the 300 further down are refused. The two sizes lie on either
    // side of what can be written as a literal.
    std::vector<uint8_t> small = block(255);
    m_request->data = reinterpret_cast<intptr_t>(small.data());
    ASSERT_EQ(Run(req::WriteBlob), 0) << m_request->messageText;
    EXPECT_EQ(m_request->connection->rowCount, 1);
    // The length and the last byte are asked from the server. A value that lost its end or gained
    // a byte would fail one of the two.
    EXPECT_EQ(Query(L"select length(mark), get_byte(mark, 254) from marks where id = 1"),
              (std::vector<Row>{{L"255", std::to_wstring(static_cast<uint8_t>(254 * 7 + 1))}}));
    // Read back, a binary value is the caller's on the request's heap, not on the blob heap.
    Heap* blobs = shr_HeapCreate(L"blob values");
    // The heap is offered on purpose and is expected to stay empty. A caller therefore cannot rely
    // on data3 for a short binary value and frees the block on the request's heap, as is done
    // below.
    m_request->data3 = reinterpret_cast<intptr_t>(blobs);
    shr_DbSetText(m_request, &m_request->statementText, L"from marks where id = 1");
    ASSERT_EQ(Run(req::ReadBlob), 0) << m_request->messageText;
    ASSERT_NE(m_request->result, 0);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(m_request->result), 255);
    EXPECT_EQ(shr_HeapBlockCount(blobs), 0u);
    shr_MemFree(m_request->heap, reinterpret_cast<void*>(m_request->result));
    m_request->data3 = 0;
    shr_HeapDestroy(blobs);

    // A clause without a row runs the update all the same, which changes nothing and counts no row.
    shr_DbSetText(m_request, &m_request->statementText, L"from marks where id = 3");
    m_request->data = reinterpret_cast<intptr_t>(small.data());
    EXPECT_EQ(Run(req::WriteBlob), 0) << m_request->messageText;
    // The count tells that no row was changed, as the request itself reports success. A caller
    // that needs to know whether its row was there has to look at rowCount.
    EXPECT_EQ(m_request->connection->rowCount, 0);

    std::vector<uint8_t> large = block(300);
    m_request->data = reinterpret_cast<intptr_t>(large.data());
    shr_DbSetText(m_request, &m_request->statementText, L"from marks where id = 2");
    // The refusal comes before any update: the count below still finds a single row with a value,
    // the one written at first.
    EXPECT_EQ(Run(req::WriteBlob), error::Failed);
    EXPECT_STREQ(m_request->messageText, L"Binary value too long; must be under 255 bytes.");
    // The second row was null at the start, and a value cut to the limit would have made the count
    // 2.
    EXPECT_EQ(Query(L"select count(*) from marks where mark is not null"), (std::vector<Row>{{L"1"}}));
}

TEST_F(Driver, PendingRowsLetOnlyFetchAndCancelThrough)
{
    Connect();
    shr_DbSetText(m_request, &m_request->statementText, L"select generate_series(1, 3)");
    // Set once for the prepare, the description and the binding, as Run leaves the argument as it
    // is.
    m_request->argument = 1;
    ASSERT_EQ(Run(req::Prepare), 0);
    ASSERT_EQ(Run(req::DescribeResult), 0);
    ASSERT_EQ(Run(req::BindColumns), 0);
    // One of three rows is read, which leaves the record in the state of pending rows. The
    // requests after it are judged by that state.
    ASSERT_EQ(Run(req::FetchNext), 0);
    EXPECT_EQ(m_request->pendingState, pending::Rows);
    // Kept to show that a refused request leaves the outcome of the last real one alone. A caller
    // can still ask how its fetch went after a commit that was not let through.
    const int32_t outcomeBefore = m_request->outcomeCode;
    EXPECT_EQ(Run(req::Commit), error::Failed);
    EXPECT_STREQ(m_request->messageText, L"Only the cancel command is allowed when the rows are pending.");
    EXPECT_EQ(m_request->outcomeCode, outcomeBefore);
    // The refusal did no harm to the open result: the second row can still be fetched.
    EXPECT_EQ(Run(req::FetchNext), 0);
    EXPECT_EQ(Run(req::Cancel), 0);
    EXPECT_EQ(m_request->pendingState, pending::None);
    // The same commit that was refused above goes through now, which shows that the cancel and not
    // the request made the difference.
    EXPECT_EQ(Run(req::Commit), 0) << m_request->messageText;
}

// The entry's own rules, before and after any operation: the pending state lets through only what it allows, the
// previous outcome stays readable where the request says so, and the error code becomes the runtime's SQL code.
TEST_F(Driver, TheEntryGuardsThePendingStateAndGivesTheSqlCode)
{
    // No connect is made in this test, so the library is loaded here. The record has no connection
    // throughout, and what is seen is the entry's own doing and not a server's answer.
    HMODULE driver = LoadLibraryW(L"kzqvj170.dll");
    ASSERT_NE(driver, nullptr);
    const auto route = reinterpret_cast<int(WINAPI*)(tagDBRequest*)>(GetProcAddress(driver, "KZ_DB_Rout"));
    ASSERT_NE(route, nullptr);
    // A null record is answered with 0 and not followed.
    EXPECT_EQ(route(nullptr), 0);
    // Puts known values in the record before the call: 7 as the result, 100 as the outcome and a
    // message text. A field that still holds its value afterwards was left alone, and one that
    // changed was written by the entry.
    const auto call = [&](int code, int32_t state, int32_t errorBefore) {
        m_request->requestCode = code;
        m_request->pendingState = state;
        m_request->errorCode = errorBefore;
        m_request->result = 7;
        m_request->outcomeCode = 100;
        CopyText(m_request->messageText, L"before");
        // The entry returns 0 for failing requests too. Errors are told through the record, so the
        // callers of this lambda look at errorCode.
        EXPECT_EQ(route(m_request), 0);
    };
    // The first three fields are what the record holds before the call, the others what it must
    // hold after it.
    struct Case {
        int code;
        int32_t state;
        int32_t errorBefore;
        int32_t errorCode;
        const wchar_t* message;
        intptr_t result;
        int32_t outcome;
    };
    // A refused commit shows how to read a row: the error becomes Failed, the result goes from 7
    // to 0 and the outcome keeps its 100. Where the result is still 7 and the message still reads
    // before, the request left the record's answers alone.
    const Case cases[] = {
        // Rows pending: fetch and cancel pass, the rest is refused and the previous SQL code stays.
        {req::Commit, pending::Rows, 0, error::Failed, L"Only the cancel command is allowed when the rows are pending.",
         0, 100},
        {req::Cancel, pending::Rows, 0, 0, L"", 0, 0},
        // A response pending: only the cancel passes.
        {req::FetchSelectBuffer, pending::Response, 0, error::Failed,
         L"Only the cancel command is allowed when the response from the server is pending.", 0, 100},
        {req::Cancel, pending::Response, 0, 0, L"", 0, 0},
        // A cancelled command: nothing is routed, though the outcome of the last request is cleared.
        {req::Commit, pending::Cancelled, 5, 0, L"", 0, 100},
        // The trace request and the one that is not routed keep what the last request left.
        {req::Trace, pending::None, error::NoMoreRows, error::NoMoreRows, L"before", 7, 100},
        {req::NotRouted, pending::None, error::NoMoreResults, error::NoMoreResults, L"before", 7, 100},
        {req::NotRouted, pending::None, error::Failed, error::Failed, L"before", 7, -1},
        // A code that nothing knows does nothing and succeeds.
        {380, pending::None, 5, 0, L"", 0, 0},
    };
    for (const Case& c : cases) {
        // Several cases share a request code and differ in the pending state, so a failure names
        // both.
        SCOPED_TRACE(testing::Message() << "request " << c.code << ", pending " << c.state);
        call(c.code, c.state, c.errorBefore);
        EXPECT_EQ(m_request->errorCode, c.errorCode);
        EXPECT_STREQ(m_request->messageText, c.message);
        EXPECT_EQ(m_request->result, c.result);
        EXPECT_EQ(m_request->outcomeCode, c.outcome);
    }
    // The last state set by the loop is taken back, so that the request below is judged as one
    // with nothing pending.
    m_request->pendingState = pending::None;
    // The catalog owner without a connection record.
    call(req::CatalogOwner, pending::None, 0);
    // The owner is normally read from the connection record, whose default is dbo as well. Without
    // a record the same name is answered, not a null.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(m_request->result), L"dbo");
    // Balances the LoadLibraryW at the start of the test.
    FreeLibrary(driver);
}

// Requests that the driver answers from its own tables or by arithmetic. Their results come back
// as pointers or are written into memory that the caller hands over in data.
TEST_F(Driver, ConstantAnswersAndLiterals)
{
    Connect();
    EXPECT_EQ(Run(req::CatalogOwner), 0);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(m_request->result), L"dbo");
    // The fields in order are microseconds, years since 1900, a month counted from 0, the day,
    // then hour, minute and second. 120000, 124, 2 and 5 make the date 3-5-2024 with .120 as the
    // fraction.
    tagDBDateTime when{120000, 124, 2, 5, 7, 8, 9, 0};
    m_request->data = reinterpret_cast<intptr_t>(&when);
    ASSERT_EQ(Run(req::DateTimeLiteral), 0);
    // Month, day and hour are written without leading zeros, while the fraction has three digits.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(m_request->result), L"'3-5-2024 7:8:9.120'");
    // The words are filled beforehand with values that the driver does not answer. The 7 and the 8
    // are still there afterwards, so those two words are the caller's own and the driver leaves
    // them alone.
    uint16_t capabilities[kCapabilityWords] = {9, 9, 9, 9, 9, 9, 7, 8, 9, 9, 9, 9};
    m_request->data = reinterpret_cast<intptr_t>(capabilities);
    ASSERT_EQ(Run(req::Capabilities), 0);
    const uint16_t expected[kCapabilityWords] = {0, 0, 0, 1, 1, 1, 7, 8, 32767, 0, 4, 4};
    // The whole array is compared in one go, the untouched words included.
    EXPECT_EQ(std::memcmp(capabilities, expected, sizeof expected), 0);
}

// The fetch requests without a statement, a description that keeps no command, the end of one of two result sets,
// and the literal and text copies that the fetch offers.
TEST_F(Driver, FetchingAnswersEachRequestsMissingStatementAndTheEndOfEachResultSet)
{
    Connect();
    // The driver ends this message with the name of the function that lacked its command. The
    // names in the loop below complete it.
    const std::wstring missing = L"No CS_Command pointer passed to function: ";
    for (const auto& [code, errorCode, name] :
         {std::tuple{req::DescribeResult, 999, L"DESCRIBE"}, std::tuple{req::FetchNext, 1, L"FETCHNEXT"},
          std::tuple{req::SelectInfo, 999, L"GETSELINFO"}, std::tuple{req::BindSelectBuffer, 999, L"BINDSELBUFFER"},
          std::tuple{req::FetchSelectBuffer, 1, L"RTFETCHNEXT"}}) {
        // The requests that describe or bind answer 999 and the two fetches 1, so a caller that
        // loops until a fetch does not give 0 simply ends. Both kinds carry the message.
        EXPECT_EQ(Run(code), errorCode) << name;
        EXPECT_EQ(m_request->messageText, missing + name);
    }
    // Described only: one integer column, the command dropped and the describing option off.
    shr_DbSetText(m_request, &m_request->statementText, L"select 1");
    // 0 asks for the description alone. That is the difference from Query, which passes 1 at this
    // step to go on and fetch.
    m_request->argument = 0;
    ASSERT_EQ(Run(req::Prepare), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::DescribeResult), 0) << m_request->messageText;
    auto* columns = static_cast<ItemList*>(m_request->columnList);
    // The column can still be read although its command is gone: the description is kept in the
    // record, apart from the statement.
    ASSERT_EQ(shr_ListCount(columns), 1);
    const auto* column = static_cast<tagDBColumnInfo*>(shr_ListFirst(columns));
    EXPECT_EQ(std::make_tuple(column->runtimeType, column->typeCode, column->columnNumber), std::make_tuple(5, 9, 1));
    // With the command gone there is nothing to cancel, and the next statement can be prepared at
    // once, as happens below.
    EXPECT_EQ(m_request->connection->pendingCommand, nullptr);
    EXPECT_EQ(m_request->connection->rowCountSet, 0);
    // The end of the first of two result sets leaves the second current, with more pending.
    shr_DbSetText(m_request, &m_request->statementText, L"select 1 union all select 2; select 'x'::varchar(3)");
    // The text holds two selects with different columns, so the description of the first does not
    // fit the second.
    ASSERT_EQ(Run(req::Prepare), 0) << m_request->messageText;
    m_request->argument = 1;
    ASSERT_EQ(Run(req::DescribeResult), 0) << m_request->messageText;
    m_request->argument = 0;
    ASSERT_EQ(Run(req::BindColumns), 0) << m_request->messageText;
    EXPECT_EQ(Run(req::FetchNext), 0);
    EXPECT_EQ(Fetched(), Row{L"1"});
    EXPECT_EQ(Run(req::FetchNext), 0);
    // The third fetch meets the end of the first select, not of the whole batch. The same code is
    // answered as at the very end, so morePending has to be asked to tell the two apart.
    EXPECT_EQ(Run(req::FetchNext), error::NoMoreRows);
    EXPECT_EQ(m_request->connection->morePending, 1);
    EXPECT_NE(m_request->connection->pendingCommand, nullptr);
    m_request->argument = 1;
    // The second result set is described and bound like a new statement, but not prepared again:
    // the command still holds it. Its single column is a text where the first had a number.
    ASSERT_EQ(Run(req::DescribeResult), 0) << m_request->messageText;
    m_request->argument = 0;
    ASSERT_EQ(Run(req::BindColumns), 0) << m_request->messageText;
    EXPECT_EQ(Run(req::FetchNext), 0) << m_request->messageText;
    EXPECT_EQ(Fetched(), Row{L"x"});
    // The end of the second set, after its one row.
    EXPECT_EQ(Run(req::FetchNext), error::NoMoreRows);
    // Date and time literals: a year before 1000 has four digits, and a missing date or time part is left out.
    for (const auto& [when, text] :
         {std::pair{tagDBDateTime{0, static_cast<int16_t>(999 - 1900), 0, 31, 23, 0, 5, 0}, L"'1-31-0999 23:0:5.000'"},
          std::pair{tagDBDateTime{0, 124, 11, 24, 255, 0, 0, 0}, L"'12-24-2024'"},
          std::pair{tagDBDateTime{45000, -32767, 0, 0, 1, 2, 3, 0}, L"'1:2:3.045'"}}) {
        // The loop's variable is const, and the request takes an address that is not, so a copy is
        // used. The three cases: 999 is written as 0999, the hour 255 leaves out the time, and the
        // year -32767 leaves out the date. 45000 microseconds give .045.
        tagDBDateTime value = when;
        m_request->data = reinterpret_cast<intptr_t>(&value);
        ASSERT_EQ(Run(req::DateTimeLiteral), 0);
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(m_request->result), text);
    }
    // A binary value's text is copied into the caller's buffer, an empty one as "0x00".
    wchar_t buffer[16] = L"?";
    m_request->data = reinterpret_cast<intptr_t>(buffer);
    // An empty text becomes 0x00, so the result can be put into a statement as a binary constant
    // in either case.
    for (const auto& [given, copied] : {std::pair{L"0x0a0b", L"0x0a0b"}, std::pair{L"", L"0x00"}}) {
        shr_DbSetText(m_request, &m_request->statementText, given);
        ASSERT_EQ(Run(req::BinaryText), 0);
        EXPECT_STREQ(buffer, copied);
        // The answer is the caller's own buffer. Nothing is allocated, and there is nothing to
        // free.
        EXPECT_EQ(m_request->result, m_request->data);
    }
    // Refused with the code alone.
    m_request->argument = 1;
    // Two things are refused with 999, an argument of 1 and, below, a buffer that is null. Neither
    // leaves a message, so the caller has nothing to show but the code.
    EXPECT_EQ(Run(req::BinaryText), 999);
    EXPECT_STREQ(m_request->messageText, L"");
    m_request->argument = 0;
    m_request->data = 0;
    EXPECT_EQ(Run(req::BinaryText), 999);
    EXPECT_STREQ(m_request->messageText, L"");
}

// A call whose status is wanted describes the status as its first column once the call's rows are read, and
// delivers it as that column's one row.
TEST_F(Driver, AWantedReturnStatusIsDescribedAndFetchedAsTheFirstColumnAfterTheRows)
{
    Connect();
    // The function has an INOUT parameter and no return value of its own. Its output value becomes
    // the row of the call, and the status comes apart from it.
    ASSERT_EQ(Exec(L"create or replace function fetch_status(inout total int) language plpgsql "
                   L"as $$ begin total := total + 1; end $$"),
              0)
        << m_request->messageText;
    // The name before the equals sign asks for the status. Query reads the output row, 1 + 1 = 2,
    // to its end, and the status is still waiting after that.
    EXPECT_EQ(Query(L"exec @s = fetch_status @total = 1 output"), std::vector<Row>{Row{L"2"}});
    EXPECT_EQ(m_request->connection->hasReturnStatus, 1);
    m_request->argument = 1;
    // The command was kept after its rows ended, so it can be described once more. This time the
    // one column is the status and not the output value.
    ASSERT_EQ(Run(req::DescribeResult), 0) << m_request->messageText;
    auto* columns = static_cast<ItemList*>(m_request->columnList);
    ASSERT_EQ(shr_ListCount(columns), 1);
    const auto* status = static_cast<tagDBColumnInfo*>(shr_ListFirst(columns));
    EXPECT_STREQ(status->name, L"@ReturnValue");
    // The fields that make up the status column are compared together, so a failure shows the
    // whole of it. The name starts with @, which keeps it apart from a table's column.
    EXPECT_EQ(std::make_tuple(status->runtimeType, status->typeCode, status->length, status->columnNumber,
                              status->byteLength, status->nulls, status->computedName, status->constant124,
                              status->constant128),
              std::make_tuple(5, 9, 4, 1, 10, nulls::Allowed, 1, 4, 0));
    m_request->argument = 0;
    ASSERT_EQ(Run(req::BindColumns), 0) << m_request->messageText;
    *static_cast<int32_t*>(status->dataBuffer) = 99; // the status the call answered (0) is written over it
    *status->indicator = -1;
    // The buffer and its indicator were given other values above. The 0 read below can therefore
    // only have been written by this fetch.
    ASSERT_EQ(Run(req::FetchNext), 0) << m_request->messageText;
    EXPECT_EQ(Fetched(), Row{L"0"});
    EXPECT_EQ(m_request->connection->statusDelivered, 1);
    // The status is one row and is delivered once; the next fetch ends the statement and the
    // command is gone. Without a wanted status, that would have happened at the end of the rows.
    EXPECT_EQ(Run(req::FetchNext), error::NoMoreRows);
    EXPECT_EQ(m_request->connection->pendingCommand, nullptr);
    Exec(L"drop function fetch_status");
}

// Turns a list answer into a vector of pointers. The records stay the request's: the vector owns
// nothing, and its pointers are good for as long as the list they came from.
std::vector<tagDBTableInfo*> Tables(intptr_t result)
{
    std::vector<tagDBTableInfo*> tables;
    auto* list = reinterpret_cast<ItemList*>(result);
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        tables.push_back(static_cast<tagDBTableInfo*>(item));
    return tables;
}

// Follows one table with five kinds of columns, and a view with an awkward name, from the list of
// tables to the columns. The expected lengths and codes are those of the dialect's types, not of
// the server's own names for them.
TEST_F(Driver, TheCatalogShowsTablesAndColumnsAsTheServerHasThem)
{
    Connect();
    // The view is dropped before the table, since it selects from it and the server would not let
    // the table go first. The same order is kept at the end of the test.
    Exec(L"drop view if exists \"O'Brien view\"");
    Exec(L"drop table if exists catalog_items");
    // The columns are chosen for their differences: a key, a length, a precision with scale, a
    // long text and a flag. The default on the second one is read back further down.
    ASSERT_EQ(Exec(L"create table catalog_items (id int not null primary key, name varchar(40) default 'none', "
                   L"price numeric(12,3), note text, flag boolean not null)"),
              0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create view \"O'Brien view\" as select id from catalog_items"), 0) << m_request->messageText;

    ASSERT_EQ(Run(req::ListTables), 0) << m_request->messageText;
    tagDBTableInfo* items = nullptr;
    tagDBTableInfo* view = nullptr;
    // The list holds the other tables of the database as well, so the two are looked for by name
    // and their position is not assumed.
    for (tagDBTableInfo* table : Tables(m_request->result)) {
        if (std::wstring(table->name) == L"catalog_items")
            items = table;
        if (std::wstring(table->name) == L"O'Brien view")
            view = table;
    }
    ASSERT_NE(items, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(items->owner, L"public");
    EXPECT_TRUE(view->isView);

    // A name with an apostrophe is looked for, not run.
    shr_DbSetText(m_request, &m_request->statementText, L"O'Brien view");
    ASSERT_EQ(Run(req::ListTablesByName), 0) << m_request->messageText;
    // Exactly one table answers for the name. The apostrophe had to reach the server as a letter:
    // it would otherwise have ended the text in the catalog query.
    ASSERT_EQ(Tables(m_request->result).size(), 1u);

    // Columns takes a table record through data and also writes into it: the number of columns is
    // found in the same record after the call.
    m_request->data = reinterpret_cast<intptr_t>(items);
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    std::vector<tagDBColumnInfo*> columns;
    auto* list = reinterpret_cast<ItemList*>(m_request->result);
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        columns.push_back(static_cast<tagDBColumnInfo*>(item));
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(items->columnCount, 5);
    struct Expected {
        const wchar_t* name;
        int typeCode;
        int runtimeType;
        int length;
        int nullability;
    };
    // The length means different things by type: the characters of a varchar, the precision of a
    // numeric, whose scale is a field of its own, and a fixed largest value for a text.
    const Expected expected[] = {
        {L"id", type::Int, rt::Long, 4, nulls::NotNull},
        {L"name", type::VarChar, rt::String, 40, nulls::Allowed},
        {L"price", type::Numeric, rt::Decimal, 12, nulls::Allowed},
        {L"note", type::Text, rt::Text, 0x7fff, nulls::Allowed},
        {L"flag", type::Bit, rt::Boolean, 1, nulls::NotNull},
    };
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_STREQ(columns[i]->name, expected[i].name);
        EXPECT_EQ(columns[i]->typeCode, expected[i].typeCode) << expected[i].name;
        EXPECT_EQ(columns[i]->runtimeType, expected[i].runtimeType) << expected[i].name;
        EXPECT_EQ(columns[i]->length, expected[i].length) << expected[i].name;
        EXPECT_EQ(columns[i]->nulls, expected[i].nullability) << expected[i].name;
    }
    EXPECT_EQ(columns[2]->scale, 3);
    ASSERT_NE(columns[1]->defaultValue, nullptr);
    // Only the beginning is compared, since the server adds the type to a default when it shows
    // it. The quotes belong to the default, as it is an expression and not a plain text.
    EXPECT_EQ(std::wstring(columns[1]->defaultValue).substr(0, 6), L"'none'");

    // A record with nothing but a name. No id is given, so the table has to be looked up, and that
    // is what is expected to fail.
    tagDBTableInfo missing{};
    CopyText(missing.name, L"no_such_table");
    m_request->data = reinterpret_cast<intptr_t>(&missing);
    shr_DbSetText(m_request, &m_request->statementText, L"no_such_table");
    // A missing table has an error of its own, with the name in the message, and is not answered
    // as a table without columns.
    EXPECT_EQ(Run(req::Columns), error::NotFound);
    EXPECT_STREQ(m_request->messageText, L"Table no_such_table was not found.");
    Exec(L"drop view \"O'Brien view\"");
    Exec(L"drop table catalog_items");
}

// Two checks that the driver makes by its own rules: whether a text can stand as an identifier
// without quotes, and whether a name is one of the product's attribute tables.
TEST_F(Driver, IdentifiersAndAttributeTablesAreKnownWithoutTheServer)
{
    Connect();
    struct Case {
        const wchar_t* text;
        int errorCode;
    };
    // A leading letter or #, then letters, digits, _ and $ are taken. A digit in front, a hyphen
    // and an empty text are not, and the error code is the answer.
    for (const Case& check :
         {Case{L"order_2", 0}, Case{L"#temp$x", 0}, Case{L"2nd", 1}, Case{L"a-b", 1}, Case{L"", 1}}) {
        m_request->data = reinterpret_cast<intptr_t>(check.text);
        EXPECT_EQ(Run(req::CheckIdentifier), check.errorCode) << check.text;
    }
    m_request->data = reinterpret_cast<intptr_t>(L"kzcattbl");
    // The owner is part of the question, so it has to be set beside the name. The two calls differ
    // in its case alone and answer 1 and 0: owners are compared letter by letter.
    shr_DbSetText(m_request, &m_request->ownerName, L"dbo");
    Run(req::IsAttributeTable);
    EXPECT_EQ(m_request->result, 1);
    shr_DbSetText(m_request, &m_request->ownerName, L"DBO");
    Run(req::IsAttributeTable);
    EXPECT_EQ(m_request->result, 0);
}

// The column that the test adds to the product's table is what tells the two possible rules apart:
// belonging to the table, or being one of the columns that the product defines there.
TEST_F(Driver, AnAttributeTablesColumnsAreSystemColumnsOnlyWhenTheyAreItsOwn)
{
    Connect();
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    // A run that stopped early may have left the column, and adding it again would fail. The
    // result is not checked for that reason.
    Exec(L"alter table dbo.kzcatfmt drop column if exists kzf_note");
    ASSERT_EQ(Exec(L"alter table dbo.kzcatfmt add kzf_note int"), 0) << m_request->messageText;
    struct Case {
        const wchar_t* column;
        const wchar_t* table;
        const wchar_t* owner;
        intptr_t answer;
    };
    // Four cases with one difference each: a column of the table's own, the added one, the column
    // of another attribute table, and the owner in capitals. Only the first is a system column.
    for (const Case& check : {Case{L"kzf_frmt", L"kzcatfmt", L"dbo", 1}, Case{L"kzf_note", L"kzcatfmt", L"dbo", 0},
                              Case{L"kzf_frmt", L"kzcatvld", L"dbo", 0}, Case{L"kzf_frmt", L"kzcatfmt", L"DBO", 0}}) {
        m_request->data = reinterpret_cast<intptr_t>(check.column);
        shr_DbSetText(m_request, &m_request->statementText, check.table);
        shr_DbSetText(m_request, &m_request->ownerName, check.owner);
        Run(req::IsAttributeColumn);
        EXPECT_EQ(m_request->result, check.answer) << check.column << L" " << check.table << L" " << check.owner;
    }
    // With the owner cleared, the name given below carries it. A qualified text in statementText
    // is split into owner and table by the request.
    shr_DbSetText(m_request, &m_request->ownerName, nullptr);
    shr_DbSetText(m_request, &m_request->statementText, L"dbo.kzcatfmt");
    ASSERT_EQ(Run(req::ListTablesByName), 0) << m_request->messageText;
    const auto tables = Tables(m_request->result);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0]->isSystem);
    m_request->data = reinterpret_cast<intptr_t>(tables[0]);
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    auto* list = reinterpret_cast<ItemList*>(m_request->result);
    // Counted in the loop's header, so each column passes through it once, whatever the check in
    // the body finds.
    int columns = 0;
    // A column that the product's attribute table does not define is the caller's own.
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list), ++columns) {
        const auto* column = static_cast<tagDBColumnInfo*>(item);
        EXPECT_EQ(column->isSystem, std::wstring(column->name) != L"kzf_note" ? 1 : 0) << column->name;
    }
    // The four columns of the product and the one added here. The count keeps the loop from
    // passing on an empty list.
    EXPECT_EQ(columns, 5);
    Exec(L"alter table dbo.kzcatfmt drop column kzf_note");
}

TEST_F(Driver, TheTypeTableAnswersForTheServersRelease)
{
    // What is asked for, a type code with its sizes in data, and the declaration expected.
    struct Declaration {
        int code;
        intptr_t data;
        const wchar_t* text;
    };
    Connect();
    // The declaration is written into this buffer, which the request reaches through outputText.
    wchar_t buffer[64];
    shr_DbSetText(m_request, &m_request->outputText, nullptr);
    // Where a type has two sizes, the first is in the low sixteen bits and the second above them:
    // 10 | (2 << 16) gives numeric(10,2). A type without a size, such as int, gets no brackets.
    for (const auto& [code, data, text] :
         {Declaration{type::NVarChar, 30, L"nvarchar(30)"},
          Declaration{type::NumericIdentity, 10 | (2 << 16), L"numeric(10,2)"}, Declaration{type::Int, 0, L"int"}}) {
        m_request->argument = code;
        m_request->data = data;
        m_request->outputText = buffer;
        Run(req::TypeDeclaration);
        // outputText normally holds a text set through shr_DbSetText. The local array is taken out
        // right after the request, so that the record does not keep an address that is not its
        // own.
        m_request->outputText = nullptr;
        ASSERT_NE(m_request->result, 0) << code;
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(m_request->result), text);
    }
    m_request->argument = 37; // the timestamp row comes before varbinary
    Run(req::TypeFromNative);
    EXPECT_EQ(m_request->result, type::Timestamp);
    // The rows a server of an older release knows, and all of them without a connection record.
    m_request->connection->typeCount = type_rows::Release12;
    // The same native code is asked twice with different numbers of rows in force. It has a row
    // that only the later release knows, so the first answer is 0 and the second a type.
    m_request->argument = 135;
    Run(req::TypeFromNative);
    EXPECT_EQ(m_request->result, 0);
    // Changed in the record by hand, where a connect would set it from the server's release. The
    // request has to be sent again, as it reads the number at each call.
    m_request->connection->typeCount = type_rows::Release15;
    Run(req::TypeFromNative);
    EXPECT_EQ(m_request->result, type::UniChar);

    ASSERT_EQ(Run(req::DataTypes), 0);
    auto* list = reinterpret_cast<ItemList*>(m_request->result);
    EXPECT_EQ(shr_ListCount(list), 49);
    // Decimal and the counted numeric are told apart by one field: the list says that a caller may
    // give a scale to the first and not to the second.
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
        const auto* entry = static_cast<tagDBTypeEntry*>(item);
        if (entry->typeCode == type::Decimal) {
            EXPECT_EQ(entry->hasScale, 1);
        }
        if (entry->typeCode == type::NumericIdentity) {
            EXPECT_EQ(entry->hasScale, 0);
        }
    }
    m_request->argument = type::BigInt;
    Run(req::RuntimeType);
    // The dialect's type code is turned into the runtime's type for a value in memory: a bigint
    // needs 64 bits.
    EXPECT_EQ(m_request->result, rt::LongLong);
}

// Describes a column for the requests that create or change tables. The record and the copy of its
// name are on the given heap and are not freed one by one in the tests; they go with the heap.
// Length and scale are 0 for types that take none.
tagDBColumnInfo* NewColumn(Heap* heap, const wchar_t* name, int typeCode, int length, int scale, int nullability)
{
    auto* column = static_cast<tagDBColumnInfo*>(shr_MemAlloc(heap, sizeof(tagDBColumnInfo)));
    // The fields that are not set below have to be null or 0, because the driver reads them: a
    // default, an old name or a label left as rubbish would be taken for a value.
    std::memset(column, 0, sizeof *column);
    column->name = shr_StrDup(heap, name);
    column->typeCode = typeCode;
    column->length = length;
    column->scale = scale;
    column->nulls = nullability;
    return column;
}

// One set of tables serves all requests about keys and indexes, each asked through the catalog
// and, where the product has a procedure for it, through that as well. The later parts use column
// lists and ids that the earlier ones read.
TEST_F(Driver, KeysAndIndexesAreReadForTheTablesOwnOwner)
{
    Connect();
    // The leftovers go in the order of their dependence: the lines refer to the orders, so they
    // are dropped first.
    Exec(L"drop schema if exists other_owner cascade");
    Exec(L"drop table if exists key_lines");
    Exec(L"drop table if exists key_orders");
    // A key of two columns, so that the order of the key columns and their places in the table can
    // be checked further on.
    ASSERT_EQ(Exec(L"create table key_orders (region int, number int, placed date, primary key (region, number))"), 0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create table key_lines (id int primary key, region int, number int, note varchar(10), "
                   L"constraint lines_order foreign key (region, number) references key_orders (region, number))"),
              0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create index lines_note on key_lines (note)"), 0);
    // Another owner's table of the same name has no key: asking about ours must not answer for it.
    ASSERT_EQ(Exec(L"create schema other_owner"), 0);
    // The same name under another owner, without a key. A lookup by the name alone could answer
    // for either of them.
    ASSERT_EQ(Exec(L"create table other_owner.key_lines (id int)"), 0);

    tagDBTableInfo lines{};
    CopyText(lines.name, L"key_lines");
    // The record's owner is a pointer that is not const, though nothing in this test writes
    // through it. The literal outlives all requests.
    lines.owner = const_cast<wchar_t*>(L"public");
    tagDBTableInfo others{};
    CopyText(others.name, L"key_lines");
    others.owner = const_cast<wchar_t*>(L"other_owner");

    m_request->data = reinterpret_cast<intptr_t>(&lines);
    ASSERT_EQ(Run(req::HasPrimaryKey), 0) << m_request->messageText;
    EXPECT_EQ(m_request->result, 1);
    m_request->data = reinterpret_cast<intptr_t>(&others);
    ASSERT_EQ(Run(req::HasPrimaryKey), 0) << m_request->messageText;
    EXPECT_EQ(m_request->result, 0);
    // The product's check procedure, where the server has it, answers the same by its return status; both take the
    // names in quotes while identifiers are delimited.
    const int32_t wasDelimited = m_request->connection->delimitIdentifier;
    // Two paths with two ways of writing names, each for both tables. The mask decides the path: 0
    // leaves the question to catalog queries, and the bit of a procedure sends it through that
    // procedure.
    for (const int32_t mask : {0, catalog_proc::PrimaryKeyCheck})
        for (const int32_t delimited : {0, 1}) {
            m_request->connection->catalogProcMask = mask;
            m_request->connection->delimitIdentifier = delimited;
            for (tagDBTableInfo* table : {&lines, &others}) {
                m_request->data = reinterpret_cast<intptr_t>(table);
                ASSERT_EQ(Run(req::HasPrimaryKey), 0) << m_request->messageText;
                // The table that was asked about is known by its address, as the two records have
                // the same name. The printed values tell which path and which form of names
                // failed.
                EXPECT_EQ(m_request->result, table == &lines ? 1 : 0) << ToUtf8(table->owner) << mask << delimited;
            }
        }
    m_request->connection->catalogProcMask = 0;
    m_request->connection->delimitIdentifier = wasDelimited;

    // The tables' columns, as the data layer reads them before their keys.
    const auto readColumns = [&](tagDBTableInfo& table) {
        m_request->data = reinterpret_cast<intptr_t>(&table);
        ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
        // The list read is kept in the table's record, because the key and index requests give
        // their columns as places in it.
        table.columnList = reinterpret_cast<void*>(m_request->result);
    };
    readColumns(lines);
    // The id is filled in by the column request. It is kept here, as the comparison with the
    // referring table comes much later and a lambda further down sets the ids of the records back
    // to 0.
    const int32_t linesId = lines.objectId;

    // The primary key by the table's name and owner, its columns placed in the caller's column list.
    m_request->data = reinterpret_cast<intptr_t>(&lines);
    shr_DbSetText(m_request, &m_request->statementText, L"key_lines");
    shr_DbSetText(m_request, &m_request->ownerName, L"public");
    // In this request outputText carries the caller's column list and not a text, hence the cast.
    // It has to be cleared again afterwards, or a request that takes it for a text would find a
    // list.
    m_request->outputText = static_cast<wchar_t*>(lines.columnList);
    ASSERT_EQ(Run(req::PrimaryKey), 0) << m_request->messageText;
    const auto* key = reinterpret_cast<const tagDBPrimaryKeyInfo*>(m_request->result);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->keyCount, 1);
    // Places are counted from 1: the key column id is the first column of the list.
    EXPECT_EQ(key->columns[0], 1);
    EXPECT_STREQ(key->name, L""); // the record names no constraint
    // The answer points back at the record that was handed in; it is not a copy, so the record
    // must live as long as the key is used.
    EXPECT_EQ(key->table, &lines);
    // A key column that the caller's list lacks is left out.
    ItemList* partial = shr_ListCreate(m_request->heap, 0);
    // A list with one column that is not part of the key. It stands for a caller that has read
    // only some of the table's columns.
    shr_ListAppend(partial, NewColumn(m_request->heap, L"note", type::VarChar, 10, 0, nulls::Allowed));
    m_request->outputText = reinterpret_cast<wchar_t*>(partial);
    ASSERT_EQ(Run(req::PrimaryKey), 0) << m_request->messageText;
    ASSERT_NE(m_request->result, 0);
    // The key is still answered, but with no columns in it. A caller has to look at keyCount and
    // not just at whether there is a record.
    EXPECT_EQ(reinterpret_cast<const tagDBPrimaryKeyInfo*>(m_request->result)->keyCount, 0);
    m_request->outputText = nullptr;

    // The keys' owner is the request's owner, else the connected user.
    m_request->data = reinterpret_cast<intptr_t>(&lines);
    ASSERT_EQ(Run(req::ForeignKeys), 0) << m_request->messageText;
    auto* keys = reinterpret_cast<ItemList*>(m_request->result);
    ASSERT_EQ(shr_ListCount(keys), 1);
    const auto* foreign = static_cast<tagDBForeignKeyInfo*>(shr_ListFirst(keys));
    EXPECT_STREQ(foreign->owner, L"public");
    EXPECT_STREQ(foreign->name, L"lines_order");
    EXPECT_STREQ(foreign->referencedTable, L"key_orders");
    ASSERT_EQ(foreign->keyCount, 2);
    // The columns of the key stand second and third in the table, after id. The referenced
    // columns, in contrast, are given by name, since the other table's list is not at hand.
    EXPECT_EQ(foreign->columns[0], 2);
    EXPECT_EQ(foreign->columns[1], 3);
    EXPECT_STREQ(foreign->referencedColumns[1], L"number");

    m_request->data = reinterpret_cast<intptr_t>(&lines);
    ASSERT_EQ(Run(req::Indexes), 0) << m_request->messageText;
    auto* indexes = reinterpret_cast<ItemList*>(m_request->result);
    ASSERT_EQ(shr_ListCount(indexes), 2);
    // The index of the primary key, with the server's name for it, sorts before the other one.
    // Reading the two by position depends on that order.
    const auto* primary = static_cast<tagDBIndexInfo*>(shr_ListFirst(indexes)); // in name order
    const auto* note = static_cast<tagDBIndexInfo*>(shr_ListNext(indexes));
    EXPECT_STREQ(note->name, L"lines_note");
    EXPECT_EQ(note->columns[0], 4);
    EXPECT_EQ(note->unique, 0);
    // This field holds a letter, Y for the index of the primary key, while unique and
    // constraintOwned hold numbers.
    EXPECT_EQ(primary->primaryKey, L'Y');
    EXPECT_EQ(primary->constraintOwned, 1);
    EXPECT_EQ(note->constraintOwned, 0);
    EXPECT_EQ(note->ascending, 1);

    // A unique index that another table's foreign key uses is not owned by a constraint of this table; a descending
    // index says so.
    ASSERT_EQ(Exec(L"create table key_codes (code int, label text)"), 0);
    ASSERT_EQ(Exec(L"create unique index codes_code on key_codes (code)"), 0);
    ASSERT_EQ(Exec(L"create index codes_label on key_codes (label desc)"), 0);
    // The foreign key refers to a column that has a unique index but no constraint. It ties the
    // index to another table, which must not count as ownership.
    ASSERT_EQ(Exec(L"create table key_uses (code int references key_codes (code))"), 0) << m_request->messageText;
    tagDBTableInfo codes{};
    CopyText(codes.name, L"key_codes");
    codes.owner = const_cast<wchar_t*>(L"public");
    // The columns are read first here too, since the index columns are given as places in this
    // list.
    readColumns(codes);
    m_request->data = reinterpret_cast<intptr_t>(&codes);
    ASSERT_EQ(Run(req::Indexes), 0) << m_request->messageText;
    auto* codeIndexes = reinterpret_cast<ItemList*>(m_request->result);
    ASSERT_EQ(shr_ListCount(codeIndexes), 2);
    // In name order again: the index on code comes before the one on label.
    const auto* byCode = static_cast<tagDBIndexInfo*>(shr_ListFirst(codeIndexes));
    const auto* byLabel = static_cast<tagDBIndexInfo*>(shr_ListNext(codeIndexes));
    EXPECT_STREQ(byCode->name, L"codes_code");
    EXPECT_EQ(byCode->constraintOwned, 0);
    EXPECT_EQ(byCode->unique, 1);
    // 0 for the descending index and, above, 1 for the one made without a word about the order.
    EXPECT_EQ(byLabel->ascending, 0);

    // Where the server has the product's index procedure, the indexes and the first unique key come from it, the
    // same as from the catalog.
    EXPECT_EQ(Query(L"select name from olwsystemprocs.dbo.sysobjects where name like 'sp_kz170%' order by 1"),
              (std::vector<Row>{{L"sp_kz170column"},
                                {L"sp_kz170fktable"},
                                {L"sp_kz170index"},
                                {L"sp_kz170pkcheck"},
                                {L"sp_kz170procdesc"},
                                {L"sp_kz170proclist"},
                                {L"sp_kz170table"},
                                {L"sp_kz170temptab"},
                                {L"sp_kz170text"},
                                {L"sp_kz170triggerlist"}}));
    // Puts everything the index and key requests answer for a table into texts, so that two paths
    // can be compared with one comparison. A line gives name, unique, clustered, number of
    // columns, ownership and primary key, then the places of the columns.
    const auto described = [&](tagDBTableInfo& table) {
        // An id from an earlier request is removed, so that each path has to find the table by
        // itself.
        table.objectId = 0;
        m_request->data = reinterpret_cast<intptr_t>(&table);
        m_request->data3 = 0;
        EXPECT_EQ(Run(req::Indexes), 0) << m_request->messageText;
        // The first text is data3, which the request sets to 1 when it has looked for indexes. It
        // was set to 0 above, so a path that leaves it out would differ in this place.
        std::vector<std::wstring> seen{std::to_wstring(m_request->data3)};
        auto* list = reinterpret_cast<ItemList*>(m_request->result);
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
            const auto* index = static_cast<tagDBIndexInfo*>(item);
            std::wstring text = Format(L"%s u%d c%d k%d o%d p%d:", index->name, index->unique, index->clustered,
                                       index->keyCount, index->constraintOwned, index->primaryKey == L'Y');
            for (int i = 0; i < index->keyCount; ++i)
                text += L" " + std::to_wstring(index->columns[i]);
            seen.push_back(text);
        }
        // The key request goes by name and owner in the texts of the record and not by the table
        // record in data, so both are set here.
        shr_DbSetText(m_request, &m_request->statementText, table.name);
        shr_DbSetText(m_request, &m_request->ownerName, table.owner);
        EXPECT_EQ(Run(req::PrimaryKeyColumns), 0) << m_request->messageText;
        std::wstring key = L"key:";
        // The answer is one block of names, each ended by its zero and the whole by an empty name.
        // The pointer is tested first, as a table without a key may have no block at all; the step
        // is the name's length and one for the zero.
        for (const wchar_t* name = reinterpret_cast<const wchar_t*>(m_request->result); name && *name;
             name += wcslen(name) + 1)
            key += L" " + std::wstring(name);
        seen.push_back(key);
        return seen;
    };
    tagDBTableInfo orders{};
    CopyText(orders.name, L"key_orders");
    orders.owner = const_cast<wchar_t*>(L"public");
    readColumns(orders);
    // Each table is read twice and the second answer is compared with the first. The mask is set
    // back after each round, so that the next table begins with the catalog again.
    for (tagDBTableInfo* table : {&lines, &codes, &orders}) {
        m_request->connection->catalogProcMask = 0;
        const auto fromCatalog = described(*table);
        m_request->connection->catalogProcMask = catalog_proc::Index;
        EXPECT_EQ(described(*table), fromCatalog) << ToUtf8(table->name);
        m_request->connection->catalogProcMask = 0;
    }
    // This table has no primary key, yet its unique index is answered as the key. The request
    // names columns that identify a row, whatever guarantees it.
    EXPECT_EQ(described(codes).back(), L"key: code");
    // An index of two columns is one record of both.
    EXPECT_EQ(described(orders),
              (std::vector<std::wstring>{L"1", L"key_orders_pkey u1 c0 k2 o1 p1: 1 2", L"key: region number"}));
    // The table that refers to the codes goes first, as its foreign key depends on their index.
    Exec(L"drop table key_uses");
    Exec(L"drop table key_codes");

    // A temporary table with a unique index is keyed by its first columns; it has no primary key or foreign keys.
    ASSERT_EQ(Exec(L"create table #key_work (a int null, b int null, c int null)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"create unique index work_c on #key_work (c)"), 0) << m_request->messageText;
    // With no table record the request has the name alone, and the # at its start sends it to the
    // temporary tables.
    m_request->data = 0;
    shr_DbSetText(m_request, &m_request->statementText, L"#key_work");
    shr_DbSetText(m_request, &m_request->ownerName, nullptr);
    ASSERT_EQ(Run(req::PrimaryKeyColumns), 0) << m_request->messageText;
    const auto* block = reinterpret_cast<const wchar_t*>(m_request->result);
    ASSERT_NE(block, nullptr);
    std::vector<std::wstring> workKey;
    for (const wchar_t* name = block; *name; name += wcslen(name) + 1)
        workKey.emplace_back(name);
    // The names are those of the table's columns from the start, not the indexed column c alone.
    EXPECT_EQ(workKey, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    // Its indexes are read through the index statistics, among the session's temporary tables.
    tagDBTableInfo work{};
    CopyText(work.name, L"#key_work");
    m_request->data = reinterpret_cast<intptr_t>(&work);
    // Cleared for the check of data3 below, where 1 means that the request has looked.
    m_request->data3 = 0;
    m_request->connection->catalogProcMask = catalog_proc::Index;
    ASSERT_EQ(Run(req::Indexes), 0) << m_request->messageText;
    m_request->connection->catalogProcMask = 0;
    ASSERT_NE(m_request->result, 0);
    const auto* workIndex = static_cast<tagDBIndexInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(m_request->result)));
    EXPECT_STREQ(workIndex->name, L"work_c");
    EXPECT_EQ(workIndex->unique, 1);
    EXPECT_EQ(workIndex->keyCount, 1);
    EXPECT_EQ(m_request->data3, 1);
    // The number of indexes is written into the caller's record as well, beside the list in the
    // result.
    EXPECT_EQ(work.indexCount, 1);
    m_request->data = 0;
    ASSERT_EQ(Run(req::PrimaryKey), 0);
    // The request succeeds and answers nothing. The same holds for the foreign keys below.
    EXPECT_EQ(m_request->result, 0);
    ASSERT_EQ(Run(req::ForeignKeys), 0);
    EXPECT_EQ(m_request->result, 0);
    Exec(L"drop table #key_work");

    // The tables whose keys refer to the orders.
    shr_DbSetText(m_request, &m_request->statementText, L"key_orders");
    shr_DbSetText(m_request, &m_request->ownerName, L"public");
    ASSERT_EQ(Run(210), 0) << m_request->messageText;
    auto* referring = reinterpret_cast<ItemList*>(m_request->result);
    // One table refers to the orders. Its key has two columns, so a row of the catalog for each
    // would have listed it twice.
    ASSERT_EQ(shr_ListCount(referring), 1);
    const auto* referrer = static_cast<tagDBTableInfo*>(shr_ListFirst(referring));
    EXPECT_STREQ(referrer->name, L"key_lines");
    EXPECT_STREQ(referrer->owner, L"public");
    // The id is the one that the column request gave for the same table much earlier, kept from
    // before the lambda cleared the record.
    EXPECT_EQ(referrer->objectId, linesId);
    // The product's procedure, where the server has it, lists the same.
    m_request->connection->catalogProcMask = catalog_proc::ForeignKeyTable;
    ASSERT_EQ(Run(210), 0) << m_request->messageText;
    referring = reinterpret_cast<ItemList*>(m_request->result);
    ASSERT_EQ(shr_ListCount(referring), 1);
    referrer = static_cast<tagDBTableInfo*>(shr_ListFirst(referring));
    EXPECT_STREQ(referrer->name, L"key_lines");
    EXPECT_STREQ(referrer->owner, L"public");
    EXPECT_EQ(referrer->objectId, linesId);
    m_request->connection->catalogProcMask = 0;
    // The other schema goes with what is in it. Then the lines go before the orders they refer to.
    Exec(L"drop schema other_owner cascade");
    Exec(L"drop table key_lines");
    Exec(L"drop table key_orders");
}

// Follows the attributes of a table through their life: written, written again, read with the
// columns, read by name, logged without being written, and deleted. The fonts show which of two
// writes was kept.
TEST_F(Driver, AttributesAreKeptInTheProductsTablesAndReadBack)
{
    Connect();
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText; // again: nothing to do
    // The tables of formats and edit styles come with rows of their own. Their counts after a
    // second call show that these rows were not put in twice.
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcatfmt"), (std::vector<Row>{{L"20"}}));
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcatedt"), (std::vector<Row>{{L"21"}}));

    Exec(L"drop table if exists labelled");
    ASSERT_EQ(Exec(L"create table labelled (id int, name varchar(20))"), 0);
    tagDBTableInfo table{};
    CopyText(table.name, L"labelled");
    table.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&table);
    // 0 asks for the columns without their attributes. Further down the same request with 1 brings
    // the labels and widths along.
    m_request->argument = 0;
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    auto* columns = reinterpret_cast<ItemList*>(m_request->result);
    table.columnList = columns;
    // The last column in the list is name, the second of the table. Changing its record changes
    // what is written, since the list in the table refers to it.
    auto* name = static_cast<tagDBColumnInfo*>(shr_ListLast(columns));
    name->label = shr_StrDup(m_request->heap, L"O'Brien");
    name->width = 120;
    table.comment = const_cast<wchar_t*>(L"Who's who");
    CopyText(table.dataFont.lfFaceName, L"Arial");
    table.dataFont.lfWeight = 700;

    ItemList* written = shr_ListCreate(m_request->heap, 0);
    // The attribute requests take a list of tables in data. The list holds the address of the
    // local record, so later changes to the table are written without building the list again.
    shr_ListAppend(written, &table);
    m_request->data = reinterpret_cast<intptr_t>(written);
    m_request->mode = 0;
    ASSERT_EQ(Run(req::WriteAttributes), 0) << m_request->messageText;
    // A new row takes the product's face name; written again, the rows are updated with the record's, not doubled.
    EXPECT_EQ(Query(L"select rtrim(kzd_ffce), rtrim(kzh_ffce) from dbo.kzcattbl where kzt_tnam = 'labelled'"),
              (std::vector<Row>{{L"Tahoma", L"Tahoma"}}));
    ASSERT_EQ(Run(req::WriteAttributes), 0) << m_request->messageText;
    // Two rows, one for each column, after two writes.
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcatcol where kzc_tnam = 'labelled'"), (std::vector<Row>{{L"2"}}));

    // A fresh record with name and owner alone. What it holds after the request can only come from
    // the server.
    tagDBTableInfo again{};
    CopyText(again.name, L"labelled");
    again.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&again);
    m_request->argument = 1;
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    m_request->argument = 0;
    auto* read = static_cast<tagDBColumnInfo*>(shr_ListLast(reinterpret_cast<ItemList*>(m_request->result)));
    ASSERT_NE(read->label, nullptr);
    EXPECT_STREQ(read->label, L"O'Brien");
    EXPECT_EQ(read->width, 120);
    EXPECT_STREQ(again.comment, L"Who's who");
    // The first write had put the product's face name in the row. That the record's own is read
    // here is owed to the second write.
    EXPECT_STREQ(again.dataFont.lfFaceName, L"Arial");
    EXPECT_EQ(again.dataFont.lfWeight, 700);

    // What a new view takes over from its table: the table found by name with its attributes (70), and one column
    // numbered in its table with its own (64).
    shr_DbSetText(m_request, &m_request->statementText, L"labelled");
    shr_DbSetText(m_request, &m_request->ownerName, L"public");
    ASSERT_EQ(Run(req::TableWithAttributes), 0) << m_request->messageText;
    const auto* found = static_cast<tagDBTableInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(m_request->result)));
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->comment, L"Who's who");
    EXPECT_STREQ(found->dataFont.lfFaceName, L"Arial");
    // The column is asked for by its name alone. Its table is found through the name and owner
    // that were set for the request before.
    tagDBColumnInfo asked{};
    asked.name = const_cast<wchar_t*>(L"name");
    m_request->data = reinterpret_cast<intptr_t>(&asked);
    ASSERT_EQ(Run(req::ColumnAttributes), 0) << m_request->messageText;
    const auto* column = static_cast<tagDBColumnInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(m_request->result)));
    ASSERT_NE(column, nullptr);
    // name is the second column of its table; the answer gives the number although the record
    // asked with had none.
    EXPECT_EQ(column->columnId, 2);
    EXPECT_STREQ(column->tableName, L"labelled");
    EXPECT_STREQ(column->label, L"O'Brien");
    EXPECT_EQ(column->width, 120);

    // Only logged, the rows are kept for the caller and nothing is written.
    name->width = 240;
    m_request->data = reinterpret_cast<intptr_t>(written);
    // With logOnly the statements go to the record's log and not to the server. It is set back
    // right after the request, as any later statement would otherwise be logged in place of being
    // run.
    m_request->logOnly = 1;
    ASSERT_EQ(Run(req::WriteAttributes), 0) << m_request->messageText;
    m_request->logOnly = 0;
    EXPECT_EQ(shr_ListCount(static_cast<ItemList*>(m_request->loggedStatements)), 3);
    // The log belongs to the record and would keep growing. It is emptied once its count has been
    // checked.
    shr_DbLogClear(m_request);
    // Still 120, although the record says 240 by now. The new width reached the log and not the
    // table.
    EXPECT_EQ(Query(L"select kzc_wdth from dbo.kzcatcol where kzc_tnam = 'labelled' and kzc_cnam = 'name'"),
              (std::vector<Row>{{L"120"}}));

    m_request->data = reinterpret_cast<intptr_t>(written);
    ASSERT_EQ(Run(req::DeleteAttributes), 0) << m_request->messageText;
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcatcol where kzc_tnam = 'labelled'"), (std::vector<Row>{{L"0"}}));
    shr_ListDestroy(written);
    Exec(L"drop table labelled");
}

// The requests are used here as a designer would use them: a table with a key, a second one that
// refers to it, columns added and renamed, then both gone. The numbers are request codes, and the
// traced test further down shows the statement behind each.
TEST_F(Driver, TableDefinitionsAreCreatedAlteredAndDroppedWithTheirKeys)
{
    // A name that is not a plain one is written in quotes while identifiers are delimited.
    shr_DbSetText(m_request, &m_request->dbParmText, L"DelimitIdentifier=1");
    Connect();
    // The lines are dropped before the orders because of their foreign key. The name needs its
    // quotes, as it contains a blank and capitals.
    Exec(L"drop table if exists \"Order Lines\"");
    Exec(L"drop table if exists def_orders");
    Heap* heap = m_request->heap;

    // The referenced table, with its primary key.
    tagDBTableInfo orders{};
    CopyText(orders.name, L"def_orders");
    orders.owner = const_cast<wchar_t*>(L"public");
    ItemList* orderColumns = shr_ListCreate(heap, 0);
    // No lengths are given for these two types. Whether a column takes nulls is part of the
    // definition and ends up in the create statement.
    shr_ListAppend(orderColumns, NewColumn(heap, L"id", type::Int, 0, 0, nulls::NotNull));
    shr_ListAppend(orderColumns, NewColumn(heap, L"placed", type::DateTime, 0, 0, nulls::Allowed));
    orders.columnList = orderColumns;
    orders.columnCount = 2;
    ItemList* tables = shr_ListCreate(heap, 0);
    // The create request works through a list of tables, here with a single one in it.
    shr_ListAppend(tables, &orders);
    m_request->data = reinterpret_cast<intptr_t>(tables);
    ASSERT_EQ(Run(139), 0) << m_request->messageText;
    tagDBPrimaryKeyInfo orderKey{};
    CopyText(orderKey.name, L"def_orders_key");
    orderKey.table = &orders;
    orderKey.keyCount = 1;
    // The key's columns are places in the table's column list, counted from 1. The table is
    // reached through the key record, so its list has to be set.
    orderKey.columns[0] = 1;
    m_request->data = reinterpret_cast<intptr_t>(&orderKey);
    ASSERT_EQ(Run(205), 0) << m_request->messageText;

    // A table whose name needs quotes, a decimal, a text with a default, and a foreign key.
    tagDBTableInfo lines{};
    CopyText(lines.name, L"Order Lines");
    lines.owner = const_cast<wchar_t*>(L"public");
    ItemList* lineColumns = shr_ListCreate(heap, 0);
    shr_ListAppend(lineColumns, NewColumn(heap, L"order_id", type::Int, 0, 0, nulls::NotNull));
    shr_ListAppend(lineColumns, NewColumn(heap, L"amount", type::Decimal, 12, 2, nulls::Allowed));
    tagDBColumnInfo* note = NewColumn(heap, L"note", type::VarChar, 40, 0, nulls::Allowed);
    // The default is the expression as it goes into the statement, so the text has quotes of its
    // own inside the string.
    note->defaultValue = shr_StrDup(heap, L"'none'");
    shr_ListAppend(lineColumns, note);
    lines.columnList = lineColumns;
    lines.columnCount = 3;
    shr_ListDestroy(tables);
    // A new list with the second table alone. Left in the list, the orders would be created once
    // more, which the server would refuse.
    tables = shr_ListCreate(heap, 0);
    shr_ListAppend(tables, &lines);
    m_request->data = reinterpret_cast<intptr_t>(tables);
    ASSERT_EQ(Run(139), 0) << m_request->messageText;

    tagDBForeignKeyInfo foreign{};
    CopyText(foreign.name, L"lines_to_orders");
    foreign.table = &lines;
    foreign.keyCount = 1;
    foreign.columns[0] = 1;
    // Only the table and its owner are named. The referenced columns are found by the driver from
    // the other table's primary key, which therefore has to exist before this request.
    CopyText(foreign.referencedTable, L"def_orders");
    CopyText(foreign.referencedOwner, L"public");
    ItemList* keys = shr_ListCreate(heap, 0);
    shr_ListAppend(keys, &foreign);
    m_request->data = reinterpret_cast<intptr_t>(keys);
    ASSERT_EQ(Run(208), 0) << m_request->messageText;

    // The catalog shows it at once.
    tagDBTableInfo read{};
    CopyText(read.name, L"Order Lines");
    read.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&read);
    m_request->argument = 0;
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    EXPECT_EQ(read.columnCount, 3);
    // The column list just read goes into the record, since the foreign key request places its
    // columns in it.
    read.columnList = reinterpret_cast<void*>(m_request->result);
    m_request->data = reinterpret_cast<intptr_t>(&read);
    shr_DbSetText(m_request, &m_request->statementText, read.name);
    shr_DbSetText(m_request, &m_request->ownerName, read.owner);
    ASSERT_EQ(Run(req::ForeignKeys), 0) << m_request->messageText;
    const auto* found =
        static_cast<tagDBForeignKeyInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(m_request->result)));
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->referencedTable, L"def_orders");
    // Nobody gave this name: it was filled in from the key of the orders.
    EXPECT_STREQ(found->referencedColumns[0], L"id");

    // A column added, then renamed; a failed statement among several is the request's error.
    shr_ListDestroy(lineColumns);
    lineColumns = shr_ListCreate(heap, 0);
    shr_ListAppend(lineColumns, NewColumn(heap, L"shipped", type::Bit, 0, 0, nulls::Allowed));
    // The add request adds the columns of the table's list, so the list is replaced by one that
    // holds the new column alone.
    lines.columnList = lineColumns;
    m_request->data = reinterpret_cast<intptr_t>(tables);
    ASSERT_EQ(Run(147), 0) << m_request->messageText;
    tagDBColumnInfo* renamed = NewColumn(heap, L"sent", type::Bit, 0, 0, nulls::Allowed);
    // A rename is a column record whose oldName differs from its name. This one names a column
    // that is not there and comes first, so that the valid one behind it shows whether the work
    // goes on.
    renamed->oldName = shr_StrDup(heap, L"no_such_column");
    tagDBColumnInfo* renamedToo = NewColumn(heap, L"sent", type::Bit, 0, 0, nulls::Allowed);
    renamedToo->oldName = shr_StrDup(heap, L"shipped");
    shr_ListDestroy(lineColumns);
    lineColumns = shr_ListCreate(heap, 0);
    shr_ListAppend(lineColumns, renamed);
    shr_ListAppend(lineColumns, renamedToo);
    lines.columnList = lineColumns;
    // The request fails because one of its statements did, and the message names the column
    // concerned.
    EXPECT_NE(Run(142), 0);
    EXPECT_NE(std::wstring(m_request->messageText).find(L"no_such_column"), std::wstring::npos)
        << m_request->messageText;
    // The second rename was carried out all the same. After a failure the caller cannot assume
    // that nothing has changed.
    EXPECT_EQ(Query(L"select count(*) from information_schema.columns where table_name = 'Order Lines' and "
                    L"column_name = 'sent'"),
              (std::vector<Row>{{L"1"}}));

    m_request->data = reinterpret_cast<intptr_t>(tables);
    ASSERT_EQ(Run(148), 0) << m_request->messageText;
    shr_DbSetText(m_request, &m_request->statementText, L"Order Lines");
    ASSERT_EQ(Run(req::ListTablesByName), 0);
    // A table that is not found by its name is a result of 0 and no error, in contrast to the
    // request for its columns.
    EXPECT_EQ(m_request->result, 0);
    Exec(L"drop table def_orders");
    shr_ListDestroy(tables);
    shr_ListDestroy(keys);
}

// Each request of the table definition writer, with identifiers delimited and not: the trace holds the statements
// as the driver writes them, the server the tables, keys, indexes and defaults they describe.
struct DefinitionNames {
    // Also the value of the DelimitIdentifier parameter. It decides which spelling the server
    // keeps: names in quotes as they are written, plain ones in small letters.
    bool delimited;
    const wchar_t* parts;   // the table made
    const wchar_t* renamed; // its name after the rename
    const wchar_t* makers;  // the table that refers to it
    const wchar_t* quote;   // around each name in the statements
    const wchar_t* column;  // the name of its second column as the server keeps it
};

// The delimited names have capitals and blanks, which need quotes to survive. The one for the
// rename has no blank, because the new name is put into the rename call without quotes.
constexpr DefinitionNames kDefinitionNames[] = {
    {false, L"def_parts", L"def_pieces", L"def_makers", L"", L"label"},
    {true, L"Def Parts", L"DefPieces", L"Def Makers", L"\"", L"Label"},
};

// The driver with its trace written to a file of the test's own.
class TracedDriver : public Driver {
protected:
    void SetUp() override
    {
        // The base makes the record first; the lines after it change fields of it.
        Driver::SetUp();
        wchar_t temporary[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temporary);
        m_trace = std::wstring(temporary) + L"kzqvj_definition_trace.log";
        // The trace file is named in the profile and not in the record, so it holds for the whole
        // process while the test runs.
        ASSERT_TRUE(shr_ProfilePutString(L"Database", L"TraceFile", m_trace.c_str()));
        // Replaces the name that the base has set. The word in front of the driver's name switches
        // tracing on, and the driver behind it stays the same.
        CopyText(m_request->dbmsName, L"TRA QVJ");
        // The statement lines are written with errtrace on; a tracing DBMS alone writes the messages only.
        Parameters(L"");
    }

    // errtrace is put in front each time, because the text replaces all the parameters set before.
    // The new text counts from the next connect on.
    void Parameters(const wchar_t* more)
    {
        shr_DbSetText(m_request, &m_request->dbParmText, (std::wstring(L"errtrace=1,") + more).c_str());
    }

    void TearDown() override
    {
        // The profile outlasts the test, so its entry is taken back here, and also after a test
        // that stopped at a failed assertion.
        shr_ProfilePutString(L"Database", L"TraceFile", nullptr);
        Driver::TearDown();
    }

    // Runs the request with the trace emptied first; answers what it traced.
    std::wstring Traced(int code)
    {
        // The trace is appended to, so the file is removed first. What is read afterwards then
        // comes from this one request, even if others ran before.
        DeleteFileW(m_trace.c_str());
        // Success is expected in the helper itself. A test that wants the trace of a failing
        // request removes the file, runs the request and reads the file by its own lines.
        EXPECT_EQ(Run(code), 0) << code;
        EXPECT_EQ(m_request->errorCode, 0) << code << ": " << ToUtf8(m_request->messageText);
        std::wstring text;
        LoadTextFile(m_trace, text, Encoding::Utf8);
        return text;
    }

    std::wstring m_trace;
};

// The statement as the trace shows it: its first 180 characters.
std::wstring Statement(const std::wstring& text)
{
    // A text of 180 characters or more is shown by its first 180 and three points, as the driver
    // writes it. The 200 characters of the test for immediate statements become 183 after the
    // prefix.
    return L"Sys2_NonSelEx: " + (text.size() >= 180 ? text.substr(0, 180) + L"..." : text);
}

// Answers an assertion result, so that a failure prints the statement and the whole trace. The
// search is for a part of the text: a statement that is the beginning of a longer one in the trace
// is found too, and a long one is compared by its first 180 characters alone.
testing::AssertionResult HasStatement(const std::wstring& traced, const std::wstring& text)
{
    if (traced.find(Statement(text)) != std::wstring::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << ToUtf8(text) << "\nin:\n" << ToUtf8(traced);
}

// A macro and not a function, so that a failure is reported at the line of the test.
#define EXPECT_TRACED(traced, text) EXPECT_TRUE(HasStatement(traced, text))

// Counts without overlaps, as the search goes on behind each find. The part must not be empty,
// since the step is its length and the loop would stay where it is.
size_t Occurrences(const std::wstring& text, const std::wstring& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A blob's read is traced with the value's length as the server keeps it (a text's in the client's character set),
// its write with the value block's length.
TEST_F(TracedDriver, ABlobReadIsTracedWithTheLengthTheServerKeeps)
{
    Parameters(L"");
    Connect();
    ASSERT_EQ(Exec(L"create temp table traced_notes (id int, note text)"), 0) << m_request->messageText;
    // The value has two letters that take two bytes each in UTF-8, so its number of characters and
    // its number of bytes differ.
    ASSERT_EQ(Exec(L"insert into traced_notes values (1, 'Größe')"), 0);
    shr_DbSetText(m_request, &m_request->outputText, L"note");
    shr_DbSetText(m_request, &m_request->statementText, L"from traced_notes where id = 1");
    const std::wstring traced = Traced(req::ReadBlob);
    ASSERT_NE(m_request->result, 0);
    // The block's length counts UTF-16 bytes and is not the number in the trace. The trace shows
    // the size on the server's side: seven bytes in UTF-8, five in the other set.
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(m_request->result), 10); // five characters of UTF-16
    const int size = m_request->connection->utf8 ? 7 : 5;
    EXPECT_NE(traced.find(Format(L"ReadBlob note. Size: %d   ReadTicks: ", size)), std::wstring::npos)
        << ToUtf8(traced);
    // Read without a heap of its own, the block is on the request's heap. The result is cleared
    // with it, so that nobody takes the old address for an answer.
    shr_MemFree(m_request->heap, reinterpret_cast<void*>(m_request->result));
    m_request->result = 0;
    // Written with a byte-order mark, which is not sent but counts in the block's length.
    std::vector<uint8_t> block = TextBlock(L"\xfeffNote");
    m_request->data = reinterpret_cast<intptr_t>(block.data());
    m_request->data2 = const_cast<wchar_t*>(L"traced_notes");
    const std::wstring written = Traced(req::WriteBlob);
    // A mark and four letters make ten bytes, and that is the number traced, though eight were
    // sent. The query below finds the four letters alone.
    EXPECT_NE(written.find(L"WriteBlob note. Length: 10  Ticks: "), std::wstring::npos) << ToUtf8(written);
    EXPECT_EQ(Query(L"select note from traced_notes"), (std::vector<Row>{{L"Note"}}));
    m_request->data = 0;
    m_request->data2 = nullptr;
    EXPECT_EQ(Run(req::Disconnect), 0);
}

// A blob read on a connection that another record shares goes through a second connection, which takes this one's
// isolation level, or through the record given for blob reads, which stays connected.
TEST_F(TracedDriver, ABlobReadOnASharedConnectionTakesASecondConnection)
{
    Connect();
    ASSERT_EQ(Exec(L"drop table if exists shared_notes"), 0) << m_request->messageText;
    // An ordinary table and not a temporary one: the note is going to be read through a second
    // connection, which does not see the temporary tables of the first.
    ASSERT_EQ(Exec(L"create table shared_notes (id int, note text)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into shared_notes values (1, 'beside')"), 0);
    // The attached record is sent to the driver itself. It has the connection of another record
    // and does not go through the layer's connect.
    const auto entry =
        reinterpret_cast<DriverEntry>(GetProcAddress(GetModuleHandleW(L"kzqvj170.dll"), kDriverEntryName));
    ASSERT_NE(entry, nullptr);
    tagDBRequest* attached = shr_DbRequestCreate(m_heap.get());
    CopyText(attached->dbmsName, L"QVJ");
    // Attaching takes the owner's record through data. From then on both use one client
    // connection.
    attached->data = reinterpret_cast<intptr_t>(m_request);
    attached->requestCode = req::AttachConnection;
    entry(attached);
    ASSERT_EQ(attached->errorCode, 0) << attached->messageText;
    // The share count on the owner is what makes the later blob read look for a connection of its
    // own.
    ASSERT_EQ(m_request->connection->shareCount, 1);
    // The isolation level that the second connection has to take over. It is visible in the trace
    // as a statement of that connection.
    shr_DbSetText(m_request, &m_request->lockText, L"1");
    // Reads the note once and gives back the text together with the trace of that read. The texts
    // are set at each call, and the result is cleared before and after, so each call stands for
    // itself.
    const auto readNote = [&] {
        shr_DbSetText(m_request, &m_request->outputText, L"note");
        shr_DbSetText(m_request, &m_request->statementText, L"from shared_notes where id = 1");
        m_request->result = 0;
        const std::wstring traced = Traced(req::ReadBlob);
        const auto* block = reinterpret_cast<const uint8_t*>(m_request->result);
        EXPECT_NE(block, nullptr);
        std::wstring note;
        // EXPECT_NE does not stop the lambda, so a missing block is left out here and the note
        // stays empty.
        if (block) {
            int32_t bytes = 0;
            std::memcpy(&bytes, block, sizeof bytes);
            // The length is in bytes and half of it is the number of characters. The text is taken
            // by its length, not up to a zero.
            note.assign(reinterpret_cast<const wchar_t*>(block + sizeof bytes), static_cast<size_t>(bytes) / 2);
            shr_MemFree(m_request->heap, const_cast<uint8_t*>(block));
        }
        m_request->result = 0;
        return std::make_pair(note, traced);
    };
    const auto [viaCopy, copyTrace] = readNote();
    EXPECT_EQ(viaCopy, L"beside");
    // The statement proves that a further connection was opened for the read: on the shared one
    // the level would not be set in the middle of the work.
    EXPECT_TRUE(HasStatement(copyTrace, L"set transaction isolation level 1"));

    tagDBRequest* reader = WithLogin(nullptr, nullptr);
    // WithLogin has set the connect as its first request, so this opens the reader's own
    // connection.
    ASSERT_EQ(shr_DbRequest(reader), 0) << reader->messageText;
    m_request->blobRequest = reader;
    const auto [viaReader, readerTrace] = readNote();
    EXPECT_EQ(viaReader, L"beside");
    // With a reader given, no connection is made for the read, so no level is set on one. Its
    // connection is still open afterwards, where the copy above is made for the read.
    EXPECT_FALSE(HasStatement(readerTrace, L"set transaction isolation level 1"));
    EXPECT_NE(reader->clientConnection, nullptr);
    // Taken out of the record before the reader is disconnected and freed, as a later blob read
    // would go through it.
    m_request->blobRequest = nullptr;
    reader->requestCode = req::Disconnect;
    shr_DbRequest(reader);
    shr_DbRequestFree(reader);

    // A second connection that cannot be made passes its error on; the read is traced all the same.
    shr_DbSetText(m_request, &m_request->serverName, L"DSN=KZ PostgreSQL;Database=kzqvj_no_such_database");
    // The server text now names a database that does not exist. The owner is connected already and
    // does not notice; the second connection is the one that reads the name.
    shr_DbSetText(m_request, &m_request->statementText, L"from shared_notes where id = 1");
    m_request->result = 0;
    // Done by hand and not with Traced, because that helper expects the request to succeed.
    DeleteFileW(m_trace.c_str());
    EXPECT_NE(Run(req::ReadBlob), 0);
    std::wstring refusedTrace;
    LoadTextFile(m_trace, refusedTrace, Encoding::Utf8);
    EXPECT_NE(std::wstring(m_request->messageText), L"");
    EXPECT_EQ(m_request->result, 0);
    // The line is written for the failed read as well, with a size of 0 and no time spent reading.
    // It shows in the trace that the attempt ended at the connect.
    EXPECT_NE(refusedTrace.find(L"ReadBlob note. Size: 0   ReadTicks: 0  Read&Connect: "), std::wstring::npos)
        << ToUtf8(refusedTrace);
    shr_DbSetText(m_request, &m_request->serverName, kServer);

    // The attached record is released first and the owner later, in TearDown. It is sent to the
    // driver directly, the way it was attached.
    attached->requestCode = req::Disconnect;
    entry(attached);
    shr_DbRequestFree(attached);
    shr_DbSetText(m_request, &m_request->lockText, nullptr);
    Exec(L"drop table shared_notes");
}

TEST_F(TracedDriver, StatementLinesAreWrittenWithErrtraceOnly)
{
    // The tracing name of the driver stays the same in both rounds, so errtrace is the one
    // difference between them.
    for (const bool errtrace : {false, true}) {
        SCOPED_TRACE(errtrace ? "errtrace" : "tracing DBMS alone");
        shr_DbSetText(m_request, &m_request->dbParmText, errtrace ? L"errtrace=1" : L"");
        Connect();
        // A transaction is begun so that the commit has something to end.
        ASSERT_EQ(Run(req::BeginTransaction), 0) << m_request->messageText;
        const std::wstring traced = Traced(req::Commit);
        // The comparison is with errtrace itself: the line has to be there in one round and absent
        // in the other.
        EXPECT_EQ(traced.find(L"Sys2_NonSelEx: commit tran") != std::wstring::npos, errtrace) << ToUtf8(traced);
        // A prepared text of blanks alone runs as a statement that is not a select, and nothing fails.
        shr_DbSetText(m_request, &m_request->statementText, L" \r\n ");
        m_request->argument = 0;
        const std::wstring blank = Traced(req::Prepare);
        // The statement line appears with the parameter although no text is left after the blanks.
        // Prepare runs what is not a select at once, which is why a request that looks like a
        // preparation writes it.
        EXPECT_EQ(blank.find(L"Sys2_NonSelEx: \r\n") != std::wstring::npos, errtrace) << ToUtf8(blank);
        ASSERT_EQ(Run(req::Disconnect), 0);
    }
}

// Parameters read again while connected: a changed DelimitIdentifier is applied to the connection at once, an
// unchanged one sends nothing, and a changed KeepAlive is set on the connection.
TEST_F(TracedDriver, ParametersReadAgainApplyAChangedDelimitIdentifierAtOnce)
{
    Connect();
    // Off, as the parameters of SetUp do not ask for delimited identifiers. The changes below
    // start from here.
    EXPECT_EQ(m_request->quotedIdentOff, 1);
    // Parses the new parameter text into a list, hands the list over in data and frees it after
    // the request. data goes back to 0, as it would point at a list that is gone.
    const auto reread = [this](const wchar_t* parameters) {
        shr_DbSetText(m_request, &m_request->dbParmText, parameters);
        ItemList* list = nullptr;
        shr_DbParmParse(m_request, &list);
        m_request->data = reinterpret_cast<intptr_t>(list);
        const std::wstring traced = Traced(req::ReapplyParameters);
        shr_DbParmFree(m_request, &list);
        m_request->data = 0;
        return traced;
    };
    // Asks how a qualified name is written now. It shows whether the change arrived in the
    // driver's own rules, beside what was sent to the server.
    const auto quoted = [this] {
        wchar_t buffer[kStatementBufferLength] = L"";
        shr_DbSetText(m_request, &m_request->statementText, L"dbo.t1");
        m_request->data = reinterpret_cast<intptr_t>(buffer);
        Run(req::QuoteQualifiedName);
        m_request->data = 0;
        return std::wstring(buffer);
    };
    EXPECT_EQ(quoted(), L"dbo.t1");

    // errtrace is given again, since the text stands for all parameters: left out, the statement
    // looked for in the trace might not be written.
    std::wstring traced = reread(L"errtrace=1,DelimitIdentifier=1");
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: set quoted_identifier on "), std::wstring::npos) << ToUtf8(traced);
    // The state is kept in three places that have to agree: this flag, the quote character in the
    // record and the server's own setting. The quoted name below depends on them.
    EXPECT_EQ(m_request->quotedIdentOff, 0);
    EXPECT_EQ(m_request->identQuote, L'"');
    EXPECT_EQ(quoted(), L"\"dbo\".\"t1\"");
    // The set statement was run to its end. A command left open would block the statements that
    // follow on this connection.
    EXPECT_EQ(m_request->connection->pendingCommand, nullptr);

    traced = reread(L"errtrace=1,DelimitIdentifier=1");
    EXPECT_EQ(traced.find(L"quoted_identifier"), std::wstring::npos) << ToUtf8(traced);

    // Two changes at once: identifiers go back to plain and KeepAlive is switched off. The first
    // is seen in the trace, the second in the connection record.
    traced = reread(L"errtrace=1,DelimitIdentifier=0,KeepAlive=0");
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: set quoted_identifier off "), std::wstring::npos) << ToUtf8(traced);
    EXPECT_EQ(m_request->quotedIdentOff, 1);
    EXPECT_EQ(m_request->identQuote, 0);
    EXPECT_EQ(m_request->connection->keepAlive, 0);
    EXPECT_EQ(quoted(), L"dbo.t1");
    // The connection answers on.
    EXPECT_EQ(Query(L"select 1"), (std::vector<Row>{{L"1"}}));
    ASSERT_EQ(Run(req::Disconnect), 0);
}

// An immediate statement keeps a select's rows pending whatever blanks lead it, runs any other statement to its end
// with its row count, and a long statement run for itself is traced by its beginning.
TEST_F(TracedDriver, ImmediateStatementsLeaveRowsPendingAndRunTheRestToTheirEnd)
{
    Connect();
    // A null text is refused by the request with a message of its own and does not reach the
    // server.
    shr_DbSetText(m_request, &m_request->statementText, nullptr);
    EXPECT_EQ(Run(req::ExecuteImmediate), error::Failed);
    EXPECT_STREQ(m_request->messageText, L"Null string passed to Execute request.");

    // The record belongs to the connection and stays at its address while it is open, so it can be
    // watched from one statement to the next.
    const tagDBConnection* record = m_request->connection;
    ASSERT_EQ(Exec(L" \r\n\t select 1 union all select 2"), 0) << m_request->messageText;
    // The select was recognised behind a blank, a line end and a tab. Its command stays open with
    // the rows, which is what a caller needs to go on with a description.
    EXPECT_NE(record->pendingCommand, nullptr);
    EXPECT_EQ(record->isSelect, 1);
    EXPECT_EQ(record->lastResultType, cl::result_type::Rows);
    ASSERT_EQ(Run(req::Cancel), 0) << m_request->messageText;
    // After the cancel the record says nothing of the select any more. A following statement is
    // judged afresh.
    EXPECT_EQ(record->pendingCommand, nullptr);
    EXPECT_EQ(record->isSelect, 0);
    // Nothing pending: the cancel does nothing.
    EXPECT_EQ(Run(req::Cancel), 0) << m_request->messageText;

    ASSERT_EQ(Exec(L"create temp table immediate_rows (id int, note varchar(10))"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into immediate_rows values (1, 'a'), (2, 'b'), (3, 'c')"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"update immediate_rows set note = 'z' where id > 1"), 0) << m_request->messageText;
    // Two of the three rows have an id above 1. The count is there straight after the statement,
    // since a statement that is not a select is run to its end.
    EXPECT_EQ(record->rowCount, 2);
    EXPECT_EQ(record->pendingCommand, nullptr);
    EXPECT_EQ(Query(L"select count(*) from immediate_rows where note = 'z'"), (std::vector<Row>{{L"2"}}));

    // A statement of 200 characters run for itself: its first 180 and "...".
    std::wstring statement = L"update immediate_rows set note = 'y' where note <> '";
    // Filled with q up to one character before the 200th, and then the closing quote. The
    // condition holds for each row, as no note consists of that text.
    statement += std::wstring(200 - statement.size() - 1, L'q') + L"'";
    ASSERT_EQ(statement.size(), 200u);
    shr_DbSetText(m_request, &m_request->statementText, statement.c_str());
    m_request->argument = 0;
    const std::wstring traced = Traced(req::Prepare);
    // The cut falls after 180 characters of the statement, not of the line. The next check makes
    // sure that the 181st is missing.
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: " + statement.substr(0, 180) + L"..."), std::wstring::npos)
        << ToUtf8(traced);
    EXPECT_EQ(traced.find(statement.substr(0, 181)), std::wstring::npos) << ToUtf8(traced);
    // The statement was shortened in the trace alone: the server ran all of it and changed the
    // three rows.
    EXPECT_EQ(Query(L"select count(*) from immediate_rows where note = 'y'"), (std::vector<Row>{{L"3"}}));
    ASSERT_EQ(Run(req::Disconnect), 0);
}

// Takes one table through its whole life, twice: with plain names and with delimited ones. Each
// step compares the statement in the trace and then asks the server's catalog. The steps build on
// each other, so the table, its lists and its names have to be left as the next step expects them.
TEST_F(TracedDriver, EachTableDefinitionRequestWritesItsStatementsAndTheServerHoldsWhatTheyDescribe)
{
    Heap* heap = m_request->heap;
    for (const DefinitionNames& names : kDefinitionNames) {
        SCOPED_TRACE(names.delimited ? "delimited" : "plain");
        Parameters(names.delimited ? L"DelimitIdentifier=1" : L"DelimitIdentifier=0");
        Connect();
        ASSERT_EQ(m_request->connection->delimitIdentifier, names.delimited ? 1 : 0);
        // The tables belong to public, and naming it as the user makes them the current user's
        // own. The change of the primary key further down writes its table without an owner for
        // that reason.
        shr_DbSetText(m_request, &m_request->userName, L"public");
        const std::wstring q = names.quote;
        // Puts a name into the quotes of the present round, or leaves it as it is. The expected
        // statements are built with it, so one text serves both rounds.
        const auto name = [&](const std::wstring& text) { return q + text + q; };
        const std::wstring parts = name(names.parts), makers = name(names.makers);
        const std::wstring label = names.column;
        // The leftovers are dropped by the spelling that the server keeps, in quotes. cascade
        // takes along the keys that refer to them, whichever of the tables goes first.
        for (const wchar_t* table : {names.makers, names.parts, names.renamed})
            Exec(L"drop table if exists \"" + std::wstring(names.delimited ? table : ToLower(table)) + L"\" cascade");

        // Create table: a counted key, a text with a default, a date.
        tagDBTableInfo table{};
        CopyText(table.name, names.parts);
        table.owner = const_cast<wchar_t*>(L"public");
        ItemList* columns = shr_ListCreate(heap, 0);
        // A counted column, given as a numeric with identity in the dialect. The server stores it
        // as a bigint that counts by itself, as the catalog query below shows.
        shr_ListAppend(columns, NewColumn(heap, L"id", type::NumericIdentity, 10, 0, nulls::NotNull));
        tagDBColumnInfo* labelColumn = NewColumn(heap, label.c_str(), type::VarChar, 20, 0, nulls::Allowed);
        labelColumn->defaultValue = shr_StrDup(heap, L"'none'");
        shr_ListAppend(columns, labelColumn);
        shr_ListAppend(columns, NewColumn(heap, L"made", type::DateTime, 0, 0, nulls::NotNull));
        table.columnList = columns;
        table.columnCount = 3;
        ItemList* tables = shr_ListCreate(heap, 0);
        shr_ListAppend(tables, &table);
        m_request->data = reinterpret_cast<intptr_t>(tables);
        const std::wstring created = Traced(139);
        // The statement is compared with its line ends and blanks. Columns are separated by a
        // comma, a blank and a line end, and the words identity, null and not null follow the
        // type.
        EXPECT_TRACED(created, L"create table " + name(L"public") + L"." + parts + L" \r\n(" + name(L"id")
                                   + L" numeric(10,0) identity, \r\n" + name(label)
                                   + L" varchar(20) default 'none' null, \r\n" + name(L"made")
                                   + L" datetime not null)");
        // The first writer of the connection readies the driver's catalog without a trace line of its own.
        EXPECT_EQ(Occurrences(created, L"Sys2_NonSelEx"), 1u) << ToUtf8(created);
        // The catalog is asked by the name that the server keeps. In the delimited round that is
        // the name as given, in the other its small letters.
        const std::wstring server = names.delimited ? names.parts : ToLower(names.parts);
        const std::wstring serverLabel = names.delimited ? label : ToLower(label);
        EXPECT_EQ(Query(L"select column_name, data_type, is_nullable, is_identity, coalesce(column_default, '-') "
                        L"from information_schema.columns where table_name = '"
                        + server + L"' order by ordinal_position"),
                  (std::vector<Row>{{L"id", L"bigint", L"NO", L"YES", L"-"},
                                    {serverLabel, L"character varying", L"YES", L"NO", L"'none'::character varying"},
                                    {L"made", L"timestamp without time zone", L"NO", L"NO", L"-"}}));

        // The primary key, clustered.
        tagDBPrimaryKeyInfo key{};
        CopyText(key.name, L"def_parts_key");
        key.table = &table;
        key.keyCount = 1;
        key.columns[0] = 1;
        key.clustered = 1;
        m_request->data = reinterpret_cast<intptr_t>(&key);
        // The two blanks before clustered are part of what the driver writes. The same holds for
        // the blank after the closing bracket.
        EXPECT_TRACED(Traced(205), L"alter table " + name(L"public") + L"." + parts + L" \r\nadd constraint "
                                       + name(L"def_parts_key") + L" primary key  clustered \r\n(" + name(L"id")
                                       + L") ");
        // The name of the constraint is the one given in the key record, so the key can be dropped
        // by it later.
        EXPECT_EQ(Query(L"select constraint_name from information_schema.table_constraints where table_name = '"
                        + server + L"' and constraint_type = 'PRIMARY KEY'"),
                  (std::vector<Row>{{L"def_parts_key"}}));

        // A unique clustered index of two columns.
        tagDBIndexInfo index{};
        CopyText(index.name, L"def_parts_label");
        index.keyCount = 2;
        index.unique = 1;
        index.clustered = 1;
        ItemList* indexes = shr_ListCreate(heap, 0);
        shr_ListAppend(indexes, &index);
        ItemList* indexColumns = shr_ListCreate(heap, 0);
        shr_ListAppend(indexColumns, NewColumn(heap, label.c_str(), type::VarChar, 20, 0, nulls::Allowed));
        shr_ListAppend(indexColumns, NewColumn(heap, L"made", type::DateTime, 0, 0, nulls::NotNull));
        // The index request takes the index's columns from the table's column list, so the list is
        // replaced by one that holds those two. The list with all the columns is put back when the
        // key is changed.
        table.columnList = indexColumns;
        table.indexList = indexes;
        m_request->data = reinterpret_cast<intptr_t>(tables);
        // The name of the index stands without quotes even in the delimited round, while table and
        // columns have theirs.
        EXPECT_TRACED(Traced(140), L"create unique clustered index def_parts_label\r\n on " + name(L"public") + L"."
                                       + parts + L" \r\n(" + name(label) + L" , \r\n" + name(L"made") + L" )");
        EXPECT_EQ(Query(L"select indexdef like '%UNIQUE%' from pg_indexes where indexname = 'def_parts_label'"),
                  (std::vector<Row>{{L"1"}}));
        // An index that a constraint owns is the constraint's to make.
        index.constraintOwned = 1;
        // Nothing is written, as the index comes into being with its constraint. The flag is set
        // back after it, since the same record is used for the drop later.
        EXPECT_EQ(Traced(140).find(L"Sys2_NonSelEx"), std::wstring::npos);
        index.constraintOwned = 0;
        // A plain nonclustered index of one column.
        tagDBIndexInfo plainIndex{};
        CopyText(plainIndex.name, L"def_parts_made");
        plainIndex.keyCount = 1;
        ItemList* plainIndexes = shr_ListCreate(heap, 0);
        shr_ListAppend(plainIndexes, &plainIndex);
        ItemList* plainColumns = shr_ListCreate(heap, 0);
        shr_ListAppend(plainColumns, NewColumn(heap, L"made", type::DateTime, 0, 0, nulls::NotNull));
        table.columnList = plainColumns;
        table.indexList = plainIndexes;
        // Without the clustered mark the word nonclustered is written, and unique is left out.
        EXPECT_TRACED(Traced(140), L"create nonclustered index def_parts_made\r\n on " + name(L"public") + L"." + parts
                                       + L" \r\n(" + name(L"made") + L" )");
        EXPECT_EQ(Query(L"select indexdef like '%UNIQUE%' from pg_indexes where indexname = 'def_parts_made'"),
                  (std::vector<Row>{{L"0"}}));
        // The first index is put back into the table, because the drop further down is meant for
        // it.
        table.indexList = indexes;

        // Two columns added after one "add".
        ItemList* added = shr_ListCreate(heap, 0);
        shr_ListAppend(added, NewColumn(heap, L"qty", type::SmallInt, 0, 0, nulls::Allowed));
        shr_ListAppend(added, NewColumn(heap, L"sold", type::Bit, 0, 0, nulls::Allowed));
        // Again the list holds what the request is about, here the two new columns. The word add
        // is written once for both.
        table.columnList = added;
        EXPECT_TRACED(Traced(147), L"alter table " + name(L"public") + L"." + parts + L"  add \r\n" + name(L"qty")
                                       + L" smallint null,\r\n" + name(L"sold") + L" bit null");

        // Defaults replaced: one given, one taken away.
        ItemList* defaults = shr_ListCreate(heap, 0);
        tagDBColumnInfo* qty = NewColumn(heap, L"qty", type::SmallInt, 0, 0, nulls::Allowed);
        qty->defaultValue = shr_StrDup(heap, L"5");
        shr_ListAppend(defaults, qty);
        shr_ListAppend(defaults, NewColumn(heap, label.c_str(), type::VarChar, 20, 0, nulls::Allowed));
        table.columnList = defaults;
        // One statement for each column. The second record has no default, and its statement says
        // default null, which takes the old one away.
        const std::wstring replaced = Traced(143);
        EXPECT_TRACED(replaced, L"alter table " + name(L"public") + L"." + parts + L" \r\n replace " + name(L"qty")
                                    + L"\r\n default 5 ");
        EXPECT_TRACED(replaced, L"alter table " + name(L"public") + L"." + parts + L" \r\n replace " + name(label)
                                    + L"\r\n default null ");
        // The label had a default since the table was made, so the missing one here is the work of
        // this request.
        EXPECT_EQ(Query(L"select column_name, coalesce(column_default, '-') from information_schema.columns where "
                        L"table_name = '"
                        + server + L"' and column_name in ('qty', '" + serverLabel + L"') order by 1"),
                  (std::vector<Row>{{serverLabel, L"-"}, {L"qty", L"5"}}));

        // A column renamed, then the table.
        ItemList* renamed = shr_ListCreate(heap, 0);
        tagDBColumnInfo* amount = NewColumn(heap, L"amount", type::SmallInt, 0, 0, nulls::Allowed);
        amount->oldName = shr_StrDup(heap, L"qty");
        shr_ListAppend(renamed, amount);
        table.columnList = renamed;
        // The old name is one text with its table in front, in single quotes, while the new one is
        // written as a name.
        EXPECT_TRACED(Traced(142), L"execute sp_rename '" + std::wstring(names.parts) + L".qty' , " + name(L"amount"));
        // For the rename of a table, fullName holds the name it has on the server and name the one
        // it is to get. From here on the record goes by the new name.
        table.fullName = shr_StrDup(heap, names.parts);
        CopyText(table.name, names.renamed);
        EXPECT_TRACED(Traced(141), L"execute sp_rename " + parts + L", " + names.renamed);
        const std::wstring serverRenamed = names.delimited ? names.renamed : ToLower(names.renamed);
        // The renamed column keeps its place, fourth of five, and the others are as they were.
        EXPECT_EQ(Query(L"select column_name from information_schema.columns where table_name = '" + serverRenamed
                        + L"' order by ordinal_position"),
                  (std::vector<Row>{{L"id"}, {serverLabel}, {L"made"}, {L"amount"}, {L"sold"}}));

        // The index dropped by its table's name.
        const std::wstring pieces = name(names.renamed);
        // The index is qualified by its table, under the name the table has by now.
        EXPECT_TRACED(Traced(145), L"drop index " + pieces + L".def_parts_label");
        EXPECT_EQ(Query(L"select count(*) from pg_indexes where indexname = 'def_parts_label'"),
                  (std::vector<Row>{{L"0"}}));

        // A table that refers to it: its foreign key names the referenced key's columns.
        tagDBTableInfo maker{};
        CopyText(maker.name, names.makers);
        maker.owner = const_cast<wchar_t*>(L"public");
        ItemList* makerColumns = shr_ListCreate(heap, 0);
        shr_ListAppend(makerColumns, NewColumn(heap, L"maker", type::Int, 0, 0, nulls::NotNull));
        shr_ListAppend(makerColumns, NewColumn(heap, L"part", type::Int, 0, 0, nulls::Allowed));
        maker.columnList = makerColumns;
        maker.columnCount = 2;
        ItemList* makerTables = shr_ListCreate(heap, 0);
        shr_ListAppend(makerTables, &maker);
        m_request->data = reinterpret_cast<intptr_t>(makerTables);
        EXPECT_TRACED(Traced(139), L"create table " + name(L"public") + L"." + makers + L" \r\n(" + name(L"maker")
                                       + L" int not null, \r\n" + name(L"part") + L" int null)");
        tagDBForeignKeyInfo foreign{};
        CopyText(foreign.name, L"def_makers_part");
        foreign.table = &maker;
        foreign.keyCount = 1;
        // The second column of the new table is the one that refers to the parts.
        foreign.columns[0] = 2;
        CopyText(foreign.referencedTable, names.renamed);
        CopyText(foreign.referencedOwner, L"public");
        ItemList* foreignKeys = shr_ListCreate(heap, 0);
        shr_ListAppend(foreignKeys, &foreign);
        m_request->data = reinterpret_cast<intptr_t>(foreignKeys);
        // The bracket after the referenced table names id, which the driver has looked up. The
        // record does not mention it.
        EXPECT_TRACED(Traced(208), L"alter table " + name(L"public") + L"." + makers + L" \r\nadd constraint "
                                       + name(L"def_makers_part") + L" foreign key (\r\n" + name(L"part")
                                       + L")\r\n references " + name(L"public") + L"." + pieces + L" \r\n("
                                       + name(L"id") + L") ");
        EXPECT_EQ(Query(L"select count(*) from information_schema.referential_constraints where constraint_name = "
                        L"'def_makers_part'"),
                  (std::vector<Row>{{L"1"}}));

        // The same key in both lists writes nothing; marked as changed, it is dropped and added again.
        tagDBForeignKeyInfo again = foreign;
        ItemList* oldKeys = shr_ListCreate(heap, 0);
        shr_ListAppend(oldKeys, &again);
        // The request compares two lists: the keys as they should be in data and as they were in
        // data3.
        m_request->data3 = reinterpret_cast<intptr_t>(oldKeys);
        EXPECT_EQ(Traced(209).find(L"Sys2_NonSelEx"), std::wstring::npos);
        // The mark makes the key count as changed although both records say the same. It is what a
        // caller sets after it has edited a key.
        foreign.modified = 1;
        const std::wstring aligned = Traced(209);
        EXPECT_TRACED(aligned, L"alter table " + name(L"public") + L"." + makers + L"\r\n drop constraint "
                                   + name(L"def_makers_part"));
        EXPECT_NE(aligned.find(L"add constraint " + name(L"def_makers_part")), std::wstring::npos);
        // The driver takes the mark back once the key has been made. A second call with the same
        // lists would find nothing to do.
        EXPECT_EQ(foreign.modified, 0);
        m_request->data3 = 0;

        // The primary key changed: the current user's table is named without its owner where the old key goes.
        tagDBPrimaryKeyInfo newKey = key;
        CopyText(newKey.name, L"def_parts_key2");
        // Back to the list of the first step: place 1 has to mean id here, and the list of the
        // rename holds another column there.
        table.columnList = columns;
        m_request->data = reinterpret_cast<intptr_t>(&newKey);
        // The new key goes in data and the old one in data3, as with the foreign keys.
        m_request->data3 = reinterpret_cast<intptr_t>(&key);
        newKey.clustered = 0;
        // The server does not give up a primary key while a foreign key refers to it, so that key
        // is dropped by a plain statement first.
        Exec(L"alter table " + std::wstring(names.delimited ? L"\"" : L"") + names.makers
             + (names.delimited ? L"\"" : L"") + L" drop constraint \"def_makers_part\"");
        const std::wstring changed = Traced(206);
        EXPECT_TRACED(changed, L"alter table " + pieces + L"\r\n drop constraint " + name(L"def_parts_key"));
        // Where the new key is made, the table is named with its owner again. Only the drop before
        // it leaves the owner out.
        EXPECT_TRACED(changed, L"alter table " + name(L"public") + L"." + pieces + L" \r\nadd constraint "
                                   + name(L"def_parts_key2") + L" primary key  nonclustered \r\n(" + name(L"id")
                                   + L") ");
        EXPECT_EQ(Query(L"select constraint_name from information_schema.table_constraints where table_name = '"
                        + serverRenamed + L"' and constraint_type = 'PRIMARY KEY'"),
                  (std::vector<Row>{{L"def_parts_key2"}}));
        m_request->data3 = 0;

        // A view over it, dropped as a view.
        const wchar_t* viewName = names.delimited ? L"Def View" : L"def_view";
        ASSERT_EQ(Exec(L"create view " + name(viewName) + L" as select id from " + pieces), 0)
            << m_request->messageText;
        tagDBTableInfo view{};
        CopyText(view.name, viewName);
        view.owner = const_cast<wchar_t*>(L"public");
        // The mark decides between drop view and drop table. The list may be the same kind as for
        // tables.
        view.isView = 1;
        ItemList* views = shr_ListCreate(heap, 0);
        shr_ListAppend(views, &view);
        m_request->data = reinterpret_cast<intptr_t>(views);
        EXPECT_TRACED(Traced(148), L"drop view " + name(L"public") + L"." + name(viewName));
        EXPECT_EQ(Query(L"select count(*) from information_schema.views where table_name = '"
                        + std::wstring(names.delimited ? viewName : ToLower(viewName)) + L"'"),
                  (std::vector<Row>{{L"0"}}));

        // Both tables dropped.
        m_request->data = reinterpret_cast<intptr_t>(makerTables);
        EXPECT_TRACED(Traced(148), L"drop table " + name(L"public") + L"." + makers);
        m_request->data = reinterpret_cast<intptr_t>(tables);
        EXPECT_TRACED(Traced(148), L"drop table " + name(L"public") + L"." + pieces);
        EXPECT_EQ(Query(L"select count(*) from information_schema.tables where table_name in ('" + serverRenamed
                        + L"', '" + (names.delimited ? names.makers : ToLower(names.makers)) + L"')"),
                  (std::vector<Row>{{L"0"}}));
        // All lists of the round are given back, while the column records in them remain on the
        // heap until the test ends.
        for (ItemList* list : {columns, tables, indexes, indexColumns, plainIndexes, plainColumns, added, defaults,
                               renamed, makerColumns, makerTables, foreignKeys, oldKeys, views})
            shr_ListDestroy(list);
        m_request->data = 0;
        // Disconnected at the end of each round, as the next one needs its own DelimitIdentifier,
        // which is read at the connect.
        EXPECT_EQ(Run(req::Disconnect), 0);
    }
}

// The attribute tables that are missing are made with their indexes, first rows and rights.
TEST_F(TracedDriver, MissingAttributeTablesAreMadeWithTheirIndexesRowsAndRights)
{
    Connect();
    // Makes sure that the tables exist, so that the two drops cannot fail on a new database.
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"drop table dbo.kzcatvld"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"drop table dbo.kzcatedt"), 0) << m_request->messageText;
    const std::wstring traced = Traced(req::EnsureAttributeTables);
    // The statement is longer than the part the trace shows, so its beginning is compared. The
    // indexes, rows and rights have lines of their own.
    EXPECT_TRACED(traced, L"create table dbo.kzcatvld ( kzv_name varchar(30) not null, kzv_vald varchar(254) not "
                          L"null, kzv_type smallint not null, kzv_cntr int  null, kzv_msg varchar(254) null ) ");
    EXPECT_TRACED(traced, L"create unique clustered index kzcatvld_idx on dbo.kzcatvld (kzv_name) ");
    EXPECT_TRACED(traced, L"create unique clustered index kzcatedt_idx on dbo.kzcatedt (kze_name, kze_seqn) ");
    EXPECT_TRACED(traced, L"insert dbo.kzcatedt values ('###,###.00', '###,###.00', 90, 1, 1, 32, '10')");
    EXPECT_TRACED(traced, L"grant select, update, insert, delete on dbo.kzcatedt to public ");
    EXPECT_EQ(traced.find(L"kzcatfmt"), std::wstring::npos) << "a table that is there is left alone";
    // All first rows are there again, one insert each, as in the database where nothing was
    // missing.
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcatedt"), (std::vector<Row>{{L"21"}}));
    EXPECT_EQ(Query(L"select indexname from pg_indexes where tablename in ('kzcatvld', 'kzcatedt') and indexdef "
                    L"like 'CREATE UNIQUE%' order by 1"),
              (std::vector<Row>{{L"kzcatedt_idx"}, {L"kzcatvld_idx"}}));

    // With delimited identifiers the catalog owner is in quotes of its own.
    ASSERT_EQ(Run(req::Disconnect), 0);
    Parameters(L"DelimitIdentifier=1");
    Connect();
    shr_DbSetText(m_request, &m_request->statementText, L"it's");
    // The apostrophe in the style's name is doubled in the statement. No such style is stored, and
    // the request succeeds all the same.
    EXPECT_TRACED(Traced(218), L"delete from \"dbo\".kzcatedt where kze_name = 'it''s'");
    // A table's rows go by its name and owner as plain texts.
    tagDBTableInfo gone{};
    // There is no table of this name on the server. Rows are deleted by name and owner, so the
    // request does not need one.
    CopyText(gone.name, L"Gone Table");
    gone.owner = const_cast<wchar_t*>(L"public");
    ItemList* list = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(list, &gone);
    m_request->data = reinterpret_cast<intptr_t>(list);
    const std::wstring deleted = Traced(req::DeleteAttributes);
    EXPECT_TRACED(deleted,
                  L"delete from \"dbo\".kzcattbl  where kzt_tnam = ('Gone Table')  AND kzt_ownr = ('public') ");
    EXPECT_TRACED(deleted,
                  L"delete from \"dbo\".kzcatcol  where kzc_tnam = ('Gone Table')  AND kzc_ownr = ('public') ");

    // A table's attributes are written with the owner and the table in quotes of their own.
    Exec(L"drop table if exists \"Noted\"");
    ASSERT_EQ(Exec(L"create table \"Noted\" (id int)"), 0) << m_request->messageText;
    tagDBTableInfo noted{};
    CopyText(noted.name, L"Noted");
    noted.owner = const_cast<wchar_t*>(L"public");
    noted.comment = const_cast<wchar_t*>(L"it's noted");
    ItemList* notedColumns = shr_ListCreate(m_request->heap, 0);
    tagDBColumnInfo* id = NewColumn(m_request->heap, L"id", type::Int, 0, 0, nulls::Allowed);
    // The number given here is what appears behind the column's name in the insert.
    id->columnNumber = 1;
    id->label = shr_StrDup(m_request->heap, L"Number");
    shr_ListAppend(notedColumns, id);
    noted.columnList = notedColumns;
    shr_ListDestroy(list);
    // The old list still held the table that is gone, so a new one is made for the next requests.
    list = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(list, &noted);
    m_request->data = reinterpret_cast<intptr_t>(list);
    // No row for this column exists yet, so one is inserted, with an empty text or a 0 for each
    // attribute not set. Only the first 180 characters are compared; the query below looks at the
    // values stored.
    EXPECT_TRACED(Traced(req::WriteAttributes),
                  L"insert into \"dbo\".kzcatcol (kzc_tnam, kzc_tid, kzc_ownr, kzc_cnam, kzc_cid, kzc_labl, kzc_lpos, "
                  L"kzc_hdr, kzc_hpos, kzc_jtfy, kzc_mask, kzc_case, kzc_hght, kzc_wdth, kzc_ptrn, kzc_bmap, kzc_init, "
                  L"kzc_cmnt, kzc_edit, kzc_tag)  values  ( 'Noted',  object_id('\"public\".\"Noted\"'),  'public',  "
                  L"'id', 1,  'Number', 0 , '', 0, 0 , '', 0 , 0 , 0 ,  '', 'N',  '',  '',  '', '') ");
    // The row is there by now, and the same request becomes an update. As no font has a weight,
    // the comment is the only field it sets.
    noted.comment = const_cast<wchar_t*>(L"noted again");
    EXPECT_TRACED(Traced(req::WriteAttributes), L"update \"dbo\".kzcattbl set \r\nkzt_cmnt = 'noted again' where "
                                                L"kzt_tid = object_id('\"public\".\"Noted\"') ");
    EXPECT_EQ(Query(L"select rtrim(kzt_cmnt), rtrim(kzc_labl) from dbo.kzcattbl, dbo.kzcatcol where kzt_tnam = "
                    L"'Noted' and kzc_tid = kzt_tid"),
              (std::vector<Row>{{L"noted again", L"Number"}}));
    // With a font weight the update writes all three fonts, a line each.
    noted.headingFont.lfWeight = 700;
    noted.headingFont.lfItalic = 1;
    noted.headingFont.lfHeight = -12;
    CopyText(noted.headingFont.lfFaceName, L"Arial");
    // The statement is longer than the trace shows, so this check covers its beginning. What was
    // written for the heading is confirmed by the query after it.
    EXPECT_TRACED(Traced(req::WriteAttributes),
                  L"update \"dbo\".kzcattbl set \r\nkzd_fhgt = 0, kzd_fwgt = 0, kzd_fitl = 'N', kzd_funl = 'N', "
                  L"kzd_fchr = 0, kzd_fptc = 0, kzd_ffce = '', \r\nkzh_fhgt = -12, kzh_fwgt = 700 , kzh_fitl = 'Y', "
                  L"kzh_funl = 'N', kzh_fchr = 0, kzh_fptc = 0, kzh_ffce = 'Arial', \r\nkzl_fhgt = 0, kzl_fwgt = 0 , "
                  L"kzl_fitl = 'N', kzl_funl = 'N', kzl_fchr = 0, kzl_fptc = 0, kzl_ffce = '', \r\nkzt_cmnt = 'noted "
                  L"again' where kzt_tid = object_id('\"public\".\"Noted\"') ");
    // The negative height, the weight, the letter for italic and the face are read back. In the
    // record the italic mark was a number; in the table it is Y.
    EXPECT_EQ(Query(L"select kzh_fhgt, kzh_fwgt, kzh_fitl, rtrim(kzh_ffce) from dbo.kzcattbl where kzt_tnam = 'Noted'"),
              (std::vector<Row>{{L"-12", L"700", L"Y", L"Arial"}}));
    Exec(L"drop table \"Noted\"");
    m_request->data = 0;
    shr_ListDestroy(list);
    shr_ListDestroy(notedColumns);
}

// Asked only to report, a missing attribute table is marked and nothing is made; while the mark stands no attributes
// are read. Read back, a label of one blank and a mask that begins with a blank are none, and a column is found by
// its name as it stands.
TEST_F(TracedDriver, AttributeTablesAreReportedMissingAndTheirRowsReadAsStored)
{
    Connect();
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"drop table dbo.kzcatedt"), 0) << m_request->messageText;
    // With this mark the request looks and reports without making anything. The flag it sets stays
    // in the record until the test takes it back.
    m_request->attributeCheckOnly = 1;
    EXPECT_EQ(Traced(req::EnsureAttributeTables).find(L"create"), std::wstring::npos);
    EXPECT_EQ(m_request->attributeTablesMissing, 1);
    EXPECT_EQ(Query(L"select coalesce(to_regclass('dbo.kzcatedt')::text, 'none')"), (std::vector<Row>{{L"none"}}));
    m_request->attributeCheckOnly = 0;
    // The flag is not left standing, because the attribute reads further down would leave out what
    // the tables hold.
    m_request->attributeTablesMissing = 0;
    // Made, the schema of the catalog owner is readied without a statement of the trace's.
    const std::wstring made = Traced(req::EnsureAttributeTables);
    EXPECT_TRACED(made, L"create unique clustered index kzcatedt_idx on dbo.kzcatedt (kze_name, kze_seqn) ");
    EXPECT_EQ(made.find(L"schema"), std::wstring::npos) << ToUtf8(made);

    Exec(L"drop table if exists \"Read Back\"");
    ASSERT_EQ(Exec(L"create table \"Read Back\" (\"who's\" int, tagged int, dropped int)"), 0)
        << m_request->messageText;
    // Rows of an earlier run are removed, as they would be counted with the three written below.
    Exec(L"delete from dbo.kzcatcol where kzc_tnam = 'Read Back'");
    // The rows are written by hand and not through the driver, which lets the test store values
    // with blanks in front. The id is found by the quoted name, since the table's has a blank and
    // capitals.
    const std::wstring insert = L"insert into dbo.kzcatcol (kzc_tnam, kzc_tid, kzc_ownr, kzc_cnam, kzc_cid, kzc_labl, "
                                L"kzc_mask, kzc_ptrn, kzc_edit) values ('Read Back', object_id('\"Read Back\"'), "
                                L"'public', ";
    // The label is one blank, and mask and pattern begin with one, while the edit style is an
    // ordinary text. The next row has it the other way round, so each field is seen both with and
    // without a value.
    ASSERT_EQ(Exec(insert + L"'who''s', 1, ' ', ' ###', ' x', 'kz_style')"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(insert + L"'tagged', 2, 'Tag', '###', 'x', ' none')"), 0) << m_request->messageText;
    // A row for a column that is dropped in a moment. The read must not stumble over it, and the
    // clean-up later has to leave it.
    ASSERT_EQ(Exec(insert + L"'dropped', 3, 'Gone', null, null, null)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"alter table \"Read Back\" drop column dropped"), 0);

    tagDBTableInfo table{};
    CopyText(table.name, L"Read Back");
    table.owner = const_cast<wchar_t*>(L"public");
    ItemList* columns = shr_ListCreate(m_request->heap, 0);
    // The columns are built by the test and not read from the server. The apostrophe in the first
    // name is single here, as it is no SQL text.
    tagDBColumnInfo* who = NewColumn(m_request->heap, L"who's", type::Int, 0, 0, nulls::Allowed);
    tagDBColumnInfo* tagged = NewColumn(m_request->heap, L"tagged", type::Int, 0, 0, nulls::Allowed);
    shr_ListAppend(columns, who);
    shr_ListAppend(columns, tagged);
    table.columnList = columns;
    m_request->data = reinterpret_cast<intptr_t>(&table);
    m_request->byNameFlag = 1;
    ASSERT_EQ(Run(req::ReadAttributes), 0) << m_request->messageText;
    // The values that begin with a blank are answered as null pointers, not as texts with or
    // without the blank.
    EXPECT_EQ(who->label, nullptr);
    EXPECT_EQ(who->editMask, nullptr);
    EXPECT_EQ(who->pattern, nullptr);
    EXPECT_STREQ(who->editStyle, L"kz_style");
    EXPECT_STREQ(tagged->label, L"Tag");
    EXPECT_STREQ(tagged->editMask, L"###");
    EXPECT_STREQ(tagged->pattern, L"x");
    // The stored text is none with a blank in front, so it counts as no edit style.
    EXPECT_EQ(tagged->editStyle, nullptr);

    // While the tables are marked missing, a column is numbered in its table but its attributes are not read.
    tagDBColumnInfo asked{};
    asked.name = const_cast<wchar_t*>(L"tagged");
    m_request->data = reinterpret_cast<intptr_t>(&asked);
    shr_DbSetText(m_request, &m_request->statementText, L"Read Back");
    shr_DbSetText(m_request, &m_request->ownerName, L"");
    // The owner is an empty text here, and the table is found all the same.
    ASSERT_EQ(Run(req::ColumnAttributes), 0) << m_request->messageText;
    auto* copy = static_cast<tagDBColumnInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(m_request->result)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->columnId, 2);
    EXPECT_STREQ(copy->label, L"Tag");
    // Set by hand, where a request in check mode would set it. The tables do exist, so the missing
    // label below is due to the mark alone.
    m_request->attributeTablesMissing = 1;
    ASSERT_EQ(Run(req::ColumnAttributes), 0) << m_request->messageText;
    copy = static_cast<tagDBColumnInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(m_request->result)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->columnId, 2);
    EXPECT_EQ(copy->label, nullptr);
    m_request->attributeTablesMissing = 0;
    m_request->byNameFlag = 0;

    // The row of a dropped column of a table that is still there stays.
    ASSERT_EQ(Run(153), 0) << m_request->messageText;
    // Three rows, that of the dropped column among them: the clean-up goes by tables and not by
    // columns.
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcatcol where kzc_tnam = 'Read Back'"), (std::vector<Row>{{L"3"}}));
    Exec(L"delete from dbo.kzcatcol where kzc_tnam = 'Read Back'");
    Exec(L"drop table \"Read Back\"");
    m_request->data = 0;
    shr_ListDestroy(columns);
}

// Acting as another user takes that user's rights, or fails: a name that is no user, or a user whose rights the login
// may not take, is refused. The owner of a schema that is no user acts with the login's own rights.
TEST_F(Driver, ActingAsAnotherUserTakesItsRightsOrFails)
{
    Connect();
    // Roles belong to the server and not to the database, so those of a run that broke off are
    // still there even in a database made anew.
    Exec(L"drop role if exists kz_acted");
    Exec(L"drop role if exists kz_actor");
    ASSERT_EQ(Exec(L"create role kz_acted nologin"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"create role kz_actor nologin"), 0) << m_request->messageText;
    // The login's own name is asked for before anything is changed. Later answers are compared
    // with it, so it is not written into the test.
    const std::vector<Row> own = Query(L"select current_user");
    ASSERT_EQ(Exec(L"setuser \"kz_acted\""), 0) << m_request->messageText;
    EXPECT_EQ(Query(L"select current_user"), (std::vector<Row>{{L"kz_acted"}}));
    // Without a name, setuser ends the acting and goes back to the login's rights.
    ASSERT_EQ(Exec(L"setuser"), 0) << m_request->messageText;
    EXPECT_EQ(Query(L"select current_user"), own);
    EXPECT_EQ(Exec(L"setuser \"public\""), 0) << m_request->messageText;
    // The statement was accepted, but the rights are still the login's own, as public is a schema
    // and no user.
    EXPECT_EQ(Query(L"select current_user"), own);

    EXPECT_NE(Exec(L"setuser \"kz_no_such_user\""), 0);
    EXPECT_NE(std::wstring(m_request->messageText).find(L"kz_no_such_user"), std::wstring::npos)
        << ToUtf8(m_request->messageText);
    // The session becomes a role that was given no rights over the other one. A login that may do
    // everything could not show the refusal.
    ASSERT_EQ(Exec(L"set session authorization kz_actor"), 0) << m_request->messageText;
    EXPECT_NE(Exec(L"setuser \"kz_acted\""), 0);
    EXPECT_NE(std::wstring(m_request->messageText).find(L"kz_acted"), std::wstring::npos)
        << ToUtf8(m_request->messageText);
    // The refused setuser left the session as it was.
    EXPECT_EQ(Query(L"select current_user"), (std::vector<Row>{{L"kz_actor"}}));
    // Has to come before the drops, since the role in use cannot drop itself or the other.
    ASSERT_EQ(Exec(L"reset session authorization"), 0) << m_request->messageText;
    Exec(L"drop role kz_acted");
    Exec(L"drop role kz_actor");
}

// A foreign key names the referenced table's primary key columns; a unique index does not stand for a key.
TEST_F(TracedDriver, AForeignKeyNamesTheReferencedPrimaryKeyOnly)
{
    Connect();
    Exec(L"drop table if exists fk_users");
    Exec(L"drop table if exists fk_codes");
    ASSERT_EQ(Exec(L"create table fk_codes (code int not null)"), 0) << m_request->messageText;
    // The index makes the column fit for a reference in the server's eyes, but the driver looks
    // for a primary key alone.
    ASSERT_EQ(Exec(L"create unique index fk_codes_code on fk_codes (code)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"create table fk_users (code int)"), 0) << m_request->messageText;
    tagDBTableInfo users{};
    CopyText(users.name, L"fk_users");
    users.owner = const_cast<wchar_t*>(L"public");
    ItemList* columns = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(columns, NewColumn(m_request->heap, L"code", type::Int, 0, 0, nulls::Allowed));
    users.columnList = columns;
    tagDBForeignKeyInfo key{};
    CopyText(key.name, L"fk_users_code");
    key.table = &users;
    key.keyCount = 1;
    key.columns[0] = 1;
    CopyText(key.referencedTable, L"fk_codes");
    CopyText(key.referencedOwner, L"public");
    ItemList* keys = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(keys, &key);
    m_request->data = reinterpret_cast<intptr_t>(keys);
    // The request is expected to fail, so the trace is handled here and not by Traced, which would
    // count the failure as the test's.
    DeleteFileW(m_trace.c_str());
    EXPECT_NE(Run(208), 0) << "the server takes no key for a table without one";
    std::wstring traced;
    LoadTextFile(m_trace, traced, Encoding::Utf8);
    // The statement ends after the referenced table, without a bracket of columns. The trace shows
    // it even though the server refused it.
    EXPECT_TRUE(HasStatement(traced, L"alter table public.fk_users \r\nadd constraint fk_users_code foreign key "
                                     L"(\r\ncode)\r\n references public.fk_codes \r\n"));
    // The columns of the key itself are written with a line end after the bracket, so this search
    // could match nothing but a list for the referenced table.
    EXPECT_EQ(traced.find(L"(code) "), std::wstring::npos) << ToUtf8(traced);
    m_request->data = 0;
    shr_ListDestroy(keys);
    shr_ListDestroy(columns);
    Exec(L"drop table fk_users");
    Exec(L"drop table fk_codes");
}

// A transaction that reads uncommitted rows reads the catalog's keys at level 1 and is set back after.
TEST_F(TracedDriver, KeysAreReadCommittedWhileTheTransactionReadsUncommittedRows)
{
    Connect();
    Exec(L"drop table if exists locked_keys");
    ASSERT_EQ(Exec(L"create table locked_keys (id int primary key)"), 0) << m_request->messageText;
    // 0 is the level at which uncommitted rows are read.
    shr_DbSetText(m_request, &m_request->lockText, L"0");
    tagDBTableInfo table{};
    CopyText(table.name, L"locked_keys");
    table.owner = const_cast<wchar_t*>(L"public");
    for (const int code : {req::Indexes, req::ForeignKeys}) {
        m_request->data = reinterpret_cast<intptr_t>(&table);
        const std::wstring traced = Traced(code);
        if (code == req::Indexes) {
            // The table has a primary key, so an index is expected. For the foreign keys no result
            // is checked, as the table has none.
            EXPECT_NE(m_request->result, 0) << "the key's index is read at the level raised";
        }
        // The position in the trace gives the order: the level has to be raised before it is
        // lowered again. Both lines are looked for first, since a missing one would have no
        // position to compare.
        const size_t raised = traced.find(Statement(L"set transaction isolation level 1"));
        const size_t lowered = traced.find(Statement(L"set transaction isolation level 0"));
        EXPECT_NE(raised, std::wstring::npos) << code << ToUtf8(traced);
        EXPECT_NE(lowered, std::wstring::npos) << code << ToUtf8(traced);
        EXPECT_LT(raised, lowered) << code;
    }
    shr_DbSetText(m_request, &m_request->lockText, L"1");
    m_request->data = reinterpret_cast<intptr_t>(&table);
    // At level 1 the catalog is read without a change, and the trace has no statement about
    // isolation.
    EXPECT_EQ(Traced(req::ForeignKeys).find(L"isolation"), std::wstring::npos);
    m_request->data = 0;
    shr_DbSetText(m_request, &m_request->lockText, nullptr);
    Exec(L"drop table locked_keys");
}

// Publishing runs its statements one by one, the names of delimited identifiers taken as texts around the call.
TEST_F(TracedDriver, PublishingAProcedureAsAWebServiceRunsEachOfItsStatements)
{
    for (const bool delimited : {false, true}) {
        SCOPED_TRACE(delimited ? "delimited" : "plain");
        Parameters(delimited ? L"DelimitIdentifier=1" : L"DelimitIdentifier=0");
        Connect();
        // The first code adds a service and the second removes it. Both fail on this server, and
        // what counts is the list of statements sent before that.
        for (const int code : {369, 370}) {
            m_request->data = reinterpret_cast<intptr_t>(L"orders");
            DeleteFileW(m_trace.c_str());
            EXPECT_NE(Run(code), 0);
            EXPECT_NE(std::wstring(m_request->messageText).find(L"does not publish procedures as web services"),
                      std::wstring::npos)
                << m_request->messageText;
            std::wstring traced;
            LoadTextFile(m_trace, traced, Encoding::Utf8);
            std::vector<std::wstring> statements;
            // Gathers the statements of the trace in their order. The 15 is the length of the
            // prefix with its blank, and a statement ends at the line end.
            for (size_t at = traced.find(L"Sys2_NonSelEx: "); at != std::wstring::npos;
                 at = traced.find(L"Sys2_NonSelEx: ", at + 1))
                statements.push_back(traced.substr(at + 15, traced.find(L"\r\n", at) - at - 15));
            const std::wstring call =
                std::wstring(L"exec sp_webservices ") + (code == 369 ? L"'add'" : L"'remove'") + L", 'orders'";
            // Adding switches quoted identifiers off before the call and on again after it,
            // although the call failed. The removal and the plain round have no such frame.
            if (delimited && code == 369)
                EXPECT_EQ(statements, (std::vector<std::wstring>{L"set quoted_identifier off ", call, L"DBI 71",
                                                                 L"set quoted_identifier on "}));
            else
                EXPECT_EQ(statements, (std::vector<std::wstring>{call, L"DBI 71"}));
        }
        m_request->data = 0;
        EXPECT_EQ(Run(req::Disconnect), 0);
    }
}

// A trigger is dropped by its owner and name, each in its own quotes while identifiers are delimited.
TEST_F(TracedDriver, ATriggerIsDroppedByItsOwnerAndName)
{
    for (const bool delimited : {false, true}) {
        SCOPED_TRACE(delimited ? "delimited" : "plain");
        Parameters(delimited ? L"DelimitIdentifier=1" : L"DelimitIdentifier=0");
        Connect();
        // Two names, one that needs quotes and one that does not. The trigger is created in quotes
        // in both rounds, so the server keeps it as written.
        const std::wstring trigger = delimited ? L"Watched Changes" : L"watched_changes";
        Exec(L"drop table if exists watched_drop");
        ASSERT_EQ(Exec(L"create table watched_drop (id int)"), 0) << m_request->messageText;
        ASSERT_EQ(Exec(L"create or replace function watched_drop_stamp() returns trigger language plpgsql as "
                       L"$$ begin return new; end $$"),
                  0)
            << m_request->messageText;
        // The trigger's function does nothing but hand the row on; it is there because a trigger
        // cannot be made without one.
        ASSERT_EQ(Exec(L"create trigger \"" + trigger
                       + L"\" before insert on watched_drop for each row execute function watched_drop_stamp()"),
                  0)
            << m_request->messageText;
        tagDBTableInfo table{};
        CopyText(table.name, L"watched_drop");
        table.owner = const_cast<wchar_t*>(L"public");
        m_request->data = reinterpret_cast<intptr_t>(&table);
        // The answer is put into the table's record and not into the result: the list is found in
        // triggers.
        ASSERT_EQ(Run(req::ProcedureTriggers), 0) << m_request->messageText;
        ASSERT_EQ(shr_ListCount(static_cast<ItemList*>(table.triggers)), 1);
        auto* entry = static_cast<tagDBProcInfo*>(shr_ListFirst(static_cast<ItemList*>(table.triggers)));
        EXPECT_EQ(std::wstring(entry->name), trigger);
        // The drop takes the entry from that list, from which it has the owner and the name.
        m_request->data = reinterpret_cast<intptr_t>(entry);
        const std::wstring traced = Traced(req::DropTrigger);
        EXPECT_TRACED(traced, delimited ? L"drop trigger \"public\".\"Watched Changes\""
                                        : L"drop trigger public.watched_changes");
        m_request->data = reinterpret_cast<intptr_t>(&table);
        ASSERT_EQ(Run(req::ProcedureTriggers), 0) << m_request->messageText;
        // With no triggers left the field is null. It is not an empty list, so a caller has to
        // test it before walking.
        EXPECT_EQ(table.triggers, nullptr);
        // A trigger that is not there is the server's error.
        m_request->data = reinterpret_cast<intptr_t>(entry);
        EXPECT_NE(Run(req::DropTrigger), 0);
        // The second drop goes to the server, whose refusal is passed on. The driver does not
        // notice by itself that the trigger is gone.
        EXPECT_NE(std::wstring(m_request->messageText).find(L"does not exist"), std::wstring::npos)
            << m_request->messageText;
        m_request->data = 0;
        Exec(L"drop table watched_drop");
        Exec(L"drop function watched_drop_stamp()");
        EXPECT_EQ(Run(req::Disconnect), 0);
    }
}

// A column made with a type that the server has no name for reads back with the type it was made with.
TEST_F(Driver, ColumnsKeepTheDialectsTypesTheyWereMadeWith)
{
    Connect();
    Exec(L"drop table if exists typed_columns");
    Heap* heap = m_request->heap;
    // Several of these have no counterpart on the server, the unsigned and the money types among
    // them. They are stored as something else there, and the code has to be remembered.
    constexpr int kTypes[] = {
        type::TinyInt,     type::SmallMoney,       type::Money,          type::SmallDateTime, type::Timestamp,
        type::UnsignedInt, type::UnsignedSmallInt, type::UnsignedBigInt, type::DateTime,      type::Bit,
        type::Int};
    tagDBTableInfo table{};
    CopyText(table.name, L"typed_columns");
    table.owner = const_cast<wchar_t*>(L"public");
    ItemList* columns = shr_ListCreate(heap, 0);
    // The columns are named by their place: the list's count before the append gives c0, c1 and so
    // on. The inserts below rely on it, with c0 as the tinyint and c5 as the unsigned int.
    for (const int code : kTypes)
        shr_ListAppend(columns, NewColumn(heap, (L"c" + std::to_wstring(shr_ListCount(columns))).c_str(), code, 0, 0,
                                          nulls::Allowed));
    table.columnList = columns;
    table.columnCount = static_cast<int32_t>(std::size(kTypes));
    ItemList* tables = shr_ListCreate(heap, 0);
    shr_ListAppend(tables, &table);
    m_request->data = reinterpret_cast<intptr_t>(tables);
    ASSERT_EQ(Run(139), 0) << m_request->messageText;

    // A record without ids or columns, so the types come from the server and not from the
    // definition above.
    tagDBTableInfo read{};
    CopyText(read.name, L"typed_columns");
    read.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&read);
    m_request->argument = 0;
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    std::vector<int> codes;
    auto* described = reinterpret_cast<ItemList*>(m_request->result);
    for (void* item = shr_ListFirst(described); item; item = shr_ListNext(described))
        codes.push_back(static_cast<tagDBColumnInfo*>(item)->typeCode);
    EXPECT_EQ(codes, std::vector<int>(std::begin(kTypes), std::end(kTypes)));

    // The server holds them to their ranges.
    EXPECT_EQ(Exec(L"insert into typed_columns (c0, c1, c5) values (255, 12.3456, 4294967295)"), 0)
        << m_request->messageText;
    // 256 is one more than a tinyint holds, and an unsigned column takes no -1. The largest values
    // of both were accepted in the insert before.
    EXPECT_NE(Exec(L"insert into typed_columns (c0) values (256)"), 0);
    EXPECT_NE(Exec(L"insert into typed_columns (c5) values (-1)"), 0);
    // One row, the first insert's. The refused ones stored nothing, and the money value has kept
    // its four decimals.
    EXPECT_EQ(Query(L"select c0, c1, c5 from typed_columns"), (std::vector<Row>{{L"255", L"12.3456", L"4294967295"}}));
    m_request->data = reinterpret_cast<intptr_t>(tables);
    EXPECT_EQ(Run(148), 0) << m_request->messageText;
    shr_ListDestroy(tables);
    shr_ListDestroy(columns);
}

TEST_F(Driver, RemoteProcedureCallsGiveBackOutputValuesAndTheStatus)
{
    Connect();
    // Two INOUT parameters with results that depend on the input: twice the amount, and the amount
    // behind an x. The same function is used for the argument list and for the call written as
    // text.
    ASSERT_EQ(Exec(L"create or replace function rpc_tax(amount int, inout total int, inout label varchar) "
                   L"language plpgsql as $$ begin total := amount * 2; label := 'x' || amount; end $$"),
              0)
        << m_request->messageText;
    int32_t amount = 21, total = 0;
    wchar_t label[16] = L"";
    // One record for each parameter, in the order of the function's. Where isOutput is set, the
    // driver writes the value back through the same pointer.
    tagDBProcArg arguments[3] = {};
    arguments[0].value = &amount;
    arguments[0].runtimeType = rt::Long;
    arguments[1].value = &total;
    arguments[1].runtimeType = rt::Long;
    arguments[1].isOutput = 1;
    arguments[2].value = label;
    // The size of the buffer in bytes, terminator included: 32 for 16 characters. It bounds what
    // may be written back.
    arguments[2].length = sizeof label;
    arguments[2].runtimeType = rt::String;
    arguments[2].isOutput = 1;
    ItemList* list = shr_ListCreate(m_request->heap, 0);
    for (auto& argument : arguments)
        shr_ListAppend(list, &argument);
    // Starts at a value that is not the expected 0, as does mode below. Both must therefore have
    // been written by the call.
    int32_t status = 99;
    tagDBProcArg returned{};
    returned.value = &status;
    returned.runtimeType = rt::Long;
    m_request->data = reinterpret_cast<intptr_t>(list);
    // data2 takes the record for the return status. It may be null when the caller does not want
    // it, as further down.
    m_request->data2 = &returned;
    m_request->mode = -5;
    shr_DbSetText(m_request, &m_request->outputText, L"rpc_tax");
    ASSERT_EQ(Run(req::RemoteProcedureCall), 0) << m_request->messageText;
    // 21 * 2 in the number and x21 in the text: both output values have come back into the
    // caller's own variables.
    EXPECT_EQ(total, 42);
    EXPECT_STREQ(label, L"x21");
    EXPECT_EQ(m_request->mode, 0);
    EXPECT_EQ(status, 0);

    // A procedure that answers a return status (its output parameter return_status): the status in mode and, for a
    // return value record of text, its digits.
    ASSERT_EQ(Exec(L"create or replace function rpc_five(amount int, out return_status int) language sql as "
                   L"$$ select amount + 4 $$"),
              0)
        << m_request->messageText;
    ItemList* one = shr_ListCreate(m_request->heap, 0);
    amount = 1;
    // The input record is used a second time, in a list of its own. It points at amount, which is
    // 1 by now, so the function answers 1 + 4 = 5.
    shr_ListAppend(one, &arguments[0]);
    wchar_t statusText[8] = L"";
    tagDBProcArg asText{};
    asText.value = statusText;
    // The record is of a character type, so the status has to be written as text within these
    // sixteen bytes.
    asText.length = sizeof statusText;
    asText.runtimeType = rt::Char;
    m_request->data = reinterpret_cast<intptr_t>(one);
    m_request->data2 = &asText;
    shr_DbSetText(m_request, &m_request->outputText, L"rpc_five");
    ASSERT_EQ(Run(req::RemoteProcedureCall), 0) << m_request->messageText;
    EXPECT_EQ(m_request->mode, 5);
    EXPECT_STREQ(statusText, L"5");
    shr_ListDestroy(one);
    Exec(L"drop function rpc_five");
    shr_DbSetText(m_request, &m_request->outputText, L"rpc_tax");

    // One output argument for two output parameters: refused, the values stay.
    shr_ListDestroy(list);
    list = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(list, &arguments[0]);
    shr_ListAppend(list, &arguments[1]);
    // The third argument stays in the list but is no longer an output. The function has two output
    // parameters and the caller now offers a place for one.
    arguments[2].isOutput = 0;
    shr_ListAppend(list, &arguments[2]);
    total = 7;
    m_request->data = reinterpret_cast<intptr_t>(list);
    m_request->data2 = nullptr;
    EXPECT_EQ(Run(req::RemoteProcedureCall), error::Failed);
    EXPECT_STREQ(m_request->messageText, L"Number of parameters does not agree.");
    // The 7 set above is still there, so the values were not half written back before the numbers
    // were compared.
    EXPECT_EQ(total, 7);
    shr_ListDestroy(list);

    // Written as a call, the output values are the call's row and the status comes after it.
    for (const wchar_t* call : {L"exec rpc_tax @amount = 21, @total = 0 output, @label = 'a' output",
                                L"exec @s = rpc_tax @amount = 4, @total = 0 output, @label = 'a''b' output"}) {
        // The loop tells its two texts apart by the sixth character, which is @ in the one that
        // asks for the status. Expected are 42 and x21 for the first, 8 and x4 for the second.
        const std::vector<Row> rows = Query(call);
        ASSERT_FALSE(rows.empty()) << call;
        EXPECT_EQ(rows.front(), (Row{call[5] == L'@' ? L"8" : L"42", call[5] == L'@' ? L"x4" : L"x21"})) << call;
        // Only the call with a variable in front of the equals sign wants its status.
        EXPECT_EQ(m_request->connection->wantReturnStatus, call[5] == L'@' ? 1 : 0);
    }
    Exec(L"drop function rpc_tax");
}

TEST_F(Driver, ProceduresViewsAndDatabasesAreListedWithTheirTexts)
{
    Connect();
    ASSERT_EQ(Exec(L"create or replace function catalog_sum(a int, inout total int) language plpgsql as "
                   L"$$ begin total := total + a; end $$"),
              0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create or replace view catalog_view as select 1 as one"), 0);
    m_request->argument = 0;
    ASSERT_EQ(Run(req::ProcedureList), 0) << m_request->messageText;
    bool found = false;
    auto* list = reinterpret_cast<ItemList*>(m_request->result);
    // The list has other procedures of the database as well, so the name is looked for in all of
    // it.
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        found = found || std::wstring(static_cast<tagDBProcedure*>(item)->name) == L"catalog_sum";
    EXPECT_TRUE(found);

    // The procedure's entry: its text finds its id, by which its arguments are described.
    tagDBProcInfo sum{};
    // An entry with name and owner alone. The text request fills in the id and the location, and
    // the argument request that follows works with them.
    CopyText(sum.name, L"catalog_sum");
    sum.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&sum);
    ASSERT_EQ(Run(req::ProcedureText), 0) << m_request->messageText;
    EXPECT_NE(std::wstring(reinterpret_cast<const wchar_t*>(m_request->result)).find(L"total := total + a"),
              std::wstring::npos);
    EXPECT_GT(sum.objectId, 0);
    EXPECT_EQ(sum.location, 1);
    sum.number = 1;
    ASSERT_EQ(Run(req::ProcedureArguments), 0) << m_request->messageText;
    // The arguments are answered in columnList. The list is taken out of the record, so that it is
    // no longer the description of a statement there.
    auto* arguments = reinterpret_cast<ItemList*>(m_request->columnList);
    m_request->columnList = nullptr;
    ASSERT_EQ(shr_ListCount(arguments), 2);
    const auto* first = static_cast<tagDBColumnInfo*>(shr_ListFirst(arguments));
    const auto* second = static_cast<tagDBColumnInfo*>(shr_ListNext(arguments));
    EXPECT_STREQ(first->name, L"a");
    EXPECT_EQ(first->runtimeType, rt::Long);
    // The first parameter is an input, the second is INOUT and counts as an output.
    EXPECT_EQ(first->isOutput, 0);
    EXPECT_EQ(second->isOutput, 1);
    // Asked for the result too, the listing starts with the value returned, numbered 0: none for a function whose
    // result is its INOUT parameter, the type of the value for one that returns it.
    ASSERT_EQ(Exec(L"create or replace function catalog_half(a numeric) returns numeric language sql as "
                   L"'select a / 2'"),
              0)
        << m_request->messageText;
    // The first function returns nothing beside its INOUT parameter, so its value has type 0; the
    // second returns a numeric. The entry for the value is there in both cases, which makes the
    // counts 1 + 2 and 1 + 1.
    for (const auto& [routine, returned] : {std::pair{L"catalog_sum", 0}, std::pair{L"catalog_half", rt::Decimal}}) {
        tagDBProcedure record{};
        CopyText(record.name, routine);
        record.realName = const_cast<wchar_t*>(routine);
        record.owner = const_cast<wchar_t*>(L"public");
        // Neither name is overloaded, so the first of its group is meant.
        record.overload = 1;
        // The mark asks for the returned value in front of the arguments.
        m_request->describeFlag = 1;
        ItemList* described = nullptr;
        ASSERT_EQ(shr_DbProcedureParams(m_request, &record, &described), 0) << m_request->messageText;
        const auto* value = static_cast<tagDBColumnInfo*>(shr_ListFirst(described));
        ASSERT_NE(value, nullptr) << routine;
        EXPECT_EQ(value->columnNumber, 0) << routine;
        EXPECT_EQ(value->runtimeType, returned) << routine;
        EXPECT_EQ(shr_ListCount(described), returned ? 2 : 3) << routine;
        // The list came from a function of the layer and goes back through the layer's own
        // release.
        shr_DbResultFree(m_request, &described);
    }
    m_request->data = 0;
    Exec(L"drop function catalog_half");

    shr_DbSetText(m_request, &m_request->statementText, L"catalog_view");
    ASSERT_EQ(Run(req::ViewText), 0) << m_request->messageText;
    ASSERT_NE(m_request->result, 0);
    EXPECT_NE(std::wstring(reinterpret_cast<const wchar_t*>(m_request->result)).find(L"one"), std::wstring::npos);
    // A long view comes back whole from the catalog's pieces; a view that is not there is said so.
    std::wstring columns;
    // Eighty columns with long names make a definition of more than a thousand characters, which
    // the catalog gives in several pieces. The check on the last column would miss a lost end, the
    // one on the first word a lost beginning.
    for (int i = 0; i < 80; ++i)
        columns += Format(L"%s%d as column_number_%d", i ? L", " : L"", i, i);
    ASSERT_EQ(Exec(L"create or replace view catalog_wide as select " + columns), 0) << m_request->messageText;
    shr_DbSetText(m_request, &m_request->statementText, L"catalog_wide");
    ASSERT_EQ(Run(req::ViewText), 0) << m_request->messageText;
    const std::wstring wide = reinterpret_cast<const wchar_t*>(m_request->result);
    EXPECT_GT(wide.size(), 1000u);
    // rfind with position 0 looks at the start of the text alone, so this is a test of its
    // beginning.
    EXPECT_EQ(wide.rfind(L"SELECT ", 0), 0u) << ToUtf8(wide);
    EXPECT_NE(wide.find(L"AS column_number_79"), std::wstring::npos) << ToUtf8(wide);
    // The product's text procedure, where the server has it, gives the same text.
    m_request->connection->catalogProcMask = catalog_proc::Text;
    // The mask set above sends the same request through the procedure. The text is compared whole
    // with the one from the catalog, so the joints between the pieces count too.
    ASSERT_EQ(Run(req::ViewText), 0) << m_request->messageText;
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(m_request->result)), wide);
    m_request->connection->catalogProcMask = 0;
    Exec(L"drop view catalog_wide");
    shr_DbSetText(m_request, &m_request->statementText, L"no_such_view");
    EXPECT_EQ(Run(req::ViewText), error::Failed);
    EXPECT_STREQ(m_request->messageText, L"The specified object does not exist. No associated object ID was found.");

    // The driver answers one block: each name followed by its zero, the whole by an empty name.
    const auto entry =
        reinterpret_cast<DriverEntry>(GetProcAddress(GetModuleHandleW(L"kzqvj170.dll"), kDriverEntryName));
    ASSERT_NE(entry, nullptr);
    // The fields are set by hand, because the call goes to the driver and not through Run. The
    // layer would change the block into a list.
    m_request->requestCode = req::DatabaseList;
    m_request->result = 0;
    entry(m_request);
    ASSERT_EQ(m_request->errorCode, 0) << m_request->messageText;
    const auto* block = reinterpret_cast<const wchar_t*>(m_request->result);
    ASSERT_NE(block, nullptr);
    std::vector<std::wstring> inBlock;
    const wchar_t* name = block;
    // Each name is followed by its zero, and the loop stops at the empty name. The step over the
    // zero leads either to the next name or to that end.
    for (; *name; name += wcslen(name) + 1)
        inBlock.emplace_back(name);
    EXPECT_EQ(name[0], 0);
    EXPECT_NE(std::find(inBlock.begin(), inBlock.end(), L"kzqvj_tests"), inBlock.end());
    // Every database of the server, however long the block grew.
    std::vector<std::wstring> onServer;
    // The same question put to the server directly: databases that take connections and are no
    // templates, in the same order, so that the lists can be compared as they are.
    for (const Row& row : Query(L"select datname from pg_database where datallowconn and not datistemplate order by 1"))
        onServer.push_back(row[0]);
    EXPECT_EQ(inBlock, onServer);
    // Freed on the heap on which the record was made. The result is cleared with it, before the
    // layer's version of the request runs.
    shr_MemFree(m_heap.get(), const_cast<wchar_t*>(block));
    m_request->result = 0;
    // The layer hands its callers the same names as texts ended by an empty text.
    ASSERT_EQ(Run(req::DatabaseList), 0) << m_request->messageText;
    std::vector<std::wstring> names;
    auto* databases = reinterpret_cast<ItemList*>(m_request->result);
    for (void* item = shr_ListFirst(databases); item; item = shr_ListNext(databases))
        names.emplace_back(static_cast<const wchar_t*>(item));
    ASSERT_FALSE(names.empty());
    // The empty text at the end is part of the layer's answer. It is taken off before the
    // comparison with the names of the block.
    EXPECT_EQ(names.back(), L"");
    names.pop_back();
    EXPECT_EQ(names, inBlock);
    shr_DbTextListFree(m_request, databases);
    Exec(L"drop view catalog_view");
    Exec(L"drop function catalog_sum");
}

// Procedures read the same from the catalog and through the product's procedures: the overloads of a name are one
// group, numbered in it; the system procedures come with them while they are asked for; a long text comes back whole.
// A procedure without arguments is described as no more rows, with no columns, on both of the catalog's paths.
TEST_F(Driver, AProcedureWithoutArgumentsDescribesAsNoMoreRows)
{
    Connect();
    Exec(L"drop function if exists catalog_bare()");
    // A function that returns a value but has no arguments. The value is not described here, as it
    // was not asked for.
    ASSERT_EQ(Exec(L"create function catalog_bare() returns int language sql as $$ select 7 $$"), 0)
        << m_request->messageText;
    const auto driver =
        reinterpret_cast<DriverEntry>(GetProcAddress(GetModuleHandleW(L"kzqvj170.dll"), kDriverEntryName));
    ASSERT_NE(driver, nullptr);
    tagDBProcInfo bare{};
    CopyText(bare.name, L"catalog_bare");
    bare.owner = const_cast<wchar_t*>(L"public");
    // The entry has a name and no id, and this flag lets the request go by the name. It is set
    // back at the end.
    m_request->byNameFlag = 1;
    // The mask's constant is converted so that both values of the list have one type, which the
    // loop over a braced list needs.
    for (const int32_t mask : {0, int32_t(catalog_proc::ProcedureDescribe)}) {
        m_request->connection->catalogProcMask = mask;
        m_request->data = reinterpret_cast<intptr_t>(&bare);
        m_request->requestCode = req::ProcedureArguments;
        driver(m_request);
        // Not an error in the ordinary sense: the code of an exhausted result says that there is
        // nothing to describe. The id and the number are filled in all the same.
        EXPECT_EQ(m_request->errorCode, error::NoMoreRows) << mask << ": " << ToUtf8(m_request->messageText);
        EXPECT_EQ(m_request->columnList, nullptr) << mask;
        EXPECT_GT(bare.objectId, 0);
        EXPECT_EQ(bare.number, 1);
    }
    m_request->byNameFlag = 0;
    m_request->data = 0;
    m_request->connection->catalogProcMask = 0;
    Exec(L"drop function catalog_bare()");
}

// The layer's procedure records say which procedures are the system's own: those named "sp_" or "xp_" of the owner
// "dbo", and those of the system databases.
TEST_F(Driver, ProcedureRecordsTellTheSystemsOwnApart)
{
    Connect();
    // The schema stands for the owner dbo. It may exist already, as the attribute tables are kept
    // there.
    ASSERT_EQ(Exec(L"create schema if not exists dbo"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"create or replace function dbo.sp_kz_system() returns int language sql as 'select 1'"), 0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create or replace function sp_kz_public() returns int language sql as 'select 2'"), 0)
        << m_request->messageText;
    // The record decides whether the system procedures are listed. The two functions made here
    // appear in both rounds.
    for (const int32_t systemProcs : {0, 1}) {
        m_request->connection->catalogProcMask = 0;
        m_request->connection->systemProcs = systemProcs;
        m_request->argument = proc_kind::Any;
        ASSERT_EQ(Run(req::ProcedureList), 0) << m_request->messageText;
        auto* list = reinterpret_cast<ItemList*>(m_request->result);
        std::vector<std::wstring> seen;
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
            const auto* procedure = static_cast<const tagDBProcedure*>(item);
            const std::wstring name = procedure->realName;
            // realName is the name without owner or number. The list is filtered by it, since the
            // rest of the database's procedures is of no interest.
            if (name == L"sp_kz_system" || name == L"sp_kz_public" || name == L"sp_kz170proclist")
                seen.push_back(Format(L"%s %d", procedure->realName, procedure->isSystem));
        }
        ItemList* records = list;
        // The release takes the address of the pointer, so a second variable is passed and list is
        // not used after it.
        shr_DbResultFree(m_request, &records);
        std::sort(seen.begin(), seen.end());
        std::vector<std::wstring> expected{L"sp_kz_public 0", L"sp_kz_system 1"};
        // Put in front because the list is sorted: a digit comes before the underscore. It has the
        // sp_ at its start but another owner than dbo, so its mark is 0.
        if (systemProcs)
            expected.insert(expected.begin(), L"sp_kz170proclist 0");
        EXPECT_EQ(seen, expected) << systemProcs;
    }
    Exec(L"drop function dbo.sp_kz_system()");
    Exec(L"drop function sp_kz_public()");
}

TEST_F(Driver, ProceduresAreListedDescribedAndReadTheSameFromTheCatalogAndThroughTheProcedures)
{
    Connect();
    Exec(L"drop function if exists catalog_pair(int)");
    Exec(L"drop function if exists catalog_pair(text, int)");
    // A comment of 300 characters in the body makes the text long enough for its wholeness to
    // matter. It is searched for in full later.
    const std::wstring note(300, L'n');
    ASSERT_EQ(
        Exec(L"create function catalog_pair(a int) returns int language sql as $$ select a /* " + note + L" */ $$"), 0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create function catalog_pair(label text, b int) returns text language sql as $$ select label $$"),
              0)
        << m_request->messageText;
    // Collects the list, the arguments of the first overload and the length of its text through
    // one path. What differs between two paths shows up as a difference between two vectors.
    const auto answers = [&](int32_t mask, int32_t systemProcs) {
        m_request->connection->catalogProcMask = mask;
        m_request->connection->systemProcs = systemProcs;
        std::vector<std::wstring> seen;
        m_request->argument = proc_kind::Any;
        EXPECT_EQ(Run(req::ProcedureList), 0) << m_request->messageText;
        auto* list = reinterpret_cast<ItemList*>(m_request->result);
        const tagDBProcedure* first = nullptr;
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
            const auto* procedure = static_cast<const tagDBProcedure*>(item);
            const std::wstring name = procedure->name;
            if (name.rfind(L"catalog_pair", 0) == 0 || name == L"kzcompat.sp_kz170proclist")
                seen.push_back(Format(L"%s %s %d %d", procedure->name, procedure->realName, procedure->overload,
                                      procedure->location));
            // The number behind the semicolon is the place in the group of overloads. The one
            // numbered 1 is used for the arguments and the text.
            if (name == L"catalog_pair;1")
                first = procedure;
        }
        if (!first) {
            // The lambda returns a value, so ASSERT cannot be used in it. The failure is recorded,
            // and the return keeps the null pointer from being used.
            ADD_FAILURE() << "no first overload";
            return seen;
        }
        EXPECT_GT(first->objectId, 0);
        ItemList* arguments = nullptr;
        EXPECT_EQ(shr_DbProcedureParams(m_request, first, &arguments), 0) << m_request->messageText;
        for (void* item = shr_ListFirst(arguments); item; item = shr_ListNext(arguments)) {
            const auto* argument = static_cast<const tagDBColumnInfo*>(item);
            seen.push_back(
                Format(L"%s %d %d %d", argument->name, argument->runtimeType, argument->length, argument->columnId));
        }
        shr_DbResultFree(m_request, &arguments);
        wchar_t* text = nullptr;
        EXPECT_EQ(shr_DbProcedureText(m_request, first, &text), 0) << m_request->messageText;
        const std::wstring whole = OrEmpty(text);
        EXPECT_NE(whole.find(note + L" */"), std::wstring::npos) << ToUtf8(whole);
        // The length stands for the text in the comparison, which keeps a failure readable. That
        // the comment is complete was checked just before.
        seen.push_back(std::to_wstring(whole.size()));
        return seen;
    };
    const auto fromCatalog = answers(0, 1);
    // Three procedures, one argument and the length of the text.
    ASSERT_EQ(fromCatalog.size(), 5u);
    EXPECT_EQ(fromCatalog[0], L"catalog_pair;1 catalog_pair 1 1");
    EXPECT_EQ(fromCatalog[1], L"catalog_pair;2 catalog_pair 2 1");
    // The system procedure is shown with its owner in front and has the location 2, where those of
    // the database have 1.
    EXPECT_EQ(fromCatalog[2], L"kzcompat.sp_kz170proclist sp_kz170proclist 1 2");
    EXPECT_EQ(fromCatalog[3], Format(L"a %d 4 1", rt::Long));
    // The driver's own answer: its catalog entries, each with its id, number in its group, owner and location.
    const auto driver =
        reinterpret_cast<DriverEntry>(GetProcAddress(GetModuleHandleW(L"kzqvj170.dll"), kDriverEntryName));
    ASSERT_NE(driver, nullptr);
    m_request->connection->catalogProcMask = 0;
    // Sent to the driver itself, whose answer has entries of another type than the layer's
    // records. The name is without the number there, which is a field of its own.
    m_request->requestCode = req::ProcedureList;
    m_request->result = 0;
    driver(m_request);
    ASSERT_EQ(m_request->errorCode, 0) << m_request->messageText;
    auto* entries = reinterpret_cast<ItemList*>(m_request->result);
    std::vector<std::wstring> own;
    for (void* item = shr_ListFirst(entries); item; item = shr_ListNext(entries)) {
        auto* entry = static_cast<tagDBProcInfo*>(item);
        const std::wstring name = entry->name;
        if (name == L"catalog_pair" || name == L"sp_kz170proclist")
            own.push_back(Format(L"%s %s %d %d %d %d", entry->name, entry->owner, entry->number, entry->location,
                                 entry->isSystem, entry->objectId > 0));
        // The driver's entries have no release of the layer's for them: the owner's text, the
        // entry and at last the list are freed one by one.
        shr_MemFree(m_heap.get(), entry->owner);
        shr_MemFree(m_heap.get(), entry);
    }
    shr_ListDestroy(entries);
    m_request->result = 0;
    EXPECT_EQ(own, (std::vector<std::wstring>{L"catalog_pair public 1 1 0 1", L"catalog_pair public 2 1 0 1",
                                              L"sp_kz170proclist kzcompat 1 2 0 1"}));
    // All three procedures at once, for the list, the arguments and the text. The answers have to
    // be the same five lines.
    const int32_t all = catalog_proc::ProcedureList | catalog_proc::ProcedureDescribe | catalog_proc::Text;
    EXPECT_EQ(answers(all, 1), fromCatalog);
    // Without the system procedures, those of the database alone.
    for (const int32_t mask : {0, all}) {
        const auto own = answers(mask, 0);
        // One line fewer, that of the system procedure, on either path.
        EXPECT_EQ(own.size(), 4u) << mask;
        EXPECT_EQ(std::count(own.begin(), own.end(), fromCatalog[2]), 0) << mask;
    }
    // Asked to scan the text, the arguments that the text declares output after their names are output ones; a
    // quoted default holding the letters is one word.
    ASSERT_EQ(Exec(L"create or replace function catalog_scan(a int, b int, c text) returns int language sql as $$ "
                   L"select 1 /* create proc catalog_scan @a int = 0, @b int output, @c varchar(5) = 'OUT' as */ $$"),
              0)
        << m_request->messageText;
    m_request->connection->catalogProcMask = 0;
    tagDBProcInfo scanned{};
    CopyText(scanned.name, L"catalog_scan");
    // The record starts without a text. The scan has to read it and leaves its marks in the
    // record, which are checked below.
    scanned.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&scanned);
    m_request->byNameFlag = 1;
    // Asks the request to look through the procedure's text for output arguments. The declaration
    // it finds stands in a comment of the body, since the server's own has no such words.
    m_request->scanOutputParams = 1;
    ASSERT_EQ(Run(req::ProcedureArguments), 0) << m_request->messageText;
    m_request->scanOutputParams = 0;
    m_request->byNameFlag = 0;
    EXPECT_EQ(scanned.textRead, 1);
    EXPECT_EQ(scanned.textState, 5);
    EXPECT_EQ(scanned.number, 1);
    std::vector<std::wstring> outputs;
    auto* columns = static_cast<ItemList*>(m_request->columnList);
    for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
        const auto* column = static_cast<const tagDBColumnInfo*>(item);
        outputs.push_back(Format(L"%s %d", column->name, column->isOutput));
    }
    // The list is taken out of the record after it has been read, as in the other tests of
    // arguments.
    m_request->columnList = nullptr;
    m_request->data = 0;
    // The names are those of the text, with their @. The third one has OUT as its default in
    // quotes and is still an input.
    EXPECT_EQ(outputs, (std::vector<std::wstring>{L"@a 0", L"@b 1", L"@c 0"}));
    Exec(L"drop function catalog_scan");
    m_request->connection->systemProcs = 1;
    Exec(L"drop function catalog_pair(int)");
    Exec(L"drop function catalog_pair(text, int)");
}

TEST_F(Driver, LoginsAreRolesAndGrantsDecideWhatTheyMayDo)
{
    Connect();
    // A procedure that is called by exec may leave a result behind. The cancel clears it, so the
    // next statement is not refused, and the result of the statement itself is what is returned.
    const auto execute = [this](const std::wstring& sql) {
        const int result = Exec(sql);
        Run(req::Cancel);
        return result;
    };
    // What an earlier run left is removed first. The answers are not looked at, as there is
    // usually nothing to remove.
    execute(L"exec sp_droplogin 'kz_clerk'");
    execute(L"exec sp_dropgroup 'kz_clerks'");
    Exec(L"drop table if exists clerk_open");
    Exec(L"drop table if exists clerk_closed");
    // The password has an apostrophe, doubled in this statement and single in the login record
    // below. A login that succeeds shows that it was stored as meant.
    ASSERT_EQ(execute(L"exec sp_addlogin 'kz_clerk', 'It''s a secret'"), 0) << m_request->messageText;
    ASSERT_EQ(execute(L"exec sp_addgroup 'kz_clerks'"), 0) << m_request->messageText;
    ASSERT_EQ(execute(L"exec sp_adduser 'kz_clerk', 'kz_clerk', 'kz_clerks'"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"create table clerk_open (id int)"), 0);
    ASSERT_EQ(Exec(L"create table clerk_closed (id int)"), 0);
    ASSERT_EQ(Exec(L"insert into clerk_open values (1)"), 0);
    ASSERT_EQ(Exec(L"insert into clerk_closed values (1)"), 0);
    // The rights go to the group and not to the login, so that its membership is what decides the
    // outcome.
    ASSERT_EQ(Exec(L"grant select, delete on clerk_open to kz_clerks"), 0) << m_request->messageText;
    auto users = Query(L"select users_name, group_name from sp_helpuser() where users_name = 'kz_clerk'");
    EXPECT_EQ(users, (std::vector<Row>{{L"kz_clerk", L"kz_clerks"}}));

    // A second connection logs in as the new login.
    tagDBRequest* clerk = WithLogin(L"kz_clerk", L"It's a secret");
    ASSERT_EQ(shr_DbRequest(clerk), 0) << clerk->messageText;
    shr_DbSetText(clerk, &clerk->statementText, L"delete from clerk_open");
    clerk->requestCode = req::ExecuteImmediate;
    // The delete is allowed through the group. Its effect is confirmed later from the first
    // connection, where the table is empty.
    EXPECT_EQ(shr_DbRequest(clerk), 0) << clerk->messageText;
    shr_DbSetText(clerk, &clerk->statementText, L"delete from clerk_closed");
    clerk->requestCode = req::ExecuteImmediate;
    // No right was granted on the second table, and the refusal arrives as the dialect's error
    // number and not as one of the server's.
    EXPECT_EQ(shr_DbRequest(clerk), 20229) << clerk->messageText;
    shr_DbRequestFree(clerk);

    EXPECT_EQ(Query(L"select count(*) from clerk_open"), (std::vector<Row>{{L"0"}}));
    EXPECT_EQ(Query(L"select count(*) from clerk_closed"), (std::vector<Row>{{L"1"}}));
    // The tables go before the group, since the rights granted on them depend on it.
    Exec(L"drop table clerk_open");
    Exec(L"drop table clerk_closed");
    // User, login and group in this order: the group is given up after its member is gone.
    execute(L"exec sp_dropuser 'kz_clerk'");
    execute(L"exec sp_droplogin 'kz_clerk'");
    execute(L"exec sp_dropgroup 'kz_clerks'");
}

TEST_F(Driver, AProxyConnectionActsAsTheProxyUserAndIsNeverHandedOn)
{
    // Asks the server who is acting, which tells a proxy from the login. The driver's own request
    // for the user is tried separately further down.
    const auto currentUser = [this] {
        m_request->data = reinterpret_cast<intptr_t>(L"select current_user");
        EXPECT_EQ(Run(req::TextResult), 0) << m_request->messageText;
        return std::wstring(m_request->result ? reinterpret_cast<const wchar_t*>(m_request->result) : L"");
    };
    Connect();
    Exec(L"drop role if exists kzqvj_proxy");
    ASSERT_EQ(Exec(L"create role kzqvj_proxy nologin"), 0) << m_request->messageText;
    // The proxy is a parameter of the connect, so the connection used for the preparation is given
    // back before the next one.
    ASSERT_EQ(Run(req::Disconnect), 0);

    shr_DbSetText(m_request, &m_request->dbParmText, L"ProxyUserName='kzqvj_proxy'");
    Connect();
    EXPECT_EQ(currentUser(), L"kzqvj_proxy");
    ASSERT_EQ(Run(req::Disconnect), 0);
    // The login's next connection is its own, not the proxy's one kept.
    shr_DbSetText(m_request, &m_request->dbParmText, nullptr);
    // The connection of the proxy has just been given back and could be kept for the next user.
    // The answer below says that this connect did not get it, or not with the proxy's rights.
    Connect();
    EXPECT_EQ(currentUser(), L"kz");
    ASSERT_EQ(Run(req::Disconnect), 0);

    // The current user's name is kept to its first 31 characters.
    const std::wstring longName = L"kzqvj_proxy_whose_name_runs_past_thirty_one";
    // The role is made with the login's own rights, so this connect still goes without a proxy.
    Connect();
    Exec(L"drop role if exists " + longName);
    ASSERT_EQ(Exec(L"create role " + longName + L" nologin"), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::Disconnect), 0);
    shr_DbSetText(m_request, &m_request->dbParmText, (L"ProxyUserName='" + longName + L"'").c_str());
    Connect();
    ASSERT_EQ(Run(req::CurrentUser), 0) << m_request->messageText;
    // The name has 43 characters, and the record gives the first 31. The server knows the whole
    // name: the connect as this user has worked.
    EXPECT_EQ(std::wstring(m_request->userName), longName.substr(0, 31));
    ASSERT_EQ(Run(req::Disconnect), 0);

    // A proxy user that cannot be taken fails the connect, with the server's reason.
    shr_DbSetText(m_request, &m_request->dbParmText, L"ProxyUserName='kzqvj_no_such_user'");
    EXPECT_NE(Run(req::Connect), 0);
    EXPECT_NE(std::wstring(m_request->messageText).find(L"kzqvj_no_such_user"), std::wstring::npos)
        << m_request->messageText;
    // The login itself would have been accepted. Since the proxy was refused, no connection is
    // left open, so the caller does not go on with other rights than it asked for.
    EXPECT_EQ(m_request->clientConnection, nullptr);
}

// Three requests that answer with a value of their own and not with rows: the server's time, the
// text of a query and the plan of a statement.
TEST_F(Driver, ServerTimeTextResultsAndPlans)
{
    Connect();
    tagDBDateTime now{};
    m_request->data = reinterpret_cast<intptr_t>(&now);
    ASSERT_EQ(Run(req::ServerDateTime), 0) << m_request->messageText;
    // The time is written into the caller's record, and the result is that record's address.
    EXPECT_EQ(m_request->result, reinterpret_cast<intptr_t>(&now));
    // The year counts from 1900, as in the other date records.
    EXPECT_GE(now.year + 1900, 2024);

    m_request->data = reinterpret_cast<intptr_t>(L"select name from (values ('a '), ('b'), (null), ('c')) v(name)");
    ASSERT_EQ(Run(req::TextResult), 0) << m_request->messageText;
    ASSERT_NE(m_request->result, 0);
    // The values of all rows are put together without anything between them. The blank after a is
    // cut and the null adds nothing, so four rows make abc.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(m_request->result), L"abc");
    // A long value is cut at the room of one value: 16,293 characters.
    m_request->data = reinterpret_cast<intptr_t>(L"select repeat('x', 20000) || 'y'");
    ASSERT_EQ(Run(req::TextResult), 0) << m_request->messageText;
    ASSERT_NE(m_request->result, 0);
    // The y at the end of the value is cut off with the rest, so the text consists of x alone.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(m_request->result)), std::wstring(16293, L'x'));
    // No row: no text.
    m_request->data = reinterpret_cast<intptr_t>(L"select name from (values ('a')) v(name) where name = 'b'");
    ASSERT_EQ(Run(req::TextResult), 0) << m_request->messageText;
    // A query without rows succeeds with a null result. An empty text would be a different answer.
    EXPECT_EQ(m_request->result, 0);

    shr_DbSetText(m_request, &m_request->statementText, L"select * from pg_class where relname = 'x'");
    ASSERT_EQ(Run(req::ShowPlan), 0) << m_request->messageText;
    const std::wstring plan = reinterpret_cast<const wchar_t*>(m_request->result);
    // The plan starts with the statement it belongs to, followed by an empty line. What comes
    // after is the server's and is only searched for a word.
    EXPECT_EQ(plan.rfind(L"COMMAND: select * from pg_class where relname = 'x'\r\n\r\n", 0), 0u) << plan;
    EXPECT_NE(plan.find(L"Scan"), std::wstring::npos) << plan;
}

TEST_F(TracedDriver, FormatsRulesAndEditStylesAreReadByNameAndStylesSavedOverWhatWasRead)
{
    Parameters(L"");
    Connect();
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    // Rows under these names could come from a run that broke off. The insert of the styles would
    // double them.
    Exec(L"delete from dbo.kzcatedt where kze_name = 'kz_o''style'");
    Exec(L"delete from dbo.kzcatfmt where kzf_name in ('kz_blank', 'kz_tail')");
    // Three lines of one style, numbered 1 to 3, each with the counter 5. The counter is what a
    // later save compares to see whether a line was changed by somebody else.
    for (int sequence = 1; sequence <= 3; ++sequence)
        ASSERT_EQ(Exec(Format(L"insert into dbo.kzcatedt values ('kz_o''style', 'line %d', 90, 5, %d, 32, 'w')",
                              sequence, sequence)),
                  0)
            << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into dbo.kzcatfmt values ('kz_blank', ' [general]', 81, 0)"), 0);
    ASSERT_EQ(Exec(L"insert into dbo.kzcatfmt values ('kz_tail', '#,##0 ', 81, 0)"), 0);

    ASSERT_EQ(Run(req::DisplayFormats), 0) << m_request->messageText;
    // The formats are answered in a hash table by name. The table belongs to the caller, who
    // destroys it after use.
    auto* formats = reinterpret_cast<HashTable*>(m_request->result);
    const auto* blank = static_cast<tagDBEditStyleLine*>(shr_HashFind(formats, L"kz_blank"));
    ASSERT_NE(blank, nullptr);
    // A stored format that begins with a blank is answered as an empty text, with its type kept.
    EXPECT_STREQ(blank->text, L"");
    EXPECT_EQ(blank->type, 81);
    // A format keeps the blanks it ends with.
    const auto* tail = static_cast<tagDBEditStyleLine*>(shr_HashFind(formats, L"kz_tail"));
    ASSERT_NE(tail, nullptr);
    EXPECT_STREQ(tail->text, L"#,##0 ");
    shr_HashDestroy(formats);
    ASSERT_EQ(Run(req::ValidationRules), 0) << m_request->messageText;
    shr_HashDestroy(reinterpret_cast<HashTable*>(m_request->result));

    ASSERT_EQ(Run(req::EditStyles), 0) << m_request->messageText;
    auto* stored = reinterpret_cast<HashTable*>(m_request->result);
    std::vector<std::wstring> read;
    // A style has several lines under one name, and the second call goes on to the next entry of
    // the same name. The lines come in the order of their numbers.
    for (auto* line = static_cast<tagDBEditStyleLine*>(shr_HashFind(stored, L"kz_o'style")); line;
         line = static_cast<tagDBEditStyleLine*>(shr_HashFindNext(stored, L"kz_o'style")))
        read.push_back(Format(L"%s %d %d %s", line->text, line->sequence, line->counter, line->work));
    EXPECT_EQ(read, (std::vector<std::wstring>{L"line 1 1 5 w", L"line 2 2 5 w", L"line 3 3 5 w"}));

    // Two lines saved over three rows: two updated, their counters grown; the third goes.
    tagDBEditStyleLine lines[2] = {};
    // The lines hold pointers to these strings, so they are locals of the test and not temporaries
    // in the loop.
    std::wstring name = L"kz_o'style", first = L"new 1", second = L"new 2", work = L"w";
    for (int i = 0; i < 2; ++i) {
        lines[i].name = name.data();
        lines[i].text = i == 0 ? first.data() : second.data();
        lines[i].type = 90;
        lines[i].sequence = static_cast<int16_t>(i + 1);
        lines[i].work = work.data();
    }
    ItemList* list = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(list, &lines[0]);
    shr_ListAppend(list, &lines[1]);
    m_request->data = reinterpret_cast<intptr_t>(list);
    // The save is given the styles as they were read. From them it takes the counters to compare
    // and the lines that are to go.
    m_request->editStyles = stored;
    // The condition has the counter as it was read, 5, and the new value is one more. If another
    // user had saved the line in between, the row would not be found.
    EXPECT_TRACED(Traced(217), L"update dbo.kzcatedt set kze_edit = 'new 1', kze_type =  90 , kze_cntr = 6 , "
                               L"kze_flag = 0 , kze_work = 'w' where kze_name = 'kz_o''style' and  kze_cntr =  5  and  "
                               L"kze_seqn =  1 ");
    // The new counter is written into the caller's line as well, so that it matches the row after
    // the save.
    EXPECT_EQ(lines[0].counter, 6);
    EXPECT_EQ(Query(L"select kze_edit, kze_cntr from dbo.kzcatedt where kze_name = 'kz_o''style' order by kze_seqn"),
              (std::vector<Row>{{L"new 1", L"6"}, {L"new 2", L"6"}}));

    // Saved again over the rows as first read, the stale counters change nothing and say so.
    lines[0].counter = lines[1].counter = 0;
    // The styles in editStyles still say 5 while the rows have 6 by now. The condition finds no
    // row, and that counts as a failure.
    EXPECT_NE(Run(217), 0);
    EXPECT_EQ(Query(L"select kze_edit from dbo.kzcatedt where kze_name = 'kz_o''style' order by kze_seqn"),
              (std::vector<Row>{{L"new 1"}, {L"new 2"}}));

    shr_DbSetText(m_request, &m_request->statementText, L"kz_o'style");
    ASSERT_EQ(Run(218), 0) << m_request->messageText;
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcatedt where kze_name = 'kz_o''style'"), (std::vector<Row>{{L"0"}}));
    // The record lets go of the table before it is destroyed at the end.
    m_request->editStyles = nullptr;
    shr_ListDestroy(list);
    shr_HashDestroy(stored);
    Exec(L"delete from dbo.kzcatfmt where kzf_name in ('kz_blank', 'kz_tail')");
}

TEST_F(Driver, ConditionsOfAClauseAndOuterJoinsAreWrittenForTheServer)
{
    Connect();
    // The statement, the clause to read, and the conditions written in one line as the loop below
    // puts them together. A null says that there must be no list at all, an empty text a list
    // without entries.
    struct Case {
        const wchar_t* text;
        int clause;
        const wchar_t* conditions; // "left op right connector; ...", or null for no list
        int error = 0;
    };
    // The last number of a condition tells the join: 0 for none, 1 for *= and 2 for =*, while the
    // operator itself is given as a plain =. Brackets stay with the text beside them, as in (c on
    // the left. The two blanks before a number come from an empty connector.
    const Case cases[] = {
        {L"select * from t where a = 1 and b > 2", 3, L"a = 1 and 0;b > 2  0;"},
        {L"select * from a, b where a.x *= b.y", 3, L"a.x = b.y  1;"},
        {L"select * from a, b where a.x =* b.y or (c <> all (select d from e))", 3,
         L"a.x = b.y or 2;(c <> all (select d from e)  0;"},
        {L"select * from t where a not like 'x%' and b is not null group by a", 3,
         L"a not like 'x%' and 0;b is not null  0;"},
        // What the reader does not take: a clause that begins with exists, a comment inside it, operators of
        // other dialects, an expression on the left.
        {L"select * from t where exists (select 1 from u)", 3, nullptr},
        {L"select * from t where not exists (select 1 from u)", 3, nullptr},
        {L"select * from t where a = 1 /* note */ and b = 2", 3, nullptr},
        {L"select * from t where a != 1", 3, nullptr},
        {L"select * from t where a ilike 'x'", 3, nullptr},
        {L"select * from t where a + 1 > 2", 3, nullptr},
        {L"select * from t where 'where' = x", 3, L"'where' = x  0;"},
        {L"select * from t /* where */ where x = 1", 3, L"x = 1  0;"},
        {L"select * from t", 3, nullptr},
        {L"select a from t group by a having count(*) > 1", 3, nullptr},
        {L"select a, count(*) n from t group by a having n > 1", 4, L"n > 1  0;"},
        {L"select a from t group by a having count(*) > 1", 4, nullptr},
        {L"select * from t where (a = 1 and (b = 2)", 3, nullptr},
        {L"select * from t where", 3, L""},
        {L"select * from t /* where a = 1", 3, nullptr},
        // A fault after an outer join was read is reported, with the conditions read before it.
        {L"select * from a, b where a.x *= b.y and b.z >", 3, L"a.x = b.y  1;", error::Failed},
        {L"select * from a, b where b.z > 1 and a.x *= b.y and c =", 3, L"b.z > 1 and 0;a.x = b.y  1;", error::Failed},
        {L"select * from t where a = 1 and b >", 3, nullptr},
    };
    for (const Case& c : cases) {
        shr_DbSetText(m_request, &m_request->statementText, c.text);
        // The clause is chosen through data3: 3 reads the where, 4 the having.
        m_request->data3 = c.clause;
        Run(req::ParseConditions);
        EXPECT_EQ(m_request->errorCode, c.error) << c.text;
        auto* list = reinterpret_cast<ItemList*>(m_request->result);
        if (!c.conditions) {
            // No list and no error: the statement is one that the reader leaves to the caller. The
            // loop goes on before anything is walked.
            EXPECT_EQ(list, nullptr) << c.text;
            continue;
        }
        EXPECT_NE(list, nullptr) << c.text;
        std::wstring seen;
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
            const auto* condition = static_cast<tagDBCondition*>(item);
            seen += Format(L"%s %s %s %s %d;", condition->left, condition->op, OrEmpty(condition->right),
                           OrEmpty(condition->connector), condition->join);
        }
        EXPECT_EQ(seen, c.conditions) << c.text;
        // The conditions hold texts of their own, so the list is released by the function made for
        // it.
        shr_SqlConditionsFree(m_request, list);
    }

    wchar_t output[64] = {};
    // The record has the left and right side, the operator, the side whose rows are all kept, and
    // the buffer for the answer with its length.
    tagDBJoinText join{L"a.x", L"b.y", L"=", L"a.x", output, 64};
    // statementText stands for the address of that record in this request. It is cleared at the
    // end of the test, so that the local record is not taken for a text of the heap.
    m_request->statementText = reinterpret_cast<wchar_t*>(&join);
    ASSERT_EQ(Run(req::OuterJoinText), 0) << m_request->messageText;
    // Without the native syntax the condition is a plain comparison; the join itself has to be
    // written elsewhere in the statement.
    EXPECT_STREQ(output, L"a.x = b.y");
    m_request->connection->ojSyntaxNative = 1;
    ASSERT_EQ(Run(req::OuterJoinText), 0);
    // The star stands on the side whose rows are kept. With a.x it comes before the equals sign,
    // and with b.y below it comes after.
    EXPECT_STREQ(output, L"a.x *= b.y");
    join.preserved = L"b.y";
    ASSERT_EQ(Run(req::OuterJoinText), 0);
    EXPECT_STREQ(output, L"a.x =* b.y");
    // Five characters cannot hold the ten of the answer. The request fails and does not hand out a
    // shortened condition, which would be another condition.
    join.outputLength = 5;
    EXPECT_NE(Run(req::OuterJoinText), 0);
    m_request->connection->ojSyntaxNative = 0;
    m_request->statementText = nullptr;
}

TEST_F(Driver, AttributeRowsOfTablesThatAreGoneAreRemoved)
{
    Connect();
    // The rows below are written into the product's table by hand, so it has to exist.
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    Exec(L"drop table if exists kept");
    ASSERT_EQ(Exec(L"create table kept (id int)"), 0);
    Exec(L"delete from dbo.kzcattbl where kzt_tnam in ('kept', 'gone')");
    // The id is one that no table has, so this row has lost its table. The other row takes the id
    // of the real one.
    ASSERT_EQ(Exec(L"insert into dbo.kzcattbl (kzt_tnam, kzt_tid, kzt_ownr) values ('gone', -42, 'public')"), 0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into dbo.kzcattbl (kzt_tnam, kzt_tid, kzt_ownr) values ('kept', object_id('kept'), "
                   L"'public')"),
              0)
        << m_request->messageText;
    ASSERT_EQ(Run(153), 0) << m_request->messageText;
    // Of the two names the one whose table exists is left. The request needs no table in data, as
    // it looks through all rows.
    EXPECT_EQ(Query(L"select kzt_tnam from dbo.kzcattbl where kzt_tnam in ('kept', 'gone')"),
              (std::vector<Row>{{L"kept"}}));
    Exec(L"delete from dbo.kzcattbl where kzt_tnam = 'kept'");
    Exec(L"drop table kept");
}

// The catalog's row of a table and the product's trigger procedure give the same entries: one per trigger, the one
// that fires for insert and update once.
TEST_F(Driver, TriggersOfEachEventAreListedByTheCatalogAndByTheProcedure)
{
    Connect();
    Exec(L"drop table if exists watched_events");
    ASSERT_EQ(Exec(L"create table watched_events (id int)"), 0);
    // The long comment goes into the function's body, so that the text read later consists of more
    // than one piece.
    const std::wstring note(300, L'n');
    ASSERT_EQ(Exec(L"create or replace function watched_events_stamp() returns trigger language plpgsql as "
                   L"$$ begin /* "
                   + note + L" */ return new; end $$"),
              0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create trigger watched_changes before insert or update on watched_events for each row execute "
                   L"function watched_events_stamp()"),
              0)
        << m_request->messageText;
    ASSERT_EQ(Exec(L"create trigger watched_removals before delete on watched_events for each row execute function "
                   L"watched_events_stamp()"),
              0)
        << m_request->messageText;
    // Takes the text of the first trigger from each round. Both have to be the same letter by
    // letter.
    std::vector<std::wstring> texts;
    // The second round uses two procedures, one for the list and one for the text, by joining
    // their bits in the mask.
    for (const int32_t mask : {0, catalog_proc::TriggerList | catalog_proc::Text}) {
        SCOPED_TRACE(mask);
        m_request->connection->catalogProcMask = mask;
        // A new record in each round, so that a list of the first cannot pass for the answer of
        // the second.
        tagDBTableInfo table{};
        CopyText(table.name, L"watched_events");
        table.owner = const_cast<wchar_t*>(L"public");
        m_request->data = reinterpret_cast<intptr_t>(&table);
        ASSERT_EQ(Run(req::ProcedureTriggers), 0) << m_request->messageText;
        std::vector<std::wstring> names;
        for (void* item = shr_ListFirst(static_cast<ItemList*>(table.triggers)); item;
             item = shr_ListNext(static_cast<ItemList*>(table.triggers))) {
            const auto* entry = static_cast<const tagDBProcInfo*>(item);
            EXPECT_GT(entry->objectId, 0);
            EXPECT_EQ(entry->isTrigger, 1);
            EXPECT_EQ(entry->location, 1);
            EXPECT_STREQ(entry->owner, L"public");
            names.emplace_back(entry->name);
        }
        // One entry for the trigger of two events, then the one for deletes. The order is the same
        // on both paths.
        EXPECT_EQ(names, (std::vector<std::wstring>{L"watched_changes", L"watched_removals"}));
        auto* first = static_cast<tagDBProcInfo*>(shr_ListFirst(static_cast<ItemList*>(table.triggers)));
        ASSERT_NE(first, nullptr);
        m_request->data = reinterpret_cast<intptr_t>(first);
        // The text is put into the entry itself. It contains the trigger's definition and the body
        // of its function.
        ASSERT_EQ(Run(req::TriggerText), 0) << m_request->messageText;
        ASSERT_NE(first->text, nullptr);
        texts.emplace_back(first->text);
        EXPECT_NE(texts.back().find(L"BEFORE INSERT OR UPDATE ON"), std::wstring::npos) << first->text;
        EXPECT_NE(texts.back().find(note + L" */ return new"), std::wstring::npos) << first->text;
    }
    EXPECT_EQ(texts[0], texts[1]);
    m_request->connection->catalogProcMask = 0;
    m_request->data = 0;
    Exec(L"drop table watched_events");
    Exec(L"drop function watched_events_stamp()");
}

TEST_F(Driver, TriggersAreListedReadAndDroppedWithTheirTable)
{
    Connect();
    Exec(L"drop table if exists watched");
    ASSERT_EQ(Exec(L"create table watched (id int)"), 0);
    ASSERT_EQ(Exec(L"create or replace function watched_stamp() returns trigger language plpgsql as "
                   L"$$ begin return new; end $$"),
              0)
        << m_request->messageText;
    // One trigger for two events is one entry.
    ASSERT_EQ(Exec(L"create trigger watched_changes before insert or update on watched for each row execute function "
                   L"watched_stamp()"),
              0)
        << m_request->messageText;
    tagDBTableInfo table{};
    CopyText(table.name, L"watched");
    table.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&table);
    ASSERT_EQ(Run(req::ProcedureTriggers), 0) << m_request->messageText;
    auto* triggers = static_cast<ItemList*>(table.triggers);
    ASSERT_EQ(shr_ListCount(triggers), 1);
    auto* trigger = static_cast<tagDBProcInfo*>(shr_ListFirst(triggers));
    EXPECT_STREQ(trigger->name, L"watched_changes");
    EXPECT_EQ(trigger->isTrigger, 1);
    // The entry refers to the caller's table record and not to a copy, so the record has to
    // outlive the list.
    EXPECT_EQ(trigger->table, &table);

    m_request->data = reinterpret_cast<intptr_t>(trigger);
    ASSERT_EQ(Run(req::TriggerText), 0) << m_request->messageText;
    ASSERT_NE(trigger->text, nullptr);
    EXPECT_NE(std::wstring(trigger->text).find(L"BEFORE INSERT OR UPDATE ON"), std::wstring::npos) << trigger->text;
    EXPECT_NE(std::wstring(trigger->text).find(L"return new"), std::wstring::npos) << trigger->text;

    // Only logged, the drop is kept for the caller and the trigger stays.
    m_request->logOnly = 1;
    // The same request as the real drop below. With the mark set it writes its statement into the
    // log and sends nothing.
    ASSERT_EQ(Run(req::DropTrigger), 0) << m_request->messageText;
    m_request->logOnly = 0;
    auto* logged = static_cast<ItemList*>(m_request->loggedStatements);
    ASSERT_EQ(shr_ListCount(logged), 1);
    // The log is a list of plain texts, one for each statement. It is emptied before the drop is
    // run in earnest.
    EXPECT_STREQ(static_cast<const wchar_t*>(shr_ListFirst(logged)), L"drop trigger public.watched_changes");
    shr_DbLogClear(m_request);
    EXPECT_EQ(Query(L"select count(*) from pg_trigger where tgname = 'watched_changes'"), (std::vector<Row>{{L"1"}}));

    m_request->data = reinterpret_cast<intptr_t>(trigger);
    // Now the trigger goes, and the list read afterwards is null. The first attempt had left it in
    // the server's catalog, as the count shows.
    ASSERT_EQ(Run(req::DropTrigger), 0) << m_request->messageText;
    m_request->data = reinterpret_cast<intptr_t>(&table);
    ASSERT_EQ(Run(req::ProcedureTriggers), 0) << m_request->messageText;
    EXPECT_EQ(table.triggers, nullptr);
    Exec(L"drop table watched");
    Exec(L"drop function watched_stamp()");
}

TEST_F(Driver, TheServerPublishesNoWebServicesAndSaysSoWhenAskedTo)
{
    Connect();
    m_request->data = 0;
    // Asked for its published procedures the server answers none, without an error. Only the wish
    // to publish one fails.
    ASSERT_EQ(Run(req::WebServiceProcedures), 0) << m_request->messageText;
    EXPECT_EQ(m_request->result, 0);
    m_request->data = reinterpret_cast<intptr_t>(L"orders");
    EXPECT_NE(Run(369), 0);
    EXPECT_NE(std::wstring(m_request->messageText).find(L"does not publish procedures as web services"),
              std::wstring::npos)
        << m_request->messageText;
}

// The other way to fetch: the caller has an array of records, one for each column, and not a list
// of described columns. The order is prepare, information, binding, and then a fetch for each row.
TEST_F(Driver, RowsArriveInTheCallersSelectBuffers)
{
    Connect();
    shr_DbSetText(m_request, &m_request->statementText,
                  L"select n, ('row ' || n)::varchar(10), n * 1.25 from generate_series(1, 3) as t(n) order by n");
    m_request->argument = 0;
    ASSERT_EQ(Run(req::Prepare), 0) << m_request->messageText;
    // The array and its size are handed over together. The records are the test's own, so they
    // have to stay until the fetching is over.
    tagDBSelectInfo records[3] = {};
    m_request->selectInfo = records;
    m_request->selectInfoCount = 3;
    ASSERT_EQ(Run(req::SelectInfo), 0) << m_request->messageText;
    // The number of columns in the select, which tells the caller whether its array was large
    // enough.
    EXPECT_EQ(m_request->result, 3);
    EXPECT_EQ(records[0].runtimeType, rt::Long);
    EXPECT_EQ(records[1].runtimeType, rt::Char);
    EXPECT_EQ(records[2].runtimeType, rt::Decimal);
    // The first buffer is the caller's own; the driver gives the others theirs.
    int32_t number = 0, numberIndicator = 0;
    // Set before the binding, which keeps what is there and fills in a buffer where the pointer is
    // still null.
    records[0].buffer = &number;
    records[0].indicator = &numberIndicator;
    ASSERT_EQ(Run(req::BindSelectBuffer), 0) << m_request->messageText;
    ASSERT_NE(records[1].buffer, nullptr);
    std::vector<std::wstring> rows;
    while (Run(req::FetchSelectBuffer) == 0) {
        wchar_t* decimal = nullptr;
        // Numbers and texts are read straight from their buffers. A decimal has a form of its own
        // and is turned into a text, which is freed in each round.
        shr_DbValueToText(m_request, records[2].buffer, rt::Decimal, &decimal);
        rows.push_back(Format(L"%d %s %s", number, static_cast<wchar_t*>(records[1].buffer), decimal));
        shr_MemFree(m_request->heap, decimal);
    }
    EXPECT_EQ(m_request->errorCode, error::NoMoreRows) << m_request->messageText;
    // The products keep the two decimals of 1.25, so the second row ends in 2.50.
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"1 row 1 1.25", L"2 row 2 2.50", L"3 row 3 3.75"}));
    // The array is a local variable. The record lets go of it before the next request, which has
    // no statement to work on.
    m_request->selectInfo = nullptr;
    m_request->selectInfoCount = 0;

    // Without a statement there is nothing to fetch.
    EXPECT_EQ(Run(req::FetchSelectBuffer), error::NoMoreRows);
}

TEST_F(Driver, SelectInformationGivesEachTypesBufferAndAnOverlongTextMovesToTheHeap)
{
    // One value of each type with what the information should say about it. The marks 0 and -99
    // leave a field out where its value is the data source's choice.
    struct Expected {
        const wchar_t* select;
        int bufferLength; // 0: not compared
        int runtimeType;
        int typeCode; // -99: not compared
        const wchar_t* value;
        int32_t indicator = 0;
    };
    const Expected cases[] = {
        {L"7::int2", 2, rt::Integer, -99, L"7"},
        {L"7::int4", 4, rt::Long, -99, L"7"},
        {L"9000000000::int8", 8, rt::LongLong, -99, L"9000000000"},
        {L"1.5::float4", 80, rt::Real, -99, L"1.5"},
        {L"2.25::float8", 80, rt::Double, -99, L"2.25"},
        {L"12.5::numeric(10,2)", 80, rt::Decimal, type::Decimal, L"12.50"},
        {L"'2024-03-05 07:08:09'::timestamp", 20, rt::DateTime, type::DateTime, nullptr},
        // Before release 12.5.1 (the connection's default release is 11) dates and times are date-times.
        {L"'2024-03-05'::date", 20, rt::DateTime, type::DateTime, nullptr},
        {L"'07:08:09'::time", 20, rt::DateTime, type::DateTime, nullptr},
        {L"'ab'::varchar(10)", 0, rt::Char, -99, L"ab"},
        // A binary value's buffer: its 16-bit length, then the bytes (the client library gives a bytea 32,768 bytes).
        {L"'\\x010a'::bytea", 32772, rt::Blob, -99, nullptr},
        {L"repeat('x', 70000)::text", 0, rt::Text, type::Text, nullptr},
        {L"decode(repeat('ab', 40000), 'hex')", 32772, rt::Blob, -99, nullptr, 32772},
        {L"null::int4", 4, rt::Long, -99, nullptr, kNullIndicator},
    };
    Connect();
    // All cases go into one select, so that a column that takes the wrong room would disturb its
    // neighbours. The comma is left out before the first one, known by its address.
    std::wstring sql = L"select ";
    for (const Expected& c : cases)
        sql += std::wstring(&c == cases ? L"" : L", ") + c.select;
    shr_DbSetText(m_request, &m_request->statementText, sql.c_str());
    m_request->argument = 0;
    ASSERT_EQ(Run(req::Prepare), 0) << m_request->messageText;
    // The array is as long as the list of cases, and the column with number i belongs to case i.
    // The fixed numbers below count from 0 in the same list.
    constexpr size_t kCount = std::size(cases);
    tagDBSelectInfo records[kCount] = {};
    m_request->selectInfo = records;
    m_request->selectInfoCount = static_cast<int32_t>(kCount);
    ASSERT_EQ(Run(req::SelectInfo), 0) << m_request->messageText;
    for (size_t i = 0; i < kCount; ++i) {
        if (cases[i].bufferLength) {
            EXPECT_EQ(records[i].bufferLength, cases[i].bufferLength) << cases[i].select;
        }
        EXPECT_EQ(records[i].runtimeType, cases[i].runtimeType) << cases[i].select;
        if (cases[i].typeCode != -99) {
            EXPECT_EQ(records[i].typeCode, cases[i].typeCode) << cases[i].select;
        }
    }
    // Ten characters and a terminator of two bytes each make 22, while the display length is the
    // ten characters alone.
    EXPECT_EQ(std::make_pair(records[9].bufferLength, records[9].displayLength), std::make_pair(22, 10));
    EXPECT_EQ(records[5].scale, 2);
    // 16,384 characters and a terminator, two bytes each, give 32770.
    EXPECT_EQ(records[11].bufferLength, 32770); // the client library gives a text column 16,384 characters
    // Changed in the record where the Release parameter would set it. The information is asked for
    // again with the same statement, and now the date and the time have types of their own.
    m_request->connection->release = release::R15;
    ASSERT_EQ(Run(req::SelectInfo), 0) << m_request->messageText;
    EXPECT_EQ(std::make_tuple(records[7].runtimeType, records[7].typeCode, records[8].runtimeType, records[8].typeCode),
              std::make_tuple(rt::Date, type::Date, rt::Time, type::Time));
    ASSERT_EQ(Run(req::BindSelectBuffer), 0) << m_request->messageText;
    EXPECT_EQ(records[0].boundType, rt::Integer);
    // Kept to see whether the fetch has put another buffer in its place.
    const void* textBuffer = records[11].buffer;
    ASSERT_EQ(Run(req::FetchSelectBuffer), 0) << m_request->messageText;
    EXPECT_EQ(m_request->connection->rowCount, 1);
    for (size_t i = 0; i < kCount; ++i) {
        // The indicator of the overlong text is expected to be 0: it was moved to a larger block
        // and not cut. The binary value that does not fit has the buffer's length there.
        EXPECT_EQ(*records[i].indicator, cases[i].indicator) << cases[i].select;
        if (!cases[i].value)
            continue;
        wchar_t* text = nullptr;
        shr_DbValueToText(m_request, records[i].buffer, records[i].runtimeType, &text);
        EXPECT_EQ(OrEmpty(text), std::wstring(cases[i].value)) << cases[i].select;
        shr_MemFree(m_request->heap, text);
    }
    const auto* moment = static_cast<const tagDBDateTime*>(records[6].buffer);
    // The fields are smaller than an int. Adding 0 or another number makes them ints, so they can
    // be compared with the plain numbers and are printed as numbers.
    EXPECT_EQ(std::make_tuple(moment->year + 1900, moment->month + 1, moment->day + 0, moment->hour + 0),
              std::make_tuple(2024, 3, 5, 7));
    const auto* time = static_cast<const tagDBDateTime*>(records[8].buffer);
    // A time without a date has 0 and 1 for year and day, which is 1 January 1900.
    EXPECT_EQ(std::make_tuple(time->year + 0, time->day + 0, time->hour + 0, time->minute + 0, time->second + 0),
              std::make_tuple(0, 1, 7, 8, 9));
    // The text longer than its buffer is a new block of the heap, whole.
    EXPECT_NE(records[11].buffer, textBuffer);
    // All 70,000 characters are there, although the buffer had been described for 16,384.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(records[11].buffer)), std::wstring(70000, L'x'));
    // A binary value longer than its buffer fills it after the length.
    const auto* bytes = static_cast<const uint8_t*>(records[10].buffer);
    // The first two bytes are the length, the low one first: 2 and 0, then the two bytes of the
    // value.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{2, 0, 0x01, 0x0a}));
    const auto* cut = static_cast<const uint8_t*>(records[12].buffer);
    uint16_t cutLength = 0;
    std::memcpy(&cutLength, cut, sizeof cutLength);
    // The buffer has 32772 bytes and its length takes two of them, so 32770 are left for the
    // value. The length written is that of the part kept.
    EXPECT_EQ(cutLength, 32770);
    EXPECT_EQ(std::count(cut + 2, cut + 2 + 32770, uint8_t{0xab}), 32770);
    EXPECT_EQ(Run(req::FetchSelectBuffer), error::NoMoreRows);
    // A plain select is closed at the end of its results; a prepared select stays for its next execution.
    EXPECT_EQ(m_request->connection->pendingCommand, nullptr);
    shr_DbSetText(m_request, &m_request->statementText, L"select n from generate_series(1, 2) as t(n)");
    ASSERT_EQ(Run(req::PrepareWithParameters), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::ExecutePrepared), 0) << m_request->messageText;
    m_request->selectInfoCount = 1;
    // The record still has the buffer and the type of the first select. It is emptied so that the
    // binding gives it a new one.
    records[0] = {};
    ASSERT_EQ(Run(req::SelectInfo), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::BindSelectBuffer), 0) << m_request->messageText;
    int fetched = 0;
    while (Run(req::FetchSelectBuffer) == 0)
        ++fetched;
    EXPECT_EQ(fetched, 2);
    EXPECT_EQ(m_request->errorCode, error::NoMoreRows) << m_request->messageText;
    // The rows are at their end, but the command is still there for another execution. A caller
    // has to close a prepared statement itself.
    EXPECT_NE(m_request->connection->pendingCommand, nullptr);
    m_request->selectInfo = nullptr;
    m_request->selectInfoCount = 0;
}

// Two records share one client connection. The attached one reads through a cursor, which leaves
// the connection free between fetches; that is the condition for the owner's statements in the
// middle of the test.
TEST_F(Driver, ARecordAttachedToAConnectionReadsItsRowsThroughACursorOfItsOwn)
{
    Connect();
    // The attached record is the driver's alone: it reaches the driver's entry itself.
    const auto entry =
        reinterpret_cast<DriverEntry>(GetProcAddress(GetModuleHandleW(L"kzqvj170.dll"), kDriverEntryName));
    ASSERT_NE(entry, nullptr);
    tagDBRequest* attached = shr_DbRequestCreate(m_heap.get());
    // Sends a request of the attached record to the driver, with an argument of 0 unless one is
    // given, and answers the error code. Nothing of the layer's checks applies to it.
    const auto run = [&](int code, intptr_t argument = 0) {
        attached->requestCode = code;
        attached->argument = argument;
        entry(attached);
        return attached->errorCode;
    };
    CopyText(attached->dbmsName, L"QVJ");
    // The origin is handed over as a record that is already connected.
    attached->data = reinterpret_cast<intptr_t>(m_request);
    ASSERT_EQ(run(req::AttachConnection), 0) << attached->messageText;
    ASSERT_NE(attached->connection, nullptr);
    EXPECT_EQ(attached->connection->cursorMode, 1);
    // The record starts from zeros and takes what it shares from its origin: the system procedures are not listed
    // for it, while its origin lists them.
    EXPECT_EQ(attached->connection->systemProcs, 0);
    EXPECT_EQ(attached->connection->keepAlive, 0);
    EXPECT_EQ(attached->connection->blockSize, m_request->connection->blockSize);
    // Looks for one of the product's procedures in the driver's own list. It takes the record as
    // its parameter, as the question is put to both.
    const auto listsCatalogProcedures = [](tagDBRequest* request) {
        auto* list = reinterpret_cast<ItemList*>(request->result);
        bool found = false;
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
            found = found || std::wstring(static_cast<tagDBProcInfo*>(item)->name) == L"sp_kz170proclist";
        return found;
    };
    m_request->requestCode = req::ProcedureList;
    m_request->argument = proc_kind::Any;
    // The owner's request goes to the driver as well, so that both lists hold entries of the same
    // type and differ in their content alone.
    entry(m_request);
    ASSERT_EQ(m_request->errorCode, 0) << m_request->messageText;
    EXPECT_TRUE(listsCatalogProcedures(m_request));
    m_request->result = 0;
    ASSERT_EQ(run(req::ProcedureList, proc_kind::Any), 0) << attached->messageText;
    EXPECT_FALSE(listsCatalogProcedures(attached));
    shr_DbSetText(attached, &attached->statementText, L"select n from generate_series(1, 3) as t(n) order by n");
    ASSERT_EQ(run(req::Prepare), 0) << attached->messageText;
    ASSERT_EQ(run(req::DescribeResult, 1), 0) << attached->messageText;
    ASSERT_EQ(run(req::BindColumns), 0) << attached->messageText;
    // The column is fetched once and its buffer read after each row, as the driver writes all rows
    // into the same place.
    const auto* column = static_cast<tagDBColumnInfo*>(shr_ListFirst(static_cast<ItemList*>(attached->columnList)));
    std::vector<int32_t> numbers;
    while (run(req::FetchNext) == 0)
        numbers.push_back(*static_cast<int32_t*>(column->dataBuffer));
    EXPECT_EQ(attached->errorCode, error::NoMoreRows) << attached->messageText;
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3}));
    // The owner's connection is there for its own statements all along.
    EXPECT_EQ(Query(L"select 42"), (std::vector<Row>{{L"42"}}));

    // Updates and deletes change the cursor's current row, while the cursor reads on.
    ASSERT_EQ(Exec(L"drop table if exists cursor_rows"), 0);
    ASSERT_EQ(Exec(L"create table cursor_rows (n int, note text)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into cursor_rows values (1, null), (2, null), (3, null)"), 0);
    // The caller sends a change of the current row between fetches, past the gate of the pending rows.
    const auto change = [&](const wchar_t* statement) {
        shr_DbSetText(attached, &attached->statementText, statement);
        // After a fetch the state would let nothing but fetches and cancels through. The lambda
        // clears it, as the layer's callers do when they change the row they stand on.
        attached->pendingState = pending::None;
        return run(req::ExecuteImmediate);
    };
    // Opens a select up to the point of fetching and answers its first column, which belongs to
    // the new description. The pointer from the select before must not be used after it.
    const auto open = [&](const wchar_t* select) {
        shr_DbSetText(attached, &attached->statementText, select);
        EXPECT_EQ(run(req::Prepare), 0) << attached->messageText;
        EXPECT_EQ(run(req::DescribeResult, 1), 0) << attached->messageText;
        EXPECT_EQ(run(req::BindColumns), 0) << attached->messageText;
        return static_cast<tagDBColumnInfo*>(shr_ListFirst(static_cast<ItemList*>(attached->columnList)));
    };
    column = open(L"select n from cursor_rows order by n");
    ASSERT_EQ(run(req::FetchNext), 0) << attached->messageText;
    // The cursor was opened for reading, so a change of its row is refused. The cancel then closes
    // it, and the next one is opened with updates allowed.
    EXPECT_EQ(change(L"update cursor_rows set note = 'first'"), error::Failed);
    EXPECT_NE(std::wstring(attached->messageText).find(L"Cursor is not updatable"), std::wstring::npos);
    run(req::Cancel);

    // Has to be set before the select is prepared, since it decides how the cursor is opened.
    attached->connection->cursorUpdate = 1;
    column = open(L"select n from cursor_rows order by n");
    numbers.clear();
    while (run(req::FetchNext) == 0) {
        const int32_t n = *static_cast<int32_t*>(column->dataBuffer);
        numbers.push_back(n);
        if (n == 1) {
            // The condition names the cursor, so one row is changed. The name is the driver's own
            // for this cursor.
            EXPECT_EQ(change(L"update cursor_rows set note = 'first' where current of qvccur2"), 0)
                << attached->messageText;
        }
        if (n == 2) {
            EXPECT_EQ(change(L"delete from cursor_rows"), 0) << attached->messageText;
            EXPECT_EQ(run(req::RowsAffected), 0);
            // The delete has no condition, yet it takes one row: on a record with an updating
            // cursor it means the row the cursor stands on.
            EXPECT_EQ(attached->result, 1);
        }
    }
    // The deleted row does not disturb the reading: the third is still fetched after it.
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3}));
    // The first row has the note, the second is gone and the third was not touched.
    EXPECT_EQ(Query(L"select n, note from cursor_rows order by n"),
              (std::vector<Row>{{L"1", L"first"}, {L"3", L"NULL"}}));

    // The rows of a join are no one table's. Run at once, a select reads through a cursor as well.
    shr_DbSetText(attached, &attached->statementText, L"select a.n from cursor_rows a, cursor_rows b where a.n = b.n");
    ASSERT_EQ(run(req::ExecuteImmediate), 0) << attached->messageText;
    EXPECT_EQ(attached->connection->selectByLanguage, 0);
    ASSERT_EQ(run(req::DescribeResult, 1), 0) << attached->messageText;
    ASSERT_EQ(run(req::BindColumns), 0) << attached->messageText;
    ASSERT_EQ(run(req::FetchNext), 0) << attached->messageText;
    // With two tables in the select there is no single row that a delete could mean, so it is
    // refused. Both remaining rows are still counted after it.
    EXPECT_NE(change(L"delete from cursor_rows"), 0);
    EXPECT_EQ(Query(L"select count(*) from cursor_rows"), (std::vector<Row>{{L"2"}}));
    run(req::Cancel);
    Exec(L"drop table cursor_rows");
    // The attached record ends its use before the owner, whose connection it shares, is released
    // in TearDown.
    run(req::Disconnect);
    shr_DbRequestFree(attached);
}

// A select of one value for each type. It looks at the description that Query leaves behind and,
// where a value is given, at its text.
TEST_F(Driver, DescribedColumnsTakeTheTypesOfTheirResult)
{
    struct Expected {
        const wchar_t* select;
        int typeCode;
        int runtimeType;
        const wchar_t* value;
    };
    Connect();
    for (const auto& [select, typeCode, runtimeType, value] :
         {Expected{L"'ab'::char(5)", type::Char, rt::Char, L"ab"},
          Expected{L"'ab '::varchar(10)", type::VarChar, rt::String, L"ab"},
          Expected{L"'long'::text", type::Text, rt::Text, nullptr},
          Expected{L"7::smallint", type::SmallInt, rt::Integer, L"7"}, Expected{L"7", type::Int, rt::Long, L"7"},
          Expected{L"true", type::Bit, rt::Boolean, nullptr},
          Expected{L"2.5::numeric(6,2)", type::Decimal, rt::Decimal, L"2.50"},
          Expected{L"'2024-03-05'::date", type::Date, rt::Date, nullptr}}) {
        // Each case is a statement of its own, so the first column of the list is the one in
        // question.
        const std::wstring sql = std::wstring(L"select ") + select;
        const auto rows = Query(sql);
        ASSERT_EQ(rows.size(), 1u) << sql;
        const auto* column =
            static_cast<tagDBColumnInfo*>(shr_ListFirst(static_cast<ItemList*>(m_request->columnList)));
        EXPECT_EQ(column->typeCode, typeCode) << sql;
        EXPECT_EQ(column->runtimeType, runtimeType) << sql;
        // No value is given where the text of it depends on how the layer shows such a type. The
        // blanks at the end of the first two are cut, as the expected ab says.
        if (value) {
            EXPECT_EQ(rows[0][0], value) << sql;
        }
    }
}

TEST_F(Driver, ProcedureArgumentsTravelInTheirOwnTypesAndTheStatusFitsItsRecord)
{
    Connect();
    // The function puts its inputs into one text, so that a wrong conversion of any of them shows
    // in the answer. The amount is doubled to prove that it arrived as a number.
    ASSERT_EQ(Exec(L"create or replace function rpc_typed(amount numeric, day date, bits bytea, inout note varchar) "
                   L"language plpgsql as $$ begin note := (amount * 2)::text || ' ' || to_char(day, 'YYYY-MM-DD') "
                   L"|| ' ' || encode(bits, 'hex'); end $$"),
              0)
        << m_request->messageText;
    wchar_t amount[] = L"1.25";
    tagDBDateTime day{0, 124, 2, 5, datetime::NoTime, 0, 0, 0};
    wchar_t bits[] = L"0x0A0b";
    wchar_t note[64] = L"";
    tagDBProcArg arguments[4] = {};
    arguments[0].value = amount;
    // Lengths are in bytes and include the terminator: 10 for the four characters of 1.25.
    arguments[0].length = sizeof amount;
    arguments[0].runtimeType = rt::String;
    // Says that the text is a decimal. The driver then sends it as a number and notes the digits
    // after the point that it needed.
    arguments[0].decimalText = 1;
    arguments[1].value = &day;
    arguments[1].runtimeType = rt::Date;
    arguments[2].value = bits;
    arguments[2].length = sizeof bits;
    // The text with hexadecimal digits is sent as bytes under this type. Its mixed case does not
    // matter, as the answer comes from the bytes.
    arguments[2].runtimeType = rt::Timestamp;
    arguments[3].value = note;
    arguments[3].length = sizeof note;
    arguments[3].runtimeType = rt::String;
    arguments[3].isOutput = 1;
    ItemList* list = shr_ListCreate(m_request->heap, 0);
    for (auto& argument : arguments)
        shr_ListAppend(list, &argument);
    m_request->data = reinterpret_cast<intptr_t>(list);
    m_request->data2 = nullptr;
    shr_DbSetText(m_request, &m_request->outputText, L"rpc_typed");
    ASSERT_EQ(Run(req::RemoteProcedureCall), 0) << m_request->messageText;
    // 1.25 doubled with its two decimals, the day as a date without a time, and the two bytes.
    EXPECT_STREQ(note, L"2.50 2024-03-05 0a0b");
    EXPECT_EQ(arguments[0].scaleUsed, 2); // the digits after the point of 1.25
    shr_ListDestroy(list);
    Exec(L"drop function rpc_typed");

    // A real goes as a real, a double as a float; a real output comes back as a real.
    ASSERT_EQ(Exec(L"create or replace function rpc_real(amount real, factor double precision, inout doubled real) "
                   L"language plpgsql as $$ begin doubled := amount * factor; end $$"),
              0)
        << m_request->messageText;
    // The values can be held exactly in binary, so the result may be compared for equality: 1.25 *
    // 2 is 2.5 in both widths.
    float single = 1.25f, doubled = 0;
    double factor = 2;
    tagDBProcArg reals[3] = {};
    reals[0].value = &single;
    reals[0].runtimeType = rt::Real;
    reals[1].value = &factor;
    reals[1].runtimeType = rt::Double;
    reals[2].value = &doubled;
    reals[2].runtimeType = rt::Real;
    reals[2].isOutput = 1;
    list = shr_ListCreate(m_request->heap, 0);
    for (auto& argument : reals)
        shr_ListAppend(list, &argument);
    m_request->data = reinterpret_cast<intptr_t>(list);
    shr_DbSetText(m_request, &m_request->outputText, L"rpc_real");
    ASSERT_EQ(Run(req::RemoteProcedureCall), 0) << m_request->messageText;
    EXPECT_EQ(doubled, 2.5f);
    // The driver notes in each record the type it has used. The checks tell a real that was
    // widened on the way from one that was sent as it is.
    EXPECT_EQ(reals[0].clientType, cl::type::Real);
    EXPECT_EQ(reals[1].clientType, cl::type::Float);
    shr_ListDestroy(list);
    Exec(L"drop function rpc_real");

    // The status goes into the return value record as its own type, never past its buffer.
    ASSERT_EQ(Exec(L"create or replace function rpc_five() returns void language sql as $$ select $$"), 0)
        << m_request->messageText;
    // The type and size of the return record, and the eight bytes that its buffer must show
    // afterwards.
    struct Status {
        int runtimeType;
        int length;
        const char* bytes; // what the buffer holds afterwards, 8 bytes
    };
    for (const auto& [runtimeType, length, bytes] :
         {Status{rt::Byte, 1, "\0\xff\xff\xff\xff\xff\xff\xff"},
          Status{rt::Boolean, 1, "\0\xff\xff\xff\xff\xff\xff\xff"},
          Status{rt::Integer, 2, "\0\0\xff\xff\xff\xff\xff\xff"}, Status{rt::LongLong, 8, "\0\0\0\0\0\0\0\0"},
          Status{rt::Real, 4, "\0\0\0\0\xff\xff\xff\xff"}}) {
        // Filled with 0xff, so that the status 0 can be seen byte by byte. What still has 0xff
        // behind it was not written.
        unsigned char buffer[8];
        std::memset(buffer, 0xff, sizeof buffer);
        tagDBProcArg returned{};
        returned.value = buffer;
        returned.length = length;
        returned.runtimeType = runtimeType;
        list = shr_ListCreate(m_request->heap, 0);
        // The function has no parameters. An empty list is handed over, as in the case of the
        // statement without parameters.
        m_request->data = reinterpret_cast<intptr_t>(list);
        m_request->data2 = &returned;
        shr_DbSetText(m_request, &m_request->outputText, L"rpc_five");
        ASSERT_EQ(Run(req::RemoteProcedureCall), 0) << m_request->messageText;
        // All eight bytes are compared. For the two-byte integer they are two zeros and six times
        // 0xff: a status written as four bytes would fail.
        EXPECT_EQ(std::memcmp(buffer, bytes, sizeof buffer), 0) << runtimeType;
        shr_ListDestroy(list);
    }
    // The last return record was a local of the loop, so the pointer to it is taken out.
    m_request->data2 = nullptr;
    Exec(L"drop function rpc_five");
}

TEST_F(Driver, ATableMadeAgainIsFoundByItsNameAndItsRowsGoByName)
{
    Connect();
    ASSERT_EQ(Run(req::EnsureAttributeTables), 0) << m_request->messageText;
    Exec(L"drop table if exists remade");
    // The key names its columns in another order than the table does. The places in the key record
    // are checked against it at the end.
    ASSERT_EQ(Exec(L"create table remade (id int, region int, primary key (region, id))"), 0) << m_request->messageText;
    shr_DbSetText(m_request, &m_request->statementText, L"remade");
    shr_DbSetText(m_request, &m_request->ownerName, L"public");
    ASSERT_EQ(Run(req::ListTablesByName), 0) << m_request->messageText;
    const auto found = Tables(m_request->result);
    ASSERT_EQ(found.size(), 1u);
    tagDBTableInfo* table = found[0];
    // Kept to be compared with the id of the second table of this name.
    const int32_t firstId = table->objectId;

    // Its attribute rows, written while it stood, go with it by name once it is dropped.
    ItemList* one = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(one, table);
    m_request->data = reinterpret_cast<intptr_t>(one);
    // The rows are written with the id of the table as it is now, which is no longer any table's
    // after the drop.
    ASSERT_EQ(Run(req::WriteAttributes), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"drop table remade"), 0);
    // The record has the name and the owner but no id. The rows must be found by these alone.
    tagDBTableInfo dropped{};
    CopyText(dropped.name, L"remade");
    dropped.owner = const_cast<wchar_t*>(L"public");
    ItemList* gone = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(gone, &dropped);
    m_request->data = reinterpret_cast<intptr_t>(gone);
    ASSERT_EQ(Run(req::DeleteAttributes), 0) << m_request->messageText;
    EXPECT_EQ(Query(L"select count(*) from dbo.kzcattbl where kzt_tnam = 'remade'"), (std::vector<Row>{{L"0"}}));

    // Made again, the table has another id: the columns are read for the new one.
    ASSERT_EQ(Exec(L"create table remade (id int, region int, note varchar(5), primary key (region, id))"), 0);
    // The same record as before, whose id belongs to the dropped table. It stands for a caller
    // that still holds an old description.
    m_request->data = reinterpret_cast<intptr_t>(table);
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    // The request has noticed the new table and put its id into the caller's record. The three
    // columns are the new table's too, as the first had two.
    EXPECT_NE(table->objectId, firstId);
    EXPECT_EQ(shr_ListCount(reinterpret_cast<ItemList*>(m_request->result)), 3);

    // The caller's column list names the key columns in its own case.
    tagDBColumnInfo callers[2] = {};
    // Records with nothing but names, spelled otherwise than on the server. They are enough to
    // find the places of the key columns.
    callers[0].name = const_cast<wchar_t*>(L"ID");
    callers[1].name = const_cast<wchar_t*>(L"Region");
    ItemList* names = shr_ListCreate(m_request->heap, 0);
    shr_ListAppend(names, &callers[0]);
    shr_ListAppend(names, &callers[1]);
    // The list is handed over through outputText, as this request expects, and taken back after
    // it.
    m_request->outputText = reinterpret_cast<wchar_t*>(names);
    shr_DbSetText(m_request, &m_request->statementText, L"remade");
    ASSERT_EQ(Run(req::PrimaryKey), 0) << m_request->messageText;
    m_request->outputText = nullptr;
    const auto* key = reinterpret_cast<const tagDBPrimaryKeyInfo*>(m_request->result);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->keyCount, 2);
    // The key is region, then id. In the caller's list these stand second and first, so the places
    // are 2 and 1.
    EXPECT_EQ(key->columns[0], 2);
    EXPECT_EQ(key->columns[1], 1);

    // A table without indexes has none to list, and says it looked.
    ASSERT_EQ(Exec(L"drop table remade"), 0);
    ASSERT_EQ(Exec(L"create table remade (id int)"), 0);
    tagDBTableInfo plain{};
    CopyText(plain.name, L"remade");
    plain.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&plain);
    // Cleared first, so that the 1 is the request's own. A caller can thus tell a table without
    // indexes from one that has not been asked about.
    m_request->data3 = 0;
    ASSERT_EQ(Run(req::Indexes), 0) << m_request->messageText;
    EXPECT_EQ(m_request->result, 0);
    EXPECT_EQ(m_request->data3, 1);
    m_request->data3 = 0;
    shr_ListDestroy(one);
    shr_ListDestroy(gone);
    shr_ListDestroy(names);
    Exec(L"drop table remade");
}

// The session's temporary tables are those of "#" names, which the temporary database keeps under a longer name; the
// list gives them their short names, after the other tables and only while temporary tables are shown.
TEST_F(Driver, TheTableListHoldsTheSessionsOwnTemporaryTablesOnlyWhenAskedAndLast)
{
    Connect();
    // Another session's temporary table cannot be read from this one: it is never listed.
    tagDBRequest* other = shr_DbRequestCreate(m_heap.get());
    // A second session with the same server and login. Only its session makes its temporary table
    // another's.
    CopyText(other->dbmsName, L"QVJ");
    shr_DbSetText(other, &other->serverName, kServer);
    other->requestCode = req::Connect;
    ASSERT_EQ(shr_DbRequest(other), 0) << other->messageText;
    shr_DbSetText(other, &other->statementText, L"create table #theirs_temp (id int)");
    other->requestCode = req::ExecuteImmediate;
    ASSERT_EQ(shr_DbRequest(other), 0) << other->messageText;
    ASSERT_EQ(Exec(L"create table #mine_temp (id int, note varchar(8) default 'x')"), 0) << m_request->messageText;
    // The name has more than the 12 characters to which short ones are filled up. It shows that a
    // longer one is kept whole.
    ASSERT_EQ(Exec(L"create table #a_temporary_table_of_a_long_name (id int)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"create temporary table plain_temp (id int)"), 0) << m_request->messageText;

    // What the test needs of a table record, copied out of it: later requests replace the list.
    struct Listed {
        std::wstring name;
        std::wstring stored;
        int shortened;
    };
    // The tables listed, in order, and the first temporary one.
    const auto listed = [&](std::vector<Listed>& found) {
        found.clear();
        // The largest size stands for no temporary table in the list. Otherwise it is the place of
        // the first one.
        size_t firstTemporary = SIZE_MAX;
        EXPECT_EQ(Run(req::ListTables), 0) << m_request->messageText;
        for (const tagDBTableInfo* table : Tables(m_request->result)) {
            // A stored name beside the short one is the sign of a temporary table.
            if (table->fullName && firstTemporary == SIZE_MAX)
                firstTemporary = found.size();
            found.push_back({table->name, OrEmpty(table->fullName), table->nameShortened});
        }
        return firstTemporary;
    };
    // Answers the end when the name is not in the list, so the callers compare with that before
    // they use the place.
    const auto position = [](const std::vector<Listed>& tables, const wchar_t* name) {
        return std::find_if(tables.begin(), tables.end(), [name](const Listed& table) { return table.name == name; });
    };
    for (const int32_t mask : {0, catalog_proc::TempTable}) {
        SCOPED_TRACE(mask);
        // Both paths are asked, the catalog and the product's procedure, and each with the
        // temporary tables hidden and shown.
        m_request->connection->catalogProcMask = mask;
        std::vector<Listed> tables;
        m_request->connection->showTempTables = 0;
        EXPECT_EQ(listed(tables), SIZE_MAX);
        EXPECT_EQ(position(tables, L"#mine_temp"), tables.end());
        m_request->connection->showTempTables = 1;
        const size_t firstTemporary = listed(tables);
        EXPECT_EQ(position(tables, L"#theirs_temp"), tables.end());
        // A temporary table made in the server's own form has no "#" name: the temporary database's list has it
        // not.
        EXPECT_EQ(position(tables, L"plain_temp"), tables.end());
        ASSERT_NE(firstTemporary, SIZE_MAX);
        EXPECT_GT(firstTemporary, 0u);
        // All that follows the first temporary table is temporary too: the two made with # by this
        // session, and nothing else.
        EXPECT_EQ(tables.size() - firstTemporary, 2u);
        for (const wchar_t* name : {L"#mine_temp", L"#a_temporary_table_of_a_long_name"}) {
            const auto mine = position(tables, name);
            ASSERT_NE(mine, tables.end()) << name;
            EXPECT_GE(static_cast<size_t>(mine - tables.begin()), firstTemporary);
            // Says that the name shown is not the stored one. A statement has to use the short
            // name, which the session resolves by itself.
            EXPECT_EQ(mine->shortened, 1);
            // The stored name: the short one, padded with "_" to 12 characters, and 17 characters of the server's.
            const std::wstring padded =
                mine->name.size() < 12 ? mine->name + std::wstring(12 - mine->name.size(), L'_') : mine->name;
            // An example: #mine_temp has 10 characters, gets two more and then the 17 of the
            // server, so 29 are stored. The last ones differ from session to session and are not
            // compared.
            EXPECT_EQ(mine->stored.size(), padded.size() + 17) << mine->stored;
            EXPECT_EQ(mine->stored.substr(0, padded.size()), padded) << mine->stored;
        }
    }

    // One temporary table by its short name, and its columns from the temporary database.
    m_request->connection->catalogProcMask = 0;
    shr_DbSetText(m_request, &m_request->statementText, L"#mine_temp");
    // No owner is given, since a temporary table is found in the session and not under an owner.
    shr_DbSetText(m_request, &m_request->ownerName, nullptr);
    ASSERT_EQ(Run(req::ListTablesByName), 0) << m_request->messageText;
    const auto found = Tables(m_request->result);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0]->name, L"#mine_temp");
    m_request->data = reinterpret_cast<intptr_t>(found[0]);
    ASSERT_EQ(Run(req::Columns), 0) << m_request->messageText;
    auto* columns = reinterpret_cast<ItemList*>(m_request->result);
    ASSERT_EQ(shr_ListCount(columns), 2);
    // Called for its effect alone: it sets the list to its start, so that the next call answers
    // the second column.
    shr_ListFirst(columns);
    const auto* note = static_cast<const tagDBColumnInfo*>(shr_ListNext(columns));
    EXPECT_STREQ(note->name, L"note");
    ASSERT_NE(note->defaultValue, nullptr);
    EXPECT_EQ(std::wstring(note->defaultValue).substr(0, 3), L"'x'");

    m_request->data = 0;
    // The other session is ended in the test, so its temporary table goes with it.
    other->requestCode = req::Disconnect;
    shr_DbRequest(other);
    shr_DbRequestFree(other);
    Exec(L"drop table \"#mine_temp\"");
}

// Tables, columns and whether a table has a primary key read the same from the catalog and through the product's
// procedures; the procedure of the key check answers in its return status.
TEST_F(Driver, TablesColumnsAndKeysReadTheSameFromTheCatalogAndThroughTheProcedures)
{
    Connect();
    Exec(L"drop table if exists cat_paths");
    Exec(L"drop table if exists cat_paths_x");
    Exec(L"drop table if exists \"Cat Paths\"");
    ASSERT_EQ(Exec(L"create table cat_paths (id int primary key, label varchar(10) default  'none', amount "
                   L"numeric(8,2) not null)"),
              0)
        << m_request->messageText;
    // The name continues that of the first table. It is listed under the pattern, but must not
    // answer when the shorter name is looked up.
    ASSERT_EQ(Exec(L"create table cat_paths_x (id int)"), 0);
    // A table with a blank and a column with an apostrophe, so that both have to be quoted rightly
    // on either path.
    ASSERT_EQ(Exec(L"create table \"Cat Paths\" (\"It's\" int primary key)"), 0);
    // A procedure of the same name is no table of it.
    ASSERT_EQ(Exec(L"create or replace function cat_paths() returns int language sql as $$ select 1 $$"), 0);

    // What each path answers, as texts.
    const auto answers = [&](int32_t mask) {
        // The one difference between the two runs of this lambda. Everything it finds is put into
        // texts, which are compared with a list written out below.
        m_request->connection->catalogProcMask = mask;
        std::vector<std::wstring> seen;
        // The criteria are set in the record where the TableCriteria parameter would put them.
        // They are literals, so the pointers are cleared after use and not left for the record to
        // release.
        m_request->connection->tableCriteriaGiven = 1;
        m_request->connection->tcTableName = const_cast<wchar_t*>(L"cat_paths%");
        m_request->connection->tcOwner = const_cast<wchar_t*>(L"public");
        EXPECT_EQ(Run(req::ListTables), 0) << m_request->messageText;
        std::vector<std::wstring> names;
        for (const tagDBTableInfo* table : Tables(m_request->result))
            names.push_back(std::wstring(table->name) + L" " + OrEmpty(table->owner));
        // Sorted, because the two paths need not list the tables in the same order.
        std::sort(names.begin(), names.end());
        seen.insert(seen.end(), names.begin(), names.end());
        m_request->connection->tableCriteriaGiven = 0;
        m_request->connection->tcTableName = nullptr;
        m_request->connection->tcOwner = nullptr;

        // A name with its owner, one with a blank and capitals, and one that no table has.
        for (const wchar_t* name : {L"public.cat_paths", L"Cat Paths", L"cat_paths_"}) {
            shr_DbSetText(m_request, &m_request->statementText, name);
            shr_DbSetText(m_request, &m_request->ownerName, nullptr);
            EXPECT_EQ(Run(req::ListTablesByName), 0) << m_request->messageText;
            const auto found = Tables(m_request->result);
            seen.push_back(name + (L": " + std::to_wstring(found.size())));
            if (found.empty())
                continue;
            tagDBTableInfo* table = found[0];
            // The id is compared with what the server itself gives for owner and name. Apostrophes
            // in the name are doubled, as it stands in a text there.
            EXPECT_EQ(table->objectId, _wtoi(Query(L"select kzcompat.object_id('" + std::wstring(table->owner) + L"."
                                                   + ReplaceAll(table->name, L"'", L"''") + L"')")[0][0]
                                                 .c_str()));
            m_request->data = reinterpret_cast<intptr_t>(table);
            EXPECT_EQ(Run(req::HasPrimaryKey), 0) << m_request->messageText;
            seen.push_back(L"key " + std::to_wstring(m_request->result));
            EXPECT_EQ(Run(req::Columns), 0) << m_request->messageText;
            auto* columns = reinterpret_cast<ItemList*>(m_request->result);
            for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
                const auto* column = static_cast<const tagDBColumnInfo*>(item);
                // Name, number, type, length with scale, nullability and default in one line. A
                // null default is shown as an empty text, which leaves a blank at the end.
                seen.push_back(Format(L"%s %d %d %d/%d %d %s", column->name, column->columnId, column->typeCode,
                                      column->length, column->scale, column->nulls, OrEmpty(column->defaultValue)));
            }
        }
        m_request->data = 0;
        return seen;
    };
    const auto fromCatalog = answers(0);
    // All the procedures at once, which the requests in the lambda choose for themselves by their
    // bits.
    const auto fromProcedures =
        answers(catalog_proc::Table | catalog_proc::Column | catalog_proc::PrimaryKeyCheck | catalog_proc::TempTable);
    // The last number before the default is 21 for a column that takes no nulls and 20 for one
    // that does. The key column counts as the former without having said so.
    const std::vector<std::wstring> expected = {
        L"cat_paths public",
        L"cat_paths_x public",
        L"public.cat_paths: 1",
        L"key 1",
        Format(L"id 1 %d 4/0 21 ", type::Int),
        Format(L"label 2 %d 10/0 20 'none'::character varying", type::VarChar),
        Format(L"amount 3 %d 8/2 21 ", type::Numeric),
        L"Cat Paths: 1",
        L"key 1",
        Format(L"It's 1 %d 4/0 21 ", type::Int),
        L"cat_paths_: 0",
    };
    // Both are compared with the written list and not just with each other, so a mistake common to
    // both paths is found as well.
    EXPECT_EQ(fromCatalog, expected);
    EXPECT_EQ(fromProcedures, expected);

    // A table without a primary key, through the procedure's status.
    tagDBTableInfo plain{};
    CopyText(plain.name, L"cat_paths_x");
    plain.owner = const_cast<wchar_t*>(L"public");
    m_request->data = reinterpret_cast<intptr_t>(&plain);
    // The mask of the last run is still in force, so the question goes through the procedure.
    // Names in quotes have to be understood by it too.
    m_request->connection->delimitIdentifier = 1;
    EXPECT_EQ(Run(req::HasPrimaryKey), 0) << m_request->messageText;
    EXPECT_EQ(m_request->result, 0);
    m_request->connection->delimitIdentifier = 0;
    m_request->data = 0;
    m_request->connection->catalogProcMask = 0;
    Exec(L"drop function cat_paths()");
    Exec(L"drop table cat_paths");
    Exec(L"drop table cat_paths_x");
    Exec(L"drop table \"Cat Paths\"");
}

// A name looked up is the name of one table: its wildcards are letters, so no other table answers for it.
TEST_F(Driver, ATableIsFoundByItsExactNameAlone)
{
    Connect();
    Exec(L"drop table if exists canary");
    ASSERT_EQ(Exec(L"create table canary (id int)"), 0) << m_request->messageText;
    struct Case {
        const wchar_t* name;
        bool found;
    };
    // Besides the right name there are patterns that would match it, with a wildcard for a letter,
    // in the owner or escaped, and the name with a capital. None of these may find the table.
    constexpr Case kCases[] = {
        {L"canary", true},         {L"public.canary", true}, {L"canar_", false},  {L"canar%", false},
        {L"public.canar_", false}, {L"c_nary", false},       {L"%", false},       {L"pub_ic.canary", false},
        {L"c%y", false},           {L"canar\\_", false},     {L"canary%", false}, {L"Canary", false},
    };
    for (const Case& c : kCases) {
        // The layer's own lookup by name is tried beside the request, as both have to treat the
        // text as a name.
        const tagDBTableInfo* table = shr_DbTableFind(m_request, c.name);
        EXPECT_EQ(table != nullptr, c.found) << c.name;
        if (table) {
            EXPECT_STREQ(table->name, L"canary") << c.name;
        }
        shr_DbSetText(m_request, &m_request->statementText, c.name);
        shr_DbSetText(m_request, &m_request->ownerName, nullptr);
        ASSERT_EQ(Run(req::ListTablesByName), 0) << m_request->messageText;
        const auto listed = Tables(m_request->result);
        // The percent sign alone is left out of the check for the request. The lookup above has
        // been checked with it.
        if (std::wstring_view(c.name) != L"%") {
            EXPECT_EQ(listed.size(), c.found ? 1u : 0u) << c.name;
        }
    }
    Exec(L"drop table canary");
}

// The server's end of a transaction's connection killed after its updates: whether a statement fails first or not,
// the commit fails and says that the changes were not stored, the table keeps its old rows, and the same record
// connects again on a new connection, never on the one that is gone.
TEST_F(Driver, ACommitAfterTheConnectionWasLostFailsAndTheRecordConnectsAgain)
{
    Connect();
    Exec(L"drop table if exists lost_rows");
    // An ordinary table, as the second session has to read it while the first one's connection is
    // gone.
    ASSERT_EQ(Exec(L"create table lost_rows (id int, amount int)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into lost_rows select g, 10 from generate_series(1, 20) g"), 0) << m_request->messageText;
    tagDBRequest* other = shr_DbRequestCreate(m_heap.get());
    CopyText(other->dbmsName, L"QVJ");
    shr_DbSetText(other, &other->serverName, kServer);
    other->requestCode = req::Connect;
    ASSERT_EQ(shr_DbRequest(other), 0) << other->messageText;
    // The first value of the first row, asked through the second session. An empty result is given
    // a text of its own, so that rows[0] is not touched.
    const auto scalar = [&](const std::wstring& sql) {
        const std::vector<test::Row> rows = test::QueryOn(other, sql);
        return rows.empty() ? std::wstring(L"<none>") : rows[0][0];
    };
    // The loss is noticed either by a statement or by the commit itself, and the commit has to
    // report it in both cases.
    for (const bool failedStatement : {true, false}) {
        SCOPED_TRACE(failedStatement ? "a failed statement, then the commit" : "the commit alone");
        // The number of the server's process stands for the connection. It is used to end it and
        // later to prove that another one took its place.
        const std::wstring pid = Query(L"select pg_backend_pid()").at(0).at(0);
        ASSERT_EQ(Run(req::BeginTransaction), 0) << m_request->messageText;
        for (int id = 1; id <= 20; ++id)
            ASSERT_EQ(Exec(Format(L"update lost_rows set amount = amount + 1 where id = %d", id)), 0)
                << m_request->messageText;
        EXPECT_EQ(scalar(L"select pg_terminate_backend(" + pid + L")"), L"1");
        // The server ends the process a little after it was asked to. Up to 100 rounds of 50 ms
        // wait for it, so five seconds at most, and the test goes on either way.
        for (int wait = 0; wait < 100 && scalar(L"select count(*) from pg_stat_activity where pid = " + pid) != L"0";
             ++wait)
            Sleep(50);
        if (failedStatement) {
            // The failed statement says itself that the connection was lost. The commit after it
            // must still fail and not pass as a commit without work.
            EXPECT_NE(Exec(L"update lost_rows set amount = 0"), 0);
            EXPECT_TRUE(
                std::wstring(m_request->messageText).starts_with(L"The connection to the database has been lost."))
                << m_request->messageText;
        }
        EXPECT_NE(Run(req::Commit), 0);
        EXPECT_EQ(m_request->outcomeCode, outcome::Error);
        EXPECT_NE(std::wstring(m_request->messageText).find(L"were not stored"), std::wstring::npos)
            << m_request->messageText;
        // Twenty rows of 10, as at the start: the server has taken the updates back with the
        // session.
        EXPECT_EQ(scalar(L"select sum(amount) from lost_rows"), L"200");
        m_request->data3 = 0;
        ASSERT_EQ(Run(req::IsConnectionLost), 0);
        EXPECT_EQ(m_request->result, 1);

        // The result is not checked, as there is no connection left to close. What matters is that
        // the record can connect afterwards.
        Run(req::Disconnect);
        ASSERT_EQ(Run(req::Connect), 0) << m_request->messageText;
        const std::vector<Row> again = Query(L"select pg_backend_pid()");
        ASSERT_EQ(again.size(), 1u);
        // Another process number, so the lost connection was not handed out again. The next round
        // begins on this new one.
        EXPECT_NE(again[0][0], pid);
        ASSERT_EQ(Run(req::IsConnectionLost), 0);
        EXPECT_EQ(m_request->result, 0);
    }
    other->requestCode = req::Disconnect;
    shr_DbRequest(other);
    shr_DbRequestFree(other);
    Exec(L"drop table lost_rows");
}

// A transaction disconnected before its commit, CommitOnDisconnect off, gives its connection back to the cache without
// its work: the next user of the kept connection neither sees it nor stores it with a commit of its own. Without the
// parameter the profile's default, "Yes", holds: the disconnect commits the work.
TEST_F(Driver, AKeptConnectionIsHandedOnWithoutTheWorkItsLastUserDidNotCommit)
{
    // Set as a single parameter in the record's text before the connect. It is removed in the
    // second half, where the default has to hold.
    shr_DbParmSet(m_request, L"CommitOnDisconnect", L"No");
    Connect();
    Exec(L"drop table if exists pool_rows");
    ASSERT_EQ(Exec(L"create table pool_rows (id int, amount int)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"insert into pool_rows values (1, 10)"), 0) << m_request->messageText;
    // The process number is the same as long as the server's end is, so it tells below whether the
    // kept connection was used again.
    const std::wstring pid = Query(L"select pg_backend_pid()").at(0).at(0);
    ASSERT_EQ(Run(req::BeginTransaction), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"update pool_rows set amount = 99"), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::Disconnect), 0) << m_request->messageText;
    // Work is given up without a message: with this parameter the caller has asked for it.
    EXPECT_STREQ(m_request->messageText, L"");

    Connect();
    // Without this the next check would say nothing, as a new connection would see the old value
    // in any case.
    EXPECT_EQ(Query(L"select pg_backend_pid()").at(0).at(0), pid) << "the kept connection";
    EXPECT_EQ(Query(L"select amount from pool_rows"), (std::vector<Row>{{L"10"}}));
    // If the update were still open on the kept connection, this commit would store it. The reader
    // below still finds the 10.
    ASSERT_EQ(Run(req::Commit), 0) << m_request->messageText;
    EXPECT_STREQ(m_request->messageText, L"");
    Run(req::Disconnect);
    tagDBRequest* other = shr_DbRequestCreate(m_heap.get());
    // Another driver with a connection of its own, so what it reads has really been committed.
    CopyText(other->dbmsName, L"ODBC");
    shr_DbSetText(other, &other->dbParmText, (std::wstring(L"ConnectString='") + kServer + L"'").c_str());
    other->requestCode = req::Connect;
    ASSERT_EQ(shr_DbRequest(other), 0) << other->messageText;
    EXPECT_EQ(test::QueryOn(other, L"select amount from pool_rows"), (std::vector<test::Row>{{L"10"}}));

    shr_DbParmSet(m_request, L"CommitOnDisconnect", nullptr);
    Connect();
    ASSERT_EQ(Run(req::BeginTransaction), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"update pool_rows set amount = 42"), 0) << m_request->messageText;
    ASSERT_EQ(Run(req::Disconnect), 0) << m_request->messageText;
    // This time the update is stored, though no commit was sent: the disconnect did it.
    EXPECT_EQ(test::QueryOn(other, L"select amount from pool_rows"), (std::vector<test::Row>{{L"42"}}));
    // The table is dropped through the other record, since the fixture's is disconnected by now.
    test::QueryOn(other, L"drop table pool_rows");
    other->requestCode = req::Disconnect;
    shr_DbRequest(other);
    shr_DbRequestFree(other);
}

// A connection kept by the cache whose server end went away while it was idle, as when the server restarts between
// two runs of an application, is given up at the next connect, which connects on a new one.
TEST_F(Driver, AKeptConnectionThatTheServerNoLongerKnowsIsReplacedAtTheNextConnect)
{
    Connect();
    const std::wstring pid = Query(L"select pg_backend_pid()").at(0).at(0);
    // The client gives its connection back, but the server's end stays open in the cache. That is
    // the one ended below.
    ASSERT_EQ(Run(req::Disconnect), 0) << m_request->messageText;
    // The kept connection's server end is ended from a connection of another driver, which the cache does not keep.
    tagDBRequest* killer = shr_DbRequestCreate(m_heap.get());
    CopyText(killer->dbmsName, L"ODBC");
    shr_DbSetText(killer, &killer->dbParmText, (std::wstring(L"ConnectString='") + kServer + L"'").c_str());
    killer->requestCode = req::Connect;
    ASSERT_EQ(shr_DbRequest(killer), 0) << killer->messageText;
    EXPECT_EQ(test::QueryOn(killer, L"select pg_terminate_backend(" + pid + L")"), (std::vector<test::Row>{{L"1"}}));
    // Waits until the process is no longer listed, at most 100 times 50 ms. A connect made too
    // early could still meet the old one alive.
    for (int wait = 0;
         wait < 100 && !test::QueryOn(killer, L"select 1 from pg_stat_activity where pid = " + pid).empty(); ++wait)
        Sleep(50);

    // The caller sees a plain success and no message about the dead connection, which was found
    // out and replaced within the connect.
    ASSERT_EQ(Run(req::Connect), 0) << m_request->messageText;
    const std::vector<Row> again = Query(L"select pg_backend_pid()");
    ASSERT_EQ(again.size(), 1u);
    // The number must differ from the first: the query ran in a new process of the server.
    EXPECT_NE(again[0][0], pid);
    killer->requestCode = req::Disconnect;
    shr_DbRequest(killer);
    shr_DbRequestFree(killer);
}

} // namespace
} // namespace kz::db
