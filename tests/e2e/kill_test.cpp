#include "kz/database/signon.h"
#include "kz/library/object_kinds.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/form_run.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shell/docking.h"
#include "painters/formpainter/formpainter_resources.h"
#include "platform/dts/resource_ids.h"
#include "platform/library/source_control_resources.h"
#include "platform/shared/libfile/format.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/resources.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "support/window.h"
#include "tests/e2e/example_workspace.h"
#include "tests/e2e/road_steps.h"
#include "tests/harness/db_session.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/script_session.h"
#include "tests/harness/window_sources.h"

#include <commctrl.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace kz::test {
namespace {

Key OpenKeyFile(const std::wstring& path)
{
    Key key;
    EXPECT_EQ(shr_KeyFileOpen(path.c_str(), KEY_READ, key.Out()), S_OK) << path;
    return key;
}

// Each save writes its mark into the source and into the comment.
std::wstring SavedMark(const std::wstring& path)
{
    const Library library(path, LibMode::Read);
    LibraryEntry entry;
    std::wstring source;
    std::string compiled;
    EXPECT_EQ(library.Find(L"w_orders.srw", entry), LibStatus::Ok);
    EXPECT_EQ(library.ReadSource(entry.name, source), LibStatus::Ok);
    EXPECT_EQ(library.Read(L"w_orders.win", compiled), LibStatus::Ok);
    EXPECT_TRUE(!entry.comment.starts_with(L"round") || source.find(entry.comment + L"\r\n") != source.npos);
    return entry.comment;
}

// A library as a second writer sees it. While the IDE commits, it holds the writer's lock; between two of its commits
// the lock is free, and whoever takes it then holds the IDE at its next one.
class LibraryWatch {
public:
    explicit LibraryWatch(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr))
    {
        EXPECT_NE(m_file.get(), INVALID_HANDLE_VALUE) << path;
    }
    ~LibraryWatch() { Give(); }

    bool Take()
    {
        OVERLAPPED at = Lock();
        return m_held = LockFileEx(m_file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
    }
    void Give()
    {
        OVERLAPPED at = Lock();
        if (std::exchange(m_held, false))
            UnlockFileEx(m_file.get(), 0, 1, 0, &at);
    }

    // The number of commits so far, read while the lock is held.
    uint64_t Generation() const
    {
        libfile::Header header;
        OVERLAPPED at{};
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(m_file.get(), &header, sizeof header, &read, &at));
        const std::optional<libfile::Commit> newest = header.Newest();
        return newest ? newest->generation : 0;
    }

private:
    // The byte at 2^46, as the library's writers lock it.
    static OVERLAPPED Lock()
    {
        OVERLAPPED at{};
        at.OffsetHigh = 0x4000;
        return at;
    }

    UniqueHandle m_file;
    bool m_held = false;
};

// Where a kill found the IDE: in the middle of its commit after `commits` of them, or between that commit and the
// next, which waited for the lock.
struct KillPoint {
    uint64_t commits = 0;
    bool inACommit = false;
};

// Starts what the IDE does, and kills it at its commit `target` (from 0) of the library: inside it, or once it is
// made and before the next. A commit that follows at once may be caught at the one after.
// What is killed: whether it still runs, and its end.
struct Killable {
    std::function<bool()> running;
    std::function<void()> kill;
};

KillPoint KillAtCommit(const Killable& ide, const std::wstring& library, uint64_t target, bool inside,
                       const std::function<void()>& start)
{
    LibraryWatch watch(library);
    WaitFor(L"the library to be free", [&] { return watch.Take(); });
    const uint64_t before = watch.Generation();
    watch.Give();
    start();
    // The header is read without the lock, which the IDE then never finds taken; a copy of the commit that is
    // being written fails its checksum.
    KillPoint point;
    const DWORD begun = GetTickCount();
    while (GetTickCount() - begun < 60000 && ide.running()) {
        point.commits = watch.Generation() - before;
        if (point.commits < target + (inside ? 0 : 1))
            continue;
        if (!watch.Take()) {
            if (!inside)
                continue;
            point.inACommit = true;
            ide.kill();
            return point;
        }
        point.commits = watch.Generation() - before;
        // Taken before the commit that is to be cut began: it waits for the lock to be given.
        if (inside && point.commits == target) {
            watch.Give();
            continue;
        }
        ide.kill();
        watch.Give();
        return point;
    }
    ADD_FAILURE() << "the IDE made " << point.commits << " commits and no more";
    return point;
}

KillPoint KillAtCommit(Ide& ide, const std::wstring& library, uint64_t target, bool inside,
                       const std::function<void()>& start)
{
    return KillAtCommit({[&] { return ide.IsRunning(); }, [&] { ide.Kill(); }}, library, target, inside, start);
}

void PrintKillPoints(const std::map<std::wstring, int>& points)
{
    for (const auto& [where, count] : points)
        printf("%ls: %d\n", where.c_str(), count);
}

// The IDE saves an object, a target and a workspace over and over, and is killed inside or after one of its next
// commits of the library: the object, the target and the workspace are each whole, and the IDE opens the object.
TEST(Soak, KillsDuringSavesLoseNothing)
{
    Ide ide;
    const ScratchFolder& folder = ide.Folder();
    const std::wstring workspace = CopyExample(folder);
    const std::wstring library = folder.Path(L"orders.kzl");

    std::mt19937 random(17);
    std::map<std::wstring, int> points;
    for (int round = Rounds(6, 200); round > 0 && !HasFailure(); --round) {
        ReportProgress();
        const std::wstring before = SavedMark(library);
        const UniqueHandle saver = StartProgram(L"endless_saver.exe", folder.Path());
        WaitFor(L"a save", [&] { return SavedMark(library) != before; });
        const Killable killable{[&] { return WaitForSingleObject(saver.get(), 0) == WAIT_TIMEOUT; },
                                [&] {
                                    TerminateProcess(saver.get(), EXIT_FAILURE);
                                    WaitForSingleObject(saver.get(), INFINITE);
                                }};
        const KillPoint point = KillAtCommit(killable, library, random() % 3, random() % 2 != 0, [] {});
        ++points[point.inACommit ? L"killed in a commit" : L"killed between commits"];

        EXPECT_NE(SavedMark(library), before);
        EXPECT_EQ(OpenKeyFile(folder.Path(L"orders.kzt")).Text(L"appname"), L"orders");
        EXPECT_EQ(OpenKeyFile(workspace).Open(L"Targets").Text(L"0"), L"orders.kzt");
    }
    PrintKillPoints(points);

    ide.Start(L"/w orders.kzw /p window /l orders.kzl /o w_orders");
    ide.Sheet(L"w_orders");
}

constexpr CommandId kDetailHeight = form::fcmd::DetailHeight;
constexpr int kBandHeight = form::ctl::BandHeight;

