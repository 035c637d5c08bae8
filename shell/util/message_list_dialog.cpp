#include "shell/util/message_list_dialog.h"

#include "kz/shared/dialogs.h"
#include "kz/shared/printing.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"
#include "shell/util/dialog_ids.h"
#include "support/clipboard.h"
#include "support/file.h"
#include "support/window.h"

namespace kz {
namespace {

void Fill(HWND list, const std::vector<std::wstring>& lines)
{
    for (const std::wstring& line : lines)
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(line.c_str()));
    FitListBoxWidth(list);
}

std::wstring AllLines(HWND dialog)
{
    std::wstring text;
    for (int row = 0; row < SendDlgItemMessageW(dialog, message_list::List, LB_GETCOUNT, 0, 0); ++row)
        text += ListBoxText(GetDlgItem(dialog, message_list::List), row) + L"\r\n";
    return text;
}

std::wstring AsLine(std::wstring_view line)
{
    return std::wstring(line) + L"\r\n";
}

// Broken at blanks where it can be, with the later pieces indented.
std::wstring AsPrintedLines(std::wstring_view line)
{
    constexpr size_t kWidth = 75;
    constexpr size_t kHangingIndent = 5;
    constexpr size_t kDeepestIndent = 60;
    const size_t indent =
        std::min(std::min(line.find_first_not_of(L' '), line.size()) + kHangingIndent, kDeepestIndent);
    std::wstring text;
    for (size_t width = kWidth; line.size() > width; width = kWidth - indent) {
        const size_t blank = line.find_last_of(L" \t", width);
        const size_t length = blank == line.npos || blank == 0 ? width : blank;
        text += AsLine(line.substr(0, length)) + std::wstring(indent + 1, L' ');
        line.remove_prefix(length);
    }
    return text + AsLine(line);
}

// A second copy to the same file is added to the first.
void CopyToFile(tagThis* context, HWND dialog)
{
    wchar_t path[MAX_PATH];
    CopyText(path, LoadText(text::CopyToFileName));
    if (!KZ_FileSaveDlg(context, dialog, LoadText(text::CopyToTitle).c_str(), LoadText(text::CopyToExtension).c_str(),
                        LoadText(text::CopyToFilter).c_str(), path, nullptr))
        return;
    std::string bytes;
    if ((FileExists(path) && FAILED(LoadFile(path, bytes)))
        || FAILED(SaveFile(path, bytes + Encode(AllLines(dialog), Encoding::Utf16LE))))
        ShowMessage(context, dialog, MB_ICONERROR, text::CannotCreateFile, path);
}

void Print(tagThis* context, HWND dialog)
{
    std::vector<std::wstring> lines{WindowText(dialog) + L":", L""};
    for (int row = 0; row < SendDlgItemMessageW(dialog, message_list::List, LB_GETCOUNT, 0, 0); ++row)
        lines.push_back(ListBoxText(GetDlgItem(dialog, message_list::List), row));
    PrintLines(context, dialog, WindowText(dialog), lines);
}

} // namespace

void PrintLines(tagThis* context, HWND owner, const std::wstring& documentName, const std::vector<std::wstring>& lines)
{
    const WaitCursor wait;
    ShowStatus(context, micro::Plain, text::Printing);
    if (PrintJob* job = shr_PrintOpen(owner, documentName.c_str())) {
        for (const std::wstring& line : lines)
            shr_PrintText(job, AsPrintedLines(line).c_str());
        shr_PrintClose(job);
    } else {
        ShowMessage(context, owner, MB_ICONERROR, text::PrintStartFailed);
    }
    ShowReady(context);
}

INT_PTR MessageListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, TextId title, MessageLines lines)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        if (title)
            SetWindowTextW(dialog, LoadText(title).c_str());
        Fill(GetDlgItem(dialog, message_list::List), lines(FromParam<tagThis>(lParam)));
        shr_DlgCenter(dialog);
        SetFocus(GetDlgItem(dialog, IDOK));
    }
    if (message != WM_COMMAND)
        return FALSE;
    auto* context = FromParam<tagThis>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (wParam == IDOK || wParam == IDCANCEL)
        EndDialog(dialog, wParam);
    else if (wParam == message_list::CopyTo)
        CopyToFile(context, dialog);
    else if (wParam == message_list::Print)
        Print(context, dialog);
    else if (wParam == message_list::Clipboard)
        CopyTextToClipboard(dialog, AllLines(dialog));
    return TRUE;
}

} // namespace kz
