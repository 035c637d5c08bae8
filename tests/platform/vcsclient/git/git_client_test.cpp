/*
 * Tests the git client through its C entry points, with the installed git as an independent
 * witness of what ended up in the repository. WorkingCopy wraps one repository handle and turns
 * names into the UTF-8 path arrays that the calls take; the GitClient fixture starts and shuts
 * down the library around each test and owns the scratch folder. Tests with two working copies
 * exchange commits through a bare server repository, which is how conflicts and refused pushes
 * come about. The last tests run the program runner and the credential handling beneath the entry
 * points directly, including cancelling from another thread.
 */
#include "platform/vcsclient/git/entry_points.h"
#include "platform/vcsclient/git/git_program.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "tests/harness/scratch.h"
#include "tests/platform/vcsclient/host_git.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace kz::test {
namespace {

// A call's paths as the entry points take them.
class PathArray : NonCopyable {
public:
    // The pointers are taken in a second loop, once every text is in place. Taken in the first,
    // they could dangle, because a growing vector moves its strings and short ones keep their
    // characters inside the string object.
    explicit PathArray(const std::vector<std::wstring>& paths)
    {
        for (const auto& path : paths)
            m_texts.push_back(ToUtf8(path));
        for (auto& text : m_texts)
            m_pointers.push_back(text.data());
    }
    // The pointers lead into m_texts, so they are valid as long as this object lives; callers keep
    // it in a local variable across the call.
    char** Get() { return m_pointers.data(); }
    int Count() const { return static_cast<int>(m_pointers.size()); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

// Collects results by path in the map passed as context. A path reported twice keeps its last
// status.
int __cdecl OnPulled(const char* path, int, int, int status, void* context)
{
    (*static_cast<std::map<std::wstring, int>*>(context))[FromUtf8(path)] = status;
    return 0;
}

// One working copy, reached through the entry points only.
class WorkingCopy : NonCopyable {
public:
    explicit WorkingCopy(std::wstring folder) : m_folder(std::move(folder)) {}
    // The handle is filled by Create, Clone or Open and belongs to this object, so it is closed
    // here and nowhere else.
    ~WorkingCopy() { repository_close(m_repository); }

    // The signature is saved at once because the commits made later carry it as their author.
    // ASSERT_EQ returns from this function alone, so the test that called it goes on.
    void Create()
    {
        ASSERT_EQ(create_local_repo(&m_repository, ToUtf8(m_folder).c_str()), 0);
        ASSERT_EQ(savesignatureconfig(m_repository, "Ann Example", "ann@example.org"), 0);
    }
    void Clone(const std::string& url)
    {
        ASSERT_EQ(clone(&m_repository, url.c_str(), ToUtf8(m_folder).c_str(), nullptr, nullptr), 0);
        ASSERT_EQ(savesignatureconfig(m_repository, "Bob Example", "bob@example.org"), 0);
    }
    void Open() { ASSERT_EQ(repository_open(&m_repository, ToUtf8(m_folder).c_str()), 0); }

    const std::wstring& Folder() const { return m_folder; }
    std::wstring Path(const std::wstring& name) const { return JoinPath(m_folder, name); }
    // Creates the folder of the file first, so a name such as src\a.srw works in an empty working
    // copy.
    void Write(const std::wstring& name, std::string_view bytes) const
    {
        CreateFolder(FolderOf(Path(name)));
        ASSERT_TRUE(SUCCEEDED(SaveFile(Path(name), bytes)));
    }
    // The result of loading is not checked: a file that can't be read comes back as an empty text
    // unless LoadFile filled in something, and the comparison in the test then fails.
    std::string Read(const std::wstring& name) const
    {
        std::string bytes;
        LoadFile(Path(name), bytes);
        return bytes;
    }

    // Asks without refreshing and hands back the bare result code. Tests that expect a failure use
    // it, after a status_refresh of their own where files have changed.
    int Status(const std::wstring& path, uint32_t& status)
    {
        PathArray array({path});
        return status_select(m_repository, array.Get(), 1, &status);
    }
    // Refreshes first, because the tests change files directly and with git, behind the back of
    // the open repository.
    uint32_t StatusOf(const std::wstring& name)
    {
        status_refresh(m_repository);
        // Starts from a value that no test expects; with 0, a call that set nothing would look
        // like an unchanged file.
        uint32_t status = 0xFFFFFFFF;
        EXPECT_EQ(Status(Path(name), status), 0) << ToUtf8(name);
        return status;
    }
    std::vector<std::wstring> Paths(const std::vector<std::wstring>& names) const
    {
        std::vector<std::wstring> paths;
        for (const auto& name : names)
            paths.push_back(Path(name));
        return paths;
    }
    int Add(const std::vector<std::wstring>& names)
    {
        PathArray array(Paths(names));
        return add(m_repository, array.Get(), array.Count(), nullptr, nullptr);
    }
    // Takes names relative to the working copy. An empty list is passed on with a count of 0,
    // which the entry point has to refuse.
    int Commit(const std::vector<std::wstring>& names, const char* message)
    {
        PathArray array(Paths(names));
        return commit(m_repository, array.Get(), array.Count(), message, nullptr, nullptr);
    }
    // A failed add ends it, and its code is returned in place of the commit's.
    int AddAndCommit(const std::vector<std::wstring>& names, const char* message)
    {
        const int added = Add(names);
        return added ? added : Commit(names, message);
    }
    // An empty name stands for the working copy's own folder, as the tests with conflicts use it.
    // The map is added to, not cleared, so results of an earlier pull stay in it.
    int Pull(const std::wstring& name, std::map<std::wstring, int>& pulled)
    {
        PathArray array({Path(name)});
        return pull(m_repository, array.Get(), 1, OnPulled, &pulled);
    }
    // Runs any entry point with this signature, such as revert, on one path. Without a map it
    // passes no callback either.
    int Single(int (*call)(KZGitRepository*, char**, int, KZGitPullCallback, void*), const std::wstring& name,
               std::map<std::wstring, int>* seen = nullptr)
    {
        PathArray array({Path(name)});
        return call(m_repository, array.Get(), 1, seen ? OnPulled : nullptr, seen);
    }
    std::vector<std::wstring> Changed(const std::wstring& name)
    {
        PathArray array({Path(name)});
        KZGitStatusList* list = CreateStatusListObject();
        std::vector<std::wstring> paths;
        // A failure is noted with EXPECT_EQ so that the function still reaches the line that frees
        // the list; ASSERT_EQ would not compile in a function that returns a value.
        EXPECT_EQ(status_list(m_repository, array.Get(), 1, KZGIT_LIST_CHANGED, list), 0);
        // The items are converted into strings of our own before the list that holds them is
        // destroyed.
        for (int i = 0; i < list->Count(); ++i)
            paths.push_back(FromUtf8(list->Item(i)));
        DestoryStatusListObject(list);
        return paths;
    }

    KZGitRepository* Handle() const { return m_repository; }

private:
    std::wstring m_folder;
    KZGitRepository* m_repository = nullptr;
};

class GitClient : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(libgit_int(), 0); }
    // Runs after the test body has ended, so the WorkingCopy objects declared there have already
    // closed their repositories.
    void TearDown() override { libgit_shutdown(); }

