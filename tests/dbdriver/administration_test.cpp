// The server's logins, groups, users and permissions, administered through the driver's dialogs with the mouse and
// the keyboard, and through the requests that the database painter sends.

#include "dbdriver/resource_ids.h"
#include "kz/database/layer.h"
#include "kz/dbdriver/administration.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shared/property_page.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "tests/dbdriver/test_database.h"
#include "tests/harness/control.h"
#include "tests/harness/input.h"
#include "tests/harness/looks.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace kz::qvj {
namespace {

using namespace db;
using test::Control;

// The name is spelled out again in kServer and in the revoke statement of SetUpTestSuite, so
// renaming the database means changing all three.
constexpr wchar_t kDatabase[] = L"kzqvj_admin";
constexpr wchar_t kServer[] = L"DSN=KZ PostgreSQL;Database=kzqvj_admin";

// A modal dialog on a thread of its own, which the test drives as a person would.
class Modal {
public:
    // The thread starts inside this initializer. m_ended is declared before m_thread, so it
    // already has its first value when the thread writes to it. Locals that run refers to must
    // live until the join.
    explicit Modal(std::function<INT_PTR()> run) : m_thread([this, run = std::move(run)] { m_ended = run(); }) {}
    ~Modal()
    {
        // Ended may have joined already; joining a second time would throw, and destroying a
        // thread that is still joinable would end the process.
        if (m_thread.joinable())
            m_thread.join();
    }
    // Waits for the dialog to close and gives its result. The join is what makes reading m_ended
    // from the test's thread correct without an atomic, and it allows one call per Modal, because
    // a joined thread cannot be joined again.
    INT_PTR Ended()
    {
        m_thread.join();
        return m_ended;
    }

private:
    INT_PTR m_ended = -2;
    std::thread m_thread;
};

// The host's side of a security object editor: a window with the shared property grid on a thread of its own, which
// marks the editor modified whenever the grid reports an edit, as the database painter does.
class EditorHost {
public:
    EditorHost() : m_thread([this] { Run(); })
    {
        // Run stores m_window before m_grid, so waiting for the grid alone guarantees that both
        // handles are there when the constructor returns.
        test::WaitFor(L"the editor host", [this] { return m_grid != nullptr; });
    }
    ~EditorHost()
    {
        // WM_CLOSE falls through to DefWindowProcW, which destroys the window; WM_DESTROY then
        // posts the quit message, GetMessageW returns 0 and Run ends, so the join can finish. The
        // test's thread cannot destroy the window itself, as that is left to the thread that
        // created it.
        PostMessageW(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
    }

    test::Control Window() const { return m_window.load(); }
    test::Control Grid() const { return m_grid.load(); }
    // The editor's editors are numbered from 100 in the order of its page.
    test::Control Row(int index) const { return Grid().Item(100 + index); }

    // Runs on the host's thread, as the host calls its editor.
    HRESULT OnHost(const std::function<HRESULT()>& call) const
    {
        // SendMessageW returns only after the host's thread has run the call, so the address of
        // the caller's function stays valid, and the HRESULT travels back as the message result.
        // Posting would break both.
        return static_cast<HRESULT>(SendMessageW(m_window, kCall, 0, reinterpret_cast<LPARAM>(&call)));
    }

    HRESULT Describe(IKZ_DBNoUIObjectEditor* editor, bool existing, void* object)
    {
        // The editor is stored before its page is described, so a change the grid reports during
        // the description already finds it. The host takes no reference; the caller keeps the
        // editor alive while its page is in use.
        m_editor = editor;
        return OnHost([=, this] {
            ComPtr<IKZ_PropPageSink> sink;
            shr_PropGridGetSink(m_grid, sink.GetAddressOf());
            // The object depends on the editor and on existing: null for a new login, the database
            // name for a new user or group, the login's name for an existing login, and a
            // tagUserRec or tagGroupRec for an existing user or group.
            tagDBObjectDescriptor descriptor{object};
            return editor->DescribeProperties(existing, &descriptor, sink.Get());
        });
    }

private:
    static constexpr UINT kCall = WM_APP + 1;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The user data is still zero for messages sent while the window is being created, so host
        // can be null here; kCall does not use it.
        auto* host = reinterpret_cast<EditorHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case kCall: return (*reinterpret_cast<const std::function<HRESULT()>*>(lParam))();
        case WM_COMMAND:
            if (HIWORD(wParam) == prop_grid::Changed && host && host->m_editor)
                host->m_editor->MarkModified(0);
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    void Run()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"KZEditorHost";
        RegisterClassW(&windowClass);
        HWND window =
            CreateWindowExW(0, windowClass.lpszClassName, L"Object Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60,
                            60, 460, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        RECT client;
        GetClientRect(window, &client);
        m_window = window;
        m_grid = shr_PropGridCreate(window, 1, &client);
        MSG message;
        // IsDialogMessageW gives the window a dialog's keyboard handling, such as Tab moving to
        // the next field, which the editor test relies on. It dispatches what it handles, so only
        // the other messages are translated and dispatched here.
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            if (!IsDialogMessageW(window, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
    }

    std::atomic<HWND> m_window = nullptr;
    std::atomic<HWND> m_grid = nullptr;
    IKZ_DBNoUIObjectEditor* m_editor = nullptr;
    // Declared last: the thread starts while the members are being initialized, and a handle
    // initialized after it could overwrite with null what Run has stored.
    std::thread m_thread;
};

struct HeapDeleter {
    void operator()(Heap* heap) const { shr_HeapDestroy(heap); }
};

// Each test gets a fresh heap and an unconnected m_request; NewRequest adds further requests, and
// TearDown disconnects and frees them before the heap, a member, is destroyed. Run and Exec use
// m_request unless given another, Names and Dialog use it always, so what one step leaves in data
// or userName is still there for the next.
class Administration : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Only the users given a place in it may connect, so that a database's users are not every login.
        test::MakeDatabase(kDatabase, L"revoke connect on database kzqvj_admin from public");
    }

    void SetUp() override
    {
        shr_SetHostMode(host_mode::ApplicationServer);
        m_request = NewRequest();
    }

    void TearDown() override
    {
        for (tagDBRequest* request : m_requests) {
            if (request->clientConnection) {
                request->requestCode = req::Disconnect;
                shr_DbRequest(request);
            }
            shr_DbRequestFree(request);
        }
    }

    // Makes an unconnected request for the test's server. m_requests keeps it for TearDown to
    // free, so a test must not free it and may hold the plain pointer until it ends.
    tagDBRequest* NewRequest()
    {
        tagDBRequest* request = shr_DbRequestCreate(m_heap.get());
        CopyText(request->dbmsName, L"QVJ");
        shr_DbSetText(request, &request->serverName, kServer);
        m_requests.push_back(request);
        return request;
    }

    // The request's statements go to a fresh trace file of that name, which is returned.
    std::wstring TraceStatements(const wchar_t* name)
    {
        wchar_t temporary[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temporary);
        const std::wstring trace = std::wstring(temporary) + name;
        // Without this, statements left by an earlier run could satisfy the searches that the
        // tests make in the trace.
        DeleteFileW(trace.c_str());
        EXPECT_TRUE(shr_ProfilePutString(L"Database", L"TraceFile", trace.c_str()));
        CopyText(m_request->dbmsName, L"TRA QVJ");
        shr_DbSetText(m_request, &m_request->dbParmText, L"errtrace=1");
        return trace;
    }

    int Run(int code, tagDBRequest* request = nullptr)
    {
        // Without a request the call goes to m_request. The return value is the driver's code; the
        // text of an error has to be read from the request's messageText.
        request = request ? request : m_request;
        request->requestCode = code;
        return shr_DbRequest(request);
    }

    int Exec(const std::wstring& sql, tagDBRequest* request = nullptr)
    {
        request = request ? request : m_request;
        shr_DbSetText(request, &request->statementText, sql.c_str());
        return Run(req::ExecuteImmediate, request);
    }

    // One of the driver's dialogs, with the request as its parameter.
    INT_PTR Dialog(int templateId, const char* procedure)
    {
        // GetModuleHandleW finds the driver only if it is loaded, so the tests connect before they
        // open a dialog this way. DialogBoxParamW blocks until the dialog ends, which is why
        // Dialog is called inside a Modal.
        HMODULE driver = GetModuleHandleW(L"kzqvj170.dll");
        auto* run = reinterpret_cast<DLGPROC>(GetProcAddress(driver, procedure));
        return DialogBoxParamW(driver, MAKEINTRESOURCEW(templateId), nullptr, run, reinterpret_cast<LPARAM>(m_request));
    }

    // A login of the server, tried on a connection of its own.
    tagDBRequest* LogIn(const wchar_t* login, const wchar_t* password)
    {
        // The result of the connect is left in errorCode for the caller to judge, because some
        // calls expect the server to refuse. Using a new request keeps m_request's own connection
        // untouched.
        tagDBRequest* request = NewRequest();
        shr_DbSetText(request, &request->logId, login);
        shr_DbSetText(request, &request->logPass, password);
        Run(req::Connect, request);
        return request;
    }

    // An editor of request 298, with the reference it is handed out with.
    ComPtr<IKZ_DBNoUIObjectEditor> Editor(int type)
    {
        m_request->data = type;
        EXPECT_EQ(Run(req::CreateObjectEditor), 0) << m_request->messageText;
        ComPtr<IKZ_DBNoUIObjectEditor> editor;
        // Attach takes over the reference that came with the result, without adding one. Clearing
        // the result afterwards leaves the ComPtr as the one holder of that reference.
        editor.Attach(reinterpret_cast<IKZ_DBNoUIObjectEditor*>(m_request->result));
        m_request->result = 0;
        return editor;
    }

    // Applies the editor's values as the host does when it saves; a box that it shows is answered, and what it said
    // is kept in shown.
    HRESULT Apply(const EditorHost& host, IKZ_DBNoUIObjectEditor* editor, void** record,
                  const wchar_t* expectedBox = nullptr)
    {
        // A box shown by ApplyChanges blocks the host's thread, so the call waits on a third
        // thread while the test's thread answers the box. Ended joins before the return, which
        // keeps the lambdas' references to the arguments valid.
        Modal apply([&] { return static_cast<INT_PTR>(host.OnHost([&] { return editor->ApplyChanges(record); })); });
        if (expectedBox)
            m_shown = test::AnswerDialog(expectedBox);
        return static_cast<HRESULT>(apply.Ended());
    }

    static bool Modified(IKZ_DBNoUIObjectEditor* editor)
    {
        int32_t modified = -1;
        EXPECT_EQ(editor->GetModified(&modified), S_OK);
        return modified == 1;
    }

    static std::wstring Title(IKZ_DBNoUIObjectEditor* editor)
    {
        KZStringPtr title;
        EXPECT_EQ(editor->GetTitle(title.Out()), S_OK);
        return title.ToString();
    }

    void DisconnectOthers()
    {
        for (tagDBRequest* request : m_requests)
            if (request != m_request && request->clientConnection) {
                request->requestCode = req::Disconnect;
                shr_DbRequest(request);
            }
    }

    void DropLeftovers()
    {
        // Results are ignored, because on a fresh database none of these exist. Tables go first,
        // so no right on them still names the user, group or login dropped after them.
        for (const wchar_t* sql : {L"drop table if exists teller_open", L"drop table if exists teller_closed",
                                   L"drop table if exists teller_made", L"sp_dropuser kz_teller",
                                   L"sp_droplogin kz_teller", L"sp_dropgroup kz_tellers", L"sp_droplogin kz_signer"})
            Exec(sql);
    }

    // Runs a list request and gives the display names, for UserList as user/group, for instance
    // kz_teller/kz_tellers. The database goes in the request's data and stays null for logins. The
    // caller has to release the list, so each entry is freed once its name has been copied.
    std::vector<std::wstring> Names(int code, const wchar_t* database = nullptr)
    {
        m_request->data = reinterpret_cast<intptr_t>(database);
        std::vector<std::wstring> names;
        EXPECT_EQ(Run(code), 0) << m_request->messageText;
        auto* list = reinterpret_cast<ItemList*>(m_request->result);
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
            auto* entry = static_cast<tagDBObjectEntry*>(item);
            EXPECT_EQ(entry->size, static_cast<int32_t>(sizeof(tagDBObjectEntry)));
            names.emplace_back(entry->displayName);
            if (code == req::UserList)
                names.back() += std::wstring(L"/") + static_cast<tagUserRec*>(entry->object)->group;
            if (entry->object != entry->displayName)
                shr_Delete(entry->object);
            else
                shr_Delete(entry->displayName);
            shr_Delete(entry);
        }
        if (list)
            shr_ListDestroy(list);
        m_request->result = 0;
        return names;
    }

