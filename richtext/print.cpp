// Printing: the document's pages, the same as the screen shows them, onto a printer device context.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"

#include "kz/shared/dialogs.h"
#include "kz/shared/printing.h"
#include "support/text.h"

#include <winspool.h>

using namespace kz;
using namespace kz::rtc;

namespace {

// One print at a time in a process: whether it is to stop, and its cancel dialog.
bool g_cancel = false;
HWND g_cancelDialog = nullptr;

// "2-3,5": pages and ranges of pages; what is read before a mistake counts.
std::vector<std::pair<int, int>> ReadPages(const std::wstring& text)
{
    std::vector<std::pair<int, int>> pages;
    size_t at = 0;
    auto skip = [&] {
        while (at < text.size() && text[at] == L' ')
            ++at;
    };
    auto number = [&](int& value) {
        skip();
        if (at >= text.size() || !iswdigit(text[at]))
            return false;
        value = 0;
        while (at < text.size() && iswdigit(text[at]))
            value = value * 10 + (text[at++] - L'0');
        return true;
    };
    int from = 0;
    while (number(from)) {
        skip();
        int to = from;
        if (at < text.size() && text[at] == L'-') {
            ++at;
            if (!number(to))
                break;
            skip();
            if (at < text.size() && text[at] != L',') {
                break;
            }
        }
        pages.emplace_back(from, to);
        if (at < text.size() && text[at] == L',')
            ++at;
    }
    return pages;
}

} // namespace

