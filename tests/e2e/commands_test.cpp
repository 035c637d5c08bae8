// Whatever the menus offer can be chosen, in any order, without a crash or a hang.

#include "kz/shell/commands.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "support/collections.h"
#include "support/window.h"
#include "tests/debugui/debugger_driver.h"
#include "tests/e2e/example_workspace.h"

#include <random>

namespace kz::test {
namespace {

struct Painter {
    const wchar_t* service;
    const wchar_t* action;
    const wchar_t* entry;
    const wchar_t* moreKeys = L"";
};

constexpr Painter kPainters[] = {
    {L"Window", L"open", L"w_orders"},
    {L"Window", L"open", L"w_rush_orders"},
    {L"Application", L"open", L"orders"},
    {L"Menu", L"open", L"m_orders"},
    {L"Function", L"open", L"f_describe"},
    {L"Structure", L"open", L"s_order"},
    {L"Window", L"opensource", L"w_orders"},
    {L"UserObject", L"new", L"", L"&udotype=cnv"},
    {L"UserObject", L"new", L"", L"&udotype=cv"},
    {L"FileEdit", L"new", L""},
};

// They end the IDE or start another program.
bool LeavesTheIde(CommandId command)
{
    return command == cmd::Exit || command == cmd::FifthWebLink
           || (command >= cmd::FirstWebLink && command <= cmd::FourthWebLink) || command >= SC_SIZE;
}

class EveryCommand : public testing::Test {
protected:
    void TearDown() override { Choose(cmd::CloseWorkspace); }

    void OpenWorkspace() const
    {
        if (!m_ide.Frame().Text().starts_with(L"orders"))
            Follow(FormatUrl({{L"service", L"Workspace"}, {L"path", m_ide.Folder().Path(L"orders.kzw")}}));
    }

    void Open(const Painter& painter) const
    {
        OpenWorkspace();
        const UrlKeys keys{{L"service", painter.service},
                           {L"action", painter.action},
                           {L"entry", painter.entry},
                           {L"path", *painter.entry ? m_ide.Folder().Path(L"orders.kzl") : L""}};
        Follow(FormatUrl(keys) + painter.moreKeys);
    }

    void Follow(const std::wstring& url) const
    {
        Note(url);
        m_ide.Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
        DismissEverything();
    }

    std::vector<CommandId> EnabledCommands() const
    {
        std::vector<CommandId> commands;
        m_ide.Run([&](tagThis* context) {
            const HMENU bar = GetMenu(context->hwndFrame);
            SendMessageW(context->hwndFrame, WM_INITMENU, AsParam(bar), 0);
            CollectEnabled(context->hwndFrame, bar, commands);
        });
        return commands;
    }

    void Choose(CommandId command) const
    {
        Note(L"command " + std::to_wstring(command));
        m_ide.Command(command);
        DismissEverything();
    }

    // Each command finds the state that `prepare` makes, even when the one before has closed it.
    void Sweep(bool withFrameCommands, const std::function<void()>& prepare) const
    {
        prepare();
        const std::wstring title = m_ide.Frame().Text();
        const size_t sheets = m_ide.Sheets().size();
        const std::vector<CommandId> commands = EnabledCommands();
        EXPECT_FALSE(commands.empty());
        for (const CommandId command : commands) {
            if (!withFrameCommands && IsShellCommand(command))
                continue;
            if (m_ide.Sheets().size() != sheets || m_ide.Frame().Text().substr(0, 6) != title.substr(0, 6)) {
                CloseSheets();
                prepare();
            }
            if (std::ranges::count(EnabledCommands(), command))
                Choose(command);
        }
        CloseSheets();
        EXPECT_TRUE(m_ide.Sheets().empty());
        // No mode of a closed sheet may leave the frame's own commands gray.
        EXPECT_EQ(std::ranges::count(EnabledCommands(), cmd::SystemTree), 1);
    }

    // An earlier sweep may have left a breakpoint, and the debugger stays open while it is stopped at one.
    void CloseSheets() const
    {
        if (std::ranges::count(EnabledCommands(), cmd::DebugStop))
            Choose(cmd::DebugStop);
        Choose(cmd::CloseAll);
    }

    const HostedIde& m_ide = HostedIde::Shared([](HostedIde& ide) {
        CopyExample(ide.Folder());
        return L"";
    });

private:
    // With KZ_VERBOSE set, the output shows what led to a crash.
    static void Note(const std::wstring& step)
    {
        if (_wgetenv(L"KZ_VERBOSE"))
            printf("%ls\n", step.c_str());
    }