    static bool Has(const std::vector<std::wstring>& names, const std::wstring& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::unique_ptr<Heap, HeapDeleter> m_heap{shr_HeapCreate(L"administration test")};
    std::vector<tagDBRequest*> m_requests;
    tagDBRequest* m_request = nullptr;
    std::wstring m_shown;
};

// The steps build on each other: a login, a group, a user for that login, table rights, command
// rights, a connection as the user that proves them, a new password, and the drops in reverse
// order. The trace is read last. Moving a block breaks those that need what it made.
TEST_F(Administration, LoginsGroupsUsersAndTheirRightsAreMadeInTheDialogs)
{
    // Administered with the trace on: its statements go to the trace file, the passwords typed never do.
    const std::wstring trace = TraceStatements(L"kzqvj_admin_trace.log");
    ASSERT_EQ(Run(req::Connect), 0) << m_request->messageText;
    DropLeftovers();
    // teller_open receives the rights and teller_closed none, so the second shows that a grant
    // does not reach further than the table picked.
    ASSERT_EQ(Exec(L"create table teller_open (id int, note text)"), 0) << m_request->messageText;
    ASSERT_EQ(Exec(L"create table teller_closed (id int)"), 0);
    ASSERT_EQ(Exec(L"insert into teller_open values (1, 'a')"), 0);
    ASSERT_EQ(Exec(L"insert into teller_closed values (1)"), 0);

    {
        Modal logins([&] { return Dialog(1105, "Qvc5_LoginBoxProc"); });
        const Control box = LookAt(test::WaitForDialog(L"Maintain Logins"), L"qvj_maintain_logins");
        EXPECT_FALSE(box.Item(IDC_QVJ_DELETE_LOGIN).IsEnabled());
        box.Item(IDC_QVJ_NEW_LOGIN).Click();
        const Control create = LookAt(test::WaitForDialog(L"Create Login"), L"qvj_create_login");
        create.Item(IDC_QVJ_LOGIN_ID).Click();
        // Twenty-six characters are typed and the field keeps the first 17, kz_teller_and_mor. The
        // name is then replaced by the shorter one used from here on.
        test::Type(L"kz_teller_and_more_than_17");
        EXPECT_EQ(create.Item(IDC_QVJ_LOGIN_ID).Text(), L"kz_teller_and_mor");
        create.Item(IDC_QVJ_LOGIN_ID).SetText(L"kz_teller");
        create.Item(IDC_QVJ_PASSWORD).Click();
        // The apostrophe has to survive quoting in SQL: the connection made later as kz_teller
        // uses the password exactly as typed.
        test::Type(L"Teller's pass");
        create.Item(IDC_QVJ_CONFIRM).Click();
        test::Type(L"Other pass");
        create.Push(L"OK");
        // Passwords that differ never reach the server.
        EXPECT_NE(test::AnswerDialog(L"Your passwords do not match").find(L"Database Administration"),
                  std::wstring::npos);
        // The dialog runs on its own thread, so its state may lag behind the test; waiting for the
        // emptied field keeps the next typing from being wiped by the clearing.
        EXPECT_BECOMES(create.Item(IDC_QVJ_PASSWORD).Text(), L"");
        create.Item(IDC_QVJ_PASSWORD).Click();
        test::Type(L"Teller's pass");
        create.Item(IDC_QVJ_CONFIRM).Click();
        test::Type(L"Teller's pass");
        create.Push(L"OK");
        EXPECT_BECOMES(box.Item(IDC_QVJ_LOGINS).SelectedItem(), L"kz_teller");
        EXPECT_TRUE(box.Item(IDC_QVJ_DELETE_LOGIN).IsEnabled());
        box.Push(L"Done");
        EXPECT_EQ(logins.Ended(), 0);
    }
    {
        Modal groups([&] { return Dialog(1108, "Qvc7_GroupBoxProc"); });
        const Control box = LookAt(test::WaitForDialog(L"Maintain Groups"), L"qvj_maintain_groups");
        box.Item(IDC_QVJ_DATABASE_NAMES).Select(kDatabase);
        EXPECT_BECOMES(box.Item(IDC_QVJ_NEW_GROUP).IsEnabled(), true);
        box.Item(IDC_QVJ_NEW_GROUP).Click();
        const Control create = LookAt(test::WaitForDialog(L"Create Group"), L"qvj_create_group");
        EXPECT_EQ(create.Item(IDC_QVJ_DATABASE_NAME).Text(), kDatabase);
        create.Item(IDC_QVJ_GROUP_NAME).Click();
        test::Type(L"kz_tellers");
        create.Push(L"OK");
        EXPECT_BECOMES(box.Item(IDC_QVJ_GROUPS).SelectedItem(), L"kz_tellers");
        // public is the group that users fall back to, and the dialog must not offer to delete it.
        box.Item(IDC_QVJ_GROUPS).Select(L"public");
        EXPECT_BECOMES(box.Item(IDC_QVJ_DELETE_GROUP).IsEnabled(), false);
        box.Push(L"Done");
        groups.Ended();
    }
    {
        Modal users([&] { return Dialog(1109, "Qvc7_UserBoxProc"); });
        const Control box = LookAt(test::WaitForDialog(L"Maintain Users"), L"qvj_maintain_users");
        box.Item(IDC_QVJ_DATABASE_NAMES).Select(kDatabase);
        EXPECT_BECOMES(box.Item(IDC_QVJ_ADD_USER).IsEnabled(), true);
        box.Item(IDC_QVJ_ADD_USER).Click();
        const Control create = LookAt(test::WaitForDialog(L"Create User"), L"qvj_create_user");
        create.Item(IDC_QVJ_LOGINS).Select(L"kz_teller");
        EXPECT_BECOMES(create.Item(IDC_QVJ_USER_NAME).Text(), L"kz_teller");
        EXPECT_EQ(create.Item(IDC_QVJ_GROUPS).SelectedItem(), L"public");
        create.Item(IDC_QVJ_GROUPS).Select(L"kz_tellers");
        create.Push(L"OK");
        EXPECT_BECOMES(box.Item(IDC_QVJ_NAMES).SelectedItem(), L"kz_teller");
        EXPECT_EQ(box.Item(IDC_QVJ_GROUP_NAME).Text(), L"kz_tellers");
        // To public and back: the group it is in is not offered.
        box.Item(IDC_QVJ_CHANGE_GROUP).Click();
        Control change = LookAt(test::WaitForDialog(L"Change Group"), L"qvj_change_group");
        EXPECT_FALSE(Has(change.Item(IDC_QVJ_GROUPS).Items(), L"kz_tellers"));
        change.Item(IDC_QVJ_GROUPS).Select(L"public");
        change.Push(L"OK");
        EXPECT_BECOMES(box.Item(IDC_QVJ_GROUP_NAME).Text(), L"public");
        box.Item(IDC_QVJ_CHANGE_GROUP).Click();
        change = test::WaitForDialog(L"Change Group");
        change.Item(IDC_QVJ_GROUPS).Select(L"kz_tellers");
        change.Push(L"OK");
        EXPECT_BECOMES(box.Item(IDC_QVJ_GROUP_NAME).Text(), L"kz_tellers");
        box.Push(L"Done");
        users.Ended();
    }
    EXPECT_TRUE(Has(Names(req::UserList, kDatabase), L"kz_teller/kz_tellers"));
    EXPECT_TRUE(Has(Names(req::GroupList, kDatabase), L"kz_tellers"));
    EXPECT_TRUE(Has(Names(req::LoginList), L"kz_teller"));

    // Delete on one table, and Select on one of its columns, for the user; as the database owner, who acts as the
    // table's owner to change them.
    const std::wstring ownUser = m_request->userName ? m_request->userName : L"";
    // ownUser holds a copy made before this, and the name is put back after the loop, so the
    // command rights and later requests no longer run under dbo.
    shr_DbSetText(m_request, &m_request->userName, L"dbo");
    // Then, with the user and its group both selected, Insert granted to both, and Delete checked and cleared
    // again, which revokes nothing since nothing was loaded for two names.
    for (int pass = 0; pass < 4; ++pass) {
        // Pass 0 grants Delete and Select on id to the user, pass 1 reads them back and cancels,
        // pass 2 grants Insert and Update to user and group together, and pass 3 reads the result
        // and cancels. Each pass opens the dialog anew, so the checks show the server's state and
        // not the dialog's memory.
        m_request->data = 0;
        Modal security([&] { return Run(req::TableSecurity); });
        const Control box = LookAt(test::WaitForDialog(L"Table Security"), L"qvj_table_security");
        // Three states are used: indeterminate while no rights are loaded, unchecked or checked
        // once they are loaded or set by a click. Here neither a name nor a table is chosen yet.
        EXPECT_EQ(box.Item(IDC_QVJ_DELETE).Send(BM_GETCHECK), BST_INDETERMINATE);
        EXPECT_FALSE(Has(box.Item(IDC_QVJ_TABLES).Items(), L"public.kzcattbl"));
        const Control names = box.Item(IDC_QVJ_NAMES);
        // The list shows users indented by two spaces and groups flush, so the spaces belong to
        // the item. They also reach the statements: one separating space plus these two give the
        // three before kz_teller in the trace.
        names.Select(pass == 2 ? L"kz_tellers" : L"  kz_teller");
        if (pass == 2) {
            const LRESULT user =
                names.Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"  kz_teller"));
            // LB_SETSEL adds the user to the selection and leaves the group selected. It does not
            // notify the parent, so LBN_SELCHANGE is posted by hand; without it the dialog would
            // not learn of the second name.
            names.Send(LB_SETSEL, TRUE, user);
            box.Post(WM_COMMAND, MAKEWPARAM(IDC_QVJ_NAMES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(HWND(names)));
            EXPECT_BECOMES(names.Send(LB_GETSELCOUNT), 2);
        }
        box.Item(IDC_QVJ_TABLES).Select(L"public.teller_open");
        if (pass == 2) {
            // The enabled button shows that the dialog has taken in the table; clicks made earlier
            // could be lost when it resets the check boxes.
            EXPECT_BECOMES(box.Item(IDC_QVJ_UPDATE_COLUMNS).IsEnabled(), true);
            box.Item(IDC_QVJ_INSERT).Click();
            EXPECT_BECOMES(box.Item(IDC_QVJ_INSERT).Send(BM_GETCHECK), BST_CHECKED);
            box.Item(IDC_QVJ_UPDATE).Click();
            EXPECT_BECOMES(box.Item(IDC_QVJ_UPDATE).Send(BM_GETCHECK), BST_CHECKED);
            LookAt(box, L"qvj_table_security_two_names");
            // Picking the table again applies what is pending and loads nothing; the column states stay, and
            // the next apply compares them with the blank ones loaded, so Update is granted again.
            box.Item(IDC_QVJ_TABLES).Select(L"public.teller_open");
            // Insert going back to indeterminate marks the first apply as done, so the clicks on
            // Delete below belong to a new round of changes.
            EXPECT_BECOMES(box.Item(IDC_QVJ_INSERT).Send(BM_GETCHECK), BST_INDETERMINATE);
            box.Item(IDC_QVJ_DELETE).Click();
            EXPECT_BECOMES(box.Item(IDC_QVJ_DELETE).Send(BM_GETCHECK), BST_CHECKED);
            // Checked and cleared again, Delete ends as unchecked rather than indeterminate, yet
            // the trace must hold no revoke for it.
            box.Item(IDC_QVJ_DELETE).Click();
            EXPECT_BECOMES(box.Item(IDC_QVJ_DELETE).Send(BM_GETCHECK), BST_UNCHECKED);
            box.Push(L"Done");
        } else if (pass == 3) {
            // Delete stays granted; Insert is granted now.
            EXPECT_BECOMES(box.Item(IDC_QVJ_DELETE).IsChecked(), true);
            EXPECT_TRUE(box.Item(IDC_QVJ_INSERT).IsChecked());
            box.Push(L"Cancel");
        } else if (pass == 0) {
            // One name and one table load real rights, so the box leaves indeterminate; the wait
            // keeps the click from coming before the load.
            EXPECT_BECOMES(box.Item(IDC_QVJ_DELETE).Send(BM_GETCHECK), BST_UNCHECKED);
            box.Item(IDC_QVJ_DELETE).Click();
            EXPECT_BECOMES(box.Item(IDC_QVJ_DELETE).IsChecked(), true);
            box.Item(IDC_QVJ_SELECT_COLUMNS).Click();
            const Control columns = LookAt(test::WaitForDialog(L"Column Security - Select"), L"qvj_column_security");
            EXPECT_EQ(columns.Item(IDC_QVJ_COLUMN_LIST).Items(), (std::vector<std::wstring>{L"id", L"note"}));
            columns.Item(IDC_QVJ_COLUMN_LIST).Select(L"id");
            columns.Push(L"OK");
            EXPECT_BECOMES(box.Item(IDC_QVJ_SELECT).IsChecked(), true);
            box.Push(L"Done");
        } else {
            // Opened again, it shows what the server holds.
            EXPECT_BECOMES(box.Item(IDC_QVJ_DELETE).IsChecked(), true);
            EXPECT_TRUE(box.Item(IDC_QVJ_SELECT).IsChecked());
            EXPECT_FALSE(box.Item(IDC_QVJ_INSERT).IsChecked());
            box.Push(L"Cancel");
        }
        security.Ended();
        EXPECT_EQ(m_request->errorCode, 0) << m_request->messageText;
    }
    shr_DbSetText(m_request, &m_request->userName, ownUser.c_str());
    {
        Modal commands([&] { return Run(req::CommandSecurity); });
        const Control box = LookAt(test::WaitForDialog(L"Commands Security"), L"qvj_commands_security");
        box.Item(IDC_QVJ_NAMES).Select(L"kz_tellers");
        EXPECT_BECOMES(box.Item(IDC_QVJ_CREATE_TABLE).Send(BM_GETCHECK), BST_UNCHECKED);
        box.Item(IDC_QVJ_CREATE_TABLE).Click();
        box.Push(L"Update");
        // Read back at once: the server's right to create covers views, procedures and rules too.
        EXPECT_BECOMES(box.Item(IDC_QVJ_CREATE_VIEW).IsChecked(), true);
        EXPECT_TRUE(box.Item(IDC_QVJ_CREATE_TABLE).IsChecked());
        // The user was given nothing here itself; the box is checked because the right of its
        // group counts for it.
        box.Item(IDC_QVJ_NAMES).Select(L"  kz_teller");
        EXPECT_BECOMES(box.Item(IDC_QVJ_CREATE_TABLE).IsChecked(), true);
        box.Push(L"Done");
        commands.Ended();
    }

