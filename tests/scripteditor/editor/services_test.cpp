// The services that a script view hosts, driven as it drives them.
#include "kz/compiler/compiler.h"
#include "kz/editcontrol/edit_control.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/scripts.h"
#include "kz/scripteditor/breakpoint_service.h"
#include "kz/scripteditor/editor.h"
#include "kz/scripteditor/error_list.h"
#include "kz/scripteditor/navigation_bar.h"
#include "kz/scripteditor/paste.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/scripteditor/stops.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/target.h"
#include "scripteditor/breakpoints/breakpoint_block.h"
#include "scripteditor/editor/edit_control.h"
#include "scripteditor/editor/editor.h"
#include "scripteditor/editor/resources.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/text.h"
#include "tests/harness/screenshot.h"
#include "tests/scripteditor/shared_ide.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

// Writes down what the navigation bar and the breakpoint service tell a view.
class Listener : public ComObject<IQN_ComboCB, IQN_BpServiceCB> {
public:
    // A script that is known by index is written down under its bare name, so an event listed as
    // "clicked (...)" is heard as "clicked". The passed text is used only when it is there and no
    // script comes with it, as for the declaration entry "Instance Variables". The class and the
    // tests rely on these short forms when they compare what was heard.
    HRESULT KZ_CALL OnScriptSelected(const wchar_t* text, ClassHandle owner, ScriptIndex script, const wchar_t*, BOOL*,
                                     BOOL* handled) override
    {
        heard.push_back(text && script == kNoScript ? text : vm_ScriptGetName(KZ_GetKzThis()->session, owner, script));
        // Kept even when the listener refuses, so that a test can take up the script the bar has
        // just offered and use its index in later calls.
        offered = script;
        return Answer(handled, accepts);
    }

    // Writes down the ancestor's name before answering, so a refused request is heard too. S_FALSE
    // is the refusal, after which the bar is expected to put its ancestor list back.
    HRESULT KZ_CALL OnListRequest(ClassHandle ancestor, ClassHandle) override
    {
        heard.push_back(vm_ClassGetName(KZ_GetKzThis()->session, ancestor));
        return accepts ? S_OK : S_FALSE;
    }

    HRESULT KZ_CALL OnDeclareSelected() override { return S_OK; }
    HRESULT KZ_CALL OnStopAdded(const CKZ_Stop* stop) override { return Hear(L"added", *stop); }
    HRESULT KZ_CALL OnStopRemoved(const CKZ_Stop* stop) override { return Hear(L"removed", *stop); }

    // One list takes the notices of both interfaces in the order they arrive, so a test that uses
    // the bar and the breakpoint service together would find them mixed.
    Texts heard;
    ScriptIndex offered = kNoScript;
    bool accepts = true;

private:
    HRESULT Hear(const wchar_t* what, const CKZ_Stop& stop)
    {
        heard.push_back(Format(L"%s %d", what, stop.line));
        return S_OK;
    }
};

// Holds a host window with an editor in it, and on request a navigation bar above the editor. The
// services are created, called and released inside OnIde, while the tests read the resulting
// windows from outside through Control. A test that needs the bar calls ShowBar or ShowEvent
// first, because SetUp makes only the editor.
class EditorServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        OnIde([this] {
            m_host = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 800, 500,
                                     m_context->hwndFrame, nullptr, nullptr, nullptr);
            CreateQNEditorService(m_context, m_host, TRUE, 0, 0, 0, 0, 0, 0, &m_editor);
            // The editor starts at y 30, which leaves free the strip of 30 that ShowBar gives to
            // the navigation bar.
            m_editor->Move(0, 30, 800, 400);
        });
    }

    void TearDown() override
    {
        // The bar and the error service were given the editor when they were created, so they are
        // let go before it, and the host window that contains them all goes last. The listener is
        // not reset here and lives until the fixture itself is destroyed.
        OnIde([this] {
            m_bar = nullptr;
            m_errors = nullptr;
            m_editor = nullptr;
            DestroyWindow(m_host);
        });
    }

    // Runs the action within the shared IDE and returns when it is done, which is why callers may
    // capture locals by reference and read their results on the next line. It also refreshes
    // m_context on the way, so members that use the context, such as ClassNamed, need at least one
    // earlier call; SetUp provides that.
    void OnIde(const std::function<void()>& action)
    {
        SharedIde().Run([&](tagThis*) {
            m_context = KZ_GetKzThis();
            action();
        });
    }

    // Finds the current target among the services of the context and asks it for its options, the
    // store in which the breakpoint service keeps its stops. m_context must already be set.
    IQN_UserOptions* TargetOptions() const
    {
        IQN_UserOptions* store = nullptr;
        QueryAs<IKZ_KZTarget>(FindService<IKZ_Target>(m_context->services))->GetUserOptions(&store);
        return store;
    }

    // Hands the stops to a new service through the target's options, and puts the options back as they were.
    void WithStoredStops(const StoredStops& stops, const std::function<void(IQN_BpService&)>& use)
    {
        IQN_UserOptions* store = TargetOptions();
        void* buffer = nullptr;
        const int size = store->Read(1, &buffer);
        // The old block is copied before the buffer is freed. If nothing was stored, the block of
        // an empty set of stops is kept instead of an empty string, so that what is written back
        // at the end is a well-formed block.
        const std::string kept =
            buffer && size > 0 ? std::string(static_cast<char*>(buffer), size) : WriteBreakpointBlock({});
        shr_Delete(buffer);
        const std::string block = WriteBreakpointBlock(stops);
        store->Write(1, 1, static_cast<int>(block.size()), block.data());
        ComPtr<IQN_BpService> service;
        CreateBreakpointService(m_context, store, &service);
        // The service is created on the store after the new block is written, and it has loaded
        // the stops by the time the callback gets it. The callback therefore works on exactly the
        // stops passed in.
        EXPECT_EQ(service->LoadStops(), S_OK);
        use(*service.Get());
        // An ASSERT that fails inside the callback returns from the callback alone, so control
        // still comes back here and the kept block is restored. Changes that the callback saved
        // are overwritten as well, which lets several cases run one after another from the same
        // start.
        store->Write(1, 1, static_cast<int>(kept.size()), kept.data());
    }

    ClassHandle ClassNamed(const wchar_t* name) const { return vm_ClassFindGlobal(m_context->session, name, nullptr); }
    EditControl Edit() const { return EditControl(m_host.OfClass(wed::kWindowClass)); }

    // The callback is set before the current object is selected, yet the tests expect nothing to
    // be heard from this call: their lists of notices begin with the first choice made afterwards.
    // A change that made the initial selection tell the listener would shift all those lists.
    void ShowBar(const wchar_t* object)
    {
        OnIde([&] {
            CreateQNComboService(m_context, TRUE, FALSE, FALSE, L"Win", L"EAOGI", m_host, ClassNamed(object), kNoScript,
                                 FALSE, FALSE, FALSE, m_editor.Get(), &m_bar);
            int height = 0;
            m_bar->SetNavigationCallback(m_listener.Get());
            m_bar->SelectCurrentObject();
            m_bar->MoveBar(0, 0, 800, 30, &height);
        });
    }

    // The bar of the object, showing one of its events as a view that opened it would.
    void ShowEvent(const wchar_t* object, const wchar_t* event)
    {
        ShowBar(object);
        OnIde([&] {
            const ClassHandle type = ClassNamed(object);
            // The script is looked up in the class itself, so its index fits the class handle
            // passed beside it. The null at the end means that no changed prototype text replaces
            // the listed name; the test of the changed function passes such a text.
            m_bar->SyncToScript(type, vm_ScriptFindByName(m_context->session, type, event), navigation::kEventKind,
                                nullptr);
        });
    }

    tagThis* m_context = nullptr;
    Control m_host;
    ComPtr<IQN_Editor> m_editor;
    ComPtr<IQN_Combo> m_bar;
    ComPtr<IQN_Error> m_errors;
    ComPtr<Listener> m_listener = MakeCom<Listener>();
};

