#include "painters/reports/cancel_window.h"

#include "kz/painters/reports.h"
#include "kz/shell/util.h"
#include "painters/reports/report_resources.h"
#include "support/label.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"WPrtQuit";
constexpr int kCancelId = 2;

// One run at a time: the window, the job it stops and whether the user stopped it.
struct CancelState {
    HWND window = nullptr;
    HWND status = nullptr;
    HWND owner = nullptr;
    PrintJob* job = nullptr;
    HFONT font = nullptr;
    bool cancelled = false;
    bool ownerDisabled = false;
};
CancelState g_run;

void Cancel()
{
    g_run.window = nullptr;
    g_run.status = nullptr;
    g_run.cancelled = true;
    if (g_run.job)
        shr_PrintCancel(g_run.job);
}

} // namespace

ReportCancelWindow::ReportCancelWindow(tagThis* context, HWND owner, PrintJob* job)
{
    g_run = CancelState{.owner = owner, .job = job};
    const WNDCLASSW type{.lpfnWndProc = PW_PrtQuitProc,
                         .hInstance = ThisModule(),
                         .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                         .lpszClassName = kClassName};
    RegisterClassW(&type);
    const HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, LoadText(text::PrintingCaption).c_str(),
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 120, 400, 92, owner,
                                        nullptr, ThisModule(), nullptr);
    if (!window)
        return;
    g_run.window = window;
    g_run.font = KZ_UtilHelvFont(context, 13);
    g_run.status =
        CreateWindowExW(0, LabelClass(), L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX | SS_ENDELLIPSIS, 8, 1,
                        376, 16, window, nullptr, ThisModule(), nullptr);
    const HWND button = CreateWindowExW(
        0, L"BUTTON", LoadText(text::PrintCancel).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 155,
        18, 90, 28, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)), ThisModule(), nullptr);
    for (const HWND child : {g_run.status, button})
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(g_run.font), FALSE);
    if (owner)
        g_run.ownerDisabled = !EnableWindow(owner, FALSE);
    UpdateWindow(window);
}

ReportCancelWindow::~ReportCancelWindow()
{
    // The owner comes back before the window goes, so that the activation returns to it; also after a Close from the
    // system menu, which destroys the window without giving the owner back.
    if (g_run.owner && g_run.ownerDisabled)
        EnableWindow(g_run.owner, TRUE);
    if (const HWND window = std::exchange(g_run.window, nullptr))
        DestroyWindow(window);
    UnregisterClassW(kClassName, ThisModule());
    if (g_run.font)
        DeleteObject(g_run.font);
    g_run = CancelState{};
}

HWND ReportCancelHandle()
{
    return g_run.window;
}

void ReportCancelStatus(const std::wstring& text)
{
    if (g_run.status)
        SetWindowTextW(g_run.status, text.c_str());
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (g_run.window && IsDialogMessageW(g_run.window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

KZ_API LRESULT CALLBACK PW_PrtQuitProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: g_run.cancelled = false; break;
    case WM_COMMAND:
        if (LOWORD(wParam) == kCancelId) {
            Cancel();
            if (const HWND owner = GetWindow(window, GW_OWNER))
                EnableWindow(owner, TRUE);
            g_run.ownerDisabled = false;
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            Cancel();
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kz
