// Painters opened as sheets of the host's document windows, their commands, and the hooks on the host's thread.

#include "kz/painters/commands.h"
#include "kz/runtime/commands.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"
#include "platform/library/dialog_ids.h"
#include "plugout/plugout_object.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/values/resources.h"
#include "sqlpainter/views/resources.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/services.h"
#include "support/text.h"
#include "tests/harness/control.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/sample_workspace.h"
#include "tests/plugout/plugout_fixture.h"

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <thread>

namespace kz::test {
namespace {

class Sheets : public PlugOutHost {
protected:
    // The host's current target is the sample application.
    void SetUp() override
    {
        PlugOutHost::SetUp();
        m_shell->libraries->currentTarget = m_folder.Path(L"sample.kzt");
        m_shell->libraries->applicationName = L"sample";
        m_shell->libraries->applicationLibrary = m_sample.LibraryPath();
    }

    ComPtr<IKZVSX_SheetWindow> Open(const wchar_t* url)
    {
        ComPtr<IKZVSX_SheetWindow> sheet;
        BSTR text = SysAllocString(url);
        m_opened = m_server->OpenWindow(Handle(m_document), text, sheet.GetAddressOf());
        SysFreeString(text);
        return sheet;
    }
    static RECT WindowRect(HWND window)
    {
        RECT area{};
        GetWindowRect(window, &area);
        return area;
    }
    static void PumpFor(DWORD milliseconds)
    {
        const DWORD end = GetTickCount() + milliseconds;
        while (GetTickCount() < end) {
            Pump();
            Sleep(20);
        }
    }
    // Runs what opens a modal window on this thread while another thread answers it.
    static void Answered(const std::function<void()>& answer, const std::function<void()>& run)
    {
        std::atomic<bool> done = false;
        std::thread answering([&] {
            answer();
            done = true;
        });
        run();
        while (!done) {
            Pump();
            Sleep(10);
        }
        answering.join();
    }
    static HWND WindowOf(IKZVSX_SheetWindow* sheet)
    {
        int window = 0;
        sheet->get_Window(&window);
        return reinterpret_cast<HWND>(static_cast<INT_PTR>(window));
    }

    // A new query on a copy of the sample database, shown in the host's document window.
    void OpenConnectedQuery(ComPtr<IKZVSX_SheetWindow>& sheet, HWND& window)
    {
        UseProfile(SampleDatabaseCopy(m_folder));
        Connect();
        int connection = 0;
        ASSERT_EQ(m_server->GetDBConnection(&connection), S_OK);
        ASSERT_NE(connection, 0);
        sheet = Open(L"query://?action=new");
        ASSERT_EQ(m_opened, S_OK);
        ShowInDocument(sheet, window);
    }

    // A connected query sheet shown in the host's document window, and the shell context its painters run in.
    void OpenConnectedQueryContext(ComPtr<IKZVSX_SheetWindow>& sheet, HWND& window, tagThis*& context)
    {
        OpenConnectedQuery(sheet, window);
        if (HasFatalFailure())
            return;
        SendMessageW(window, msg::HostGetContext, 0, reinterpret_cast<LPARAM>(&context));
        ASSERT_NE(context, nullptr);
    }

    // The sheet placed in the host's document window, which lends it its services, and shown.
    void ShowInDocument(const ComPtr<IKZVSX_SheetWindow>& sheet, HWND& window)
    {
        ASSERT_TRUE(sheet);
        window = WindowOf(sheet.Get());
        ASSERT_EQ(sheet->Attach(Handle(m_document)), S_OK);
        ASSERT_EQ(sheet->put_VSWindow(m_window.Get()), S_OK);
        ShowWindow(window, SW_SHOW);
        PumpFor(500);
    }

    HRESULT m_opened = E_FAIL;
    ScratchFolder m_folder;
    SampleWorkspace m_sample{m_folder};
};

// A database URL is opened in the main session; whether or not it opens, the host's window is the frame only during
// the call, and the hidden frame is both frame and main window afterwards.
// What the server told the host about its last failure.
std::wstring ErrorText()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.GetAddressOf()) != S_OK || !info)
        return {};
    embedding::Bstr description;
    info->GetDescription(description.Out());
    return embedding::Text(description.Get());
}

