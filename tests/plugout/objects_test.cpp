// The command, profile, dialogs and catalog objects, and the hooks' choices, each on real menus, profiles and data.

#include "kz/database/signon.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "plugout/plugout_object.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/services.h"
#include "tests/harness/control.h"
#include "tests/plugout/plugout_fixture.h"

#include <atomic>
#include <thread>

namespace kz::test {
namespace {

// A failure here is recorded with EXPECT because ASSERT can't stand in a function that returns a
// value. The caller then gets an empty pointer and has to test it before use, as the first test
// does with ASSERT_TRUE.
template <typename Interface>
ComPtr<Interface> Create(const wchar_t* progId, REFIID id)
{
    ComPtr<Interface> object;
    EXPECT_EQ(embedding::CreateRegistered(progId, id, reinterpret_cast<void**>(object.GetAddressOf())), S_OK);
    return object;
}

// "&File" holding "&Open\tCtrl+O" (grey, checked) and "&Close", as a painter's menu holds them.
struct TestMenu {
    // Both menu handles exist before this body runs, since the member initialisers create them.
    TestMenu()
    {
        // Grey and checked together make this item report enabled 0 and checked MFS_CHECKED, the
        // opposite of "&Close" on both counts.
        AppendMenuW(file, MF_STRING | MF_GRAYED | MF_CHECKED, kOpen, L"&Open\tCtrl+O");
        AppendMenuW(file, MF_STRING, kClose, L"&Close");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    }
    // Destroying the bar also destroys the popup attached to it, so `file` must not be destroyed
    // separately.
    ~TestMenu() { DestroyMenu(bar); }