// A band of the form's grid made so many pixels high, the height typed in inches: the rows when a column is picked
// first (two clicks on its first cell), else the headings.
void SetBandHeight(Ide& ide, const Control& sheet, int pixels, bool rows)
{
    const Control grid = sheet.OfClass(kRavelinControlClass);
    for (int click = 0; rows && click < 2; ++click) {
        ClickAt(grid.ToScreen({40, 30}));
        ide.Settle();
    }
    ide.Command(kDetailHeight);
    const Control height = WaitForDialog(rows ? L"Set Detail Height" : L"Set Header Height");
    height.Item(kBandHeight).SetText(Format(L"%.3f", pixels / 96.0));
    height.Push(L"OK");
}

// The IDE in its reporting variant, on a copy of the example and of the sample database, signed on through a
// profile that holds its password. Without arguments it asks for the library, since none is stored; with them the
// command line names it.
void StartReporting(Ide& ide, const std::wstring& arguments = L"", bool start = true)
{
    const ScratchFolder& folder = ide.Folder();
    if (!FileExists(folder.Path(L"kill.db"))) {
        CopyExample(folder);
        ASSERT_TRUE(
            CopyFileW(JoinPath(InstallFolder(), L"cvxdemo170.db").c_str(), folder.Path(L"kill.db").c_str(), FALSE));
        db::tagDBProfile profile{};
        CopyText(profile.dbms, L"ODBC");
        CopyText(profile.logId, L"kill");
        CopyText(profile.logPassword, L"kill");
        CopyText(profile.dbParm, L"ConnectString='Driver=SQLite3;Database=" + folder.Path(L"kill.db") + L"'");
        ASSERT_EQ(db::dts_ProfileWrite(L"kill", &profile), S_OK);
        shr_ProfilePutString(L"Database", L"Profile", L"kill");
        Library library(folder.Path(L"orders.kzl"), LibMode::Write);
        ASSERT_EQ(library.WriteSource(L"q_depts.srq", L"select dept_id, dept_name from department\r\n"), LibStatus::Ok);
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    if (!start)
        return;
    if (!arguments.empty()) {
        ide.Start(L"-reporting /library \"" + folder.Path(L"orders.kzl") + L"\" " + arguments);
        return;
    }
    shr_ProfilePutString(L"Application", L"DefLib", nullptr);
    ide.Launch(L"-reporting");
    const Control choose = WaitForDialog(L"requires a library");
    choose.OfClass(WC_TABCONTROLW).Select(L"Browse");
    choose.OfClass(WC_EDITW).SetText(folder.Path(L"orders.kzl"));
    choose.Push(L"OK");
    ide.WaitForFrame();
}

std::wstring FormObject(const std::wstring& library, const wchar_t* entry)
{
    std::wstring source;
    Library(library, LibMode::Read).ReadSource(entry, source);
    return source;
}

// The height of a band ("header", "detail") that a data object's text gives, or -1.
int BandHeight(const std::wstring& source, const std::wstring& band)
{
    const std::wstring key = band + L"(height=";
    const size_t at = source.find(key);
    return at == std::wstring::npos ? -1 : _wtoi(source.c_str() + at + key.size());
}

// A grid form of the departments, saved as w_kill beside its data object w_kill@1.
Control MakeForm(Ide& ide)
{
    return SaveGridFormOfQuery(ide, L"q_depts", L"w_kill");
}

// A save of a form writes its data objects, their sources and its window. Killed inside or after any of its commits,
// the library is whole, each data object's text and source are the old or the new both, and the form opens again.
TEST(Soak, AFormKilledWhileItSavesIsOldOrNewInEachOfItsObjects)
{
    Ide ide;
    StartReporting(ide);
    const std::wstring library = ide.Folder().Path(L"orders.kzl");
    Control sheet = MakeForm(ide);
    std::map<std::wstring, int> points;
    for (int round = 0; round < Rounds(6, 40) && !HasFailure(); ++round) {
        ReportProgress();
        const int before = BandHeight(FormObject(library, L"w_kill@1.srd"), L"header");
        const int after = 60 + round;
        SetBandHeight(ide, sheet, after, false);
        ide.Settle();
        // The first commit stores the data objects, the second the window.
        const KillPoint point = KillAtCommit(ide, library, round % 2, (round / 2) % 2 != 0,
                                             [&] { PostMessageW(sheet, WM_COMMAND, cmd::SaveForm, 0); });
        const std::wstring where = Format(L"killed %ls commit %llu", point.inACommit ? L"in" : L"after",
                                          point.commits + (point.inACommit ? 1 : 0));
        ++points[where];
        EXPECT_EQ(shr_LibCheck(nullptr, library.c_str()), LibStatus::Ok) << where;
        const int source = BandHeight(FormObject(library, L"w_kill@1.srd"), L"header");
        EXPECT_TRUE(source == before || source == after) << where << ": " << source;
        EXPECT_EQ(BandHeight(FormObject(library, L"w_kill@1.rvo"), L"header"), source) << where;
        EXPECT_NE(FormObject(library, L"w_kill.srw").find(L"DataObject = \"w_kill@1\""), std::wstring::npos) << where;
        EXPECT_TRUE(Library(library, LibMode::Read).Has(L"w_kill.win")) << where;
        StartReporting(ide, L"/painter Form /open w_kill");
        sheet = ide.Sheet(L"w_kill");
    }
    PrintKillPoints(points);
}

// The reporting variant started on a form of its library shows the form's grid with its data object's columns, and a
// save keeps them.
TEST(ReportingStart, AFormNamedOnTheCommandLineShowsAndKeepsItsDataObject)
{
    Ide ide;
    StartReporting(ide);
    const std::wstring library = ide.Folder().Path(L"orders.kzl");
    MakeForm(ide);
    ASSERT_EQ(ide.Exit(), 0u);
    ASSERT_NE(FormObject(library, L"w_kill@1.srd").find(L"dept_name"), std::wstring::npos);

    StartReporting(ide, L"/painter Form /open w_kill");
    const Control sheet = ide.Sheet(L"w_kill");
    SetBandHeight(ide, sheet, 70, false);
    ide.Settle();
    sheet.Post(WM_COMMAND, cmd::SaveForm);
    WaitFor(L"the form to be saved", [&] { return BandHeight(FormObject(library, L"w_kill@1.srd"), L"header") == 70; });
    const std::wstring source = FormObject(library, L"w_kill@1.srd");
    EXPECT_NE(source.find(L"dept_name"), std::wstring::npos) << ToAnsi(source);
    EXPECT_NE(FormObject(library, L"w_kill@1.rvo").find(L"dept_name"), std::wstring::npos);
}

// A query named on the reporting variant's command line opens in the library named there, showing its text.
TEST(ReportingStart, AQueryNamedOnTheCommandLineShowsItsText)
{
    Ide ide;
    StartReporting(ide, L"/painter Query /open q_depts");
    const Control sheet = ide.Sheet(L"q_depts");
    WaitFor(L"the query's text", [&] {
        const Control editor = sheet.OfClass(L"wedit");
        return editor && editor.Text().find(L"select dept_id, dept_name from department") != std::wstring::npos;
    });
}

// Run/Preview runs a stored form through its painter, which signs on first: with no connection to be had it says that
// one is needed and runs nothing; signed on, the form shows its rows.
TEST(RunPreview, AFormRunsSignedOnOrSaysThatItNeedsAConnection)
{
    Ide ide;
    StartReporting(ide);
    MakeForm(ide);
    ASSERT_EQ(ide.Exit(), 0u);
    const auto runPreview = [&] {
        ide.Command(cmd::RunPreview);
        const Control choose = WaitForDialog(L"Application Libraries");
        choose.OfClass(WC_LISTVIEWW).Select(L"w_kill");
        choose.Push(L"OK");
    };

    shr_ProfilePutString(L"Database", L"Profile", L"no such profile");
    StartReporting(ide);
    runPreview();
    AnswerDialog(L"does not exist");
    const std::wstring said = AnswerDialog(L"Need a database connection");
    EXPECT_EQ(said.find(L"transaction"), std::wstring::npos) << ToAnsi(said);
    // Neither the painter nor a running form stays.
    WaitFor(L"the form's sheet to close", [&] { return ide.Sheets().empty(); });
    ASSERT_EQ(ide.Exit(), 0u);

    shr_ProfilePutString(L"Database", L"Profile", L"kill");
    StartReporting(ide);
    runPreview();
    const Control running = ide.RunningForm(L"Grid");
    WaitFor(L"the running form's rows", [&] {
        const Control rows = running.OfClass(kRavelinControlClass);
        return rows && rows.Send(rvm::GetRowCount) > 1;
    });
    running.Post(WM_CLOSE);
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
}

// The IDE on the copy of the example, signed on to the copy of the sample database, with a query open in the SQL
// painter as its text.
Control OpenQuery(Ide& ide, const std::wstring& query)
{
    StartReporting(ide, L"", false);
    ide.Launch(L"/w orders.kzw /painter Query /library orders.kzl /open " + query);
    ide.WaitForFrame();
    return ide.Sheet(query);
}

// A query's text is typed on and saved; killed inside its commit or after it, the library is whole and the query is
// the old text or the new, and it opens again.
TEST(Soak, AQueryKilledWhileItSavesIsOldOrNew)
{
    Ide ide;
    const std::wstring library = ide.Folder().Path(L"orders.kzl");
    std::map<std::wstring, int> points;
    for (int round = 0; round < Rounds(4, 40) && !HasFailure(); ++round) {
        ReportProgress();
        const Control sheet = OpenQuery(ide, L"q_depts");
        const std::wstring before = FormObject(library, L"q_depts.srq");
        sheet.OfClass(L"wedit").Click();
        Press(VK_END, {VK_CONTROL});
        const std::wstring added = Format(L" where dept_id > %d", round);
        Type(added);
        ide.Settle();
        const KillPoint point =
            KillAtCommit(ide, library, 0, round % 2 != 0, [&] { PostMessageW(ide.Frame(), WM_COMMAND, cmd::Save, 0); });
        const std::wstring where = point.inACommit ? L"killed in its commit" : L"killed after its commit";
        ++points[where];
        EXPECT_EQ(shr_LibCheck(nullptr, library.c_str()), LibStatus::Ok) << where;
        const std::wstring after = FormObject(library, L"q_depts.srq");
        EXPECT_TRUE(after == before || after.find(added) != std::wstring::npos) << where << ": " << after;
        EXPECT_TRUE(after.starts_with(L"select dept_id, dept_name from department")) << where << ": " << after;
    }
    PrintKillPoints(points);
}

std::string Git(const std::wstring& folder, std::vector<std::string> arguments, bool* succeeded = nullptr)
{
    arguments.insert(arguments.begin(), "git");
    const auto result = vcs::RunProgram(
        {std::move(arguments), folder, {}, {{"GIT_CEILING_DIRECTORIES", vcs::HostPath(FolderOf(FullPath(folder)))}}});
    if (succeeded)
        *succeeded = result.Succeeded();
    return result.output + result.errors;
}

Control Tree(const Ide& ide)
{
    return ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
}

// The workspace's menu of source control, and in it Commit, as far as the dialog of the files to commit.
Control ChooseCommit(const Ide& ide)
{
    RightClickAt(Tree(ide).ItemPoint(WaitForItemWith(Tree(ide), L"orders (")));
    Press('T');
    Press('C');
    return WaitForDialog(L"Tick the files to include.");
}

// The workspace is put under Git from the tree, and then an object changed behind the IDE is committed again and
// again, the IDE killed each time while Git holds the repository's index: the repository stays whole, the library too,
// and a commit after the next start takes the change in.
TEST(Soak, ACommitKilledInTheMiddleLeavesTheRepositoryAndTheLibraryWhole)
{
    Ide ide;
    const std::wstring workspace = CopyExample(ide.Folder());
    const std::wstring folder = ide.Folder().Path();
    const std::wstring library = ide.Folder().Path(L"orders.kzl");
    ide.Start(L"/w orders.kzw");
    const Control first = StartKeepingInGit(Tree(ide), L"The orders workspace");
    first.Item(IDOK).Click();
    WaitFor(L"the first commit", [&] { return Git(folder, {"log", "--format=%s"}) == "The orders workspace\n"; });

    const std::wstring lock = JoinPath(folder, L".git\\index.lock");
    std::mt19937 random(29);
    int killedWithTheLock = 0;
    for (int round = 0; round < Rounds(3, 30) && !HasFailure(); ++round) {
        ReportProgress();
        ASSERT_EQ(ide.Exit(), 0u);
        {
            Library changed(library, LibMode::Write);
            ASSERT_EQ(changed.WriteSource(L"f_describe.srf",
                                          FormObject(library, L"f_describe.srf") + Format(L"// round %d\r\n", round)),
                      LibStatus::Ok);
            ASSERT_EQ(changed.Commit(), LibStatus::Ok);
        }
        ide.Start(L"/w orders.kzw");
        const Control commit = ChooseCommit(ide);
        WaitFor(L"the changed function",
                [&] { return std::ranges::count(commit.Item(IDC_SCC_TREE).Items(), L"f_describe.srf"); });
        TypeIntoField(commit, IDC_SCC_COMMENT, Format(L"Round %d", round));
        commit.Item(IDOK).Click();
        // The moment of the kill: while Git writes the index, on one of the times it does.
        for (unsigned times = random() % 2 + 1; times > 0; --times) {
            const DWORD begun = GetTickCount();
            while (!FileExists(lock) && GetTickCount() - begun < 20000) {}
            while (times > 1 && FileExists(lock)) {}
        }
        killedWithTheLock += FileExists(lock);
        ide.Kill();
        WaitFor(L"Git to end", [&] { return !FileExists(lock); });

        bool whole = false;
        const std::string checked = Git(folder, {"fsck", "--full"}, &whole);
        EXPECT_TRUE(whole) << checked;
        EXPECT_EQ(shr_LibCheck(nullptr, library.c_str()), LibStatus::Ok);
        for (const LibraryEntry& entry : Library(library, LibMode::Read).Entries()) {
            std::string bytes;
            EXPECT_EQ(Library(library, LibMode::Read).Read(entry.name, bytes), LibStatus::Ok) << ToUtf8(entry.name);
        }
        EXPECT_NE(FormObject(library, L"f_describe.srf").find(Format(L"// round %d", round)), std::wstring::npos);
        // What the kill cut short is committed after the next start.
        if (Git(folder, {"log", "-1", "--format=%s"}) != ToUtf8(Format(L"Round %d\n", round))) {
            ASSERT_EQ(ide.Exit(), 0u);
            ide.Start(L"/w orders.kzw");
            const Control again = ChooseCommit(ide);
            TypeIntoField(again, IDC_SCC_COMMENT, Format(L"Round %d", round));
            again.Item(IDOK).Click();
            WaitFor(L"the commit", [&] {
                return Git(folder, {"log", "-1", "--format=%s"}) == ToUtf8(Format(L"Round %d\n", round));
            });
        }
        ide.Start(L"/w orders.kzw");
    }
    printf("killed while Git held the index: %d\n", killedWithTheLock);
    EXPECT_NE(Git(folder, {"show", "HEAD:ws_objects/orders.kzl.src/f_describe.srf"}).find("// round"),
              std::string::npos);

    // Every object of the library opens in its painter; the data objects open inside their controls only.
    for (const LibraryEntry& entry : Library(library, LibMode::Read).Entries()) {
        const auto kind = std::ranges::find_if(
            kObjectKinds, [&](const ObjectKindInfo& row) { return ExtensionOf(entry.name) == row.compiledExtension; });
        if (kind == std::end(kObjectKinds) || kind->kind == ObjectKind::Ravelin)
            continue;
        const std::wstring name = entry.name.substr(0, entry.name.rfind(L'.'));
        ASSERT_EQ(ide.Exit(), 0u);
        ide.Start(Format(L"/w orders.kzw /p %ls /l orders.kzl /o %ls", kind->service, name.c_str()));
        ide.Sheet(name);
        // Closed, so that the next start does not open it again beside the next object.
        Press('W', {VK_CONTROL});
        WaitFor(L"the painter to close", [&] { return ide.Sheets().empty(); });
    }
    (void)workspace;
}

constexpr wchar_t kServerDatabase[] = L"kzkill";

// The salaries of the first department, raised by one each and updated in one transaction.
constexpr wchar_t kStaff[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=emp_id dbname="employee.emp_id" key=yes)
      column=(type=decimal(2) name=salary dbname="employee.salary" update=yes)
      select="select emp_id, salary from employee where dept_id = 1 order by emp_id"
      updatetable="employee"
      updatewhere=0)