TEST_F(Sheets, ADatabaseUrlHasTheHostsWindowOnlyDuringTheCall)
{
    Connect();
    tagThis* context = KZ_GetKzThis();
    ASSERT_NE(context, nullptr);
    const HWND frame = context->hwndFrame;
    ASSERT_TRUE(IsWindow(frame));
    context->hwndActiveSheet = nullptr;
    const auto sheet = Open(L"database://");
    EXPECT_EQ(context->hwndFrame, frame);
    EXPECT_EQ(context->hwndActiveSheet, frame);
    // The database painter is not part of this product: the host learns so.
    EXPECT_EQ(m_opened, E_FAIL);
    EXPECT_FALSE(sheet);
    EXPECT_EQ(ErrorText(), L"Cannot open database://: the database painter is not installed.");
}

TEST_F(Sheets, ANewWindowOpensInTheHostsDocumentWindowAndAnswersItsCommands)
{
    Connect();
    const auto sheet = Open(L"window://?action=new");
    ASSERT_EQ(m_opened, S_OK);
    ASSERT_TRUE(sheet);
    const HWND window = WindowOf(sheet.Get());
    ASSERT_TRUE(IsWindow(window));
    ASSERT_EQ(sheet->Attach(Handle(m_document)), S_OK);
    EXPECT_EQ(GetParent(window), m_document);
    ASSERT_EQ(sheet->put_VSWindow(m_window.Get()), S_OK);
    ASSERT_EQ(sheet->Size(500, 300), S_OK);
    EXPECT_EQ(sheet->Size(0, 0), S_OK);
    const RECT area = WindowRect(window);
    EXPECT_EQ(area.right - area.left, 500) << "a size of nothing changes nothing";
    ShowWindow(window, SW_SHOW);
    PumpFor(1000);
    // The painter is there and painted: its views fill the sheet.
    ASSERT_TRUE(IsWindow(window)) << "the painter gave up";
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetWindow(window, GW_CHILD), nullptr);

    // The sheet's status text goes to the host's document window.
    tagThis* sheetContext = nullptr;
    SendMessageW(window, msg::HostGetContext, 0, reinterpret_cast<LPARAM>(&sheetContext));
    ASSERT_NE(sheetContext, nullptr);
    m_window->statusText.clear();
    EXPECT_EQ(_KZ_HelpSetMicro(sheetContext, nullptr, 0, micro::Plain), S_OK);
    EXPECT_EQ(m_window->statusText, L"Ready");

    // So does the caret's place in a script, counted from 0.
    HWND editor = nullptr;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (_wcsicmp(name, L"wedit") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&editor));
    ASSERT_NE(editor, nullptr) << "the window's script view";
    SetFocus(editor);
    for (const wchar_t typed : std::wstring(L"abcd"))
        SendMessageW(editor, WM_CHAR, typed, 0);
    PumpFor(200);
    EXPECT_EQ(std::pair(m_window->line, m_window->column), std::pair(0, 4));

    embedding::Bstr title;
    EXPECT_EQ(sheet->get_Title(title.Out()), S_OK);
    EXPECT_NE(embedding::Text(title.Get()).find(L"Untitled"), std::wstring::npos);

    // A path of menu texts and an identifier that the menu lacks give no command, and S_OK.
    ComPtr<IKZVSX_Command> missing;
    const embedding::Bstr path(L"no.such.item");
    EXPECT_EQ(sheet->GetCommand(path.Get(), 0, missing.GetAddressOf()), S_OK);
    EXPECT_FALSE(missing);
    const HMENU menu = KZ_GetSheetMenu(window);
    ASSERT_NE(menu, nullptr);
    wchar_t first[100] = {};
    GetMenuStringW(menu, 0, first, 100, MF_BYPOSITION);
    ComPtr<IKZVSX_Command> top;
    const embedding::Bstr topPath(first);
    ASSERT_EQ(sheet->GetCommand(topPath.Get(), 0, top.GetAddressOf()), S_OK);
    ASSERT_TRUE(top) << first;
    LONG enabled = -1;
    EXPECT_EQ(top->get_Enabled(&enabled), S_OK);

    LONG saved = -1;
    EXPECT_EQ(sheet->Save(nullptr, nullptr, &saved), S_OK);
    EXPECT_EQ(saved, 0) << "nothing was saved";
    embedding::Bstr current;
    EXPECT_EQ(sheet->get_CurrentObject(current.Out()), S_OK);
    EXPECT_EQ(embedding::Text(current.Get()).find(L'?') != std::wstring::npos, true);
    // The host reads and sets the painter's modified flag, and may close a sheet whose changes are dropped.
    LONG dirty = -1;
    ASSERT_EQ(sheet->put_IsDirty(TRUE), S_OK);
    EXPECT_EQ(sheet->get_IsDirty(&dirty), S_OK);
    EXPECT_EQ(dirty, 1);
    ASSERT_EQ(sheet->put_IsDirty(FALSE), S_OK);
    LONG goOn = 0;
    EXPECT_EQ(sheet->CheckSave(&goOn), S_OK);
    EXPECT_EQ(goOn, 1) << "nothing to save";
    ASSERT_EQ(sheet->put_IsDirty(TRUE), S_OK);
    goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
    EXPECT_EQ(goOn, 1) << "the changes may be dropped";
    ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);
}

