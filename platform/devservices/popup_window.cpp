/*
 * Puts the caller's list window into a popup frame and passes the list's messages on to the owner
 * window. Show takes the list in and starts a timer, and from then on each tick runs Watch, which
 * cancels a stale list and destroys the frame once the list is no longer its child. When the list
 * is destroyed by others, the frame is only hidden at first and goes at the next tick.
 */
#include "kz/devservices/popup.h"
#include "support/text.h"
#include "support/winbase/window.h"

namespace kz {
namespace {

constexpr wchar_t kPopupClass[] = L"KZPopupWindow";
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchInterval = 100;

// The frame round a popup list. It never takes the activation, so the owner's caption stays lit.
class PopupWindow : public KZWnd {
public:
    explicit PopupWindow(const PopupRequest& request) : m_request(request), m_root(GetAncestor(request.owner, GA_ROOT))
    {
        GetWindowRect(request.owner, &m_ownerBounds);
        RegisterClass(kPopupClass, CS_SAVEBITS, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
        const RECT& bounds = request.bounds;
        // A list with a border of its own gets none from the frame, which avoids a double line.
        const bool needsBorder = Has(popup_style::Border) && !(GetWindowLongW(request.list, GWL_STYLE) & WS_BORDER);
        Create(kPopupClass, L"", WS_POPUP | (needsBorder ? WS_BORDER : 0), WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
               bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, m_root, 0,
               ThisModule());
    }

    void Show()
    {
        RECT client{};
        // The list fills the client area, not the requested bounds: with a border one pixel wide,
        // a popup of 100 by 80 leaves it 98 by 78.
        GetClientRect(Window(), &client);
        SetParent(m_request.list, Window());
        if (m_request.font)
            SendMessageW(m_request.list, WM_SETFONT, reinterpret_cast<WPARAM>(m_request.font), FALSE);
        SetWindowPos(m_request.list, nullptr, 0, 0, client.right, client.bottom, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ShowWindow(Window(), SW_SHOWNOACTIVATE);
        if (Has(popup_style::TakeFocus))
            SetFocus(m_request.list);
        SetTimer(Window(), kWatchTimer, kWatchInterval, nullptr);
    }

private:
    bool Has(DWORD style) const { return m_request.style & style; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
        case WM_VKEYTOITEM:
        // A list sends these to its parent, which is now the frame, so they are forwarded for the
        // owner to handle.
        case WM_CHARTOITEM: return SendMessageW(m_request.owner, message, wParam, lParam);
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_PARENTNOTIFY:
            // This arrives while the list is still being destroyed, so the frame is just hidden
            // here and left for Watch to destroy.
            if (LOWORD(wParam) == WM_DESTROY)
                Hide();
            return 0;
        case WM_TIMER: Watch(); return 0;
        default: return KZWnd::WindowProc(message, wParam, lParam);
        }
    }

    void Hide()
    {
        // Activation goes back to the root window before hiding, or Windows would choose the next
        // active window itself.
        if (GetActiveWindow() == Window())
            SetActiveWindow(m_root);
        ShowWindow(Window(), SW_HIDE);
    }

    void Watch()
    {
        if (IsChild(Window(), m_request.list) && IsStale()) {
            const HWND list = m_request.list;
            // The selection is cleared before the owner hears of the cancel, so an owner that
            // reads it then finds none.
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            SendMessageW(m_request.owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCANCEL),
                         reinterpret_cast<LPARAM>(list));
            DestroyWindow(list);
        }
        // Not an else branch: it also covers a list destroyed just above, destroyed by its owner
        // or moved to another popup.
        if (!IsChild(Window(), m_request.list))
            DestroyWindow(Window());
    }

    bool IsStale() const
    {
        RECT ownerBounds{};
        // An owner whose rectangle cannot be read is taken as gone, whatever the style bits say.
        if (!GetWindowRect(m_request.owner, &ownerBounds))
            return true;
        // GetFocus gives null when the focus is with another thread's window, so switching to
        // another application counts as not in use.
        const HWND focus = GetFocus();
        const bool inUse = focus == m_request.list || focus == m_request.owner || IsChild(m_request.owner, focus);
        return (Has(popup_style::CloseOnDeactivate) && !inUse)
               || (Has(popup_style::CloseOnMove) && !EqualRect(&ownerBounds, &m_ownerBounds));
    }

    PopupRequest m_request;
    HWND m_root;
    RECT m_ownerBounds{};
};

} // namespace

HRESULT dev_ShowPopupWindow(IKZ_ServiceTable* /*services*/, const PopupRequest* request)
{
    if (!request || !IsWindow(request->owner) || !IsWindow(request->list))
        return E_INVALIDARG;
    // Showing a list again moves it to a new popup; the old one, left empty, goes at its next look.
    if (const HWND previous = GetParent(request->list); previous && !(GetWindowLongW(previous, GWL_STYLE) & WS_CHILD)
                                                        && previous != GetAncestor(request->owner, GA_ROOT))
        ShowWindow(previous, SW_HIDE);
    (new PopupWindow(*request))->Show();
    return S_OK;
}

} // namespace kz
