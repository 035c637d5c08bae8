/*
 * Runs the small window that can stop a print job while the printing thread is busy. The
 * constructor builds the window and disables the owner; the job then calls Answer from time to
 * time, since no other message loop runs meanwhile. Cancelling sets the caller's flag and destroys
 * the window, while the object lives on without one. Forget is the shared step of both ways out,
 * the user's and the destructor's.
 */
#include "platform/shared/print_cancel.h"
#include "support/label.h"

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"WPrtQuit";
// IsDialogMessageW turns the Esc key into a command with this id, so the key and the button act
// alike.
constexpr int kCancelId = IDCANCEL;

void Register()
{
    WNDCLASSW type{.lpfnWndProc = nullptr,
                   .hInstance = GetModuleHandleW(L"kzshr170.dll"),
                   .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                   .lpszClassName = kClassName};
    WNDCLASSW known{};
    if (GetClassInfoW(type.hInstance, kClassName, &known))
        return;
    // Messages sent during creation go to the default procedure; the window gets its own once the
    // object's pointer is stored.
    type.lpfnWndProc = DefWindowProcW;
    RegisterClassW(&type);
}

} // namespace

PrintCancelWindow::PrintCancelWindow(HWND owner, bool* cancelled) : m_owner(owner), m_cancelled(cancelled)
{
    Register();
    const HINSTANCE instance = GetModuleHandleW(L"kzshr170.dll");
    m_window =
        CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"Printing", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                        100, 120, 400, 92, owner, nullptr, instance, nullptr);
    if (!m_window)
        return;
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    m_font.reset(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    m_status = CreateWindowExW(0, LabelClass(), L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX | SS_ENDELLIPSIS,
                               8, 1, 376, 16, m_window, nullptr, instance, nullptr);
    const HWND button =
        CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 155, 18, 90, 28,
                        m_window, reinterpret_cast<HMENU>(kCancelId), instance, nullptr);
    for (const HWND child : {m_status, button})
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
    // EnableWindow returns nonzero if the window was disabled before. The negation thus records
    // whether there is anything to give back later.
    if (owner)
        m_ownerWasEnabled = !EnableWindow(owner, FALSE);
    UpdateWindow(m_window);
}

PrintCancelWindow::~PrintCancelWindow()
{
    // The window goes in the body, before the member font that its children use is deleted. Its
    // handle is copied because Forget clears the member.
    if (m_window) {
        const HWND window = m_window;
        Forget();
        DestroyWindow(window);
    }
}

void PrintCancelWindow::Forget()
{
    if (!m_window)
        return;
    // Messages that arrive while the window is being destroyed then find no object and get default
    // handling.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    m_window = nullptr;
    // The owner comes back before the window goes, so that the activation returns to it.
    if (m_owner && m_ownerWasEnabled)
        EnableWindow(m_owner, TRUE);
}

void PrintCancelWindow::SetStatus(const wchar_t* status)
{
    // Forget clears m_window but not m_status, so both are tested.
    if (m_status && m_window)
        SetWindowTextW(m_status, status ? status : L"");
}

void PrintCancelWindow::Answer()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit message is posted again for the outer loop, which would otherwise never see
            // it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // m_window is tested each time round, since a message handled here may have cancelled the
        // job and cleared it.
        if (m_window && IsDialogMessageW(m_window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK PrintCancelWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<PrintCancelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The system uses the low four bits of a system command itself, so they are masked off before
    // the comparison.
    const bool cancel = (message == WM_COMMAND && LOWORD(wParam) == kCancelId)
                        || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
    if (self && cancel) {
        *self->m_cancelled = true;
        self->Forget();
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kz
