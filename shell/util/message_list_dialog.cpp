#include "shell/util/message_list_dialog.h"

#include "kz/shared/printing.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"
#include "support/clipboard.h"
#include "support/file.h"
#include "support/window.h"

namespace kz {
namespace {

enum Control { kList = 400, kCopyTo = 401, kPrint = 402, kClipboard = 403 };

void Fill(HWND list, const std::vector<std::wstring>& lines)
{
    const WindowDC dc(list);
    const SelectedObject font(dc, FromParam<void>(SendMessageW(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const std::wstring& line : lines) {
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(line.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        widest = std::max(widest, size.cx + size.cy);
    }
    SendMessageW(list, LB_SETHORIZONTALEXTENT, widest, 0);
}

std::wstring AllLines(HWND dialog, std::wstring (*format)(std::wstring_view))
{
    std::wstring text;
    for (int row = 0; row < SendDlgItemMessageW(dialog, kList, LB_GETCOUNT, 0, 0); ++row)
        text += format(ListBoxText(GetDlgItem(dialog, kList), row));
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
        || FAILED(SaveFile(path, bytes + Encode(AllLines(dialog, AsLine), Encoding::Utf16LE))))
        ShowMessage(context, dialog, MB_ICONERROR, text::CannotCreateFile, path);
}

void Print(tagThis* context, HWND dialog)
{
    const WaitCursor wait;
    ShowStatus(context, micro::Plain, text::Printing);
    if (PrintJob* job = shr_PrintOpen(dialog, WindowText(dialog).c_str())) {
        shr_PrintText(job, (WindowText(dialog) + L":\r\n\r\n" + AllLines(dialog, AsPrintedLines)).c_str());
        shr_PrintClose(job);
    }
    ShowReady(context);
}

} // namespace

INT_PTR MessageListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, TextId title, MessageLines lines)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        if (title)
            SetWindowTextW(dialog, LoadText(title).c_str());
        Fill(GetDlgItem(dialog, kList), lines(FromParam<tagThis>(lParam)));
        SetFocus(GetDlgItem(dialog, IDOK));
    }
    if (message != WM_COMMAND)
        return FALSE;
    auto* context = FromParam<tagThis>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (wParam == IDOK || wParam == IDCANCEL)
        EndDialog(dialog, wParam);
    else if (wParam == kCopyTo)
        CopyToFile(context, dialog);
    else if (wParam == kPrint)
        Print(context, dialog);
    else if (wParam == kClipboard)
        CopyTextToClipboard(dialog, AllLines(dialog, AsLine));
    return TRUE;
}

} // namespace kz
