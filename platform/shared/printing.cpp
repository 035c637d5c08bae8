#include "kz/shared/printing.h"

#include "kz/shared/memory.h"
#include "platform/shared/default_printer.h"
#include "platform/shared/print_job.h"
#include "support/handles.h"
#include "support/text.h"

#include <algorithm>
#include <commdlg.h>
#include <vector>
#include <winspool.h>

namespace kz {
namespace {

// The jobs between shr_PrintOpen and their close or abort, for shr_PrintJobOfHandle.
std::vector<PrintJob*> g_openJobs;

PrintJob* Forget(PrintJob* job)
{
    std::erase(g_openJobs, job);
    return job;
}

// The user's choice of printer, kept between jobs.
PRINTDLGW g_printer{sizeof g_printer};

// With the setup's orientation, paper and source over the chosen settings, which stay as they are.
UniqueDC OpenChosenPrinter(const PrintPageSetup* setup)
{
    if (!g_printer.hDevNames) {
        g_printer.Flags = PD_RETURNDEFAULT;
        if (!PrintDlgW(&g_printer) || !g_printer.hDevNames)
            return nullptr;
    }
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(g_printer.hDevNames));
    const auto* chosen = static_cast<const DEVMODEW*>(g_printer.hDevMode ? GlobalLock(g_printer.hDevMode) : nullptr);
    std::vector<BYTE> copy;
    if (chosen) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(chosen);
        copy.assign(bytes, bytes + chosen->dmSize + chosen->dmDriverExtra);
    }
    auto* mode = copy.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(copy.data());
    if (mode && setup) {
        if (setup->orientation == 1 || setup->orientation == 2) {
            mode->dmOrientation = setup->orientation == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            mode->dmFields |= DM_ORIENTATION;
        }
        if (setup->paperSize > 0) {
            mode->dmPaperSize = static_cast<short>(setup->paperSize);
            mode->dmFields = (mode->dmFields | DM_PAPERSIZE) & ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        }
        if (setup->paperSource > 0) {
            mode->dmDefaultSource = static_cast<short>(setup->paperSource);
            mode->dmFields |= DM_DEFAULTSOURCE;
        }
    }
    UniqueDC printer(CreateDCW(nullptr, reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset, nullptr, mode));
    if (chosen)
        GlobalUnlock(g_printer.hDevMode);
    GlobalUnlock(g_printer.hDevNames);
    return printer;
}

// Null for null.
HGLOBAL Duplicate(HGLOBAL block)
{
    const SIZE_T size = block ? GlobalSize(block) : 0;
    const HGLOBAL copy = size ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    if (!copy)
        return nullptr;
    memcpy(GlobalLock(copy), GlobalLock(block), size);
    GlobalUnlock(block);
    GlobalUnlock(copy);
    return copy;
}

void Free(HGLOBAL& block)
{
    if (block)
        GlobalFree(std::exchange(block, nullptr));
}

} // namespace

struct PrinterCopy {
    HGLOBAL names;
    HGLOBAL mode;
};

UniqueDC DefaultPrinter()
{
    wchar_t name[MAX_PATH];
    DWORD size = MAX_PATH;
    return UniqueDC(GetDefaultPrinterW(name, &size) ? CreateICW(nullptr, name, nullptr, nullptr) : nullptr);
}

KZ_API PrintJob* shr_PrintOpen(HWND owner, const wchar_t* documentName)
{
    return shr_PrintOpenPage(owner, documentName, nullptr);
}

KZ_API PrintJob* shr_PrintOpenPage(HWND, const wchar_t* documentName, const PrintPageSetup* setup)
{
    UniqueDC printer = OpenChosenPrinter(setup);
    if (!printer)
        return nullptr;
    const DOCINFOW document{sizeof document, documentName && *documentName ? documentName : L"Korvane"};
    if (StartDocW(printer.get(), &document) <= 0)
        return nullptr;
    const RECT margins = setup ? RECT{setup->marginLeft, setup->marginTop, setup->marginRight, setup->marginBottom}
                               : RECT{-1, -1, -1, -1};
    g_openJobs.push_back(new PrintJob(std::move(printer), margins));
    return g_openJobs.back();
}