    // From here the rights are tried on the user's own connection, with two statements that must
    // fail: the delete on the other table and the select of the column note. Insert and Update
    // come from pass 2, creating a table from the group.
    tagDBRequest* teller = LogIn(L"kz_teller", L"Teller's pass");
    ASSERT_EQ(teller->errorCode, 0) << teller->messageText;
    EXPECT_EQ(Exec(L"delete from teller_open", teller), 0) << teller->messageText;
    EXPECT_NE(Exec(L"delete from teller_closed", teller), 0);
    EXPECT_EQ(Exec(L"select id from teller_open", teller), 0) << teller->messageText;
    EXPECT_NE(Exec(L"select note from teller_open", teller), 0);
    EXPECT_EQ(Exec(L"insert into teller_open values (2, 'b')", teller), 0) << teller->messageText;
    EXPECT_EQ(Exec(L"update teller_open set note = 'c'", teller), 0) << teller->messageText;
    EXPECT_EQ(Exec(L"create table teller_made (a int)", teller), 0) << teller->messageText;
    Exec(L"drop table teller_made", teller);

    {
        Modal logins([&] { return Dialog(1105, "Qvc5_LoginBoxProc"); });
        const Control box = test::WaitForDialog(L"Maintain Logins");
        box.Item(IDC_QVJ_LOGINS).Select(L"kz_teller");
        box.Item(IDC_QVJ_CHANGE_PASSWORD).Click();
        const Control change = LookAt(test::WaitForDialog(L"Change Password"), L"qvj_change_password");
        EXPECT_EQ(change.Item(IDC_QVJ_LOGIN_ID).Text(), L"kz_teller");
        EXPECT_NE(GetWindowLongW(change.Item(IDC_QVJ_PASSWORD), GWL_STYLE) & ES_PASSWORD, 0);
        change.Item(IDC_QVJ_PASSWORD).Click();
        test::Type(L"New pass");
        change.Item(IDC_QVJ_CONFIRM).Click();
        test::Type(L"New pass");
        change.Push(L"OK");
        test::AnswerDialog(L"Password was changed successfully");
        box.Push(L"Done");
        logins.Ended();
    }
    EXPECT_NE(LogIn(L"kz_teller", L"Teller's pass")->errorCode, 0);
    const tagDBRequest* renewed = LogIn(L"kz_teller", L"New pass");
    EXPECT_EQ(renewed->errorCode, 0) << renewed->messageText;

