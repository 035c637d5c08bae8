#include "support/winbase/dialog.h"

#include "kz/shared/dialogs.h"
#include "kz/shared/shell_site.h"
#include "support/window.h"

namespace kz {

struct DialogDispatch {
    static void Bind(HWND window, LPARAM object)
    {
        SetWindowLongPtrW(window, DWLP_USER, object);
        if (object)
            FromParam<KZDialog>(object)->m_window = window;
    }

    static INT_PTR Run(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* dialog = FromParam<KZDialog>(GetWindowLongPtrW(window, DWLP_USER));
        return dialog ? dialog->DialogProc(message, wParam, lParam) : FALSE;
    }
};

INT_PTR KZDialog::DoModal()
{
    return shr_DialogBoxParam(m_module, m_templateId, Owner(), KZ_DialogBoxProc, AsParam(this));
}

HRESULT KZDialog::Create()
{
    if (HWND dialog =
            CreateDialogParamW(m_module, MAKEINTRESOURCEW(m_templateId), Owner(), KZ_DialogBoxProc, AsParam(this)))
        ShowWindow(dialog, SW_SHOW);
    return S_OK;
}

INT_PTR KZDialog::DialogProc(UINT, WPARAM, LPARAM)
{
    return FALSE;
}

PROPSHEETPAGEW KZDialog::AsPropertyPage()
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.hInstance = m_module;
    page.pszTemplate = MAKEINTRESOURCEW(m_templateId);
    page.pfnDlgProc = KZ_PropertyPageProc;
    page.lParam = AsParam(this);
    return page;
}

HWND KZDialog::Owner() const
{
    if (m_owner || !m_block)
        return m_owner;
    IKZ_ShellSite* site = shr_GetShellSite();
    return site ? site->DialogOwner(m_block) : nullptr;
}

LRESULT KZDialog::SendItem(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendDlgItemMessageW(m_window, id, message, wParam, lParam);
}

std::wstring KZDialog::ItemText(int id) const
{
    return WindowText(Item(id));
}

void KZDialog::SetItemText(int id, const std::wstring& text) const
{
    SetDlgItemTextW(m_window, id, text.c_str());
}

bool KZDialog::IsChecked(int id) const
{
    return IsDlgButtonChecked(m_window, id) == BST_CHECKED;
}

void KZDialog::SetChecked(int id, bool checked) const
{
    CheckDlgButton(m_window, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void KZDialog::EnableItem(int id, bool enabled) const
{
    EnableWindow(Item(id), enabled);
}

void KZDialog::ShowItem(int id, bool shown) const
{
    ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE);
}

void KZDialog::FocusItem(int id) const
{
    SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
}

void KZDialog::AddTips(std::initializer_list<int> ids) const
{
    const HWND tips =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, m_window, nullptr, m_module, nullptr);
    for (const int id : ids) {
        // The tip keeps a copy.
        std::wstring text = ItemText(id);
        const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V1_SIZE,
                             .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                             .hwnd = m_window,
                             .uId = reinterpret_cast<UINT_PTR>(Item(id)),
                             .lpszText = text.data()};
        SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

INT_PTR KZDialog::Reply(LRESULT answer) const
{
    SetWindowLongPtrW(m_window, DWLP_MSGRESULT, answer);
    return TRUE;
}

INT_PTR ShowPropertySheet(HWND owner, const std::wstring& caption, std::span<const PROPSHEETPAGEW> pages, DWORD flags,
                          UINT startPage, PFNPROPSHEETCALLBACK callback)
{
    PROPSHEETHEADERW sheet{sizeof sheet,
                           PSH_PROPSHEETPAGE | PSH_NOCONTEXTHELP | flags | (callback ? PSH_USECALLBACK : 0), owner};
    sheet.nStartPage = startPage < pages.size() ? startPage : 0;
    sheet.pfnCallback = callback;
    sheet.pszCaption = caption.c_str();
    sheet.nPages = static_cast<UINT>(pages.size());
    sheet.ppsp = pages.data();
    return shr_PropertySheet(&sheet);
}

INT_PTR CALLBACK KZ_DialogBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        DialogDispatch::Bind(dialog, lParam);
    return DialogDispatch::Run(dialog, message, wParam, lParam);
}

extern "C" INT_PTR CALLBACK KZ_PropertyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        DialogDispatch::Bind(page, FromParam<PROPSHEETPAGEW>(lParam)->lParam);
    return DialogDispatch::Run(page, message, wParam, lParam);
}

} // namespace kz
