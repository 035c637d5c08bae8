#include "tests/sqlpainter/connected_fixture.h"
#include "sqlpainter/painter/context.h"

#include <algorithm>

namespace kz::test {

namespace {

// Both back ends take the same text.
constexpr const wchar_t* kFixture[] = {
    // A view over the tables that a test made and left behind.
    L"drop view if exists staff",
    L"drop table if exists emp",
    L"drop table if exists dept",
    L"create table dept (id integer primary key, name varchar(40) not null)",
    L"create table emp (id integer primary key, name varchar(40), dept_id integer references dept (id), "
    L"hired date, salary decimal(9,2))",
    L"insert into dept (id, name) values (1, 'Sales')",
    L"insert into dept (id, name) values (2, 'Research')",
    L"insert into dept (id, name) values (3, 'Empty')",
    L"insert into emp values (1, 'Ann', 1, '2020-01-15', 4200.50)",
    L"insert into emp values (2, 'Bob', 1, '2021-03-01', 3100.00)",
    L"insert into emp values (3, 'O''Brien', 2, '2019-11-30', 5100.25)",
    L"insert into emp values (4, 'Dee', 2, '2022-06-10', 2900.75)",
    L"insert into emp values (5, 'Eve', null, null, null)",
};

} // namespace

ConnectedFixture::ConnectedFixture() : m_session(GetParam(), m_folder.Path()), m_heap(shr_HeapCreate(L"painter"))
{
    m_shell.heap = m_heap;
    if (m_session.Connect() != 0) {
        ADD_FAILURE() << "no connection: " << std::string(m_session.Message().begin(), m_session.Message().end());
        return;
    }
    for (const wchar_t* statement : kFixture)
        EXPECT_EQ(m_session.Exec(statement), 0) << std::string(m_session.Message().begin(), m_session.Message().end());
    m_shell.transaction = m_session.Request();
}

ConnectedFixture::~ConnectedFixture()
{
    if (m_painterMade)
        PDV_ContextFree(&m_painter);
    shr_HeapDestroy(m_heap);
}

tagPDVContext& ConnectedFixture::Painter()
{
    if (!m_painterMade) {
        PDV_ContextInit(&m_painter, &m_shell);
        PDV_ContextConnectSite(&m_painter);
        m_painter.readingSyntax = 1;
        m_painter.conversionOnly = 1;
        m_painter.statementKind = stmt::Select;
        m_painterMade = true;
    }
    return m_painter;
}

std::vector<Row> ConnectedFixture::Rows(const std::wstring& sql)
{
    std::vector<Row> rows = m_session.Query(sql);
    EXPECT_EQ(m_session.Request()->errorCode, 0) << std::string(m_session.Message().begin(), m_session.Message().end());
    std::wstring lower = sql;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::towlower);
    if (lower.find(L"order by") == std::wstring::npos)
        std::sort(rows.begin(), rows.end());
    return rows;
}

std::wstring ConnectedFixture::Take(wchar_t* text)
{
    std::wstring copy = text ? text : L"";
    shr_MemFree(m_heap, text);
    return copy;
}

int ConnectedFixture::Count(const wchar_t* table)
{
    const std::vector<Row> rows = m_session.Query(std::wstring(L"select count(*) from ") + table);
    return rows.empty() ? -1 : std::stoi(rows[0][0]);
}

std::string BackendLabel(const ::testing::TestParamInfo<Backend>& info)
{
    return BackendName(info.param);
}

} // namespace kz::test
