#include "support/encoding.h"
#include "support/handles.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

#include <thread>

namespace kz::test {
namespace {

const HANDLE g_progress = CreateEventW(nullptr, FALSE, FALSE, nullptr);

// Keeps a screenshot of each failure, and ends the program when one test hangs.
class Watchdog : public testing::EmptyTestEventListener {
public:
    Watchdog()
    {
        std::thread([] {
            constexpr DWORD kLongestTestMs = 240'000;
            while (WaitForSingleObject(g_progress, kLongestTestMs) == WAIT_OBJECT_0) {}
            puts("The test hangs.");
            SaveFailureScreenshot();
            TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
        }).detach();
    }

    void OnTestStart(const testing::TestInfo& test) override
    {
        SetRunningTest(FromUtf8(std::string(test.test_suite_name()) + '.' + test.name()));
        ReportProgress();
    }

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.failed())
            SaveFailureScreenshot();
    }
};

} // namespace

void ReportProgress()
{
    SetEvent(g_progress);
}

} // namespace kz::test

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    OleInitialize(nullptr);
    InitCommonControls();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new kz::test::Watchdog);
    const int result = RUN_ALL_TESTS();
    // A hosted IDE still runs on its own thread. Tearing down the static objects and the libraries under it could
    // wait forever on a lock that the thread held when the end stopped it, so the program ends here, at once.
    fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
