#include "kz/devservices/application.h"
#include "kz/library/dialogs.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/texts.h"
#include "shell/toolbars/custom_commands.h"
#include "shell/toolbars/dialog_ids.h"
#include "support/handles.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

class CustomCommandDialog : public KZDialog {
public:
    CustomCommandDialog(tagThis* context, WORD toolbarSet, KZ_CustomCommandRecord& record)
        : KZDialog(context, ThisModule(), toolbar_dialog::CustomCommand), m_set(toolbarSet), m_record(record)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            OnInit();
        else if (message == WM_COMMAND)
            OnCommand(LOWORD(wParam));
        return message == WM_INITDIALOG;
    }

private:
    static constexpr UINT kHelpTopic = 1;
    // As the stored command keeps them.
    static constexpr int kLongestCommand = 127;
    static constexpr int kLongestText = 15;

    void OnInit()
    {
        SendItem(custom_command_dialog::Command, EM_LIMITTEXT, kLongestCommand);
        SendItem(custom_command_dialog::Text, EM_LIMITTEXT, kLongestText);
        SendItem(custom_command_dialog::MicroHelp, EM_LIMITTEXT, kLongestCommand);
        SetItemText(custom_command_dialog::Command, m_record.command);
        SetItemText(custom_command_dialog::Text, m_record.text);
        SetItemText(custom_command_dialog::MicroHelp, m_record.microHelp);
        SetChecked(custom_command_dialog::Minimized, m_record.runMinimized);
        EnableItem(IDOK, !m_record.command.empty());
        ShowItem(custom_command_dialog::UserObject,
                 m_set == Number(SheetKind::Window) || m_set == Number(SheetKind::VisualUserObject));
        for (const int button : {custom_command_dialog::Format, custom_command_dialog::Function})
            ShowItem(button, m_set == Number(SheetKind::Ravelin) || m_set == Number(SheetKind::Report));
    }

    void OnCommand(int control)
    {
        switch (control) {
        case custom_command_dialog::Command: return EnableItem(IDOK, !ItemText(custom_command_dialog::Command).empty());
        case custom_command_dialog::Browse: return Browse();
        case custom_command_dialog::Query: return ChooseEntry(ObjectKind::ToolbarQuery, L"Query", L"/r");
        case custom_command_dialog::Report: return ChooseEntry(ObjectKind::ToolbarReport, L"Report", L"/ro");
        case custom_command_dialog::UserObject:
            return ChooseEntry(ObjectKind::ToolbarUserObject, L"UserObject", nullptr);
        case custom_command_dialog::Format: return ChooseName("rvp_SelectDisplayFormat", L"Format ");
        case custom_command_dialog::Function: return ChooseName("rvp_SelectFunction", L"Function ");
        case custom_command_dialog::Help: KZ_HelpForDialogEx(m_context, kHelpTopic); return;
        case IDOK:
            m_record.command = ItemText(custom_command_dialog::Command);
            m_record.text = ItemText(custom_command_dialog::Text);
            m_record.microHelp = ItemText(custom_command_dialog::MicroHelp);
            m_record.runMinimized = IsChecked(custom_command_dialog::Minimized);
            [[fallthrough]];
        case IDCANCEL: EndDialog(m_window, control);
        }
    }

    void Browse()
    {
        wchar_t path[MAX_PATH] = L"";
        if (!KZ_FileOpenDlg(m_context, m_window, LoadText(text::BrowseTitle).c_str(),
                            LoadText(text::ProgramExtension).c_str(), LoadText(text::ProgramFilter).c_str(), path,
                            nullptr, FALSE))
            return;
        // Unquoted, a path with blanks could start another program.
        SetItemText(custom_command_dialog::Command, wcschr(path, L' ') ? Format(L"\"%s\"", path) : path);
        FocusItem(custom_command_dialog::Text);
    }

    void ChooseEntry(ObjectKind kind, const wchar_t* keyword, const wchar_t* runSwitch)
    {
        tagThis* context = m_context->InMode(mode::Ide) ? ContextOf(CurrentTarget(m_context).Get()) : m_context;
        if (!context) {
            ShowMessage(m_context, m_window, MB_ICONERROR, text::TargetRequired);
            return;
        }
        EntryChoice choice = {.status = ChoiceStatus::Cancelled};
        lib_SelectEntryDialog(context, kind, m_window, &choice);
        if (choice.status != ChoiceStatus::Chosen)
            return;
        KZStringPtr defaultLibrary;
        dev_GetDefaultLibrary(context, defaultLibrary.Out());
        if (!runSwitch)
            SetItemText(custom_command_dialog::Command, Format(L"%s %s", keyword, choice.name));
        else if (EqualsNoCase(defaultLibrary.View(), choice.library))
            SetItemText(custom_command_dialog::Command, Format(L"%s /o %s %s", keyword, choice.name, runSwitch));
        else
            SetItemText(
                custom_command_dialog::Command,
                Format(L"%s /l %s /o %s %s", keyword, ReplaceAll(choice.library, L"~", L"~~"), choice.name, runSwitch));
    }

    void ChooseName(const char* selector, const std::wstring& keyword)
    {
        auto* select = FindRavelinExport<wchar_t*(tagThis*, HWND)>(selector);
        if (const HeapBlock<wchar_t> name(select ? select(m_context, m_window) : nullptr); name)
            SetItemText(custom_command_dialog::Command, keyword + name.get());
    }

    WORD m_set;
    KZ_CustomCommandRecord& m_record;
};

} // namespace

bool EditCustomCommand(tagThis* context, HWND owner, WORD toolbarSet, KZ_CustomCommandRecord& record)
{
    CustomCommandDialog dialog(context, toolbarSet, record);
    return shr_DialogBoxParam(ThisModule(), toolbar_dialog::CustomCommand, owner, KZ_ToolBarCmdDlg,
                              AsParam(static_cast<KZDialog*>(&dialog)))
           == IDOK;
}

INT_PTR CALLBACK KZ_ToolBarCmdDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return KZ_DialogBoxProc(dialog, message, wParam, lParam);
}

} // namespace kz