BOOL __stdcall RTC_PrtAbortProc(HDC, int)
{
    MSG message;
    while (!g_cancel && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            g_cancel = true;
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!g_cancelDialog || !IsDialogMessageW(g_cancelDialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return !g_cancel;
}

INT_PTR __stdcall RTC_PrtAbortDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        if (lParam)
            SetDlgItemTextW(dialog, IDC_RTC_PRINT_STATUS, reinterpret_cast<const wchar_t*>(lParam));
        EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        shr_DlgCenter(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(dialog);
        g_cancel = true;
        if (g_cancelDialog == dialog)
            g_cancelDialog = nullptr;
        return TRUE;
    }
    return FALSE;
}

namespace {

bool Wanted(const std::vector<std::pair<int, int>>& pages, int parity, int page)
{
    if ((parity == 1 && page % 2) || (parity == 2 && page % 2 == 0))
        return false;
    return pages.empty() || std::any_of(pages.begin(), pages.end(), [&](auto range) {
               return range.first <= page && page <= range.second;
           });
}

// Prints one page onto a device context that is inside a page already.
void PrintPageOn(tagRTCInstance& instance, HDC dc, int page)
{
    instance.print_page = page;
    CKZTxText& text = instance.text_ctl->text;
    text.PutInt(L"PrintDevice", static_cast<int>(reinterpret_cast<INT_PTR>(dc)), VT_I4);
    text.CallInt(L"PrintPage", {page}, 0, VT_I2);
}

// The rows of the Ravelin control whose document each printed copy repeats; 0 without one.
int RowsToPrint(const tagRTCInstance& instance)
{
    const HWND ravelin = reinterpret_cast<HWND>(instance.rv_object);
    return (instance.shared_data || instance.rv_bound) && IsWindow(ravelin)
               ? static_cast<int>(SendMessageW(ravelin, 1320, 0, 0))
               : 0;
}

struct PageWalk {
    std::vector<std::pair<int, int>> pages;
    int parity = 0;
    int documentRepeats = 1;
    int pageRepeats = 1;
};

// Walks the pages to print: every copy of the document, for each row its pages, each page as often as it repeats.
// The page number counts on over the rows; the fields show the row being printed, and the current row comes back.
template <typename Stop, typename Print>
void WalkPages(HWND window, tagRTCInstance& instance, const PageWalk& walk, Stop stop, Print print)
{
    const int rows = RowsToPrint(instance);
    const int keptRow = instance.current_row;
    FireRavelinEvent(window, instance, ravelin_event::PrintStart);
    for (int repeat = 0; repeat < walk.documentRepeats && !stop(); ++repeat) {
        int number = 0;
        for (int row = 1; row <= std::max(rows, 1) && !stop(); ++row) {
            if (rows > 0) {
                instance.current_row = row;
                FillCurrentRow(instance);
            }
            const int total = instance.text_ctl->text.GetInt(L"CurrentPages", 0);
            for (int page = 1; page <= total && !stop(); ++page) {
                ++number;
                for (int copy = 0; Wanted(walk.pages, walk.parity, number) && copy < walk.pageRepeats && !stop();
                     ++copy) {
                    // A presentation's control may pass over a page.
                    if (FireRavelinEvent(window, instance, ravelin_event::PrintPage) != 0)
                        continue;
                    if (instance.rv_bound)
                        RefreshComputedFields(instance, false);
                    if (!print(page, number, total * std::max(rows, 1)))
                        return;
                }
            }
        }
    }
    if (rows > 0 && IsWindow(window) && WithText(window) == &instance) {
        FireRavelinEvent(window, instance, ravelin_event::PrintEnd);
        instance.current_row = keptRow;
        FillCurrentRow(instance);
    }
}

} // namespace

int RTC_Print(HWND window, HDC given, const tagRTCPrintSettings* block, int silent)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    PrintSettings settings = instance->print;
    int parity = 0;
    bool inJob = false;
    if (block) {
        settings.range = block->range ? block->range : L"";
        settings.documentName = block->documentName ? block->documentName : L"";
        settings.copies = block->copies;
        settings.collate = block->collate;
        parity = block->parity;
        if (block->device)
            settings.device = block->device;
        if (block->port)
            settings.port = block->port;
        inJob = given && block->options[0];
        silent = silent || block->options[3];
    }
    // The print settings may ask for the print dialog before every print of the window.
    tagRTCPrintSettings prompted{};
    if (!given && !block && settings.prompt) {
        prompted.range = settings.range.c_str();
        prompted.documentName = settings.documentName.c_str();
        prompted.copies = settings.copies;
        prompted.collate = settings.collate;
        prompted.options[4] = 1;
        block = &prompted;
    }
    if (!given && block && block->options[4]) {
        // The print dialog first: the printer it gives takes the job, and makes the copies itself.
        PrintChoice choice{};
        if (!shr_PrintDialog(window, &choice) || !choice.printer)
            return 1;
        tagRTCPrintSettings chosen = *block;
        chosen.options[0] = 0;
        chosen.options[4] = 0;
        chosen.copies = 1;
        chosen.device = choice.printerName;
        chosen.port = nullptr;
        const int printed = RTC_Print(window, choice.printer, &chosen, silent);
        DeleteDC(choice.printer);
        return printed;
    }
    PageWalk walk;
    walk.pages = ReadPages(settings.range);
    walk.parity = parity;
    const int copies = std::max<int>(1, settings.copies);
    walk.documentRepeats = settings.collate ? copies : 1;
    walk.pageRepeats = settings.collate ? 1 : copies;
    const std::wstring document = settings.documentName.empty() ? L"RichTextDocument" : settings.documentName;
    instance->printing = true;
    g_cancel = false;
    // The window can go while messages are pumped between pages: every page asks first.
    auto alive = [&] { return IsWindow(window) && WithText(window) == instance; };
    int result = 1;
    if (!given) {
        // The chosen printer, through the print layer: its pages are the screen's pages.
        PrintJob* job = shr_PrintOpen(window, document.c_str());
        if (!job) {
            instance->printing = false;
            return -1;
        }
        if (!silent)
            shr_PrintShowCancel(job, window, document.c_str());
        WalkPages(
            window, *instance, walk, [&] { return !alive() || shr_PrintIsCancelled(job); },
            [&](int page, int, int) {
                const HDC dc = shr_PrintGetJobHandle(job);
                if (!dc)
                    return false;
                PrintPageOn(*instance, dc, page);
                shr_PrintNewPage(job);
                return true;
            });
        if (shr_PrintIsCancelled(job) || !alive())
            shr_PrintAbort(job);
        else if (!shr_PrintClose(job))
            result = -1;
    } else {
        SetAbortProc(given, RTC_PrtAbortProc);
        std::wstring status = LoadText(IDS_RTC_PRINTING);
        if (!settings.device.empty() && !settings.port.empty())
            status = FormatText(IDS_RTC_PRINT_ON, settings.device, settings.port);
        if (!silent)
            g_cancelDialog = CreateDialogParamW(Module(), MAKEINTRESOURCEW(IDD_RTC_PRINT_CANCEL), window,
                                                RTC_PrtAbortDlg, reinterpret_cast<LPARAM>(status.c_str()));
        // The dialog goes with the call, however it ends.
        struct DialogEnd {
            ~DialogEnd()
            {
                if (g_cancelDialog)
                    DestroyWindow(g_cancelDialog);
                g_cancelDialog = nullptr;
            }
        } dialogEnd;
        DOCINFOW info{sizeof info, document.c_str()};
        // A job that cannot start prints nothing and says so.
        if (!inJob && StartDocW(given, &info) <= 0) {
            instance->printing = false;
            return -1;
        }
        // Inside the caller's job the pages are still this call's, drawn from the context's own origin; the caller
        // gets its context back as it was.
        const int saved = inJob ? SaveDC(given) : 0;
        if (inJob) {
            SetWindowOrgEx(given, 0, 0, nullptr);
            SetViewportOrgEx(given, 0, 0, nullptr);
            SetMapMode(given, MM_TEXT);
        }
        WalkPages(
            window, *instance, walk, [&] { return g_cancel || !alive(); },
            [&](int page, int number, int total) {
                instance->print_page = page;
                if (StartPage(given) <= 0) {
                    g_cancel = true;
                    result = -1;
                    return false;
                }
                PrintPageOn(*instance, given, page);
                EndPage(given);
                if (g_cancelDialog)
                    SetDlgItemTextW(g_cancelDialog, IDC_RTC_PRINT_STATUS,
                                    FormatText(IDS_RTC_PRINT_PROGRESS, number, total).c_str());
                RTC_PrtAbortProc(given, 0);
                return true;
            });
        if (inJob) {
            RestoreDC(given, saved);
        } else {
            if (g_cancel || !alive())
                AbortDoc(given);
            else
                EndDoc(given);
        }
    }
    if (alive())
        instance->printing = false;
    return result;
}