KZ_API BOOL shr_PrintClose(PrintJob* job)
{
    return job && std::unique_ptr<PrintJob>(Forget(job))->Finish();
}

KZ_API void shr_PrintAbort(PrintJob* job)
{
    if (job)
        std::unique_ptr<PrintJob>(Forget(job))->Abort();
}

KZ_API void shr_GetDateTimeText(wchar_t* date, wchar_t* time)
{
    // The forms are written whole and then cut, so that a long one never leaves a buffer without its terminator.
    wchar_t buffer[80] = L"";
    if (date) {
        if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, 80))
            buffer[0] = 0;
        lstrcpynW(date, buffer, kDateTimeTextLength);
    }
    if (time) {
        if (!GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, buffer, 80))
            buffer[0] = 0;
        lstrcpynW(time, buffer, kDateTimeTextLength);
    }
}

KZ_API PrintJob* shr_PrintJobOfHandle(HDC dc)
{
    const auto found =
        std::find_if(g_openJobs.begin(), g_openJobs.end(), [dc](PrintJob* job) { return job->PrintsOn(dc); });
    return found == g_openJobs.end() ? nullptr : *found;
}

KZ_API void shr_PrintSetScale(PrintJob* job, int scale)
{
    if (job)
        job->SetScale(scale);
}

KZ_API int shr_PrintToDevice(PrintJob* job, int value, PrintAxis axis)
{
    return job ? job->ToDevice(value, axis) : 0;
}

KZ_API int shr_PrintGetMetric(PrintJob* job, PrintMetric which)
{
    return job ? job->Metric(which) : 0;
}

KZ_API BOOL shr_PrintDefineFont(PrintJob* job, int slot, const wchar_t* face, int height, int weight, int pitch,
                                int family, BOOL italic, BOOL underline)
{
    if (!job)
        return FALSE;
    LOGFONTW font{.lfHeight = PrintJob::FontHeight(height ? height : -10),
                  .lfWeight = weight,
                  .lfItalic = static_cast<BYTE>(italic ? TRUE : FALSE),
                  .lfUnderline = static_cast<BYTE>(underline ? TRUE : FALSE),
                  .lfCharSet = DEFAULT_CHARSET,
                  .lfPitchAndFamily = static_cast<BYTE>((pitch & 3) | (family & 0xF0))};
    CopyText(font.lfFaceName, OrEmpty(face));
    return job->DefineFont(slot, font);
}

KZ_API int shr_PrintSelectFont(PrintJob* job, int slot)
{
    return job ? job->SelectFont(slot) : 0;
}

KZ_API int shr_PrintTextWidth(PrintJob* job, const wchar_t* text)
{
    return job ? job->TextWidth(OrEmpty(text)) : 0;
}

KZ_API int shr_PrintLineHeight(PrintJob* job)
{
    return job ? job->LineHeight() : 0;
}

KZ_API int shr_PrintText(PrintJob* job, const wchar_t* text)
{
    return job ? job->Text(OrEmpty(text)) : -1;
}

KZ_API int shr_PrintTextAt(PrintJob* job, const wchar_t* text, int x, int y, int stay)
{
    return job ? job->TextAt(OrEmpty(text), x, y, stay != 0) : -1;
}

KZ_API int shr_PrintTextAtColumn(PrintJob* job, int x, const wchar_t* text, int)
{
    return job ? job->TextAtColumn(x, OrEmpty(text)) : -1;
}

KZ_API int shr_PrintGetX(PrintJob* job)
{
    return job ? job->X() : 0;
}

KZ_API int shr_PrintGetY(PrintJob* job)
{
    return job ? job->Y() : 0;
}

KZ_API int shr_PrintNewPage(PrintJob* job)
{
    return job ? job->NewPage() : -1;
}

KZ_API int shr_PrintPageNumber(PrintJob* job)
{
    return job ? job->PageNumber() : 0;
}

KZ_API void shr_PrintSetPageHeader(PrintJob* job, const wchar_t* text)
{
    if (job)
        job->SetPageHeader(OrEmpty(text));
}

KZ_API int shr_PrintBox(PrintJob* job, const PrintRect* rect, int lineWidth)
{
    return job && rect ? job->Box(*rect, lineWidth) : -1;
}