column(band=detail id=1 name=emp_id x=0 width=40)
column(band=detail id=2 name=salary x=40 width=80))src";

constexpr wchar_t kRaise[] = L"long ll_row\n"
                             L"dw_1.SetTransObject(sqlca)\n"
                             L"dw_1.Retrieve()\n"
                             L"for ll_row = 1 to dw_1.RowCount()\n"
                             L"dw_1.SetItem(ll_row, \"salary\", dw_1.GetItemNumber(ll_row, \"salary\") + 1)\n"
                             L"next\n"
                             L"if dw_1.Update() = 1 then\n"
                             L"commit using sqlca;\n"
                             L"this.Title = \"Updated\"\n"
                             L"else\n"
                             L"rollback using sqlca;\n"
                             L"this.Title = \"Refused\"\n"
                             L"end if";

// On the test's database, or on the server's own while the test holds a catalog of its database.
std::vector<Row> ServerQuery(const std::wstring& sql, const wchar_t* database = kServerDatabase)
{
    static ScratchFolder folder;
    DbSession session(Backend::PostgreSQL, folder.Path(), std::wstring(L";Database=") + database);
    EXPECT_EQ(session.Connect(), 0) << session.Message();
    return session.Query(sql);
}

// In cents.
std::vector<long long> Salaries()
{
    std::vector<long long> salaries;
    for (const Row& row : ServerQuery(L"select salary from employee where dept_id = 1 order by emp_id"))
        salaries.push_back(std::llround(_wtof(row[0].c_str()) * 100));
    return salaries;
}

