#pragma once

// A window of a running application: the application of a sample workspace opens it, and runs on a thread of its
// own as the runtime runs applications, until the run is stopped and the window closed. A suite that uses it imports
// kzvm170 and kzcmp170.

#include "tests/harness/control.h"
#include "tests/harness/script_session.h"
#include "tests/harness/ui_thread.h"
#include "tests/harness/wait.h"
#include "tests/harness/window_sources.h"

#include <thread>

namespace kz::test {

class RunningWindow {
public:
    RunningWindow() = default;
    RunningWindow(const RunningWindow&) = delete;
    RunningWindow& operator=(const RunningWindow&) = delete;
    ~RunningWindow() { Stop(); }

    // Writes the window as w_main and an application that opens it, builds both and runs the application; gives the
    // window once it shows with the title. A message of the build ends the test.
    const Control& Start(const ObjectSource& window, const wchar_t* title)
    {
        m_session.Write(L"w_main.srw", SourceOf(window));
        m_session.Write(L"sample.sra", ApplicationSource(Event(L"open", L"Open(w_main)")));
        if (const std::wstring messages = m_session.Rebuild(); !messages.empty())
            Fail(messages);
        m_application = std::thread([this] { m_session.Run(); });
        m_window = WaitForWindow(title);
        Settle(m_window);
        return m_window;
    }

    // Ends the run; false when it had not begun.
    bool Stop()
    {
        if (!m_application.joinable())
            return false;
        vm_RunRequestStop(m_session.Host());
        PostMessageW(m_window, WM_CLOSE, 0, 0);
        m_application.join();
        return true;
    }

    // Whether the run ended on a script's error.
    bool Erred() const { return static_cast<RuntimeSession*>(m_session)->error; }

    ScriptSession& Session() { return m_session; }
    const Control& Window() const { return m_window; }

private:
    ScriptSession m_session;
    Control m_window;
    std::thread m_application;
};

} // namespace kz::test
