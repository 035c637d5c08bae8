/*
 * Runs a dialog that is asked for by name and turns its outcome into an HRESULT and a button id.
 * The name is looked up in this library's table first and then in the table of the host's
 * choosers. The start and about dialogs are implemented here too, on a shared base that fills in
 * the heading and closes on OK or Cancel. The start dialog does not carry out the user's choice
 * itself: it posts the chosen command to the frame window.
 */
#include "platform/library/tool_dialogs.h"

#include "kz/library/dialogs.h"
#include "kz/runtime/commands.h"
#include "kz/shell/messages.h"
#include "kz/shell/version.h"
#include "platform/library/dialog_ids.h"
#include "platform/library/texts.h"
#include "support/handles.h"
#include "support/shell_site.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// Null when there is no shell site.
HWND FrameWindow()
{
    IKZ_ShellSite* site = shr_GetShellSite();
    return site ? site->FrameWindow() : nullptr;
}

// A dialog that is headed by the product's name in large letters.
class HeadedDialog : public KZDialog {
public:
    HeadedDialog(const ToolRequest& request, UINT templateId) : KZDialog(request.context, ThisModule(), templateId)
    {
        SetOwner(request.owner);
    }

    // Derived dialogs do their own part first and then call this, which ends the dialog. wParam is
    // compared whole, so the notification code in its high word must be 0, as it is for a button
    // click. TRUE for WM_INITDIALOG leaves the first focus to the system.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            ShowHeading();
        else if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
            EndDialog(m_window, wParam);
        return message == WM_INITDIALOG || message == WM_COMMAND;
    }

private:
    void ShowHeading()
    {
        LOGFONTW font{};
        GetObjectW(InterfaceFont(), sizeof font, &font);
        // Doubling keeps the sign, and with it the meaning of the height: -12 becomes -24, still a
        // character height.
        font.lfHeight *= 2;
        font.lfWeight = FW_BOLD;
        m_font.reset(CreateFontIndirectW(&font));
        SendItem(headed_dialog::Heading, WM_SETFONT, AsParam(m_font.get()));
        IKZ_ShellSite* site = shr_GetShellSite();
        SetItemText(headed_dialog::Heading, site ? site->ProductName() : L"");
    }

    // WM_SETFONT does not hand over the font, so it has to live as long as the heading that draws
    // with it.
    UniqueFont m_font;
};

// Offers the first steps when the IDE starts without a workspace. Its radio buttons have the ids of the frame's
// commands.
class StartDialog : public HeadedDialog {
public:
    explicit StartDialog(const ToolRequest& request)
        : HeadedDialog(request, library_dialog::Start), m_runtime(request.context), m_site(shr_GetShellSite())
    {
    }

    // Runs ahead of the base so that on OK the radio buttons are read before the dialog is ended.
    // CloseWelcome ends it as a cancel, without posting a command.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
            OnInit();
        else if (message == msg::CloseWelcome)
            EndDialog(m_window, IDCANCEL);
        else if (message == WM_COMMAND)
            OnCommand(LOWORD(wParam));
        return HeadedDialog::DialogProc(message, wParam, lParam);
    }

private:
    static constexpr wchar_t kReopenSetting[] = L"ReopenWorkspace";
    static constexpr wchar_t kShowSetting[] = L"StartDialog";

    void OnInit() const
    {
        SetWindowTextW(m_window, L"WelcomeDlg");
        SetChecked(cmd::NewWorkspaceThenTarget, true);
        SetChecked(headed_dialog::Reopen, Setting(kReopenSetting));
        // The box says the opposite of the setting: a stored 1 leaves it unchecked, a 0 checks it.
        SetChecked(headed_dialog::NotAgain, !Setting(kShowSetting));
    }

    void OnCommand(int id) const
    {
        // Both check boxes are stored as soon as they are clicked, so the change stays even if the
        // dialog is then cancelled.
        if (id == headed_dialog::Reopen)
            PutSetting(kReopenSetting, IsChecked(headed_dialog::Reopen));
        if (id == headed_dialog::NotAgain)
            PutSetting(kShowSetting, !IsChecked(headed_dialog::NotAgain));
        for (const CommandId command :
             {cmd::NewWorkspaceThenTarget, cmd::NewWorkspaceThenAddTarget, cmd::OpenWorkspace}) {
            // A checked button's id is itself the command. It is posted, not sent, so the frame
            // takes it from the queue after this handler has gone on to end the dialog.
            if (id == IDOK && IsChecked(command))
                PostMessageW(FrameWindow(), WM_COMMAND, command, 0);
        }
    }

    // Both are on until the user turns them off.
    bool Setting(const wchar_t* key) const { return !m_site || m_site->SettingInt(key, 1) != 0; }

    // Stored as text, which Setting reads back as a number. Without a shell site nothing is
    // stored, and Setting answers true.
    void PutSetting(const wchar_t* key, bool on) const
    {
        if (m_site)
            m_site->PutSetting(m_runtime, key, on ? L"1" : L"0");
    }

    RuntimeContext* m_runtime;
    IKZ_ShellSite* m_site;
};