TEST_F(EditorServices, CommentingKeepsLineDataAndIsOneUndoStep)
{
    OnIde([this] {
        int modified = 0;
        void* data = nullptr;
        // The editor is given the address of a local variable and writes to it at the first
        // change. The target must be taken away again before the lambda ends, or the editor would
        // keep a pointer to a variable that is gone.
        m_editor->SetModifiedTarget(&modified);
        m_editor->SetText(L"a\r\n\tb\r\nc");
        m_editor->SetLineData(1, this);
        // Loading the text and attaching line data do not count as edits; only the commenting
        // below may set the flag.
        EXPECT_EQ(modified, 0);
        m_editor->SetSelection(0, 3);
        m_editor->CommentLines(TRUE);
        m_editor->GetLineData(1, &data);
        EXPECT_EQ(data, this);
        EXPECT_EQ(modified, 1);
        m_editor->SetModifiedTarget(nullptr);
    });
    // Both selected lines get their slashes at column 0, in front of the tab and not after it, and
    // the third line stays as it was.
    EXPECT_EQ(Edit().Text(), L"//a\r\n//\tb\r\nc");
    // A single undo has to take the slashes off both lines. Were each line commented as a step of
    // its own, one of them would still be commented here.
    Edit().Send(EM_UNDO);
    EXPECT_EQ(Edit().Text(), L"a\r\n\tb\r\nc");
}

TEST_F(EditorServices, TheListsNameNestedControlsAndOfferTheDefaultEvent)
{
    ShowBar(L"w_a");
    const Control objects = m_host.Item(navigation_bar::ObjectList);
    // A nested control is listed by its path through its containers, so the button on the tab page
    // reads tab_1.tabpage_1.cb_1. The window comes first without a prefix, and the two entries in
    // brackets that stand for no control come last.
    EXPECT_EQ(objects.Items(), (Texts{L"w_a", L"st_1", L"tab_1", L"tab_1.tabpage_1", L"tab_1.tabpage_1.cb_1",
                                      L"(Functions)", L"(Declare)"}));
    // Each list has a tip of the library's own class that names what the list offers.
    std::wstring tipText;
    // Tooltips are top-level windows, so the search has no parent and continues behind the window
    // found last until none is left. The tip that belongs to the object list is recognised by its
    // tool, whose id is the handle of the list.
    for (HWND tip = nullptr; (tip = FindWindowExW(nullptr, tip, L"KZTooltips16_100", nullptr));) {
        wchar_t text[80] = {};
        // The size of the second version of the structure is accepted by common controls both
        // before and from version 6. With a size that the loaded version does not know, the
        // message fails and no tip would be found. The buffer of 80 characters is the length to
        // which this message limits the text.
        TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
        tool.lpszText = text;
        if (SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))
            && tool.uId == reinterpret_cast<UINT_PTR>(static_cast<HWND>(objects)))
            tipText = text;
    }
    EXPECT_EQ(tipText, L"Select Objects, Functions, or Declares");
    objects.Select(L"tab_1.tabpage_1.cb_1");
    EXPECT_TRUE(m_host.Item(navigation_bar::ScriptList).SelectedItem().starts_with(L"clicked ("));

    // From here on the listener refuses. The declaration entry is still offered to it, which adds
    // "Instance Variables" to what was heard, but afterwards both lists must again show the button
    // and its clicked event.
    m_listener->accepts = false;
    objects.Select(L"(Declare)");
    EXPECT_EQ(m_listener->heard, (Texts{L"clicked", L"Instance Variables"}));
    EXPECT_EQ(objects.SelectedItem(), L"tab_1.tabpage_1.cb_1");
    EXPECT_TRUE(m_host.Item(navigation_bar::ScriptList).SelectedItem().starts_with(L"clicked ("));
}

TEST_F(EditorServices, TheSplittersAndMarksAreTheLibrarysOwnPictures)
{
    ShowBar(L"w_child");
    OnIde([this] {
        m_bar->SetShowAncestorCode(TRUE);
        m_bar->SyncToScript(ClassNamed(L"w_child"),
                            vm_ScriptFindByName(m_context->session, ClassNamed(L"w_child"), L"resize"),
                            navigation::kEventKind, nullptr);
    });
    const HMODULE library = GetModuleHandleW(L"kzscr170.dll");
    for (const UINT mark : {4602u, 4603u, 4604u}) {
        // Without a wanted size or the default-size flag, LoadImageW gives the picture in the size
        // it has in the resource, so the check measures the stored bitmap. The bitmap is not
        // shared, so the caller owns it and UniqueBitmap deletes it.
        const UniqueBitmap picture(
            static_cast<HBITMAP>(LoadImageW(library, MAKEINTRESOURCEW(mark), IMAGE_BITMAP, 0, 0, 0)));
        BITMAP size{};
        ASSERT_TRUE(picture && GetObjectW(picture.get(), sizeof size, &size)) << mark;
        EXPECT_EQ(std::pair(size.bmWidth, size.bmHeight), std::pair(13L, 13L)) << mark;
    }
    // Over the splitter right of the object list the cursor is the library's, elsewhere the arrow.
    const HWND objects = m_host.Item(navigation_bar::ObjectList);
    const HWND bar = GetParent(objects);
    // WM_SETCURSOR carries no coordinates, so the real pointer is moved to the place first for a
    // handler that asks for its position. The message is then sent directly instead of waiting for
    // mouse input. GetCursor is read in the same run because it reports the cursor of the calling
    // thread.
    const auto cursorAt = [&](int x) {
        HCURSOR shown = nullptr;
        OnIde([&] {
            POINT point{x, 5};
            ClientToScreen(bar, &point);
            SetCursorPos(point.x, point.y);
            SendMessageW(bar, WM_SETCURSOR, reinterpret_cast<WPARAM>(bar), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            shown = GetCursor();
        });
        return shown;
    };
    RECT list{};
    GetWindowRect(objects, &list);
    // A RECT is laid out as two points, so mapping two points turns the whole rectangle from
    // screen to bar coordinates. The distances below are then measured from the right edge of the
    // list: 2 falls on the splitter, 20 lies beyond it.
    MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&list), 2);
    // LoadCursorW returns the same shared handle for the same resource however often it is called,
    // so comparing handles is enough and nothing has to be destroyed.
    EXPECT_EQ(cursorAt(list.right + 2), LoadCursorW(library, MAKEINTRESOURCEW(440)));
    EXPECT_EQ(cursorAt(list.right + 20), LoadCursorW(nullptr, IDC_ARROW));
    SaveScreenshot(L"navigation-bar-marks");
}

