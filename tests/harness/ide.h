#pragma once

// Everything a test needs to drive the real IDE.

#include "tests/harness/control.h"
#include "tests/harness/scratch.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/wait.h"

#include <initializer_list>
#include <vector>

namespace kz {
struct tagThis;
}

namespace kz::test {

// The lists of the navigation bar above a script, wherever one is shown.
namespace navigation_bar {
constexpr int ObjectList = 207;
constexpr int ScriptList = 208;
constexpr int AncestorList = 209;
} // namespace navigation_bar

// What both ways of running the IDE offer. Making one resets the settings and turns off logo and start dialog; prepare
// files and settings, then Start it.
class IdeDriver : NonCopyable {
public:
    const ScratchFolder& Folder() const { return m_folder; }

    Control Frame() const { return m_frame; }
    // The active one; waits until there is one whose title contains the text.
    Control Sheet(const std::wstring& title = L"") const;
    std::vector<Control> Sheets() const;
    // A form of the application that runs as a sheet of the frame; waits for one with the title.
    Control RunningForm(const std::wstring& title) const;

    // As from a menu. It returns when the command is done or waits at a dialog.
    void Command(UINT command) const { Frame().Command(command); }
    void Settle() const { test::Settle(m_frame); }

protected:
    IdeDriver();
    ~IdeDriver() = default;

    // False when the IDE ended before it had a frame.
    bool FindFrame(DWORD thread, HANDLE ended);

    ScratchFolder m_folder;
    HWND m_frame = nullptr;
};

// kz170.exe, in the scratch folder. It can be ended and started again with its settings kept. A crash fails the test.
class Ide : public IdeDriver {
public:
    ~Ide();

    // Returns when the frame is up and idle.
    void Start(const std::wstring& arguments = L"");
    // Returns at once, for a start that ends at a message or by itself.
    void Launch(const std::wstring& arguments = L"");
    void WaitForFrame();

    // A copy of the program, in place of the installed one.
    void UseProgram(const std::wstring& path) { m_program = path; }

    // Both return the exit code.
    DWORD Exit();
    DWORD WaitForExit();
    void Kill();

    bool IsRunning() const;
    HANDLE Process() const { return m_process.get(); }

private:
    std::wstring m_program;
    UniqueHandle m_process;
    DWORD m_thread = 0;
};

// The shell on a thread of the test's own process, so that the test can call exports and pass pointers in messages.
// Libraries keep state between starts: have one for the whole suite, made by Shared.
class HostedIde : public IdeDriver {
public:
    // The first call prepares and starts it. It lives until the suite ends. Arguments that begin with "-reporting"
    // start the reporting variant.
    static HostedIde& Shared(const std::function<std::wstring(HostedIde&)>& prepareAndGiveArguments = {});

    // Runs the action on the IDE's thread and waits for it.
    void Run(const std::function<void(tagThis* context)>& action) const;
    // Returns as soon as the action has ended or waits at a dialog.
    void Begin(std::function<void(tagThis* context)> action) const;
    // Which of the commands the frame's menu offers once it has been brought up to date, as a user opening it sees.
    std::vector<bool> EnabledCommands(std::initializer_list<UINT> commands) const;

private:
    HostedIde() = default;
    void Start(const std::wstring& arguments);

    HWND m_runner = nullptr;
};

} // namespace kz::test
