/*
 * Runs the Subversion client's exported functions against a real repository that svnadmin creates
 * in a scratch folder and that is reached by a file address. The fixture opens a client handle and
 * makes the repository; a test then fills it through Imported and, where it needs a rival, takes a
 * second working copy through CheckedOut. Results come back three ways: a return code, where 0 is
 * success and a refusal can be Subversion's own error number; values written through pointers; and
 * notifications collected in a vector that travels as the callback's context. The proxy test at
 * the end needs no repository and stands outside the fixture.
 */
#include "platform/vcsclient/runner/program_runner.h"
#include "platform/vcsclient/svn/entry_points.h"
#include "platform/vcsclient/svn/svn_program.h"
#include "support/file.h"
#include "support/path.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

#include <map>

namespace kz::test {
namespace {

using Notified = std::vector<std::pair<std::wstring, int>>;

// A lock's notification: the path, what was done and the path's own error number.
using LockNotified = std::vector<std::tuple<std::wstring, int, int>>;

// The context must be the address of a LockNotified that outlives the call it is passed to. The
// cast is unchecked, so a Notified handed over here would be written to as the wrong type; plain
// notifications go to OnNotify.
void __cdecl OnLockNotify(const wchar_t* path, int, int action, int error, void* context)
{
    static_cast<LockNotified*>(context)->emplace_back(path, action, error);
}

void __cdecl OnNotify(const wchar_t* path, int, int action, void* context)
{
    static_cast<Notified*>(context)->emplace_back(path, action);
}

// The result borrows the strings' buffers. The paths must stay alive and unchanged while the
// pointers are in use, so a temporary vector must not be passed.
std::vector<const wchar_t*> Pointers(const std::vector<std::wstring>& paths)
{
    std::vector<const wchar_t*> pointers;
    for (const auto& path : paths)
        pointers.push_back(path.c_str());
    return pointers;
}

// Each test gets a fresh scratch folder, client handle and repository, so tests cannot see each
// other's commits. The helpers report with EXPECT and go on, so a first failure inside one may
// bring later ones in the test. The scratch folder is a member and therefore goes only after
// TearDown has closed the client.
class SvnClient : public testing::Test {
protected:
    void SetUp() override
    {
        m_client = Init();
        ASSERT_NE(m_client, 0);
        const std::wstring repository = m_scratch.Path(L"repository");
        const auto created = vcs::RunProgram({{"svnadmin", "create", vcs::HostPath(repository)}, m_scratch.Path()});
        ASSERT_TRUE(created.Succeeded()) << created.errors;
        m_base = L"file:///" + repository;
        std::replace(m_base.begin(), m_base.end(), L'\\', L'/');
    }
    void TearDown() override { UnInit(m_client); }

    // A checkout of base/app, made by importing the named files from the folder.
    std::wstring Imported(const std::wstring& name, const std::vector<std::wstring>& files)
    {
        const std::wstring folder = m_scratch.Path(name);
        // The folder is made in the repository first and checked out empty, so that the files
        // written into it can be added and committed. Making it again at the same address would
        // fail, so a test calls this once and uses CheckedOut for further copies.
        EXPECT_EQ(MkDir(m_client, (m_base + L"/app").c_str(), L"app"), 0);
        EXPECT_EQ(CheckOut(m_client, (m_base + L"/app").c_str(), folder.c_str(), nullptr, nullptr), 0);
        std::vector<std::wstring> paths;
        for (const auto& file : files) {
            // Write takes a path relative to the scratch folder, while the client is given the
            // full one.
            m_scratch.Write(name + L"\\" + file, "one\n");
            paths.push_back(JoinPath(folder, file));
        }
        // The folders of the files are listed too, as the selection tree lists them.
        for (const auto& file : files)
            if (const std::wstring sub = FolderOf(JoinPath(folder, file)); sub != folder)
                paths.insert(paths.begin(), sub);
        // Sorting does two jobs: a folder comes before the files in it, since its path is their
        // prefix, and equal paths become neighbours, which unique needs. Two files in app.kzl.src
        // insert that folder twice; three entries remain, the folder and then its files.
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        // These pointers serve both Add and Commit, so paths must not change from here on.
        auto pointers = Pointers(paths);
        EXPECT_EQ(Add(m_client, pointers.data(), static_cast<int>(pointers.size()), nullptr, nullptr), 0);
        EXPECT_EQ(Commit(m_client, pointers.data(), static_cast<int>(pointers.size()), L"first", 0, nullptr, nullptr),
                  0);
        return folder;
    }
    // Needs Imported to have run, as base/app does not exist before it. The copy shows what is
    // committed by now; later commits from another copy reach it only through Update.
    std::wstring CheckedOut(const std::wstring& name)
    {
        const std::wstring folder = m_scratch.Path(name);
        EXPECT_EQ(CheckOut(m_client, (m_base + L"/app").c_str(), folder.c_str(), nullptr, nullptr), 0);
        return folder;
    }
    // The -1 is what a caller sees if the call fails without writing a status.
    int32_t Status(const std::wstring& path)
    {
        int32_t status = -1;
        EXPECT_EQ(GetWcStatus(m_client, path.c_str(), &status), 0);
        return status;
    }
    // Returns the code instead of checking it, because some callers expect a refusal. Without a
    // list to fill, no callback is passed either.
    int CommitOne(const std::wstring& path, const wchar_t* message, Notified* notified = nullptr)
    {
        const wchar_t* paths[] = {path.c_str()};
        return Commit(m_client, paths, 1, message, 0, notified ? OnNotify : nullptr, notified);
    }
    // The ASSERT leaves only this helper; the calling test goes on after a failed save.
    void Edit(const std::wstring& path, std::string_view bytes) { ASSERT_TRUE(SUCCEEDED(SaveFile(path, bytes))); }