// The host's document window stays known to the painter when the host lets go of the sheet object; only a null
// window takes it away.
TEST_F(Sheets, TheHostWindowOutlivesTheSheetObject)
{
    Connect();
    auto sheet = Open(L"window://?action=new");
    ASSERT_TRUE(sheet);
    const HWND window = WindowOf(sheet.Get());
    ASSERT_EQ(sheet->Attach(Handle(m_document)), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(m_window.Get()), S_OK);
    tagThis* sheetContext = nullptr;
    SendMessageW(window, msg::HostGetContext, 0, reinterpret_cast<LPARAM>(&sheetContext));
    ASSERT_NE(sheetContext, nullptr);
    sheet.Reset();
    m_window->statusText.clear();
    EXPECT_EQ(_KZ_HelpSetMicro(sheetContext, nullptr, 0, micro::Plain), S_OK);
    EXPECT_EQ(m_window->statusText, L"Ready");
    DestroyWindow(window);
}

// A query sheet tells the host's document window once the query has changed, and not before.
TEST_F(Sheets, AChangedQueryMarksTheHostsDocumentChanged)
{
    ComPtr<IKZVSX_SheetWindow> sheet;
    HWND window = nullptr;
    OpenConnectedQuery(sheet, window);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(IsWindow(window)) << "the painter gave up";
    m_window->dirty = 0;
    ASSERT_EQ(sheet->put_IsDirty(FALSE), S_OK);
    EXPECT_EQ(m_window->dirty, 0) << "an unchanged query";
    // "Use cursor for browsing" changes the query's design.
    ASSERT_EQ(sheet->Exec(4030), S_OK);
    PumpFor(200);
    EXPECT_EQ(m_window->dirty, 1);
    embedding::Bstr title;
    EXPECT_EQ(sheet->get_Title(title.Out()), S_OK);
    EXPECT_NE(embedding::Text(title.Get()).find(L" *"), std::wstring::npos) << embedding::Text(title.Get());
    LONG goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);
    ForgetProfile();
}

// The host hands a query's design in the URL: the sheet opens on it as a design, whose SQL is the statement it
// describes.
TEST_F(Sheets, AQuerySheetStartsFromTheDesignTheHostHandsIt)
{
    UseProfile(SampleDatabaseCopy(m_folder));
    Connect();
    int connection = 0;
    ASSERT_EQ(m_server->GetDBConnection(&connection), S_OK);
    ASSERT_NE(connection, 0);
    const auto sheet = Open(L"query://?action=open&select=KZSELECT( VERSION(400) TABLE(NAME=\"department\") "
                            L"COLUMN(NAME=\"department.dept_name\"))");
    ASSERT_EQ(m_opened, S_OK);
    HWND window = nullptr;
    ShowInDocument(sheet, window);
    ASSERT_TRUE(IsWindow(window)) << "the host's query opens";
    EXPECT_EQ(Control(window).AllOfClass(L"wedit").size(), 0u) << "a design, not a text";
    ASSERT_EQ(sheet->Exec(PDV_CMD_CONVERT), S_OK);
    PumpFor(300);
    const std::wstring sql = Control(window).OfClass(L"wedit").Text();
    EXPECT_NE(sql.find(L"department.dept_name"), std::wstring::npos) << ToUtf8(sql);
    EXPECT_NE(sql.find(L"FROM department"), std::wstring::npos) << ToUtf8(sql);
    LONG goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);
    ForgetProfile();
}