TEST_F(EditorServices, EscapeTakesAChoiceInAnOpenListBackAndEnterKeepsIt)
{
    ShowBar(L"w_a");
    const Control objects = m_host.Item(navigation_bar::ObjectList);
    // Opens the object list, moves down one entry and ends with the given key. With Escape the
    // choice goes from w_a to st_1 and back to w_a. The second call therefore starts at w_a again
    // and Enter leaves st_1 chosen, whose clicked event is the one notice expected.
    const auto chooseNext = [&](WORD key) {
        OnIde([this] { m_bar->OpenList(1); });
        Press(VK_DOWN);
        Press(key);
        return objects.SelectedItem();
    };
    EXPECT_EQ(chooseNext(VK_ESCAPE), L"w_a");
    EXPECT_EQ(chooseNext(VK_RETURN), L"st_1");
    EXPECT_EQ(m_listener->heard, Texts{L"clicked"}) << "only the choice kept with Enter is told";
}

TEST_F(EditorServices, ARefusedAncestorIsTakenBack)
{
    ShowBar(L"w_child");
    OnIde([this] {
        const ClassHandle child = ClassNamed(L"w_child");
        m_bar->SetShowAncestorCode(TRUE);
        m_bar->SyncToScript(child, vm_ScriptFindByName(m_context->session, child, L"resize"), navigation::kEventKind,
                            nullptr);
    });
    EXPECT_TRUE(m_host.Item(navigation_bar::ScriptList).Items().at(1).starts_with(L"resize ("))
        << "scripted events come first";
    const Control ancestors = m_host.Item(navigation_bar::AncestorList);
    // The ancestor list begins with the object itself, followed by what it inherits from, so
    // choosing the first entry leads back to the object's own script.
    EXPECT_EQ(ancestors.Items(), (Texts{L"w_child", L"w_base"}));
    m_listener->accepts = false;
    ancestors.Select(L"w_base");
    // The request was made and heard once, then refused. Putting w_child back in the list must not
    // produce a second notice.
    EXPECT_EQ(m_listener->heard, Texts{L"w_base"});
    EXPECT_EQ(ancestors.SelectedItem(), L"w_child");
}

// Once the view shows an ancestor's script, choosing the script that the list still names goes back to it.
TEST_F(EditorServices, AfterAnAncestorTheListedScriptMayBeChosenAgain)
{
    ShowEvent(L"w_child", L"resize");
    const Control scripts = m_host.Item(navigation_bar::ScriptList);
    // The full entry is remembered because the list is searched by the text it shows, which has
    // more after the name. The listener hears only "resize", since it looks the name up by index.
    const std::wstring resize = scripts.SelectedItem();
    m_host.Item(navigation_bar::AncestorList).Select(L"w_base");
    EXPECT_BECOMES(m_listener->heard, Texts{L"w_base"});
    scripts.Select(resize);
    EXPECT_BECOMES(m_listener->heard, (Texts{L"w_base", L"resize"}));
    // The same choice once more, with no ancestor in between, changes nothing.
    scripts.Select(resize);
    // Nothing is expected to arrive, so there is no change to wait for. An empty run gives the IDE
    // a turn before the list is compared, so that an unwanted second "resize" would have a chance
    // to show up.
    OnIde([] {});
    EXPECT_EQ(m_listener->heard, (Texts{L"w_base", L"resize"}));
}

// The commands that open a list open the object and script lists whatever they hold, the ancestor list only when
// it is enabled.
TEST_F(EditorServices, TheListCommandsOpenAnEmptyScriptListButNoDisabledAncestorList)
{
    OnIde([&] {
        // The bar is created here and not through ShowBar, because ShowBar selects the current
        // object and that fills the script list. Without that call the list stays empty, which the
        // assertion further down makes sure of before the commands are tried.
        CreateQNComboService(m_context, FALSE, FALSE, FALSE, L"GFun", L"AG", m_host, ClassNamed(L"w_a"), kNoScript,
                             FALSE, FALSE, TRUE, m_editor.Get(), &m_bar);
        int height = 0;
        m_bar->MoveBar(0, 0, 800, 30, &height);
    });
    const Control scripts = m_host.Item(navigation_bar::ScriptList);
    const Control ancestors = m_host.Item(navigation_bar::AncestorList);
    ASSERT_EQ(scripts.Items(), Texts{});
    // Command, query and closing happen in one run, so the state is read while the list is still
    // open. Closing it afterwards lets the next command start with no list dropped down.
    const auto dropped = [&](const wchar_t* command, const Control& list) {
        bool open = false;
        OnIde([&] {
            m_bar->NavigateCommand(command);
            open = SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0);
            m_bar->CloseLists();
        });
        return open;
    };
    EXPECT_TRUE(dropped(L"Script", scripts));
    EXPECT_FALSE(ancestors.IsEnabled());
    EXPECT_FALSE(dropped(L"Ancestor", ancestors));
    EXPECT_TRUE(dropped(L"Control", m_host.Item(navigation_bar::ObjectList)));

    // The declarations are listed under "(Declare)"; the view's EnableLists, which follows whatever it shows, lets the
    // user choose among them.
    OnIde([&] { m_bar->SelectEntry(navigation::kDeclareEntry); });
    EXPECT_FALSE(scripts.Items().empty());
    EXPECT_FALSE(scripts.IsEnabled());
    OnIde([&] { m_bar->EnableLists(); });
    EXPECT_TRUE(scripts.IsEnabled());
}

