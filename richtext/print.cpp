// Printing: the document's pages, the same as the screen shows them, onto a printer device context.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"

#include "kz/shared/dialogs.h"
#include "kz/shared/printing.h"
#include "support/handles.h"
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
            SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(lParam));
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

// Prints one page of the current row's document onto a device context that is inside a page already.
void PrintPageOn(tagRTCInstance& instance, HDC dc, int page)
{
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
    FireRavelinEvent(window, instance, ravelin_event::PrintStart, {RTC_PageCount(window)});
    for (int repeat = 0; repeat < walk.documentRepeats && !stop(); ++repeat) {
        int number = 0;
        for (int row = 1; row <= std::max(rows, 1) && !stop(); ++row) {
            if (rows > 0) {
                instance.current_row = row;
                FillCurrentRow(instance);
            }
            const int total = instance.text_ctl->text.GetInt(L"CurrentPages", 0);
            for (int page = 1; page <= total && !stop(); ++page) {
                instance.print_page = ++number;
                for (int copy = 0; Wanted(walk.pages, walk.parity, number) && copy < walk.pageRepeats && !stop();
                     ++copy) {
                    // A presentation's control may pass over a page.
                    if (FireRavelinEvent(window, instance, ravelin_event::PrintPage, {number}) != 0)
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

// The port of a printer, as the "devices" section of the profile gives it after the driver; empty when it has none.
std::wstring PrinterPort(const std::wstring& printer)
{
    wchar_t entry[512] = L"";
    GetProfileStringW(L"devices", printer.c_str(), L"", entry, 512);
    const std::wstring_view text(entry);
    const size_t comma = text.find(L',');
    return comma == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(comma + 1));
}

// The default printer with the orientation (1 landscape, 2 portrait), copies and collation asked for; null when
// there is none. printerCopies tells whether the printer makes the copies: only a device mode can ask it to.
UniqueDC OpenDefaultPrinter(const PrintSettings& settings, bool& printerCopies)
{
    printerCopies = false;
    wchar_t name[256] = L"";
    if (!shr_PrinterGetDefault(name, 256))
        return UniqueDC();
    std::vector<BYTE> mode;
    HANDLE printer = nullptr;
    if (OpenPrinterW(name, &printer, nullptr)) {
        const LONG size = DocumentPropertiesW(nullptr, printer, name, nullptr, nullptr, 0);
        if (size > 0) {
            mode.resize(static_cast<size_t>(size));
            auto* device = reinterpret_cast<DEVMODEW*>(mode.data());
            const bool prepared = DocumentPropertiesW(nullptr, printer, name, device, nullptr, DM_OUT_BUFFER) == IDOK;
            if (prepared) {
                if (settings.orientation == 1 || settings.orientation == 2) {
                    device->dmOrientation = settings.orientation == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
                    device->dmFields |= DM_ORIENTATION;
                }
                device->dmCopies = std::max<short>(settings.copies, 1);
                device->dmCollate = settings.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
                // Not merged back through the printer: that would make them the printer's settings for every
                // program after this print.
                device->dmFields |= DM_COPIES | DM_COLLATE;
            }
            if (!prepared)
                mode.clear();
        }
        ClosePrinter(printer);
    }
    UniqueDC dc(CreateDCW(nullptr, name, nullptr, mode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(mode.data())));
    printerCopies = dc && !mode.empty();
    return dc;
}

} // namespace

namespace {

// The pages onto the device context, under the cancel dialog unless silent. Inside the caller's job (inJob) the pages
// are still this call's, drawn from the context's own origin, and the caller gets its context back as it was.
int PrintOnto(HWND window, tagRTCInstance& instance, HDC dc, bool inJob, const PrintSettings& settings,
              const PageWalk& walk, const std::wstring& document, bool silent)
{
    // The window can go while messages are pumped between pages: every page asks first.
    auto alive = [&] { return IsWindow(window) && WithText(window) == &instance; };
    // A silent print keeps no cancel dialog and looks at no messages on its way.
    if (!silent)
        SetAbortProc(dc, RTC_PrtAbortProc);
    std::wstring status = LoadText(IDS_RTC_PRINTING);
    if (!settings.device.empty() && !settings.port.empty())
        status = FormatText(IDS_RTC_PRINT_ON, settings.device, settings.port);
    if (!silent)
        g_cancelDialog = CreateDialogParamW(Module(), MAKEINTRESOURCEW(IDD_RTC_PRINT_CANCEL), window, RTC_PrtAbortDlg,
                                            reinterpret_cast<LPARAM>(status.c_str()));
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
    if (!inJob && StartDocW(dc, &info) <= 0)
        return -1;
    const int saved = inJob ? SaveDC(dc) : 0;
    if (inJob) {
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetMapMode(dc, MM_TEXT);
    }
    int result = 1;
    WalkPages(
        window, instance, walk, [&] { return g_cancel || !alive(); },
        [&](int page, int number, int total) {
            if (StartPage(dc) <= 0) {
                g_cancel = true;
                result = -1;
                return false;
            }
            PrintPageOn(instance, dc, page);
            EndPage(dc);
            if (g_cancelDialog)
                SetDlgItemTextW(g_cancelDialog, IDC_RTC_PRINT_STATUS,
                                FormatText(IDS_RTC_PRINT_PROGRESS, number, total).c_str());
            if (!silent)
                RTC_PrtAbortProc(dc, 0);
            return true;
        });
    if (inJob)
        RestoreDC(dc, saved);
    else if (g_cancel || !alive())
        AbortDoc(dc);
    else
        EndDoc(dc);
    return result;
}

} // namespace

int RTC_Print(HWND window, HDC given, tagRTCPrintSettings* block, int silent)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    // The window is printing from the start of the call, print dialog included, to its end however it ends.
    instance->printing = true;
    struct PrintingEnd {
        HWND window;
        tagRTCInstance* instance;
        ~PrintingEnd()
        {
            if (IsWindow(window) && WithText(window) == instance)
                instance->printing = false;
        }
    } printingEnd{window, instance};
    PrintSettings settings = instance->print;
    int parity = 0;
    bool inJob = false;
    if (block) {
        // The caller's block says what was printed: no copies means one.
        block->copies = std::max<int16_t>(block->copies, 1);
        settings.range = block->range ? block->range : L"";
        settings.documentName = block->documentName ? block->documentName : L"";
        settings.copies = block->copies;
        settings.collate = block->collate;
        settings.orientation = block->orientation;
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
        prompted.orientation = settings.orientation;
        prompted.options[4] = 1;
        block = &prompted;
    }
    if (!given && block && block->options[4]) {
        // The print dialog first: the printer it gives takes the job, and makes the copies itself. The port is the
        // one that the profile's devices section names for it.
        PrintChoice choice{};
        choice.copies = block->copies;
        choice.collate = block->collate;
        choice.landscape = block->orientation == 1;
        // A dialog closed without a printer leaves no device context to print on.
        if (!shr_PrintDialog(window, &choice) || !choice.printer)
            return -1;
        // What the user chose goes back into the caller's block.
        if (block != &prompted) {
            block->copies = static_cast<int16_t>(std::max(choice.copies, 1));
            block->collate = choice.collate;
        }
        // The profile's devices section names the chosen printer's port; the caller's block is given both.
        const std::wstring port = PrinterPort(choice.printerName);
        tagRTCPrintSettings chosen = *block;
        if (!port.empty()) {
            instance->print.chosenDevice = choice.printerName;
            instance->print.chosenPort = port;
            chosen.device = instance->print.chosenDevice.c_str();
            chosen.port = instance->print.chosenPort.c_str();
            if (block != &prompted) {
                block->device = chosen.device;
                block->port = chosen.port;
            }
        }
        chosen.options[0] = 0;
        chosen.options[4] = 0;
        chosen.copies = 1;
        const int printed = RTC_Print(window, choice.printer, &chosen, silent);
        DeleteDC(choice.printer);
        return printed;
    }
    // Without a context of the caller's, the default printer; it makes the copies itself when it can be asked to.
    bool printerCopies = false;
    UniqueDC owned = given ? UniqueDC() : OpenDefaultPrinter(settings, printerCopies);
    const HDC dc = given ? given : owned.get();
    if (!dc)
        return -1;
    PageWalk walk;
    walk.pages = ReadPages(settings.range);
    walk.parity = parity;
    const int copies = printerCopies ? 1 : std::max<int>(1, settings.copies);
    walk.documentRepeats = settings.collate ? copies : 1;
    walk.pageRepeats = settings.collate ? 1 : copies;
    const std::wstring document = settings.documentName.empty() ? L"RichTextDocument" : settings.documentName;
    g_cancel = false;
    const int result = PrintOnto(window, *instance, dc, inJob, settings, walk, document, silent != 0);
    if (IsWindow(window) && WithText(window) == instance)
        SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    return result;
}

namespace kz::rtc {

int PrintWithRuntimeRecord(HWND window, tagRTCInstance& instance, const tagRTCPrintSettings* record)
{
    if (!record)
        return RTC_Print(window, nullptr, nullptr, instance.print.options[1]);
    // The runtime's pages, copies, collation and two options become the window's own; the rest stays the window's,
    // on the default printer as it is now.
    PrintSettings& own = instance.print;
    own.range = record->range ? record->range : L"";
    own.copies = record->copies;
    own.collate = record->collate;
    own.options[0] = 0;
    own.options[1] = record->options[1];
    own.options[3] = 0;
    own.options[4] = record->options[4];
    const short paper = own.paperSize;
    const short orientation = own.orientation;
    ReadDefaultPrinter(instance);
    own.paperSize = paper;
    own.orientation = orientation;
    tagRTCPrintSettings block{};
    block.range = own.range.c_str();
    block.documentName = own.documentName.c_str();
    block.device = own.device.c_str();
    block.port = own.port.c_str();
    block.marginLeft = own.marginLeft;
    block.marginRight = own.marginRight;
    block.marginTop = own.marginTop;
    block.marginBottom = own.marginBottom;
    block.copies = own.copies;
    block.paperSize = own.paperSize;
    block.orientation = own.orientation;
    block.collate = own.collate;
    std::copy(std::begin(own.options), std::end(own.options), std::begin(block.options));
    const int printed = RTC_Print(window, nullptr, &block, own.options[1]);
    if (WithText(window) == &instance)
        own.copies = block.copies;
    return printed;
}

} // namespace kz::rtc