    static void CollectEnabled(HWND frame, HMENU menu, std::vector<CommandId>& commands)
    {
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            if (GetMenuState(menu, position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
                continue;
            if (const HMENU popup = GetSubMenu(menu, position)) {
                SendMessageW(frame, WM_INITMENUPOPUP, AsParam(popup), position);
                CollectEnabled(frame, popup, commands);
            } else if (const CommandId command = GetMenuItemID(menu, position); command && !LeavesTheIde(command)) {
                commands.push_back(command);
            }
        }
    }

    // Says no to every question, and closes whatever opened beside the frame.
    void DismissEverything() const
    {
        ReportProgress();
        WaitFor(L"the frame to be free", [this] {
            m_ide.Settle();
            const std::vector<Control> windows = TopLevelWindows();
            const auto front = std::ranges::find_if(windows, [this](const Control& window) {
                const bool isMenu = window.ClassName() == L"#32768";
                return window != m_ide.Frame() && window.IsEnabled()
                       && (isMenu || (GetWindowLongW(window, GWL_STYLE) & WS_DLGFRAME));
            });
            if (front == windows.end())
                return m_ide.Frame().IsEnabled();
            Dismiss(*front);
            return false;
        });
    }

    void Dismiss(const Control& window) const
    {
        Note(L"  " + ReplaceAll(window.AllText().substr(0, 150), L"\n", L" | "));
        if (window.ClassName() == L"#32768")
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
        else if (window.IsDialog() && WithoutMnemonics(Control(GetDlgItem(window, IDNO)).Text()) == L"No")
            PostMessageW(window, WM_COMMAND, IDNO, 0);
        else
            PostMessageW(window, WM_CLOSE, 0, 0);
    }
};

TEST_F(EveryCommand, WithAndWithoutAWorkspace)
{
    Sweep(true, [this] { Choose(cmd::CloseWorkspace); });
    Sweep(true, [this] { OpenWorkspace(); });
}

TEST_F(EveryCommand, InEachPainter)
{
    for (const Painter& painter : kPainters) {
        Sweep(&painter == kPainters, [&] {
            Open(painter);
            m_ide.Sheet(painter.entry);
        });
    }
}

// Whatever a painter offers for its toolbars, in their default lists and in its palette for customising.
TEST_F(EveryCommand, EveryToolbarButtonHasAPictureAndATip)
{
    constexpr CommandId kFirstOwnerControl = 33000;
    const auto check = [this](const std::wstring& painter) {
        m_ide.Run([&](tagThis* context) {
            const tagSheet* sheet = KZ_GetSheet(context->hwndActiveSheet);
            ASSERT_TRUE(sheet) << painter;
            for (WPARAM kind = 0; kind <= toolbar::Palette; ++kind) {
                WORD commands[kMaxToolbarAnswer + 1] = {};
                SendMessageW(sheet->workWindow, msg::ToolbarCommands, kind, AsParam(commands));
                for (WORD command : commands) {
                    if (command == cmd::Placeholder)
                        SendMessageW(sheet->workWindow, msg::ToolbarCommands, toolbar::Placeholder, AsParam(&command));
                    if (command == 0)
                        break;
                    if (command == cmd::Separator || command >= kFirstOwnerControl)
                        continue;
                    wchar_t tip[MAX_PATH] = L"";
                    EXPECT_GT(KZ_GetToolTip(context, sheet->instance, command, tip, MAX_PATH), 0)
                        << painter << " " << command;
                    EXPECT_TRUE(*tip) << painter << " " << command;
                    // The edit box and the combo boxes show no picture.
                    const auto shown = static_cast<CommandId>(
                        SendMessageW(sheet->workWindow, msg::ToolbarCommands, toolbar::Picture, command));
                    const bool isWindow = command >= cmd::StyleText && command < cmd::BackColorTool;
                    EXPECT_TRUE(isWindow || vm_CommandPictureId(shown ? shown : command)) << painter << " " << command;
                }
            }
        });
    };
    for (const Painter& painter : kPainters) {
        Open(painter);
        m_ide.Sheet(painter.entry);
        check(painter.service);
        CloseSheets();
    }
    OpenWorkspace();
    Choose(cmd::Debug);
    m_ide.Sheet();
    check(L"Debugger");
    CloseSheets();
}

TEST_F(EveryCommand, InTheDebugger)
{
    Sweep(true, [this] {
        OpenWorkspace();
        Choose(cmd::Debug);
        m_ide.Sheet();
    });
}

// The stepping and inspecting commands are offered only at a stop, which most of them end.
TEST_F(EveryCommand, InTheDebuggerAtAStop)
{
    const DebuggerDriver debugger(m_ide);
    const auto stop = [&] {
        if (debugger.IsStopped())
            return;
        CloseSheets();
        OpenWorkspace();
        debugger.Open();
        debugger.ViewCommand(debugger.View(L"Breakpoints"), cmd::ClearAllItems);
        debugger.ToggleStop(1);
        debugger.RunToStop(cmd::DebugStart);
    };
    stop();
    for (const CommandId command : EnabledCommands()) {
        if (IsShellCommand(command))
            continue;
        stop();
        if (std::ranges::count(EnabledCommands(), command))
            Choose(command);
    }
    stop();
    debugger.ViewCommand(debugger.View(L"Breakpoints"), cmd::ClearAllItems);
    CloseSheets();
    EXPECT_TRUE(m_ide.Sheets().empty());
}

struct Soak : EveryCommand {};

TEST_F(Soak, RandomCommands)
{
    constexpr unsigned kOpensOneIn = 12;
    std::mt19937 random(ParseInt(OrEmpty(_wgetenv(L"KZ_SEED"))).value_or(1));
    for (int round = Rounds(100, 10'000); round > 0; --round) {
        const std::vector<CommandId> commands = EnabledCommands();
        if (commands.empty() || random() % kOpensOneIn == 0)
            Open(kPainters[random() % std::size(kPainters)]);
        else
            Choose(commands[random() % commands.size()]);
    }
}

} // namespace
} // namespace kz::test
