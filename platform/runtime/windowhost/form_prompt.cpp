#include "platform/runtime/windowhost/form_prompt.h"

#include "kz/shared/dialogs.h"
#include "platform/runtime/windowhost/form_prompt_ids.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

struct Question {
    const std::wstring& caption;
    const std::wstring& prompt;
    std::wstring& text;
};

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* question = reinterpret_cast<Question*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        question = reinterpret_cast<Question*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, question->caption.c_str());
        SetDlgItemTextW(dialog, form_prompt::Prompt, question->prompt.c_str());
        SetDlgItemTextW(dialog, form_prompt::Text, question->text.c_str());
        SendDlgItemMessageW(dialog, form_prompt::Text, EM_SETSEL, 0, -1);
        shr_DlgCenter(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            question->text = WindowText(GetDlgItem(dialog, form_prompt::Text));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

} // namespace

bool AskFormText(HWND owner, const std::wstring& caption, const std::wstring& prompt, std::wstring& text)
{
    Question question{caption, prompt, text};
    return shr_DialogBoxParam(ThisModule(), form_prompt::Dialog, owner, QuestionProc, AsParam(&question)) == IDOK;
}

} // namespace kz::vm