// The host keeps the queries of its targets: a query sheet reads its text from the host's library manager, and Open
// Query picks another query of the host's current target through the host's chooser.
TEST_F(Sheets, AQuerySheetReadsTheHostsQueriesAndPicksThemThroughTheHost)
{
    // The library holds only the entry the chooser lists; the texts are the host's.
    m_sample.Write(L"q_other.srq", L"select 2 as two");
    m_sample.Build();
    m_shell->libraries->objects = {
        {m_sample.LibraryPath(), L"q_hosted", L"query", L"select 1 as one", L""},
        {m_sample.LibraryPath(), L"q_other", L"query", L"select 3 as three", L""},
    };
    UseProfile(SampleDatabaseCopy(m_folder));
    Connect();
    int connection = 0;
    ASSERT_EQ(m_server->GetDBConnection(&connection), S_OK);
    const auto sheet = Open((L"Query://" + m_sample.LibraryPath() + L"?entry=q_hosted&action=open").c_str());
    ASSERT_EQ(m_opened, S_OK);
    ASSERT_TRUE(sheet);
    const HWND window = WindowOf(sheet.Get());
    ASSERT_EQ(sheet->Attach(Handle(m_document)), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(m_window.Get()), S_OK);
    ShowWindow(window, SW_SHOW);
    PumpFor(500);
    ASSERT_TRUE(IsWindow(window)) << "the host's query opens";
    const Control editor = Control(window).OfClass(L"wedit");
    EXPECT_NE(editor.Text().find(L"select 1 as one"), std::wstring::npos) << editor.Text();
    EXPECT_NE(std::ranges::find(m_shell->libraries->calls, L"GetObjectSource"), m_shell->libraries->calls.end());

    // Open Query: the host's chooser for the current target, then the chosen query's text from the host.
    const auto openQuery = [&] { EXPECT_EQ(sheet->Exec(2178), S_OK); };
    Answered(
        [] {
            const Control dialog = WaitForDialog(L"Application Libraries:");
            dialog.Item(object_list::Name).SetText(L"q_other");
            dialog.Push(L"OK");
        },
        openQuery);
    PumpFor(300);
    EXPECT_NE(editor.Text().find(L"select 3 as three"), std::wstring::npos) << editor.Text();
    embedding::Bstr title;
    EXPECT_EQ(sheet->get_Title(title.Out()), S_OK);
    EXPECT_NE(embedding::Text(title.Get()).find(L"q_other"), std::wstring::npos) << embedding::Text(title.Get());

    // Without a current target the host is asked for none of its queries.
    m_shell->libraries->currentTarget.clear();
    Answered([] { AnswerDialog(L"A solution and target are required to get a list of Queries.", L"OK"); }, openQuery);
    EXPECT_NE(editor.Text().find(L"select 3 as three"), std::wstring::npos) << "the query stays";
    LONG goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);
    ForgetProfile();
}

// A cursor's or a procedure's statement goes back to the host: Return has the host save its document, which reads the
// statement from the sheet, and the painter stays.
TEST_F(Sheets, ACursorsReturnIsTheHostsSave)
{
    UseProfile(SampleDatabaseCopy(m_folder));
    Connect();
    int connection = 0;
    ASSERT_EQ(m_server->GetDBConnection(&connection), S_OK);
    // What each asks first, having nothing to choose from, and the answer.
    struct Start {
        const wchar_t* kind;
        const wchar_t* asked;
        const wchar_t* answer;
    };
    constexpr Start kKinds[] = {
        {L"fetchcursor", L"There are no instance, shared, or global cursors declared.", L"OK"},
        {L"declareproc", L"Select Procedure", L"Cancel"},
    };
    for (const auto& [kind, asked, answer] : kKinds) {
        ComPtr<IKZVSX_SheetWindow> sheet;
        HWND window = nullptr;
        Answered([&] { AnswerDialog(asked, answer); },
                 [&] {
                     sheet = Open((std::wstring(L"query://?context=") + kind).c_str());
                     ShowInDocument(sheet, window);
                 });
        ASSERT_EQ(m_opened, S_OK) << kind;
        PumpFor(300);
        ASSERT_TRUE(IsWindow(window)) << kind;
        m_window->saves = 0;
        EXPECT_EQ(sheet->Exec(2146), S_OK);
        PumpFor(300);
        EXPECT_EQ(m_window->saves, 1) << kind;
        EXPECT_TRUE(IsWindow(window)) << kind << ": the host decides what becomes of the sheet";
        LONG goOn = 0;
        EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
        ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);
    }
    ForgetProfile();
}

