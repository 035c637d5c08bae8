// The window procedures of a sheet and of the work window in it.

#include "kz/runtime/toolbar.h"
#include "kz/shell/docking.h"
#include "kz/shell/help.h"
#include "shell/core/sheet.h"
#include "shell/toolbars/sheet_toolbars.h"
#include "shell/toolbars/style_bar.h"
#include "shell/toolwindows/tool_windows.h"
#include "shell/util/micro_help.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

IKZ_Dock* DockOf(const tagSheet& sheet)
{
    return static_cast<IKZ_Dock*>(sheet.dockSite);
}

LRESULT DefaultHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool isMdiChild = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD;
    return (isMdiChild ? DefMDIChildProcW : DefWindowProcW)(window, message, wParam, lParam);
}

LRESULT EraseBackground(const tagSheet& sheet, HWND window, WPARAM dc)
{
    const RECT area = ClientRect(window);
    return FillRect(FromParam<HDC__>(dc), &area, sheet.background);
}

void TellFrame(const tagSheet& sheet, UINT message)
{
    SendMessageW(sheet.context->hwndFrame, message, 0, 0);
}

void Activate(const tagSheet& sheet)
{
    if (!DockOf(sheet))
        SendMessageW(sheet.context->hwndClient, WM_MDIACTIVATE, AsParam(sheet.window), 0);
}

void OnSize(tagSheet& sheet, WPARAM kind)
{
    if (kind == SIZE_MINIMIZED)
        TellFrame(sheet, msg::SheetMinimized);
    else if (DockOf(sheet))
        KZ_FitSystemTreeWindow(sheet.context);
    else if (sheet.workWindow)
        MoveTo(sheet.workWindow, ClientRect(sheet.window));
}

void OnActivation(tagSheet& sheet, HWND activated)
{
    if (activated != sheet.window)
        DeactivateSheet(sheet, activated != nullptr);
    else if (!sheet.destroyed)
        ActivateSheet(sheet);
}

LRESULT OnCommand(tagSheet& sheet, WPARAM wParam, LPARAM lParam)
{
    const CommandId id = LOWORD(wParam);
    tagThis* context = sheet.context;
    if (id == cmd::Run || id == cmd::Debug)
        return SendMessageW(context->hwndFrame, WM_COMMAND, id, 0);
    if (id == cmd::CloseSheet)
        return SendMessageW(sheet.window, WM_CLOSE, 0, 0);
    if (!lParam && context->toolThis && !vm_ToolbarSetState(context->toolThis, nullptr, id, button_state::Sending))
        ShowCommandHelp(context, sheet.instance, id);
    return CallPainter(sheet, WM_COMMAND, wParam, lParam);
}

LRESULT OnSystemCommand(tagSheet& sheet, WPARAM wParam, LPARAM lParam)
{
    const UINT command = wParam & 0xFFF0;
    const HWND window = sheet.window;
    tagThis* context = sheet.context;
    if (command == SC_RESTORE || command == SC_MAXIMIZE)
        TellFrame(sheet, msg::SheetRestored);
    TellFrame(sheet, msg::ReleaseFocus);
    CallPainter(sheet, WM_SYSCOMMAND, wParam, lParam);
    const LRESULT result = DefaultHandling(window, WM_SYSCOMMAND, wParam, lParam);
    if (command == SC_MINIMIZE) {
        const std::vector<HWND> sheets = MdiChildren(context);
        const auto next =
            std::ranges::find_if(sheets, [](HWND each) { return IsWindowVisible(each) && !IsIconic(each); });
        if (next != sheets.end())
            SendMessageW(context->hwndClient, WM_MDIACTIVATE, AsParam(*next), 0);
    }
    return result;
}

void OnDestroy(tagSheet& sheet)
{
    sheet.destroyed = TRUE;
    // Destroyed without the MDI client's knowledge.
    if (sheet.context->hwndActiveSheet == sheet.window)
        DeactivateSheet(sheet, false);
}

// What a painter can sensibly be told of the messages that are addressed to its sheet.
bool ConcernsPainter(UINT message)
{
    constexpr UINT kMessages[] = {WM_INITMENU,  WM_INITMENUPOPUP, WM_NOTIFY,         WM_DRAWITEM,        WM_MEASUREITEM,
                                  WM_KILLFOCUS, WM_CONTEXTMENU,   WM_SYSCOLORCHANGE, WM_QUERYNEWPALETTE, WM_HELP};
    return message >= WM_USER || std::ranges::count(kMessages, message) > 0;
}

