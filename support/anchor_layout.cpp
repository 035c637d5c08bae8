#include "support/anchor_layout.h"

#include "support/window.h"

namespace kz {

void AnchorLayout::Attach(HWND dialog, SIZE slack, SizeGrip grip)
{
    const RECT client = ClientRect(dialog);
    const RECT outer = ScreenRect(dialog);
    m_dialog = dialog;
    m_client = {client.right, client.bottom};
    m_smallest = {Width(outer) - slack.cx, Height(outer) - slack.cy};

    Add(CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | grip.style,
                        client.right - grip.size, client.bottom - grip.size, grip.size, grip.size, dialog, nullptr,
                        nullptr, nullptr),
        Move);
}

void AnchorLayout::Add(HWND control, UINT follow)
{
    if (control)
        m_controls.emplace_back(control, follow);
}

void AnchorLayout::Add(std::initializer_list<int> ids, UINT follow)
{
    for (const int id : ids)
        Add(GetDlgItem(m_dialog, id), follow);
}

bool AnchorLayout::OnMessage(UINT message, LPARAM lParam)
{
    if (m_dialog && message == WM_SIZE && !IsIconic(m_dialog))
        Arrange();
    else if (m_dialog && message == WM_GETMINMAXINFO)
        FromParam<MINMAXINFO>(lParam)->ptMinTrackSize = m_smallest;
    else
        return false;
    return true;
}

void AnchorLayout::Arrange()
{
    const RECT client = ClientRect(m_dialog);
    const int dx = client.right - std::exchange(m_client.cx, client.right);
    const int dy = client.bottom - std::exchange(m_client.cy, client.bottom);
    for (const auto& [control, follow] : m_controls) {
        RECT rect = RectInParent(control);
        OffsetRect(&rect, follow & MoveX ? dx : 0, follow & MoveY ? dy : 0);
        rect.right += follow & GrowX ? dx : 0;
        rect.bottom += follow & GrowY ? dy : 0;
        MoveTo(control, rect);
    }
    RedrawWindow(m_dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace kz