// The whole road: painted inside the host, saved by the painter's own command, and open in the IDE afterwards.
TEST_F(Sheets, AWindowPaintedInTheHostIsSavedAndOpensInTheIde)
{
    Connect();
    const auto sheet = Open(L"window://?action=new");
    ASSERT_TRUE(sheet);
    const HWND window = WindowOf(sheet.Get());
    ASSERT_EQ(sheet->Attach(Handle(m_document)), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(m_window.Get()), S_OK);
    ASSERT_EQ(sheet->Size(600, 400), S_OK);
    ShowWindow(window, SW_SHOW);
    PumpFor(500);

    // The save dialog is modal on this thread; another answers it.
    std::atomic<bool> answered = false;
    std::thread answer([&answered] {
        PainterDriver::AnswerSaveDialog(L"w_hosted");
        answered = true;
    });
    EXPECT_EQ(sheet->Exec(cmd::SaveWindowAs), S_OK);
    // The answering thread waits for this one to settle.
    while (!answered) {
        Pump();
        Sleep(10);
    }
    answer.join();
    PumpFor(200);
    EXPECT_NE(m_sample.Read(L"w_hosted.srw"), L"");
    embedding::Bstr current;
    ASSERT_EQ(sheet->get_CurrentObject(current.Out()), S_OK);
    EXPECT_TRUE(EndsWithNoCase(embedding::Text(current.Get()), L"?w_hosted")) << embedding::Text(current.Get());
    LONG goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);

    Ide ide;
    ide.Start(m_sample.ArgumentsToOpen(L"w_hosted.srw"));
    EXPECT_TRUE(IsWindow(ide.Sheet(L"w_hosted")));
}

// The host's object chooser is the product's own entry chooser over the application's libraries.
TEST_F(Sheets, TheEntryChooserAnswersTheObjectAndItsLibrary)
{
    m_sample.Write(L"w_pick.srw", WindowSource(L"w_pick"));
    m_sample.Build();
    Connect();
    ComPtr<IKZVSX_Dialogs> dialogs;
    ASSERT_EQ(m_server->GetDialogs(dialogs.GetAddressOf()), S_OK);
    const auto choose = [&](std::function<void()> answer, embedding::Bstr& library, embedding::Bstr& object) {
        std::atomic<bool> answered = false;
        std::thread answering([&] {
            answer();
            answered = true;
        });
        const embedding::Bstr type(L"window"), target(L"sample.kzt");
        const HRESULT result =
            dialogs->SelectObject(type.Get(), target.Get(), nullptr, nullptr, library.InOut(), object.InOut());
        while (!answered) {
            Pump();
            Sleep(10);
        }
        answering.join();
        return result;
    };

    embedding::Bstr library, object;
    EXPECT_EQ(choose(
                  [] {
                      const Control dialog = WaitForDialog(L"Application Libraries:");
                      dialog.Item(object_list::Name).SetText(L"w_pick");
                      dialog.Push(L"OK");
                  },
                  library, object),
              S_OK);
    EXPECT_EQ(embedding::Text(object.Get()), L"w_pick");
    EXPECT_TRUE(IsSamePath(embedding::Text(library.Get()), m_sample.LibraryPath()));

    // Chosen beforehand, cancelled: the dialog ran, and nothing comes back.
    EXPECT_EQ(choose([] { AnswerDialog(L"Application Libraries:", L"Cancel"); }, library, object), S_OK);
    EXPECT_EQ(library.Get(), nullptr);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(Sheets, TheSaveAndOpenChoosersAnswerThroughTheirWindows)
{
    m_sample.Write(L"w_pick.srw", WindowSource(L"w_pick"));
    m_sample.Build();
    Connect();
    ComPtr<IKZVSX_Dialogs> dialogs;
    ASSERT_EQ(m_server->GetDialogs(dialogs.GetAddressOf()), S_OK);
    const auto answered = [](std::function<void()> answer, std::function<HRESULT()> run) {
        std::atomic<bool> done = false;
        std::thread answering([&] {
            answer();
            done = true;
        });
        const HRESULT result = run();
        while (!done) {
            Pump();
            Sleep(10);
        }
        answering.join();
        return result;
    };

    embedding::Bstr library, object, comments;
    const embedding::Bstr type(L"window"), target(L"sample.kzt");
    EXPECT_EQ(answered([] { PainterDriver::AnswerSaveDialog(L"w_saved"); },
                       [&] {
                           return dialogs->SaveAs(type.Get(), target.Get(), library.InOut(), object.InOut(),
                                                  comments.Out());
                       }),
              S_OK);
    EXPECT_EQ(embedding::Text(object.Get()), L"w_saved");
    EXPECT_TRUE(IsSamePath(embedding::Text(library.Get()), m_sample.LibraryPath()));

    embedding::Bstr opened;
    EXPECT_EQ(answered(
                  [] {
                      const Control dialog = WaitForDialog(L"Application Libraries:");
                      dialog.Item(object_list::Name).SetText(L"w_pick");
                      dialog.Push(L"OK");
                  },
                  [&] { return dialogs->Open(opened.Out()); }),
              S_OK);
    EXPECT_EQ(embedding::Text(opened.Get()), L"w_pick\t" + m_sample.LibraryPath());
}

TEST_F(Sheets, OpeningAndClosingSheetsLeavesNoWindowsNorClasses)
{
    Connect();
    const auto count = [] { return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS); };
    const auto first = Open(L"window://?action=new");
    ASSERT_TRUE(first);
    // Each sheet registers a class of its own, which goes once its window has gone.
    wchar_t className[64] = L"";
    ASSERT_GT(GetClassNameW(WindowOf(first.Get()), className, 64), 0);
    const auto module = reinterpret_cast<HINSTANCE>(GetClassLongPtrW(WindowOf(first.Get()), GCLP_HMODULE));
    WNDCLASSEXW type{sizeof type};
    EXPECT_TRUE(GetClassInfoExW(module, className, &type)) << className;
    DestroyWindow(WindowOf(first.Get()));
    PumpFor(200);
    EXPECT_FALSE(GetClassInfoExW(module, className, &type)) << className;
    const DWORD before = count();
    for (int round = 0; round < 5; ++round) {
        const auto sheet = Open(L"window://?action=new");
        ASSERT_TRUE(sheet);
        PumpFor(200);
        DestroyWindow(WindowOf(sheet.Get()));
        PumpFor(100);
    }
    EXPECT_LE(count(), before + 2);
}