    // A bare repository to push to and pull from, by a Windows path as users give it.
    std::wstring MakeServer()
    {
        // The name is fixed, so one test can have one server. The folder must exist before git is
        // started in it.
        const std::wstring server = m_scratch.Path(L"server.git");
        CreateFolder(server);
        Git(server, {"init", "-q", "--bare"});
        return server;
    }

    // Lives as long as the fixture object and so outlasts TearDown; the repositories below it are
    // closed by then.
    ScratchFolder m_scratch;
};

TEST_F(GitClient, StatusFlagsFollowTheFilesThroughAddCommitAndChange)
{
    WorkingCopy copy(m_scratch.Path(L"work"));
    copy.Create();
    copy.Write(L"app.kzl.src\\w_main.srw", "window\n");
    copy.Write(L"app.kzl.src\\w_help.srw", "help\n");
    copy.Write(L"app.kzg", "app\n");

    EXPECT_EQ(copy.StatusOf(L"app.kzl.src\\w_main.srw"), KZGIT_WORKING_NEW);
    // w_help.srw is left out here and has to stay new.
    ASSERT_EQ(copy.AddAndCommit({L"app.kzl.src\\w_main.srw", L"app.kzg"}, "first"), 0);
    EXPECT_EQ(copy.StatusOf(L"app.kzl.src\\w_main.srw"), 0u);
    EXPECT_EQ(copy.StatusOf(L"app.kzl.src\\w_help.srw"), KZGIT_WORKING_NEW) << "an unticked file stays new";

    copy.Write(L"app.kzl.src\\w_main.srw", "window changed\n");
    DeleteFileW(copy.Path(L"app.kzg").c_str());
    EXPECT_EQ(copy.StatusOf(L"app.kzl.src\\w_main.srw"), KZGIT_WORKING_MODIFIED);
    EXPECT_EQ(copy.StatusOf(L"app.kzg"), KZGIT_WORKING_DELETED);
    // The folder has one modified and one new file below it, and its status is the two flags
    // combined.
    EXPECT_EQ(copy.StatusOf(L"app.kzl.src"), KZGIT_WORKING_MODIFIED | KZGIT_WORKING_NEW) << "a folder joins its files";

    std::vector<std::wstring> changed = copy.Changed(L"app.kzl.src");
    // Sorted because the order in which the list names the files is not part of what is tested.
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, copy.Paths({L"app.kzl.src\\w_help.srw", L"app.kzl.src\\w_main.srw"}));

