/*
 * Runs a modal list-and-source dialog whose contents and outcome are supplied by a derived class.
 * Run passes the object to the dialog as its start parameter, and Proc keeps the pointer in a
 * window property so that later messages find it. Init fills the list through Fill, selects a name
 * and restores the saved size; from then on commands lead to ShowSource and Choose, and size
 * changes to Layout. Layout works from the client size of the previous pass, so Init has to
 * measure the dialog before it resizes it. On destruction the size is saved before Ended lets the
 * derived class release its data.
 */
#include "sqlpainter/procedures/picker.h"
#include "sqlpainter/painter/context.h"

#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/procedures/resources.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <string>

namespace kz {

namespace {

constexpr wchar_t kPickerProperty[] = L"KZ.Picker";
constexpr wchar_t kEditProcProperty[] = L"KZ.EditProc";
constexpr int kGrip = 16;
constexpr SIZE kSmallest{360, 285};

void MoveBy(HWND dialog, int id, int dx, int dw, int dh)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    const RECT at = RectInParent(control);
    MoveWindow(control, at.left + dx, at.top, Width(at) + dw, Height(at) + dh, TRUE);
}

} // namespace

// The edit's former procedure comes from a window property, read before the switch so that
// WM_NCDESTROY can remove the property and still forward its message. Messages not stopped here,
// such as painting and scrolling, go on to that procedure.
LRESULT CALLBACK PDV_InertEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto saved = reinterpret_cast<WNDPROC>(GetPropW(window, kEditProcProperty));
    switch (message) {
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return TRUE;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN: return 0;
    case WM_NCDESTROY:
        RemovePropW(window, kEditProcProperty);
        if (saved)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        break;
    default: break;
    }
    return saved ? CallWindowProcW(saved, window, message, wParam, lParam)
                 : DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR PDV_Picker::Run(UINT templateId)
{
    return PDV_RunDialog(m_context->painterWindow, templateId, 0, &Proc, m_context, AsParam(this));
}

INT_PTR CALLBACK PDV_Picker::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* picker = FromParam<PDV_Picker>(lParam);
        SetPropW(dialog, kPickerProperty, reinterpret_cast<HANDLE>(picker));
        // Ending the dialog here still brings WM_DESTROY, so Save and Ended run for a failed Init
        // too.
        if (!picker->Init(dialog))
            EndDialog(dialog, 0);
        // FALSE keeps the dialog manager from moving the focus, which SelectFirst has already set.
        return FALSE;
    }
    auto* picker = reinterpret_cast<PDV_Picker*>(GetPropW(dialog, kPickerProperty));
    // Messages that arrive before WM_INITDIALOG, or after WM_DESTROY removed the property, have no
    // picker and get the default handling.
    if (!picker)
        return FALSE;
    switch (message) {
    case WM_SIZE: picker->Layout(dialog); return TRUE;
    case WM_GETMINMAXINFO: FromParam<MINMAXINFO>(lParam)->ptMinTrackSize = {kSmallest.cx, kSmallest.cy}; return TRUE;
    case WM_COMMAND: return picker->OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_DESTROY:
        picker->Save(dialog);
        picker->Ended();
        RemovePropW(dialog, kPickerProperty);
        PDV_RemoveMainProp(dialog);
        return FALSE;
    default: return FALSE;
    }
}

bool PDV_Picker::Init(HWND dialog)
{
    PDV_ShareMainProp(dialog, m_context->painterWindow);
    m_client = ClientRect(dialog);
    // The source is shown, not edited: it takes no keys and no clicks.
    m_context->rowSubclassProc = PDV_InertEditProc;
    // The old procedure is stored before the new one is installed, because PDV_InertEditProc looks
    // it up from its first message on.
    if (HWND source = GetDlgItem(dialog, PDV_PICK_SOURCE)) {
        SetPropW(source, kEditProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(source, GWLP_WNDPROC)));
        SetWindowLongPtrW(source, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_context->rowSubclassProc));
    }
    if (!Fill(dialog))
        return false;
    SelectFirst(dialog);
    const int width = KZ_UtilGetRegInt(m_context->shellContext, m_sizeKey, L"Width", 0);
    const int height = KZ_UtilGetRegInt(m_context->shellContext, m_sizeKey, L"Height", 0);
    // A missing setting reads as 0 and leaves the template's size. A stored 200 by 500 is raised
    // to 360 by 500.
    if (width > 10 && height > 10)
        SetWindowPos(dialog, nullptr, 1, 1, std::max<int>(width, kSmallest.cx), std::max<int>(height, kSmallest.cy),
                     SWP_NOZORDER);
    KZ_UtilDlgBoxCenter(m_context->shellContext, dialog);
    const RECT client = ClientRect(dialog);
    m_grip = CreateWindowExW(
        0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN,
        client.right - kGrip, client.bottom - kGrip, kGrip, kGrip, dialog, nullptr, ThisModule(), nullptr);
    Layout(dialog);
    return true;
}