// While the view edits a function's prototype, the list names the function by the new text.
TEST_F(EditorServices, AFunctionWhosePrototypeChangedIsListedByItsNewText)
{
    ShowBar(L"w_base");
    const std::wstring changed = L"of_total (long al_row)";
    OnIde([&] {
        const ClassHandle base = ClassNamed(L"w_base");
        // Selecting the functions entry makes the bar offer a function to the listener before the
        // call returns, so its index can be read from the listener on the next line. It stands for
        // the function whose prototype is being edited.
        m_bar->SelectEntry(navigation::kFunctionsEntry);
        ASSERT_NE(m_listener->offered, kNoScript);
        m_bar->SetCurrentScript(m_listener->offered);
        m_bar->SyncToScript(base, m_listener->offered, navigation::kFunctionKind, changed.c_str());
    });
    const Control scripts = m_host.Item(navigation_bar::ScriptList);
    EXPECT_EQ(m_host.Item(navigation_bar::ObjectList).SelectedItem(), L"(Functions)");
    EXPECT_EQ(scripts.SelectedItem(), changed);
    // The new text has to replace the old entry. A count of 2 would mean that it was added again,
    // and 0 that the list still shows the stored prototype.
    EXPECT_EQ(std::ranges::count(scripts.Items(), changed), 1);
}

// Only the edited object may be untitled: an ancestor is named as it is.
TEST_F(EditorServices, AnAncestorKeepsAnUntitledLookingName)
{
    ShowEvent(L"w_of_w1", L"resize");
    EXPECT_EQ(m_host.Item(navigation_bar::AncestorList).Items(), (Texts{L"w_of_w1", L"w1"}));
}

TEST_F(EditorServices, ErrorsLeadToTheirLineAndWarningsMayBeIgnored)
{
    int line = 0;
    // Starts with the opposite of the expected answer, so the check below fails if the service
    // does not write to it.
    BOOL ignored = TRUE;
    OnIde([&] {
        CreateQNErrorService(m_context, m_editor.Get(), message_flag::Information, m_host, L"Script", &m_errors);
        m_editor->SetText(L"long a\r\na = 1\r\na = nothing\r\n");
        cmp_CompileScript(m_context->compiler, ClassNamed(L"w_a"),
                          L"event open;long a\r\na = 1\r\na = nothing\r\nend event");
        m_errors->ShowCompileErrors(TRUE, &line, &ignored);
    });
    EXPECT_EQ(line, 3);
    EXPECT_EQ(Edit().CaretLine(), 2);
    EXPECT_FALSE(ignored);

    // The question about warnings keeps ShowCompileErrors from returning until it is answered, so
    // the call is only begun here and the test goes on to press the button. The variables captured
    // by reference are written after that answer, which is why the result is waited for.
    SharedIde().Begin([&](tagThis*) {
        cmp_AddMessage(m_context->compiler, AddedMessage::AssistantFinding, L"assistant", L"finding");
        m_errors->ShowCompileErrors(TRUE, &line, &ignored);
    });
    AnswerDialog(L"Ignore compilation warnings?", L"Yes");
    EXPECT_EVENTUALLY(ignored);
    EXPECT_TRUE(m_host.AllOfClass(L"QNERR170").empty());
}

// The scan ends at the first error; entries drop their leading blanks and what follows a tab, nothing more.
TEST_F(EditorServices, TheErrorListShowsTheListedMessagesOfTheLastCompile)
{
    // Returns the entries of the error list for the given messages, or the single entry "nothing"
    // when the service says there is nothing to show. That keeps a list that never opened apart
    // from one that is open and empty.
    const auto listed = [this](BYTE flags, std::vector<std::pair<AddedMessage, const wchar_t*>> messages) {
        Texts entries{L"nothing"};
        OnIde([&] {
            ComPtr<IQN_Error> errors;
            CreateQNErrorService(m_context, m_editor.Get(), flags, m_host, L"Script", &errors);
            // An empty script is compiled first so that the messages added next are the only ones
            // of the last compile. The final case, which adds none and expects "nothing", depends
            // on this.
            cmp_CompileScript(m_context->compiler, ClassNamed(L"w_a"), L"event open;end event");
            for (const auto& [kind, text] : messages)
                cmp_AddMessage(m_context->compiler, kind, text, nullptr);
            BOOL has = FALSE;
            errors->HasMessagesToShow(TRUE, &has);
            const HWND pane = FindWindowExW(m_host, nullptr, L"QNERR170", nullptr);
            if (has) {
                int line = 0;
                BOOL ignored = FALSE;
                errors->ShowCompileErrors(FALSE, &line, &ignored);
                entries = Control(FindWindowExW(pane, nullptr, WC_LISTBOXW, nullptr)).Items();
            }
            errors->ShowList(FALSE);
            // The entries are read before the pane is destroyed. The pane has to go because the
            // next call looks for one by class under the same host and could otherwise find this
            // one with its old entries.
            DestroyWindow(pane);
        });
        return entries;
    };
    using enum AddedMessage;
    using namespace message_flag;
    // In the first text the three leading blanks go and the cut at the tab leaves "x". In the
    // second the two blanks before the tab are not leading ones, so "x  " keeps them.
    EXPECT_EQ(listed(Information, {{StatementText, L"   x\ty"}, {StatementText, L"x  \ty"}}), (Texts{L"x", L"x  "}));
    EXPECT_EQ(listed(CompilerWarnings, {{StatementText, L"x"}}), Texts{L"nothing"})
        << "an information message that is not listed, even when the user is to be asked";
    // The build message gets the prefix "Build: " and the statement message gets none. Both are
    // listed here because information is among the wanted kinds; with warnings alone, below, the
    // second one drops out.
    EXPECT_EQ(listed(Information, {{BuildText, L"broken"}, {StatementText, L"later"}}),
              (Texts{L"Build: broken", L"later"}));
    EXPECT_EQ(listed(CompilerWarnings, {{BuildText, L"broken"}, {StatementText, L"later"}}), Texts{L"Build: broken"})
        << "the error decides, and what is not listed stays out";
    EXPECT_EQ(listed(CompilerWarnings, {}), Texts{L"nothing"}) << "no messages at all";
}

// Writes down what the editor hands on of the notices about line data.
class LineDataListener : public ComObject<IQN_UserDataCB> {
public:
    HRESULT KZ_CALL OnDataDiscarded(void* data) override { return Hear(L"discarded", data); }
    // The two pointers are already filled when the call arrives, and the listener writes down the
    // values they point to without changing them. The number in front is the one the notice
    // carried.
    HRESULT KZ_CALL OnLineSplit(LPARAM value, void** first, void** second) override
    {
        return Hear(L"split", value, *first, *second);
    }
    HRESULT KZ_CALL OnLineCopied(LPARAM value, void** first, void** second) override
    {
        return Hear(L"copied", value, *first, *second);
    }
    HRESULT KZ_CALL OnLinesJoined(LPARAM value, void* first, void* second, void** joined) override
    {
        return Hear(L"joined", value, first, second, *joined);
    }
    HRESULT KZ_CALL OnLineLeft(int line) override { return Hear(L"left", line); }