    // The tests spell 1202 out as text to find "&Close", so a new value here has to be carried
    // over there.
    static constexpr UINT kOpen = 1201;
    static constexpr UINT kClose = 1202;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
};

using Objects = PlugOutHost;

// Each case gets a new command object, so that the state before Init can be checked every time and
// no earlier lookup is left over.
TEST_F(Objects, ACommandIsFoundByItsIdentifierOrByThePathOfItsMenuTexts)
{
    Connect();
    const TestMenu menu;
    struct Case {
        const wchar_t* id;
        HRESULT result;
        LONG enabled;
        LONG checked;
    };
    // A dot parts the pieces of a path, and each piece must equal the whole menu text, ampersand
    // and accelerator included. So "&File.&Open\tCtrl+O" goes to the popup and then to its first
    // item, while "File.Close" fails for want of the ampersands.
    const Case cases[] = {
        {L"1202", S_OK, 1, 0},
        {L"&File.&Close", S_OK, 1, 0},
        {L"&File.&Open\tCtrl+O", S_OK, 0, MFS_CHECKED},
        {L".&File..&Close.", S_OK, 1, 0}, // empty pieces are skipped
        {L"File.Close", E_INVALIDARG, 0, 0},
        {L"9999", E_INVALIDARG, 0, 0},
        {L"0", E_INVALIDARG, 0, 0}, // 0 is a path, and matches nothing
    };
    for (const Case& each : cases) {
        const auto command = Create<IKZVSX_Command>(L"KZVSX_PlugOut.KZVSX_CmdInfo", IID_IKZVSX_Command);
        ASSERT_TRUE(command);
        // -1 is no expected state, so a getter that reports S_OK without writing its value fails
        // the comparison below.
        LONG enabled = -1;
        // Before Init there is no command to ask about, and the getter says so with E_UNEXPECTED
        // instead of reporting a disabled one.
        EXPECT_EQ(command->get_Enabled(&enabled), E_UNEXPECTED);
        const embedding::Bstr id(each.id);
        ASSERT_EQ(command->Init(KZ_GetKzThis(), GetModuleHandleW(nullptr), menu.bar, id.Get(), 0), each.result)
            << each.id;
        // A refused identifier leaves nothing to read, so the checks of the state are for found
        // commands only.
        if (FAILED(each.result))
            continue;
        LONG checked = -1;
        EXPECT_EQ(command->get_Enabled(&enabled), S_OK);
        EXPECT_EQ(command->get_Checked(&checked), S_OK);
        EXPECT_EQ(enabled, each.enabled) << each.id;
        EXPECT_EQ(checked, each.checked) << each.id;
        EXPECT_EQ(command->CommandGroupGUID(nullptr), E_NOTIMPL);
    }
}

// This test calls the table by position, as a client compiled against the longer interface would.
// Moving or inserting a member changes the slots and breaks such clients.
TEST_F(Objects, TheCommandTableGoesOnBehindTheLibrarysMembers)
{
    const TestMenu menu;
    const auto command = Create<IKZVSX_Command>(L"KZVSX_PlugOut.KZVSX_CmdInfo", IID_IKZVSX_Command);
    const embedding::Bstr id(L"&File.&Close");
    // Init takes a null session and a null module here, and no server is connected: the menu alone
    // is enough to find the command.
    ASSERT_EQ(command->Init(nullptr, nullptr, menu.bar, id.Get(), 0), S_OK);
    // IUnknown and IDispatch take 7 places and the library's members 6; then the ready check and, third after it,
    // the text.
    using Ready = HRESULT(STDMETHODCALLTYPE*)(IKZVSX_Command*);
    using Text = HRESULT(STDMETHODCALLTYPE*)(IKZVSX_Command*, BSTR*);
    // A COM object begins with the pointer to its function table. Slot 13 is the first one after
    // the 7 + 6 declared places, and 13 + 3 = 16 is the text. The object itself is passed as the
    // explicit first argument.
    void** table = *reinterpret_cast<void***>(command.Get());
    EXPECT_EQ(reinterpret_cast<Ready>(table[13])(command.Get()), S_OK);
    EXPECT_EQ(reinterpret_cast<Ready>(table[14])(command.Get()), E_NOTIMPL);
    embedding::Bstr text;
    ASSERT_EQ(reinterpret_cast<Text>(table[16])(command.Get(), text.Out()), S_OK);
    EXPECT_EQ(embedding::Text(text.Get()), L"&Close");
    // The slot after the text answers with the same string for this item.
    ASSERT_EQ(reinterpret_cast<Text>(table[17])(command.Get(), text.Out()), S_OK);
    EXPECT_EQ(embedding::Text(text.Get()), L"&Close");
}

// Profiles are stored outside the test process's objects, so this fixture clears them before a
// test and removes its own afterwards.
class Profiles : public PlugOutHost {
protected:
    // From no profiles at all: the IDE, started by another test, writes its own.
    void SetUp() override
    {
        PlugOutHost::SetUp();
        const UniqueHeap heap(shr_HeapCreate(L"profiles"));
        wchar_t* names = nullptr;
        if (SUCCEEDED(db::dts_ProfileList(heap.get(), &names)) && names) {
            // The list is a run of terminated names closed by an empty one: for "Alpha" and "Beta"
            // the pointer moves on by 6 and then 5 characters and stops at the empty name.
            // Deleting starts only when the walk is over.
            std::vector<std::wstring> all;
            for (const wchar_t* name = names; *name; name += wcslen(name) + 1)
                all.emplace_back(name);
            for (const std::wstring& name : all)
                db::dts_ProfileDelete(name.c_str());
            // The list came from this heap and goes back to it while the heap still exists.
            shr_MemFree(heap.get(), names);
        }
    }
    void TearDown() override
    {
        for (const wchar_t* name : {L"Alpha", L"Beta"})
            db::dts_ProfileDelete(name);
        // SetUp doesn't reset the default, so it is emptied here. Otherwise the test that expects
        // KZVSX_E_NO_DEFAULT_PROFILE would depend on which test ran before it.
        shr_ProfilePutString(L"Database", L"Profile", L"");
        PlugOutHost::TearDown();
    }
    // Fields not named here stay empty because the structure starts zeroed. A failed ASSERT ends
    // this helper only, and the calling test goes on.
    static void Write(const wchar_t* name, const wchar_t* logId, const wchar_t* userId)
    {
        db::tagDBProfile profile{};
        wcscpy(profile.dbms, L"ODBC");
        wcscpy(profile.logId, logId);
        wcscpy(profile.userId, userId);
        wcscpy(profile.dbParm, L"ConnectString='DSN=Nowhere'");
        profile.autoCommit = 1;
        ASSERT_EQ(db::dts_ProfileWrite(name, &profile), S_OK);
    }
    // GetErrorInfo hands over the calling thread's error object and clears it. Call this once,
    // straight after the failing call and on the same thread; a second call gives an empty text.
    static std::wstring ErrorText()
    {
        ComPtr<IErrorInfo> info;
        embedding::Bstr text;
        if (GetErrorInfo(0, info.GetAddressOf()) == S_OK)
            info->GetDescription(text.Out());
        return embedding::Text(text.Get());
    }
};

TEST_F(Profiles, WithoutProfilesOrWithoutADefaultTheProfileSaysWhy)
{
    Connect();
    ComPtr<IKZVSX_DBProfile> profile;
    EXPECT_EQ(m_server->GetDBProfile(profile.GetAddressOf()), static_cast<HRESULT>(KZVSX_E_NO_PROFILES));
    EXPECT_TRUE(profile) << "handed out all the same";
    // Position 0 means the description begins with this sentence; what follows it is left open.
    EXPECT_EQ(ErrorText().find(L"There are no database profiles defined."), 0u);
    embedding::Bstr names;
    EXPECT_EQ(m_server->GetDBProfiles(names.Out()), S_OK);
    // No profiles is a success with a null string, unlike GetDBProfile, which fails.
    EXPECT_EQ(names.Get(), nullptr);

    Write(L"Alpha", L"", L"owner");
    Write(L"Beta", L"reader", L"owner");
    // The failed call above filled the pointer too, so it is released before it is used again.
    EXPECT_EQ(m_server->GetDBProfile(profile.ReleaseAndGetAddressOf()),
              static_cast<HRESULT>(KZVSX_E_NO_DEFAULT_PROFILE));
    EXPECT_EQ(ErrorText().find(L"There is no default profile."), 0u);
    ASSERT_EQ(m_server->GetDBProfiles(names.Out()), S_OK);
    EXPECT_EQ(embedding::Text(names.Get()), L"Alpha;Beta");
}

TEST_F(Profiles, ReadsTheDefaultAndNamedProfiles)
{
    Connect();
    Write(L"Alpha", L"", L"owner");
    Write(L"Beta", L"reader", L"owner");
    // The "Profile" entry of the "Database" section picks the default. Beta is chosen so that
    // taking the first profile would not pass.
    shr_ProfilePutString(L"Database", L"Profile", L"Beta");
    ComPtr<IKZVSX_DBProfile> profile;
    ASSERT_EQ(m_server->GetDBProfile(profile.GetAddressOf()), S_OK);
    embedding::Bstr text;
    ASSERT_EQ(profile->get_profile(text.Out()), S_OK);
    EXPECT_EQ(embedding::Text(text.Get()), L"Beta");
    ASSERT_EQ(profile->get_LogID(text.Out()), S_OK);
    EXPECT_EQ(embedding::Text(text.Get()), L"reader");
    ASSERT_EQ(profile->get_DBMS(text.Out()), S_OK);
    EXPECT_EQ(embedding::Text(text.Get()), L"ODBC");
    LONG autoCommit = 0;
    EXPECT_EQ(profile->get_AutoCommit(&autoCommit), S_OK);
    EXPECT_EQ(autoCommit, 1);
    // The getters differ in how they refuse a null pointer, and both codes are pinned here.
    EXPECT_EQ(profile->get_Server(nullptr), E_FAIL);
    EXPECT_EQ(profile->get_DBMS(nullptr), E_INVALIDARG);

    // Lower case on purpose: "alpha" has to find the profile written as "Alpha".
    const embedding::Bstr alpha(L"alpha");
    ASSERT_EQ(m_server->GetDBProfileByName(alpha.Get(), profile.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(profile->get_LogID(text.Out()), S_OK);
    EXPECT_EQ(embedding::Text(text.Get()), L"owner") << "the user when the profile has no login";
    // Only the default profile reports its name; one fetched by name leaves it empty.
    ASSERT_EQ(profile->get_profile(text.Out()), S_OK);
    EXPECT_EQ(embedding::Text(text.Get()), L"");
}

TEST_F(Objects, DialogsRefuseValuesThatWouldReadAsMoreParameters)
{
    Connect();
    ComPtr<IKZVSX_Dialogs> dialogs;
    ASSERT_EQ(m_server->GetDialogs(dialogs.GetAddressOf()), S_OK);
    // The tab would end the target's value and turn the rest into a parameter of its own,
    // "excludeobject".
    const embedding::Bstr type(L"window"), target(L"a.kzt\texcludeobject=w_main");
    embedding::Bstr library(L"lib.kzl"), object(L"w_main");
    EXPECT_EQ(dialogs->SelectObject(type.Get(), target.Get(), nullptr, nullptr, library.InOut(), object.InOut()),
              E_INVALIDARG);
    const embedding::Bstr other(L"java"), path(L"a.kzt");
    EXPECT_EQ(dialogs->MigrateTarget(other.Get(), path.Get()), E_FAIL);

    // What an argument that is only written holds on entry is not the server's to free.
    BSTR assembly = reinterpret_cast<BSTR>(static_cast<INT_PTR>(0x10));
    BSTR space = assembly;
    std::atomic<bool> answered = false;
    // SelectNamespace shows a box and does not return until it is answered, so the answering
    // thread has to be running before the call.
    std::thread answering([&answered] {
        AnswerDialog(L"not installed");
        answered = true;
    });
    dialogs->SelectNamespace(path.Get(), &assembly, &space);
    // Messages are handled while waiting, because a bare join would block if the other thread
    // still needed a window of this one.
    while (!answered) {
        Pump();
        Sleep(10);
    }
    answering.join();
    EXPECT_EQ(std::pair(assembly, space), std::pair(BSTR{}, BSTR{}));
}

TEST_F(Objects, UrlsAreMadeFromParallelArraysAndLibrarySourcesAreRead)
{
    Connect();
    // Names and values pair up by position. The fourth name has no value and must be dropped,
    // while "service" supplies the part before the colon.
    SAFEARRAY* names = embedding::StringArray({L"service", L"path", L"action", L"unmatched"});
    SAFEARRAY* values = embedding::StringArray({L"window", L"", L"new"});
    embedding::Bstr url;
    ASSERT_EQ(m_server->CreateURL(names, values, url.Out()), S_OK);
    EXPECT_EQ(embedding::Text(url.Get()).rfind(L"window:", 0), 0u) << embedding::Text(url.Get());
    EXPECT_NE(embedding::Text(url.Get()).find(L"action=new"), std::wstring::npos);
    EXPECT_EQ(embedding::Text(url.Get()).find(L"unmatched"), std::wstring::npos);
    SafeArrayDestroy(names);
    SafeArrayDestroy(values);

    SAFEARRAY* properties = nullptr;
    const embedding::Bstr kind(L"COLUMN"), none(L"nonesuch");
    ASSERT_EQ(m_server->GetRVProperties(kind.Get(), &properties), S_OK);
    const auto listed = embedding::Strings(properties);
    SafeArrayDestroy(properties);
    EXPECT_NE(std::ranges::find(listed, L"tabsequence"), listed.end());
    // An unknown kind is no error: it gives S_OK and an empty array, which the caller still has to
    // destroy.
    ASSERT_EQ(m_server->GetRVProperties(none.Get(), &properties), S_OK);
    EXPECT_TRUE(embedding::Strings(properties).empty());
    SafeArrayDestroy(properties);

    const embedding::Bstr missingLibrary(L"C:\\nowhere\\none.kzl"), entry(L"w_main.srw");
    BSTR source = SysAllocString(L"untouched");
    EXPECT_EQ(m_server->GetKZLObjectSource(missingLibrary.Get(), entry.Get(), &source), S_OK);
    EXPECT_STREQ(source, L"untouched") << "a library that cannot be opened leaves the caller's text as it was";
    SysFreeString(source);
}

// The choice depends on its arguments alone, so no server or window is needed.
TEST(Hooks, EditingKeysGoToEditControlsAndTheRestToTheHost)
{
    struct Case {
        UINT key;
        bool control, shift, alt;
        const wchar_t* windowClass;
        bool routed;
    };
    // The class name is compared without regard to case. Ctrl+C goes to an edit control but not to
    // a button, and an added Shift takes it away; Shift+Delete is lost once Ctrl joins it.
    // Alt+Left stays with the host, yet Ctrl+Alt+Left is routed. Ctrl+A is not among the editing
    // keys.
    const Case cases[] = {
        {'C', true, false, false, L"Edit", true},        {'C', true, false, false, L"Button", false},
        {'C', true, true, false, L"edit", false},        {VK_INSERT, false, true, false, L"KZEDIT170", true},
        {VK_DELETE, false, true, false, L"wedit", true}, {VK_DELETE, true, true, false, L"wedit", false},
        {VK_LEFT, false, false, true, L"edit", false},   {VK_LEFT, true, false, true, L"edit", true},
        {VK_HOME, false, false, false, L"edit", true},   {'A', true, false, false, L"edit", false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(plugout::RoutesEditingKey(each.key, each.control, each.shift, each.alt, each.windowClass),
                  each.routed)
            << each.key << " " << each.control << each.shift << each.alt;
}

TEST_F(Objects, AClickTellsTheHostToRefreshItsCommandsOnceAtTheNextIdlePass)
{
    Connect();
    // Messages left from connecting are handled first, so that they cannot count as the click's
    // refresh.
    Pump();
    const int before = m_shell->refreshes;
    PostMessageW(m_document, WM_LBUTTONUP, 0, 0);
    MSG message;
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    DispatchMessageW(&message);
    // The queue is empty now: the host's loop waits, here for a timer, and the thread goes idle meanwhile.
    Pump();
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
    MSG tick;
    // The filter lets nothing but the timer through, so the thread really waits about 50 ms with
    // an empty queue.
    GetMessageW(&tick, nullptr, WM_TIMER, WM_TIMER);
    KillTimer(nullptr, timer);
    if (m_shell->refreshes == before) {
        // Where the system calls no idle hook, the idle service runs the pass that it would have started.
        const auto idle = FindService<IKZ_IdleService>(KZ_GetKzThis()->services);
        ASSERT_TRUE(idle);
        idle->DoIdle(0);
    }
    EXPECT_EQ(m_shell->refreshes, before + 1);
    const auto idle = FindService<IKZ_IdleService>(KZ_GetKzThis()->services);
    idle->DoIdle(0);
    EXPECT_EQ(m_shell->refreshes, before + 1) << "not again until another such message";
}

} // namespace
} // namespace kz::test
