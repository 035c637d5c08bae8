// The marks of a large library's objects, and the files that a commit offers, each from a bounded number of runs of
// the git program.

#include "platform/vcsclient/git/entry_points.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/scratch.h"

namespace kz::test {
namespace {

constexpr int kObjects = 5000;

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
}

TEST_F(SourceControlBench, FilesOfTheCommitDialog)
{
    int offered = 0;
    const double seconds = MedianSeconds(3, [&] {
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
    });
    EXPECT_EQ(offered, kObjects / 10);
    ReportAtMost("files offered for a commit of 5,000 objects", seconds, 2.0, "s");
}

} // namespace
} // namespace kz::test