    ScratchFolder m_scratch;
    KZSvnClient m_client = 0;
    std::wstring m_base;
};

TEST_F(SvnClient, FilesAreImportedAndTheirStatusFollowsTheirChanges)
{
    // Subversion reads an @ in a target as the start of a revision, so the second name shows that
    // such a path, with spaces too, reaches it whole.
    const std::wstring work = Imported(L"work", {L"app.kzl.src\\w_main.srw", L"app.kzl.src\\odd @ name.srw"});
    const std::wstring main = JoinPath(work, L"app.kzl.src\\w_main.srw");
    const std::wstring odd = JoinPath(work, L"app.kzl.src\\odd @ name.srw");
    EXPECT_EQ(Status(main), KZSVN_NORMAL);
    EXPECT_EQ(Status(odd), KZSVN_NORMAL);

    // The new text is as long as "one\n", so the file's size alone does not give the change away.
    Edit(main, "two\n");
    Edit(JoinPath(work, L"app.kzl.src\\w_new.srw"), "new\n");
    ASSERT_EQ(Delete(m_client, odd.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(Status(main), KZSVN_MODIFIED);
    EXPECT_EQ(Status(JoinPath(work, L"app.kzl.src\\w_new.srw")), KZSVN_UNVERSIONED);
    EXPECT_EQ(Status(odd), KZSVN_DELETED);

    KZSvnStatusList* list = CreateStatusListObject();
    // The walk must give exactly the three paths that differ, whether modified, unversioned or
    // deleted, and not the folder itself.
    ASSERT_EQ(WalkStatus(m_client, JoinPath(work, L"app.kzl.src").c_str(), KZSVN_WALK_CHANGED, list), 0);
    std::vector<std::wstring> changed;
    for (int i = 0; i < list->Count(); ++i)
        changed.push_back(list->Item(i));
    // The paths were copied into strings above, so nothing refers to the list any more.
    DestoryStatusListObject(list);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<std::wstring>{odd, JoinPath(work, L"app.kzl.src\\w_main.srw"),
                                                  JoinPath(work, L"app.kzl.src\\w_new.srw")}));

    const wchar_t* paths[] = {main.c_str()};
    Notified reverted;
    // Only main is named, so the deletion of odd stays scheduled and is what the commit below
    // sends.
    ASSERT_EQ(Revert(m_client, paths, 1, OnNotify, &reverted), 0);
    EXPECT_EQ(reverted, (Notified{{main, KZSVN_NOTIFY_REVERT}}));
    EXPECT_EQ(Status(main), KZSVN_NORMAL);

    Notified committed;
    ASSERT_EQ(CommitOne(odd, L"gone", &committed), 0);
    // Only the first and last notifications are pinned down; what comes between them is left open.
    EXPECT_EQ(committed.front(), (std::pair<std::wstring, int>{odd, KZSVN_NOTIFY_COMMIT_DELETED}));
    EXPECT_EQ(committed.back().second, KZSVN_NOTIFY_COMMIT_FINALIZING);
}

TEST_F(SvnClient, AStaleCommitIsRefusedUntilAnUpdateBringsTheChange)
{
    const std::wstring first = Imported(L"first", {L"w.srw", L"m.srm"});
    const std::wstring second = CheckedOut(L"second");
    Edit(JoinPath(first, L"w.srw"), "from first\n");
    ASSERT_EQ(CommitOne(JoinPath(first, L"w.srw"), L"first"), 0);

    Edit(JoinPath(second, L"w.srw"), "from second\n");
    // The second copy still has the revision from before the first one's commit, so its own commit
    // is refused and its edit stays in the file.
    EXPECT_EQ(CommitOne(JoinPath(second, L"w.srw"), L"second"), 155011);

    Notified updated;
    ASSERT_EQ(Update(m_client, second.c_str(), OnNotify, &updated), 0);
    // Both copies changed the same line, hence the conflict. The unchanged m.srm brings no
    // notification.
    EXPECT_EQ(updated, (Notified{{JoinPath(second, L"w.srw"), KZSVN_NOTIFY_CONFLICTED}}));
    EXPECT_EQ(Status(JoinPath(second, L"w.srw")), KZSVN_CONFLICTED);
    // The update of the whole folder has already covered this file. The answer is -2, not 0, so a
    // caller that takes every nonzero code for a failure would misread it.
    EXPECT_EQ(Update(m_client, JoinPath(second, L"m.srm").c_str(), nullptr, nullptr), -2) << "nothing new for it";

    // This overwrites the conflict's text. Resolve must keep the file as it stands: it then counts
    // as modified against the updated revision, and the commit goes through.
    Edit(JoinPath(second, L"w.srw"), "from both\n");
    Notified resolved;
    ASSERT_EQ(Resolve(m_client, JoinPath(second, L"w.srw").c_str(), OnNotify, &resolved), 0);
    EXPECT_EQ(resolved, (Notified{{JoinPath(second, L"w.srw"), KZSVN_NOTIFY_RESOLVED}}));
    EXPECT_EQ(Status(JoinPath(second, L"w.srw")), KZSVN_MODIFIED);
    EXPECT_EQ(CommitOne(JoinPath(second, L"w.srw"), L"both"), 0);

    ASSERT_EQ(Update(m_client, first.c_str(), nullptr, nullptr), 0);
    std::string bytes;
    LoadFile(JoinPath(first, L"w.srw"), bytes);
    EXPECT_EQ(bytes, "from both\n");
}

TEST_F(SvnClient, ALockIsHeldHereUntilItIsReleased)
{
    const std::wstring work = Imported(L"work", {L"w.srw"});
    const std::wstring file = JoinPath(work, L"w.srw");
    // The starting values are the opposite of what is expected, so the checks fail if the call
    // writes nothing. The same holds for the second query, after the lock.
    uint8_t canLock = 0, lockedHere = 1;
    ASSERT_EQ(GetLockInfo(m_client, file.c_str(), &canLock, &lockedHere, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(canLock, 1);
    EXPECT_EQ(lockedHere, 0);

    const wchar_t* paths[] = {file.c_str()};
    LockNotified locked;
    ASSERT_EQ(Lock(m_client, paths, 1, L"mine", 0, OnLockNotify, &locked), 0);
    EXPECT_EQ(locked, (LockNotified{{file, KZSVN_NOTIFY_LOCKED, 0}}));
    ASSERT_EQ(GetLockInfo(m_client, file.c_str(), &canLock, &lockedHere, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(canLock, 0);
    EXPECT_EQ(lockedHere, 1);

    // The lock belongs to the working copy that took it, so a second copy is refused even under
    // the same user.
    const std::wstring other = CheckedOut(L"other");
    const std::wstring otherFile = JoinPath(other, L"w.srw");
    const wchar_t* otherPaths[] = {otherFile.c_str()};
    LockNotified refused;
    EXPECT_EQ(Lock(m_client, otherPaths, 1, L"theirs", 0, OnLockNotify, &refused), 160035);
    EXPECT_EQ(refused, (LockNotified{{otherFile, KZSVN_NOTIFY_FAILED_LOCK, 160035}})) << "with the path's reason";

    ASSERT_EQ(UnLock(m_client, paths, 1, 0, nullptr, nullptr), 0);
    ASSERT_EQ(GetLockInfo(m_client, file.c_str(), &canLock, &lockedHere, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(lockedHere, 0);
}

// A file may be edited unless it needs a lock that this working copy lacks, or another copy holds its lock.
TEST_F(SvnClient, AnEditIsHeldBackByALockItNeedsOrOneHeldElsewhere)
{
    const std::wstring work = Imported(L"work", {L"held.srw", L"needs.srw", L"free.srw"});
    // Runs the command-line client in the first working copy, for the property that the test
    // needs. Without prompts, a question cannot hang the test.
    const auto svn = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"svn", "--non-interactive"});
        const auto result = vcs::RunProgram({arguments, work});
        ASSERT_TRUE(result.Succeeded()) << result.errors;
    };
    svn({"propset", "-q", "svn:needs-lock", "*", vcs::HostPath(JoinPath(work, L"needs.srw"))});
    // Must come before the checkout below, which is how the other copy gets the property. No path
    // is given, so the whole folder is committed.
    svn({"commit", "-q", "-m", "needs a lock"});
    const std::wstring other = CheckedOut(L"other");
    const std::wstring held = JoinPath(other, L"held.srw");
    const wchar_t* otherPaths[] = {held.c_str()};
    ASSERT_EQ(Lock(m_client, otherPaths, 1, L"theirs", 0, nullptr, nullptr), 0);

    struct Case {
        std::wstring path;
        int32_t state;
    };
    // The same lock on held.srw gives two answers: locked elsewhere as seen from work, free as
    // seen from other, which holds it.
    const Case cases[] = {
        {JoinPath(work, L"free.srw"), KZSVN_EDIT_FREE},
        {JoinPath(work, L"held.srw"), KZSVN_EDIT_LOCKED_ELSEWHERE},
        {JoinPath(work, L"needs.srw"), KZSVN_EDIT_NEEDS_LOCK},
        {held, KZSVN_EDIT_FREE},
        {JoinPath(other, L"needs.srw"), KZSVN_EDIT_NEEDS_LOCK},
    };
    for (const Case& c : cases) {
        int32_t state = -1;
        EXPECT_EQ(GetEditState(m_client, c.path.c_str(), &state), 0) << c.path;
        EXPECT_EQ(state, c.state) << c.path;
    }

    // Taking the lock that a file needs frees it, here only.
    const std::wstring needs = JoinPath(work, L"needs.srw");
    const wchar_t* paths[] = {needs.c_str()};
    ASSERT_EQ(Lock(m_client, paths, 1, L"mine", 0, nullptr, nullptr), 0);
    int32_t state = -1;
    ASSERT_EQ(GetEditState(m_client, needs.c_str(), &state), 0);
    EXPECT_EQ(state, KZSVN_EDIT_FREE);
    const std::wstring theirs = JoinPath(other, L"needs.srw");
    // Both reasons now apply in this copy, a lock needed and a lock held elsewhere; the one held
    // elsewhere is reported.
    ASSERT_EQ(GetEditState(m_client, theirs.c_str(), &state), 0);
    EXPECT_EQ(state, KZSVN_EDIT_LOCKED_ELSEWHERE);
    const std::wstring outside = m_scratch.Path(L"outside.srw");
    EXPECT_NE(GetEditState(m_client, outside.c_str(), &state), 0);
}

TEST_F(SvnClient, ServersThatCannotBeReachedAndPathsOutsideAreRefused)
{
    // The two codes tell a missing folder in a repository that opens from a repository that cannot
    // be opened at all.
    EXPECT_EQ(List(m_client, (m_base + L"/none").c_str(), L"", L""), 160013);
    EXPECT_EQ(List(m_client, L"file:///nowhere/at/all", L"", L""), 170013);
    const std::wstring work = Imported(L"work", {L"w.srw"});
    m_scratch.Write(L"outside.srw", "x\n");
    const std::wstring outside = m_scratch.Path(L"outside.srw");
    // This path begins with the working copy's folder but leads out of it, so comparing prefixes
    // alone would let it in. The file exists, so its absence cannot be the reason for the refusal.
    const std::wstring climbing = JoinPath(work, L"..\\outside.srw");
    for (const std::wstring& path : {outside, climbing}) {
        const wchar_t* paths[] = {path.c_str()};
        EXPECT_NE(Add(m_client, paths, 1, nullptr, nullptr), 0);
    }
    uint8_t needed = 1;
    EXPECT_EQ(IsNeedUpgrade(m_client, work.c_str(), &needed), 0);
    EXPECT_EQ(needed, 0);
    int found = 0;
    EXPECT_EQ(IsFileSuffixExistByUrl(m_client, (m_base + L"/app").c_str(), L".srw", 1, &found), 0);
    EXPECT_EQ(found, 1);
}

// Names under .invalid never resolve, so a request that bypassed the proxy would fail with a
// lookup error and not with the refusal looked for below.
TEST(SvnProgram, AProxyServerTakesTheRequestsToOtherServers)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // Nothing listens on the proxy's port: the request is refused there, not looked up by the server's name.
    const auto result =
        vcs::RunSvn({folder, {"list", "http://repository.invalid/app"}, nullptr, vcs::ProxyOptions(L"127.0.0.1", 1)});
    EXPECT_FALSE(result.Succeeded());
    EXPECT_NE(result.errors.find("Connection refused"), std::string::npos) << result.errors;
}

} // namespace
} // namespace kz::test
