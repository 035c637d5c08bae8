/*
 * Runs the shell on a second thread of the test process and lets the test's thread hand it work.
 * RunShell creates a message-only window before it initialises the shell, then stays in the
 * shell's message loop. Run and Begin post heap-allocated actions to that window, whose procedure
 * calls them with g_context on the shell's thread. Start must have finished first, because it is
 * what fills in m_runner.
 */
#include "kz/shell/context.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/window.h"
#include "tests/harness/ide.h"

#include <atomic>

namespace kz::test {
namespace {

using Action = std::function<void(tagThis*)>;

constexpr wchar_t kRunnerClass[] = L"KorvaneTestRunner";
constexpr UINT kRunAction = WM_APP;

struct Startup {
    std::wstring arguments;
    std::atomic<HWND> runner = nullptr;
    // Set once KZ_SysInit has answered, which a question asked during the start-up delays.
    std::atomic<bool> initialised = false;
};

tagThis* g_context = nullptr;

LRESULT CALLBACK RunnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kRunAction)
        return DefWindowProcW(window, message, wParam, lParam);
    // The message owns the action, so the pointer is taken over here and freed even when the
    // action throws. A standard exception becomes a test failure here instead of unwinding into
    // the message loop that dispatched it.
    try {
        (*std::unique_ptr<Action>(FromParam<Action>(lParam)))(g_context);
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
    }
    return 0;
}

DWORD WINAPI RunShell(void* parameter)
{
    auto& startup = *static_cast<Startup*>(parameter);
    const HINSTANCE program = GetModuleHandleW(nullptr);
    const WNDCLASSW runnerClass{.lpfnWndProc = RunnerProcedure, .hInstance = program, .lpszClassName = kRunnerClass};
    RegisterClassW(&runnerClass);
    startup.runner = CreateWindowW(kRunnerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, program, nullptr);

    OleInitialize(nullptr);
    const HMODULE shell = LoadProductLibrary(L"kzsys170.dll");
    const auto init = FindExport<decltype(KZ_SysInit)>(shell, "KZ_SysInit");
    // "-reporting" first starts the reporting variant, as on the program's command line.
    constexpr std::wstring_view kReporting = L"-reporting";
    constexpr UINT kReportingProduct = 0x02;
    // "-reporting x" selects kReportingProduct and passes on " x"; other arguments go through
    // unchanged in standard mode.
    std::wstring_view arguments = startup.arguments;
    const bool reporting = arguments.starts_with(kReporting);
    if (reporting)
        arguments.remove_prefix(kReporting.size());
    const std::wstring rest(arguments);
    g_context =
        init ? init(program, nullptr, rest.c_str(), SW_SHOWNORMAL, reporting ? kReportingProduct : mode::Standard)
             : nullptr;
    startup.initialised = true;
    return g_context ? FindExport<decltype(KZ_SysMessageLoop)>(shell, "KZ_SysMessageLoop")(g_context) : EXIT_FAILURE;
}

} // namespace

HostedIde& HostedIde::Shared(const std::function<std::wstring(HostedIde&)>& prepareAndGiveArguments)
{
    static HostedIde* shared = nullptr;
    if (!shared) {
        shared = new HostedIde;
        shared->Start(prepareAndGiveArguments ? prepareAndGiveArguments(*shared) : L"");
    }
    return *shared;
}

void HostedIde::Start(const std::wstring& arguments)
{
    // Static because the shell's thread keeps a pointer to it and may outlast this call.
    static Startup startup{arguments};
    SetCurrentDirectoryW(m_folder.Path().c_str());
    DWORD thread = 0;
    const UniqueHandle handle(CreateThread(nullptr, 0, RunShell, &startup, 0, &thread));
    if (!FindFrame(thread, handle.get()))
        Fail(L"The shell did not start.");
    // The frame can appear while KZ_SysInit is still running. g_context is a plain pointer stored
    // before the atomic flag, so it may be read here once the flag is seen set.
    WaitFor(L"the shell's start-up to end", [&] { return startup.initialised.load(); });
    if (!g_context)
        Fail(L"The shell did not start.");
    m_runner = startup.runner;
}

void HostedIde::Run(const Action& action) const
{
    // Shared by both threads, so the flag stays valid for the action even if the caller stops
    // waiting. The ScopeExit sets it when the action throws, too, and the wait does not run to its
    // limit.
    const auto done = std::make_shared<std::atomic<bool>>(false);
    PostMessageW(m_runner, kRunAction, 0, AsParam(new Action([action, done](tagThis* context) {
                     const ScopeExit finish([&] { *done = true; });
                     action(context);
                 })));
    // The action may use the caller's variables, so the caller cannot go on without it.
    constexpr DWORD kLongestActionMs = 200'000;
    if (!Eventually([&] { return done->load(); }, kLongestActionMs))
        Fail(L"An action on the IDE's thread does not end.");
    Settle();
}

void HostedIde::Begin(Action action) const
{
    // This may return while the action waits at a dialog, so the action must not refer to the
    // caller's local variables.
    Control(m_runner).Post(kRunAction, 0, AsParam(new Action(std::move(action))));
}

std::vector<bool> HostedIde::EnabledCommands(std::initializer_list<UINT> commands) const
{
    std::vector<bool> enabled;
    Run([&](tagThis*) {
        const HMENU menu = GetMenu(Frame());
        // The frame updates its menu items in answer to this message, so their states are read
        // afterwards. A command the menu lacks gives -1, which has the grayed bit set and so
        // counts as not enabled.
        SendMessageW(Frame(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        for (const UINT command : commands)
            enabled.push_back(!(GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED));
    });
    return enabled;
}

} // namespace kz::test
