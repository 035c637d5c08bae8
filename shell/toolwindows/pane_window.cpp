#include "shell/toolwindows/pane_window.h"

#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

PaneWindow::PaneWindow(tagThis* context, const wchar_t* className)
    : m_context(context), m_className(className), m_dock(FindService<IKZ_Dock>(context->services))
{
    RegisterClass(className, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ThisModule(), nullptr,
                  LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
}

PaneWindow::~PaneWindow()
{
    UnregisterClassW(m_className, ThisModule());
}

HRESULT PaneWindow::CreatePane(int id, DWORD style)
{
    return Create(m_className, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, 0, m_context->hwndFrame, id,
                  ThisModule());
}

HWND PaneWindow::CreateChild(const wchar_t* className, DWORD style, DWORD exStyle, int id) const
{
    return CreateWindowExW(exStyle, className, nullptr, WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, m_window,
                           FromParam<HMENU__>(INT_PTR{id}), ThisModule(), nullptr);
}

RECT PaneWindow::ContentRect() const
{
    RECT content{};
    m_dock->GetPaneClientRect(m_window, &content);
    return content;
}

LRESULT PaneWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT result = 0; OffersToDock(message) && m_dock->OnPaneMessage(m_window, message, wParam, lParam, &result))
        return result;
    if (message == WM_USER)
        return AsParam(this);
    if (message == WM_SIZE)
        Layout();
    return OnMessage(message, wParam, lParam);
}

LRESULT PaneWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return KZWnd::WindowProc(message, wParam, lParam);
}

} // namespace kz
