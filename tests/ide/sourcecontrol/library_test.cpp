// The source-control library in the running IDE: a workspace whose settings name Git is bound when it opens, and
// its files' marks, deletions and activity log come from the real repository.

#include "kz/runtime/commands.h"
#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "kz/shell/entry.h"
#include "kz/shell/workspace.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/com_object.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/scratch.h"
#include "tests/platform/vcsclient/host_git.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace kz::test {
namespace {

// A backslash separates registry keys, so each one in the workspace path becomes a dollar sign and
// the whole path stays a single key name. C:\w\sample.kzw gives the key C:$w$sample.kzw under
// Workspace, with the settings in its subkey SourceControlVersion2.
std::wstring SettingsKey(const std::wstring& workspace)
{
    std::wstring name = workspace;
    std::replace(name.begin(), name.end(), L'\\', L'$');
    return std::wstring(kProductKey) + L"\\Workspace\\" + name + L"\\SourceControlVersion2";
}

// Values are merged into the key: it is created if absent and opened if present, and a value not
// named here keeps what it had. A later call that hands only Type therefore leaves the log path
// and the server address of the first call in force.
void WriteSettings(const std::wstring& workspace, std::initializer_list<std::pair<const wchar_t*, std::wstring>> values)
{
    HKEY key = nullptr;
    // A failed ASSERT returns from this helper only, so the calling test goes on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey(workspace).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The registry wants the size in bytes with the terminating null included: "Git" is stored as
    // (3 + 1) * 2 = 8 bytes.
    for (const auto& [name, value] : values)
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// Longer than the paths of old.
std::wstring LongServerUrl()
{
    // The address is 20 + 300 + 11 = 331 characters, above MAX_PATH (260) and within the
    // 1000-character buffer that the settings test reads it into.
    return L"https://example.org/" + std::wstring(300, L'r') + L"/sample.git";
}

// The sample workspace in a git repository with one commit; its object sources lie in ws_objects.
HostedIde& TheIde()
{
    // The tests share this IDE, and with it the repository, the settings, the log and the Output
    // lines, so a test that changes the binding or the repository has to leave them usable for the
    // next. The files, the commit and the settings are all in place before the arguments are
    // returned, because the workspace is bound as it opens.
    return HostedIde::Shared([](HostedIde& ide) {
        ResetSettings();
        const ScratchFolder& folder = ide.Folder();
        const SampleWorkspace sample(folder);
        folder.Write(L"ws_objects\\sample.kzl.src\\w_main.srw", "window\r\n");
        folder.Write(L"ws_objects\\sample.kzl.src\\w_help.srw", "help\r\n");
        folder.Write(L"ws_objects\\sample.kzl.src\\w_gone.srw", "gone\r\n");
        // This one line is the common ancestor of the two changes that the marks test brings into
        // conflict.
        folder.Write(L"ws_objects\\sample.kzl.src\\m_menu.srm", "base\r\n");
        Git(folder.Path(), {"init", "-q"});
        // Git refuses to commit without an identity; setting it in the repository makes the
        // commits independent of the host's own configuration.
        Git(folder.Path(), {"config", "user.name", "Ann Example"});
        Git(folder.Path(), {"config", "user.email", "ann@example.org"});
        // Only the object sources are tracked; the workspace, its library and the log stay outside
        // the commit.
        Git(folder.Path(), {"add", "ws_objects"});
        Git(folder.Path(), {"commit", "-q", "-m", "objects"});
        WriteSettings(folder.Path(L"sample.kzw"), {{L"Type", L"Git"},
                                                   {L"LogAllActivity", L"1"},
                                                   {L"LogFilePath", folder.Path(L"activity.log")},
                                                   {L"AppenOverWrite", L"2"},
                                                   {L"ServerURL", LongServerUrl()}});
        // This text is in the log before the workspace is bound, so that a test can tell whether
        // the binding started the log anew.
        folder.Write(L"activity.log", "old records");
        return sample.Arguments();
    });
}

// Gives each test the shared IDE and the paths of the object sources; it neither resets nor cleans
// up anything between tests.
class SourceControlLibrary : public testing::Test {
protected:
    std::wstring Source(const std::wstring& name) const
    {
        return ide.Folder().Path(L"ws_objects\\sample.kzl.src\\" + name);
    }

    HostedIde& ide = TheIde();
};

TEST_F(SourceControlLibrary, AGitWorkspaceIsBoundAndItsFilesCarryTheirMarks)
{
    // A conflict: the menu is changed on a branch and here, and the branch is merged.
    const std::wstring root = ide.Folder().Path();
    Git(root, {"checkout", "-q", "-b", "other"});
    ide.Folder().Write(L"ws_objects\\sample.kzl.src\\m_menu.srm", "theirs\r\n");
    Git(root, {"commit", "-q", "-am", "theirs"});
    // The dash returns to the branch that was checked out before, whatever name git init gave it.
    Git(root, {"checkout", "-q", "-"});
    ide.Folder().Write(L"ws_objects\\sample.kzl.src\\m_menu.srm", "ours\r\n");
    Git(root, {"commit", "-q", "-am", "ours"});
    // Both branches replaced the same single line, so the merge has to stop with a conflict. Its
    // failure is the wanted result and leaves m_menu.srm unmerged for the check below.
    EXPECT_FALSE(vcs::RunProgram({{"git", "merge", "-q", "other"}, root}).Succeeded());

    // These files are written only after the commits: an earlier change to w_help.srw would have
    // been taken into one by "commit -am" and would no longer show as a change.
    ide.Folder().Write(L"ws_objects\\sample.kzl.src\\w_help.srw", "help changed\r\n");
    ide.Folder().Write(L"ws_objects\\sample.kzl.src\\w_new.srw", "new\r\n");
    // The expected marks are 4 for a tracked file without changes, 1 for a changed one, 3 for one
    // that was never added, and 15 for one in conflict.
    const std::pair<const wchar_t*, int32_t> marks[] = {
        {L"w_main.srw", 4}, {L"w_help.srw", 1}, {L"w_new.srw", 3}, {L"m_menu.srm", 15}};
    // A mark follows a change made outside within a moment.
    const auto marked = [&] {
        bool all = true;
        ide.Run([&](tagThis*) {
            for (const auto& [name, status] : marks)
                all &= GetStatus(Source(name).c_str()) == status;
        });
        return all;
    };
    WaitFor(L"the marks of the changed files", marked);
    // The same session answers type 2 for Git and 1 for a valid binding; a null path gets mark 0,
    // which is also the answer when nothing is bound.
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetSourceControlType(), 2);
        EXPECT_EQ(DoesSourceControlValid(), 1);
        EXPECT_EQ(GetStatus(nullptr), 0);
        EXPECT_EQ(SetStatus(Source(L"w_main.srw").c_str(), 1), -1) << "the clients keep no status of their own";
    });
    // Ends the unfinished merge and brings back the committed menu, so that later tests find no
    // conflict. The change to w_help.srw and the untracked w_new.srw remain.
    Git(root, {"merge", "--abort"});
}

