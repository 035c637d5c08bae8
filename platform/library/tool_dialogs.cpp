#include "platform/library/tool_dialogs.h"

#include "kz/library/dialogs.h"
#include "kz/runtime/commands.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "kz/shell/version.h"
#include "kz/shell/workspace.h"
#include "platform/library/dialog_ids.h"
#include "platform/library/texts.h"
#include "support/handles.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// A dialog that is headed by the product's name in large letters.
class HeadedDialog : public KZDialog {
public:
    HeadedDialog(const ToolRequest& request, UINT templateId) : KZDialog(request.context, ThisModule(), templateId)
    {
        SetOwner(request.owner);
    }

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
        font.lfHeight *= 2;
        font.lfWeight = FW_BOLD;
        m_font.reset(CreateFontIndirectW(&font));
        SendItem(headed_dialog::Heading, WM_SETFONT, AsParam(m_font.get()));
        SetItemText(headed_dialog::Heading, m_context->sheetBlock->title);
    }

    UniqueFont m_font;
};

// Offers the first steps when the IDE starts without a workspace. Its radio buttons have the ids of the frame's
// commands.
class StartDialog : public HeadedDialog {
public:
    explicit StartDialog(const ToolRequest& request) : HeadedDialog(request, library_dialog::Start) {}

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
        SetChecked(headed_dialog::Reopen, SettingInt(kReopenSetting, 1));
        SetChecked(headed_dialog::NotAgain, !SettingInt(kShowSetting, 1));
    }

    void OnCommand(int id) const
    {
        if (id == headed_dialog::Reopen)
            PutSettingInt(m_context, kReopenSetting, IsChecked(headed_dialog::Reopen));
        if (id == headed_dialog::NotAgain)
            PutSettingInt(m_context, kShowSetting, !IsChecked(headed_dialog::NotAgain));
        for (const CommandId command :
             {cmd::NewWorkspaceThenTarget, cmd::NewWorkspaceThenAddTarget, cmd::OpenWorkspace}) {
            if (id == IDOK && IsChecked(command))
                PostMessageW(m_context->hwndFrame, WM_COMMAND, command, 0);
        }
    }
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

bool RunExistingApplication(const ToolRequest& request)
{
    return KZ_AddTargetToWorkspace(nullptr, RootContext(request.context)->services) == S_OK;
}

struct ToolDialog {
    const wchar_t* name;
    bool (*run)(const ToolRequest& request);
};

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

HRESULT lib_RunToolDialog(tagThis* context, const wchar_t* name, HWND owner, int* result)
{
    std::vector<std::wstring> parts = Split(name, L'/');
    parts.resize(2);
    for (const ToolDialog& dialog : kToolDialogs) {
        if (!EqualsNoCase(dialog.name, parts[0]))
            continue;
        const bool completed = dialog.run({context, owner ? owner : context->hwndFrame, parts[1]});
        if (result)
            *result = completed ? IDOK : IDCANCEL;
        return completed ? S_OK : S_FALSE;
    }
    for (const HostDialog& dialog : kHostDialogs) {
        if (!EqualsNoCase(dialog.name, parts[0]))
            continue;
        // A host's parameters may hold any character but the tab, the slash among them.
        const size_t slash = std::wstring_view(name).find(L'/');
        const bool completed = dialog.run({context, owner ? owner : context->hwndFrame,
                                           slash == std::wstring_view::npos ? L"" : std::wstring(name + slash + 1)});
        if (result)
            *result = completed ? IDOK : IDCANCEL;
        return completed ? S_OK : S_FALSE;
    }
    ShowMessage(context, owner, MB_ICONINFORMATION, text::WizardAbsent);
    return E_FAIL;
}

} // namespace kz