    Texts heard;
    // What the callbacks return. A test sets a failure here to see how the editor passes it on;
    // the notice is written down all the same.
    HRESULT answer = S_OK;

private:
    template <typename... Values>
    HRESULT Hear(const wchar_t* what, Values... values)
    {
        // Numbers and pointers take the same route through a pointer type to an integer, so one
        // template serves all the callbacks. The fold appends them from left to right: the values
        // 7, 10 and 11 after "split" give "split 7 10 11".
        std::wstring text = what;
        ((text += L" " + std::to_wstring(reinterpret_cast<intptr_t>(reinterpret_cast<void*>(values)))), ...);
        heard.push_back(text);
        return answer;
    }
};

TEST_F(EditorServices, NoticesAboutLineDataReachTheHostWithTheLinesSecondWords)
{
    const auto listener = MakeCom<LineDataListener>();
    OnIde([&] {
        auto* editor = static_cast<CQN_Editor*>(m_editor.Get());
        const auto notify = [&](int code, const wed::UserDataNotice* notice) {
            return PE_EditNotify(code, const_cast<wed::UserDataNotice*>(notice), editor);
        };
        m_editor->SetText(L"one\r\ntwo\r\nthree");
        // The lines get 10, 11 and 12 as their second words. These small numbers are recognisable
        // in the listener's texts, where the address of a record would differ from run to run.
        for (const intptr_t line : {0, 1, 2})
            m_editor->SetLineData2(static_cast<int>(line), reinterpret_cast<void*>(line + 10));
        // Asks the edit control itself for what it holds for a line. That is the editor's record,
        // not the word set above, and the notices are built from such records as the control would
        // send them. The listener must hear the word from inside the record.
        const auto record = [&](int line) { return reinterpret_cast<void*>(Edit().Send(wed::GetLineData, 0, line)); };
        const wed::UserDataNotice notice{7, record(0), record(1), record(2)};
        EXPECT_EQ(notify(wed::notify::LineSplit, &notice), FALSE) << "nobody listens yet";

        m_editor->SetUserDataCallback(listener.Get());
        Edit().SetCaret(0, 0);
        Edit().Send(WM_CHAR, L'x');
        Edit().SetCaret(0, 3);
        Edit().SetCaret(2, 0);
        EXPECT_EQ(notify(wed::notify::LineSplit, &notice), TRUE);
        EXPECT_EQ(notify(wed::notify::LineCopied, &notice), TRUE);
        EXPECT_EQ(notify(wed::notify::LinesJoined, &notice), TRUE);
        EXPECT_EQ(notify(wed::notify::DataDiscarded, &notice), TRUE);
        // The failing call is still handed to the listener, so "split 7 10 11" appears a second
        // time at the end of the list. The null notice and the unknown code after it are turned
        // down before they reach the listener and leave no trace there.
        listener->answer = E_FAIL;
        EXPECT_EQ(notify(wed::notify::LineSplit, &notice), FALSE) << "a failure leaves the notice unhandled";
        EXPECT_EQ(notify(wed::notify::LineSplit, nullptr), FALSE);
        EXPECT_EQ(notify(99, &notice), FALSE);
        m_editor->SetUserDataCallback(nullptr);
    });
    const std::wstring discarded =
        L"discarded "
        + std::to_wstring(reinterpret_cast<intptr_t>(reinterpret_cast<void*>(Edit().Send(wed::GetLineData, 0, 0))));
    EXPECT_EQ(listener->heard, (Texts{L"left 0", L"split 7 10 11", L"copied 7 10 11", L"joined 7 10 11 12", discarded,
                                      L"split 7 10 11"}));
}

// Writes down what the editor tells its host about edits.
class EditListener : public ComObject<IQN_EditorCB> {
public:
    HRESULT KZ_CALL OnCaretLine(int) override { return S_OK; }
    HRESULT KZ_CALL OnSetFocus() override { return S_OK; }
    HRESULT KZ_CALL OnKillFocus() override { return S_OK; }
    HRESULT KZ_CALL OnContextMenu() override { return S_OK; }
    HRESULT KZ_CALL OnModifiedChanged() override { return S_OK; }
    HRESULT KZ_CALL OnTrackingTimer() override { return S_OK; }
    HRESULT KZ_CALL OnDragOver(DWORD, void*, DWORD, DWORD, DWORD*) override { return S_OK; }
    HRESULT KZ_CALL OnDrop(DWORD, void*, DWORD*) override { return S_OK; }
    HRESULT KZ_CALL OnBeforeEdit(UINT, WPARAM, BOOL) override { return S_OK; }
    // This notice and OnLinesChanged are the two that are written down. The others just succeed,
    // so extra calls to them do not disturb the comparisons in the test.
    HRESULT KZ_CALL OnUndoKey() override { return Hear(L"undo key"); }
    HRESULT KZ_CALL SetMicroHelp(const wchar_t*) override { return S_OK; }
    HRESULT KZ_CALL OnDrawLineMarker(const QN_LineData*, HDC, const RECT*) override { return S_OK; }
    HRESULT KZ_CALL PreTranslateKey(UINT, WPARAM, BOOL*) override { return S_OK; }
    HRESULT KZ_CALL Reserved1() override { return S_OK; }
    HRESULT KZ_CALL OnLinesChanged() override { return Hear(L"lines"); }
    HRESULT KZ_CALL OnIndentingChanged(BOOL) override { return S_OK; }
    HRESULT KZ_CALL OnTabSizeChanged(int) override { return S_OK; }
    HRESULT KZ_CALL OnFontChanged(HFONT) override { return S_OK; }
    HRESULT KZ_CALL Reserved2(LPARAM) override { return S_OK; }
    HRESULT KZ_CALL OnTextColorChanged(BOOL, COLORREF) override { return S_OK; }
    HRESULT KZ_CALL OnBackColorChanged(BOOL, COLORREF) override { return S_OK; }
    HRESULT KZ_CALL OnColoringChanged(BOOL, BOOL) override { return S_OK; }
    HRESULT KZ_CALL OnStyleColorChanged(int, BOOL, COLORREF, BOOL) override { return S_OK; }
    HRESULT KZ_CALL OnListOrderChanged(int) override { return S_OK; }

    // What was heard since the last call.
    Texts Take() { return std::exchange(heard, {}); }

private:
    HRESULT Hear(const wchar_t* what)
    {
        heard.push_back(what);
        return S_OK;
    }

    Texts heard;
};