TEST_F(Sheets, TheStoredSourceOfALibraryEntryIsRead)
{
    Connect();
    const embedding::Bstr library(m_sample.LibraryPath().c_str()), entry(L"sample.sra");
    // An argument that is only written: what it held is no string.
    BSTR source = reinterpret_cast<BSTR>(static_cast<INT_PTR>(0x10));
    ASSERT_EQ(m_server->GetKZLObjectSource(library.Get(), entry.Get(), &source), S_OK);
    ASSERT_NE(source, reinterpret_cast<BSTR>(static_cast<INT_PTR>(0x10)));
    EXPECT_EQ(embedding::Text(source), m_sample.Read(L"sample.sra"));
    SysFreeString(source);

    // An entry that the library does not hold leaves the caller's value as it was.
    const embedding::Bstr missing(L"w_none.srw");
    source = reinterpret_cast<BSTR>(static_cast<INT_PTR>(0x10));
    EXPECT_EQ(m_server->GetKZLObjectSource(library.Get(), missing.Get(), &source), S_OK);
    EXPECT_EQ(source, reinterpret_cast<BSTR>(static_cast<INT_PTR>(0x10)));
}

// The syntax view that a host opens by its wizard name, in any case, inside its own window.
TEST_F(Sheets, TheRavelinSyntaxViewListsTheKindsAndTheirAttributes)
{
    Connect();
    int rc = -1;
    const embedding::Bstr name(L"K60_RVSYNTAX_SHEET");
    ASSERT_EQ(m_server->RunWizard(Handle(m_document), name.Get(), &rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(KZ_GetKzThis()->hwndFrame, m_document) << "the host's window stays the frame";
    const HWND tree = FindWindowExW(m_document, nullptr, WC_TREEVIEWW, nullptr);
    ASSERT_NE(tree, nullptr);
    const auto text = [tree](HTREEITEM item) {
        wchar_t buffer[64] = {};
        TVITEMW read{.mask = TVIF_TEXT, .hItem = item, .pszText = buffer, .cchTextMax = 64};
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
        return std::wstring(buffer);
    };
    const auto next = [tree](HTREEITEM item, UINT relation) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    };
    std::vector<std::wstring> columnAttributes;
    for (HTREEITEM kind = next(nullptr, TVGN_ROOT); kind; kind = next(kind, TVGN_NEXT)) {
        if (text(kind) != L"column")
            continue;
        for (HTREEITEM attribute = next(kind, TVGN_CHILD); attribute; attribute = next(attribute, TVGN_NEXT))
            columnAttributes.push_back(text(attribute));
    }
    EXPECT_NE(std::ranges::find(columnAttributes, L"tabsequence"), columnAttributes.end());
    DestroyWindow(tree);
}

TEST_F(Sheets, AnUnknownUrlOpensNothing)
{
    Connect();
    const auto sheet = Open(L"nothing://here");
    EXPECT_TRUE(FAILED(m_opened));
    EXPECT_FALSE(sheet);
    EXPECT_EQ(ErrorText(), L"Cannot open nothing://here.");
}

// A painter of the application's objects opens nothing when the host's application cannot be opened, and the host is
// told why; the next target that names a library that is there opens as before.
TEST_F(Sheets, APainterOpensNothingWithoutTheHostsApplication)
{
    const std::wstring missing = m_folder.Path(L"gone\\sample.kzl");
    m_shell->libraries->applicationLibrary = missing;
    Connect();
    ComPtr<ISupportErrorInfo> supports;
    ASSERT_EQ(m_server->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(supports.GetAddressOf())), S_OK);
    EXPECT_EQ(supports->InterfaceSupportsErrorInfo(IID_IKZVSX_PlugOut), S_OK);
    const auto sheet = Open(L"window://?action=new");
    EXPECT_EQ(m_opened, E_FAIL);
    EXPECT_FALSE(sheet);
    EXPECT_EQ(ErrorText(),
              L"Cannot open window://?action=new: the application sample could not be opened from " + missing + L".");
    EXPECT_EQ(GetWindow(m_document, GW_CHILD), nullptr) << "a sheet was left in the host's window";

    m_shell->libraries->applicationName.clear();
    m_server->Disconnect();
    Connect();
    Open(L"window://?action=new");
    EXPECT_EQ(m_opened, E_FAIL);
    EXPECT_EQ(ErrorText(), L"Cannot open window://?action=new: the host names no application for its objects.");

    m_shell->libraries->applicationName = L"sample";
    m_shell->libraries->applicationLibrary = m_sample.LibraryPath();
    m_server->Disconnect();
    Connect();
    EXPECT_TRUE(Open(L"window://?action=new"));
    EXPECT_EQ(m_opened, S_OK);
}

