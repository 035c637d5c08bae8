// Whatever the menus offer can be chosen, in any order, without a crash or a hang.

#include "kz/database/signon.h"
#include "kz/devservices/view.h"
#include "kz/painters/commands.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "sqlpainter/resources.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/services.h"
#include "support/window.h"
#include "tests/e2e/example_workspace.h"
#include "tests/e2e/road_steps.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/screenshot.h"
#include "tests/scripteditor/debugui/debugger_driver.h"
#include "tests/shell/plugins/sample_plugin.h"

#include <commctrl.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace kz::test {
namespace {

struct Painter {
    const wchar_t* service;
    const wchar_t* action;
    const wchar_t* entry;
    const wchar_t* moreKeys = L"";
    // Chosen in the dialog that asks for the system class of a new user object.
    const wchar_t* systemClass = nullptr;
    // Brings one of the painter's views to the front.
    CommandId view = 0;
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
    {L"Window", L"open", L"w_orders", L"", nullptr, cmd::ViewScript},
    {L"Window", L"open", L"w_orders", L"", nullptr, cmd::ViewEventList},
    {L"Menu", L"open", L"m_orders", L"", nullptr, cmd::ViewMenuBar},
    {L"Menu", L"open", L"m_orders", L"", nullptr, cmd::ViewMenuTree},
    {L"Application", L"open", L"orders", L"", nullptr, cmd::ViewScript},
    {L"UserObject", L"new", L"", L"&udotype=sv", L"tab"},
    {L"UserObject", L"new", L"", L"&udotype=snv", L"transaction"},
    {L"UserObject", L"new", L"", L"&udotype=ev"},
};

// What a person could tell apart before and after a command: the screen, the windows, the marks in the menu bar, the
// clipboard and the files of the workspace.
struct Look {
    size_t screen = 0;
    std::wstring windows;
    std::wstring menu;
    std::wstring files;
    DWORD clipboard = 0;