// The connections to the database other than those given.
int OtherConnections(const std::wstring& exceptPids)
{
    const std::vector<Row> rows =
        ServerQuery(Format(L"select count(*) from pg_stat_activity where datname = '%ls' and pid <> pg_backend_pid()"
                           L" and pid not in (%ls)",
                           kServerDatabase, exceptPids.c_str()));
    return rows.empty() ? -1 : _wtoi(rows[0][0].c_str());
}

void KillTheServerUnderAWait(const wchar_t* statementLike = L"%");

// A window of the running application raises the salaries of a department through a Ravelin control and updates
// them in one transaction. While the server holds the last of the rows for another session, the update waits there
// with the others changed; the IDE killed then, or the server's end of its connection, leaves the database with none
// of the changes, and the application says it was refused. Without the wait, all of them are there.
TEST(Soak, AnUpdateKilledInTheMiddleOfItsTransactionLeavesAllRowsOrNone)
{
    MakeServerDatabase(kServerDatabase);
    Ide ide;
    const SampleWorkspace sample(ide.Folder());
    const ObjectSource window{L"w_raise",
                              L"window",
                              At(40, 40, 400, 300) + L"boolean titlebar = true\nstring title = \"Raising\"",
                              Event(L"open", kRaise),
                              {{L"dw_1", L"ravelin", At(10, 10, 360, 240) + L"string dataobject = \"d_staff\""}}};
    sample.Write(L"d_staff.srd", kStaff);
    sample.Write(L"w_raise.srw", SourceOf(window));
    sample.Write(
        L"sample.sra",
        ApplicationSource(Event(L"open", std::wstring(L"sqlca.DBMS = \"ODBC\"\n"
                                                      L"sqlca.DBParm = \"ConnectString='DSN=KZ PostgreSQL;Database=")
                                             + kServerDatabase + L"'\"\nconnect using sqlca;\nOpen(w_raise)")));
    sample.Build();

    for (int round = 0; round < Rounds(3, 12) && !HasFailure(); ++round) {
        ReportProgress();
        const std::vector<long long> before = Salaries();
        const bool held = round % 3 != 2;
        const bool killsTheIde = round % 3 == 0;
        ScratchFolder folder;
        DbSession holder(Backend::PostgreSQL, folder.Path(), std::wstring(L";Database=") + kServerDatabase);
        ASSERT_EQ(holder.Connect(), 0) << holder.Message();
        const std::wstring holderPid = holder.Query(L"select pg_backend_pid()").at(0).at(0);
        if (held) {
            ASSERT_EQ(holder.Exec(L"begin"), 0) << holder.Message();
            EXPECT_EQ(
                holder.Query(L"select emp_id from employee where dept_id = 1 order by emp_id desc limit 1 for update")
                    .size(),
                1u);
        }
        ide.Start(sample.Arguments());
        PostMessageW(ide.Frame(), WM_COMMAND, cmd::Run, 0);
        if (held) {
            // The server tells when the update waits for the row.
            WaitFor(L"the update to wait for the held row", [&] {
                const std::vector<Row> waiting = ServerQuery(
                    Format(L"select count(*) from pg_stat_activity where datname = '%ls' and wait_event_type = 'Lock'",
                           kServerDatabase));
                return !waiting.empty() && waiting[0][0] == L"1";
            });
            if (killsTheIde) {
                ide.Kill();
                EXPECT_EQ(holder.Exec(L"rollback"), 0) << holder.Message();
                WaitFor(L"the killed IDE's connection to end", [&] { return OtherConnections(holderPid) == 0; });
            } else {
                // The user is told of the failure and the application goes on; the next round finds the server again.
                KillTheServerUnderAWait();
                AnswerDialog(L"Database Error");
                const Control refused = WaitForWindow(L"Refused");
                EXPECT_TRUE(ide.IsRunning());
                holder.Exec(L"rollback");
                refused.Post(WM_CLOSE);
                ASSERT_EQ(ide.Exit(), 0u);
            }
            EXPECT_EQ(Salaries(), before) << "none of the rows";
        } else {
            const Control raised = WaitForWindow(L"Updated");
            std::vector<long long> all = before;
            for (long long& salary : all)
                salary += 100;
            EXPECT_EQ(Salaries(), all) << "all of the rows";
            raised.Post(WM_CLOSE);
            ASSERT_EQ(ide.Exit(), 0u);
        }
    }
}