// The host hears of changed lines from the keys that may change them, and of an undo when its key is released.
TEST_F(EditorServices, TheHostHearsOfChangedLinesFromTheKeysThatChangeThem)
{
    const auto listener = MakeCom<EditListener>();
    OnIde([&] {
        m_editor->SetCallback(listener.Get());
        m_editor->SetText(L"one\r\ntwo");
        // Plays one key press and returns what the host heard of it. A negative line leaves the
        // caret where the previous press put it, which the undo presses need.
        const auto press = [&](UINT key, int line, int column, bool control = false) {
            BYTE keys[256] = {};
            // A sent key message does not change the keyboard state, so Control is marked as down
            // by hand; 0x80 is the bit that means pressed. The state belongs to the calling
            // thread, so this must run where the edit control handles the key. Control is cleared
            // again afterwards, or later presses would be taken for shortcuts.
            GetKeyboardState(keys);
            keys[VK_CONTROL] = control ? 0x80 : 0;
            SetKeyboardState(keys);
            if (line >= 0)
                Edit().SetCaret(line, column);
            Edit().Send(WM_KEYDOWN, key, 1);
            // Messages that are sent directly are not translated, so the character has to follow
            // the key by hand, in lower case: 'A' plus 32 gives 'a'. Backspace and Return have
            // codes below 'A' and are sent as keys alone, as are letters pressed with Control.
            if (key >= L'A' && !control)
                Edit().Send(WM_CHAR, key + (L'a' - L'A'), 1);
            Edit().Send(WM_KEYUP, key, 1);
            keys[VK_CONTROL] = 0;
            SetKeyboardState(keys);
            return listener->Take();
        };
        EXPECT_EQ(press(VK_BACK, 1, 2), Texts{}) << "inside a line";
        EXPECT_EQ(press('A', 0, 0), Texts{}) << "a character typed without a selection";
        EXPECT_EQ(press('Z', -1, 0, true), Texts{L"undo key"}) << "the undo stays on its line";
        EXPECT_EQ(press(VK_BACK, 1, 0), Texts{L"lines"}) << "at the start of a line";
        EXPECT_EQ(press('Z', -1, 0, true), (Texts{L"undo key", L"lines"}))
            << "the undo splits the line again: heard when the key is released";
        EXPECT_EQ(press(VK_RETURN, 0, 1), Texts{L"lines"});
        // The presses build on each other. Backspace turns "two" into "to", the typed "a" is
        // undone, the joined "oneto" is split again by the second undo, and Return after the "o"
        // breaks the first line. Changing one press changes what the later ones start from.
        EXPECT_EQ(Edit().Text(), L"o\r\nne\r\nto");
        m_editor->SetCallback(nullptr);
    });
}

// A file inserted into a script marks the script modified, also when the file adds nothing.
TEST_F(EditorServices, AFileInsertedIntoAScriptMarksItModified)
{
    const std::wstring empty = SharedIde().Folder().Write(L"nothing.txt", "");
    SharedIde().Begin([this](tagThis*) { m_editor->OpenFile(TRUE, L"", L"Text Files (*.txt),*.txt,", nullptr); });
    const Control dialog = WaitForDialog(L"Paste From File");
    dialog.OfClass(L"Edit").SetText(empty);
    dialog.Command(IDOK);
    EXPECT_EVENTUALLY(!IsWindow(dialog));
    // The dialog's window may be gone before OpenFile has dealt with the chosen file, so the IDE
    // is allowed to finish before the flag is read.
    SharedIde().Settle();
    BOOL modified = FALSE;
    OnIde([&] { m_editor->GetModified(&modified); });
    EXPECT_TRUE(modified);
}

TEST_F(EditorServices, PastingLeavesTheCaretWhereTheUserGoesOn)
{
    const std::wstring name = L"f_with_a_name_of_more_than_31_letters";
    SharedIde().Begin([this](tagThis*) { QN_PasteFunction(m_context, m_host, m_editor.Get()); });
    const Control functions = WaitForDialog(L"Paste Function");
    EXPECT_EQ(std::ranges::count(functions.Item(paste_function::NameList).Items(), L"messagebox", ToLower), 1);
    EXPECT_EQ(FocusedControl(), functions.Item(paste_function::NameList));
    functions.Push(L"User-defined");
    functions.Push(L"Built-in");
    EXPECT_EQ(functions.Item(paste_function::NameList).SelectedItem(), L"")
        << "names from the cache are not chosen for the user";
    functions.Push(L"User-defined");
    functions.Push(L"OK");
    EXPECT_BECOMES(Edit().Text(), name + L" ()");
    // The name has 37 letters, and a space and the opening bracket follow it, so column 39 is
    // between the brackets, where the arguments are typed.
    EXPECT_BECOMES(Edit().CaretColumn(), static_cast<int>(name.size()) + 2);

    Edit().SendText(WM_SETTEXT, L"");
    SharedIde().Begin([this](tagThis*) { QN_PasteStatement(m_context, m_host, m_editor.Get()); });
    const Control statements = WaitForDialog(L"Paste Statement");
    statements.Push(L"For Next");
    statements.Push(L"OK");
    // The first placeholder is left selected, so that what the user types next replaces it.
    EXPECT_BECOMES(Edit().SelectedText(), L"<varname>");
    EXPECT_TRUE(Edit().Text().starts_with(L"FOR <varname>=<start> TO <end>\r\n"));
}

TEST_F(EditorServices, AChosenKindOfSqlStatementOpensTheSqlPainterWhichSignsOn)
{
    // Starts with a handle that is neither null nor a painter, so that both possible results can
    // be told from a variable that was never written.
    HWND painter = m_host;
    // The user has chosen the sample's profile, which the first start made.
    shr_ProfilePutString(L"Database", L"Profile", L"CVX Demo DB V170");
    SharedIde().Begin([&](tagThis*) { QN_PasteSQL(m_context, m_host, 0, TRUE, 0, &painter); });
    const Control nonCursor = WaitForDialog(L"SQL Statement Type");
    EXPECT_EQ(nonCursor.AllText().find(L"OK"), std::wstring::npos) << "a double click chooses";
    LOGFONTW face{};
    GetObjectW(reinterpret_cast<HFONT>(nonCursor.Item(stmt::Select).Send(WM_GETFONT)), sizeof face, &face);
    EXPECT_EQ(std::pair(std::wstring(face.lfFaceName), face.lfHeight), std::pair(std::wstring(L"Tahoma"), LONG{13}));
    SaveScreenshot(L"paste-sql-kinds");
    DoubleClickAt(nonCursor.Item(stmt::Select).Center());
    // Without a connection the painter signs on with the current profile and starts at its tables; the connection
    // is let go afterwards, as it was.
    WaitForDialog(L"Select Tables").Push(L"Cancel");
    EXPECT_EVENTUALLY(painter != nullptr && painter != m_host);
    const HWND sheet = painter;
    // A SELECT with no tables has nothing to hand back: it closes unasked.
    PostMessageW(sheet, WM_CLOSE, 0, 0);
    EXPECT_EVENTUALLY(!IsWindow(sheet));
    // The context's pointer is cleared before the transaction is signed off, so the shared IDE is
    // left without a connection and never points to one that has ended.
    SharedIde().Run([](tagThis* context) { KZ_Signoff(std::exchange(context->transaction, nullptr)); });

    SharedIde().Begin([&](tagThis*) { QN_PasteSQL(m_context, m_host, 0, FALSE, 0, &painter); });
    const Control all = WaitForDialog(L"Non-Cursor");
    all.Push(L"Cancel");
    EXPECT_EVENTUALLY(!IsWindow(all));
    // The dialog can disappear before QN_PasteSQL has returned. An empty run lets the call end
    // before its result is read.
    SharedIde().Run([](tagThis*) {});
    // The variable still held the handle of the first painter, so null shows that the cancelled
    // call wrote its result.
    EXPECT_EQ(painter, nullptr);
}

