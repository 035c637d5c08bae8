// The client libraries against the checkout's database server.

#include "kz/clientlib/client_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kz::cl {
namespace {

constexpr wchar_t kServer[] = L"KZ PostgreSQL";

// One message copied out of a callback. The text becomes a string of its own, so a test can read
// it after the callback has returned.
struct Message {
    bool server;
    int32_t number;
    int32_t severity;
    std::wstring text;
};

// Global because the callbacks are plain functions that are handed no pointer to the test. SetUp
// empties it, and a test empties it again to look at the messages of one call.
std::vector<Message> g_messages;

RetCode WINAPI OnClient(Context*, Connection*, ClientMessage* message)
{
    g_messages.push_back({false, message->number, message->severity, message->text});
    return rc::Succeed;
}

RetCode WINAPI OnServer(Context*, Connection*, ServerMessage* message)
{
    g_messages.push_back({true, message->number, message->severity, message->text});
    return rc::Succeed;
}

// One result as the tests read it: its type, and for rows each value as text ("NULL" for a null).
struct Result {
    int32_t type;
    std::vector<std::vector<std::wstring>> rows;
    // Stays -1 for results other than Done, so a count that was not asked for cannot be taken for
    // zero rows.
    int32_t rowCount = -1;
};

// Gives each test a context and a connection of its own. The temporary tables end with the
// PostgreSQL session, so the tests need not drop them. Run sends a command and collects
// everything; tests with other bindings, parameters or cursors work on a command themselves and
// leave it in m_command.
class ClientLibrary : public testing::Test {
protected:
    // The callbacks are set on the context before connecting, so the messages of a failed
    // ct_connect are already in the list that Messages() prints.
    void SetUp() override
    {
        g_messages.clear();
        ASSERT_TRUE(m_cl.Load());
        ASSERT_EQ(m_cl.cs_ctx_alloc(kVersion, &m_context), rc::Succeed);
        ASSERT_EQ(m_cl.ct_init(m_context, kVersion), rc::Succeed);
        // ct_callback takes the address of a variable that holds the function, not the function
        // itself, hence these two locals.
        void* client = reinterpret_cast<void*>(&OnClient);
        void* server = reinterpret_cast<void*>(&OnServer);
        ASSERT_EQ(m_cl.ct_callback(m_context, nullptr, action::Set, callback::Client, &client), rc::Succeed);
        ASSERT_EQ(m_cl.ct_callback(m_context, nullptr, action::Set, callback::Server, &server), rc::Succeed);
        ASSERT_EQ(m_cl.ct_con_alloc(m_context, &m_connection), rc::Succeed);
        ASSERT_EQ(m_cl.ct_connect(m_connection, kServer, kNullTerminated), rc::Succeed) << Messages();
    }

    // GoogleTest runs this even when SetUp stopped at a failed assertion, so each handle is tested
    // first. It goes backwards: command, connection, context, and the library last, since the
    // calls before it still need its functions.
    void TearDown() override
    {
        if (m_command)
            m_cl.ct_cmd_drop(m_command);
        if (m_connection) {
            m_cl.ct_close(m_connection, close_option::Force);
            m_cl.ct_con_drop(m_connection);
        }
        if (m_context) {
            m_cl.ct_exit(m_context, close_option::Force);
            m_cl.cs_ctx_drop(m_context);
        }
        m_cl.Free();
    }

    static std::wstring Messages()
    {
        std::wstring all;
        for (const auto& message : g_messages)
            all += std::to_wstring(message.number) + L" " + message.text + L"\n";
        return all;
    }

    // Sends a language command and reads every result, each value bound as UTF-16 text.
    std::vector<Result> Run(const std::wstring& text)
    {
        // A failed statement does not stop the reading: it is a result of type Failed in this
        // list, and its message is in g_messages.
        std::vector<Result> results;
        Command* command = nullptr;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function has one to return.
        EXPECT_EQ(m_cl.ct_cmd_alloc(m_connection, &command), rc::Succeed);
        EXPECT_EQ(m_cl.ct_command(command, command_type::Language, text.c_str(), kNullTerminated, kUnused),
                  rc::Succeed);
        EXPECT_EQ(m_cl.ct_send(command), rc::Succeed) << Messages();
        int32_t type = 0;
        RetCode got;
        while ((got = m_cl.ct_results(command, &type)) == rc::Succeed) {
            Result result{type, {}};
            if (type == result_type::Rows || type == result_type::Status)
                result.rows = ReadRows(command);
            // The count is asked for when the statement is done, so a select's count stands in the
            // Done result after its Rows.
            if (type == result_type::Done)
                m_cl.ct_res_info(command, res_info::RowCount, &result.rowCount, sizeof(int32_t), nullptr);
            results.push_back(std::move(result));
        }
        EXPECT_EQ(got, rc::EndResults);
        EXPECT_EQ(m_cl.ct_cmd_drop(command), rc::Succeed);
        return results;
    }

