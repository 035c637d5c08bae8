#include "shell/dialogs/target_problems.h"

#include "kz/runtime/commands.h"
#include "kz/shell/docking.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "shell/workspace/output_operation.h"
#include "shell/workspace/texts.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

using State = TargetProblem::State;

// Lists the records of one state. OK drops those that are still in it.
class ProblemDialog : public KZDialog {
public:
    ProblemDialog(tagThis* context, TargetProblems& problems, State state, UINT templateId, UINT helpTopic)
        : KZDialog(context, ThisModule(), templateId), m_problems(problems), m_state(state), m_helpTopic(helpTopic)
    {
    }

    bool Settle() { return Pending().empty() || DoModal() == IDOK; }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            OnInit();
        else if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            OnButton(LOWORD(wParam));
        return message == WM_INITDIALOG || message == WM_COMMAND;
    }

protected:
    virtual void OnInit() { FillList(); }

    virtual void OnButton(int id)
    {
        if (id == IDOK)
            std::erase_if(m_problems, [this](const TargetProblem& problem) { return problem.state == m_state; });
        if (id == IDOK || id == IDCANCEL)
            EndDialog(m_window, id);
        else if (id == IDC_PROBLEM_HELP)
            KZ_HelpForDialogEx(m_context, m_helpTopic);
    }

    std::vector<TargetProblem*> Pending() const
    {
        std::vector<TargetProblem*> pending;
        for (TargetProblem& problem : m_problems) {
            if (problem.state == m_state)
                pending.push_back(&problem);
        }
        return pending;
    }

    TargetProblem* Selected() const
    {
        const LRESULT index = SendItem(IDC_TARGET_LIST, LB_GETCURSEL);
        return index == LB_ERR ? nullptr : Pending().at(index);
    }

    void FillList() const
    {
        SendItem(IDC_TARGET_LIST, LB_RESETCONTENT);
        for (const TargetProblem* problem : Pending())
            SendItem(IDC_TARGET_LIST, LB_ADDSTRING, 0, AsParam(problem->path.c_str()));
        SendItem(IDC_TARGET_LIST, LB_SETCURSEL, 0);
        FitListBoxWidth(Item(IDC_TARGET_LIST));
    }

    TargetProblems& m_problems;

private:
    State m_state;
    UINT m_helpTopic;
};

class CKZ_TargetNotFound : public ProblemDialog {
public:
    CKZ_TargetNotFound(tagThis* context, TargetProblems& problems)
        : ProblemDialog(context, problems, State::NotFound, IDD_MISSING_TARGETS, kHelpTopic)
    {
    }

private:
    static constexpr UINT kHelpTopic = 377;

    void OnButton(int id) override
    {
        if (id != IDC_PROBLEM_BROWSE)
            ProblemDialog::OnButton(id);
        else if (TargetProblem* problem = Selected())
            Locate(*problem);
    }

    void Locate(TargetProblem& problem)
    {
        wchar_t path[MAX_PATH];
        CopyText(path, problem.path);
        if (!KZ_FileOpenDlg(m_context, m_window, LoadText(text::TargetFileCaption).c_str(),
                            LoadText(text::TargetFileExtension).c_str(), LoadText(text::TargetFileFilter).c_str(), path,
                            nullptr, FALSE))
            return;
        problem.path = path;
        problem.Open(m_context->services, Migration::Refuse);
        FillList();
        // A file that still cannot be opened waits for the dialog of its new problem, after this one's OK.
        if (problem.state == State::Settled && Pending().empty())
            EndDialog(m_window, IDOK);
    }
};

class CKZ_TargetMigrate : public ProblemDialog {
public:
    CKZ_TargetMigrate(tagThis* context, TargetProblems& problems)
        : ProblemDialog(context, problems, State::NeedsMigration, IDD_MIGRATE_TARGETS, kHelpTopic)
    {
    }

private:
    static constexpr UINT kHelpTopic = 384;
    static constexpr wchar_t kPromptSetting[] = L"PromptOnMigrate";

    void OnInit() override
    {
        FillList();
        ShowBusy(false);
        SetChecked(IDC_PROBLEM_NO_PROMPTING, SettingInt(kPromptSetting, 1) == 0);
    }

    void OnButton(int id) override
    {
        switch (id) {
        case IDC_PROBLEM_NO_PROMPTING:
            PutSettingInt(m_context, kPromptSetting, !IsChecked(IDC_PROBLEM_NO_PROMPTING));
            break;
        case IDC_PROBLEM_REMOVE: RemoveSelected(); break;
        case IDC_PROBLEM_SKIP: SendToOutput(cmd::SkipOperation); break;
        case IDC_PROBLEM_STOP: SendToOutput(cmd::StopOperation); break;
        case IDOK: MigrateAll(); break;
        default: ProblemDialog::OnButton(id);
        }
    }

    void ShowBusy(bool busy) const
    {
        for (const int id : {IDOK, IDCANCEL, IDC_PROBLEM_REMOVE})
            EnableItem(id, !busy);
        for (const int id : {IDC_PROBLEM_SKIP, IDC_PROBLEM_STOP})
            EnableItem(id, busy);
    }

    void RemoveSelected()
    {
        m_problems.remove_if([selected = Selected()](const TargetProblem& problem) { return &problem == selected; });
        FillList();
    }

    void SendToOutput(CommandId command) const
    {
        HWND output = nullptr;
        const auto dock = FindService<IKZ_Dock>(m_context->services);
        if (dock && SUCCEEDED(dock->GetDockedWindow(dock::Output, &output)))
            SendMessageW(output, WM_COMMAND, command, 0);
    }

    void MigrateAll()
    {
        OutputOperation output(m_context->services, text::BuildTab);
        output.Begin(text::MigrateOperation, LoadText(text::MigrateOfTargets));
        ShowBusy(true);
        const Migration migration = IsChecked(IDC_PROBLEM_NO_PROMPTING) ? Migration::Silent : Migration::Ask;
        for (TargetProblem* problem : Pending()) {
            HRESULT result = problem->Open(m_context->services, migration);
            if (result == kTargetNeedsMigration)
                result = problem->Open(m_context->services, Migration::Refuse);
            FillList();
            if (result == kTargetMigrationStopped && migration == Migration::Ask)
                break;
        }
        ShowBusy(false);
        if (Pending().empty())
            EndDialog(m_window, IDOK);
    }
};

class CKZ_TargetCannotOpen : public ProblemDialog {
public:
    CKZ_TargetCannotOpen(tagThis* context, TargetProblems& problems)
        : ProblemDialog(context, problems, State::CannotOpen, IDD_UNOPENED_TARGETS, kHelpTopic)
    {
    }

private:
    static constexpr UINT kHelpTopic = 376;
};

State StateAfter(HRESULT result)
{
    switch (result) {
    case kTargetFileMissing: return State::NotFound;
    case kTargetNeedsMigration:
    case kTargetMigrationStopped: return State::NeedsMigration;
    default: return SUCCEEDED(result) ? State::Settled : State::CannotOpen;
    }
}

} // namespace

HRESULT TargetProblem::Open(IKZ_ServiceTable* services, Migration migration)
{
    const HRESULT result = KZ_CreateTarget(KZStringPtr(path), services, target.ReleaseAndGetAddressOf(), migration);
    state = StateAfter(result);
    return result;
}

bool SettleTargetProblems(tagThis* context, TargetProblems& problems)
{
    return CKZ_TargetNotFound(context, problems).Settle() && CKZ_TargetMigrate(context, problems).Settle()
           && CKZ_TargetCannotOpen(context, problems).Settle();
}

} // namespace kz