// A session of the test's own on the database, which holds a table so that the IDE's next statement on it waits at
// the server.
class TableHolder {
public:
    explicit TableHolder(const std::wstring& table)
        : m_session(Backend::PostgreSQL, m_folder.Path(), std::wstring(L";Database=") + kServerDatabase)
    {
        EXPECT_EQ(m_session.Connect(), 0) << m_session.Message();
        EXPECT_EQ(m_session.Exec(L"begin"), 0) << m_session.Message();
        EXPECT_EQ(m_session.Exec(L"lock table " + table + L" in access exclusive mode"), 0) << m_session.Message();
    }

private:
    ScratchFolder m_folder;
    DbSession m_session;
};

// The server's end of whatever connection waits for the held table (with a statement like the one given) is killed;
// the whole server in a soak, which runs alone, and it is started again. The wait is read on the server's own database,
// which a held catalog of the test's database does not stop.
void KillTheServerUnderAWait(const wchar_t* statementLike)
{
    const std::wstring waits = Format(L" from pg_stat_activity where datname = '%ls' and wait_event_type = 'Lock'"
                                      L" and query like '%ls'",
                                      kServerDatabase, statementLike);
    WaitFor(L"the IDE's statement to wait at the server", [&] {
        const std::vector<Row> waiting = ServerQuery(L"select count(*)" + waits, L"postgres");
        return !waiting.empty() && waiting[0][0] == L"1";
    });
    if (_wgetenv(L"KZ_SOAK")) {
        ASSERT_EQ(
            RunServices(L"postgres_as_owner \"$postgres_bin/pg_ctl\" -D \"$postgres_dir/data\" -m immediate -w stop"
                        L" >/dev/null; postgres_start"),
            0);
    } else {
        ServerQuery(L"select pg_terminate_backend(pid)" + waits, L"postgres");
    }
}

// The copy of the example, with the server's database as the IDE's own through the profile "server", and a query of
// the employees in its library.
void UseTheServersStaff(Ide& ide)
{
    MakeServerDatabase(kServerDatabase);
    CopyExample(ide.Folder());
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm, std::wstring(L"ConnectString='DSN=KZ PostgreSQL;Database=") + kServerDatabase + L"'");
    EXPECT_EQ(db::dts_ProfileWrite(L"server", &profile), S_OK);
    shr_ProfilePutString(L"Database", L"Profile", L"server");
    {
        Library library(ide.Folder().Path(L"orders.kzl"), LibMode::Write);
        EXPECT_EQ(library.WriteSource(L"q_staff.srq", L"select emp_id, last_name from employee order by emp_id\r\n"),
                  LibStatus::Ok);
        EXPECT_EQ(library.Commit(), LibStatus::Ok);
    }
}

// The IDE on the server's staff, in the SQL painter on the query, turned to its design, which is not saved; the sheet.
Control StartOnTheServersStaff(Ide& ide)
{
    UseTheServersStaff(ide);
    ide.Launch(L"/w orders.kzw /painter Query /library orders.kzl /open q_staff");
    AnswerDialog(L"Database Login", L"OK");
    ide.WaitForFrame();
    const Control sheet = ide.Sheet(L"q_staff");
    UseMenu("DV");
    WaitFor(L"the design", [&] { return IsWindowVisible(sheet.OfClass(L"kzsqlwk40")); });
    return sheet;
}

TEST(Soak, TheServerKilledUnderARetrieveIsReportedAndTheIdeWorksOnWhenItIsBack)
{
    Ide ide;
    const Control sheet = StartOnTheServersStaff(ide);
    SaveScreenshot(L"kill server design");
    {
        const TableHolder holder(L"employee");
        // The retrieve waits at the server, and the painter with it: the command is not waited for.
        PostMessageW(ide.Frame(), WM_COMMAND, PDV_CMD_PREVIEW, 0);
        KillTheServerUnderAWait();
    }
    // What failed is told as the lost connection it is, with the question whether to sign on again, and the painter
    // keeps its unsaved design.
    const Control asked = WaitForDialog(L"The connection to the database has been lost. Do you want to sign on again?");
    SaveScreenshot(L"kill server retrieve");
    EXPECT_TRUE(ide.IsRunning());
    EXPECT_NE(sheet.Text().find(L"q_staff *"), std::wstring::npos) << sheet.Text();
    EXPECT_TRUE(IsWindowVisible(sheet.WithText(L"employee"))) << "the design's table window";
    const std::vector<Row> staff = ServerQuery(L"select count(*) from employee");
    ASSERT_EQ(staff.size(), 1u);
    // Signed on again, the preview shows the rows.
    asked.Push(L"Yes");
    AnswerDialog(L"Database Login", L"OK");
    const Control preview = WaitForWindow(L"SQL Preview - " + staff[0][0] + L" rows");
    SaveScreenshot(L"kill server retrieve again");
    preview.Post(WM_CLOSE);
}