    // Binds one buffer to each column and fetches until a code other than Succeed comes. The next
    // fetch overwrites the buffers, so each row is copied into strings before it. Serves rows, a
    // return status and a cursor alike, once ct_results has announced them.
    std::vector<std::vector<std::wstring>> ReadRows(Command* command)
    {
        int32_t columns = 0;
        m_cl.ct_res_info(command, res_info::Columns, &columns, sizeof columns, nullptr);
        if (!columns)
            columns = 1; // a return status
        // ct_fetch writes through the addresses given to ct_bind, so neither vector may grow or
        // move until the last fetch.
        std::vector<std::vector<wchar_t>> buffers(static_cast<size_t>(columns), std::vector<wchar_t>(4096));
        std::vector<int16_t> nulls(static_cast<size_t>(columns));
        for (int32_t i = 0; i < columns; ++i) {
            DataFormat format{};
            format.type = type::UniChar;
            format.format = fmt::NullTerminate;
            // The length is in bytes: 4096 UTF-16 units of two bytes make 8192.
            format.maxLength = 4096 * 2;
            EXPECT_EQ(m_cl.ct_bind(command, i + 1, &format, buffers[static_cast<size_t>(i)].data(), nullptr,
                                   &nulls[static_cast<size_t>(i)]),
                      rc::Succeed);
        }
        std::vector<std::vector<std::wstring>> rows;
        while (m_cl.ct_fetch(command, kUnused, kUnused, kUnused, nullptr) == rc::Succeed) {
            auto& row = rows.emplace_back();
            // An indicator of -1 marks a null, and the buffer is then not read.
            for (int32_t i = 0; i < columns; ++i)
                row.push_back(nulls[static_cast<size_t>(i)] == -1 ? L"NULL" : buffers[static_cast<size_t>(i)].data());
        }
        return rows;
    }

    // Reduces the results to their types, so one comparison checks both how many came and in what
    // order.
    static std::vector<int32_t> Types(const std::vector<Result>& results)
    {
        std::vector<int32_t> types;
        for (const auto& result : results)
            types.push_back(result.type);
        return types;
    }

    ClientFunctions m_cl;
    Context* m_context = nullptr;
    Connection* m_connection = nullptr;
    // A command that a test puts here is dropped by TearDown even when an assertion ends the test
    // early. Run drops its own.
    Command* m_command = nullptr;
};

// Create and insert each give Succeeded and Done, the select gives Rows and Done. So the insert's
// count is at index 3, the rows at 4 and the select's count at 5.
TEST_F(ClientLibrary, RowsAndCountsComeAsResultsInOrder)
{
    const auto results = Run(L"create temp table t (id int, name varchar(20), price numeric(12,4), at timestamp);"
                             L"insert into t values (1, 'one', 12345678.1234, '2024-02-29 13:45:10'), "
                             L"(2, null, -0.5, null);"
                             L"select id, name, price, at from t order by id");
    ASSERT_EQ(Types(results), (std::vector<int32_t>{result_type::Succeeded, result_type::Done, result_type::Succeeded,
                                                    result_type::Done, result_type::Rows, result_type::Done}))
        << Messages();
    EXPECT_EQ(results[3].rowCount, 2);
    const auto& rows = results[4].rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"1", L"one", L"12345678.1234", L"2024-02-29 13:45:10"}));
    EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"2", L"NULL", L"-0.5000", L"NULL"}));
    EXPECT_EQ(results[5].rowCount, 2);
}