// No result leaves the message to Windows.
std::optional<LRESULT> OnSheetMessage(tagSheet& sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY: OnDestroy(sheet); break;
    case WM_SIZE: OnSize(sheet, wParam); break;
    case WM_ERASEBKGND: return EraseBackground(sheet, sheet.window, wParam);
    case WM_WINDOWPOSCHANGING:
        if (DockOf(sheet))
            FromParam<WINDOWPOS>(lParam)->flags |= SWP_NOZORDER;
        break;
    case WM_SETTEXT: PostMessageW(sheet.context->hwndClient, WM_MDIREFRESHMENU, 0, 0); break;
    case WM_MDIACTIVATE: OnActivation(sheet, FromParam<HWND__>(lParam)); return 0;
    case WM_SETFOCUS:
        // Windows activates the sheet; then the painter may hand the focus on.
        if (const HWND window = sheet.window; DefaultHandling(window, message, wParam, lParam), GetFocus() == window)
            CallPainter(sheet, message, wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        if (HIWORD(lParam) == WM_RBUTTONDOWN)
            Activate(sheet);
        return 0;
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_RBUTTONDOWN)
            Activate(sheet);
        break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        // The plug-out server's frame is a hidden window of the host's, which has the focus to itself.
        if (!sheet.context->InMode(mode::PlugOut))
            TellFrame(sheet, msg::ReleaseFocus);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: CallPainter(sheet, message, wParam, lParam); break;
    case WM_CLOSE:
        if (!EndFormsRunningFor(sheet.context, sheet.window) || CallPainter(sheet, message, wParam, lParam))
            return 1;
        break;
    case WM_QUERYENDSESSION: return CallPainter(sheet, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return FromParam<HWND__>(wParam) == sheet.window ? 0 : CallPainter(sheet, message, wParam, lParam);
    case WM_COMMAND: return OnCommand(sheet, wParam, lParam);
    case WM_SYSCOMMAND: return OnSystemCommand(sheet, wParam, lParam);
    case WM_MENUSELECT:
        ShowMenuHelp(sheet.context, sheet.instance, wParam);
        CallPainter(sheet, message, wParam, lParam);
        return 0;
    case WM_TIMER:
        if (wParam == kSheetTimer)
            vm_ToolbarRefresh(sheet.context->toolThis, FALSE);
        return 0;
    case msg::PrinterChanged: ForgetPrinterFonts(sheet.context); [[fallthrough]];
    case msg::ToolbarsChanged: KZ_SheetInitStyleBar(sheet); break;
    case msg::SheetLinked:
        sheet.linkedChild = FromParam<HWND__>(wParam);
        if (tagSheet* child = KZ_GetSheet(sheet.linkedChild))
            child->linkedParent = sheet.window;
        break;
    case msg::SheetUnlinked: sheet.linkedParent = nullptr; break;
    }
    if (const LRESULT answer = ConcernsPainter(message) ? CallPainter(sheet, message, wParam, lParam) : 0)
        return answer;
    return std::nullopt;
}

// What the work window leaves entirely to the painter.
bool IsPaintersOwn(UINT message)
{
    constexpr UINT kMessages[] = {WM_SIZE,  WM_COMPAREITEM, WM_NOTIFY,  WM_KEYDOWN,      WM_KEYUP,           WM_COMMAND,
                                  WM_TIMER, WM_HSCROLL,     WM_VSCROLL, WM_PARENTNOTIFY, WM_DESTROYCLIPBOARD};
    return message >= WM_USER || (message >= WM_DRAWITEM && message <= WM_CHARTOITEM)
           || (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK) || std::ranges::count(kMessages, message) > 0;
}

LRESULT OnWorkWindowCreated(tagSheet& sheet, HWND window, LPARAM creation)
{
    sheet.workWindow = window;
    sheet.workData = shr_MemAlloc(sheet.context->heap, sheet.workDataSize);
    SetWindowLongPtrW(window, 0, AsParam(sheet.workData));
    const LRESULT answer = CallPainter(sheet, WM_CREATE, 0, creation);
    CreateSheetToolbars(sheet);
    return answer;
}

void OnWorkWindowDestroyed(tagSheet& sheet)
{
    RemoveSheetToolbars(sheet);
    CallPainter(sheet, WM_NCDESTROY);
    SetWindowLongPtrW(std::exchange(sheet.workWindow, nullptr), 0, 0);
    shr_MemFree(sheet.context->heap, std::exchange(sheet.workData, nullptr));
}

} // namespace

LRESULT CALLBACK KZ_SheetWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* sheet = FromParam<tagSheet>(GetWindowLongPtrW(window, 0));
    if (message == WM_NCCREATE && GetDlgCtrlID(window) != dock::SystemTree)
        SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    if (message == WM_CREATE) {
        sheet = FromParam<tagSheet>(
            static_cast<MDICREATESTRUCTW*>(FromParam<CREATESTRUCTW>(lParam)->lpCreateParams)->lParam);
        sheet->window = window;
        SetWindowLongPtrW(window, 0, AsParam(sheet));
        CreateWorkWindow(*sheet);
        return 0;
    }
    if (!sheet)
        return DefaultHandling(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, 0, 0);
        FreeSheet(sheet);
    } else if (LRESULT result = 0;
               DockOf(*sheet) && DockOf(*sheet)->OnPaneMessage(window, message, wParam, lParam, &result)) {
        return result;
    } else if (const std::optional<LRESULT> answer = OnSheetMessage(*sheet, message, wParam, lParam)) {
        return *answer;
    }
    return DefaultHandling(window, message, wParam, lParam);
}

LRESULT CALLBACK KZ_WorkWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    tagSheet* sheet = SheetOf(window);
    if (!sheet)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: return OnWorkWindowCreated(*sheet, window, lParam);
    case WM_NCDESTROY: OnWorkWindowDestroyed(*sheet); break;
    case WM_ERASEBKGND: return CallPainter(*sheet, message, wParam, lParam) || EraseBackground(*sheet, window, wParam);
    case WM_DESTROY:
    case WM_PAINT:
        // Windows then validates whatever the painter has not painted.
        CallPainter(*sheet, message, wParam, lParam);
        break;
    default:
        if (IsPaintersOwn(message))
            return CallPainter(*sheet, message, wParam, lParam);
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            if (const LRESULT brush = CallPainter(*sheet, message, wParam, lParam))
                return brush;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void* KZ_WorkData(tagThis*, HWND workWindow)
{
    return FromParam<void>(GetWindowLongPtrW(workWindow, 0));
}

} // namespace kz