// A session of the test's own on the database, which holds the catalog of the columns of its tables, so that the
// IDE's next read of a table's columns waits at the server.
class CatalogHolder {
public:
    CatalogHolder() : m_session(Backend::PostgreSQL, m_folder.Path(), std::wstring(L";Database=") + kServerDatabase)
    {
        EXPECT_EQ(m_session.Connect(), 0) << m_session.Message();
        EXPECT_EQ(m_session.Exec(L"begin"), 0) << m_session.Message();
        EXPECT_EQ(m_session.Exec(L"lock table pg_catalog.pg_attribute in access exclusive mode"), 0)
            << m_session.Message();
    }

private:
    ScratchFolder m_folder;
    DbSession m_session;
};

// A table added to the design reads its columns from the server's catalog; the server killed while it does is told,
// the painter keeps its unsaved design, and once the server is back the table is added after a new sign-on.
TEST(Soak, TheServerKilledUnderACatalogReadIsReportedAndTheIdeWorksOnWhenItIsBack)
{
    Ide ide;
    const Control sheet = StartOnTheServersStaff(ide);
    PostMessageW(ide.Frame(), WM_COMMAND, PDV_CMD_SELECT_TABLES, 0);
    const Control tables = WaitForDialog(L"Select Tables");
    tables.Item(PDV_TABLES_LIST).Select(L"department");
    {
        const CatalogHolder holder;
        // The painter waits with the read: the click is not waited for.
        PostMessageW(tables.WithText(L"Open"), BM_CLICK, 0, 0);
        KillTheServerUnderAWait(L"%pg_attribute%");
    }
    // What failed is told, as the server said it, the table is not added, and the painter keeps its unsaved design.
    const Control told = WaitForDialog(L"The connection has been lost");
    SaveScreenshot(L"kill server catalog read");
    told.Push(L"OK");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(tables); });
    EXPECT_TRUE(ide.IsRunning());
    EXPECT_NE(sheet.Text().find(L"q_staff *"), std::wstring::npos) << sheet.Text();
    EXPECT_TRUE(IsWindowVisible(sheet.WithText(L"employee")));
    EXPECT_FALSE(std::ranges::any_of(sheet.Descendants(), [](const Control& window) {
        return window.Text() == L"department" && IsWindowVisible(window);
    }));

    PostMessageW(ide.Frame(), WM_COMMAND, PDV_CMD_SELECT_TABLES, 0);
    AnswerDialog(L"Do you want to sign on again?", L"Yes");
    AnswerDialog(L"Database Login", L"OK");
    const Control again = WaitForDialog(L"Select Tables");
    again.Item(PDV_TABLES_LIST).Select(L"department");
    again.Push(L"Open");
    WaitFor(L"the department's table window", [&] { return IsWindowVisible(sheet.WithText(L"department")); });
    SaveScreenshot(L"kill server catalog read again");
}

constexpr UINT kUpdateRows = form_cmd::Update;
constexpr UINT kGetEditWindow = rvm::GetEditWindow;

// The name in the first row of the running form's grid, as clicking it shows it in the cell's field.
std::wstring FirstName(const Control& grid)
{
    ClickAt(grid.ToScreen({150, 30}));
    const Control field = FromParam<HWND__>(grid.Send(kGetEditWindow));
    std::wstring shown;
    WaitFor(L"the cell's field", [&] { return IsWindowVisible(field) && !(shown = field.Text()).empty(); });
    return shown;
}