// A value longer than the size that its column is described with, and the columns after it, arrive whole.
TEST_F(ClientLibrary, ValuesLongerThanTheirColumnsSizeArriveWhole)
{
    const std::wstring note = std::wstring(600, L'x') + L"end";
    const std::wstring amount = L"123456789012345678901234567890123456789012345678901234567890.123456789";
    // Five characters for the server, which fill varchar(5), but ten UTF-16 units for the client,
    // as each takes a surrogate pair. A buffer sized by the column's 5 would cut them.
    const std::wstring wide = L"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";
    const auto results = Run(L"create temp table wide (id int, note varchar, amount numeric, tail varchar(5), at date);"
                             L"insert into wide values (1, '"
                             + note + L"', " + amount + L", '" + wide
                             + L"', '2024-02-29'), "
                               L"(2, null, null, null, null), (3, 'short', 0.5, 'ab', '1999-12-31');"
                               L"select id, note, amount, tail, at from wide order by id");
    ASSERT_EQ(results.size(), 6u) << Messages();
    EXPECT_EQ(results[4].rows, (std::vector<std::vector<std::wstring>>{{L"1", note, amount, wide, L"2024-02-29"},
                                                                       {L"2", L"NULL", L"NULL", L"NULL", L"NULL"},
                                                                       {L"3", L"short", L"0.5", L"ab", L"1999-12-31"}}))
        << Messages();
}

// Binds six columns to five types and fetches one row. One DataFormat is changed and reused
// between the calls, so ct_bind has to take what it needs from it before returning.
TEST_F(ClientLibrary, ValuesConvertIntoTheBoundTypes)
{
    Command* command = nullptr;
    ASSERT_EQ(m_cl.ct_cmd_alloc(m_connection, &command), rc::Succeed);
    m_command = command;
    const wchar_t* text = L"select 70000::int, 3.25::float8, '1999-12-31 23:59:58'::timestamp, 'Größe'::text, "
                          L"99999999999999999999.99::numeric(22,2), 'abcdef'::text";
    ASSERT_EQ(m_cl.ct_command(command, command_type::Language, text, kNullTerminated, kUnused), rc::Succeed);
    ASSERT_EQ(m_cl.ct_send(command), rc::Succeed);
    int32_t type = 0;
    ASSERT_EQ(m_cl.ct_results(command, &type), rc::Succeed);
    ASSERT_EQ(type, result_type::Rows) << Messages();

    DataFormat format{};
    format.type = type::Int;
    int32_t number = 0;
    ASSERT_EQ(m_cl.ct_bind(command, 1, &format, &number, nullptr, nullptr), rc::Succeed);
    double real = 0;
    format.type = type::Float;
    ASSERT_EQ(m_cl.ct_bind(command, 2, &format, &real, nullptr, nullptr), rc::Succeed);
    DateTimeValue date{};
    format.type = type::DateTime;
    ASSERT_EQ(m_cl.ct_bind(command, 3, &format, &date, nullptr, nullptr), rc::Succeed);
    // Despite its name the buffer receives the connection's narrow character set: ö and ß arrive
    // as the single bytes F6 and DF.
    char utf8[32] = {};
    format.type = type::Char;
    format.format = fmt::NullTerminate;
    format.maxLength = sizeof utf8;
    ASSERT_EQ(m_cl.ct_bind(command, 4, &format, utf8, nullptr, nullptr), rc::Succeed);
    NumericValue decimal{};
    format.type = type::Decimal;
    format.format = 0;
    ASSERT_EQ(m_cl.ct_bind(command, 5, &format, &decimal, nullptr, nullptr), rc::Succeed);
    // Four bytes hold three letters and the terminator, so 'abcdef' is cut to abc and the
    // indicator becomes 1.
    char cut[4] = {};
    int32_t copied = 0;
    int16_t indicator = 0;
    format.type = type::Char;
    format.format = fmt::NullTerminate;
    format.maxLength = sizeof cut;
    ASSERT_EQ(m_cl.ct_bind(command, 6, &format, cut, &copied, &indicator), rc::Succeed);

    // The last value does not fit: the row comes, and says so.
    EXPECT_EQ(m_cl.ct_fetch(command, kUnused, kUnused, kUnused, nullptr), rc::RowFail);
    EXPECT_EQ(number, 70000);
    EXPECT_EQ(real, 3.25);
    EXPECT_EQ(date.year, 1999);
    EXPECT_EQ(date.second, 58);
    EXPECT_STREQ(decimal.text, "99999999999999999999.99");
    EXPECT_STREQ(cut, "abc");
    EXPECT_EQ(indicator, 1);
    // The cut row counts as read: the next fetch finds the end, not the same row again.
    EXPECT_EQ(m_cl.ct_fetch(command, kUnused, kUnused, kUnused, nullptr), rc::EndData);

    // Narrow texts are in the connection's character set.
    EXPECT_STREQ(utf8, "Gr\xf6\xdf"
                       "e");
    ASSERT_EQ(m_cl.ct_cancel(nullptr, command, cancel::All), rc::Succeed);
}