KZ_API int shr_PrintSegment(PrintJob* job, POINT from, POINT to, int lineWidth)
{
    const POINT points[] = {from, to};
    return job ? job->Polyline(points, 2, lineWidth) : -1;
}

KZ_API int shr_PrintRoundRect(PrintJob* job, const PrintRect* rect, int cornerWidth, int cornerHeight, int lineWidth)
{
    return job && rect ? job->RoundRect(*rect, cornerWidth, cornerHeight, lineWidth) : -1;
}

KZ_API int shr_PrintEllipse(PrintJob* job, const PrintRect* rect, int lineWidth)
{
    return job && rect ? job->Ellipse(*rect, lineWidth) : -1;
}

KZ_API int shr_PrintLine(PrintJob* job, const POINT* points, int count, int lineWidth)
{
    return job ? job->Polyline(points, count, lineWidth) : -1;
}

KZ_API int shr_PrintPicture(Heap*, PrintJob* job, const wchar_t* file, int x, int y, int width, int height)
{
    return job ? job->Picture(file, {x, y, width, height}) : -1;
}

KZ_API HDC shr_PrintGetJobHandle(PrintJob* job)
{
    return job ? job->DrawingContext() : nullptr;
}

KZ_API HWND shr_PrintShowCancel(PrintJob* job, HWND owner, const wchar_t* status)
{
    return job ? job->ShowCancel(owner, status) : nullptr;
}

KZ_API void shr_PrintSetStatus(PrintJob* job, const wchar_t* status)
{
    if (job)
        job->SetStatus(status);
}

KZ_API BOOL shr_PrintIsCancelled(PrintJob* job)
{
    return job && job->Cancelled();
}

KZ_API void shr_PrintCancel(PrintJob* job)
{
    if (job)
        job->Cancel();
}

KZ_API BOOL shr_PrintDialog(HWND owner, PrintChoice* choice)
{
    if (!choice)
        return FALSE;
    PRINTDLGW dialog{sizeof dialog};
    dialog.hwndOwner = owner;
    dialog.hDevNames = Duplicate(g_printer.hDevNames);
    dialog.hDevMode = Duplicate(g_printer.hDevMode);
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nCopies = 1;
    const BOOL chosen = PrintDlgW(&dialog);
    if (chosen) {
        choice->printer = dialog.hDC;
        choice->copies = 1;
        choice->collate = FALSE;
        choice->landscape = FALSE;
        choice->printerName[0] = 0;
        if (const auto* mode = static_cast<const DEVMODEW*>(dialog.hDevMode ? GlobalLock(dialog.hDevMode) : nullptr)) {
            choice->copies = std::max<int>(mode->dmCopies, 1);
            choice->collate = mode->dmCollate == DMCOLLATE_TRUE;
            choice->landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
            CopyText(choice->printerName, mode->dmDeviceName);
            GlobalUnlock(dialog.hDevMode);
        }
    }
    Free(dialog.hDevNames);
    Free(dialog.hDevMode);
    return chosen;
}

KZ_API BOOL shr_PrinterGetDefault(wchar_t* name, int capacity)
{
    if (!name || capacity <= 0)
        return FALSE;
    DWORD size = static_cast<DWORD>(capacity);
    return GetDefaultPrinterW(name, &size);
}

KZ_API PrinterCopy* shr_PrinterGetDevMode(Heap* heap)
{
    auto* copy = static_cast<PrinterCopy*>(shr_MemAlloc(heap, sizeof(PrinterCopy)));
    if (copy)
        *copy = {Duplicate(g_printer.hDevNames), Duplicate(g_printer.hDevMode)};
    return copy;
}

KZ_API void shr_RunStateFree(PrinterCopy* copy)
{
    if (!copy)
        return;
    Free(g_printer.hDevNames);
    Free(g_printer.hDevMode);
    g_printer.hDevNames = std::exchange(copy->names, nullptr);
    g_printer.hDevMode = std::exchange(copy->mode, nullptr);
}

KZ_API BOOL shr_PrinterSetup(HWND owner)
{
    g_printer.hwndOwner = owner;
    g_printer.Flags = PD_PRINTSETUP;
    return PrintDlgW(&g_printer);
}

} // namespace kz
