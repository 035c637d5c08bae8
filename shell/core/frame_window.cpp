#include "shell/core/frame_window.h"

#include "kz/devservices/selection.h"
#include "kz/library/entries.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/run.h"
#include "kz/runtime/session.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/docking.h"
#include "kz/shell/help.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/message_loop.h"
#include "shell/core/painter_launch.h"
#include "shell/core/resource_ids.h"
#include "shell/core/sheet.h"
#include "shell/core/startup.h"
#include "shell/plugins/plugin_frame.h"
#include "shell/plugins/plugin_host.h"
#include "shell/toolbars/frame_toolbars.h"
#include "shell/toolbars/style_bar.h"
#include "shell/tools/shortcuts.h"
#include "shell/toolwindows/tool_windows.h"
#include "shell/util/display_font.h"
#include "shell/util/micro_help.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

// In the stored placement it leaves a value to Windows.
constexpr int kUnplaced = 32768;

// Where the frame was last: left, top, width and height.
std::array<int, 4> StoredPlacement(bool maximized)
{
    std::array<int, 4> values = {kUnplaced, kUnplaced, kUnplaced, kUnplaced};
    const std::wstring text = ReplaceAll(SettingText(L"Window"), L",", L" ");
    swscanf(text.c_str(), L"%d %d %d %d", &values[0], &values[1], &values[2], &values[3]);
    const RECT rect = {values[0], values[1], values[0] + std::min(values[2], kUnplaced),
                       values[1] + std::min(values[3], kUnplaced)};
    const auto isPlausible = [](int value) { return value > -kUnplaced && value < kUnplaced; };
    if (!std::ranges::all_of(values, isPlausible) || !MonitorFromRect(&rect, MONITOR_DEFAULTTONULL))
        return {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    if (maximized) {
        values[2] = std::min(values[2], GetSystemMetrics(SM_CXSCREEN));
        values[3] = std::min(values[3], GetSystemMetrics(SM_CYSCREEN));
    }
    return values;
}

void LayOutToolWindows(void* context, RECT* area)
{
    if (const auto dock = FindService<IKZ_Dock>(static_cast<tagThis*>(context)->services))
        dock->Layout(area);
}

void OnCreate(HWND window, tagThis* context)
{
    context->hwndFrame = window;
    SetWindowLongPtrW(window, 0, AsParam(context));
    const DWORD units = KZ_UtilDlgBaseUnits(context, GetDesktopWindow());
    context->charWidth = LOWORD(units);
    context->charHeight = HIWORD(units);

    const int barHeight = KZ_MicroHelpCreate(context);
    KZ_SysCreateClient(context);
    KZ_ToolBarCreateManager(context, barHeight);
    vm_ToolbarSetLayoutHook(context->toolThis, LayOutToolWindows, context);
}

void OnSize(tagThis* context, WPARAM kind, LPARAM size)
{
    if (kind == SIZE_MINIMIZED || HIWORD(size) == 0)
        return;
    KZ_MicroHelpLayout(context);
    vm_ToolbarLayout(context->toolThis);
    if (const HWND sheet = ActivePainterSheet(context))
        SendMessageW(sheet, msg::FrameResized, 0, 0);
}

void ReleaseFocus(tagThis* context)
{
    if (const HWND sheet = ActivePainterSheet(context))
        SendMessageW(sheet, msg::ReleaseFocus, 0, 0);
    else if (GetFocus() && GetParent(GetFocus()) == context->hwndFrame)
        SetFocus(nullptr);
}

LRESULT SendToActiveSheet(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    return context->hwndActiveSheet ? SendMessageW(context->hwndActiveSheet, message, wParam, lParam) : 0;
}

// The style bar's font list draws its own items; any other owner-drawn control of the frame is the active sheet's.
LRESULT KZ_FrameDrawItem(tagThis* context, UINT control, DRAWITEMSTRUCT* item)
{
    if (control == cmd::StyleFontName)
        return OnStyleBarOwnerDraw(WM_DRAWITEM, control, AsParam(item));
    return SendToActiveSheet(context, WM_DRAWITEM, control, AsParam(item));
}

// True when it has restored the focus.
bool OnActivate(tagThis* context, WPARAM wParam)
{
    HWND& saved = context->frameBlock->savedFocus;
    if (LOWORD(wParam) == WA_INACTIVE) {
        saved = GetFocus();
        return false;
    }
    return IsChild(context->hwndFrame, saved) && IsWindowVisible(saved) && (SetFocus(saved), true);
}

void OnRecentChanged(tagThis* root, WPARAM change, bool atOnce)
{
    BOOL loading = FALSE;
    if (const auto workspace = OpenWorkspace(root))
        workspace->IsLoading(&loading);
    tagThis* context = KZ_GetKzThis();
    if (loading || !context->lastEntry)
        return;
    if (change == recent::Removed)
        KZ_RemoveEntryFromRecentObjects(context);
    else
        KZ_AddEntryToRecentObjects(context);
    if (change != recent::Removed && change != recent::Saved)
        return;
    const UINT announcement = change == recent::Saved ? msg::AnnounceSaved : msg::AnnounceRemoved;
    const LPARAM copy = AsParam(new EntryCopy(*context->lastEntry));
    if (atOnce && change == recent::Saved)
        SendMessageW(root->hwndFrame, announcement, 0, copy);
    else
        PostMessageW(root->hwndFrame, announcement, 0, copy);
}

// The sheet's small icon has gone with the sheet; the frame's own, which a class may share, stays.
void OnSheetClassUnused(tagThis* context, HeapBlock<wchar_t> name)
{
    KZ_ToolBarReset(context, nullptr);
    if (name)
        UnregisterClassW(name.get(), context->resInstance);
}

void Announce(tagThis* context, EventCode code, std::unique_ptr<EntryCopy> copy)
{
    if (const auto events = FindService<ISelectionService>(context->services, service::ShellEvents); events && copy)
        Publish(*events.Get(), nullptr, code, &copy->entry);
    if (copy && context->InMode(mode::Ide))
        KZ_NotifyPluginsObjectSaved(context, &copy->entry, code == event::EntrySaved ? 0 : 1);
}

void CountLock(tagThis* context, int& locks, bool lock)
{
    locks = std::max(0, locks + (lock ? 1 : -1));
    if (locks == (lock ? 1 : 0))
        ResetFrameMenus(context);
}

void EnableSheetItems(tagThis* context, HMENU windowMenu)
{
    for (const HWND sheet : MdiChildren(context))
        EnableMenuItem(windowMenu, GetDlgCtrlID(sheet), IsWindowVisible(sheet) ? MF_ENABLED : MF_GRAYED);
}

void KZ_FrameMenuMessage(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto menu = FromParam<HMENU__>(wParam);
    if (message == WM_INITMENUPOPUP)
        tools::WriteHeldKeyTexts();
    if (message == WM_INITMENU && RunningContext())
        EnableMenuItem(menu, SC_MAXIMIZE, MF_GRAYED);
    if (message == WM_INITMENUPOPUP && menu == context->frameBlock->windowMenu)
        EnableSheetItems(context, menu);

    const HWND active = context->hwndActiveSheet;
    if (active && (!KZ_GetSheet(active) || KZ_GetSheetMenu(active) == GetMenu(context->hwndFrame)))
        SendMessageW(active, message, wParam, lParam);
    else if (message == WM_MENUSELECT && !RunningContext())
        ShowMenuHelp(context, context->resInstance, wParam);
    if (message == WM_INITMENU) {
        vm_ToolbarRefresh(context->toolThis, FALSE);
        RefreshPluginToolbarStates(context);
    }
    // The painter, the recent lists and the Window list may have added items.
    if (message == WM_INITMENUPOPUP)
        shr_MenuRefresh(menu);
}

LRESULT OnMenuCharacter(WPARAM character, LPARAM menu)
{
    const int position = shr_MenuFindMnemonic(FromParam<HMENU__>(menu), character);
    return position < 0 ? MAKELRESULT(0, MNC_IGNORE) : MAKELRESULT(position, MNC_EXECUTE);
}

// True when the command must not reach Windows.
bool OnSystemCommand(tagThis* context, UINT command)
{
    ReleaseFocus(context);
    tagThis* running = RunningContext();
    // While a script is under way a close just waits for the application's end.
    const bool asks = running && (command == SC_RESTORE || (command == SC_CLOSE && !vm_IsRunning(running->windowHost)));
    if (asks && context->InMode(mode::Ide) && IsIconic(context->hwndFrame) && !running->debugging
        && KZ_SysAskApplicationRunning(running, context->hwndFrame, command == SC_RESTORE))
        return true;
    if (command == SC_CLOSE)
        PostMessageW(context->hwndFrame, WM_CLOSE, 0, 0);
    return command == SC_CLOSE;
}

// A double click on the icon of a maximised sheet closes it.
bool OnMenuBarDoubleClick(tagThis* context, POINT point)
{
    const HWND sheet = context->hwndActiveSheet;
    ScreenToClient(context->hwndFrame, &point);
    return sheet && IsZoomed(sheet) && point.x <= GetSystemMetrics(SM_CXSIZE)
           && PostMessageW(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// A minimised frame shows its icon and nothing else.
LRESULT PaintIcon(const tagThis* context)
{
    const HWND frame = context->hwndFrame;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(frame, &paint);
    DefWindowProcW(frame, WM_ICONERASEBKGND, AsParam(dc), 0);
    DrawIcon(dc, 0, 0, context->frameBlock->largeIcon);
    EndPaint(frame, &paint);
    return 0;
}

// The menu bar is drawn again once as the pointer comes over it, for the renderer's hot items.
void TrackMenuBar(HWND frame, UINT message, LPARAM position)
{
    constexpr int kMenuBarTop = 30;
    constexpr int kMenuBarBottom = 49;
    static bool s_tracking = false;
    if (message == WM_NCMOUSELEAVE) {
        s_tracking = false;
        return;
    }
    const int y = static_cast<short>(HIWORD(position));
    if (y < kMenuBarTop || y > kMenuBarBottom || std::exchange(s_tracking, true))
        return;
    DrawMenuBar(frame);
    TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE | TME_NONCLIENT, frame, 0};
    TrackMouseEvent(&leave);
}

LRESULT OnQueryNewPalette(tagThis* context)
{
    const LRESULT answer = SendToActiveSheet(context, WM_QUERYNEWPALETTE, 0, 0);
    if (context->hwndActiveSheet && !answer)
        KZ_SheetBroadcastAll(context, WM_PALETTECHANGED, AsParam(context->hwndActiveSheet), 0);
    return answer;
}

void OnSystemColorsChanged(HWND frame, WPARAM wParam, LPARAM lParam)
{
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
}

std::optional<LRESULT> OnPrivateMessage(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    tagFrameBlock& frame = *context->frameBlock;
    switch (message) {
    case msg::ProfileChanged:
        if (KZ_UtilRefreshProfFont(context)) {
            KZ_MicroHelpFontChanged(context);
            ToolWindowFontChanged(context);
        }
        return 0;
    case msg::ReleaseFocus: ReleaseFocus(context); return 0;
    case msg::OpenEntry:
        OpenEntry(KZ_GetKzThis(), static_cast<CommandId>(wParam), OwnEntry(context, FromParam<tagLibEntry>(lParam)));
        return std::nullopt;
    case msg::RecentChanged: OnRecentChanged(context, wParam, lParam == 1); return 0;
    case msg::AnnounceSaved:
    case msg::AnnounceRemoved:
        Announce(context, message == msg::AnnounceSaved ? event::EntrySaved : event::EntryRemoved,
                 std::unique_ptr<EntryCopy>(FromParam<EntryCopy>(lParam)));
        return 0;
    case msg::SheetClassUnused: OnSheetClassUnused(context, HeapBlock<wchar_t>(FromParam<wchar_t>(lParam))); return 0;
    case msg::SheetMenuUnused: KZ_SheetRemoveFrameMenus(context, FromParam<HMENU__>(lParam)); return 0;
    case msg::MinimizeFrame: ShowWindow(context->hwndFrame, SW_MINIMIZE); return 0;
    case msg::ToolbarCommands: return KZ_ToolBarFrameDefault(context, wParam, lParam);
    case msg::AddOwnerControl:
    case msg::OwnerControlText:
    case msg::OwnerControlSize:
    case msg::OwnerControlBitmap: return ForwardToPlugins(context, message, wParam, lParam);
    case msg::LockRunCommands: CountLock(context, frame.runCommandLocks, wParam); return 0;
    case msg::LockObjectCommands: CountLock(context, frame.objectCommandLocks, wParam); return 0;
    case msg::ReleaseRuntimeRecord:
        vm_ReleaseRecord(FromParam<AppInstance>(lParam));
        if (tagThis* current = KZ_GetKzThis(); current && current->session)
            vm_SessionRefresh(current->session);
        return 0;
    case msg::ShowShortcuts:
        KZ_ShowShortcutsInMenu(context, frame.windowMenu);
        DrawMenuBar(context->hwndFrame);
        return 0;
    case msg::GetContext: return SendToActiveSheet(context, message, wParam, lParam);
    case msg::ReloadSheets:
        return lParam ? KZ_SheetQueryEx(context, msg::Reload, 0, 1) : KZ_SheetQuery(context, msg::Reload, 1);
    case msg::ProcessAttached:
    case msg::ProcessDetached:
        frame.attachedToProcess = message == msg::ProcessAttached;
        ResetFrameMenus(context);
        return 0;
    case msg::LibraryChanged: lib_NotifyChanged(FromParam<const wchar_t>(lParam)); return 0;
    case msg::CloseFrame: return CloseFrame(context, true);
    default: return std::nullopt;
    }
}

// No result leaves the message to Windows.
std::optional<LRESULT> OnMessage(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // While the runtime allows no commands, a plug-in's are dropped too.
        if (!vm_CommandsAllowed())
            return 0;
        if (const auto answer = ForwardToPlugins(context, message, wParam, lParam))
            return answer;
        return OnFrameCommand(context, wParam, lParam);
    case WM_CLOSE: return CloseFrame(context, false);
    case WM_DESTROY:
        tools::WriteHeldKeyTexts();
        // A host's loop is the host's to end.
        if (!context->InMode(mode::Hosted))
            PostQuitMessage(context->frameBlock->exitCode);
        return 0;
    case WM_QUERYENDSESSION: return !KZ_SheetQuery(context, WM_QUERYENDSESSION, 0);
    case WM_SIZE: OnSize(context, wParam, lParam); return 0;
    case WM_ERASEBKGND: return IsIconic(context->hwndFrame);
    case WM_PAINT:
        if (IsIconic(context->hwndFrame))
            return PaintIcon(context);
        break;
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE: TrackMenuBar(context->hwndFrame, message, lParam); break;
    case WM_QUERYDRAGICON: return AsParam(context->frameBlock->largeIcon);
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT: KZ_FrameMenuMessage(context, message, wParam, lParam); return 0;
    case WM_NOTIFY:
        if (KZ_FrameNotify(context, *FromParam<NMHDR>(lParam)))
            return 0;
        return SendToActiveSheet(context, message, wParam, lParam);
    case WM_DRAWITEM: return KZ_FrameDrawItem(context, static_cast<UINT>(wParam), FromParam<DRAWITEMSTRUCT>(lParam));
    case WM_MEASUREITEM:
        return OnStyleBarOwnerDraw(message, wParam, lParam) || SendToActiveSheet(context, message, wParam, lParam);
    case WM_MENUCHAR: return OnMenuCharacter(wParam, lParam);
    case WM_COPYDATA: return OnCopyData(context, *FromParam<COPYDATASTRUCT>(lParam));
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette(context);
    case WM_ACTIVATE: return OnActivate(context, wParam) ? std::optional<LRESULT>(0) : std::nullopt;
    case WM_SYSCOMMAND: return OnSystemCommand(context, wParam & 0xFFF0) ? std::optional<LRESULT>(0) : std::nullopt;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTMENU && OnMenuBarDoubleClick(context, PointFrom(lParam)))
            return 0;
        break;
    case WM_ACTIVATEAPP:
        if (!wParam)
            ReleaseFocus(context);
        break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: ReleaseFocus(context); break;
    case WM_NCACTIVATE: vm_ToolbarActivate(context->toolThis, wParam != 0); break;
    case WM_PALETTECHANGED: KZ_SheetBroadcastAll(context, message, wParam, 0); break;
    case WM_SYSCOLORCHANGE:
        OnSystemColorsChanged(context->hwndFrame, wParam, lParam);
        shr_MenuRendererInit(vm_CommandPicture);
        break;
    case WM_SETTINGCHANGE: shr_MenuRendererInit(vm_CommandPicture); break;
    case WM_ENTERIDLE: RunIdleWork(context); break;
    case WM_TIMER:
        if (wParam == kLogoTimer && KillTimer(context->hwndFrame, kLogoTimer))
            KZ_SysHideLogo(context);
        if (wParam == kKeyTextsTimer && KillTimer(context->hwndFrame, kKeyTextsTimer))
            tools::WriteHeldKeyTexts();
        break;
    }
    return OnPrivateMessage(context, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK KZ_FrameWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        OnCreate(window, static_cast<tagThis*>(FromParam<CREATESTRUCTW>(lParam)->lpCreateParams));
        return 0;
    }
    // The bar is measured while the frame is being made.
    if ((message == WM_MEASUREITEM && shr_MenuOnMeasureItem(FromParam<MEASUREITEMSTRUCT>(lParam)))
        || (message == WM_DRAWITEM && shr_MenuOnDrawItem(FromParam<DRAWITEMSTRUCT>(lParam))))
        return TRUE;
    auto* context = FromParam<tagThis>(GetWindowLongPtrW(window, 0));
    if (const std::optional<LRESULT> result = context ? OnMessage(context, message, wParam, lParam) : std::nullopt)
        return *result;
    return DefFrameProcW(window, context ? context->hwndClient : nullptr, message, wParam, lParam);
}