    // Committing a deleted file records the deletion.
    ASSERT_EQ(copy.Commit({L"app.kzg"}, "gone"), 0);
    uint32_t status = 0;
    // Status does not refresh, and StatusOf can't be used here because it expects the call to
    // succeed.
    status_refresh(copy.Handle());
    EXPECT_EQ(copy.Status(copy.Path(L"app.kzg"), status), -3) << "no longer known, and absent";
    EXPECT_EQ(copy.StatusOf(L"app.kzl.src\\w_main.srw"), KZGIT_WORKING_MODIFIED) << "not part of that commit";
    // The log runs from newest to oldest, and %an prints the author from the saved signature.
    EXPECT_EQ(Git(copy.Folder(), {"log", "--format=%s %an"}), "gone Ann Example\nfirst Ann Example\n");

    // A commit that names only folders commits no file, not even one staged earlier below them.
    ASSERT_EQ(copy.Add({L"app.kzl.src\\w_help.srw"}), 0);
    // w_help.srw is staged at this point, so a commit that took whatever is in the index would
    // succeed and show up in the log.
    EXPECT_NE(copy.Commit({L"app.kzl.src"}, "folder only"), 0);
    EXPECT_NE(copy.Commit({}, "nothing named"), 0);
    EXPECT_EQ(Git(copy.Folder(), {"log", "--format=%s"}), "gone\nfirst\n");
    EXPECT_EQ(copy.StatusOf(L"app.kzl.src\\w_help.srw"), KZGIT_INDEX_NEW) << "still staged, not committed";