    // Dropped through the painter's requests, each after a question that defaults to No.
    tagUserRec user{};
    wcscpy_s(user.user, L"kz_teller");
    wcscpy_s(user.database, kDatabase);
    // The name goes in data and the record with its database in data3. Both point to memory that
    // outlives the request, because Ended is called before user goes out of scope.
    m_request->data = reinterpret_cast<intptr_t>(L"kz_teller");
    m_request->data3 = reinterpret_cast<intptr_t>(&user);
    {
        Modal drop([&] { return Run(req::DropUser); });
        test::AnswerDialog(L"You are about to delete user kz_teller", L"No");
        drop.Ended();
    }
    // Answering No leaves -1 in errorCode, which tells a declined drop from a done one, and the
    // user is still there for the next attempt.
    EXPECT_EQ(m_request->errorCode, -1);
    {
        Modal drop([&] { return Run(req::DropUser); });
        test::AnswerDialog(L"You are about to delete user kz_teller", L"Yes");
        drop.Ended();
    }
    EXPECT_EQ(m_request->errorCode, 0) << m_request->messageText;
    EXPECT_FALSE(Has(Names(req::UserList, kDatabase), L"kz_teller/kz_tellers"));
    // The tables go before the group and the login, so that rights on them no longer refer to
    // either.
    Exec(L"drop table teller_open");
    Exec(L"drop table teller_closed");
    tagGroupRec group{};
    wcscpy_s(group.group, L"kz_tellers");
    wcscpy_s(group.database, kDatabase);
    m_request->data = reinterpret_cast<intptr_t>(L"kz_tellers");
    m_request->data3 = reinterpret_cast<intptr_t>(&group);
    {
        Modal drop([&] { return Run(req::DropGroup); });
        test::AnswerDialog(L"You are about to delete group kz_tellers", L"Yes");
        drop.Ended();
    }
    EXPECT_EQ(m_request->errorCode, 0) << m_request->messageText;
    for (tagDBRequest* request : m_requests)
        if (request != m_request && request->clientConnection) {
            request->requestCode = req::Disconnect;
            shr_DbRequest(request);
        }
    m_request->data = reinterpret_cast<intptr_t>(L"kz_teller");
    {
        Modal drop([&] { return Run(req::DropLogin); });
        test::AnswerDialog(L"You are about to delete login kz_teller", L"Yes");
        drop.Ended();
    }
    EXPECT_EQ(m_request->errorCode, 0) << m_request->messageText;
    EXPECT_FALSE(Has(Names(req::LoginList), L"kz_teller"));
    EXPECT_FALSE(Has(Names(req::GroupList, kDatabase), L"kz_tellers"));

