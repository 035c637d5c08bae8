/*
 * Shared behaviour of the editor's option pages: it enables Apply when a control changes, and on
 * apply stores the values before it sends the page's query through the sheet. A derived page
 * supplies the filling, checking and storing.
 */
#include "scripteditor/editor/option_page.h"

#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

EditorOptionPage::EditorOptionPage(CQN_Editor& editor, UINT templateId, UINT helpTopic, UINT changedQuery)
    : KZDialog(editor.Context(), ThisModule(), templateId),
      m_editor(&editor),
      m_helpTopic(helpTopic),
      m_changedQuery(changedQuery)
{
}

PROPSHEETPAGEW EditorOptionPage::Record()
{
    PROPSHEETPAGEW record = AsPropertyPage();
    record.dwFlags |= PSP_HASHELP;
    return record;
}

INT_PTR EditorOptionPage::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        // Set only after OnInit, since filling an edit box sends EN_CHANGE and would mark the
        // untouched page as changed.
        m_ready = true;
        return TRUE;
    case WM_COMMAND:
        if (m_ready && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == CBN_SELENDOK))
            PropSheet_Changed(GetParent(m_window), m_window);
        return FALSE;
    case WM_NOTIFY: return OnNotify(FromParam<NMHDR>(lParam)->code);
    default: return FALSE;
    }
}

INT_PTR EditorOptionPage::OnNotify(UINT code)
{
    switch (code) {
    // A nonzero reply keeps the user on the page while its input is not valid.
    case PSN_KILLACTIVE: return Reply(!IsValid());
    case PSN_HELP: return KZ_HelpForDialogEx(m_context, m_helpTopic);
    case PSN_APPLY:
        Apply();
        KZ_SheetQuery(m_context, m_changedQuery, 0);
        PropSheet_UnChanged(GetParent(m_window), m_window);
        return Reply(PSNRET_NOERROR);
    default: return FALSE;
    }
}

// A disabled box is left alone. Past the test the box differs from stored, so !stored is its new
// state.
bool EditorOptionPage::StoreIfChanged(int box, const wchar_t* key, bool stored) const
{
    if (!IsWindowEnabled(Item(box)) || IsChecked(box) == stored)
        return false;
    PutSettingInt(m_context, key, !stored);
    return true;
}

} // namespace kz