    // Removing a file that git does not know yet takes it from the working copy too.
    copy.Write(L"app.kzl.src\\w_loose.srw", "loose\n");
    PathArray loose({copy.Path(L"app.kzl.src\\w_loose.srw")});
    EXPECT_EQ(git_remove(copy.Handle(), loose.Get(), 1, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(FileExists(copy.Path(L"app.kzl.src\\w_loose.srw")));
}

TEST_F(GitClient, PathsAreLiteralAndStayInsideTheWorkingCopy)
{
    WorkingCopy copy(m_scratch.Path(L"work"));
    copy.Create();
    // Names that go wrong if they are read as an option, a wildcard or shell text. Taken as a
    // pattern, [ab].srw would match a.srw, which is therefore there too.
    const std::vector<std::wstring> odd = {L"a b\\-n.srw", L"set\\[ab].srw", L"set\\a.srw", L"\u00e4 'q' $(id);.srw"};
    for (const auto& name : odd)
        copy.Write(name, "x\n");
    // set\a.srw is left out, so it can be committed only by mistake. The message begins like an
    // option and must arrive unchanged.
    ASSERT_EQ(copy.AddAndCommit({L"a b\\-n.srw", L"set\\[ab].srw", L"\u00e4 'q' $(id);.srw"}, "-m; $(echo no)"), 0);
    EXPECT_EQ(copy.StatusOf(L"set\\[ab].srw"), 0u);
    EXPECT_EQ(copy.StatusOf(L"set\\a.srw"), KZGIT_WORKING_NEW) << "[ab] is no pattern";
    EXPECT_EQ(copy.StatusOf(L"\u00e4 'q' $(id);.srw"), 0u);
    EXPECT_EQ(Git(copy.Folder(), {"log", "--format=%s"}), "-m; $(echo no)\n");

    // The file really exists, so the refusals below come from where it lies and not from its
    // absence.
    m_scratch.Write(L"outside.srw", "x\n");
    // Three ways out of the working copy: a full path beside it, a path that climbs out with "..",
    // and git's own folder inside it.
    for (const std::wstring& path :
         {m_scratch.Path(L"outside.srw"), copy.Path(L"..\\outside.srw"), copy.Path(L".git\\config")}) {
        uint32_t status = 0;
        EXPECT_EQ(copy.Status(path, status), -3) << ToUtf8(path);
        PathArray array({path});
        EXPECT_EQ(add(copy.Handle(), array.Get(), 1, nullptr, nullptr), -3) << ToUtf8(path);
    }
}

TEST_F(GitClient, PushCloneAndPullBringChangesAcross)
{
    const std::wstring server = MakeServer();
    WorkingCopy first(m_scratch.Path(L"first"));
    first.Create();
    ASSERT_EQ(setserverinfo(first.Handle(), ToUtf8(server).c_str(), "", ""), 0);
    first.Write(L"app.kzl.src\\w_main.srw", "one\n");
    first.Write(L"app.kzg", "app\n");
    ASSERT_EQ(first.AddAndCommit({L"app.kzl.src\\w_main.srw", L"app.kzg"}, "first"), 0);
    // The server is named by its address here. Further down an empty text, and in other tests a
    // null, means the saved server.
    ASSERT_EQ(push(first.Handle(), ToUtf8(server).c_str(), nullptr, nullptr), 0);

    WorkingCopy second(m_scratch.Path(L"second"));
    second.Clone(ToUtf8(server));
    EXPECT_EQ(second.Read(L"app.kzl.src\\w_main.srw"), "one\n");
    char url[KZGIT_TEXT_SIZE], user[KZGIT_TEXT_SIZE], password[KZGIT_TEXT_SIZE];
    ASSERT_EQ(getserverinfo(second.Handle(), url, sizeof url, user, sizeof user, password, sizeof password), 0);
    // Cloning saved the address, and it comes back in the same Windows form in which it was given.
    EXPECT_EQ(FromUtf8(url), server);

    second.Write(L"app.kzl.src\\w_main.srw", "two\n");
    // A changed file that git already tracks is committed without a separate add.
    ASSERT_EQ(second.Commit({L"app.kzl.src\\w_main.srw"}, "second"), 0);
    ASSERT_EQ(push(second.Handle(), "", nullptr, nullptr), 0);

    // One merge answers the pulls of every path of the command.
    std::map<std::wstring, int> pulled;
    // Asking for the folder merges everything that came, but the callback names just the file
    // below it that changed, with 0 for success.
    ASSERT_EQ(first.Pull(L"app.kzl.src", pulled), 0);
    EXPECT_EQ(pulled, (std::map<std::wstring, int>{{first.Path(L"app.kzl.src\\w_main.srw"), 0}}));
    EXPECT_EQ(first.Read(L"app.kzl.src\\w_main.srw"), "two\n");
    // The merge is already done and app.kzg was not part of it, so its own pull has nothing to
    // report.
    EXPECT_EQ(first.Pull(L"app.kzg", pulled), -307) << "nothing came for it";
}

TEST_F(GitClient, AConflictingPullIsReportedResolvedAndCommittedWhole)
{
    const std::wstring server = MakeServer();
    WorkingCopy first(m_scratch.Path(L"first"));
    first.Create();
    ASSERT_EQ(setserverinfo(first.Handle(), ToUtf8(server).c_str(), "", ""), 0);
    first.Write(L"w.srw", "base\n");
    first.Write(L"other.srw", "base\n");
    ASSERT_EQ(first.AddAndCommit({L"w.srw", L"other.srw"}, "base"), 0);
    ASSERT_EQ(push(first.Handle(), nullptr, nullptr, nullptr), 0);
    WorkingCopy second(m_scratch.Path(L"second"));
    second.Clone(ToUtf8(server));
    second.Write(L"w.srw", "theirs\n");
    second.Write(L"other.srw", "changed\n");
    ASSERT_EQ(second.Commit({L"w.srw", L"other.srw"}, "theirs"), 0);
    ASSERT_EQ(push(second.Handle(), nullptr, nullptr, nullptr), 0);

    // Both copies now change the same line of w.srw starting from "base", which git can't merge.
    // other.srw was changed on one side only and merges by itself.
    first.Write(L"w.srw", "ours\n");
    ASSERT_EQ(first.Commit({L"w.srw"}, "ours"), 0);
    std::map<std::wstring, int> pulled;
    // A pull with conflicts still returns 0; the conflict is reported as the status of its path.
    ASSERT_EQ(first.Pull(L"", pulled), 0);
    EXPECT_EQ(pulled[first.Path(L"w.srw")], static_cast<int>(KZGIT_CONFLICTED));
    EXPECT_EQ(pulled[first.Path(L"other.srw")], 0);
    EXPECT_EQ(first.StatusOf(L"w.srw"), KZGIT_CONFLICTED) << "a conflict alone";
    char message[KZGIT_TEXT_SIZE] = {};
    // Stays 1 from the conflicting pull until the merge is committed, even when no conflict is
    // left.
    EXPECT_EQ(IsNeedMergeCommit(first.Handle(), message), 1);

    first.Write(L"w.srw", "both\n");
    PathArray array({first.Path(L"w.srw")});
    ASSERT_EQ(resolve(first.Handle(), array.Get(), 1, nullptr, nullptr), 0);
    EXPECT_EQ(first.StatusOf(L"w.srw"), KZGIT_INDEX_MODIFIED);
    // Names one file, yet the whole merge has to be committed: git refuses a partial commit during
    // a merge, and other.srw belongs to it as well.
    ASSERT_EQ(first.Commit({L"w.srw"}, "merged"), 0);
    EXPECT_EQ(IsNeedMergeCommit(first.Handle(), message), 0);
    // %p lists the short parent ids separated by spaces, so a space means at least two parents.
    EXPECT_EQ(Git(first.Folder(), {"log", "-1", "--format=%p"}).find(' ') != std::string::npos, true)
        << "the merge has both parents";
    EXPECT_EQ(first.Read(L"other.srw"), "changed\n");
}

// A folder is resolved as a whole: the files in conflict below it, and no other change of it.
TEST_F(GitClient, AResolvedFolderMarksEveryConflictBelowItAndStagesNothingElse)
{
    const std::wstring server = MakeServer();
    WorkingCopy first(m_scratch.Path(L"first"));
    first.Create();
    ASSERT_EQ(setserverinfo(first.Handle(), ToUtf8(server).c_str(), "", ""), 0);
    for (const wchar_t* name : {L"src\\a.srw", L"src\\b.srw", L"src\\c.srw", L"top.srw"})
        first.Write(name, "base\n");
    ASSERT_EQ(first.AddAndCommit({L"src\\a.srw", L"src\\b.srw", L"src\\c.srw", L"top.srw"}, "base"), 0);
    ASSERT_EQ(push(first.Handle(), nullptr, nullptr, nullptr), 0);
    WorkingCopy second(m_scratch.Path(L"second"));
    second.Clone(ToUtf8(server));
    // src\c.srw is not changed on either side, so it takes no part in the merge.
    for (const wchar_t* name : {L"src\\a.srw", L"src\\b.srw", L"top.srw"})
        second.Write(name, "theirs\n");
    ASSERT_EQ(second.Commit({L"src\\a.srw", L"src\\b.srw", L"top.srw"}, "theirs"), 0);
    ASSERT_EQ(push(second.Handle(), nullptr, nullptr, nullptr), 0);
    for (const wchar_t* name : {L"src\\a.srw", L"src\\b.srw", L"top.srw"})
        first.Write(name, "ours\n");
    ASSERT_EQ(first.Commit({L"src\\a.srw", L"src\\b.srw", L"top.srw"}, "ours"), 0);
    std::map<std::wstring, int> pulled;
    ASSERT_EQ(first.Pull(L"", pulled), 0);
    ASSERT_EQ(first.StatusOf(L"src\\a.srw"), KZGIT_CONFLICTED);

    first.Write(L"src\\a.srw", "both\n");
    first.Write(L"src\\b.srw", "both\n");
    // Neither of these two is in conflict: c.srw is a plain edit and new.srw is unknown to git.
    // Resolving the folder by staging all of it would sweep them in.
    first.Write(L"src\\c.srw", "edited, not part of the merge\n");
    first.Write(L"src\\new.srw", "new\n");
    std::vector<std::string> reported;
    // Having no captures, the lambda converts to a plain function pointer; the list reaches it
    // through the context argument instead.
    const KZGitFileCallback note = [](const char* path, void* list) {
        static_cast<std::vector<std::string>*>(list)->emplace_back(path);
        return 0;
    };
    PathArray folder({first.Path(L"src")});
    ASSERT_EQ(resolve(first.Handle(), folder.Get(), 1, note, &reported), 0);
    EXPECT_EQ(reported,
              (std::vector<std::string>{ToUtf8(first.Path(L"src\\a.srw")), ToUtf8(first.Path(L"src\\b.srw"))}));
    // ls-files -u lists the entries still in conflict. Git writes its paths with forward slashes.
    EXPECT_EQ(Git(first.Folder(), {"ls-files", "-u"}).find("src/"), std::string::npos) << "no conflict left in src";
    EXPECT_EQ(Git(first.Folder(), {"status", "--porcelain", "--", "src/c.srw", "src/new.srw", "top.srw"}),
              " M src/c.srw\nUU top.srw\n?? src/new.srw\n")
        << "the folder's other changes and the conflict outside it stay as they were";
}

TEST_F(GitClient, RevertRestoresChangedFilesAndLeavesNewOnesUntracked)
{
    WorkingCopy copy(m_scratch.Path(L"work"));
    copy.Create();
    copy.Write(L"src\\a.srw", "a\n");
    ASSERT_EQ(copy.AddAndCommit({L"src\\a.srw"}, "a"), 0);
    copy.Write(L"src\\a.srw", "edited\n");
    copy.Write(L"src\\b.srw", "new\n");
    // Staged but never committed, so there is no older content that a revert could bring back.
    ASSERT_EQ(copy.Add({L"src\\b.srw"}), 0);
    EXPECT_EQ(IsNeedRevert(copy.StatusOf(L"src\\a.srw")), 1);
    EXPECT_EQ(IsNeedRevert(0), 0);

    std::map<std::wstring, int> reverted;
    ASSERT_EQ(copy.Single(revert, L"src", &reverted), 0);
    // Both files are reported: a.srw gets its content back, while b.srw is only taken out of the
    // index and keeps its text.
    EXPECT_EQ(reverted.size(), 2u);
    EXPECT_EQ(copy.Read(L"src\\a.srw"), "a\n");
    EXPECT_EQ(copy.Read(L"src\\b.srw"), "new\n");
    EXPECT_EQ(copy.StatusOf(L"src\\a.srw"), 0u);
    EXPECT_EQ(copy.StatusOf(L"src\\b.srw"), KZGIT_WORKING_NEW);

    char base[KZGIT_TEXT_SIZE] = {};
    // Changed once more so that the base file and the working file differ; the base must hold the
    // committed "a".
    copy.Write(L"src\\a.srw", "again\n");
    ASSERT_EQ(GetBaseTempFilePath(copy.Handle(), ToUtf8(copy.Path(L"src\\a.srw")).c_str(), base, sizeof base), 0);
    std::string bytes;
    LoadFile(FromUtf8(base), bytes);
    EXPECT_EQ(bytes, "a\n");
    EXPECT_TRUE(IsCanShowDiff(copy.Handle(), ToUtf8(copy.Path(L"src\\a.srw")).c_str()));
    // b.srw has no committed version to compare with.
    EXPECT_FALSE(IsCanShowDiff(copy.Handle(), ToUtf8(copy.Path(L"src\\b.srw")).c_str()));
}

TEST_F(GitClient, FailuresCarryTheirCodes)
{
    KZGitRepository* repository = nullptr;
    // The folder exists but holds no repository, and the code is the same -3 as for a path outside
    // a working copy.
    EXPECT_EQ(repository_open(&repository, ToUtf8(m_scratch.Path()).c_str()), -3) << "no repository there";
    KZGitRemote* remote = nullptr;
    EXPECT_EQ(remote_connect(&remote, ToUtf8(m_scratch.Path(L"none.git")).c_str(), "", ""), -302);
    remote_free(remote);

    WorkingCopy copy(m_scratch.Path(L"work"));
    copy.Create();
    copy.Write(L"a.srw", "a\n");
    ASSERT_EQ(copy.AddAndCommit({L"a.srw"}, "a"), 0);
    ASSERT_EQ(setserverinfo(copy.Handle(), ToUtf8(m_scratch.Path(L"none.git")).c_str(), "", ""), 0);
    // A null address means the saved server, which does not exist, so the code matches that of the
    // failed connection above.
    EXPECT_EQ(push(copy.Handle(), nullptr, nullptr, nullptr), -302);

    // A server that moved on refuses a push that does not build on it.
    const std::wstring server = MakeServer();
    ASSERT_EQ(push(copy.Handle(), ToUtf8(server).c_str(), nullptr, nullptr), 0);
    // Amending replaces the commit that was pushed, so the server's commit is no longer an
    // ancestor of the local one.
    Git(copy.Folder(), {"commit", "-q", "--amend", "-m", "rewritten"});
    // The result is -11 and not the -302 of the missing server: the address named in the push
    // before has taken the place of the saved one.
    EXPECT_EQ(push(copy.Handle(), nullptr, nullptr, nullptr), -11);
}

TEST(ProgramRunner, ASecretReachesTheProgramOnlyThroughItsEnvironment)
{
    // The shell prints the variable followed by a bar, then its own command line from /proc. That
    // line contains the variable's name but must not contain its value.
    vcs::ProgramRun run{{"sh", "-c", "printf '%s|' \"$KZ_TEST_SECRET\"; cat /proc/$$/cmdline"}};
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    run.folder = folder;
    run.secretName = "KZ_TEST_SECRET";
    run.secret = "p4ss w'rd";
    const auto result = vcs::RunProgram(run);
    ASSERT_TRUE(result.Succeeded()) << result.errors;
    EXPECT_TRUE(result.output.starts_with("p4ss w'rd|")) << result.output;
    // The search starts at index 4 to step over the expected copy at the start of the output.
    EXPECT_EQ(result.output.find("p4ss", 4), std::string::npos) << "not in an argument list";
}

TEST(GitProgram, ASignOnIsGivenToItsOwnServerAloneWhenGitAsksForIt)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // CredentialHost drops the user name, puts the host in lower case and keeps the port. A
    // Windows path has no host and gives an empty text.
    const vcs::GitCredentials credentials{"ann", "s3cret pass",
                                          vcs::CredentialHost("https://bob@Server.Example:8443/app.git")};
    EXPECT_EQ(credentials.host, "server.example:8443");
    EXPECT_EQ(vcs::CredentialHost("C:\\work\\server.git"), "");
    struct Case {
        const char* host;
        bool given;
    };
    const Case cases[] = {
        {"server.example:8443", true},
        {"SERVER.example:8443", true},
        {"server.example", false},        // another port is another server
        {"attacker.example:8443", false}, // as a redirection would name it
        {"", false},
    };
    for (const auto& [host, given] : cases) {
        // "git credential fill" reads a description that ends with a blank line and prints it
        // again, completed with the user name and password if it gets them.
        const auto result = vcs::RunGit(
            {folder, {"credential", "fill"}, std::string("protocol=https\nhost=") + host + "\n\n", &credentials});
        EXPECT_EQ(result.output.find("password=s3cret pass") != std::string::npos, given) << host;
        // A refused host must not see the password in some other part of the output either.
        if (!given) {
            EXPECT_EQ(result.output.find("s3cret"), std::string::npos) << host;
        }
    }
}

TEST(ProgramRunner, ACancelEndsAWaitingProgramAtOnce)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::thread canceller([] {
        // The wait gives the main thread time to start its program, so that there is something to
        // cancel.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vcs::CancelRunningPrograms();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto result = vcs::RunProgram({{"sleep", "30"}, folder});
    // Joined before any check, since a std::thread destroyed while still joinable ends the whole
    // process.
    canceller.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.Succeeded());
    // Ten seconds leaves ample room for a slow machine above the 300 ms wait, yet is far below the
    // 30 seconds of the program.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "long before the program would have ended";
    EXPECT_TRUE(vcs::RunProgram({{"true"}, folder}).Succeeded()) << "later runs are not affected";
}

TEST(ProgramRunner, ACancelOfOneThreadsCallsLeavesTheOtherThreadsProgramsRunning)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // Atomic because the first thread writes its id while the main thread goes on and later reads
    // it.
    std::atomic<DWORD> waiting{0};
    vcs::ProgramResult cancelled;
    std::thread first([&] {
        waiting = GetCurrentThreadId();
        cancelled = vcs::RunProgram({{"sleep", "30"}, folder});
    });
    vcs::ProgramResult other;
    // Runs for two seconds, so it is still busy when the other thread's program is cancelled after
    // half a second.
    std::thread second([&] { other = vcs::RunProgram({{"sh", "-c", "sleep 2; echo done"}, folder}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    vcs::CancelProgramsOfThread(waiting);
    // Both results are plain variables written by the threads and may be read only after the
    // joins.
    first.join();
    second.join();
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(other.Succeeded()) << "the other thread's program ran to its end";
    EXPECT_EQ(other.output, "done\n");
}

} // namespace
} // namespace kz::test