    std::wstring traced;
    // The trace is read into one string. The searches for expected statements match whole lines
    // with their spaces and line ends, so a change in the spacing of a statement fails here.
    ASSERT_EQ(LoadTextFile(trace, traced, Encoding::Utf8), S_OK);
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: sp_addgroup kz_tellers\r\n"), std::wstring::npos) << ToUtf8(traced);
    // The table's rights were changed acting as its owner, and then as oneself again.
    const size_t acted = traced.find(L"Sys2_NonSelEx: setuser \"public\"\r\n");
    // Later searches start at acted, so a statement counts only if it follows the change to the
    // owner's identity.
    ASSERT_NE(acted, std::wstring::npos) << ToUtf8(traced);
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: grant delete on public.teller_open to   kz_teller\r\n", acted),
              std::wstring::npos)
        << ToUtf8(traced);
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: setuser\r\n", acted), std::wstring::npos) << ToUtf8(traced);
    // Select on one of two columns: one revoke naming the other column, one grant naming it; Insert to both names.
    for (const wchar_t* statement : {L"Sys2_NonSelEx: revoke select on public.teller_open (note)  from   kz_teller\r\n",
                                     L"Sys2_NonSelEx: grant select on public.teller_open (id)  to   kz_teller\r\n",
                                     L"Sys2_NonSelEx: grant insert on public.teller_open to kz_tellers\r\n",
                                     L"Sys2_NonSelEx: grant insert on public.teller_open to   kz_teller\r\n"})
        EXPECT_NE(traced.find(statement, acted), std::wstring::npos) << ToUtf8(statement);
    // Searched from the start of the trace: Delete was granted in pass 0 and only checked and
    // cleared in pass 2, so no revoke of it may appear anywhere.
    EXPECT_EQ(traced.find(L"revoke delete"), std::wstring::npos) << ToUtf8(traced);
    for (const wchar_t* statement : {L"Sys2_NonSelEx: grant update on public.teller_open  to kz_tellers\r\n",
                                     L"Sys2_NonSelEx: grant update on public.teller_open  to   kz_teller\r\n"}) {
        // Update is expected twice, once when the table was picked again and once at Done. The
        // second search starts one character after the first match, so it cannot find the same
        // line.
        const size_t first = traced.find(statement, acted);
        ASSERT_NE(first, std::wstring::npos) << ToUtf8(statement);
        EXPECT_NE(traced.find(statement, first + 1), std::wstring::npos) << ToUtf8(statement);
    }
    // A user is moved to public with the group in double quotes, to another group with its name as it stands.
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: sp_changegroup \"public\", kz_teller\r\n"), std::wstring::npos)
        << ToUtf8(traced);
    EXPECT_NE(traced.find(L"Sys2_NonSelEx: sp_changegroup kz_tellers, kz_teller\r\n"), std::wstring::npos)
        << ToUtf8(traced);
    // The group's members were read in its database, which the reading left and the drop used again.
    const std::wstring use = L"Sys2_NonSelEx: use " + std::wstring(kDatabase) + L" \r\n";
    const size_t dropped = traced.find(L"Sys2_NonSelEx: sp_dropgroup kz_tellers\r\n");
    ASSERT_NE(dropped, std::wstring::npos) << ToUtf8(traced);
    // Guards the subtraction below, which is unsigned and would wrap. Each use line has 33
    // characters (15 of prefix, 4 for use and a space, 11 of name, 3 to end it), so the 66
    // characters just before the drop must be exactly two of them.
    ASSERT_GE(dropped, 2 * use.size());
    EXPECT_EQ(traced.substr(dropped - 2 * use.size(), 2 * use.size()), use + use) << ToUtf8(traced);
    // Each password is looked for as typed, and the one with an apostrophe also in its doubled
    // form, as an SQL text would hold it.
    for (const wchar_t* secret : {L"Teller's pass", L"Teller''s pass", L"Other pass", L"New pass"})
        EXPECT_EQ(traced.find(secret), std::wstring::npos) << ToUtf8(secret) << " in:\n" << ToUtf8(traced);
    shr_ProfilePutString(L"Database", L"TraceFile", nullptr);
}

