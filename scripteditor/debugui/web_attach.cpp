#include "scripteditor/debugui/web_attach.h"

#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "support/path.h"
#include "support/text.h"

#include <shlobj.h>

namespace kz {
namespace {

// 0 while there is none, and always without the shell's .NET support.
DWORD FindWorkerProcess()
{
    auto* find = FindExport<DWORD()>(GetModuleHandleW(L"kzsys170.dll"), "KZ_GetAspNetProcessID");
    return find ? find() : 0;
}

// Counts down while it looks for the worker. DoModal answers IDOK, IDCANCEL or IDTIMEOUT.
class WorkerWaitDialog : public KZDialog {
public:
    explicit WorkerWaitDialog(tagThis* context) : KZDialog(context, ThisModule(), dialog::WorkerWait) {}

private:
    static constexpr UINT_PTR kPollTimer = 1;
    static constexpr UINT kPollInterval = 50;
    static constexpr int kSeconds = 20;

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            SetTimer(m_window, kPollTimer, kPollInterval, nullptr);
        if (message == WM_INITDIALOG || message == WM_TIMER)
            Poll();
        return message == WM_COMMAND && wParam == IDCANCEL && EndDialog(m_window, IDCANCEL);
    }

    void Poll() const
    {
        const int left = kSeconds - static_cast<int>((GetTickCount() - m_start) / 1000);
        SetItemText(worker_wait::Countdown, std::to_wstring(left));
        if (FindWorkerProcess() != 0)
            EndDialog(m_window, IDOK);
        else if (left <= 0)
            EndDialog(m_window, IDTIMEOUT);
    }

    DWORD m_start = GetTickCount();
};

// Answers the process id, or 0 after saying why there is none.
DWORD LaunchDebuggee(const PDDebugger& debugger, const DebugLaunchRecord& launch)
{
    if (Trim(launch.executable).empty()) {
        debugger.ReportError(text::NoExecutable);
        return 0;
    }
    std::wstring commandLine = Format(L"\"%s\" %s", launch.executable, launch.arguments);
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        *launch.workingFolder ? launch.workingFolder : nullptr, &startup, &process)) {
        debugger.ReportError(text::CannotLaunch, launch.executable);
        return 0;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

// The "bin" folder of the site that an address such as "http://host/site/page" names; empty when it is not known.
std::wstring AssemblyFolder(std::wstring_view address)
{
    const size_t host = address.find(L"//");
    const auto segments = host != address.npos ? Split(address.substr(host + 2), L'/') : std::vector<std::wstring>();
    wchar_t stored[1024];
    wchar_t root[2048];
    DWORD size = sizeof stored;
    if (segments.size() < 2 || segments[1].empty()
        || RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\InetStp", L"PathWWWRoot", RRF_RT_REG_SZ, nullptr,
                        stored, &size)
               != ERROR_SUCCESS
        || ExpandEnvironmentStringsW(stored, root, ARRAYSIZE(root)) > ARRAYSIZE(root))
        return {};
    return JoinPath(JoinPath(root, segments[1]), L"bin");
}

} // namespace

bool StartWebWorkerAttach(PDDebugger& debugger, const DebugLaunchRecord& launch)
{
    if (!IsUserAnAdmin()) {
        debugger.Report(text::NeedsAdministrator);
        return false;
    }
    // The web server starts its worker at the first request. A program that did not start is not started again; the
    // worker may still come of another request.
    DWORD debuggee = 0;
    const bool launched = FindWorkerProcess() == 0;
    if (launched) {
        debuggee = LaunchDebuggee(debugger, launch);
        const INT_PTR outcome = WorkerWaitDialog(debugger.GetContext()).DoModal();
        if (outcome != IDOK) {
            debugger.Report(outcome == IDCANCEL ? text::WorkerWaitCancelled : text::WorkerNotFound);
            return false;
        }
    }

    const std::wstring folder = AssemblyFolder(launch.arguments);
    IKZX_DebugSession& session = *debugger.Session();
    if (session.AttachWorkerProcess(FindWorkerProcess(), 0, launch.engineText,
                                    folder.empty() ? nullptr : folder.c_str())
        != 0) {
        debugger.Report(text::WorkerNotFound);
        return false;
    }
    debugger.Report(text::WorkerAttached);
    session.SetDebuggeeProcess(launched ? debuggee : LaunchDebuggee(debugger, launch));
    return true;
}

} // namespace kz
