// The connection cache with a kind of connection whose opening and closing the test counts.

#include "kz/database/connection.h"
#include "kz/database/connection_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace kz::test {
namespace {

using namespace db;

struct Counts {
    int opened = 0;
    int closed = 0;
};
Counts g_counts;

int Open(const wchar_t* logId, const wchar_t* password, const wchar_t*, void*, void** connection, wchar_t* message,
         int length)
{
    if (std::wstring(password) != L"right") {
        wcsncpy(message, (std::wstring(L"Login failed for ") + logId).c_str(), length - 1);
        return cm::Failed;
    }
    *connection = new int(++g_counts.opened);
    return cm::Success;
}

void Close(void* connection)
{
    ++g_counts.closed;
    delete static_cast<int*>(connection);
}

constexpr tagCmConnector kCounted{Open, Close, nullptr};

TEST(ConnectionCache, KeepsAConnectionGivenBackForItsNextUserAndClosesOneDropped)
{
    ASSERT_EQ(shr_CmRegisterKind(L"COUNTED", &kCounted), cm::Success);
    void* cache = nullptr;
    void* first = nullptr;
    ASSERT_EQ(
        shr_CmGetConnection(&cache, L"clerk", L"right", L"server", L"COUNTED", &first, cache_option::Wait, nullptr),
        cm::Success);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(shr_CmReleaseConnection(&cache, nullptr, nullptr, nullptr, L"COUNTED", first, cache_option::Unused),
              cm::Success);

    void* again = nullptr;
    ASSERT_EQ(shr_CmGetConnection(&cache, nullptr, nullptr, nullptr, L"COUNTED", &again, cache_option::Wait, nullptr),
              cm::Success);
    EXPECT_EQ(again, first);
    EXPECT_EQ(g_counts.opened, 1);

    // A blob connection is a new one, never the shared one.
    void* blob = nullptr;
    ASSERT_EQ(
        shr_CmGetBlobConnection(&cache, nullptr, nullptr, nullptr, L"COUNTED", &blob, cache_option::Wait, nullptr),
        cm::Success);
    EXPECT_NE(blob, again);
    for (void* connection : {again, blob})
        EXPECT_EQ(
            shr_CmReleaseConnection(&cache, nullptr, nullptr, nullptr, L"COUNTED", connection, cache_option::Drop),
            cm::Success);
    EXPECT_EQ(g_counts.closed, 2);
    EXPECT_EQ(shr_CmReleaseConnection(&cache, nullptr, nullptr, nullptr, L"COUNTED", blob, cache_option::Drop),
              cm::NotFound)
        << "given back twice";

    void* refused = nullptr;
    void* other = nullptr;
    EXPECT_EQ(
        shr_CmGetConnection(&other, L"clerk", L"wrong", L"server", L"COUNTED", &refused, cache_option::Wait, nullptr),
        cm::Failed);
    EXPECT_EQ(refused, nullptr);
    EXPECT_STREQ(shr_CmLastMessage(), L"Login failed for clerk");
    EXPECT_EQ(shr_CmGetCacheByName(L"nowhere", &other), cm::NotFound);
}

} // namespace
} // namespace kz::test