// A separate owner connection prepares the login, so m_request is still unconnected when the
// prompting connect is tried. One sign-on record serves two connects; the strings it points to are
// locals that stay alive until the test ends.
TEST_F(Administration, AConnectWithPromptingAsksForWhatIsMissing)
{
    {
        tagDBRequest* owner = NewRequest();
        ASSERT_EQ(Run(req::Connect, owner), 0) << owner->messageText;
        Exec(L"sp_droplogin kz_signer", owner);
        ASSERT_EQ(Exec(L"sp_addlogin kz_signer, 'Signer pw'", owner), 0) << owner->messageText;
        ASSERT_EQ(Exec(L"sp_adduser kz_signer", owner), 0) << owner->messageText;
        // The product's attribute tables are there, made by the database's owner.
        ASSERT_EQ(Run(req::EnsureAttributeTables, owner), 0) << owner->messageText;
        Exec(L"grant usage on schema dbo to public", owner);
    }
    std::wstring caption = L"Sign On";
    std::wstring server = kServer, login = L"kz_signer";
    // No password is handed over, so it has to be typed. The fields take writable text, which is
    // why data() of local strings is passed instead of literals.
    tagDBSignOnRecord signOn{nullptr, server.data(), login.data(), nullptr, caption.data(), 0, nullptr};
    m_request->data = reinterpret_cast<intptr_t>(&signOn);
    {
        Modal connect([&] { return Run(req::ConnectWithPrompt); });
        const Control signOnBox = LookAt(test::WaitForDialog(L"Client Library Login"), L"qvj_sign_on");
        EXPECT_EQ(signOnBox.Item(IDC_QVJ_SERVER).Text(), kServer);
        EXPECT_EQ(signOnBox.Item(IDC_QVJ_LOGIN_ID).Text(), L"kz_signer");
        EXPECT_NE(GetWindowLongW(signOnBox.Item(IDC_QVJ_PASSWORD), GWL_STYLE) & ES_PASSWORD, 0);
        signOnBox.Item(IDC_QVJ_PASSWORD).Click();
        test::Type(L"Wrong");
        signOnBox.Push(L"OK");
        // A refused login keeps the dialog open with the server's message.
        test::AnswerDialog(L"Sign On");
        signOnBox.Item(IDC_QVJ_PASSWORD).SetText(L"");
        signOnBox.Item(IDC_QVJ_PASSWORD).Click();
        test::Type(L"Signer pw");
        signOnBox.Push(L"OK");
        const Control databases = LookAt(test::WaitForDialog(L"Change Database"), L"qvj_change_database");
        EXPECT_FALSE(databases.Item(IDOK).IsEnabled());
        databases.Item(IDC_QVJ_DATABASES).Select(kDatabase);
        EXPECT_BECOMES(databases.Item(IDOK).IsEnabled(), true);
        databases.Push(L"OK");
        connect.Ended();
    }
    ASSERT_EQ(m_request->errorCode, 0) << m_request->messageText;
    // The choices made in the dialogs are written back to the request, including the password as
    // typed.
    EXPECT_STREQ(m_request->databaseName, kDatabase);
    EXPECT_STREQ(m_request->logPass, L"Signer pw");
    EXPECT_EQ(Exec(L"select 1"), 0) << m_request->messageText;

    // The administration menu: a user who does not own the database gets two of its commands.
    HMENU menu = CreatePopupMenu();
    m_request->argument = reinterpret_cast<intptr_t>(menu);
    Run(req::AdminMenu);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 0), admin_command::ChangePassword);
    EXPECT_EQ(GetMenuItemID(menu, 1), admin_command::TableSecurity);
    // The owner's name is recognized without regard to case: DBO brings the full menu.
    shr_DbSetText(m_request, &m_request->userName, L"DBO");
    Run(req::AdminMenu);
    // The same menu is filled again and holds 8 items, not the earlier 2 plus 8, so the request
    // replaces what was there.
    EXPECT_EQ(GetMenuItemCount(menu), 8);
    wchar_t text[64] = {};
    // Positions count from 0, so 5 is the sixth item; the text keeps the ampersand that marks its
    // shortcut letter.
    GetMenuStringW(menu, 5, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Maintain &Logins...");
    DestroyMenu(menu);

    // Cancelled, a connect with prompting is not connected.
    tagDBRequest* other = NewRequest();
    other->data = reinterpret_cast<intptr_t>(&signOn);
    {
        Modal connect([&] { return Run(req::ConnectWithPrompt, other); });
        test::WaitForDialog(L"Client Library Login").Push(L"Cancel");
        connect.Ended();
    }
    EXPECT_EQ(other->errorCode, error::Failed);
    EXPECT_EQ(other->clientConnection, nullptr);

    // Opened without a server name or a login id, OK says that the server name is missing and the dialog stays open.
    tagDBSignOnRecord empty{nullptr, nullptr, nullptr, nullptr, caption.data(), 0, nullptr};
    tagDBRequest* unnamed = NewRequest();
    unnamed->data = reinterpret_cast<intptr_t>(&empty);
    {
        Modal connect([&] { return Run(req::ConnectWithPrompt, unnamed); });
        const Control box = test::WaitForDialog(L"Client Library Login");
        EXPECT_TRUE(box.Item(IDOK).IsEnabled());
        box.Push(L"OK");
        EXPECT_NE(test::AnswerDialog(L"Invalid server name entered.").find(L"Sign On"), std::wstring::npos);
        // A change of a field enables OK only with both filled.
        box.Item(IDC_QVJ_SERVER).SetText(kServer);
        EXPECT_BECOMES(box.Item(IDOK).IsEnabled(), false);
        box.Item(IDC_QVJ_LOGIN_ID).SetText(L"kz_signer");
        EXPECT_BECOMES(box.Item(IDOK).IsEnabled(), true);
        box.Push(L"Cancel");
        connect.Ended();
    }
    EXPECT_EQ(unnamed->errorCode, error::Failed);
}

// What a person could tell apart in a dialog: the texts, the enabled, checked and selected states of its controls.
std::wstring LookOf(const Control& dialog)
{
    // Builds one line per descendant control, such as Button|Done|1|0| for an enabled, unchecked
    // button, so comparing two snapshots shows whether a click changed a text or a state.
    std::wstring look;
    for (const Control& item : dialog.Descendants()) {
        look += item.ClassName() + L"|" + item.Text() + L"|" + std::to_wstring(item.IsEnabled()) + L"|"
                + std::to_wstring(item.Send(BM_GETCHECK)) + L"|";
        // A list's selection is not in its text, so each item adds 0 or 1: three items with the
        // second selected give 010.
        if (EqualsNoCase(item.ClassName().c_str(), L"ListBox")) {
            for (size_t index = 0, count = item.Send(LB_GETCOUNT); index < count; ++index)
                look += std::to_wstring(item.Send(LB_GETSEL, index));
        }
        look += L"\n";
    }
    return look;
}

// Answers every box and dialog that shows over the dialog with No, or else Cancel, until none comes for a while; how
// many there were.
int DismissOver(const Control& dialog)
{
    // A call lasts at least this long, because the final round has to wait out the whole period to
    // learn that nothing more comes.
    constexpr DWORD kQuietMs = 1500;
    int dismissed = 0;
    while (test::Eventually(
        [&] {
            for (const Control& window : test::TopLevelWindows()) {
                // A modal box disables the dialog that owns it, so the enabled test picks the
                // topmost of a stack, the one that can take an answer.
                if (window != dialog && window.IsDialog() && window.IsEnabled()) {
                    const bool hasNo = GetDlgItem(window, IDNO) != nullptr;
                    // Posted, not sent: the answer may open the next box, and sending would then
                    // block this thread until that box was closed.
                    window.Post(WM_COMMAND, hasNo ? IDNO : IDCANCEL);
                    // Without this wait the same window could be found again and counted twice.
                    test::WaitFor(L"the box to go", [&] { return !IsWindowVisible(window); });
                    return true;
                }
            }
            return false;
        },
        kQuietMs))
        ++dismissed;
    return dismissed;
}

