#include "kz/devservices/application.h"
#include "kz/library/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/texts.h"
#include "shell/toolbars/custom_commands.h"
#include "support/handles.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

class CustomCommandDialog : public KZDialog {
public:
    CustomCommandDialog(tagThis* context, WORD toolbarSet, KZ_CustomCommandRecord& record)
        : KZDialog(context, ThisModule(), kTemplate), m_set(toolbarSet), m_record(record)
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
    static constexpr UINT kTemplate = 417;
    static constexpr UINT kHelpTopic = 1;
    // As the stored command keeps them.
    static constexpr int kLongestCommand = 127;
    static constexpr int kLongestText = 15;
    enum Control {
        kHelp = 3,
        kCommand = 400,
        kText,
        kMicroHelp,
        kMinimized,
        kBrowse,
        kQuery,
        kReport,
        kUserObject,
        kFunction,
        kFormat
    };

    void OnInit()
    {
        SendItem(kCommand, EM_LIMITTEXT, kLongestCommand);
        SendItem(kText, EM_LIMITTEXT, kLongestText);
        SendItem(kMicroHelp, EM_LIMITTEXT, kLongestCommand);
        SetItemText(kCommand, m_record.command);
        SetItemText(kText, m_record.text);
        SetItemText(kMicroHelp, m_record.microHelp);
        SetChecked(kMinimized, m_record.runMinimized);
        EnableItem(IDOK, !m_record.command.empty());
        ShowItem(kUserObject, m_set == Number(SheetKind::Window) || m_set == Number(SheetKind::VisualUserObject));
        for (const int button : {kFormat, kFunction})
            ShowItem(button, m_set == Number(SheetKind::Ravelin) || m_set == Number(SheetKind::Report));
    }

    void OnCommand(int control)
    {
        switch (control) {
        case kCommand: return EnableItem(IDOK, !ItemText(kCommand).empty());
        case kBrowse: return Browse();
        case kQuery: return ChooseEntry(ObjectKind::ToolbarQuery, L"Query", L"/r");
        case kReport: return ChooseEntry(ObjectKind::ToolbarReport, L"Report", L"/ro");
        case kUserObject: return ChooseEntry(ObjectKind::ToolbarUserObject, L"UserObject", nullptr);
        case kFormat: return ChooseName("rvp_SelectDisplayFormat", L"Format ");
        case kFunction: return ChooseName("rvp_SelectFunction", L"Function ");
        case kHelp: KZ_HelpForDialogEx(m_context, kHelpTopic); return;
        case IDOK:
            m_record.command = ItemText(kCommand);
            m_record.text = ItemText(kText);
            m_record.microHelp = ItemText(kMicroHelp);
            m_record.runMinimized = IsChecked(kMinimized);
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
        SetItemText(kCommand, wcschr(path, L' ') ? Format(L"\"%s\"", path) : path);
        FocusItem(kText);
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
            SetItemText(kCommand, Format(L"%s %s", keyword, choice.name));
        else if (EqualsNoCase(defaultLibrary.View(), choice.library))
            SetItemText(kCommand, Format(L"%s /o %s %s", keyword, choice.name, runSwitch));
        else
            SetItemText(kCommand, Format(L"%s /l %s /o %s %s", keyword, ReplaceAll(choice.library, L"~", L"~~"),
                                         choice.name, runSwitch));
    }

    void ChooseName(const char* selector, const std::wstring& keyword)
    {
        auto* select = FindRavelinExport<wchar_t*(tagThis*, HWND)>(selector);
        if (const HeapBlock<wchar_t> name(select ? select(m_context, m_window) : nullptr); name)
            SetItemText(kCommand, keyword + name.get());
    }

    WORD m_set;
    KZ_CustomCommandRecord& m_record;
};

} // namespace

bool EditCustomCommand(tagThis* context, HWND owner, WORD toolbarSet, KZ_CustomCommandRecord& record)
{
    CustomCommandDialog dialog(context, toolbarSet, record);
    dialog.SetOwner(owner);
    return dialog.DoModal() == IDOK;
}

} // namespace kz
