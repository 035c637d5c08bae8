// Printing a control's rows: pages laid out from its bands and drawn as the window draws them.

#include "kz/ravelin/control.h"
#include "kz/shared/printing.h"
#include "platform/ravelin/grid_control.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {

int GridControl::Print(const wchar_t* documentName)
{
    PrintJob* job = shr_PrintOpen(m_window, documentName && *documentName ? documentName : L"Ravelin");
    if (!job) {
        m_lastError = L"There is no printer to print on.";
        return -1;
    }
    // The control's pixels print at the screen's size, 96 to the inch; the page measured in them.
    shr_PrintSetScale(job, 100000 / 96);
    const int unit = std::max(shr_PrintToDevice(job, 1000, PrintAxis::Vertical), 1);
    const int across = std::max(shr_PrintToDevice(job, 1000, PrintAxis::Horizontal), 1);
    const int pageWidth = MulDiv(shr_PrintGetMetric(job, PrintMetric::PageWidth), 1000, across);
    const int pageHeight = MulDiv(shr_PrintGetMetric(job, PrintMetric::PageHeight), 1000, unit);
    const int header = HeaderHeight();
    const int footer = m_definition.BandHeight(L"footer");
    const int summary = m_definition.BandHeight(L"summary");
    const int room = std::max(pageHeight - header - footer, RowHeight());
    const int perPage = std::max(room / RowHeight(), 1);
    const int rows = RowCount();
    int pages = std::max((rows + perPage - 1) / perPage, 1);
    // The summary follows the last row, on a page of its own when the last page has no room left for it.
    if (summary > 0 && (rows - (pages - 1) * perPage) * RowHeight() + summary > room && rows > 0)
        ++pages;

    const int savedRows = m_rowsScrolled;
    const int savedPixels = m_pixelsScrolled;
    const RECT page{0, 0, pageWidth, pageHeight};
    bool drawn = true;
    for (int number = 1; number <= pages && drawn; ++number) {
        const HDC dc = shr_PrintGetJobHandle(job);
        if (!dc || shr_PrintIsCancelled(job)) {
            drawn = false;
            break;
        }
        m_rowsScrolled = std::min((number - 1) * perPage, rows);
        m_pixelsScrolled = 0;
        m_printing = {number, pages, std::min(m_rowsScrolled + perPage, rows), number == pages};
        const int state = SaveDC(dc);
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM scale{static_cast<float>(across) / 1000.0f, 0, 0, static_cast<float>(unit) / 1000.0f, 0, 0};
        ModifyWorldTransform(dc, &scale, MWT_LEFTMULTIPLY);
        SetBkMode(dc, TRANSPARENT);
        const SelectedObject font(dc, InterfaceFont());
        if (IsGrid())
            PaintGrid(dc, page);
        else
            PaintBands(dc, page);
        RestoreDC(dc, state);
        if (number < pages)
            shr_PrintNewPage(job);
    }
    m_rowsScrolled = savedRows;
    m_pixelsScrolled = savedPixels;
    m_printing = {};
    if (!drawn) {
        shr_PrintAbort(job);
        m_lastError = L"The printing was cancelled.";
        return -1;
    }
    if (!shr_PrintClose(job)) {
        m_lastError = L"The printer did not take the job.";
        return -1;
    }
    return pages;
}

KZ_API int rve_Print(HWND control, const wchar_t* documentName)
{
    GridControl* grid = GridControl::Of(control);
    return grid ? grid->Print(documentName) : -1;
}

} // namespace kz