// A grid form of the staff runs from its painter, which holds an edit that is not saved. A name changed in the
// running form is updated while another session holds its row, and the server's end of the connection is killed under
// the wait: the failure is told, the database keeps the old name, the running form the new one, and once the form is
// closed the painter has its unsaved edit.
TEST(Soak, TheServerKilledUnderAnUpdateIsReportedAndTheEditsAreKept)
{
    Ide ide;
    UseTheServersStaff(ide);
    ide.Start(L"/w orders.kzw");
    UseMenu("TP");
    const Control profiles = WaitForDialog(L"Database Profiles");
    ClickAt(profiles.Item(IDC_PROFILE_LIST).ItemPoint(L"server"));
    profiles.Item(IDC_PROFILE_CONNECT).Click();
    AnswerDialog(L"Database Login", L"OK");
    WaitFor(L"the profiles to close", [&] { return !IsWindow(profiles); });

    const Control sheet = SaveGridFormOfQuery(ide, L"q_staff", L"w_staff");
    SetBandHeight(ide, sheet, 60, true);
    WaitFor(L"the unsaved edit", [&] { return sheet.Text().find(L"w_staff *") != std::wstring::npos; });

    sheet.Command(cmd::RunForm);
    const Control running = ide.RunningForm(L"Grid");
    const Control grid = running.OfClass(kRavelinControlClass);
    WaitFor(L"the running form's rows", [&] { return grid.Send(rvm::GetRowCount) > 1; });
    const std::vector<Row> first = ServerQuery(L"select emp_id, last_name from employee order by emp_id limit 1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(FirstName(grid), first[0][1]);
    Press('A', {VK_CONTROL});
    Type(L"Killed");
    Press(VK_TAB);
    {
        ScratchFolder folder;
        DbSession holder(Backend::PostgreSQL, folder.Path(), std::wstring(L";Database=") + kServerDatabase);
        ASSERT_EQ(holder.Connect(), 0) << holder.Message();
        ASSERT_EQ(holder.Exec(L"begin"), 0) << holder.Message();
        EXPECT_EQ(holder.Query(L"select emp_id from employee where emp_id = " + first[0][0] + L" for update").size(),
                  1u);
        // The update waits at the server, and the form with it: the command is not waited for.
        PostMessageW(running, WM_COMMAND, kUpdateRows, 0);
        KillTheServerUnderAWait();
        const Control told = WaitForDialog(L"Database Error");
        SaveScreenshot(L"kill server update");
        // The control's database error says what happened.
        EXPECT_NE(told.AllText().find(L"The connection to the database has been lost."), std::wstring::npos)
            << ToUtf8(told.AllText());
        told.Push(L"OK");
        holder.Exec(L"rollback");
    }
    EXPECT_TRUE(ide.IsRunning());
    EXPECT_EQ(ServerQuery(L"select last_name from employee where emp_id = " + first[0][0]),
              (std::vector<Row>{{first[0][1]}}));
    EXPECT_EQ(FirstName(grid), L"Killed");
    SaveScreenshot(L"kill server update kept");

    // The edit was never stored: closing asks, and No lets it go.
    running.Post(WM_CLOSE);
    AnswerDialog(L"never updated", L"&No");
    WaitFor(L"the form to end", [&] { return !IsWindow(running); });
    EXPECT_NE(ide.Sheet(L"w_staff").Text().find(L"w_staff *"), std::wstring::npos) << sheet.Text();
    EXPECT_NE(BandHeight(FormObject(ide.Folder().Path(L"orders.kzl"), L"w_staff@1.srd"), L"detail"), 60)
        << "saved nowhere";

    // The IDE's connection is gone: the next run asks to sign on again, and runs with the rows once it has.
    ide.Sheet(L"w_staff").Command(cmd::RunForm);
    AnswerDialog(L"The connection to the database has been lost. Do you want to sign on again?", L"Yes");
    AnswerDialog(L"Database Login", L"OK");
    const Control again = ide.RunningForm(L"Grid");
    const Control rows = again.OfClass(kRavelinControlClass);
    WaitFor(L"the rows of the form run again", [&] { return rows.Send(rvm::GetRowCount) > 1; });
    EXPECT_EQ(FirstName(rows), first[0][1]);
    SaveScreenshot(L"kill server update signed on again");
    again.Post(WM_CLOSE);
}

// A transaction of the data layer on the test's database, by the ODBC driver or by the server driver, which updates
// the rows of a ledger one by one and commits them.
class LedgerWriter {
public:
    explicit LedgerWriter(bool serverDriver) : m_serverDriver(serverDriver), m_heap(shr_HeapCreate(L"ledger"))
    {
        m_request = db::shr_DbRequestCreate(m_heap.get());
        const std::wstring source = std::wstring(L"DSN=KZ PostgreSQL;Database=") + kServerDatabase;
        if (serverDriver) {
            CopyText(m_request->dbmsName, L"QVJ");
            db::shr_DbSetText(m_request, &m_request->serverName, source.c_str());
        } else {
            CopyText(m_request->dbmsName, L"ODBC");
            db::shr_DbSetText(m_request, &m_request->dbParmText, (L"ConnectString='" + source + L"'").c_str());
        }
        m_request->autoCommit = 0;
    }
    ~LedgerWriter()
    {
        Run(db::req::Disconnect);
        db::shr_DbRequestFree(m_request);
    }
    LedgerWriter(const LedgerWriter&) = delete;
    LedgerWriter& operator=(const LedgerWriter&) = delete;

    int Run(int code)
    {
        m_request->requestCode = code;
        return db::shr_DbRequest(m_request);
    }
    int Exec(const std::wstring& sql) { return db::shr_DbExecSql(m_request, sql.c_str()); }
    std::wstring Message() const { return m_request->messageText; }
    std::wstring Pid() { return QueryOn(m_request, L"select pg_backend_pid()").at(0).at(0); }
    // The server driver's transactions are begun; the ODBC driver's record has autocommit off.
    int Begin() { return m_serverDriver ? Run(db::req::BeginTransaction) : 0; }

private:
    bool m_serverDriver;
    UniqueHeap m_heap;
    db::tagDBRequest* m_request = nullptr;
};

// What the writer's transaction answered: which step failed first, if any.
enum class Answered { Committed, StatementFailed, CommitFailed };

// The server killed (in a soak the whole server, started again; else the server's end of the writer's connection)
// under a ledger's update in one transaction: while one update waits for a row another session holds, between the
// updates and the commit, or at a random moment among the updates and the commit. Afterwards the ledger holds all of
// the old rows or all of the new, never part of each; a commit that answered success has all the new rows, a
// statement that failed leaves all the old, on both drivers.
TEST(Soak, TheServerKilledUnderAnUpdateOrACommitLeavesTheOldRowsOrTheNewNeverHalf)
{
    MakeServerDatabase(kServerDatabase);
    constexpr int kRows = 120;
    ServerQuery(L"drop table if exists ledger");
    ServerQuery(Format(L"create table ledger (id integer primary key, amount integer not null)"));
    ServerQuery(Format(L"insert into ledger select g, 0 from generate_series(1, %d) g", kRows));
    std::mt19937 random(52);
    const bool soak = _wgetenv(L"KZ_SOAK") != nullptr;
    for (int round = 0; round < Rounds(6, 60) && !HasFailure(); ++round) {
        ReportProgress();
        const bool serverDriver = round % 2 == 1;
        const int kind = (round / 2) % 3; // 0 under a waiting update, 1 before the commit, 2 at random
        SCOPED_TRACE(Format(L"round %d, %s, kill %s", round, serverDriver ? L"server driver" : L"ODBC driver",
                            kind == 0   ? L"under a waiting update"
                            : kind == 1 ? L"between the updates and the commit"
                                        : L"at a random moment"));
        const std::vector<Row> before = ServerQuery(L"select min(amount), max(amount) from ledger");
        ASSERT_EQ(before.size(), 1u);
        ASSERT_EQ(before[0][0], before[0][1]) << "the ledger is whole before the round";
        const int old = _wtoi(before[0][0].c_str());

        LedgerWriter writer(serverDriver);
        ASSERT_EQ(writer.Run(db::req::Connect), 0) << writer.Message();
        const std::wstring pid = writer.Pid();
        const auto kill = [&] {
            if (soak) {
                EXPECT_EQ(
                    RunServices(L"postgres_as_owner \"$postgres_bin/pg_ctl\" -D \"$postgres_dir/data\" -m immediate"
                                L" -w stop >/dev/null; postgres_start"),
                    0);
            } else {
                ServerQuery(L"select pg_terminate_backend(" + pid + L")", L"postgres");
            }
        };
        // Declared first, so that a failure ends the holder's session, which the writer may wait for, before it
        // waits for the writer.
        std::jthread work;
        ScratchFolder holderFolder;
        std::unique_ptr<DbSession> holder;
        if (kind == 0) {
            holder = std::make_unique<DbSession>(Backend::PostgreSQL, holderFolder.Path(),
                                                 std::wstring(L";Database=") + kServerDatabase);
            ASSERT_EQ(holder->Connect(), 0) << holder->Message();
            ASSERT_EQ(holder->Exec(L"begin"), 0) << holder->Message();
            EXPECT_EQ(holder->Query(Format(L"select id from ledger where id = %d for update", kRows)).size(), 1u);
        }
        Answered answered = Answered::Committed;
        std::wstring said;
        work = std::jthread([&] {
            if (writer.Begin() != 0) {
                answered = Answered::StatementFailed;
                return;
            }
            for (int id = 1; id <= kRows; ++id) {
                if (writer.Exec(Format(L"update ledger set amount = %d where id = %d", old + 1, id)) != 0) {
                    answered = Answered::StatementFailed;
                    said = writer.Message();
                    return;
                }
            }
            if (kind == 1)
                kill();
            if (writer.Run(db::req::Commit) != 0) {
                answered = Answered::CommitFailed;
                said = writer.Message();
            }
        });
        if (kind == 0) {
            KillTheServerUnderAWait(L"%update ledger%");
            holder.reset();
        } else if (kind == 2) {
            Sleep(std::uniform_int_distribution<DWORD>(0, 400)(random));
            kill();
        }
        work.join();

        WaitFor(L"the server to take connections", [] { return !ServerQuery(L"select 1").empty(); });
        const std::vector<Row> after = ServerQuery(Format(L"select count(*) from ledger where amount = %d", old + 1));
        ASSERT_EQ(after.size(), 1u);
        const int changed = _wtoi(after[0][0].c_str());
        EXPECT_TRUE(changed == 0 || changed == kRows) << changed << " of " << kRows << " rows changed";
        if (answered == Answered::Committed) {
            EXPECT_EQ(changed, kRows) << "a commit that answered success stored every row";
        } else if (answered == Answered::StatementFailed) {
            EXPECT_EQ(changed, 0) << "a transaction whose statement failed stored none: " << said;
        } else {
            EXPECT_NE(said.find(L"were not stored"), std::wstring::npos) << said;
        }
        if (kind != 2) {
            EXPECT_NE(answered, Answered::Committed) << "killed before its commit";
        }
    }
}

// The server stopped and started (in a soak; else the server's end of the script's connection ended) under a running
// application's script on both drivers, whose SELECT INTO reads the table's count: its next statement fails and says
// that the connection was lost, the next still does, `disconnect using` and `connect using` on the same transaction
// connect again once the server is back, and the script reads the count again.
TEST(Soak, AScriptConnectsAgainOnceTheServerIsBackAfterItsConnectionWasLost)
{
    MakeServerDatabase(kServerDatabase);
    ServerQuery(L"drop table if exists restart_rows");
    ServerQuery(L"create table restart_rows (id integer)");
    ServerQuery(L"insert into restart_rows values (1), (2), (3)");
    const std::wstring source = std::wstring(L"DSN=KZ PostgreSQL;Database=") + kServerDatabase;
    const std::wstring reading =
        Format(L" from pg_stat_activity where datname = '%ls' and query like '%%restart_rows%%'", kServerDatabase);
    for (const bool serverDriver : {false, true}) {
        SCOPED_TRACE(serverDriver ? "server driver" : "ODBC driver");
        const std::wstring transaction =
            serverDriver ? L"sqlca.DBMS = \"QVJ\"\nsqlca.ServerName = \"" + source + L"\"\n"
                         : L"sqlca.DBMS = \"ODBC\"\nsqlca.DBParm = \"ConnectString='" + source + L"'\"\n";
        std::jthread restart([&] {
            std::wstring pid;
            try {
                WaitFor(L"the script's first read", [&] {
                    const std::vector<Row> found = ServerQuery(L"select pid" + reading, L"postgres");
                    return !found.empty() && !(pid = found[0][0]).empty();
                });
            } catch (const std::exception& failure) {
                ADD_FAILURE() << failure.what();
                return;
            }
            if (_wgetenv(L"KZ_SOAK"))
                EXPECT_EQ(
                    RunServices(L"postgres_as_owner \"$postgres_bin/pg_ctl\" -D \"$postgres_dir/data\" -m immediate"
                                L" -w stop >/dev/null; postgres_start"),
                    0);
            else
                ServerQuery(L"select pg_terminate_backend(" + pid + L")", L"postgres");
        });
        const ScriptSession session;
        EXPECT_EQ(session.Evaluate(LR"(long ll_n, ll_i
string ls_result
)" + transaction + LR"(sqlca.AutoCommit = false
connect using sqlca;
if sqlca.SQLCode <> 0 then return "not connected: " + sqlca.SQLErrText
ll_n = -1
select count(*) into :ll_n from restart_rows;
ls_result = String(ll_n) + "|"
for ll_i = 1 to 1200
	select count(*) into :ll_n from restart_rows;
	if sqlca.SQLCode <> 0 then exit
	Sleep(25)
next
ls_result += String(sqlca.SQLCode) + " " + Left(sqlca.SQLErrText, 45) + "|"
select count(*) into :ll_n from restart_rows;
ls_result += String(sqlca.SQLCode) + "|"
for ll_i = 1 to 600
	disconnect using sqlca;
	connect using sqlca;
	if sqlca.SQLCode = 0 then exit
	Sleep(100)
next
ls_result += String(sqlca.SQLCode) + "|"
ll_n = -1
select count(*) into :ll_n from restart_rows;
ls_result += String(sqlca.SQLCode) + " " + String(ll_n)
disconnect using sqlca;
return ls_result)",
                                   L"", LR"(subroutine Sleep (ulong milliseconds) library "kernel32.dll")"),
                  L"3|-1 The connection to the database has been lost.|-1|0|0 3");
    }
    ServerQuery(L"drop table restart_rows");
}