// A statement that the server refuses is no failed call: Run still gets Succeed from ct_send, then
// reads one result of type Failed with no Done after it. The reason arrives through OnServer.
TEST_F(ClientLibrary, FailuresArriveAsServerMessagesAndAFailedResult)
{
    const auto results = Run(L"select * from no_such_table");
    EXPECT_EQ(Types(results), std::vector<int32_t>{result_type::Failed});
    ASSERT_FALSE(g_messages.empty());
    EXPECT_TRUE(g_messages[0].server);
    EXPECT_EQ(g_messages[0].number, 20208);
    EXPECT_EQ(g_messages[0].severity, 16);
    EXPECT_NE(g_messages[0].text.find(L"no_such_table"), std::wstring::npos) << g_messages[0].text;

    // A wrong password is the client's failure to connect, with the server's reason.
    g_messages.clear();
    // This connection sets no callbacks of its own; its messages reach g_messages through those of
    // the context.
    Connection* other = nullptr;
    ASSERT_EQ(m_cl.ct_con_alloc(m_context, &other), rc::Succeed);
    const wchar_t user[] = L"kz", password[] = L"not the password";
    m_cl.ct_con_props(other, action::Set, prop::UserName, const_cast<wchar_t*>(user), kNullTerminated, nullptr);
    m_cl.ct_con_props(other, action::Set, prop::Password, const_cast<wchar_t*>(password), kNullTerminated, nullptr);
    EXPECT_EQ(m_cl.ct_connect(other, kServer, kNullTerminated), rc::Fail);
    EXPECT_FALSE(g_messages.empty());
    for (const auto& message : g_messages)
        EXPECT_EQ(message.text.find(L"not the password"), std::wstring::npos);
    // The password is never read back.
    wchar_t readBack[64] = {};
    EXPECT_EQ(m_cl.ct_con_props(other, action::Get, prop::Password, readBack, sizeof readBack, nullptr), rc::Fail);
    // It never connected, so it is dropped without ct_close, and here, because TearDown does not
    // know it.
    EXPECT_EQ(m_cl.ct_con_drop(other), rc::Succeed);
}

// Each Run is a command of its own, so a transaction has to last across commands. Row 1 goes with
// the rollback, row 2 stays with the commit, and the table outlives the rollback because it was
// created before the first begin tran.
TEST_F(ClientLibrary, TransactionsOfTheDialectCommitAndRollBack)
{
    Run(L"create temp table tx (id int)");
    Run(L"begin tran");
    Run(L"insert into tx values (1)");
    Run(L"rollback tran");
    Run(L"begin tran");
    Run(L"insert into tx values (2)");
    Run(L"commit tran");
    const auto results = Run(L"select id from tx");
    ASSERT_EQ(results.size(), 2u) << Messages();
    EXPECT_EQ(results[0].rows, (std::vector<std::vector<std::wstring>>{{L"2"}}));
}

// A plain select ends with Rows and Done; a procedure adds a Status result with a Done of its own.
// Twice 21 gives the row 42, and the status is read through ReadRows as the single value 0.
TEST_F(ClientLibrary, ProceduresEndWithTheirReturnStatus)
{
    Run(L"create or replace function pg_temp.twice(n int) returns table (v int) language sql as "
        L"$$ select n * 2 $$");
    const auto results = Run(L"exec pg_temp.twice @n = 21");
    ASSERT_EQ(Types(results),
              (std::vector<int32_t>{result_type::Rows, result_type::Done, result_type::Status, result_type::Done}))
        << Messages();
    EXPECT_EQ(results[0].rows, (std::vector<std::vector<std::wstring>>{{L"42"}}));
    EXPECT_EQ(results[2].rows, (std::vector<std::vector<std::wstring>>{{L"0"}}));
}

