/*
 * Compares storing one entry in a library of 5,000 with storing one in a library of 50. The time
 * may at most double, so it must not follow the size of the library.
 */
#include "support/library.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/scratch.h"

namespace kz::test {
namespace {

void StoreEntries(const std::wstring& path, int count)
{
    Library library(path, LibMode::Write);
    for (int i = 0; i < count; ++i)
        library.Write(Format(L"w_%d.srw", i), std::string(4000, 'x'), L"comment");
    ASSERT_EQ(library.Commit(), LibStatus::Ok);
}

double SecondsToStoreOneAmong(int entries)
{
    const ScratchFolder folder;
    const std::wstring path = folder.Path(L"a.kzl");
    shr_LibCreate(nullptr, path.c_str(), nullptr);
    StoreEntries(path, entries);
    // Each run opens the library, writes and commits. The name is w_0.srw, which is stored
    // already, so the runs add no new name.
    return MedianSeconds(101, [&] { StoreEntries(path, 1); });
}

TEST(LibraryFiles, StoringOneEntry)
{
    ReportAtMost("Store an entry among 5,000, against among 50",
                 SecondsToStoreOneAmong(5000) / SecondsToStoreOneAmong(50), 2, "times");
}

} // namespace
} // namespace kz::test
