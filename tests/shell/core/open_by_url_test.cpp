// The painter libraries that the shell's route hands an entry to, each asked for an object by its URL as a link or the
// system tree asks: the entry record that carried the request is freed once, whether a painter shows the object, the
// sheet that shows it already answers, the library opens nothing and says why, or the object or its library is
// missing.

#include "kz/runtime/commands.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "support/encoding.h"
#include "support/text.h"
#include "tests/harness/db_session.h"
#include "tests/harness/ide.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/screenshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace kz::test {
namespace {

constexpr WPARAM kWithoutAsking = 1;

class OpenByUrl : public testing::Test {
protected:
    static inline std::optional<SampleWorkspace> s_workspace;
    static inline std::optional<DbSession> s_session;

    void SetUp() override
    {
        if (!s_session) {
            s_session.emplace(Backend::SQLite, ide.Folder().Path());
            ASSERT_EQ(s_session->Connect(), 0) << std::string(s_session->Message().begin(), s_session->Message().end());
        }
        // The SQL and form painters work on the development connection, which the frame and the target share.
        WaitFor(L"the workspace", [&] {
            bool open = false;
            ide.Run([&](tagThis*) { open = KZ_GetKzThis()->session && KZ_GetKzThis()->appRecord; });
            return open;
        });
        ide.Run([](tagThis* frame) { frame->transaction = KZ_GetKzThis()->transaction = s_session->Request(); });
    }

    void CloseSheets()
    {
        for (const Control& sheet : ide.Sheets())
            sheet.Post(WM_CLOSE, kWithoutAsking);
        EXPECT_BECOMES(ide.Sheets().size(), 0u);
        ide.Settle();
    }

    size_t EntryHeapBlocks()
    {
        size_t count = 0;
        ide.Run([&](tagThis*) { count = shr_HeapBlockCount(KZ_GetKzThis()->heap); });
        return count;
    }