TEST_F(EditorServices, StopsAreStoredByNameAndEverySubscriberIsTold)
{
    OnIde([this] {
        IQN_UserOptions* store = nullptr;
        QueryAs<IKZ_KZTarget>(FindService<IKZ_Target>(m_context->services))->GetUserOptions(&store);
        ComPtr<IQN_BpService> service;
        CreateBreakpointService(m_context, store, &service);
        const auto second = MakeCom<Listener>();
        service->Subscribe(m_listener.Get(), FALSE);
        service->Subscribe(second.Get(), FALSE);

        // Three forms of location: a global function with its line, a function of an object with
        // its argument types, and an event of a control. The order matters, because the stops read
        // back later are compared with this list as a whole.
        const Texts locations = {L"f_with_a_name_of_more_than_31_letters.1",
                                 L"w_base.of_total(long al_row, string as_names[]).1", L"w_base.cb_1.clicked.2"};
        CKZ_Stop stop;
        for (const std::wstring& location : locations) {
            TextId error = 0;
            PD_SourceMapping_ParseLocationString(location.c_str(), &stop.classHandle, &stop.script, &stop.line, &error,
                                                 m_context->session);
            ASSERT_EQ(error, 0u) << location;
            // The condition contains a comma and a blank, and it has to come back unchanged after
            // storing and loading.
            service->AddStop(stop.classHandle, stop.script, stop.line, TRUE, 0, L"a, b", 0, m_context, TRUE);
        }
        service->AddStop(stop.classHandle, stop.script, 1, TRUE, 0, nullptr, 0, m_context, TRUE);
        service->RemoveStop(stop.classHandle, stop.script, 1);
        EXPECT_EQ(m_listener->heard.back(), L"removed 1");
        EXPECT_EQ(second->heard, m_listener->heard);
        ASSERT_EQ(service->SaveStops(), S_OK);

        // A new service on the same store knows nothing of the first one's stops until it loads
        // them, so what it returns has gone through the stored form.
        CreateBreakpointService(m_context, store, &service);
        CKZ_BreakpointList loaded(m_context);
        ASSERT_EQ(service->LoadStops(), S_OK);
        service->GetStops(nullptr, nullptr, nullptr, nullptr, &loaded);
        Texts found;
        CKZ_StopIterator walk(loaded);
        for (const CKZ_Stop* each = walk.First(); each; each = walk.Next()) {
            wchar_t* text = nullptr;
            PD_SourceMapping_GetLocationString(each->classHandle, each->script, each->line, &text, m_context->session);
            // The location string is allocated for the caller; the temporary HeapBlock frees it
            // once the text has been copied into the list.
            found.push_back(HeapBlock<wchar_t>(text).get());
            EXPECT_STREQ(each->condition, L"a, b");
        }
        EXPECT_EQ(found, locations);

        // All the stops take the place of what the list held; those of a library are added to it.
        const auto once = loaded.Count();
        EXPECT_EQ(service->GetStops(nullptr, nullptr, nullptr, nullptr, &loaded), S_OK);
        EXPECT_EQ(loaded.Count(), once);
        const std::wstring library = vm_GroupGetLibrary(m_context->session, ClassNamed(L"w_base").group);
        EXPECT_EQ(service->GetStops(library.c_str(), nullptr, nullptr, nullptr, &loaded), S_OK);
        // With 3 stops loaded, asking for all of them leaves 3, while asking by library adds the
        // same 3 again and makes 6. A caller that wants only one library's stops must start with
        // an empty list.
        EXPECT_EQ(loaded.Count(), 2 * once);

        // Destroyed without being freed, the service holds no stops and tells nobody, and saving keeps the stored.
        service->Subscribe(m_listener.Get(), FALSE);
        const size_t heard = m_listener->heard.size();
        // The reference is still held, so the object can be called after Destroy. It then answers
        // S_OK without touching the list, which stays at 6 instead of being replaced, and adding a
        // stop is not told to the subscriber.
        service->Destroy(0);
        EXPECT_EQ(service->GetStops(nullptr, nullptr, nullptr, nullptr, &loaded), S_OK);
        EXPECT_EQ(loaded.Count(), 2 * once);
        service->AddStop(stop.classHandle, stop.script, 2, TRUE, 0, nullptr, 0, m_context, FALSE);
        EXPECT_EQ(m_listener->heard.size(), heard);
        EXPECT_EQ(service->SaveStops(), S_OK);
        CreateBreakpointService(m_context, store, &service);
        ASSERT_EQ(service->LoadStops(), S_OK);
        // The list still holds the 6 stops from before and is emptied first, so the final count of
        // 3 can come only from the store.
        loaded.Free();
        service->GetStops(nullptr, nullptr, nullptr, nullptr, &loaded);
        EXPECT_EQ(loaded.Count(), once);
    });
}