// Whether a document is being written: a file beside it that a save writes first, or the document itself shorter
// than any whole one.
bool IsBeingWritten(const ScratchFolder& folder, const std::wstring& name, const std::set<uint64_t>& wholeSizes)
{
    for (const FolderItem& item : ListFolder(folder.Path())) {
        if (item.name == name ? !wholeSizes.contains(item.size)
                              : item.name.starts_with(name) && IsBeingSaved(item.name))
            return true;
    }
    return false;
}

// A rich text document is saved as text and as rich text, with one of two contents in turn, until the process is
// killed at a change in its folder: each file then holds one of the contents, whole.
TEST(Soak, ARichTextDocumentKilledWhileItSavesHoldsOneOfItsContentsWhole)
{
    const ScratchFolder folder;
    std::mt19937 random(23);
    for (int round = Rounds(6, 200); round > 0 && !HasFailure(); --round) {
        ReportProgress();
        const UniqueHandle saver = StartProgram(L"endless_saver.exe richtext", folder.Path());
        WaitFor(L"both documents", [&] { return FileExists(folder.Path(L"letter.rtf")); });
        // The moment of the kill: while one of the documents is being written.
        const std::wstring document = random() % 2 ? L"letter.txt" : L"letter.rtf";
        const std::wstring extension = ExtensionOf(document);
        const std::set<uint64_t> whole = {folder.Read(L"a" + extension).size(), folder.Read(L"b" + extension).size()};
        const DWORD begun = GetTickCount();
        while (!IsBeingWritten(folder, document, whole) && GetTickCount() - begun < 20000) {}
        EXPECT_EQ(WaitForSingleObject(saver.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        TerminateProcess(saver.get(), EXIT_FAILURE);
        WaitForSingleObject(saver.get(), INFINITE);

        for (const wchar_t* extension : {L".txt", L".rtf"}) {
            const std::string saved = folder.Read(std::wstring(L"letter") + extension);
            EXPECT_TRUE(saved == folder.Read(std::wstring(L"a") + extension)
                        || saved == folder.Read(std::wstring(L"b") + extension))
                << extension << " holds " << saved.size() << " bytes";
        }
    }
}

} // namespace
} // namespace kz::test