// The statement uses @Parm2 before @Parm1, and @Parm1 twice, so values matched by position would
// land in the wrong places.
TEST_F(ClientLibrary, ParametersAreBoundByName)
{
    Command* command = nullptr;
    ASSERT_EQ(m_cl.ct_cmd_alloc(m_connection, &command), rc::Succeed);
    m_command = command;
    const wchar_t* text = L"select @Parm2 || '/' || @Parm1, @Parm1 is null, '[' || @Parm3 || ']'";
    ASSERT_EQ(m_cl.ct_command(command, command_type::Language, text, kNullTerminated, kUnused), rc::Succeed);
    DataFormat format{};
    // CopyMemory counts bytes: six characters and the terminator are seven units, or 14 bytes.
    CopyMemory(format.name, L"@Parm1", 14);
    format.type = type::Int;
    int32_t one = 7;
    ASSERT_EQ(m_cl.ct_param(command, &format, &one, sizeof one, 0), rc::Succeed);
    CopyMemory(format.name, L"@Parm2", 14);
    format.type = type::UniChar;
    const wchar_t name[] = L"O'Brien";
    ASSERT_EQ(m_cl.ct_param(command, &format, const_cast<wchar_t*>(name), kNullTerminated, 0), rc::Succeed);
    // An empty text is a value like any other.
    CopyMemory(format.name, L"@Parm3", 14);
    ASSERT_EQ(m_cl.ct_param(command, &format, const_cast<wchar_t*>(L""), kNullTerminated, 0), rc::Succeed);
    ASSERT_EQ(m_cl.ct_send(command), rc::Succeed);
    int32_t type = 0;
    ASSERT_EQ(m_cl.ct_results(command, &type), rc::Succeed);
    ASSERT_EQ(type, result_type::Rows) << Messages();
    const auto rows = ReadRows(command);
    // The brackets tell an empty text from a null: joined with a null the whole value would be
    // NULL, with an empty text it is [].
    EXPECT_EQ(rows, (std::vector<std::vector<std::wstring>>{{L"O'Brien/7", L"0", L"[]"}}));
    while (m_cl.ct_results(command, &type) == rc::Succeed) {}
}

// Sends 1 MiB in pieces to a row that already exists and reads it back in pieces of another size,
// so neither side can rely on the other's cuts.
TEST_F(ClientLibrary, LongValuesAreReadInPiecesAndSentWhole)
{
    Run(L"create temp table pic (id int, data bytea)");
    Run(L"insert into pic values (1, null)");
    std::vector<uint8_t> image(1 << 20);
    // The second term makes neighbouring blocks of 256 bytes differ: byte 0 is 0 and byte 256 is
    // 1. With i * 7 alone all blocks would be alike.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + i / 256);

    Command* send = nullptr;
    ASSERT_EQ(m_cl.ct_cmd_alloc(m_connection, &send), rc::Succeed);
    ASSERT_EQ(m_cl.ct_command(send, command_type::SendData, nullptr, 0, kUnused), rc::Succeed);
    IoDescriptor io{};
    // First the table and column, then the condition that picks the row. Sizes are bytes with the
    // terminator: 9 units make 18, 7 make 14.
    CopyMemory(io.name, L"pic.data", 18);
    CopyMemory(io.where, L"id = 1", 14);
    io.type = type::Image;
    io.totalLength = static_cast<int32_t>(image.size());
    ASSERT_EQ(m_cl.ct_data_info(send, action::Set, 0, &io), rc::Succeed);
    // Three pieces of 300000 and a last one of 148576 add up to the 1048576 announced in
    // totalLength.
    for (size_t at = 0; at < image.size(); at += 300000)
        ASSERT_EQ(m_cl.ct_send_data(send, image.data() + at,
                                    static_cast<int32_t>(std::min<size_t>(300000, image.size() - at))),
                  rc::Succeed);
    ASSERT_EQ(m_cl.ct_send(send), rc::Succeed);
    int32_t type = 0;
    while (m_cl.ct_results(send, &type) == rc::Succeed)
        EXPECT_NE(type, result_type::Failed) << Messages();
    ASSERT_EQ(m_cl.ct_cmd_drop(send), rc::Succeed);

    Command* command = nullptr;
    ASSERT_EQ(m_cl.ct_cmd_alloc(m_connection, &command), rc::Succeed);
    m_command = command;
    ASSERT_EQ(m_cl.ct_command(command, command_type::Language, L"select data from pic", kNullTerminated, kUnused),
              rc::Succeed);
    ASSERT_EQ(m_cl.ct_send(command), rc::Succeed);
    ASSERT_EQ(m_cl.ct_results(command, &type), rc::Succeed);
    // No column is bound, so the value is left for ct_get_data to fetch.
    ASSERT_EQ(m_cl.ct_fetch(command, kUnused, kUnused, kUnused, nullptr), rc::Succeed);
    std::vector<uint8_t> read;
    uint8_t piece[65536];
    RetCode got;
    int32_t length = 0;
    while ((got = m_cl.ct_get_data(command, 1, piece, sizeof piece, &length)) == rc::Succeed)
        read.insert(read.end(), piece, piece + length);
    EXPECT_EQ(got, rc::EndData);
    // EndData can bring the last piece with it, which the loop does not add.
    read.insert(read.end(), piece, piece + length);
    // Compared as a truth value, so a mismatch prints the size and not a million bytes.
    EXPECT_TRUE(read == image) << read.size();
    ASSERT_EQ(m_cl.ct_cancel(nullptr, command, cancel::All), rc::Succeed);
}