TEST_F(EditorServices, AStopWhoseControlIsGoneIsHandedOutAtNoPlaceAndStaysStored)
{
    OnIde([this] {
        const std::wstring library = vm_GroupGetLibrary(m_context->session, ClassNamed(L"w_base").group);
        StoredStops stored;
        StoreStop(stored, {{library, L"w_base", L"cb_gone", L"clicked"}, 2}, {true, 0, L""});
        StoreStop(stored, {{library, L"w_base", L"", L"no_such_event"}, 3}, {true, 0, L""});
        StoreStop(stored, {{library, L"w_base", L"cb_1", L"clicked"}, 4}, {true, 0, L""});
        WithStoredStops(stored, [&](IQN_BpService& service) {
            CKZ_BreakpointList found(m_context);
            EXPECT_EQ(service.GetStops(nullptr, nullptr, nullptr, nullptr, &found), S_OK);
            CKZ_StopIterator walk(found);
            std::vector<std::tuple<bool, bool, int>> places;
            for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next())
                places.emplace_back(stop->classHandle.IsNone(), stop->script == kNoScript, stop->line);
            // The stop that resolves comes first, although it was stored last. The one whose
            // control is gone follows with neither class nor script but with its line. The one
            // whose event is missing is not handed out at all, yet it is among the 3 that are
            // saved.
            EXPECT_EQ(places, (std::vector<std::tuple<bool, bool, int>>{{false, false, 4}, {true, true, 2}}));

            // What does not resolve is written again.
            ASSERT_EQ(service.SaveStops(), S_OK);
            void* buffer = nullptr;
            const int size = TargetOptions()->Read(1, &buffer);
            EXPECT_EQ(CountStops(ReadBreakpointBlock(std::string(static_cast<char*>(buffer), size))), 3u);
            shr_Delete(buffer);
        });

        // When nothing resolves, all the stops are none: the list is emptied and the answer is a failure.
        stored.resize(0);
        StoreStop(stored, {{library, L"w_base", L"", L"no_such_event"}, 3}, {true, 0, L""});
        WithStoredStops(stored, [&](IQN_BpService& service) {
            CKZ_BreakpointList found(m_context);
            // The list is given a stop beforehand, so that the count of 0 proves it was emptied.
            found.Add(CKZ_Stop(ClassNamed(L"w_base"), 0, 1));
            EXPECT_EQ(service.GetStops(nullptr, nullptr, nullptr, nullptr, &found), E_FAIL);
            EXPECT_EQ(found.Count(), 0u);
            // The same stops asked for by library are no failure: E_FAIL belongs to the request
            // for all stops.
            EXPECT_EQ(service.GetStops(library.c_str(), nullptr, nullptr, nullptr, &found), S_OK);
        });
    });
}

TEST_F(EditorServices, ReplacingTheStopsOfAScriptTakesThatScriptOfEveryClassOfTheObject)
{
    OnIde([this] {
        const std::wstring library = vm_GroupGetLibrary(m_context->session, ClassNamed(L"w_base").group);
        StoredStops stored;
        for (const wchar_t* control : {L"", L"cb_1"}) {
            for (const wchar_t* script : {L"clicked", L"resize"})
                StoreStop(stored, {{library, L"w_base", control, script}, 1}, {});
        }
        StoreStop(stored, {{L"c:\\other.kzl", L"w_base", L"", L"clicked"}, 1}, {});
        // A null control means all the classes of the object and a null script all their scripts.
        // Replacing clicked with no control named removes it from the window and from cb_1, which
        // leaves the two resize stops. With both null, none of the object's stops remain.
        const struct {
            const wchar_t* control;
            const wchar_t* script;
            Texts kept;
        } cases[] = {
            {nullptr, L"clicked", {L"d,w_base..resize.1,0,", L"d,w_base.cb_1.resize.1,0,"}},
            {L"cb_1", L"clicked", {L"d,w_base..clicked.1,0,", L"d,w_base..resize.1,0,", L"d,w_base.cb_1.resize.1,0,"}},
            {L"cb_1", nullptr, {L"d,w_base..clicked.1,0,", L"d,w_base..resize.1,0,"}},
            {nullptr, nullptr, {}},
        };
        for (const auto& [control, script, kept] : cases) {
            WithStoredStops(stored, [&](IQN_BpService& service) {
                // Replacing with an empty list is a plain removal, so what is saved afterwards is
                // exactly what the request did not cover.
                CKZ_BreakpointList none(m_context);
                ASSERT_EQ(service.ReplaceStops(library.c_str(), L"w_base", control, script, &none), S_OK);
                ASSERT_EQ(service.SaveStops(), S_OK);
                void* buffer = nullptr;
                const int size = TargetOptions()->Read(1, &buffer);
                const StoredStops saved = ReadBreakpointBlock(std::string(static_cast<char*>(buffer), size));
                shr_Delete(buffer);
                Texts records;
                for (const LibraryStops& list : saved) {
                    if (EqualsNoCase(list.library, library)) {
                        // Only the place is taken from the saved stop; the "d" and the "0" are
                        // fixed text of the format. A difference in the settings would therefore
                        // not show in this comparison.
                        for (const auto& [place, settings] : list.stops)
                            records.push_back(Format(L"d,%s.%s.%s.%u,0,", place.name.object, place.name.control,
                                                     place.name.script, place.line));
                    }
                }
                EXPECT_EQ(records, kept) << OrEmpty(control) << L"." << OrEmpty(script);
                // The other library keeps its stop, and now comes first when this one has none left.
                ASSERT_FALSE(saved.empty());
                // A library that has lost all its stops is no longer written, so the block begins
                // with the other library in the last case alone.
                EXPECT_EQ(saved.front().library, kept.empty() ? L"c:\\other.kzl" : library);
            });
        }
    });
}

TEST_F(EditorServices, AScriptIsGivenTheStopsOfItsOwnClassOnly)
{
    OnIde([this] {
        const std::wstring library = vm_GroupGetLibrary(m_context->session, ClassNamed(L"w_base").group);
        StoredStops stored;
        // The five stops have different lines, so a line number alone tells which stop was found.
        // The clicked and resize events exist for both the window and its button, which makes a
        // mix-up of classes visible.
        StoreStop(stored, {{library, L"w_base", L"cb_1", L"clicked"}, 2}, {});
        StoreStop(stored, {{library, L"w_base", L"", L"clicked"}, 3}, {});
        StoreStop(stored, {{library, L"w_base", L"", L"resize"}, 4}, {});
        StoreStop(stored, {{library, L"w_base", L"cb_1", L"resize"}, 5}, {});
        StoreStop(stored, {{library, L"f_with_a_name_of_more_than_31_letters", L"", L""}, 6}, {});
        WithStoredStops(stored, [&](IQN_BpService& service) {
            const std::pair<const wchar_t*, std::vector<int>> cases[] = {
                {L"w_base.cb_1.clicked.1", {2}},
                {L"w_base.resize.1", {4}},
                {L"f_with_a_name_of_more_than_31_letters.1", {6}},
            };
            for (const auto& [location, lines] : cases) {
                CKZ_Stop place;
                TextId error = 0;
                PD_SourceMapping_ParseLocationString(location, &place.classHandle, &place.script, &place.line, &error,
                                                     m_context->session);
                ASSERT_EQ(error, 0u) << location;
                CKZ_BreakpointList found(m_context);
                // The class is passed in two parts, its group and its index within the group. The
                // index is what separates the window from the button, since both belong to the
                // same object.
                EXPECT_EQ(
                    service.GetScriptStops(place.classHandle.group, place.classHandle.index, place.script, &found),
                    S_OK);
                std::vector<int> foundLines;
                CKZ_StopIterator walk(found);
                for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next())
                    foundLines.push_back(stop->line);
                EXPECT_EQ(foundLines, lines) << location;
            }
        });
    });
}

} // namespace
} // namespace kz::test