TEST_F(SourceControlLibrary, DeletingAnObjectRemovesItsSourceAndEveryStepIsLogged)
{
    std::string log;
    LoadFile(ide.Folder().Path(L"activity.log"), log);
    // The old text was written in single-byte characters and is sought in the raw bytes; the
    // library's own records are wide characters and are converted further down.
    EXPECT_EQ(log.find("old records"), std::string::npos) << "the log starts empty when the workspace is bound";

    ide.Run([&](tagThis* root) {
        // Command 20105 deletes the object source whose full path it is handed. The path is a
        // temporary string, which lives until the call has returned.
        EXPECT_EQ(RequestHandle(const_cast<wchar_t*>(Source(L"w_gone.srw").c_str()), root->services, 20105), 0);
        EXPECT_EQ(RequestHandle(const_cast<wchar_t*>(Source(L"w_never.srw").c_str()), root->services, 20105), -1)
            << "no such file";
        EXPECT_EQ(RequestHandle(nullptr, root->services, 1650), 0) << "not a source-control command";
        EXPECT_EQ(RequestHandleAsyn(nullptr, root->services, 1646), -1);
    });
    EXPECT_FALSE(FileExists(Source(L"w_gone.srw")));
    // The D in the first column means that the deletion is already staged. A file merely removed
    // from disk would show it in the second column, as " D".
    EXPECT_EQ(Git(ide.Folder().Path(), {"status", "--porcelain", "--", "ws_objects/sample.kzl.src/w_gone.srw"}),
              "D  ws_objects/sample.kzl.src/w_gone.srw\n");

    // A name that is not a plain file name of the object folder reaches no other file.
    const std::wstring library = ide.Folder().Path(L"sample.kzl");
    ide.Run([&](tagThis*) {
        // The names try a climb with either slash, a path relative to a drive, and the parent
        // folder itself. From ws_objects\sample.kzl.src, for example, ..\..\sample.kzw is the
        // workspace file. Deleting, importing and exporting must each refuse all four.
        for (const wchar_t* name : {L"..\\..\\sample.kzw", L"../sample.kzt", L"C:sample.kzw", L".."}) {
            EXPECT_EQ(DeleteObjectFile(library.c_str(), name), -1) << name;
            EXPECT_EQ(ImportObjectFile(library.c_str(), name, cmd::WindowPainter, nullptr, 0, nullptr), -1) << name;
            EXPECT_EQ(ExportObjectFile(library.c_str(), name, 0), -1) << name;
        }
    });
    EXPECT_TRUE(FileExists(ide.Folder().Path(L"sample.kzw")));
    EXPECT_TRUE(FileExists(ide.Folder().Path(L"sample.kzt")));

    // An entry named by its kind in the library is deleted as its object file; a library outside the workspace
    // keeps its sources beside itself.
    const ScratchFolder outside;
    outside.Write(L"other.kzl.src\\w_other.srw", "other\r\n");
    ide.Folder().Write(L"ws_objects\\sample.kzl.src\\m_extra.srm", "extra\r\n");
    ide.Run([&](tagThis*) {
        // The library's kind is translated to the ending of the object file: .men to .srm and .win
        // to .srw. Neither file was ever added to git, yet both calls return 0.
        EXPECT_EQ(DeleteObjectFile(library.c_str(), L"m_extra.men"), 0);
        EXPECT_EQ(DeleteObjectFile(outside.Path(L"other.kzl").c_str(), L"w_other.win"), 0);
    });
    EXPECT_FALSE(FileExists(Source(L"m_extra.srm")));
    EXPECT_FALSE(FileExists(outside.Path(L"other.kzl.src\\w_other.srw")));

    std::string bytes;
    ASSERT_TRUE(SUCCEEDED(LoadFile(ide.Folder().Path(L"activity.log"), bytes)));
    // The log holds two-byte characters, so the byte count is halved to get the length in
    // characters.
    const std::wstring records(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    EXPECT_TRUE(records.starts_with(L"\xFEFF"));
    EXPECT_NE(records.find(L" INFO: Git delete\r\n"), std::wstring::npos) << records;
    EXPECT_NE(records.find(L" INFO: Git delete success.\r\n"), std::wstring::npos) << records;
    // The counts agree only while no record has been cut: a cut record has a mark but no newline.
    // This check therefore relies on running before the test of the long record, which writes to
    // the same log.
    EXPECT_EQ(std::count(records.begin(), records.end(), L'\xFEFF'), std::count(records.begin(), records.end(), L'\n'))
        << "each record has its own mark";
}

// Binding the open workspace again keeps its activity log although its settings say to start a new one; unbinding
// without a workspace leaves the binding in place; settings that name no provider fail the binding.
TEST_F(SourceControlLibrary, TheSameWorkspaceBoundAgainKeepsItsLog)
{
    // Deleting a file that does not exist puts a record in the log, so that there is something to
    // keep even when this test runs alone. With an empty log the final comparison would hold
    // whatever the binding did.
    ide.Run([&](tagThis* root) {
        EXPECT_EQ(RequestHandle(const_cast<wchar_t*>(Source(L"w_absent.srw").c_str()), root->services, 20105), -1);
    });
    std::string before;
    ASSERT_TRUE(SUCCEEDED(LoadFile(ide.Folder().Path(L"activity.log"), before)));
    ASSERT_FALSE(before.empty());
    ide.Run([&](tagThis* root) {
        ComPtr<IKZ_Workspace> workspace;
        ASSERT_TRUE(SUCCEEDED(
            root->services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf()))));
        // The binding has three answers: 1 when no workspace is handed, 0 when it is bound, and -1
        // when its settings cannot be bound.
        EXPECT_EQ(InitWorkSpaceSourceControl(nullptr), 1);
        EXPECT_EQ(InitWorkSpaceSourceControl(workspace.Get()), 0);
        EXPECT_EQ(TerminateWorkSpaceSourceControl(nullptr), -1);
        EXPECT_EQ(GetSourceControlType(), 2);
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 4) << "the client is still bound";

        // Settings that name no provider bind nothing.
        WriteSettings(ide.Folder().Path(L"sample.kzw"), {{L"Type", L"None"}});
        // A failed binding does not fall back on the earlier one: the type becomes 0, and
        // w_main.srw, marked 4 a moment ago, now gets 0.
        EXPECT_EQ(InitWorkSpaceSourceControl(workspace.Get()), -1);
        EXPECT_EQ(GetSourceControlType(), 0);
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 0);
        // Settings that name Subversion for a folder that is no working copy of it: no client version can work
        // there, and the binding says so.
        WriteSettings(ide.Folder().Path(L"sample.kzw"), {{L"Type", L"Subversion (SVN)"}});
        EXPECT_EQ(InitWorkSpaceSourceControl(workspace.Get()), -1);
        WriteSettings(ide.Folder().Path(L"sample.kzw"), {{L"Type", L"Git"}});
        // Git is bound again for the tests that follow in the same IDE, which export, import and
        // read the settings under it.
        EXPECT_EQ(InitWorkSpaceSourceControl(workspace.Get()), 0);
        EXPECT_EQ(GetSourceControlType(), 2);
    });
    const std::wstring incompatible =
        L"Cannot open the working copy due to SVN version incompatibility: " + ide.Folder().Path();
    // The line may reach the Output window after the call has returned, so its list boxes are
    // searched until it appears.
    WaitFor(L"the binding's failure", [&] {
        for (const Control& list : ide.Frame().Item(dock::Output).AllOfClass(WC_LISTBOXW))
            for (const auto& line : list.Items())
                if (line.starts_with(incompatible))
                    return true;
        return false;
    });
    std::string after;
    ASSERT_TRUE(SUCCEEDED(LoadFile(ide.Folder().Path(L"activity.log"), after)));
    // The old content must be a prefix, not the whole, since binding may add records. Had any of
    // these bindings started the log anew, the prefix would be gone.
    EXPECT_TRUE(after.starts_with(before));
}