HACCEL LoadFrameAccelerators(const tagThis* context)
{
    const UINT keys = context->InMode(mode::Embedding) ? frame_keys::Embedded
                      : context->InMode(mode::Ide)     ? frame_keys::Ide
                                                       : frame_keys::Variant;
    return LoadAcceleratorsW(context->resInstance, MAKEINTRESOURCEW(keys));
}

bool KZ_SysCreateFrame(tagThis* context, int show)
{
    tagFrameBlock& frame = *context->frameBlock;
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    shr_MenuRendererInit(vm_CommandPicture);
    LoadFrameMenus(context);
    context->sheetBlock->frameAccelerators = LoadFrameAccelerators(context);
    // Until the start is over; see there.
    tools::HoldKeyTexts();
    KZ_LoadAccelerators(context, nullptr);

    const bool maximize = show != SW_SHOWMINNOACTIVE && SettingInt(L"Maximized", 1);
    const auto [x, y, width, height] = StoredPlacement(maximize);
    const HWND window =
        CreateWindowExW(0, kFrameClass, context->sheetBlock->title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width,
                        height, nullptr, frame.mainMenu, context->resInstance, context);
    if (!window || !context->hwndClient)
        return false;
    frame.startRect = ScreenRect(window);
    SendMessageW(window, WM_SETICON, ICON_BIG, AsParam(frame.largeIcon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, AsParam(frame.smallIcon));
    KZ_RegisterDropTarget(context);
    if (!context->InMode(mode::Embedding))
        frame.maximizedAtStart = maximize && show != SW_HIDE;
    return true;
}

void KZ_SysShowFrame(tagThis* context, int show)
{
    const HWND window = context->hwndFrame;
    const tagFrameBlock& frame = *context->frameBlock;
    ShowWindow(window, frame.maximizedAtStart ? SW_SHOWMAXIMIZED : show);
    vm_ToolbarLayout(context->toolThis);
    UpdateWindow(window);
    if (frame.logoWindow)
        SetWindowPos(frame.logoWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND ActivePainterSheet(const tagThis* context)
{
    return KZ_GetSheet(context->hwndActiveSheet) ? context->hwndActiveSheet : nullptr;
}

} // namespace kz
