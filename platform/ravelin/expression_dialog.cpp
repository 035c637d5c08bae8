// The dialog in which a painter edits an expression of an object of a control.

#include "kz/ravelin/control.h"
#include "kz/shared/dialogs.h"
#include "platform/ravelin/engine_resources.h"
#include "platform/ravelin/expression/expression.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// Lets a user edit an expression in a dialog and hands the text back in the caller's buffer. Both
// entry functions differ only in the caption; they pack buffer and size into a struct on the
// stack, which the dialog procedure reaches through the window's user data while the dialog runs.
// Verify only reports on the typed text, and OK does not depend on it.
struct ExpressionEdit {
    const wchar_t* object;
    wchar_t* buffer;
    int size;
    int caption;
};

void Verify(HWND dialog)
{
    std::wstring error;
    // Parsing checks the syntax alone: no row is at hand here, so column names are not looked up.
    const bool valid =
        ravelin::Expression::Parse(WindowText(GetDlgItem(dialog, rve::item::ExpressionText)), &error).has_value();
    SetDlgItemTextW(dialog, rve::item::VerifyResult,
                    valid ? LoadText(rve::text::ExpressionIsValid).c_str() : error.c_str());
}

INT_PTR CALLBACK ExpressionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* edit = reinterpret_cast<ExpressionEdit*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        edit = reinterpret_cast<ExpressionEdit*>(lParam);
        // Later messages do not bring the pointer again, so it is kept here; until then edit is
        // null.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, rve::item::ObjectName, FormatText(edit->caption, edit->object).c_str());
        SetDlgItemTextW(dialog, rve::item::ExpressionText, edit->buffer);
        shr_DlgCenter(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case rve::item::Verify: Verify(dialog); return TRUE;
        case IDOK:
            // The one place that writes to the caller's buffer, so Cancel leaves the old
            // expression in it.
            CopyText(edit->buffer, static_cast<size_t>(edit->size),
                     WindowText(GetDlgItem(dialog, rve::item::ExpressionText)));
            EndDialog(dialog, 0);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 1); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int RunExpressionDialog(HWND owner, const wchar_t* object, wchar_t* buffer, int size, int caption)
{
    if (!buffer || size <= 0)
        return 1;
    ExpressionEdit edit{object ? object : L"", buffer, size, caption};
    const INT_PTR result =
        shr_DialogBoxParam(ThisModule(), rve::dialog::Expression, owner, ExpressionProc, AsParam(&edit));
    // 0 stands for OK; Cancel and any other result of the dialog give 1, as a missing buffer does.
    return result == 0 ? 0 : 1;
}

} // namespace

int rve_ValidationDialog(HWND, HWND owner, const wchar_t* object, wchar_t* buffer, int size, int)
{
    return RunExpressionDialog(owner, object, buffer, size, rve::text::ValidationCaption);
}

int rve_ExpressionDialog(HWND, HWND owner, const wchar_t* object, wchar_t* buffer, int size, int)
{
    return RunExpressionDialog(owner, object, buffer, size, rve::text::ExpressionCaption);
}

} // namespace kz