// A record of more than 1024 characters is cut there, without its line end, and the next has its own mark.
TEST_F(SourceControlLibrary, ALongRecordIsCutAndTheNextStartsAfresh)
{
    const std::wstring library = ide.Folder().Path(L"sample.kzl");
    // The name has 2 + 1100 + 4 = 1106 characters, so the limit of 1024 falls among the x's
    // however long the text before them is.
    const std::wstring longName = L"q_" + std::wstring(1100, L'x') + L".srq";
    ide.Run([&](tagThis*) {
        EXPECT_EQ(ExportObjectFile(library.c_str(), longName.c_str(), 0), -1);
        // The short record comes second so that its mark shows where the long one ends.
        EXPECT_EQ(ExportObjectFile(library.c_str(), L"q_short.srq", 0), -1);
    });
    std::string bytes;
    ASSERT_TRUE(SUCCEEDED(LoadFile(ide.Folder().Path(L"activity.log"), bytes)));
    const std::wstring records(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    // The inner search finds the last mark, which opens the short record; the outer one starts
    // just before it and finds the mark of the long record.
    const size_t cut = records.rfind(L"\xFEFF", records.rfind(L"\xFEFF") - 1);
    ASSERT_NE(cut, std::wstring::npos);
    // Takes what lies between the two marks, without either. With marks at 500 and 1525 that is
    // 1525 - 500 - 1 = 1024 characters, so the mark itself does not count towards the limit.
    const std::wstring longRecord = records.substr(cut + 1, records.rfind(L"\xFEFF") - cut - 1);
    EXPECT_EQ(longRecord.size(), 1024u);
    EXPECT_NE(longRecord.find(L" INFO: Failed to export file: q_xxx"), std::wstring::npos);
    EXPECT_TRUE(longRecord.ends_with(L"xxxx")) << "no line end";
    EXPECT_TRUE(
        records.ends_with(L"Failed to export file: q_short.srq Error code: Failed to export the KZL object file.\r\n"));
}

// A saved query hands its name with the painter's kind "qry", which names the object file .srq; only a real failure
// is told, in words apart.
TEST_F(SourceControlLibrary, ASavedQueryIsExportedUnderItsObjectFileNameAndOnlyAFailureIsTold)
{
    const std::wstring library = ide.Folder().Path(L"sample.kzl");
    const std::wstring sql = L"SELECT id FROM staff WHERE salary > 1000";
    // Collects the lines about failed exports from every list box of the Output window, including
    // those that earlier tests left there.
    const auto failures = [&] {
        std::vector<std::wstring> lines;
        for (const Control& list : ide.Frame().Item(dock::Output).AllOfClass(WC_LISTBOXW))
            for (auto& line : list.Items())
                if (line.starts_with(L"Failed to export"))
                    lines.push_back(std::move(line));
        return lines;
    };
    // Only the lines of this test's exports count.
    const size_t earlier = failures().size();
    const auto newFailures = [&] {
        auto lines = failures();
        // Drops as many lines from the front as there were at the start, which relies on new lines
        // coming after old ones: 2 earlier and 3 now leave 1. The minimum keeps the erase within
        // the list if it has become shorter.
        lines.erase(lines.begin(), lines.begin() + static_cast<ptrdiff_t>(std::min(earlier, lines.size())));
        return lines;
    };
    ide.Run([&](tagThis*) {
        kz::Library opened(library, LibMode::Write);
        ASSERT_EQ(opened.WriteSource(L"q_high_salaries.srq", sql), LibStatus::Ok);
        // The export is handed only the library's path, so the query has to be committed before
        // it.
        ASSERT_EQ(opened.Commit(), LibStatus::Ok);
        EXPECT_EQ(ExportObjectFile(library.c_str(), L"q_high_salaries.qry", 1), 0);
    });
    std::wstring written;
    EXPECT_TRUE(SUCCEEDED(LoadTextFile(Source(L"q_high_salaries.srq"), written, Encoding::Utf8)));
    EXPECT_EQ(written, sql);
    EXPECT_FALSE(FileExists(Source(L"q_high_salaries.qry")));
    EXPECT_EQ(newFailures(), std::vector<std::wstring>{});

    ide.Run([&](tagThis*) { EXPECT_EQ(ExportObjectFile(library.c_str(), L"q_missing.qry", 1), -1); });
    WaitFor(L"the failed export's line", [&] { return !newFailures().empty(); });
    // The whole list is compared, so the failure must be told exactly once, and under the object
    // file's name q_missing.srq rather than the q_missing.qry handed in.
    EXPECT_EQ(newFailures(),
              std::vector<std::wstring>{
                  L"Failed to export file: q_missing.srq Error code: Failed to export the KZL object file."});
}

TEST_F(SourceControlLibrary, AnObjectFileIsTakenInByItsPaintersKind)
{
    const std::wstring library = ide.Folder().Path(L"sample.kzl");
    // Opens the library afresh for each look, so that the test sees what the import stored and not
    // a state held from before. If the read fails, the text stays empty and the comparison fails.
    const auto stored = [&] {
        std::wstring source;
        kz::Library(library, LibMode::Read).ReadSource(L"w_pulled.srw", source);
        return source;
    };
    ide.Run([&](tagThis*) {
        kz::Library opened(library, LibMode::Write);
        ASSERT_EQ(opened.WriteSource(L"w_pulled.srw", WindowSource(L"w_pulled")), LibStatus::Ok);
        ASSERT_EQ(opened.Commit(), LibStatus::Ok);
    });
    // The file is newer than its object, as a pull leaves it.
    Sleep(1100);
    // The added line makes the file differ from the stored object, so that the comparison after
    // the import shows which of the two the library holds.
    const std::wstring pulled = WindowSource(L"w_pulled") + L"// pulled\r\n";
    ASSERT_TRUE(SUCCEEDED(SaveTextFile(Source(L"w_pulled.srw"), pulled, Encoding::Utf8)));

    // Compared with the painter's entry the object is named without its kind; otherwise by its file's name.
    tagLibEntry entry{};
    wcscpy(entry.name, L"w_pulled");
    wcscpy(entry.library, library.c_str());
    entry.painterCommand = cmd::WindowPainter;
    // The compare argument is declared as text but here carries the address of a whole library
    // entry. The entry must outlive the import calls below.
    const auto* painted = reinterpret_cast<const wchar_t*>(&entry);
    struct Case {
        const wchar_t* name;
        int kind;
        const wchar_t* compare;
        long expected;
    };
    // The refusals come first, so the object is still the old one when the last case takes the
    // file in. There the bare name and the window painter's kind together lead to w_pulled.srw;
    // without an entry the name is taken as the file's own, and no file is called just w_pulled.
    const Case cases[] = {
        {L"w_pulled", cmd::LibraryPainter, painted, -1}, // a painter without object files
        {L"w_pulled", cmd::WindowPainter, nullptr, -1},  // no file of that name
        {L"w_pulled", cmd::WindowPainter, painted, 0},
    };
    for (const auto& [name, kind, compare, expected] : cases)
        ide.Run(
            [&](tagThis*) { EXPECT_EQ(ImportObjectFile(library.c_str(), name, kind, compare, 0, nullptr), expected); });
    EXPECT_EQ(stored(), pulled);

    const std::wstring again = pulled + L"// again\r\n";
    ASSERT_TRUE(SUCCEEDED(SaveTextFile(Source(L"w_pulled.srw"), again, Encoding::Utf8)));
    ide.Run([&](tagThis*) {
        EXPECT_EQ(ImportObjectFile(library.c_str(), L"w_pulled.srw", cmd::WindowPainter, nullptr, 0, nullptr), 0);
    });
    EXPECT_EQ(stored(), again);
}

TEST_F(SourceControlLibrary, SettingsAreReadAndChangedByKeyAndALogonChecksItsArguments)
{
    const std::wstring server = ide.Folder().Path(L"server.git");
    CreateFolder(server);
    Git(server, {"init", "-q", "--bare"});
    ide.Run([&](tagThis*) {
        wchar_t text[5] = {};
        // The arguments are the setting's number, the form of the value, the buffer and its size.
        // Form 0 is text, with the size in characters; forms 1 and 2 here carry a 32-bit number of
        // 4 bytes.
        EXPECT_EQ(GetSourControlConfigInfo(0, 0, text, 5), 0);
        EXPECT_STREQ(text, L"Git");
        const int32_t overwrite = 2;
        EXPECT_EQ(SetSourControlConfigInfo(7, 1, &overwrite, 4), 0);
        int32_t read = 0;
        EXPECT_EQ(GetSourControlConfigInfo(7, 2, &read, 4), 0);
        EXPECT_EQ(read, 2);
        // Setting 13 is refused for reading here and for writing below, while 12, the server
        // address, is accepted.
        EXPECT_EQ(GetSourControlConfigInfo(13, 0, text, 5), -1);
        std::vector<wchar_t> longUrl(1000);
        EXPECT_EQ(GetSourControlConfigInfo(12, 0, longUrl.data(), 1000), 0);
        EXPECT_EQ(std::wstring(longUrl.data()), LongServerUrl()) << "read whole";
        EXPECT_EQ(SetSourControlConfigInfo(13, 1, &overwrite, 4), -1);

        // A number is the one that its text begins with; a text that does not begin with one has none.
        const std::pair<const wchar_t*, std::optional<int32_t>> numbers[] = {
            {L"30 minutes", 30}, {L"  -5", -5}, {L"+7", 7}, {L"abc", std::nullopt}, {L"99999999999", std::nullopt},
            {L"-", std::nullopt}};
        for (const auto& [stored, expected] : numbers) {
            ASSERT_EQ(SetSourControlConfigInfo(9, 0, stored, 0), 0);
            // The starting value shows that a failed read leaves the caller's number alone. "30
            // minutes" gives 30, while 99999999999 does not fit in 32 bits and so leaves 12345.
            int32_t number = 12345;
            EXPECT_EQ(GetSourControlConfigInfo(9, 1, &number, 4), expected ? 0 : -1) << stored;
            EXPECT_EQ(number, expected.value_or(12345)) << stored;
        }

        struct Case {
            long expected;
            long answer;
        };
        // The calls run here, in the order written, while the array is filled; the loop below only
        // compares their answers. Provider 5 with an empty address answers 6 and with a filled one
        // -1, so the address is checked before the provider.
        const Case cases[] = {
            {2, Logon(2, nullptr, L"p", L"u")},
            {3, Logon(2, L"n", nullptr, L"u")},
            {6, Logon(5, L"n", L"p", L"")},
            {-1, Logon(5, L"n", L"p", L"u")},
            {9, Logon(2, L"n", L"p", L"u", L"")},
            {6, Logon(2, L"n", L"p", L"", L"x", L"y")},
            {-1, Logon(5, L"n", L"p", L"u", nullptr, nullptr)},
            {4, Logon(2, L"n", L"p", L"u", L"C:\\x", L"", L"e")},
            {5, Logon(2, L"n", L"p", L"u", L"C:\\x", L"a", nullptr)},
            {8, GitVerifyServerInfo(L"", L"", ide.Folder().Path(L"none.git").c_str())},
            {0, GitVerifyServerInfo(L"", L"", server.c_str())},
            {-1, SwitchSourcecontrolInfo(L"Git")},
        };
        for (const auto& [expected, answer] : cases)
            EXPECT_EQ(answer, expected);

        // The folder is handed with its trailing backslash, and the repository name is appended to
        // it without another. The joined address replaces the long one in setting 12.
        EXPECT_EQ(LogonWithoutRepo(2, L"", L"", (ide.Folder().Path(L"") + L"\\").c_str(), L"server.git"), 0);
        wchar_t url[MAX_PATH] = {};
        EXPECT_EQ(GetSourControlConfigInfo(12, 0, url, MAX_PATH), 0);
        EXPECT_EQ(std::wstring(url), ide.Folder().Path(L"") + L"\\server.git");
    });

    // A registered client that refuses the logon has it told, the address running straight into the error code; the
    // first logon may register a new client, which fails without a word.
    const std::wstring none = ide.Folder().Path(L"none.git");
    ide.Run([&](tagThis*) {
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_NE(Logon(2, L"", L"", none.c_str()), 0);
    });
    const std::wstring told = L"Failed to log on to the server: " + none + L"Error code: ";
    WaitFor(L"the refused logon", [&] {
        // The line must be longer than the expected beginning, so that an error code without any
        // text after it does not pass.
        for (const Control& list : ide.Frame().Item(dock::Output).AllOfClass(WC_LISTBOXW))
            for (const auto& line : list.Items())
                if (line.starts_with(told) && line.size() > told.size())
                    return true;
        return false;
    });
}

} // namespace
} // namespace kz::test