    HostedIde& ide = HostedIde::Shared([](HostedIde& starting) {
        s_workspace.emplace(starting.Folder());
        s_workspace->Write(L"w_main.srw", WindowSource(L"w_main"));
        s_workspace->Write(L"q_round.srq", L"select department.dept_name from department");
        s_workspace->Build();
        return s_workspace->Arguments();
    });
};

// A dialog that an open shows, by a part of its text, and the button that answers it.
struct Answer {
    const wchar_t* text;
    const wchar_t* button = L"OK";
};

struct Request {
    const char* what;
    std::function<void(tagThis*)> ask;
    std::vector<Answer> answers;
    // The sheets that two opens leave: a new object has a sheet each time, an open one is shown by its sheet.
    size_t sheetsOfTwo;
};

// A link tells its caller whether it opened something; a painter that says why it shows nothing, and closes, has
// opened nothing.
std::function<void(tagThis*)> ByUrl(const std::wstring& url, HRESULT result = S_OK)
{
    return [=](tagThis* context) { EXPECT_EQ(KZ_Hyperlink(context, url.c_str()), result) << ToUtf8(url); };
}

// The plug-out server's open answers the window that it opened, and fails when none stays open.
std::function<void(tagThis*)> ByOpenWindow(const std::wstring& url, bool opens)
{
    return [=](tagThis* context) {
        HWND window = nullptr;
        EXPECT_EQ(KZ_OpenWindow(context, url.c_str(), &window), opens ? S_OK : E_FAIL) << ToUtf8(url);
        EXPECT_EQ(window && IsWindow(window), opens) << ToUtf8(url);
    };
}

// The IDE has no service name for the form painter: its New Form command, and a form of the workspace, hand the shell
// an entry. The answer is the sheet that stays open, or none.
std::function<void(tagThis*)> ByCommand(CommandId command, EntryAction action, const std::wstring& library,
                                        const wchar_t* name, bool opens)
{
    return [=](tagThis* context) {
        const HWND sheet =
            KZ_SysPainterCmd(context, command, 0, KZ_EntryCreate(context, command, action, library.c_str(), name));
        EXPECT_EQ(sheet && IsWindow(sheet), opens) << ToUtf8(name);
    };
}

TEST_F(OpenByUrl, NoRequestLeavesItsEntryRecordBehind)
{
    const std::wstring library = s_workspace->LibraryPath();
    const std::wstring missing = ide.Folder().Path() + L"\\missing.kzl";
    const std::wstring file = ide.Folder().Write(L"notes.txt", "notes");
    const Request requests[] = {
        {"new form", ByCommand(cmd::FormPainter, EntryAction::New, L"", L"", false), {{L"New Form", L"Cancel"}}, 0},
        {"form", ByCommand(cmd::FormPainter, EntryAction::Open, library, L"w_main", true), {}, 1},
        {"form of no library",
         ByCommand(cmd::FormPainter, EntryAction::Open, missing, L"w_main", false),
         {{L"does not exist"}},
         0},
        {"form of no object",
         ByCommand(cmd::FormPainter, EntryAction::Open, library, L"w_none", false),
         {{L"is not in the library"}},
         0},
        {"new query", ByUrl(L"query://?action=new"), {{L"Select Table", L"Cancel"}}, 2},
        {"query", ByUrl(L"query://" + library + L"?entry=q_round&action=open"), {}, 1},
        {"query of no library",
         ByUrl(L"query://" + missing + L"?entry=q_round&action=open", E_FAIL),
         {{L"does not exist"}},
         0},
        {"query of no object",
         ByUrl(L"query://" + library + L"?entry=q_none&action=open", E_FAIL),
         {{L"Could not open entry q_none"}},
         0},
        {"new statement", ByUrl(L"sql://?action=new"), {{L"Select Table", L"Cancel"}}, 2},
        {"Ravelin object",
         ByUrl(L"ravelin://" + library + L"?entry=d_round&action=open", E_FAIL),
         {{L"is a Ravelin object"}},
         0},
        {"library", ByUrl(L"library://" + library), {{L"Library Painter is not installed"}}, 0},
        {"system tree", ByUrl(L"systemtree://" + library), {{L"Library Painter is not installed"}}, 0},
        {"file", ByUrl(L"fileedit://" + file + L"?action=dosfile"), {}, 1},
        // A file that cannot be read is said so, and leaves no editor.
        {"no file",
         ByUrl(L"fileedit://" + ide.Folder().Path() + L"\\none.txt?action=dosfile", E_FAIL),
         {{L"Cannot open file"}},
         0},
        {"window of no file",
         ByOpenWindow(L"fileedit://" + ide.Folder().Path() + L"\\none.txt?action=dosfile", false),
         {{L"Cannot open file"}},
         0},
    };
    const auto open = [&](const Request& request, int times) {
        for (int time = 0; time < times; time++) {
            ide.Begin(request.ask);
            for (const Answer& answer : request.answers)
                AnswerDialog(answer.text, answer.button);
            ide.Settle();
        }
        EXPECT_BECOMES(ide.Sheets().size(), times == 1 ? std::min<size_t>(request.sheetsOfTwo, 1) : request.sheetsOfTwo)
            << request.what;
        CloseSheets();
    };
    // The first round leaves what the libraries keep for the rest of the process.
    for (const Request& request : requests)
        open(request, 1);
    for (const Request& request : requests) {
        const size_t before = EntryHeapBlocks();
        open(request, 2);
        EXPECT_EQ(EntryHeapBlocks(), before) << request.what;
    }
}

// An entry that names an object without its library is an object of the target's default library, in the file editor
// too.
TEST_F(OpenByUrl, AnEntryWithoutALibraryTakesTheTargetsDefaultLibrary)
{
    const std::wstring library = s_workspace->LibraryPath();
    ide.Run([&](tagThis*) {
        tagThis* target = KZ_GetKzThis();
        KZ_SysPainterCmd(target, cmd::FileEditor, 0,
                         KZ_EntryCreate(target, cmd::FileEditor, EntryAction::Open, L"", L"notes"));
        ASSERT_NE(target->lastEntry, nullptr);
        EXPECT_TRUE(EqualsNoCase(target->lastEntry->library, library)) << ToUtf8(target->lastEntry->library);
        EXPECT_STREQ(target->lastEntry->name, L"notes");
    });
    CloseSheets();
}

// A link that opens nothing fails, and where nothing else would say why, the link does: without a workspace, and for
// an address that no program is set up to open. A program that cannot be started beeps.
TEST_F(OpenByUrl, ALinkThatOpensNothingFailsAndSaysWhy)
{
    HRESULT result = S_OK;
    ide.Run([&](tagThis* context) { result = KZ_Hyperlink(context, L"execute://?path=C:\\none\\none.exe"); });
    EXPECT_EQ(result, E_FAIL) << "no such program";

    // The disposable prefix forgets the scheme's program.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, L"ftp"), ERROR_SUCCESS);
    ide.Begin([&](tagThis* context) { result = KZ_Hyperlink(context, L"ftp://files.invalid/notes.txt"); });
    AnswerDialog(L"No program is set up to open \"ftp://files.invalid/notes.txt\".");
    ide.Settle();
    EXPECT_EQ(result, E_FAIL) << "no program for the address";

    BOOL closed = FALSE;
    ide.Run([&](tagThis*) { closed = KZ_CloseWorkspace_SrcCtrl(KZ_GetKzThis()); });
    ASSERT_TRUE(closed);
    ide.Begin([&](tagThis* context) { result = KZ_Hyperlink(context, L"query://?action=new"); });
    WaitForDialog(L"An open workspace is required to open this object.");
    SaveScreenshot(L"link without a workspace");
    AnswerDialog(L"An open workspace is required to open this object.");
    ide.Settle();
    EXPECT_EQ(result, E_FAIL) << "no workspace";
    EXPECT_EQ(ide.Sheets().size(), 0u);
    BOOL opened = FALSE;
    ide.Run(
        [&](tagThis*) { opened = KZ_OpenWorkspace_SrcCtrl(KZ_GetKzThis(), ide.Folder().Path(L"sample.kzw").c_str()); });
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace kz::test