// Every dialog of the administration menu, with its lists at the test's own database, login, group, user and table,
// each push button pressed in turn and whatever that opens answered No or Cancel: none ends its dialog, hangs or does
// nothing that shows, and each closes again.
TEST_F(Administration, EveryButtonOfTheMenusDialogsAnswers)
{
    ASSERT_EQ(Run(req::Connect), 0) << m_request->messageText;
    for (const wchar_t* sql : {L"sp_dropuser kz_sweep", L"sp_dropgroup kz_sweepers", L"sp_droplogin kz_sweep",
                               L"drop table if exists sweep_rows"})
        Exec(sql);
    // These must succeed, unlike the clean-up above. The user comes after the login and the group
    // it names.
    for (const wchar_t* sql : {L"sp_addlogin kz_sweep, 'Sweep pw'", L"sp_addgroup kz_sweepers",
                               L"sp_adduser kz_sweep, kz_sweep, kz_sweepers", L"create table sweep_rows (id int)"})
        ASSERT_EQ(Exec(sql), 0) << ToUtf8(sql) << ": " << m_request->messageText;

    // How the host opens each: the dialog with the request as its parameter, or the request that shows it.
    const std::map<UINT, std::function<INT_PTR()>> opens = {
        {admin_command::MaintainLogins, [&] { return Dialog(IDD_QVJ_LOGINS, "Qvc5_LoginBoxProc"); }},
        {admin_command::TableSecurity, [&] { return Dialog(IDD_QVJ_TABLE_SECURITY, "Qvc8_SecurityBoxProc"); }},
        {admin_command::MaintainGroups, [&] { return Dialog(IDD_QVJ_GROUPS, "Qvc7_GroupBoxProc"); }},
        {admin_command::MaintainUsers, [&] { return Dialog(IDD_QVJ_USERS, "Qvc7_UserBoxProc"); }},
        {admin_command::CommandsSecurity, [&] { return Dialog(IDD_QVJ_COMMANDS_SECURITY, "Qvc9_CommandBoxProc"); }},
        {admin_command::ChangePassword, [&] { return static_cast<INT_PTR>(Run(req::ChangeOwnPassword)); }},
    };
    HMENU menu = CreatePopupMenu();
    m_request->argument = reinterpret_cast<intptr_t>(menu);
    shr_DbSetText(m_request, &m_request->userName, L"dbo");
    Run(req::AdminMenu);
    std::vector<std::wstring> silent;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const UINT command = GetMenuItemID(menu, position);
        // A menu command without an entry in opens stops the test here, so a new command needs one
        // there.
        ASSERT_TRUE(opens.contains(command)) << command;
        m_request->data = 0;
        Modal run(opens.at(command));
        Control dialog;
        test::WaitFor(L"the dialog of command " + std::to_wstring(command), [&] {
            // Takes the first enabled dialog it finds, which works because the previous round has
            // closed its own; the comma expression keeps the window and ends the wait.
            for (const Control& window : test::TopLevelWindows())
                if (window.IsDialog() && window.IsEnabled())
                    return (dialog = window, true);
            return false;
        });
        const std::wstring title = dialog.Text();
        const auto own = [](std::wstring item) {
            // Users are listed with leading spaces, so "  kz_sweep" is stripped before the
            // comparison. The prefix covers the group kz_sweepers too.
            item.erase(0, item.find_first_not_of(L' '));
            return item.starts_with(L"kz_sweep") || item == kDatabase || item == L"public.sweep_rows";
        };
        // Selecting first matters: buttons that need a selection are disabled without one, and
        // disabled buttons are skipped below.
        for (const Control& list : dialog.AllOfClass(L"ListBox")) {
            for (const std::wstring& item : list.Items())
                if (own(item)) {
                    list.Select(item);
                    break;
                }
            DismissOver(dialog);
        }
        for (const Control& button : dialog.AllOfClass(L"Button")) {
            // The masked style gives the kind of button, which leaves out check boxes, radio
            // buttons and group boxes. OK and Cancel would end the dialog, and a disabled button
            // cannot answer.
            const LONG style = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
            const int id = GetDlgCtrlID(button);
            if ((style != BS_PUSHBUTTON && style != BS_DEFPUSHBUTTON) || id == IDOK || id == IDCANCEL
                || !button.IsEnabled())
                continue;
            const std::wstring before = LookOf(dialog), pressed = title + L": " + button.Text();
            button.Click();
            const int answered = DismissOver(dialog);
            ASSERT_TRUE(IsWindowVisible(dialog)) << ToUtf8(pressed) << " ended the dialog";
            DWORD_PTR answer = 0;
            // WM_NULL has no effect of its own; getting it answered within 5 seconds proves that
            // the dialog's thread still handles messages.
            ASSERT_TRUE(SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer))
                << ToUtf8(pressed) << " left the dialog hung";
            // Update applies the changes made since the last; with none made it has nothing to do.
            if (answered == 0 && LookOf(dialog) == before && id != IDC_QVJ_APPLY)
                silent.push_back(pressed);
        }
        // Closing may raise a question of its own, which is answered before the join; otherwise
        // Ended would go on waiting for the dialog.
        dialog.Post(WM_COMMAND, IDCANCEL);
        DismissOver(dialog);
        run.Ended();
    }
    DestroyMenu(menu);
    // Compared with an empty list instead of by empty(), so a failure prints the buttons that did
    // nothing.
    EXPECT_EQ(silent, std::vector<std::wstring>());
    for (const wchar_t* sql :
         {L"sp_dropuser kz_sweep", L"sp_dropgroup kz_sweepers", L"sp_droplogin kz_sweep", L"drop table sweep_rows"})
        Exec(sql);
}