// The limit belongs to the connection, not to a command: set by one Run, it holds for the next
// until 0 lifts it.
TEST_F(ClientLibrary, RowCountLimitsEachResult)
{
    Run(L"set rowcount 2");
    auto results = Run(L"select generate_series(1, 5)");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].rows.size(), 2u);
    Run(L"set rowcount 0");
    results = Run(L"select generate_series(1, 5)");
    EXPECT_EQ(results[0].rows.size(), 5u);
}

// Declare, Rows and Open go out with one ct_send. The rows come as a result of type Cursor, which
// Run does not fetch, so the test calls ReadRows itself.
TEST_F(ClientLibrary, CursorsReadTheirStatementsRows)
{
    Command* command = nullptr;
    ASSERT_EQ(m_cl.ct_cmd_alloc(m_connection, &command), rc::Succeed);
    m_command = command;
    const wchar_t* text = L"select generate_series(1, 3)";
    ASSERT_EQ(m_cl.ct_cursor(command, cursor_op::Declare, L"qvccur1", kNullTerminated, text, kNullTerminated,
                             cursor_op::ReadOnly),
              rc::Succeed);
    ASSERT_EQ(m_cl.ct_cursor(command, cursor_op::Rows, nullptr, 0, nullptr, 0, 10), rc::Succeed);
    ASSERT_EQ(m_cl.ct_cursor(command, cursor_op::Open, nullptr, 0, nullptr, 0, kUnused), rc::Succeed);
    ASSERT_EQ(m_cl.ct_send(command), rc::Succeed);
    int32_t type = 0;
    ASSERT_EQ(m_cl.ct_results(command, &type), rc::Succeed);
    EXPECT_EQ(type, result_type::Cursor);
    EXPECT_EQ(ReadRows(command).size(), 3u);
    ASSERT_EQ(m_cl.ct_cursor(command, cursor_op::Close, nullptr, 0, nullptr, 0, cursor_op::Deallocate), rc::Succeed);
    ASSERT_EQ(m_cl.ct_send(command), rc::Succeed);
    while (m_cl.ct_results(command, &type) == rc::Succeed)
        EXPECT_NE(type, result_type::Failed);
    // Positioned changes are refused with a message, never taken for done.
    g_messages.clear();
    // The refusal comes from ct_cursor itself, before anything is sent.
    EXPECT_EQ(m_cl.ct_cursor(command, cursor_op::Delete, L"t", kNullTerminated, nullptr, 0, kUnused), rc::Fail);
    EXPECT_EQ(g_messages.size(), 1u);
}

// A PostgreSQL session stays with one database, so use cannot simply be passed on as a statement.
// A use that fails must leave the connection working where it was: db_name() still gives postgres
// afterwards.
TEST_F(ClientLibrary, UseMovesTheConnectionToAnotherDatabase)
{
    Run(L"use postgres");
    auto results = Run(L"select db_name()");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].rows, (std::vector<std::vector<std::wstring>>{{L"postgres"}}));
    results = Run(L"use no_such_database");
    EXPECT_EQ(Types(results), std::vector<int32_t>{result_type::Failed});
    results = Run(L"select db_name()");
    EXPECT_EQ(results[0].rows, (std::vector<std::vector<std::wstring>>{{L"postgres"}})) << Messages();
}

} // namespace
} // namespace kz::cl
