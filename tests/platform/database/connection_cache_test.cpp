// The connection cache with a kind of connection whose opening and closing the test counts.

#include "kz/database/connection.h"
#include "kz/database/connection_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kz::test {
namespace {

using namespace db;

// Tally of how often the counted kind of connection was opened and closed. The cache is driven
// through two kinds made for the tests: COUNTED shows by these numbers and by pointer identity
// whether a connection was reused, and CHECKED shows by the password inside the connection which
// login opened it. The cache reaches both through their connectors, which have to be registered
// under the kind's name before a connection is asked for.
struct Counts {
    int opened = 0;
    int closed = 0;
};
// Only the first test uses this kind, which is why it can compare absolute numbers without
// resetting them.
Counts g_counts;

// The connection is an int on the heap holding its serial number, so a second one has another
// address while both live. A refusal leaves connection untouched and puts its reason in message,
// the text the test later reads through shr_CmLastMessage.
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

// The memory goes with the connection, so a closed pointer may afterwards be compared but not
// read.
void Close(void* connection)
{
    ++g_counts.closed;
    delete static_cast<int*>(connection);
}

constexpr tagCmConnector kCounted{Open, Close, nullptr};

// A server whose logins' passwords the test sets, and whose connections remember the password they were opened with.
std::map<std::wstring, std::wstring> g_passwords;

// The password is checked only here, at opening. Changing g_passwords therefore does nothing to
// connections already open, and it is up to the cache not to hand those out any more.
int OpenChecked(const wchar_t* logId, const wchar_t* password, const wchar_t*, void*, void** connection,
                wchar_t* message, int length)
{
    const auto found = g_passwords.find(logId);
    if (found == g_passwords.end() || found->second != password) {
        wcsncpy(message, (std::wstring(L"Login failed for ") + logId).c_str(), length - 1);
        return cm::Failed;
    }
    *connection = new std::wstring(password);
    return cm::Success;
}

void CloseChecked(void* connection)
{
    delete static_cast<std::wstring*>(connection);
}

constexpr tagCmConnector kChecked{OpenChecked, CloseChecked, nullptr};

TEST(ConnectionCache, KeepsAConnectionGivenBackForItsNextUserAndClosesOneDropped)
{
    ASSERT_EQ(shr_CmRegisterKind(L"COUNTED", &kCounted), cm::Success);
    // The first request fills in this handle. Later calls pass it with null for login, password
    // and server, so the handle alone tells them which cache is meant.
    void* cache = nullptr;
    void* first = nullptr;
    ASSERT_EQ(
        shr_CmGetConnection(&cache, L"clerk", L"right", L"server", L"COUNTED", &first, cache_option::Wait, nullptr),
        cm::Success);
    ASSERT_NE(cache, nullptr);
    // Unused gives the connection back for keeping, whereas Drop further down closes it.
    EXPECT_EQ(shr_CmReleaseConnection(&cache, nullptr, nullptr, nullptr, L"COUNTED", first, cache_option::Unused),
              cm::Success);

    void* again = nullptr;
    ASSERT_EQ(shr_CmGetConnection(&cache, nullptr, nullptr, nullptr, L"COUNTED", &again, cache_option::Wait, nullptr),
              cm::Success);
    EXPECT_EQ(again, first);
    // The same pointer and a count still at 1 show that the second request opened nothing.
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
    // Both drops closed their connection, and the earlier release as Unused closed none, or this
    // would be 3.
    EXPECT_EQ(g_counts.closed, 2);
    // The connection is already closed and deleted, so the cache must find out from the address
    // alone that it no longer holds it.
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

// A kept connection serves only the login and password it was opened for; once the password changes, the old one
// gets none of the kept connections, and the new one connects.
TEST(ConnectionCache, AKeptConnectionServesOnlyItsOwnPasswordAndNoneOnceItChanged)
{
    ASSERT_EQ(shr_CmRegisterKind(L"CHECKED", &kChecked), cm::Success);
    g_passwords[L"teller"] = L"first";
    // Clears the handle first, so each request is decided by login and password and not by a
    // handle from an earlier call.
    const auto get = [](void** cache, const wchar_t* password, void** connection) {
        *cache = nullptr;
        return shr_CmGetConnection(cache, L"teller", password, L"bank", L"CHECKED", connection, cache_option::Wait,
                                   nullptr);
    };
    const auto giveBack = [](void** cache, void* connection) {
        return shr_CmReleaseConnection(cache, nullptr, nullptr, nullptr, L"CHECKED", connection, cache_option::Unused);
    };
    void* cache = nullptr;
    void* kept = nullptr;
    ASSERT_EQ(get(&cache, L"first", &kept), cm::Success);
    ASSERT_EQ(giveBack(&cache, kept), cm::Success);

    struct Case {
        const wchar_t* password;
        int answer;
        bool theKeptOne;
    };
    // The first three are near misses in letter case, a trailing space and an empty password. The
    // right one comes last, which shows that the refusals did not cost the kept connection.
    constexpr Case kBefore[] = {{L"First", cm::Failed, false},
                                {L"first ", cm::Failed, false},
                                {L"", cm::Failed, false},
                                {L"first", cm::Success, true}};
    for (const Case& c : kBefore) {
        void* connection = nullptr;
        EXPECT_EQ(get(&cache, c.password, &connection), c.answer) << c.password;
        EXPECT_EQ(connection == kept, c.theKeptOne) << c.password;
        // A connection obtained here goes back at once, so that it is kept again for the steps
        // that follow.
        if (connection) {
            EXPECT_EQ(giveBack(&cache, connection), cm::Success);
        }
    }
    // A handle of the right password does not take a wrong one through.
    void* handle = nullptr;
    ASSERT_EQ(shr_CmGetCache(L"teller", L"first", L"bank", L"CHECKED", &handle), cm::Success);
    void* connection = nullptr;
    EXPECT_EQ(shr_CmGetConnection(&handle, L"teller", L"guess", L"bank", L"CHECKED", &connection, cache_option::Wait,
                                  nullptr),
              cm::Failed);
    EXPECT_EQ(connection, nullptr);

    // One connection is busy while the password changes: it is closed when given back, never kept.
    void* busy = nullptr;
    ASSERT_EQ(get(&cache, L"first", &busy), cm::Success);
    // The next get clears cache, but the busy connection has to be given back through the handle
    // it was taken with.
    void* busyCache = cache;
    g_passwords[L"teller"] = L"second";
    // The server side changes first, then the cache forgets the login. With nothing kept, a
    // request with the old password has to open anew and is refused by OpenChecked.
    EXPECT_EQ(shr_CmDropLogin(L"teller", nullptr, L"CHECKED"), cm::Success);
    void* stale = nullptr;
    EXPECT_EQ(get(&cache, L"first", &stale), cm::Failed);
    EXPECT_EQ(stale, nullptr);
    // It is given back as Unused, which would normally keep it. Had it been kept, the next request
    // with the old password would succeed without asking the server.
    EXPECT_EQ(giveBack(&busyCache, busy), cm::Success);
    EXPECT_EQ(get(&cache, L"first", &stale), cm::Failed) << "the busy one was not kept";
    void* renewed = nullptr;
    ASSERT_EQ(get(&cache, L"second", &renewed), cm::Success);
    // The connection carries the password it was opened with, so this proves a new one and not a
    // leftover from before the change.
    EXPECT_EQ(*static_cast<std::wstring*>(renewed), L"second");
    EXPECT_EQ(shr_CmReleaseConnection(&cache, nullptr, nullptr, nullptr, L"CHECKED", renewed, cache_option::Drop),
              cm::Success);
}

} // namespace
} // namespace kz::test
