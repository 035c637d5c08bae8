/*
 * Lets the user pick a control structure, pastes its template at the selection and selects the
 * template's first placeholder. The dialog answers a button id, and QN_PasteStatement turns that
 * into a text id by its distance from the first button. The ids of groups, buttons and templates
 * therefore have to run in step.
 */
#include "kz/scripteditor/editor.h"
#include "kz/scripteditor/paste.h"
#include "kz/shell/help.h"
#include "scripteditor/editor/resources.h"
#include "scripteditor/editor/script_text.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

constexpr int kFirstGroup = paste_statement::IfGroup;
// Indexed by group id minus kFirstGroup, so the order must be that of the group ids.
constexpr int kFirstButtonOfGroup[] = {paste_statement::IfThen, paste_statement::DoUntil, paste_statement::ForNext,
                                       paste_statement::ChooseCase};
constexpr int kFirstStatement = paste_statement::IfThen;
constexpr int kLastStatement = paste_statement::ChooseCaseElse;
constexpr UINT kHelpTopic = 540;

// One variable serves all the groups, since they are expected to share one window procedure.
// PasteGroupWnd needs it for every message it passes on.
WNDPROC g_groupBoxProcedure = nullptr;

} // namespace

KZ_API LRESULT CALLBACK PasteGroupWnd(HWND group, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SETFOCUS)
        return CallWindowProcW(g_groupBoxProcedure, group, message, wParam, lParam);
    // A group box that gets the focus hands it to its first button: group 101 gives index 1, which
    // is DoUntil.
    SetFocus(GetDlgItem(GetParent(group), kFirstButtonOfGroup[GetDlgCtrlID(group) - kFirstGroup]));
    return 0;
}

namespace {

// Offers the control structures. DoModal answers the chosen one's button, or 0.
class KZPasteStatementServiceImp : public KZDialog {
public:
    explicit KZPasteStatementServiceImp(tagThis* context) : KZDialog(context, ThisModule(), dialog::PasteStatement) {}

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            SubclassGroups();
            return TRUE;
        }
        return message == WM_COMMAND && OnCommand(LOWORD(wParam));
    }

    void SubclassGroups() const
    {
        // Must run once per dialog. A second pass would store PasteGroupWnd as its own
        // predecessor, and it would then call itself without end.
        for (size_t group = 0; group < std::size(kFirstButtonOfGroup); ++group) {
            const LONG_PTR previous = SetWindowLongPtrW(Item(kFirstGroup + static_cast<int>(group)), GWLP_WNDPROC,
                                                        reinterpret_cast<LONG_PTR>(PasteGroupWnd));
            g_groupBoxProcedure = reinterpret_cast<WNDPROC>(previous);
        }
    }

    bool OnCommand(int id)
    {
        if (id >= kFirstStatement && id <= kLastStatement) {
            m_chosen = id;
            // The range spans all four groups, so a choice in one clears the button checked in
            // another.
            return CheckRadioButton(m_window, kFirstStatement, kLastStatement, id);
        }
        if (id == IDOK || id == IDCANCEL)
            return EndDialog(m_window, id == IDOK ? m_chosen : 0);
        return id == button::Help && KZ_HelpForDialogEx(m_context, kHelpTopic);
    }

    int m_chosen = 0;
};

} // namespace

HRESULT QN_PasteStatement(tagThis* context, HWND, IQN_Editor* editor)
{
    const INT_PTR button = KZPasteStatementServiceImp(context).DoModal();
    if (button < kFirstStatement)
        return S_OK;
    const std::wstring statement =
        LoadText(text::FirstStatementTemplate + static_cast<TextId>(button - kFirstStatement));
    int start = 0;
    int end = 0;
    // Read before pasting, because the placeholder is counted from the start of the template. In
    // "IF <condition> THEN" it covers 3 to 14; pasted at 20, the selection becomes 23 to 34. This
    // holds as long as the text up to the placeholder goes in unchanged.
    editor->GetSelection(&start, &end);
    editor->PasteText(statement.c_str());
    if (const auto placeholder = FirstEnclosed(statement, L"<", L">"))
        editor->SetSelection(start + placeholder->start, start + placeholder->end);
    return S_OK;
}

} // namespace kz