    bool operator==(const Look&) const = default;
};

size_t HashOfScreen()
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO format = {};
    format.bmiHeader = {.biSize = sizeof format.bmiHeader,
                        .biWidth = width,
                        .biHeight = -height,
                        .biPlanes = 1,
                        .biBitCount = 32,
                        .biCompression = BI_RGB};
    void* pixels = nullptr;
    const WindowDC screen(nullptr);
    const UniqueBitmap picture(CreateDIBSection(screen, &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    {
        const UniqueDC memory(CreateCompatibleDC(screen));
        const SelectedObject selected(memory.get(), picture.get());
        BitBlt(memory.get(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
    }
    GdiFlush();
    const auto bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return std::hash<std::string_view>()({static_cast<const char*>(pixels), bytes});
}

std::wstring DescribeWindows()
{
    std::wstring description;
    const auto describe = [&](const Control& window) {
        RECT place = {};
        GetWindowRect(window, &place);
        description +=
            Format(L"%ls|%ls|%d,%d,%d,%d|%d|%p\n", window.ClassName().c_str(), window.Text().c_str(), place.left,
                   place.top, place.right, place.bottom, window.IsEnabled(), static_cast<int>(GetFocus() == window));
    };
    for (const Control& window : TopLevelWindows()) {
        describe(window);
        for (const Control& inside : window.Descendants()) {
            if (IsWindowVisible(inside))
                describe(inside);
        }
    }
    return description;
}

std::wstring DescribeFiles(const std::wstring& folder)
{
    std::wstring description;
    WIN32_FIND_DATAW found = {};
    const HANDLE search = FindFirstFileW(JoinPath(folder, L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return description;
    do {
        description += Format(L"%ls|%lu|%lu|%lu\n", found.cFileName, found.nFileSizeLow,
                              found.ftLastWriteTime.dwLowDateTime, found.ftLastWriteTime.dwHighDateTime);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return description;
}

using MenuPath = std::vector<int>;

// A toolbar of the kind, as its owner (a sheet's work window or the frame) lists it, without its separators.
std::vector<CommandId> ToolbarCommands(HWND owner, WPARAM kind)
{
    WORD buttons[kMaxToolbarAnswer + 1] = {};
    SendMessageW(owner, msg::ToolbarCommands, kind, AsParam(buttons));
    std::vector<CommandId> commands;
    for (WORD command : buttons) {
        if (command == cmd::Placeholder)
            SendMessageW(owner, msg::ToolbarCommands, toolbar::Placeholder, AsParam(&command));
        if (command == 0)
            break;
        if (command != cmd::Separator)
            commands.push_back(command);
    }
    return commands;
}

constexpr UINT kNotInMenu = static_cast<UINT>(-1);
constexpr CommandId kFirstOwnerControl = cmd::FirstOwnerControl;

// The edit box and the combo boxes of the style bar, and the controls that a sheet puts on its toolbars.
bool IsToolbarWindow(CommandId command)
{
    return (command >= cmd::StyleText && command < cmd::BackColorTool) || command >= kFirstOwnerControl;
}

// What the menus let do nothing in the states that the sweeps leave: arranging at most one sheet, closing none,
// choosing the only target, opening again what is open, compiling or reverting an unchanged script, selecting all of
// nothing, applying the code completion options where nothing is typed, inserting or deleting at the entry row,
// arranging the tables of a query's design that are in their row already, clearing a clause page that holds only its
// empty row, laying the views out by default in a painter whose views are laid out so already, and searching again
// before anything has been searched for.
constexpr CommandId kArrangeTables = PDV_CMD_ARRANGE_TABLES;
constexpr CommandId kClearClauses = PDV_CTL_CLEAR;
constexpr CommandId kMayChangeNothing[] = {
    cmd::TileVertical,       cmd::TileHorizontal,   cmd::Layer,     cmd::Cascade,      cmd::ArrangeIcons,
    cmd::CloseAll,           cmd::SetCurrentTarget, cmd::Compile,   cmd::RevertScript, cmd::SelectAll,
    cmd::ActivateAutoScript, cmd::InsertRow,        cmd::DeleteRow, kArrangeTables,    kClearClauses,
    cmd::DefaultLayout,      cmd::FindNext};

bool MayChangeNothing(CommandId command)
{
    return std::ranges::count(kMayChangeNothing, command)
           || (command >= cmd::FirstRecentItem && command <= cmd::LastRecentItem);
}

// They end the IDE or start another program.
bool LeavesTheIde(CommandId command)
{
    return command == cmd::Exit || command == cmd::FifthWebLink
           || (command >= cmd::FirstWebLink && command <= cmd::FourthWebLink) || command >= SC_SIZE;
}

class EveryCommand : public testing::Test {
protected:
    void TearDown() override
    {
        Choose(cmd::CloseWorkspace);
        for (const auto& [where, command] : m_silent) {
            EXPECT_TRUE(MayChangeNothing(command)) << "command " << command << " did nothing " << where;
        }
    }

    void OpenWorkspace() const
    {
        if (!m_ide.Frame().Text().starts_with(L"orders"))
            Follow(FormatUrl({{L"service", L"Workspace"}, {L"path", m_ide.Folder().Path(L"orders.kzw")}}));
    }

    // In the workspace of the example, which is opened first where the variant has workspaces.
    void Open(const Painter& painter) const
    {
        if (m_withWorkspaces)
            OpenWorkspace();
        const UrlKeys keys{{L"service", painter.service},
                           {L"action", painter.action},
                           {L"entry", painter.entry},
                           {L"path", *painter.entry ? m_ide.Folder().Path(L"orders.kzl") : L""}};
        Follow(FormatUrl(keys) + painter.moreKeys, painter.systemClass);
    }

    // Where the painter is in front, with its view.
    void OpenInFront(const Painter& painter) const
    {
        Open(painter);
        m_ide.Sheet(painter.entry);
        if (painter.view)
            Choose(painter.view);
    }

    // The sample plug-in's own sheet, opened as its command opens it. A sheet that is still closing keeps the front, as
    // the debugger does until its run has stopped; the command, chosen again, then brings the sample's sheet forward.
    void OpenSampleSheet() const
    {
        const Control client = m_ide.Frame().OfClass(L"MDIClient");
        WaitFor(L"the sample's sheet in front", [&] {
            m_ide.Run([](tagThis*) {
                static const ComPtr<IKZPPluginCommands> sample = LoadSample();
                ASSERT_TRUE(sample);
                EXPECT_EQ(sample->Exec(kOpenSheet, nullptr, nullptr), S_OK);
            });
            const Control active = FromParam<HWND__>(client.Send(WM_MDIGETACTIVE));
            return active && active.Text() == L"Sample Sheet";
        });
        m_ide.Sheet(L"Sample Sheet");
    }

    // A rich text edit placed on a new window, where it is selected; the middle of the control on the screen, or
    // nothing when the window painter does not open, as while the debugger runs.
    std::optional<POINT> PlaceRichTextEdit() const
    {
        Open({L"Window", L"new", L""});
        const Control sheet = FromParam<HWND__>(m_ide.Frame().OfClass(L"MDIClient").Send(WM_MDIGETACTIVE));
        const auto isSurface = [](const Control& window) { return window.ClassName() == L"kzwssurface170"; };
        if (!sheet || std::ranges::none_of(sheet.Descendants(), isSurface))
            return std::nullopt;
        const PainterDriver painter(m_ide);
        painter.Place(cmd::ToolRichTextEdit, {24, 24});
        Control placed;
        WaitFor(L"the rich text window on the surface", [&] {
            const std::vector<Control> inside = painter.Surface().Descendants();
            const auto found = std::ranges::find(inside, std::wstring(L"KZRTC170"), &Control::ClassName);
            return found != inside.end() && (placed = *found, true);
        });
        DismissEverything();
        return placed.Center();
    }

    // Every command of the window painter and of the right-button menu with a rich text edit placed and selected;
    // `ready` makes the state in which each placing starts.
    void SweepARichTextEdit(const std::function<void()>& ready) const
    {
        const auto place = [&] {
            ready();
            const std::optional<POINT> spot = PlaceRichTextEdit();
            EXPECT_TRUE(spot) << "the window painter opens";
            return spot.value_or(POINT{});
        };
        Sweep(false, place);
        for (const MenuPath& item : RightButtonItems(place())) {
            CloseSheets();
            TryFromRightButtonMenu(place(), item);
        }
        CloseSheets();
    }

    // The item of the system tree whose text starts so, with the workspace open and no sheet; nothing when the tree
    // does not show it, as after a command has deleted it.
    std::optional<POINT> TreeSpot(const std::wstring& item) const
    {
        constexpr DWORD kTreePatienceMs = 5000;
        if (!m_ide.Sheets().empty())
            CloseSheets();
        OpenWorkspace();
        // A command may have closed the tree's window.
        const std::vector<Control> windows = m_ide.Frame().Descendants();
        if (std::ranges::none_of(windows,
                                 [](const Control& window) { return GetDlgCtrlID(window) == dock::SystemTree; }))
            Choose(cmd::SystemTree);
        const Control tree = m_ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
        std::wstring found;
        const bool shown = Eventually(
            [&] {
                return std::ranges::any_of(tree.Items(),
                                           [&](const std::wstring& text) { return (found = text).starts_with(item); });
            },
            kTreePatienceMs);
        return shown ? std::optional(tree.ItemPoint(found)) : std::nullopt;
    }

    void Follow(const std::wstring& url, const wchar_t* systemClass = nullptr) const
    {
        Note(url);
        m_ide.Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
        // The painter may refuse with a message instead, as it does while the debugger runs.
        Control dialog;
        if (systemClass)
            WaitFor(L"a dialog", [&] { return (dialog = FrontDialog()) != Control(); });
        if (dialog && dialog.Text().starts_with(L"Select Standard")) {
            Settle(dialog);
            dialog.OfClass(WC_LISTBOXW).Select(systemClass);
            dialog.Push(L"OK");
        }
        DismissEverything();
    }

    std::vector<CommandId> EnabledCommands() const
    {
        std::vector<CommandId> commands;
        m_ide.Run([&](tagThis* context) {
            const HMENU bar = GetMenu(context->hwndFrame);
            SendMessageW(context->hwndFrame, WM_INITMENU, AsParam(bar), 0);
            CollectEnabled(context->hwndFrame, bar, commands);
            AddToolbarCommands(context, commands);
        });
        return commands;
    }

    void Choose(CommandId command) const
    {
        Note(L"command " + std::to_wstring(command));
        m_ide.Command(command);
        DismissEverything();
    }

    // Chooses the command and notes it when it changed nothing that a person could see.
    void Try(CommandId command) const
    {
        const Look before = LookNow();
        const PrintedPages printer;
        m_dismissed = 0;
        Choose(command);
        if (m_dismissed == 0 && LookNow() == before && (MayChangeNothing(command) || !Printed(printer)))
            m_silent.emplace(m_where, command);
    }

    // A page from the printer is seen too, though its job may have ended before its window could be.
    static bool Printed(const PrintedPages& printer)
    {
        constexpr DWORD kPrintPatienceMs = 5000;
        return Eventually([&] { return !printer.Unseen().empty(); }, kPrintPatienceMs);
    }

    Look LookNow() const
    {
        Look look{.screen = HashOfScreen(),
                  .files = DescribeFiles(m_ide.Folder().Path()),
                  .clipboard = GetClipboardSequenceNumber()};
        m_ide.Run([&](tagThis* context) {
            look.windows = DescribeWindows();
            const HMENU bar = GetMenu(context->hwndFrame);
            SendMessageW(context->hwndFrame, WM_INITMENU, AsParam(bar), 0);
            DescribeMenu(context->hwndFrame, bar, look.menu);
        });
        return look;
    }

    // Each command finds the state that `prepare` makes, even when the one before has closed it; `before`, when given,
    // keeps up what a command may have undone without closing the sheet.
    void Sweep(bool withFrameCommands, const std::function<void()>& prepare,
               const std::function<void()>& before = {}) const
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
            if (before)
                before();
            if (std::ranges::count(EnabledCommands(), command))
                Try(command);
        }
        CloseSheets();
        EXPECT_TRUE(m_ide.Sheets().empty());
        // No mode of a closed sheet may leave the frame's own commands gray.
        EXPECT_EQ(std::ranges::count(EnabledCommands(), m_framesOwn), 1);
    }

    // An earlier sweep may have left a breakpoint, and the debugger stays open while it is stopped at one.
    void CloseSheets() const
    {
        if (std::ranges::count(EnabledCommands(), cmd::DebugStop))
            Choose(cmd::DebugStop);

        Choose(cmd::CloseAll);
    }

    // Whether the variant has workspaces, and a command of its frame's own that is always offered.
    bool m_withWorkspaces = true;
    CommandId m_framesOwn = cmd::SystemTree;
    // Where the commands are chosen, and those of them that changed nothing that a person could see.
    mutable std::wstring m_where;
    mutable std::set<std::pair<std::wstring, CommandId>> m_silent;
    mutable int m_dismissed = 0;

    // The views of the sheet in front; a sheet without panes is one view.
    std::vector<Control> Views() const
    {
        const Control sheet = m_ide.Sheet();
        std::vector<Control> views;
        for (const Control& window : sheet.Descendants()) {
            if (window.ClassName() == L"KZViewPane" && IsWindowVisible(window))
                views.push_back(window);
        }
        if (views.empty())
            views.push_back(sheet);
        return views;
    }

    // The enabled items of the menu that the right button opens there, each as its positions from the top menu down.
    std::vector<MenuPath> RightButtonItems(POINT spot, const MenuPath& submenu = {}) const
    {
        std::vector<MenuPath> items;
        HMENU menu = OpenRightButtonMenu(spot, submenu);
        std::vector<MenuPath> submenus;
        for (int position = 0; menu && position < GetMenuItemCount(menu); ++position) {
            MenuPath path = submenu;
            path.push_back(position);
            // A submenu's item holds its flags in the low byte and the number of its items above.
            const HMENU popup = GetSubMenu(menu, position);
            const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
            if ((popup ? LOBYTE(state) : state) & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))
                continue;
            if (popup)
                submenus.push_back(path);
            else if (!LeavesTheIde(GetMenuItemID(menu, position)))
                items.push_back(path);
        }
        DismissEverything();
        for (const MenuPath& path : submenus) {
            if (path.size() < kDeepestSubmenu)
                std::ranges::move(RightButtonItems(spot, path), std::back_inserter(items));
        }
        return items;
    }

    // Opens the menu with the mouse, and then the submenus on the path; returns the last. A view may have no menu, and
    // a click that only activates the view may open none.
    HMENU OpenRightButtonMenu(POINT spot, const MenuPath& path) const
    {
        constexpr DWORD kMenuPatienceMs = 2000;
        HMENU menu = nullptr;
        for (int click = 0; click < 2 && !menu; ++click) {
            RightClickAt(spot);
            Eventually([&] { return (menu = ShownPopup(nullptr)) != nullptr; }, kMenuPatienceMs);
        }
        if (!menu) {
            Note(L"  no menu");
            return nullptr;
        }
        for (const int position : path) {
            ClickMenuItem(menu, position);
            menu = WaitForPopup(GetSubMenu(menu, position));
        }
        return menu;
    }

    // Returns the command, or 0 when the menu did not open.
    CommandId ChooseFromRightButtonMenu(POINT spot, const MenuPath& path) const
    {
        MenuPath submenu = path;
        submenu.pop_back();
        const HMENU menu = OpenRightButtonMenu(spot, submenu);
        if (!menu)
            return 0;
        const CommandId command = GetMenuItemID(menu, path.back());
        Note(Format(L"right button item %u", command));
        ClickMenuItem(menu, path.back());
        DismissEverything();
        return command;
    }

    // The mouse rests in the same corner for both looks, so that what lights up under it does not count.
    void TryFromRightButtonMenu(POINT spot, const MenuPath& path) const
    {
        const POINT corner{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
        MoveMouseTo(corner);
        const Look before = LookNow();
        const PrintedPages printer;
        m_dismissed = 0;
        const CommandId command = ChooseFromRightButtonMenu(spot, path);
        MoveMouseTo(corner);
        if (command && m_dismissed == 0 && LookNow() == before && (MayChangeNothing(command) || !Printed(printer)))
            m_silent.emplace(m_where + L" from the right button menu", command);
    }

    const HostedIde& m_ide = HostedIde::Shared([](HostedIde& ide) {
        CopyExample(ide.Folder());
        return L"";
    });

protected:
    static constexpr size_t kDeepestSubmenu = 3;

    // Null for any popup menu that shows.
    static HMENU ShownPopup(HMENU menu)
    {
        for (const Control& window : TopLevelWindows()) {
            const auto held = FromParam<HMENU__>(window.ClassName() == L"#32768" ? window.Send(MN_GETHMENU) : 0);
            if (held && (!menu || held == menu))
                return held;
        }
        return nullptr;
    }

    static HMENU WaitForPopup(HMENU menu)
    {
        HMENU shown = nullptr;
        WaitFor(L"a popup menu", [&] { return (shown = ShownPopup(menu)) != nullptr; });
        return shown;
    }

    static void ClickMenuItem(HMENU menu, int position)
    {
        RECT item = {};
        EXPECT_TRUE(GetMenuItemRect(nullptr, menu, position, &item));
        ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    }

    // With KZ_VERBOSE set, the output shows what led to a crash.
    static void Note(const std::wstring& step)
    {
        if (_wgetenv(L"KZ_VERBOSE"))
            printf("%ls\n", step.c_str());
    }

    // The enabled buttons on the frame's toolbars and the sheet's that the menu bar does not offer, as a plug-in's
    // sheet leaves the frame's Run and Tools popups out of its bar.
    static void AddToolbarCommands(tagThis* context, std::vector<CommandId>& commands)
    {
        const HMENU bar = GetMenu(context->hwndFrame);
        const auto add = [&](HWND owner, WPARAM kind) {
            for (const CommandId command : ToolbarCommands(owner, kind)) {
                if (IsToolbarWindow(command) || LeavesTheIde(command)
                    || GetMenuState(bar, command, MF_BYCOMMAND) != kNotInMenu || std::ranges::count(commands, command)
                    || (KZ_ToolBarGetState(context, owner, command) & button_state::Disabled))
                    continue;
                commands.push_back(command);
            }
        };
        for (WPARAM kind = toolbar::FirstFrameKind; kind <= toolbar::LastFrameKind; ++kind)
            add(context->hwndFrame, kind);
        const tagSheet* sheet = KZ_GetSheet(context->hwndActiveSheet);
        for (WPARAM kind = 0; sheet && kind <= toolbar::StyleBar; ++kind)
            add(sheet->workWindow, kind);
    }

    static void DescribeMenu(HWND frame, HMENU menu, std::wstring& description)
    {
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            description +=
                Format(L"%u:%u ", GetMenuItemID(menu, position), GetMenuState(menu, position, MF_BYPOSITION));
            if (const HMENU popup = GetSubMenu(menu, position)) {
                SendMessageW(frame, WM_INITMENUPOPUP, AsParam(popup), position);
                DescribeMenu(frame, popup, description);
            }
        }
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

    static Control FrontDialog()
    {
        const std::vector<Control> windows = TopLevelWindows();
        const auto front = std::ranges::find_if(
            windows, [](const Control& window) { return window.IsDialog() && window.IsEnabled(); });
        return front == windows.end() ? Control() : *front;
    }

    void Dismiss(const Control& window) const
    {
        ++m_dismissed;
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
    m_where = L"without a workspace";
    Sweep(true, [this] { Choose(cmd::CloseWorkspace); });
    m_where = L"with a workspace";
    Sweep(true, [this] { OpenWorkspace(); });
}

TEST_F(EveryCommand, InEachPainter)
{
    for (const Painter& painter : kPainters) {
        m_where = Format(L"%ls %ls%ls %u", painter.service, painter.entry, painter.moreKeys, painter.view);
        Sweep(&painter == kPainters, [&] { OpenInFront(painter); });
    }
}

// A plug-in's sheet has a menu bar of its own, without the frame's Run and Tools popups; the frame's toolbars stay,
// and every button that they leave enabled there does something, as every command of the sheet's menu does.
TEST_F(EveryCommand, OnThePluginSamplesSheet)
{
    m_where = L"the sample plug-in's sheet";
    Sweep(true, [this] {
        OpenWorkspace();
        OpenSampleSheet();
    });
}

// The sample's sheet has nothing to save: closing the workspace closes it, and the workspace with it.
TEST_F(EveryCommand, ThePluginSamplesSheetLetsTheWorkspaceClose)
{
    OpenWorkspace();
    OpenSampleSheet();
    Choose(cmd::CloseWorkspace);
    EXPECT_TRUE(m_ide.Sheets().empty());
    EXPECT_FALSE(m_ide.Frame().Text().starts_with(L"orders"));
}

// Where nothing can be done, the frame's toolbar buttons are grey: Skip and Stop while no operation runs, Next and
// Previous while the output window is closed, and without a workspace whatever runs, builds or needs one. On a
// plug-in's sheet, whose menu bar leaves out the popups that hold these commands, they show as on any other sheet.
TEST_F(EveryCommand, TheFramesToolbarButtonsAreGreyWhereTheyCannotAct)
{
    using Commands = std::vector<CommandId>;
    const Commands idle = {cmd::SkipOperation, cmd::StopOperation, cmd::NextMessage, cmd::PreviousMessage};
    const Commands needsWorkspace = {cmd::Run,
                                     cmd::Debug,
                                     cmd::SelectAndRun,
                                     cmd::SelectAndDebug,
                                     cmd::IncrementalBuildWorkspace,
                                     cmd::FullBuildWorkspace,
                                     cmd::DeployWorkspace,
                                     cmd::Browser,
                                     cmd::ToDoList};
    struct Place {
        const wchar_t* name;
        bool workspace;
        std::function<void()> open;
    };
    const Place places[] = {
        {L"the frame", false, [] {}},
        {L"the sample plug-in's sheet", false, [this] { OpenSampleSheet(); }},
        {L"the sample plug-in's sheet", true, [this] { OpenSampleSheet(); }},
        {L"the window painter", true, [this] { OpenInFront(kPainters[0]); }},
    };
    for (const Place& place : places) {
        CloseSheets();
        if (place.workspace)
            OpenWorkspace();
        else
            Choose(cmd::CloseWorkspace);
        place.open();
        m_ide.Run([](tagThis* context) {
            if (const auto dock = FindService<IKZ_Dock>(context->services))
                dock->SetVisible(dock::Output, FALSE);
        });
        m_ide.Settle();
        const std::wstring where =
            place.name + std::wstring(place.workspace ? L", with a workspace" : L", without one");
        Commands grey = idle;
        // What a workspace makes possible: the sample's target runs, builds and is debugged from any sheet.
        Commands lit = {cmd::New, cmd::Open};
        std::ranges::copy(needsWorkspace, std::back_inserter(place.workspace ? lit : grey));
        m_ide.Run([&](tagThis* context) {
            vm_ToolbarRefresh(context->toolThis, FALSE);
            const auto isGrey = [&](CommandId command) {
                return (KZ_ToolBarGetState(context, context->hwndFrame, command) & button_state::Disabled) != 0;
            };
            for (const CommandId command : grey)
                EXPECT_TRUE(isGrey(command)) << ToUtf8(where) << ": command " << command;
            for (const CommandId command : lit)
                EXPECT_FALSE(isGrey(command)) << ToUtf8(where) << ": command " << command;
        });
        SaveScreenshot(L"EveryCommand.FrameToolbar on " + where);
    }
    CloseSheets();
}

// A rich text edit on a new window is the real control, and the one selected: the style bar's commands and all the
// others of the window painter reach it, and so do those of its right-button menu.
TEST_F(EveryCommand, OnARichTextEditInTheWindowPainter)
{
    m_where = L"window painter, rich text edit";
    SweepARichTextEdit([] {});
}

// Whatever a painter offers for its toolbars, in their default lists and in its palette for customising.
TEST_F(EveryCommand, EveryToolbarButtonHasAPictureAndATip)
{
    const auto check = [this](const std::wstring& painter) {
        m_ide.Run([&](tagThis* context) {
            const tagSheet* sheet = KZ_GetSheet(context->hwndActiveSheet);
            ASSERT_TRUE(sheet) << painter;
            for (WPARAM kind = 0; kind <= toolbar::Palette; ++kind) {
                for (const CommandId command : ToolbarCommands(sheet->workWindow, kind)) {
                    if (command >= kFirstOwnerControl)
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
        OpenInFront(painter);
        check(painter.service);
        CloseSheets();
    }
    OpenWorkspace();
    Choose(cmd::Debug);
    m_ide.Sheet();
    check(L"Debugger");
    CloseSheets();
}

// Their commands go to the view, and may differ from those of the menu bar.
TEST_F(EveryCommand, InEachRightButtonMenu)
{
    for (const Painter& painter : kPainters) {
        if (painter.view)
            continue;
        m_where = Format(L"%ls %ls%ls", painter.service, painter.entry, painter.moreKeys);
        OpenInFront(painter);
        const std::wstring title = m_ide.Sheet().Text();
        std::vector<std::wstring> captions;
        std::ranges::transform(Views(), std::back_inserter(captions), &Control::Text);
        // The view, after whatever the command before has done to the sheet.
        const auto find = [&](const std::wstring& caption) {
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (m_ide.Sheets().size() == 1 && m_ide.Sheet().Text() == title) {
                    for (const Control& view : Views()) {
                        if (view.Text() == caption)
                            return std::optional(view.Center());
                    }
                }
                CloseSheets();
                OpenInFront(painter);
            }
            return std::optional<POINT>();
        };
        for (const std::wstring& caption : captions) {
            m_where = Format(L"%ls %ls%ls [%ls]", painter.service, painter.entry, painter.moreKeys, caption.c_str());
            const std::optional<POINT> spot = find(caption);
            for (const MenuPath& item : spot ? RightButtonItems(*spot) : std::vector<MenuPath>()) {
                if (const std::optional<POINT> again = find(caption))
                    TryFromRightButtonMenu(*again, item);
            }
        }
        CloseSheets();
    }
    EXPECT_TRUE(m_ide.Sheets().empty());
}

// The system tree's right button menus, on each kind of item: the workspace, the library, a window and a function.
// Their source-control items open the dialogs that put the workspace under Git or Subversion.
TEST_F(EveryCommand, InTheSystemTreesRightButtonMenus)
{
    for (const wchar_t* item : {L"orders (", L"orders.kzl", L"w_orders", L"f_describe"}) {
        m_where = Format(L"system tree [%ls]", item);
        const auto spot = [&] {
            const std::optional<POINT> shown = TreeSpot(item);
            EXPECT_TRUE(shown) << "the tree shows " << ToUtf8(item);
            return shown.value_or(POINT{});
        };
        for (const MenuPath& path : RightButtonItems(spot()))
            TryFromRightButtonMenu(spot(), path);
    }
    CloseSheets();
}

TEST_F(EveryCommand, InTheDebugger)
{
    m_where = L"debugger";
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
    m_where = L"debugger at a stop";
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
            Try(command);
    }
    stop();
    debugger.ViewCommand(debugger.View(L"Breakpoints"), cmd::ClearAllItems);
    CloseSheets();
    EXPECT_TRUE(m_ide.Sheets().empty());
}

// The SQL painter's query, stored as SQL text, and the painters that a connection opens: a new query and the stored
// one, each as text and as its design.
constexpr wchar_t kQuerySql[] = L"select employee.emp_id, employee.last_name, department.dept_name\r\n"
                                L"  from employee, department\r\n"
                                L" where employee.dept_id = department.dept_id and employee.salary > 60000\r\n"
                                L" order by employee.last_name\r\n";
constexpr CommandId kConvertQuery = PDV_CMD_CONVERT;
constexpr Painter kConnectedPainters[] = {
    {L"Query", L"new", L""},
    {L"Query", L"new", L"", L"", nullptr, kConvertQuery},
    {L"Query", L"open", L"q_staff"},
    {L"Query", L"open", L"q_staff", L"", nullptr, kConvertQuery},
};

class WithAConnection : public EveryCommand {
protected:
    // A profile of the development connection for a copy of the sample database, with a password, so that signing
    // on asks nothing.
    void SetUp() override
    {
        MakeProfile();
        OpenWorkspace();
        StoreQuery();
    }

    void MakeProfile() const
    {
        const std::wstring database = m_ide.Folder().Path(L"sweep.db");
        ASSERT_TRUE(CopyFileW(JoinPath(InstallFolder(), L"cvxdemo170.db").c_str(), database.c_str(), FALSE));
        db::tagDBProfile profile{};
        CopyText(profile.dbms, L"ODBC");
        CopyText(profile.logId, L"sweep");
        CopyText(profile.logPassword, L"sweep");
        CopyText(profile.dbParm, L"ConnectString='Driver=SQLite3;Database=" + database + L"'");
        ASSERT_EQ(db::dts_ProfileWrite(L"sweep", &profile), S_OK);
        shr_ProfilePutString(L"Database", L"Profile", L"sweep");
    }

    // The query of the staff, as the library holds it at the start of each test.
    void StoreQuery() const
    {
        Library library(m_ide.Folder().Path(L"orders.kzl"), LibMode::Write);
        ASSERT_EQ(library.WriteSource(L"q_staff.srq", kQuerySql), LibStatus::Ok);
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }

    void TearDown() override
    {
        Disconnect();
        EveryCommand::TearDown();
    }

    bool IsConnected() const
    {
        bool connected = false;
        m_ide.Run([&](tagThis*) { connected = KZ_GetKzThis()->transaction != nullptr; });
        return connected;
    }

    void Connect() const
    {
        m_ide.Run([](tagThis* context) { KZ_Signon(context); });
        EXPECT_TRUE(IsConnected());
    }

    void Disconnect() const
    {
        m_ide.Run([](tagThis*) {
            if (void* connection = KZ_GetKzThis()->transaction)
                KZ_Signoff(connection);
        });
    }

    // Every command of the SQL painter on each of its queries, with a connection, or once it has ended under the
    // painter; the names of the places start so.
    void SweepTheSqlPainter(const std::wstring& start, bool connectionGone = false) const
    {
        const auto gone = [this] {
            if (IsConnected())
                Disconnect();
        };
        for (const Painter& painter : kConnectedPainters) {
            m_where = start
                      + Format(L"%ls %ls %u, %ls", painter.service, painter.entry, painter.view,
                               connectionGone ? L"connection gone" : L"connected");
            Sweep(
                false,
                [&] {
                    if (!IsConnected())
                        Connect();
                    OpenInFront(painter);
                    if (connectionGone)
                        Disconnect();
                },
                connectionGone ? std::function<void()>(gone) : std::function<void()>());
        }
    }

    // A grid form of the stored query, saved as w_sweep beside its data object, unless it is there.
    void MakeForm() const
    {
        if (Library(m_ide.Folder().Path(L"orders.kzl"), LibMode::Read).Has(L"w_sweep.srw"))
            return;
        if (!IsConnected())
            Connect();
        SaveGridFormOfQuery(m_ide, L"q_staff", L"w_sweep");
        CloseSheets();
    }

    // The form painter on w_sweep. It may refuse with a message instead, as while the debugger runs, or a command
    // may have deleted the form.
    void OpenForm() const
    {
        OpenWorkspace();
        OpenStoredForm();
    }

    // The same in whatever the IDE has open.
    void OpenStoredForm() const
    {
        const std::wstring library = m_ide.Folder().Path(L"orders.kzl");
        Note(L"form w_sweep");
        m_ide.Begin([library](tagThis* context) {
            KZ_SysPainterCmd(context, cmd::FormPainter, 0,
                             KZ_EntryCreate(context, cmd::FormPainter, EntryAction::Open, library.c_str(), L"w_sweep"));
        });
        DismissEverything();
    }
};

// The form painter on a stored form, with a connection: every command of its menus and toolbars does something.
TEST_F(WithAConnection, EveryCommandOfTheFormPainter)
{
    MakeForm();
    m_where = L"form painter, connected";
    Sweep(false, [&] {
        if (!IsConnected())
            Connect();
        OpenForm();
        m_ide.Sheet(L"w_sweep");
    });
    // Known: choosing these drawing tools shows nothing in the form painter until the click that places them.
    for (const CommandId tool : {cmd::ToolOval, cmd::ToolRectangle, cmd::ToolRoundRectangle})
        m_silent.erase({m_where, tool});
}

// A form run from its painter is a sheet of the frame in the painter's place, and the frame's menu holds the form's own
// items beside its own: every one of them does something, as the Rows, Edit and File items do to the rows shown.
// Retrieving the same rows again, and saving or updating rows that nobody changed, show nothing new.
TEST_F(WithAConnection, EveryCommandOfAFormRunFromItsPainter)
{
    MakeForm();
    m_where = L"form run from its painter";
    const auto run = [&] {
        if (!IsConnected())
            Connect();
        OpenForm();
        m_ide.Sheet(L"w_sweep");
        Choose(cmd::RunForm);
        const Control grid = m_ide.RunningForm(L"Grid").OfClass(kRavelinControlClass);
        WaitFor(L"the running form's rows", [&] { return grid.Send(rvm::GetRowCount) > 0; });
    };
    // Each command finds the form as it starts: closing it gives the painter its place back, which the sweep cannot
    // tell from the form by the sheets, and the Edit items act on the current cell, which a Cut before may have
    // emptied.
    Sweep(false, run, [&] {
        CloseSheets();
        run();
        EXPECT_TRUE(PutTextOnTheClipboard(L"pasted"));
    });
    for (const UINT unchanged : {form_cmd::Retrieve, form_cmd::Update, form_cmd::SaveChanges})
        m_silent.erase({m_where, static_cast<CommandId>(unchanged)});
}

// Without a connection the SQL painter signs on with the current profile as it starts; with one, every command of
// its menus and toolbars does something, as text and as a design, and so does every command of the frame.
TEST_F(WithAConnection, EveryCommandOfTheSqlPainter)
{
    Disconnect();
    ASSERT_FALSE(IsConnected());
    OpenInFront(kConnectedPainters[0]);
    EXPECT_TRUE(IsConnected()) << "the painter signs on as it starts";
    CloseSheets();
    Disconnect();

    Connect();
    SweepTheSqlPainter(L"");
    m_where = L"with a workspace, connected";
    Sweep(true, [this] {
        if (!IsConnected())
            Connect();
        OpenWorkspace();
    });
}

// The development connection can end under the painters, as when the user deletes its profile in Database Profiles:
// then every command of the SQL painter and of the form painter still does something, if only to ask for a new
// sign-on or to say that it needs one, and none crashes or hangs. A command that signs on again is followed by a
// sign-off before the next.
TEST_F(WithAConnection, EveryCommandOfTheNewPaintersOnceTheirConnectionIsGone)
{
    MakeForm();
    const auto gone = [this] {
        if (IsConnected())
            Disconnect();
    };
    SweepTheSqlPainter(L"", true);
    m_where = L"form painter, connection gone";
    Sweep(
        false,
        [&] {
            if (!IsConnected())
                Connect();
            OpenForm();
            m_ide.Sheet(L"w_sweep");
            Disconnect();
        },
        gone);
    for (const CommandId tool : {cmd::ToolOval, cmd::ToolRectangle, cmd::ToolRoundRectangle})
        m_silent.erase({m_where, tool});
}

// Without a workspace the development connection can still be made: every command of the frame does something then,
// though no painter opens before a workspace does.
TEST_F(WithAConnection, WithoutAWorkspace)
{
    m_where = L"without a workspace, connected";
    Sweep(true, [this] {
        Choose(cmd::CloseWorkspace);
        if (!IsConnected())
            Connect();
    });
}

// A rich text edit on a new window with the development connection made: its commands and those of its right-button
// menu, as without one.
TEST_F(WithAConnection, OnARichTextEditInTheWindowPainter)
{
    m_where = L"window painter, rich text edit, connected";
    SweepARichTextEdit([this] {
        if (!IsConnected())
            Connect();
    });
}

// The reporting variant works on a library without a workspace: its frame's commands with a connection and without,
// and its SQL painter's and its form painter's with one and once it is gone. It starts in the process of its own
// that its ctest entry gives it, since a process hosts one variant.
class InTheReportingVariant : public WithAConnection {
protected:
    static void SetUpTestSuite()
    {
        HostedIde::Shared([](HostedIde& ide) {
            CopyExample(ide.Folder());
            s_reporting = true;
            // With none stored it asks for its library before its start-up goes on.
            shr_ProfilePutString(L"Application", L"DefLib", nullptr);
            std::thread([library = ide.Folder().Path(L"orders.kzl")] {
                try {
                    const Control choose = WaitForDialog(L"requires a library");
                    choose.OfClass(WC_TABCONTROLW).Select(L"Browse");
                    choose.OfClass(WC_EDITW).SetText(library);
                    choose.Push(L"OK");
                } catch (const std::exception& failure) {
                    ADD_FAILURE() << failure.what();
                }
            }).detach();
            return L"-reporting";
        });
    }

    void SetUp() override
    {
        // Another suite of this program started the IDE first: its ctest entry runs this one alone.
        if (!s_reporting)
            GTEST_FAIL() << "the IDE of this process is not the reporting variant; run InTheReportingVariant.* alone";
        // The variant has no workspaces, and no system tree.
        m_withWorkspaces = false;
        m_framesOwn = cmd::DatabaseProfile;
        MakeProfile();
        StoreQuery();
    }

    static bool s_reporting;
};

bool InTheReportingVariant::s_reporting = false;

TEST_F(InTheReportingVariant, EveryCommandOfTheFrameAndOfTheNewPainters)
{
    EXPECT_NE(m_ide.Frame().Text().find(L"Nexmire"), std::wstring::npos) << ToUtf8(m_ide.Frame().Text());
    m_where = L"reporting variant";
    Sweep(true, [this] { Disconnect(); });
    m_where = L"reporting variant, connected";
    Sweep(true, [this] {
        if (!IsConnected())
            Connect();
    });
    SweepTheSqlPainter(L"reporting variant, ");
    SweepTheSqlPainter(L"reporting variant, ", true);
    MakeForm();
    const auto form = [this] {
        if (!IsConnected())
            Connect();
        OpenStoredForm();
        m_ide.Sheet(L"w_sweep");
    };
    m_where = L"reporting variant, form painter, connected";
    Sweep(false, form);
    m_where = L"reporting variant, form painter, connection gone";
    const auto gone = [this] {
        if (IsConnected())
            Disconnect();
    };
    Sweep(
        false,
        [&] {
            form();
            Disconnect();
        },
        gone);
    // Known, as in the IDE's form painter: these drawing tools show nothing until the click that places them.
    for (const wchar_t* where :
         {L"reporting variant, form painter, connected", L"reporting variant, form painter, connection gone"}) {
        for (const CommandId tool : {cmd::ToolOval, cmd::ToolRectangle, cmd::ToolRoundRectangle})
            m_silent.erase({where, tool});
    }
}

// Where the right button opens a menu in the painter in front, each under a name that finds it again: the views of
// a window painter, and in the SQL painter its text, the design's workspace beside the tables, the title of each table
// window and the grid of the page in front.
std::vector<std::pair<std::wstring, POINT>> MenuSpots(const Control& sheet)
{
    std::vector<std::pair<std::wstring, POINT>> spots;
    for (const Control& window : sheet.Descendants()) {
        if (!IsWindowVisible(window))
            continue;
        const std::wstring kind = window.ClassName();
        const bool onTheDesign = Control(GetParent(window)).ClassName() == L"kzsqlwk40";
        RECT frame{};
        GetWindowRect(window, &frame);
        if (kind == L"KZViewPane")
            spots.emplace_back(L"view " + window.Text(), window.Center());
        else if (kind == L"wedit")
            spots.emplace_back(L"text", window.Center());
        else if (kind == L"kzsqlwk40")
            spots.emplace_back(L"design",
                               window.ToScreen({Width(ClientRect(window)) - 12, Height(ClientRect(window)) - 12}));
        else if (kind == L"kzrv170" && onTheDesign)
            spots.emplace_back(L"table " + window.Text(), POINT{(frame.left + frame.right) / 2, frame.top + 10});
        else if (kind == L"kzrv170")
            spots.emplace_back(L"grid", POINT{frame.left + 40, frame.top + 28});
    }
    // Two of a kind are told apart by their order.
    std::map<std::wstring, int> seen;
    for (auto& [name, point] : spots) {
        if (const int earlier = seen[name]++)
            name += L" " + std::to_wstring(earlier + 1);
    }
    return spots;
}

// The clause pages of the SQL painter's design, each in front in turn.
constexpr const wchar_t* kDesignPages[] = {L"Sort", L"Where", L"Group", L"Having", L"Compute", L"Syntax"};

// The right-button menus of the SQL painter, as text and as a design with each of its pages in front, and of the form
// painter: every item does something. A command that changes the painter, as Close Table does, finds it opened again
// for the next.
TEST_F(WithAConnection, InEachRightButtonMenuOfTheNewPainters)
{
    MakeForm();
    std::vector<std::pair<std::wstring, std::function<void()>>> painters;
    for (const Painter& painter : kConnectedPainters)
        painters.emplace_back(Format(L"%ls %ls %u", painter.service, painter.entry, painter.view),
                              [&painter, this] { OpenInFront(painter); });
    painters.emplace_back(L"form painter", [this] {
        OpenForm();
        m_ide.Sheet(L"w_sweep");
    });
    for (const auto& [name, open] : painters) {
        const auto prepare = [&] {
            if (!IsConnected())
                Connect();
            open();
        };
        prepare();
        const Control sheet = m_ide.Sheet();
        // A command may close a table of the design and leave the title as it was.
        const auto tables = [](const Control& shown) {
            return std::ranges::count_if(shown.AllOfClass(L"kzrv170"), [](const Control& window) {
                return Control(GetParent(window)).ClassName() == L"kzsqlwk40";
            });
        };
        const std::wstring title = sheet.Text();
        const auto tablesShown = tables(sheet);
        // Each spot as the page to bring to the front, if any, and its name there.
        std::vector<std::pair<std::wstring, std::wstring>> spots;
        for (const auto& spot : MenuSpots(sheet))
            spots.emplace_back(L"", spot.first);
        if (std::ranges::any_of(sheet.AllOfClass(L"KZViewPane"), [](const Control& pane) {
                return std::ranges::count(kDesignPages, pane.Text(),
                                          [](const wchar_t* page) { return std::wstring(page); });
            })) {
            for (const wchar_t* page : kDesignPages) {
                for (const auto& spot : MenuSpots(ShowPage(sheet, page)))
                    spots.emplace_back(page, spot.first);
            }
        }
        const auto find = [&](const std::pair<std::wstring, std::wstring>& spot) -> std::optional<POINT> {
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (m_ide.Sheets().size() == 1 && m_ide.Sheet().Text() == title
                    && tables(m_ide.Sheet()) == tablesShown) {
                    const Control within = spot.first.empty() ? m_ide.Sheet() : ShowPage(m_ide.Sheet(), spot.first);
                    for (const auto& [shown, point] : MenuSpots(within)) {
                        if (shown == spot.second)
                            return point;
                    }
                }
                CloseSheets();
                prepare();
            }
            return std::nullopt;
        };
        int menus = 0;
        for (const auto& spot : spots) {
            m_where = name + L" [" + (spot.first.empty() ? L"" : spot.first + L" page, ") + spot.second + L"]";
            const std::optional<POINT> at = find(spot);
            if (!at)
                continue;
            if (OpenRightButtonMenu(*at, {})) {
                ++menus;
                SaveScreenshot(L"menu " + m_where);
            }
            DismissEverything();
            for (const MenuPath& item : RightButtonItems(*at)) {
                if (const std::optional<POINT> again = find(spot))
                    TryFromRightButtonMenu(*again, item);
            }
        }
        EXPECT_GT(menus, 0) << ToUtf8(name);
        CloseSheets();
    }
}

// The painters of the sweep, the SQL painter on a new query and a stored one, the form painter on a stored form with
// a connection, a rich text edit on a new window, the items of the system tree's right-button menus on a workspace
// kept in Git, and those of the right-button menus of the sheet in front; a command that ends the connection is
// followed by a new one before the next painter opens.
struct Soak : WithAConnection {
    // The workspace in a Git repository of its own, with its first commit made from the tree, which the sweeps before
    // may have left hidden.
    void KeepInGit() const
    {
        EXPECT_TRUE(TreeSpot(L"orders ("));
        const Control tree = m_ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
        StartKeepingInGit(tree, L"The sweep's workspace").Item(IDOK).Click();
        WaitFor(L"the first commit", [&] { return FileExists(m_ide.Folder().Path(L".git\\logs\\HEAD")); });
        DismissEverything();
    }

    // One item of a right-button menu of the tree, on the workspace, the library or one of its objects.
    void ChooseFromTheTree(std::mt19937& random) const
    {
        static constexpr const wchar_t* kItems[] = {L"orders (", L"orders.kzl", L"w_orders", L"f_describe", L"q_staff"};
        const wchar_t* item = kItems[random() % std::size(kItems)];
        const std::optional<POINT> spot = TreeSpot(item);
        const std::vector<MenuPath> paths = spot ? RightButtonItems(*spot) : std::vector<MenuPath>();
        if (const std::optional<POINT> again = paths.empty() ? std::nullopt : TreeSpot(item))
            ChooseFromRightButtonMenu(*again, paths[random() % paths.size()]);
    }

    // One item of a right-button menu of the sheet in front, where it has one.
    void ChooseFromTheSheet(std::mt19937& random) const
    {
        const std::vector<std::pair<std::wstring, POINT>> spots =
            m_ide.Sheets().empty() ? std::vector<std::pair<std::wstring, POINT>>() : MenuSpots(m_ide.Sheet());
        if (spots.empty())
            return;
        const POINT at = spots[random() % spots.size()].second;
        if (const std::vector<MenuPath> paths = RightButtonItems(at); !paths.empty())
            ChooseFromRightButtonMenu(at, paths[random() % paths.size()]);
    }
};

TEST_F(Soak, RandomCommands)
{
    constexpr unsigned kOpensOneIn = 12;
    MakeForm();
    OpenWorkspace();
    KeepInGit();
    Connect();
    std::mt19937 random(ParseInt(OrEmpty(_wgetenv(L"KZ_SEED"))).value_or(1));
    constexpr size_t kPainterOpens = std::size(kPainters) + std::size(kConnectedPainters);
    for (int round = Rounds(100, 10'000); round > 0; --round) {
        const std::vector<CommandId> commands = EnabledCommands();
        if (!commands.empty() && random() % kOpensOneIn != 0) {
            Choose(commands[random() % commands.size()]);
            continue;
        }
        const size_t painter = random() % (kPainterOpens + 4);
        if (painter >= std::size(kPainters) && !IsConnected())
            Connect();
        if (painter < std::size(kPainters))
            Open(kPainters[painter]);
        else if (painter < kPainterOpens)
            Open(kConnectedPainters[painter - std::size(kPainters)]);
        else if (painter == kPainterOpens)
            OpenForm();
        else if (painter == kPainterOpens + 1)
            PlaceRichTextEdit();
        else if (painter == kPainterOpens + 2)
            ChooseFromTheTree(random);
        else
            ChooseFromTheSheet(random);
    }
}

} // namespace
} // namespace kz::test
