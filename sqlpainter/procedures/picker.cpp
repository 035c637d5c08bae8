#include "sqlpainter/procedures/picker.h"

#include "kz/shell/util.h"
#include "sqlpainter/procedures/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <string>

namespace kz {

namespace {

constexpr int kGrip = 16;
constexpr SIZE kSmallest{360, 285};

void MoveBy(HWND dialog, int id, int dx, int dy, int dw, int dh)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    const RECT at = RectInParent(control);
    MoveWindow(control, at.left + dx, at.top + dy, Width(at) + dw, Height(at) + dh, TRUE);
}

} // namespace

void PDV_Picker::Init(HWND dialog)
{
    m_client = ClientRect(dialog);
    const int width = KZ_UtilGetRegInt(m_shell, m_sizeKey, L"Width", 0);
    const int height = KZ_UtilGetRegInt(m_shell, m_sizeKey, L"Height", 0);
    if (width > 10 && height > 10)
        SetWindowPos(dialog, nullptr, 1, 1, std::max<int>(width, kSmallest.cx), std::max<int>(height, kSmallest.cy),
                     SWP_NOZORDER);
    KZ_UtilDlgBoxCenter(m_shell, dialog);
    const RECT client = ClientRect(dialog);
    m_grip = CreateWindowExW(
        0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN,
        client.right - kGrip, client.bottom - kGrip, kGrip, kGrip, dialog, nullptr, ThisModule(), nullptr);
    Layout(dialog);
}

bool PDV_Picker::OnMessage(HWND dialog, UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: Layout(dialog); return true;
    case WM_GETMINMAXINFO: FromParam<MINMAXINFO>(lParam)->ptMinTrackSize = {kSmallest.cx, kSmallest.cy}; return true;
    case WM_DESTROY: Save(dialog); return false;
    default: return false;
    }
}

void PDV_Picker::Layout(HWND dialog)
{
    const RECT client = ClientRect(dialog);
    if (EqualRect(&client, &m_client))
        return;
    const int dx = Width(client) - Width(m_client);
    const int dy = Height(client) - Height(m_client);
    MoveBy(dialog, PDV_PICK_LIST, 0, 0, dx, 0);
    MoveBy(dialog, PDV_PICK_SOURCE, 0, 0, dx, dy);
    for (int id : {IDOK, IDCANCEL, PDV_PICK_HELP, PDV_PICK_SYSTEM})
        MoveBy(dialog, id, dx, 0, 0, 0);
    if (m_grip)
        SetWindowPos(m_grip, nullptr, client.right - kGrip, client.bottom - kGrip, kGrip, kGrip, SWP_NOZORDER);
    m_client = client;
    InvalidateRect(dialog, nullptr, TRUE);
}

void PDV_Picker::Save(HWND dialog)
{
    const RECT frame = ScreenRect(dialog);
    KZ_UtilPutRegStr(m_shell, m_sizeKey, L"Width", std::to_wstring(Width(frame)).c_str());
    KZ_UtilPutRegStr(m_shell, m_sizeKey, L"Height", std::to_wstring(Height(frame)).c_str());
    if (m_grip)
        DestroyWindow(std::exchange(m_grip, nullptr));
}

} // namespace kz