// A statement painted for the host's own script takes the script's variables, cursors and procedures from the host's
// document window: the names, and the declaration of the one chosen.
TEST_F(Sheets, AStatementForTheHostsScriptOffersTheHostsVariablesCursorsAndProcedures)
{
    ComPtr<IKZVSX_SheetWindow> sheet;
    HWND window = nullptr;
    tagThis* context = nullptr;
    OpenConnectedQueryContext(sheet, window, context);
    if (HasFatalFailure())
        return;
    m_window->cursors = {{L"c_host", L"declare c_host cursor for select emp.id, emp.name from emp;"}};
    // The sample database keeps no procedures: a declared procedure has no source there, and is not painted.
    m_window->procedures = {{L"p_host", L"declare p_host procedure for staff_of(:ll_count);"},
                            {L"p_other", L"declare p_other procedure for other_of(1);"}};
    struct Kind {
        int statement;
        const wchar_t* dialog;
        std::vector<std::wstring> names;
        const wchar_t* source;
        bool painted;
    };
    const Kind kinds[] = {
        {stmt::FetchCursor, L"Select Declared Cursor", {L"c_host"}, m_window->cursors[0].second.c_str(), true},
        {stmt::FetchProcedure, L"Select Declared Procedure", {L"p_host", L"p_other"}, L"", false},
    };
    // The message box that a dialog of the painter shows over itself.
    const auto messageOver = [](HWND dialog) {
        for (int wait = 0; wait < 400; ++wait) {
            for (HWND found = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); found;
                 found = FindWindowExW(nullptr, found, L"#32770", nullptr)) {
                if (found != dialog && GetWindow(found, GW_OWNER) == dialog && IsWindowVisible(found))
                    return found;
            }
            Sleep(25);
        }
        return HWND{};
    };
    const auto dialogTitled = [](const wchar_t* title) {
        HWND found = nullptr;
        for (int wait = 0; wait < 400 && !found; ++wait) {
            found = FindWindowW(L"#32770", title);
            if (!found)
                Sleep(25);
        }
        return found;
    };
    std::vector<HWND> painters;
    for (const Kind& kind : kinds) {
        // The user answers the painter's dialogs while the host's loop runs them.
        std::vector<std::wstring> names;
        std::wstring source;
        std::vector<std::wstring> variables;
        std::wstring warning;
        std::atomic<bool> answered{false};
        std::thread user([&] {
            if (const Control choose = dialogTitled(kind.dialog)) {
                names = choose.Item(PDV_PICK_LIST).Items();
                source = choose.Item(PDV_PICK_SOURCE).Text();
                choose.Post(WM_COMMAND, IDOK);
                if (!kind.painted) {
                    // The dialog stays after the warning; the user gives up.
                    if (const HWND message = messageOver(choose)) {
                        warning = Control(message).AllText();
                        PostMessageW(message, WM_COMMAND, IDOK, 0);
                        for (int wait = 0; wait < 400 && IsWindow(message); ++wait)
                            Sleep(25);
                    }
                    choose.Post(WM_COMMAND, IDCANCEL);
                    answered = true;
                    return;
                }
            }
            if (names.empty()) {
                // Whatever came instead is answered, so that the host's loop goes on.
                if (const HWND other = FindWindowW(L"#32770", nullptr))
                    PostMessageW(other, WM_COMMAND, IDOK, 0);
            }
            if (const Control into = dialogTitled(L"Into Variables")) {
                variables = into.Item(PDV_HOST_LIST).Items();
                into.Item(PDV_INTO_ROW_FIRST + 2).SetText(L":ll_count");
                into.Item(PDV_INTO_ROW_FIRST + 5).SetText(L":ls_name");
                into.Post(WM_COMMAND, IDOK);
            }
            answered = true;
        });
        tagPDVStartRequest request{};
        request.script = L"";
        const int saves = m_window->saves;
        const HWND painter = PDV_Create(nullptr, kind.statement, caller_kind::None, nullptr, context, &request, 0);
        for (int wait = 0; wait < 300 && !answered; ++wait)
            PumpFor(50);
        user.join();
        PumpFor(200);
        // The last step done returns the statement to the host's script: the host saves its document.
        EXPECT_EQ(m_window->saves, saves + (kind.painted ? 1 : 0)) << kind.dialog;
        EXPECT_EQ(names, kind.names) << kind.dialog;
        EXPECT_EQ(source, kind.source) << kind.dialog;
        if (kind.painted)
            EXPECT_EQ(variables, (std::vector<std::wstring>{L"ll_count", L"ls_name"})) << kind.dialog;
        else
            EXPECT_NE(warning.find(L"Window/menu must be saved before procedure command"), std::wstring::npos)
                << kind.dialog;
        painters.push_back(painter);
    }
    for (HWND painter : painters) {
        if (painter)
            PostMessageW(GetParent(painter), WM_CLOSE, 1, 0);
    }
    PumpFor(300);
    LONG goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);
    ForgetProfile();
}