// One host window serves the editors in turn; each Describe also changes which editor gets the
// modified marks. The order carries state: the login and the group made first are offered when the
// user is made, and the user is moved between groups before the login's password changes.
TEST_F(Administration, UsersGroupsAndLoginsAreEditedInTheHostsPropertyGrid)
{
    const std::wstring trace = TraceStatements(L"kzqvj_editor_trace.log");
    ASSERT_EQ(Run(req::Connect), 0) << m_request->messageText;
    for (const wchar_t* sql : {L"sp_dropuser kz_editee", L"sp_dropgroup kz_editors", L"sp_droplogin kz_editee"})
        Exec(sql);
    // A type with no editor: the result stays 0 and nothing has to be released.
    m_request->data = 99;
    Run(req::CreateObjectEditor);
    EXPECT_EQ(m_request->result, 0);
    EditorHost host;
    void* record = nullptr;

    // A new login, its password typed twice into masked fields.
    {
        const ComPtr<IKZ_DBNoUIObjectEditor> editor = Editor(object_type::Login);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->DescribeProperties(FALSE, nullptr, nullptr), E_INVALIDARG);
        ASSERT_EQ(host.Describe(editor.Get(), false, nullptr), S_OK);
        LookAt(host.Window(), L"qvj_login_editor");
        const std::wstring shown = host.Grid().AllText();
        for (const wchar_t* label : {L"Properties", L"Login:", L"New Password:", L"Confirm Password:"})
            EXPECT_NE(shown.find(label), std::wstring::npos) << label;
        // The officer's password is asked for only when an existing login is changed, as checked
        // near the end.
        EXPECT_EQ(shown.find(L"System Security Officer"), std::wstring::npos);
        EXPECT_NE(GetWindowLongW(host.Row(1), GWL_STYLE) & ES_PASSWORD, 0);
        EXPECT_NE(GetWindowLongW(host.Row(2), GWL_STYLE) & ES_PASSWORD, 0);
        EXPECT_EQ(Apply(host, editor.Get(), &record, L"A name for the login is required."), E_FAIL);
        // Tab goes from one property to the next.
        host.Row(0).Click();
        // The tabs in the typed text move the focus, so one call fills three rows. The password
        // holds an apostrophe and double quotes, and the confirmation is wrong at first.
        test::Type(L"kz_editee\tEditee's \"pw\"\ttypo");
        EXPECT_EQ(host.Row(0).Text(), L"kz_editee");
        EXPECT_EQ(test::FocusedControl(), host.Row(2));
        // The mark comes by way of the host: the grid reports Changed, and Procedure calls
        // MarkModified.
        EXPECT_BECOMES(Modified(editor.Get()), true);
        EXPECT_EQ(Apply(host, editor.Get(), &record, L"Your passwords do not match"), E_FAIL);
        EXPECT_NE(m_shown.find(L"Login"), std::wstring::npos);
        host.Row(2).SetText(L"");
        host.Row(2).Click();
        test::Type(L"Editee's \"pw\"");
        ASSERT_EQ(Apply(host, editor.Get(), &record), S_OK) << m_request->messageText;
        ASSERT_TRUE(record);
        // For a login the record is just its name, while groups and users give a struct. The
        // caller owns this one and releases it with shr_Delete.
        EXPECT_STREQ(static_cast<wchar_t*>(record), L"kz_editee");
        shr_Delete(record);
        EXPECT_FALSE(Modified(editor.Get()));
        EXPECT_EQ(Title(editor.Get()), L"Login (%s) - kz_editee");
        // The same login again is the server's refusal, shown; the editor stays usable.
        EXPECT_EQ(Apply(host, editor.Get(), &record, L"kz_editee"), E_FAIL);
        // The refusal is told by E_FAIL and the box; the request itself is left without an error.
        EXPECT_EQ(m_request->errorCode, 0);
    }

    // A new group, and a new user in it for that login.
    {
        const ComPtr<IKZ_DBNoUIObjectEditor> editor = Editor(object_type::Group);
        ASSERT_EQ(host.Describe(editor.Get(), false, const_cast<wchar_t*>(kDatabase)), S_OK);
        EXPECT_EQ(host.Row(1).Text(), kDatabase);
        EXPECT_NE(GetWindowLongW(host.Row(1), GWL_STYLE) & ES_READONLY, 0);
        host.Row(0).Click();
        test::Type(L"kz_editors");
        ASSERT_EQ(Apply(host, editor.Get(), &record), S_OK) << m_request->messageText;
        EXPECT_STREQ(static_cast<tagGroupRec*>(record)->group, L"kz_editors");
        EXPECT_STREQ(static_cast<tagGroupRec*>(record)->database, kDatabase);
        shr_Delete(record);
    }
    {
        const ComPtr<IKZ_DBNoUIObjectEditor> editor = Editor(object_type::User);
        ASSERT_EQ(host.Describe(editor.Get(), false, const_cast<wchar_t*>(kDatabase)), S_OK);
        LookAt(host.Window(), L"qvj_user_editor");
        // public is preselected, and the lists already offer the group and the login made above.
        EXPECT_EQ(host.Row(2).SelectedItem(), L"public");
        EXPECT_TRUE(Has(host.Row(2).Items(), L"kz_editors"));
        EXPECT_TRUE(Has(host.Row(3).Items(), L"kz_editee"));
        EXPECT_EQ(Apply(host, editor.Get(), &record, L"A name for the user is required."), E_FAIL);
        host.Row(0).Click();
        test::Type(L"kz_editee");
        host.Row(2).Select(L"kz_editors");
        host.Row(3).Select(L"kz_editee");
        ASSERT_EQ(Apply(host, editor.Get(), &record), S_OK) << m_request->messageText;
        const auto* user = static_cast<tagUserRec*>(record);
        EXPECT_STREQ(user->group, L"kz_editors");
        EXPECT_STREQ(user->login, L"kz_editee");
        shr_Delete(record);
    }
    EXPECT_TRUE(Has(Names(req::UserList, kDatabase), L"kz_editee/kz_editors"));
    tagDBRequest* editee = LogIn(L"kz_editee", L"Editee's \"pw\"");
    EXPECT_EQ(editee->errorCode, 0) << editee->messageText;

    // The group's members: cleared, its member goes to public; chosen again, back in the group.
    tagGroupRec group{};
    wcscpy_s(group.group, L"kz_editors");
    wcscpy_s(group.database, kDatabase);
    {
        const ComPtr<IKZ_DBNoUIObjectEditor> editor = Editor(object_type::Group);
        ASSERT_EQ(host.Describe(editor.Get(), true, &group), S_OK);
        LookAt(host.Window(), L"qvj_group_editor");
        EXPECT_NE(GetWindowLongW(host.Row(0), GWL_STYLE) & ES_READONLY, 0);
        EXPECT_EQ(Title(editor.Get()), L"Group (%s) - kz_editors");
        const test::Control members = host.Row(2);
        const LRESULT at =
            members.Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"kz_editee"));
        ASSERT_NE(at, LB_ERR);
        EXPECT_GT(members.Send(LB_GETSEL, at), 0);
        // In this list Select flips the item: on a selected member it clears it, and the second
        // call further down selects it again.
        members.Select(L"kz_editee");
        EXPECT_BECOMES(members.Send(LB_GETSEL, at), 0);
        ASSERT_EQ(Apply(host, editor.Get(), &record), S_OK) << m_request->messageText;
        shr_Delete(record);
        EXPECT_TRUE(Has(Names(req::UserList, kDatabase), L"kz_editee/public"));
        // The same editor is applied again without a new description, so the second change has to
        // be measured against the membership left by the first.
        members.Select(L"kz_editee");
        ASSERT_EQ(Apply(host, editor.Get(), &record), S_OK) << m_request->messageText;
        shr_Delete(record);
        EXPECT_TRUE(Has(Names(req::UserList, kDatabase), L"kz_editee/kz_editors"));
    }

    // An existing user changes group; one without a login cannot be applied.
    tagUserRec user{};
    wcscpy_s(user.user, L"kz_editee");
    wcscpy_s(user.group, L"kz_editors");
    wcscpy_s(user.login, L"kz_editee");
    wcscpy_s(user.database, kDatabase);
    {
        const ComPtr<IKZ_DBNoUIObjectEditor> editor = Editor(object_type::User);
        ASSERT_EQ(host.Describe(editor.Get(), true, &user), S_OK);
        EXPECT_EQ(host.Row(2).SelectedItem(), L"kz_editors");
        EXPECT_EQ(host.Row(3).Text(), L"kz_editee");
        host.Row(2).Select(L"public");
        ASSERT_EQ(Apply(host, editor.Get(), &record), S_OK) << m_request->messageText;
        // An existing user's record is updated in place: the pointer that comes back is the
        // caller's own local struct, so unlike the others it must not be given to shr_Delete.
        EXPECT_EQ(record, &user);
        EXPECT_STREQ(user.group, L"public");
        EXPECT_TRUE(Has(Names(req::UserList, kDatabase), L"kz_editee/public"));

        tagUserRec guest{};
        wcscpy_s(guest.user, L"kz_nobody");
        wcscpy_s(guest.database, kDatabase);
        ASSERT_EQ(host.Describe(editor.Get(), true, &guest), S_OK);
        EXPECT_EQ(Apply(host, editor.Get(), &record, L"A name for the login is required."), E_FAIL);
    }

    // A connection of the old password, given back to the connection cache, serves nobody once the password changed.
    {
        tagDBRequest* kept = LogIn(L"kz_editee", L"Editee's \"pw\"");
        ASSERT_EQ(kept->errorCode, 0) << kept->messageText;
        Run(req::Disconnect, kept);
    }
    // An existing login: without the officer's password nothing is sent; an emptied one is sent as NULL.
    {
        const ComPtr<IKZ_DBNoUIObjectEditor> editor = Editor(object_type::Login);
        ASSERT_EQ(host.Describe(editor.Get(), true, const_cast<wchar_t*>(L"kz_editee")), S_OK);
        EXPECT_NE(host.Grid().AllText().find(L"System Security Officer Password:"), std::wstring::npos);
        // For an existing login the rows shift: row 1 asks for the officer's password, rows 2 and
        // 3 for the new one and its confirmation.
        host.Row(2).Click();
        test::Type(L"Second pw");
        host.Row(3).Click();
        test::Type(L"Second pw");
        EXPECT_EQ(Apply(host, editor.Get(), &record, L"Invalid password specified"), E_FAIL);
        host.Row(1).Click();
        // Typing x and deleting it leaves the field empty but edited, which differs from never
        // touched: the untouched field was refused just above.
        test::Type(L"x");
        test::Press(VK_BACK);
        ASSERT_EQ(Apply(host, editor.Get(), &record), S_OK) << m_request->messageText;
        shr_Delete(record);
    }
    // The connection given back above was opened with this password, so a cache that still went by
    // it would let the login through here.
    EXPECT_NE(LogIn(L"kz_editee", L"Editee's \"pw\"")->errorCode, 0);
    EXPECT_EQ(LogIn(L"kz_editee", L"Second pw")->errorCode, 0);

    // The statements as the editors wrote them: the user's group for a new user, "public" in double quotes for an
    // existing one, in apostrophes when a group lets a member go; the login statements never.
    std::wstring traced;
    ASSERT_EQ(LoadTextFile(trace, traced, Encoding::Utf8), S_OK);
    shr_ProfilePutString(L"Database", L"TraceFile", nullptr);
    // Each search starts where the last statement was found, so the five must appear in this
    // order, not merely somewhere in the trace.
    size_t at = 0;
    for (const wchar_t* statement : {L"sp_addgroup kz_editors", L"sp_adduser kz_editee, kz_editee, kz_editors",
                                     L"sp_changegroup 'public', kz_editee", L"sp_changegroup kz_editors, kz_editee",
                                     L"sp_changegroup \"public\", kz_editee"}) {
        at = traced.find(L"Sys2_NonSelEx: " + std::wstring(statement) + L"\r\n", at);
        ASSERT_NE(at, std::wstring::npos) << ToUtf8(statement) << " in:\n" << ToUtf8(traced);
    }
    // The search is case-sensitive: Editee with a capital E occurs only in the password, while
    // kz_editee is expected in other statements.
    for (const wchar_t* secret : {L"sp_addlogin", L"sp_password", L"Editee", L"Second pw"})
        EXPECT_EQ(traced.find(secret), std::wstring::npos) << ToUtf8(secret) << " in:\n" << ToUtf8(traced);
    // The sessions opened as kz_editee are closed before its user and login are dropped.
    DisconnectOthers();
    Exec(L"sp_dropuser kz_editee");
    Exec(L"sp_dropgroup kz_editors");
    Exec(L"sp_droplogin kz_editee");
}

} // namespace
} // namespace kz::qvj
