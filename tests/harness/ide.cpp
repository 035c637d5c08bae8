/*
 * Finds and watches the IDE's windows, and runs the IDE as a separate process. IdeDriver writes
 * the settings before a start, and FindFrame then picks out the frame by its class and thread; the
 * sheet lookups begin from that frame. Ide adds the life of the process: Launch fills in the
 * process handle and thread id, and WaitForExit clears both, after which another start is
 * possible.
 */
#include "tests/harness/ide.h"

#include "kz/runtime/commands.h"
#include "kz/shared/profile.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::test {
namespace {

constexpr DWORD kKilled = 137;

bool HasEnded(HANDLE handle)
{
    // A zero timeout makes this a poll. It serves process and thread handles alike, since both
    // become signalled at their end.
    return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
}

} // namespace

IdeDriver::IdeDriver()
{
    ResetSettings();
    shr_ProfilePutString(L"kz", L"StartDialog", L"0");
    shr_ProfilePutString(L"kz", L"Logo", L"0");
    // Maximising takes a window manager, and the display has none.
    shr_ProfilePutString(L"kz", L"Maximized", L"0");
    shr_ProfilePutString(L"kz", L"Window", L"0 0 1280 900");
}

Control IdeDriver::Sheet(const std::wstring& title) const
{
    const Control client = Frame().OfClass(L"MDIClient");
    Control sheet;
    WaitFor(L"an active sheet \"" + title + L'"', [&] {
        sheet = reinterpret_cast<HWND>(client.Send(WM_MDIGETACTIVE));
        return sheet && sheet.Text().find(title) != title.npos;
    });
    Settle();
    return sheet;
}

std::vector<Control> IdeDriver::Sheets() const
{
    const Control client = Frame().OfClass(L"MDIClient");
    std::vector<Control> sheets = client.Descendants();
    // Descendants also holds the windows inside the sheets; the sheets are the direct children of
    // the MDI client.
    std::erase_if(sheets, [&](HWND window) { return GetParent(window) != client; });
    return sheets;
}

Control IdeDriver::RunningForm(const std::wstring& title) const
{
    HWND form = nullptr;
    WaitFor(L"a running form \"" + title + L'"', [&] {
        for (const Control& sheet : Sheets()) {
            // A painter's sheet may bear the same title, so windows of the kzsheet classes are
            // passed over.
            if (sheet.Text() == title && !sheet.ClassName().starts_with(L"kzsheet"))
                form = sheet;
        }
        return form != nullptr;
    });
    test::Settle(form);
    return form;
}

bool IdeDriver::FindFrame(DWORD thread, HANDLE ended)
{
    m_frame = nullptr;
    WaitFor(L"the frame", [&] {
        for (const Control& window : TopLevelWindows()) {
            if (window.ClassName() == L"KZFRAME170" && GetWindowThreadProcessId(window, nullptr) == thread)
                m_frame = window;
        }
        // The end of the process or thread also stops the wait, so a failed start is reported
        // without running out the patience.
        return m_frame || HasEnded(ended);
    });
    Settle();
    if (Frame().IsEnabled())
        SetForegroundWindow(m_frame);
    Settle();
    return m_frame != nullptr;
}

// Three cases: a process that ended unasked must have returned 0, one still running must settle
// before it is killed, and one already waited for has no handle left and needs nothing.
Ide::~Ide()
{
    if (m_process && !IsRunning()) {
        EXPECT_EQ(WaitForExit(), 0u) << "The IDE ended by itself.";
    } else if (m_process) {
        // A process that has crashed stands still until its backtrace is printed.
        EXPECT_TRUE(TrySettle(m_thread, kPatienceMs) && IsRunning()) << "The IDE hangs or has crashed.";
        Kill();
    }
}

void Ide::Launch(const std::wstring& arguments)
{
    const std::wstring commandLine =
        Format(L"\"%s\" %s", m_program.empty() ? JoinPath(InstallFolder(), L"kz170.exe") : m_program, arguments);
    m_process = StartProgram(commandLine, m_folder.Path(), &m_thread);
}

void Ide::Start(const std::wstring& arguments)
{
    Launch(arguments);
    WaitForFrame();
}

void Ide::WaitForFrame()
{
    if (!FindFrame(m_thread, Process()))
        Fail(Format(L"The IDE ended at start-up with code 0x%lx.", WaitForExit()));
}

DWORD Ide::Exit()
{
    Command(cmd::Exit);
    return WaitForExit();
}

DWORD Ide::WaitForExit()
{
    WaitFor(L"the IDE to end", [this] { return !IsRunning(); });
    DWORD code = 0;
    // The code must be read before the handle is closed by the reset.
    GetExitCodeProcess(Process(), &code);
    m_process.reset();
    ForgetThread(m_thread);
    return code;
}

void Ide::Kill()
{
    // Termination is only begun by this call, so the wait below is needed before the program's
    // files or settings are used again.
    TerminateProcess(Process(), kKilled);
    WaitForExit();
}

bool Ide::IsRunning() const
{
    return m_process && !HasEnded(Process());
}

} // namespace kz::test
