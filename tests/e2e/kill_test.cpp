#include "kz/database/signon.h"
#include "kz/runtime/commands.h"
#include "kz/shared/profile.h"
#include "platform/shared/libfile/format.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/e2e/example_workspace.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"

#include <commctrl.h>

#include <map>
#include <random>
#include <set>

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

TEST(Soak, KillsDuringSavesLoseNothing)
{
    Ide ide;
    const ScratchFolder& folder = ide.Folder();
    const std::wstring workspace = CopyExample(folder);
    const std::wstring library = folder.Path(L"orders.kzl");

    std::mt19937 random(17);
    for (int round = Rounds(6, 200); round > 0 && !HasFailure(); --round) {
        ReportProgress();
        const std::wstring before = SavedMark(library);
        const UniqueHandle saver = StartProgram(L"endless_saver.exe", folder.Path());
        WaitFor(L"a save", [&] { return SavedMark(library) != before; });
        // The moment of the kill.
        Sleep(random() % 100);
        EXPECT_EQ(WaitForSingleObject(saver.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        TerminateProcess(saver.get(), EXIT_FAILURE);
        WaitForSingleObject(saver.get(), INFINITE);

        EXPECT_NE(SavedMark(library), before);
        EXPECT_EQ(OpenKeyFile(folder.Path(L"orders.kzt")).Text(L"appname"), L"orders");
        EXPECT_EQ(OpenKeyFile(workspace).Open(L"Targets").Text(L"0"), L"orders.kzt");
    }

    ide.Start(L"/w orders.kzw /p window /l orders.kzl /o w_orders");
    ide.Sheet(L"w_orders");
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
KillPoint KillAtCommit(Ide& ide, const std::wstring& library, uint64_t target, bool inside,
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
    while (GetTickCount() - begun < 60000 && ide.IsRunning()) {
        point.commits = watch.Generation() - before;
        if (point.commits < target + (inside ? 0 : 1))
            continue;
        if (!watch.Take()) {
            if (!inside)
                continue;
            point.inACommit = true;
            ide.Kill();
            return point;
        }
        point.commits = watch.Generation() - before;
        // Taken before the commit that is to be cut began: it waits for the lock to be given.
        if (inside && point.commits == target) {
            watch.Give();
            continue;
        }
        ide.Kill();
        watch.Give();
        return point;
    }
    ADD_FAILURE() << "the IDE made " << point.commits << " commits and no more";
    return point;
}

void PrintKillPoints(const std::map<std::wstring, int>& points)
{
    for (const auto& [where, count] : points)
        printf("%ls: %d\n", where.c_str(), count);
}

constexpr CommandId kNewForm = 1030;
constexpr CommandId kSaveForm = 2318;
constexpr CommandId kDetailHeight = 40104;
constexpr int kQuery = 4142;
constexpr int kGridStyle = 4152;
constexpr int kBandHeight = 7359;

// The IDE in its reporting variant, on a copy of the example and of the sample database, signed on through a
// profile that holds its password.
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
    ide.Launch(L"-reporting "
               + (arguments.empty() ? L"" : L"/library \"" + folder.Path(L"orders.kzl") + L"\" " + arguments));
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

// The height of the rows that a data object's text gives, or -1.
int RowHeight(const std::wstring& source)
{
    const size_t at = source.find(L"detail(height=");
    return at == std::wstring::npos ? -1 : _wtoi(source.c_str() + at + 14);
}

// A grid form of the departments, saved as w_kill beside its data object w_kill@1.
Control MakeForm(Ide& ide)
{
    ide.Command(kNewForm);
    const Control dialog = WaitForDialog(L"New Form");
    dialog.Item(kGridStyle).Click();
    dialog.Item(kQuery).Click();
    dialog.Push(L"OK");
    const Control select = WaitForDialog(L"Select");
    select.OfClass(WC_LISTVIEWW).Select(L"q_depts");
    select.Push(L"OK");
    const Control sheet = ide.Sheet(L"Form");
    sheet.Command(kSaveForm);
    PainterDriver::AnswerSaveDialog(L"w_kill");
    WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_kill") != std::wstring::npos; });
    return sheet;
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
        const int before = RowHeight(FormObject(library, L"w_kill@1.srd"));
        const int after = 30 + round;
        ide.Command(kDetailHeight);
        const Control height = WaitForDialog(L"Set Detail Height");
        height.Item(kBandHeight).SetText(std::to_wstring(after));
        height.Push(L"OK");
        ide.Settle();
        // The first commit stores the data objects, the second the window.
        const KillPoint point = KillAtCommit(ide, library, round % 2, (round / 2) % 2 != 0,
                                             [&] { PostMessageW(sheet, WM_COMMAND, kSaveForm, 0); });
        const std::wstring where = Format(L"killed %ls commit %llu", point.inACommit ? L"in" : L"after",
                                          point.commits + (point.inACommit ? 1 : 0));
        ++points[where];
        EXPECT_EQ(shr_LibCheck(library.c_str()), LibStatus::Ok) << where;
        const int source = RowHeight(FormObject(library, L"w_kill@1.srd"));
        EXPECT_TRUE(source == before || source == after) << where << ": " << source;
        EXPECT_EQ(RowHeight(FormObject(library, L"w_kill@1.rvo")), source) << where;
        EXPECT_NE(FormObject(library, L"w_kill.srw").find(L"DataObject = \"w_kill@1\""), std::wstring::npos) << where;
        EXPECT_TRUE(Library(library, LibMode::Read).Has(L"w_kill.win")) << where;
        StartReporting(ide, L"/painter Form /open w_kill");
        sheet = ide.Sheet(L"w_kill");
    }
    PrintKillPoints(points);
}

// The IDE on the copy of the example, signed on to the copy of the sample database, with a query open in the SQL
// painter as its text.
Control OpenQuery(Ide& ide, const std::wstring& query)
{
    StartReporting(ide, L"", false);
    ide.Launch(L"/w orders.kzw /painter Query /library orders.kzl /open " + query);
    AnswerDialog(L"Do you want to sign on again?", L"Yes");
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
        EXPECT_EQ(shr_LibCheck(library.c_str()), LibStatus::Ok) << where;
        const std::wstring after = FormObject(library, L"q_depts.srq");
        EXPECT_TRUE(after == before || after.find(added) != std::wstring::npos) << where << ": " << after;
        EXPECT_TRUE(after.starts_with(L"select dept_id, dept_name from department")) << where << ": " << after;
    }
    PrintKillPoints(points);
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