bool RunStartDialog(const ToolRequest& request)
{
    return StartDialog(request).DoModal() == IDOK;
}

class AboutDialog : public HeadedDialog {
public:
    explicit AboutDialog(const ToolRequest& request) : HeadedDialog(request, library_dialog::About) {}

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
            SetItemText(headed_dialog::Version, kVersionLine);
        return HeadedDialog::DialogProc(message, wParam, lParam);
    }

private:
};

bool RunAboutDialog(const ToolRequest& request)
{
    return AboutDialog(request).DoModal() == IDOK;
}

// Shows no dialog of its own but leaves the work to the shell site. Only S_OK counts as completed;
// another success code such as S_FALSE is reported like a cancel, as is a missing site.
bool RunExistingApplication(const ToolRequest& request)
{
    IKZ_ShellSite* site = shr_GetShellSite();
    return site && site->AddTargetToWorkspace(request.context, nullptr) == S_OK;
}

struct ToolDialog {
    const wchar_t* name;
    bool (*run)(const ToolRequest& request);
};

// The names are what callers pass before the slash, compared without regard to case. Two of them
// lead to the same new library dialog.
constexpr ToolDialog kToolDialogs[] = {
    {L"k00_existingapplication", RunExistingApplication},
    {L"k01_genericapplication", RunNewApplicationDialog},
    {L"k50_library", RunNewLibraryDialog},
    {L"kz_newlibrary", RunNewLibraryDialog},
    {L"kzt_targetproperties", RunTargetProperties},
    {L"kzw_workspaceproperties", RunWorkspaceProperties},
    {L"w_about", RunAboutDialog},
    {L"w_kzintro", RunStartDialog},
};

} // namespace

// Returns S_OK when the user completed the dialog, S_FALSE when not, and E_FAIL for an unknown
// name. S_FALSE passes SUCCEEDED, so a caller that needs to know must compare or read result,
// which may be null.
HRESULT lib_RunToolDialog(RuntimeContext* context, const wchar_t* name, HWND owner, int* result)
{
    std::vector<std::wstring> parts = Split(name, L'/');
    // Gives a name without a slash an empty page and drops what follows a second slash: "w_about"
    // yields "w_about" and "", while "x/2/y" yields "x" and "2".
    parts.resize(2);
    for (const ToolDialog& dialog : kToolDialogs) {
        if (!EqualsNoCase(dialog.name, parts[0]))
            continue;
        const bool completed = dialog.run({context, owner ? owner : FrameWindow(), parts[1]});
        if (result)
            *result = completed ? IDOK : IDCANCEL;
        return completed ? S_OK : S_FALSE;
    }
    // Reached only when the first table has no such name, so that table wins if both have it.
    for (const HostDialog& dialog : kHostDialogs) {
        if (!EqualsNoCase(dialog.name, parts[0]))
            continue;
        // A host's parameters may hold any character but the tab, the slash among them.
        const size_t slash = std::wstring_view(name).find(L'/');
        // Takes the whole rest after the first slash instead of parts[1]: for "name/a/b" the slash
        // is at 4 and the parameters are "a/b", where parts[1] holds only "a".
        const bool completed = dialog.run({context, owner ? owner : FrameWindow(),
                                           slash == std::wstring_view::npos ? L"" : std::wstring(name + slash + 1)});
        if (result)
            *result = completed ? IDOK : IDCANCEL;
        return completed ? S_OK : S_FALSE;
    }
    // An unknown name leaves *result untouched.
    ShowSiteText(owner, MB_ICONINFORMATION, text::WizardAbsent);
    return E_FAIL;
}

} // namespace kz
