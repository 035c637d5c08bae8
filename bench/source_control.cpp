// The marks of a large library's objects, and the files that a commit offers, each from a bounded number of runs of
// the git program.

#include "platform/vcsclient/git/entry_points.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/scratch.h"

namespace kz::test {
namespace {

constexpr int kObjects = 5000;
// A few, whatever the number of objects.
constexpr int kBoundedRuns = 4;

// The runs of the host's programs that this process starts while it is made: each run writes its input first, as
// "kzvcs<process>_..._<n>.in" in the temporary folder, where a watch of the folder sees each one made.
class ProgramRuns : NonCopyable {
public:
    ProgramRuns()
        : m_folder(AdoptFile(CreateFileW(vcs::TempFolder().c_str(), FILE_LIST_DIRECTORY,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr))),
          m_prefix(L"kzvcs" + std::to_wstring(GetCurrentProcessId()) + L"_")
    {
        EXPECT_TRUE(m_folder) << "the temporary folder cannot be watched";
        m_ready.hEvent = m_changed.get();
        Watch();
    }

    // The runs started so far; -1 when the watch lost some of what happened.
    int Count()
    {
        // The last run's file was made before it ended; its change is there to be taken.
        while (m_folder && !m_lost && WaitForSingleObject(m_changed.get(), 100) == WAIT_OBJECT_0) {
            DWORD length = 0;
            if (!GetOverlappedResult(m_folder.get(), &m_ready, &length, FALSE) || length == 0) {
                m_lost = true;
                break;
            }
            for (const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(m_changes.data());;
                 change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(reinterpret_cast<const char*>(change)
                                                                           + change->NextEntryOffset)) {
                const std::wstring name(change->FileName, change->FileNameLength / sizeof(wchar_t));
                m_runs += change->Action == FILE_ACTION_ADDED && name.starts_with(m_prefix) && name.ends_with(L".in");
                if (!change->NextEntryOffset)
                    break;
            }
            Watch();
        }
        return m_lost ? -1 : m_runs;
    }

    ~ProgramRuns()
    {
        if (m_folder) {
            CancelIo(m_folder.get());
            DWORD length = 0;
            GetOverlappedResult(m_folder.get(), &m_ready, &length, TRUE);
        }
    }

private:
    void Watch()
    {
        ResetEvent(m_changed.get());
        m_lost = m_lost
                 || !ReadDirectoryChangesW(m_folder.get(), m_changes.data(),
                                           static_cast<DWORD>(m_changes.size() * sizeof(DWORD)), FALSE,
                                           FILE_NOTIFY_CHANGE_FILE_NAME, nullptr, &m_ready, nullptr);
    }

    UniqueHandle m_folder;
    UniqueHandle m_changed{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED m_ready{};
    std::vector<DWORD> m_changes = std::vector<DWORD>(64 * 1024);
    std::wstring m_prefix;
    int m_runs = 0;
    bool m_lost = false;
};

class SourceControlBench : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(libgit_int(), 0);
        m_folder = m_scratch.Path(L"ws_objects\\app.kzl.src");
        CreateFolder(m_scratch.Path(L"ws_objects"));
        CreateFolder(m_folder);
        for (int i = 0; i < kObjects; ++i) {
            const std::wstring name = L"w_" + std::to_wstring(i) + L".srw";
            ASSERT_TRUE(SUCCEEDED(SaveFile(JoinPath(m_folder, name), "forward\r\nend forward\r\n")));
            m_paths.push_back(ToUtf8(JoinPath(m_folder, name)));
        }
        ASSERT_EQ(create_local_repo(&m_repository, ToUtf8(m_scratch.Path()).c_str()), 0);
        ASSERT_EQ(savesignatureconfig(m_repository, "Bench", "bench@example.org"), 0);
        std::vector<char*> paths;
        for (auto& path : m_paths)
            paths.push_back(path.data());
        ASSERT_EQ(add(m_repository, paths.data(), kObjects, nullptr, nullptr), 0);
        ASSERT_EQ(commit(m_repository, paths.data(), kObjects, "objects", nullptr, nullptr), 0);
        // A tenth of them changed since.
        for (int i = 0; i < kObjects; i += 10)
            ASSERT_TRUE(SUCCEEDED(SaveFile(FromUtf8(m_paths[static_cast<size_t>(i)]), "changed\r\n")));
    }
    void TearDown() override { libgit_shutdown(); }

    ScratchFolder m_scratch;
    std::wstring m_folder;
    std::vector<std::string> m_paths;
    KZGitRepository* m_repository = nullptr;
};

TEST_F(SourceControlBench, MarksOfEveryObject)
{
    int changed = 0;
    const double seconds = MedianSeconds(
        3,
        [&] {
            changed = 0;
            for (auto& path : m_paths) {
                char* one[] = {path.data()};
                uint32_t status = 0;
                status_select(m_repository, one, 1, &status);
                changed += status != 0;
            }
        },
        [&] { status_refresh(m_repository); });
    EXPECT_EQ(changed, kObjects / 10);
    ReportAtMost("marks of 5,000 objects", seconds, 2.0, "s");

    // Taken apart from the time: a run of git for the whole workspace, not one a file.
    ProgramRuns runs;
    status_refresh(m_repository);
    for (auto& path : m_paths) {
        char* one[] = {path.data()};
        uint32_t status = 0;
        status_select(m_repository, one, 1, &status);
    }
    ReportAtMost("runs of git for the marks of 5,000 objects", runs.Count(), kBoundedRuns, "");
}

TEST_F(SourceControlBench, FilesOfTheCommitDialog)
{
    int offered = 0;
    const auto offer = [&] {
        std::string folder = ToUtf8(m_folder);
        char* one[] = {folder.data()};
        KZGitStatusList* list = CreateStatusListObject();
        ASSERT_EQ(status_list(m_repository, one, 1, KZGIT_LIST_CHANGED, list), 0);
        offered = list->Count();
        for (int i = 0; i < list->Count(); ++i) {
            std::string path = list->Item(i);
            char* item[] = {path.data()};
            uint32_t status = 0;
            status_select(m_repository, item, 1, &status);
        }
        DestoryStatusListObject(list);
    };
    const double seconds = MedianSeconds(3, offer);
    EXPECT_EQ(offered, kObjects / 10);
    ReportAtMost("files offered for a commit of 5,000 objects", seconds, 2.0, "s");

    ProgramRuns runs;
    offer();
    ReportAtMost("runs of git for the files of that commit", runs.Count(), kBoundedRuns, "");
}

} // namespace
} // namespace kz::test
