#pragma once

// The fixture's two tables, dept and emp, on one of the back ends, and a shell context block whose connection is
// that connection: what the painter's conversion and parsers need.

#include "kz/shell/context.h"
#include "kz/sqlpainter/context.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::test {

// The context block of a shell that only lends its heap and its connection.
struct BorrowedContext : tagThis {
    HRESULT KZ_CALL QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
};

class ConnectedFixture : public ::testing::TestWithParam<Backend> {
protected:
    ConnectedFixture();
    ~ConnectedFixture() override;

    // A painter context over the connection, without windows, reading statements into its model.
    tagPDVContext& Painter();
    // The rows of a query, sorted unless the query orders them itself.
    std::vector<Row> Rows(const std::wstring& sql);
    std::wstring Take(wchar_t* text);
    int Count(const wchar_t* table);

    ScratchFolder m_folder;
    DbSession m_session;
    Heap* m_heap = nullptr;
    BorrowedContext m_shell;
    tagPDVContext m_painter{};
    bool m_painterMade = false;
};

std::string BackendLabel(const ::testing::TestParamInfo<Backend>& info);

} // namespace kz::test
