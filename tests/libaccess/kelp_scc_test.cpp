// An outside tool connects offline to a workspace under source control and builds from its object sources.

#include "kz/shared/keys.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"
#include "tests/libaccess/kelp.h"

namespace kz::test {
namespace {

// Rebuilds a workspace's library from object sources on disk through the exported C interface,
// with no IDE running. The fixture builds a sample library, then makes the source folder differ
// from it and stores connection settings in the registry under the workspace's path. Tests that
// refresh follow one order on the shared session: read the settings into a properties struct,
// connect offline with it, set the target, then refresh or build. Results are mostly checked by
// opening the library directly instead of asking the session, so a reported success has to show in
// the stored objects.
class KelpSourceControl : public testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        const SampleWorkspace sample(m_folder);
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        sample.Write(L"w_gone.srw", WindowSource(L"w_gone"));
        // Built before the sources are altered, so the library holds w_gone and the unchanged
        // w_main: a refresh then has one object to drop and one to replace.
        sample.Build();
        // The object sources, as a pull left them: the main window changed, the other went.
        m_folder.Write(L"ws_objects\\sample.kzl.src\\sample.kzg",
                       "sample.sra\r\nw_main.srw\r\nw_main.win\r\n..\\..\\sample.kzw\r\n");
        // A compiled form left in the folder by an older copy.
        m_folder.Write(L"ws_objects\\sample.kzl.src\\w_main.win", "stale\r\n");
        std::wstring source;
        kz::Library(m_folder.Path(L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", source);
        // One extra trailing line is the whole difference between the file and the library, so
        // comparing a stored source with m_changed tells whether a refresh took place.
        m_changed = source + L"// from the server\r\n";
        ASSERT_TRUE(SUCCEEDED(
            SaveTextFile(m_folder.Path(L"ws_objects\\sample.kzl.src\\w_main.srw"), m_changed, Encoding::Utf8)));
        kz::Library(m_folder.Path(L"sample.kzl"), LibMode::Read).ReadSource(L"sample.sra", source);
        ASSERT_TRUE(
            SUCCEEDED(SaveTextFile(m_folder.Path(L"ws_objects\\sample.kzl.src\\sample.sra"), source, Encoding::Utf8)));

        // A backslash would split the path into nested registry keys, so C:\a\sample.kzw becomes
        // the single key name C:$a$sample.kzw.
        std::wstring key = m_folder.Path(L"sample.kzw");
        std::replace(key.begin(), key.end(), L'\\', L'$');
        const Key settings = Key::Registry(
            HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\workspace\\" + key + L"\\SourceControl", KEY_WRITE);
        settings.SetText(L"Provider", L"Git");
        settings.SetText(L"UserID", L"ann");
        settings.SetText(L"LocalRoot", m_folder.Path());
        // A value other than "1" beside a log file name lets the first test see that the name is
        // left out, not merely unset.
        settings.SetText(L"Logging", L"yes");
        settings.SetText(L"LogFile", L"never.log");
        m_session = KELP(SessionOpen)();
    }
    // Runs even when an ASSERT ends a test early, which is why no test closes the session itself.
    void TearDown() override { KELP(SessionClose)(m_session); }

    // The session's last error text. The buffer starts zeroed, so it reads as empty if nothing is
    // written. Streamed after an assertion, it is evaluated only on failure, after the call under
    // test.
    std::wstring Error() const
    {
        wchar_t text[512] = {};
        KELP(SessionGetError)(m_session, text, 512);
        return text;
    }

    ScratchFolder m_folder;
    KZKELP_Session* m_session = nullptr;
    // The text of w_main.srw on disk after SetUp; the library holds it only after a successful
    // refresh.
    std::wstring m_changed;
};

// The refused SccSetTarget calls come first on purpose: once one succeeds, the library list is set
// and can't be set again. That the valid call still works after three refusals shows that they
// leave the session unchanged.
TEST_F(KelpSourceControl, AnOfflineTargetRefreshesItsLibrariesFromTheObjectSources)
{
    KZKELP_SccConnectProperties properties{};
    ASSERT_EQ(KELP(SccGetConnectProperties)(m_session, m_folder.Path(L"sample.kzw").c_str(), &properties), 0);
    EXPECT_STREQ(properties.Provider, L"Git");
    EXPECT_STREQ(properties.UserID, L"ann");
    EXPECT_EQ(std::wstring(properties.LocalRoot), m_folder.Path());
    EXPECT_STREQ(properties.LogFile, L"") << "logging is on only for \"1\"";

    // Reading the settings connects nothing, so the session field is still zero until
    // SccConnectOffline fills it.
    EXPECT_EQ(properties.Session, 0);

    ASSERT_EQ(KELP(SccConnectOffline)(m_session, &properties), 0) << Error();
    EXPECT_EQ(properties.Session, reinterpret_cast<INT_PTR>(m_session)) << "the connect names its session";
    // KZKELP_SCC_IMPORTONLY is missing here too, so the result also shows that the conflicting
    // flags are reported ahead of that.
    EXPECT_EQ(KELP(SccSetTarget)(m_session, m_folder.Path(L"sample.kzt").c_str(),
                                 KZKELP_SCC_REFRESH_ALL | KZKELP_SCC_OUTOFDATE, nullptr, nullptr),
              KZKELP_INVALID_ARGUMENT);
    EXPECT_EQ(Error(), L"KZKELP_SCC_REFRESH_ALL and KZKELP_SCC_OUTOFDATE are mutually exclusive");
    EXPECT_EQ(
        KELP(SccSetTarget)(m_session, L"missing.kzt", KZKELP_SCC_REFRESH_ALL | KZKELP_SCC_IMPORTONLY, nullptr, nullptr),
        KZKELP_SCC_NO_TARGET);
    EXPECT_EQ(Error(), L"Target file not found: missing.kzt") << "the target as the caller named it";
    EXPECT_EQ(
        KELP(SccSetTarget)(m_session, m_folder.Path(L"sample.kzt").c_str(), KZKELP_SCC_REFRESH_ALL, nullptr, nullptr),
        KZKELP_SCC_NEEDS_IMPORT_ONLY)
        << "offline, the sources are only imported";

    Texts refreshed;
    // The callback casts its user data back to Texts*, so the last argument must point at exactly
    // that type.
    ASSERT_EQ(KELP(SccSetTarget)(m_session, m_folder.Path(L"sample.kzt").c_str(),
                                 KZKELP_SCC_REFRESH_ALL | KZKELP_SCC_IMPORTONLY,
                                 Collect<&KZKELP_SccTargetEntry::Text, KZKELP_SccTargetEntry>, &refreshed),
              0)
        << Error();
    EXPECT_EQ(refreshed, Texts{m_folder.Path(L"sample.kzl")});
    std::wstring source;
    // This reader stays open to the end of the test, so the later refresh has to succeed beside
    // it; the new text is then read through a fresh one.
    const kz::Library library(m_folder.Path(L"sample.kzl"), LibMode::Read);
    EXPECT_EQ(library.ReadSource(L"w_main.srw", source), LibStatus::Ok);
    EXPECT_EQ(source, m_changed);
    EXPECT_FALSE(library.Has(L"w_gone.srw")) << "an object that no source lists goes";
    // The listing's last line, ..\..\sample.kzw, leads from the source folder up to the workspace
    // file itself.
    for (const auto& entry : library.Entries())
        EXPECT_EQ(entry.name.find(L"kzw"), std::wstring::npos) << "a listed name outside the source folder is not read";
    // The status matters here: source still holds the text of w_main.srw, so the inequality alone
    // would pass without any read.
    EXPECT_EQ(library.ReadSource(L"w_main.win", source), LibStatus::Ok);
    EXPECT_NE(source, L"stale\r\n") << "a compiled form is made from its source, never taken in";

    // A library that another writer holds cannot take its sources in: the refresh says so.
    const std::wstring later = m_changed + L"// later\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(m_folder.Path(L"ws_objects\\sample.kzl.src\\w_main.srw"), later, Encoding::Utf8)));
    {
        // The inner block releases the writer before the next refresh, which repeats the same call
        // and must succeed without setting the target again.
        const kz::Library writer(m_folder.Path(L"sample.kzl"), LibMode::Write);
        ASSERT_TRUE(writer);
        EXPECT_EQ(KELP(SccRefreshTarget)(m_session, KZKELP_SCC_IMPORTONLY), KZKELP_SCC_FAILED);
    }
    EXPECT_EQ(KELP(SccRefreshTarget)(m_session, KZKELP_SCC_IMPORTONLY), 0) << Error();
    EXPECT_EQ(kz::Library(m_folder.Path(L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", source),
              LibStatus::Ok);
    EXPECT_EQ(source, later);

    const wchar_t* libraries[] = {L"other.kzl"};
    EXPECT_EQ(KELP(SessionSetLibraryList)(m_session, libraries, 1), KZKELP_ALREADY_DONE)
        << "the target set the library list";

    // Offline nothing can be fetched. A revision is recorded with the entry's source, and clearing one that is not
    // recorded is no failure; an entry that is not there has no revision to take.
    const wchar_t* names[] = {L"w_main"};
    EXPECT_EQ(KELP(SccGetLatestVer)(m_session, 1, names), KZKELP_SCC_FAILED);
    const std::wstring path = m_folder.Path(L"sample.kzl");
    // A null revision clears and a text records one. The name goes without its extension, as
    // KZKELP_WINDOW gives the type; the direct library call below names the same entry w_main.srw.
    EXPECT_EQ(KELP(SccResetRevisionNumber)(m_session, path.c_str(), L"w_main", KZKELP_WINDOW, nullptr), 0);
    EXPECT_EQ(KELP(SccResetRevisionNumber)(m_session, path.c_str(), L"w_main", KZKELP_WINDOW, L"7"), 0) << Error();
    EXPECT_EQ(shr_LibEntryClearRevision(nullptr, path.c_str(), L"w_main.srw"), LibStatus::Ok) << "kept with the source";
    EXPECT_EQ(KELP(SccResetRevisionNumber)(m_session, path.c_str(), L"w_none", KZKELP_WINDOW, L"7"), KZKELP_IO_ERROR);
    EXPECT_NE(Error().find(path), std::wstring::npos) << Error();
    // Ends the connection only; the session is still used by the next call and by TearDown.
    EXPECT_EQ(KELP(SccClose)(m_session), 0);
    EXPECT_EQ(KELP(SccRefreshTarget)(m_session, KZKELP_SCC_IMPORTONLY), KZKELP_SCC_FAILED) << "no connection";
}

// A session whose library list is already set cannot take a target: the refresh is not even asked for.
TEST_F(KelpSourceControl, ATargetIsRefusedOnceTheLibraryListIsSet)
{
    // Kept in a variable because the array below holds a bare pointer into it.
    const std::wstring library = m_folder.Path(L"sample.kzl");
    const wchar_t* libraries[] = {library.c_str()};
    ASSERT_EQ(KELP(SessionSetLibraryList)(m_session, libraries, 1), 0) << Error();
    KZKELP_SccConnectProperties properties{};
    ASSERT_EQ(KELP(SccGetConnectProperties)(m_session, m_folder.Path(L"sample.kzw").c_str(), &properties), 0);
    ASSERT_EQ(KELP(SccConnectOffline)(m_session, &properties), 0) << Error();
    // The connection, the target and the flags match the call that succeeds in the first test,
    // which leaves the library list as the reason for the refusal.
    EXPECT_EQ(KELP(SccSetTarget)(m_session, m_folder.Path(L"sample.kzt").c_str(),
                                 KZKELP_SCC_REFRESH_ALL | KZKELP_SCC_IMPORTONLY, nullptr, nullptr),
              KZKELP_ALREADY_DONE);
    EXPECT_EQ(Error(), L"Library list has already been set");
    std::wstring source;
    EXPECT_EQ(kz::Library(library, LibMode::Read).ReadSource(L"w_main.srw", source), LibStatus::Ok);
    EXPECT_NE(source, m_changed) << "the library was not refreshed";
    EXPECT_EQ(KELP(SccClose)(m_session), 0);
}

// SetUp stores settings for sample.kzw alone, and they are found by the workspace's path, so
// another name in the same folder has none.
TEST_F(KelpSourceControl, AWorkspaceWithoutSettingsSaysSo)
{
    KZKELP_SccConnectProperties properties{};
    EXPECT_EQ(KELP(SccGetConnectProperties)(m_session, m_folder.Path(L"other.kzw").c_str(), &properties),
              KZKELP_SCC_NO_PROPERTIES);
    EXPECT_EQ(Error(), L"Unable to read SCC connect properties for " + m_folder.Path(L"other.kzw"));
}

// A fresh copy of the workspace holds the object sources alone: the refresh makes its library from them, and the tool
// rebuilds the application and builds the program.
TEST_F(KelpSourceControl, AFreshCopyIsRefreshedRebuiltAndBuilt)
{
    // SetUp built the library, so it has to go before the folder resembles a fresh copy.
    ASSERT_TRUE(DeleteFileW(m_folder.Path(L"sample.kzl").c_str()));
    m_folder.Write(L"ws_objects\\sample.kzl.src\\sample.kzg", "sample.sra\r\nw_main.srw\r\n");
    KZKELP_SccConnectProperties properties{};
    ASSERT_EQ(KELP(SccGetConnectProperties)(m_session, m_folder.Path(L"sample.kzw").c_str(), &properties), 0);
    ASSERT_EQ(KELP(SccConnectOffline)(m_session, &properties), 0) << Error();
    ASSERT_EQ(KELP(SccSetTarget)(m_session, m_folder.Path(L"sample.kzt").c_str(),
                                 KZKELP_SCC_REFRESH_ALL | KZKELP_SCC_IMPORTONLY, nullptr, nullptr),
              0)
        << Error();
    const std::wstring library = m_folder.Path(L"sample.kzl");
    // Nothing here sets a library list or an application on the session: the rebuild and the
    // executable rely on what SccSetTarget took from the target.
    ASSERT_EQ(KELP(ApplicationRebuild)(m_session, KZKELP_REBUILD_FULL, nullptr, nullptr), 0) << Error();
    KZKELP_EntryInfo info{};
    EXPECT_EQ(KELP(LibraryEntryInformation)(m_session, library.c_str(), L"w_main", KZKELP_WINDOW, &info), 0) << Error();
    EXPECT_GT(info.ObjectSize, 0u);
    // One flag for the target's single library; the 1 passed after it is the array's length.
    const int dynamic[] = {FALSE};
    EXPECT_EQ(KELP(ExecutableCreate)(m_session, m_folder.Path(L"sample.exe").c_str(), L"", nullptr, nullptr, nullptr,
                                     dynamic, 1, 0, nullptr),
              0)
        << Error();
    EXPECT_TRUE(FileExists(m_folder.Path(L"sample.exe")));
}

} // namespace
} // namespace kz::test
