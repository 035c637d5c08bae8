/*
 * Shows modal dialogs, property sheets and file dialogs, and calls a hook with FALSE before the
 * outermost of them opens and with TRUE after it closes. Each entry point holds a ModalScope
 * around the system call, which returns only when the dialog is done. Dialogs and sheets are also
 * centred: a procedure or callback put in front of the caller's does this and then passes control
 * on.
 */
#include "kz/shared/dialogs.h"

#include "support/handles.h"
#include "support/window.h"

#include <utility>

namespace kz {
namespace {

EnableModelessHook g_enableModeless = nullptr;
int g_modalDepth = 0;
// The callback of the sheet being made, which runs after the sheet is centred.
thread_local PFNPROPSHEETCALLBACK g_sheetCallback = nullptr;

// Counts nesting so that the hook runs for the outermost scope only. A file dialog opened from a
// dialog takes the depth from 1 to 2 and back without a call; the hook gets TRUE when the depth
// returns to 0.
class ModalScope : NonCopyable {
public:
    ModalScope()
    {
        if (g_modalDepth++ == 0 && g_enableModeless)
            g_enableModeless(FALSE);
    }
    ~ModalScope()
    {
        if (--g_modalDepth == 0 && g_enableModeless)
            g_enableModeless(TRUE);
    }
};

struct DialogStart {
    DLGPROC procedure;
    LPARAM parameter;
};

// Stands in for the dialog's own procedure until WM_INITDIALOG.
INT_PTR CALLBACK StartCentred(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, get the default handling, and
    // the dialog's own procedure does not see them.
    if (message != WM_INITDIALOG)
        return FALSE;
    // Points into the frame of shr_DialogBoxParam, which is still waiting for the dialog to end.
    const auto& start = *FromParam<DialogStart>(lParam);
    shr_DlgCenter(dialog);
    // Replaced before the call below, because handling WM_INITDIALOG can send the dialog further
    // messages, and these must reach its own procedure.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(start.procedure));
    return start.procedure(dialog, message, wParam, start.parameter);
}

int CALLBACK CentreSheet(HWND sheet, UINT event, LPARAM parameter)
{
    if (event == PSCB_INITIALIZED)
        shr_DlgCenter(sheet);
    return g_sheetCallback ? g_sheetCallback(sheet, event, parameter) : 0;
}

} // namespace

KZ_API void shr_SetEnableModelessHook(EnableModelessHook hook)
{
    g_enableModeless = hook;
}

KZ_API INT_PTR shr_DialogBoxParam(HINSTANCE module, UINT templateId, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    const ModalScope modal;
    const DialogStart start{procedure, parameter};
    return DialogBoxParamW(module, MAKEINTRESOURCEW(templateId), owner, StartCentred, AsParam(&start));
}

KZ_API INT_PTR shr_PropertySheet(const PROPSHEETHEADERW* header)
{
    const ModalScope modal;
    // The header is const, so the callback is swapped in a copy.
    PROPSHEETHEADERW centred = *header;
    // The callback field counts only when its flag is set. The previous value is put back at the
    // end, so a sheet opened from within another sheet leaves the outer one's callback in force.
    const PFNPROPSHEETCALLBACK outer =
        std::exchange(g_sheetCallback, centred.dwFlags & PSH_USECALLBACK ? centred.pfnCallback : nullptr);
    centred.dwFlags |= PSH_USECALLBACK;
    centred.pfnCallback = CentreSheet;
    const INT_PTR result = PropertySheetW(&centred);
    g_sheetCallback = outer;
    return result;
}

KZ_API BOOL shr_GetOpenFileName(OPENFILENAMEW* request)
{
    const ModalScope modal;
    return GetOpenFileNameW(request);
}

KZ_API BOOL shr_GetSaveFileName(OPENFILENAMEW* request)
{
    const ModalScope modal;
    return GetSaveFileNameW(request);
}

KZ_API void shr_DlgCenter(HWND dialog)
{
    const HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcWork;
    // A hidden or minimised owner has no useful place on screen, so the dialog is centred in the
    // monitor's work area instead, as it is without an owner.
    const RECT over = IsWindowVisible(owner) && !IsIconic(owner) ? ScreenRect(owner) : screen;
    const RECT own = ScreenRect(dialog);

    const auto place = [](LONG middle, LONG size, LONG low, LONG high) {
        // Keeps the dialog inside the work area. With a range of 0 to 1920, a middle of 1900 and a
        // size of 400, the start 1700 is cut to 1520. The lower bound is applied last, so a dialog
        // too large for the screen still shows its top left corner.
        return std::max(low, std::min(middle - size / 2, high - size));
    };
    SetWindowPos(dialog, nullptr, place(over.left + Width(over) / 2, Width(own), screen.left, screen.right),
                 place(over.top + Height(over) / 2, Height(own), screen.top, screen.bottom), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace kz
