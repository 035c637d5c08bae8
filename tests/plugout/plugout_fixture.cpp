/*
 * Sets up a host around the plug-out server for each test and takes it down again. The server is
 * registered once per test suite, while every test gets its own windows, server object, shell and
 * host window. Connecting is left to the test, so that it can first change the shell or choose a
 * database profile. The profile helpers write to the stored settings, so a test that calls
 * UseProfile has to be followed by ForgetProfile.
 */
#include "tests/plugout/plugout_fixture.h"

#include "kz/database/signon.h"
#include "kz/shared/profile.h"
#include "support/path.h"
#include "tests/harness/ui_thread.h"

namespace kz::test {
namespace {

constexpr wchar_t kHostClass[] = L"KorvaneTestHostFrame";
constexpr wchar_t kProfile[] = L"Plug-out sample";

} // namespace

std::wstring ServerPath()
{
    // Two steps up from the executable: X\tests\t.exe gives X\bin\KZVSX_PlugOut170.dll.
    return JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), L"bin\\KZVSX_PlugOut170.dll");
}

HMODULE LoadedServer()
{
    return GetModuleHandleW(L"KZVSX_PlugOut170.dll");
}

void UseProfile(const std::wstring& connectString)
{
    db::tagDBProfile profile{};
    wcscpy(profile.dbms, L"ODBC");
    wcscpy(profile.dbParm, (L"ConnectString='" + connectString + L"'").c_str());
    ASSERT_EQ(db::dts_ProfileWrite(kProfile, &profile), S_OK);
    shr_ProfilePutString(L"Database", L"Profile", kProfile);
}

void ForgetProfile()
{
    db::dts_ProfileDelete(kProfile);
    shr_ProfilePutString(L"Database", L"Profile", L"");
}

std::wstring SampleDatabaseCopy(const ScratchFolder& folder)
{
    const std::wstring sample = JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), L"bin\\cvxdemo170.db");
    const std::wstring copy = folder.Path(L"sample.db");
    EXPECT_TRUE(CopyFileW(sample.c_str(), copy.c_str(), FALSE));
    // The file asks for no login; a password in the connect string says so.
    return L"Driver=SQLite3;Database=" + copy + L";PWD=none";
}

void Pump()
{
    PumpMessages();
}

void PlugOutHost::SetUpTestSuite()
{
    OleInitialize(nullptr);
    const WNDCLASSW host{.lpfnWndProc = DefWindowProcW,
                         .hInstance = GetModuleHandleW(nullptr),
                         .hbrBackground = GetSysColorBrush(COLOR_WINDOW),
                         .lpszClassName = kHostClass};
    // The result is ignored because this runs again for each suite in the process, when the class
    // already exists.
    RegisterClassW(&host);
    ASSERT_EQ(embedding::RegisterServer(ServerPath().c_str(), true), S_OK);
}

void PlugOutHost::TearDownTestSuite()
{
    embedding::RegisterServer(ServerPath().c_str(), false);
}

void PlugOutHost::SetUp()
{
    m_top = CreateWindowW(kHostClass, L"Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 800, 600,
                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    m_document = CreateWindowW(kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 780, 560, m_top, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    ASSERT_EQ(embedding::CreateRegistered(L"KZVSX_Plugout.KZVSX_PlugOut", IID_IKZVSX_PlugOut,
                                          reinterpret_cast<void**>(m_server.GetAddressOf())),
              S_OK);
    m_shell.Attach(new HostShell);
    m_window.Attach(new HostWindow);
}

void PlugOutHost::Connect(LONG reporting)
{
    // Set before Connect, so that the server meets the chosen value from its first call on.
    m_shell->reporting = reporting;
    ASSERT_EQ(m_server->Connect(m_shell.Get(), Handle(m_top)), S_OK);
}

void PlugOutHost::TearDown()
{
    // The pointer is null when SetUp failed to create the server, since TearDown runs even then.
    if (m_server)
        m_server->Disconnect();
    m_server = nullptr;
    // Destroying the top window destroys the document window with it.
    DestroyWindow(m_top);
    Pump();
}

} // namespace kz::test
