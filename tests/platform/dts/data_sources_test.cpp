/*
 * Exercises the service that keeps a data source for each known connection, found by the
 * connection's address or by a key. Local ints stand in as connections, so the service may use the
 * pointers only as identities and must not look behind them. One test follows the default
 * connection through adding, replacing and removing; the other follows the count of holders.
 */
#include "kz/devservices/data_sources.h"
#include "support/com_object.h"
#include "support/string_ptr.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Allows for a null source, so that a lookup that found nothing does not end in a null dereference
// here.
std::wstring ProfileOf(IKZ_DataSource* source)
{
    KZStringPtr name;
    if (source)
        source->GetProfileName(name.Out());
    return name.ToString();
}

TEST(DataSourceService, KnowsConnectionsByRecordAndKeyAndForgetsTheDefaultWithItsConnection)
{
    ComPtr<IKZ_DataSourceService> service;
    ASSERT_EQ(dev_CreateDataSourceService(&service), S_OK);
    int first = 0, second = 0, unknown = 0;
    ASSERT_EQ(service->AddConnection(&first, L"Sales", L"ODBC", L"", nullptr), S_OK);
    ASSERT_EQ(service->AddConnection(&second, L"Stock", L"ODBC", L"north", nullptr), S_OK);
    // The address of unknown was never added, so it cannot become the default.
    EXPECT_EQ(service->SetDefault(&unknown), E_INVALIDARG);
    ASSERT_EQ(service->SetDefault(&second), S_OK);

    // Asking twice hands out the same connection each time.
    for (int round = 0; round < 2; ++round) {
        ComPtr<IKZ_DataSource> source;
        ASSERT_EQ(service->GetDefault(&source), S_OK);
        EXPECT_EQ(ProfileOf(source.Get()), L"Stock");
        EXPECT_EQ(source->GetConnection(), &second);
    }
    ComPtr<IKZ_DataSource> byKey;
    // The key joins the profile name and the fourth argument of AddConnection with a colon and is
    // compared without regard to case.
    EXPECT_EQ(service->FindByKey(L"stock:NORTH", &byKey), S_OK);
    EXPECT_EQ(byKey->GetConnection(), &second);
    // The part after the colon counts too, so an empty one does not match north. byKey held a
    // source until now and must come back empty.
    EXPECT_EQ(service->FindByKey(L"Stock:", &byKey), S_FALSE);
    EXPECT_FALSE(byKey);

    // A connection added again replaces what was known of it.
    ASSERT_EQ(service->AddConnection(&first, L"Sales again", L"ODBC", L"", nullptr), S_OK);
    ComPtr<IKZ_DataSource> replaced;
    ASSERT_EQ(service->GetDataSource(&first, &replaced), S_OK);
    EXPECT_EQ(ProfileOf(replaced.Get()), L"Sales again");
    int count = 0;
    service->GetCount(&count);
    EXPECT_EQ(count, 2);

    EXPECT_EQ(service->RemoveConnection(&second), S_OK);
    ComPtr<IKZ_DataSource> none;
    // Removing the default leaves no default; the service does not fall back to the connection
    // that remains.
    EXPECT_EQ(service->GetDefault(&none), S_FALSE);
    EXPECT_FALSE(none);
    EXPECT_EQ(service->RemoveConnection(&second), S_FALSE);
}

// Every sign-on with a connection is counted, so that only the last to let go ends it; the count is the
// connection's, whatever is learnt of it again.
TEST(DataSourceService, CountsTheSignOnsOfAConnectionUntilTheLastLetsGo)
{
    ComPtr<IKZ_DataSourceService> service;
    ASSERT_EQ(dev_CreateDataSourceService(&service), S_OK);
    // left and holders start at -1, so a 0 read later must have been written by the service, even
    // where the call returns S_FALSE.
    int shared = 0, unknown = 0, left = -1;
    int holders = -1;
    EXPECT_EQ(service->HoldConnection(&unknown, &holders), S_FALSE) << "a connection the service does not know";
    EXPECT_EQ(holders, 0);
    ASSERT_EQ(service->AddConnection(&shared, L"Sales", L"ODBC", L"", nullptr), S_OK);
    EXPECT_EQ(service->ReleaseConnection(&shared, &left), S_FALSE) << "nobody held it yet";
    EXPECT_EQ(left, 0);
    // The count may be left out when holding, whereas ReleaseConnection insists on it and returns
    // E_POINTER.
    ASSERT_EQ(service->HoldConnection(&shared, nullptr), S_OK);
    ASSERT_EQ(service->HoldConnection(&shared, &holders), S_OK);
    EXPECT_EQ(holders, 2);
    // Adding the connection again keeps its two holders, so the next release leaves 1 and not an
    // error.
    ASSERT_EQ(service->AddConnection(&shared, L"Sales", L"ODBC", L"", nullptr), S_OK);
    EXPECT_EQ(service->ReleaseConnection(&shared, &left), S_OK);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(service->ReleaseConnection(&shared, &left), S_OK);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(service->ReleaseConnection(&shared, &left), S_FALSE) << "given back once only";

    // A connection that goes takes its count with it.
    ASSERT_EQ(service->HoldConnection(&shared, &holders), S_OK);
    EXPECT_EQ(holders, 1);
    ASSERT_EQ(service->RemoveConnection(&shared), S_OK);
    EXPECT_EQ(service->ReleaseConnection(&shared, &left), S_FALSE);
    EXPECT_EQ(service->ReleaseConnection(&unknown, nullptr), E_POINTER);
}

} // namespace
} // namespace kz::test
