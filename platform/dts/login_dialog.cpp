#include "platform/dts/login_dialog.h"

#include "kz/shell/context.h"
#include "platform/dts/resource_ids.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz::dts {
namespace {

class LoginDialog final : public KZDialog {
public:
    LoginDialog(tagThis* context, const std::wstring& caption, Profile& profile)
        : KZDialog(context, ThisModule(), IDD_LOGIN), m_caption(caption), m_profile(profile)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        switch (message) {
        case WM_INITDIALOG: return OnInit();
        case WM_COMMAND: return OnCommand(LOWORD(wParam));
        default: return FALSE;
        }
    }

private:
    INT_PTR OnInit()
    {
        // The caller's caption says who asks.
        SetWindowTextW(m_window,
                       (LoadText(IDS_LOGIN_CAPTION) + (m_caption.empty() ? L"" : L" - " + m_caption)).c_str());
        SetItemText(IDC_LOGIN_PROFILE, m_profile.name);
        SetItemText(IDC_LOGIN_ID, m_profile.logId);
        SendItem(IDC_LOGIN_PASSWORD, EM_LIMITTEXT, 255);
        FocusItem(m_profile.logId.empty() ? IDC_LOGIN_ID : IDC_LOGIN_PASSWORD);
        return FALSE;
    }

    INT_PTR OnCommand(int command)
    {
        if (command == IDOK) {
            m_profile.logId = ItemText(IDC_LOGIN_ID);
            m_profile.logPassword = ItemText(IDC_LOGIN_PASSWORD);
        }
        if (command == IDOK || command == IDCANCEL) {
            // The password is not left behind in the control.
            SetItemText(IDC_LOGIN_PASSWORD, L"");
            EndDialog(m_window, command);
            return TRUE;
        }
        return FALSE;
    }

    std::wstring m_caption;
    Profile& m_profile;
};

} // namespace

bool AskLogin(tagThis* context, HWND owner, const std::wstring& caption, Profile& profile)
{
    LoginDialog dialog(context, caption, profile);
    dialog.SetOwner(owner);
    return dialog.DoModal() == IDOK;
}

} // namespace kz::dts