// The host saves what its own painters hold: only a SELECT that is no other painter's data source (its caller none,
// or a report's) keeps Save As as a query of its own. Its Rows menu ends in the host's two blank rows: New for some
// caller's rows, and the host's own.
TEST_F(Sheets, OnlyASelectOfNoOtherPainterIsSavedAsAQuery)
{
    const auto rowsPopup = [](HMENU menu) -> HMENU {
        for (int item = GetMenuItemCount(menu) - 1; item >= 0; --item) {
            HMENU popup = GetSubMenu(menu, item);
            if (popup && GetMenuState(popup, PDV_CMD_VIEW_RESULTS, MF_BYCOMMAND) != static_cast<UINT>(-1))
                return popup;
        }
        return nullptr;
    };
    const auto blankRow = [](HMENU popup, UINT command) {
        wchar_t text[16] = {L'?'};
        return GetMenuState(popup, command, MF_BYCOMMAND) != static_cast<UINT>(-1)
               && GetMenuStringW(popup, command, text, 16, MF_BYCOMMAND) == 0;
    };
    ComPtr<IKZVSX_SheetWindow> sheet;
    HWND window = nullptr;
    tagThis* context = nullptr;
    OpenConnectedQueryContext(sheet, window, context);
    if (HasFatalFailure())
        return;
    for (const auto& [caller, kept] :
         {std::pair{caller_kind::None, true}, std::pair{caller_kind::FormPainter, false}}) {
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = L"select emp.name from emp";
        const HWND painter = PDV_Create(nullptr, stmt::Select, caller, nullptr, context, &request, 0);
        ASSERT_NE(painter, nullptr) << caller;
        PumpFor(200);
        EXPECT_EQ(GetMenuState(KZ_GetSheetMenu(painter), PDV_CMD_SAVE_AS, MF_BYCOMMAND) != static_cast<UINT>(-1), kept)
            << caller;
        HMENU rows = rowsPopup(KZ_GetSheetMenu(painter));
        ASSERT_NE(rows, nullptr) << caller;
        EXPECT_EQ(blankRow(rows, cmd::NewObject), !kept) << caller;
        EXPECT_TRUE(blankRow(rows, PDV_CMD_HOST_ROWS)) << caller;
        const int count = GetMenuItemCount(rows);
        EXPECT_EQ(GetMenuItemID(rows, count - 1), static_cast<UINT>(PDV_CMD_HOST_ROWS)) << caller;
        PostMessageW(painter, WM_CLOSE, 1, 0);
        PumpFor(300);
    }
    LONG goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
    ASSERT_EQ(sheet->put_VSWindow(nullptr), S_OK);
    ForgetProfile();
}

} // namespace
} // namespace kz::test