void PDV_Picker::SelectFirst(HWND dialog)
{
    HWND list = GetDlgItem(dialog, PDV_PICK_LIST);
    FitListBoxWidth(list);
    const bool any = SendMessageW(list, LB_GETCOUNT, 0, 0) > 0;
    EnableWindow(GetDlgItem(dialog, IDOK), any);
    if (any) {
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the source has to be shown by hand.
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        ShowSource(dialog, Selected(dialog));
    } else {
        SetDlgItemTextW(dialog, PDV_PICK_SOURCE, L"");
    }
    SetFocus(GetDlgItem(dialog, any ? IDOK : IDCANCEL));
}

bool PDV_Picker::OnCommand(HWND dialog, int id, UINT code)
{
    switch (id) {
    case PDV_PICK_LIST:
        if (code == LBN_SELCHANGE) {
            const WaitCursor wait;
            ShowSource(dialog, Selected(dialog));
        } else if (code == LBN_DBLCLK) {
            return OnCommand(dialog, IDOK, BN_CLICKED);
        }
        return true;
    case IDOK: {
        const std::wstring name = Selected(dialog);
        // With nothing selected, or when Choose refuses, the dialog stays open for another try.
        if (!name.empty() && Choose(dialog, name))
            EndDialog(dialog, IDOK);
        return true;
    }
    case IDCANCEL: EndDialog(dialog, 0); return true;
    case PDV_PICK_HELP: KZ_HelpForDialogEx(m_context->shellContext, HelpTopic()); return true;
    default: return OnOwnCommand(dialog, id, code);
    }
}

std::wstring PDV_Picker::Selected(HWND dialog) const
{
    HWND list = GetDlgItem(dialog, PDV_PICK_LIST);
    const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    return at < 0 ? std::wstring() : ListBoxText(list, static_cast<int>(at));
}

void PDV_Picker::Layout(HWND dialog)
{
    const RECT client = ClientRect(dialog);
    if (EqualRect(&client, &m_client))
        return;
    // Controls move by the difference to the last layout: from 400 by 300 to 450 by 320 the source
    // gets 50 wider and 20 taller, and the buttons shift right by 50. Without the update of
    // m_client below, the next pass would add the same difference again.
    const int dx = Width(client) - Width(m_client);
    const int dy = Height(client) - Height(m_client);
    MoveBy(dialog, PDV_PICK_SYSTEM, dx, 0, 0);
    MoveBy(dialog, PDV_PICK_LIST, 0, dx, 0);
    MoveBy(dialog, PDV_PICK_SOURCE, 0, dx, dy);
    for (int id : {IDOK, IDCANCEL, PDV_PICK_HELP})
        MoveBy(dialog, id, dx, 0, 0);
    if (m_grip)
        SetWindowPos(m_grip, nullptr, client.right - kGrip, client.bottom - kGrip, kGrip, kGrip, SWP_NOZORDER);
    m_client = client;
    InvalidateRect(dialog, nullptr, TRUE);
}

void PDV_Picker::Save(HWND dialog)
{
    // The outer frame is measured, not the client area, because Init hands these numbers to
    // SetWindowPos.
    const RECT frame = ScreenRect(dialog);
    KZ_UtilPutRegStr(m_context->shellContext, m_sizeKey, L"Width", std::to_wstring(Width(frame)).c_str());
    KZ_UtilPutRegStr(m_context->shellContext, m_sizeKey, L"Height", std::to_wstring(Height(frame)).c_str());
    if (m_grip)
        DestroyWindow(std::exchange(m_grip, nullptr));
}

} // namespace kz
