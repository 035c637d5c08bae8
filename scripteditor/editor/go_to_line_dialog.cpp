/*
 * Turns a typed line number into the dialog's result. The OK button stays off while the field is
 * empty, and OnOk decides whether the number ends the dialog, is refused or, in the read-only
 * case, closes it with 0.
 */
#include "scripteditor/editor/go_to_line_dialog.h"

#include "kz/shell/message_boxes.h"
#include "scripteditor/editor/resources.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// Eight digits give at most 99999999, which still fits an int.
constexpr int kMaxDigits = 8;

} // namespace

PEGoToLineDialog::PEGoToLineDialog(tagThis* context, EditControl control, BelowFirstLine below)
    : KZDialog(context, ThisModule(), dialog::GoToLine), m_control(control), m_below(below)
{
    SetOwner(GetAncestor(control.Window(), GA_ROOT));
}

INT_PTR PEGoToLineDialog::DialogProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SendItem(go_to_line::Line, EM_LIMITTEXT, kMaxDigits);
        EnableItem(IDOK, false);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case go_to_line::Line: EnableItem(IDOK, !ItemText(go_to_line::Line).empty()); return TRUE;
    case IDOK: OnOk(); return TRUE;
    case IDCANCEL: EndDialog(m_window, 0); return TRUE;
    default: return FALSE;
    }
}

void PEGoToLineDialog::OnOk()
{
    const std::optional<int> number = ParseInt(ItemText(go_to_line::Line));
    // Text that is no number becomes 0 here and goes the way of a number below 1; number itself
    // still tells the two apart further down.
    const int line = number.value_or(0);
    if (line >= 1) {
        // A number past the end goes to the last line: 500 in a text of 120 lines answers 120.
        EndDialog(m_window, std::min(line, m_control.LineCount()));
        return;
    }
    if (m_below == BelowFirstLine::Close) {
        // A read-only view asks no question: a number below 1 closes, anything else only beeps.
        if (number)
            EndDialog(m_window, 0);
        else
            MessageBeep(MB_OK);
        return;
    }
    MessageBeep(MB_OK);
    _KZ_UtilMsgBox(m_context, m_window, L"Message", MB_ICONINFORMATION, ThisModule(), text::LineNumberRange, 1,
                   m_control.LineCount());
    FocusItem(go_to_line::Line);
}

} // namespace kz
