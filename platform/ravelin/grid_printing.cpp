// Printing a control's rows: pages laid out from its bands and drawn as the window draws them.

#include "kz/ravelin/control.h"
#include "kz/shared/printing.h"
#include "platform/ravelin/data/row_groups.h"
#include "platform/ravelin/grid_control.h"
#include "platform/ravelin/rich_text_presentation.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

using ravelin::Element;

// The object's print settings: margins in thousandths of its unit (an inch, or a centimetre for a unit of
// 2540), orientation, paper and its source; what it does not say is the printer's.
PrintPageSetup PageSetupOf(const Element* general)
{
    // A margin of -1 stands for one the object does not state. Without an object the margins all
    // go back as -1 and the other settings as 0.
    PrintPageSetup setup{-1, -1, -1, -1, 0, 0, 0};
    if (!general)
        return setup;
    const bool centimetres = general->Number(L"richtext.unit", 1000) == 2540;
    const auto margin = [&](const wchar_t* name) {
        if (!general->Has(name))
            return -1;
        // A stated negative margin becomes 0, so that it cannot be taken for the -1 of an unstated
        // one. With the centimetre unit, 2540 comes out as 1000, one inch in thousandths.
        const int value = std::max(general->Number(name), 0);
        return centimetres ? MulDiv(value, 1000, 2540) : value;
    };
    setup.marginLeft = margin(L"print.margin.left");
    setup.marginRight = margin(L"print.margin.right");
    setup.marginTop = margin(L"print.margin.top");
    setup.marginBottom = margin(L"print.margin.bottom");
    setup.orientation = general->Number(L"print.orientation");
    setup.paperSize = general->Number(L"print.paper.size");
    setup.paperSource = general->Number(L"print.paper.source");
    return setup;
}

// The right edge of what an object covers.
int RightOf(const Element& element)
{
    // A line has no width of its own and may be drawn either way round, so the greater of its ends
    // counts.
    if (element.kind == L"line")
        return std::max(element.Number(L"x1"), element.Number(L"x2"));
    return element.Number(L"x") + std::max(element.Number(L"width"), 0);
}

} // namespace

// Lists every band of every row from top to bottom, then deals the list out to pages that hold
// `room` pixels between header and footer. The result has at least one page, even an empty one,
// which Print relies on when it divides by page counts.
std::vector<std::vector<GridControl::PrintedItem>> GridControl::FlowPages(int room) const
{
    const std::vector<ravelin::GroupLevel> groups = ravelin::GroupLevels(m_definition);
    std::vector<PrintedItem> items;
    for (int row = 1; row <= RowCount(); ++row) {
        for (size_t level = 0; level < groups.size(); ++level) {
            if (ravelin::GroupStartsAt(groups, level, m_rows, row))
                items.push_back(
                    {L"header." + std::to_wstring(groups[level].level), row, PixelsY(groups[level].headerHeight)});
        }
        items.push_back({L"detail", row, RowHeight()});
        // Trailers run from the innermost group outwards, the reverse of the headers. A group ends
        // where the next row starts another, so the last row asks about the row one past the end.
        for (size_t level = groups.size(); level-- > 0;) {
            if (ravelin::GroupStartsAt(groups, level, m_rows, row + 1))
                items.push_back(
                    {L"trailer." + std::to_wstring(groups[level].level), row, PixelsY(groups[level].trailerHeight)});
        }
    }
    items.push_back({L"summary", 0, BandPixels(L"summary")});
    // Bands without height go before paging, so that none of them can open a page of its own.
    std::erase_if(items, [](const PrintedItem& item) { return item.height <= 0; });
    // A group's header keeps to the first row of its group: where they do not both fit, they start the next page.
    const auto needed = [&](size_t index) {
        int height = 0;
        for (size_t next = index; next < items.size(); ++next) {
            height += items[next].height;
            if (!items[next].band.starts_with(L"header."))
                break;
        }
        return height;
    };
    std::vector<std::vector<PrintedItem>> pages(1);
    int used = 0;
    for (size_t index = 0; index < items.size(); ++index) {
        PrintedItem& item = items[index];
        // An item taller than the page stays on the page that is still empty; without that test a
        // blank page would come before it.
        if (used + needed(index) > room && !pages.back().empty()) {
            pages.emplace_back();
            used = 0;
        }
        // The place counts from the top of this page's room, not from the first page.
        item.y = used;
        used += item.height;
        pages.back().push_back(std::move(item));
    }
    return pages;
}

// Cuts the width of the rows into parts one page wide, as pairs of left and right edge in
// unscrolled pixels. `width` must be above zero or the loop would not advance; Print passes at
// least 1.
std::vector<std::pair<int, int>> GridControl::AcrossPages(int width) const
{
    std::vector<int> edges;
    const GridLayout layout = IsGrid() ? Layout() : GridLayout{};
    for (const Element* cell : layout.cells)
        edges.push_back(GridCellRect(cell, 0, layout).right + m_pixelsScrolled);
    for (const Element& element : m_definition.source.elements) {
        const std::wstring band = element.Text(L"band");
        // In a grid the columns and their headings were measured from the layout above, so their
        // own x and width are passed over here.
        const bool cell = IsGrid() && (EqualsNoCase(band, L"detail") || IsHeadingOf(element, layout.cells));
        if (!band.empty() && !cell && ravelin::IsVisible(element))
            edges.push_back(PixelsX(RightOf(element)));
    }
    const int extent = edges.empty() ? 0 : std::ranges::max(edges);
    std::vector<std::pair<int, int>> parts;
    for (int left = 0; left < extent || parts.empty();) {
        int right = left + width;
        int fitting = 0;
        // The cut falls on the last right edge that still fits. With a width of 700 and edges at
        // 300, 650 and 900 the parts are 0 to 650 and 650 to 1350. Where no edge fits, an object
        // wider than the page is cut at the page's width.
        for (const int edge : edges) {
            if (edge > left && edge <= right)
                fitting = std::max(fitting, edge);
        }
        if (fitting && fitting < extent)
            right = fitting;
        parts.emplace_back(left, right);
        left = right;
    }
    return parts;
}

void GridControl::PrintPage(HDC dc, const std::vector<PrintedItem>& items, std::pair<int, int> part,
                            int pageHeight) const
{
    // What reaches past the part's far edge prints on the page beside this one.
    const int width = part.second - part.first;
    // Read from right to left, the part starts at the page's right side, so the clip is measured
    // from there. Print must have set m_printing first, and its RestoreDC takes the clip off
    // again.
    if (RightToLeft())
        IntersectClipRect(dc, m_printing.width - width, 0, m_printing.width, pageHeight);
    else
        IntersectClipRect(dc, 0, 0, width, pageHeight);
    DrawItems(dc, items);
    DrawHeaderAndFooter(dc, pageHeight);
}

// Returns the number of pages printed, 1 for a rich text presentation, or -1 with the reason in
// m_lastError.
int GridControl::Print(const wchar_t* documentName)
{
    // A rich text presentation prints its documents itself, and answers only whether it did.
    if (m_richText) {
        if (RichTextPresentation::Print(m_richText))
            return 1;
        m_lastError = L"The printing failed.";
        return -1;
    }
    const Element* general = m_definition.Find(L"ravelin");
    std::wstring name = documentName && *documentName ? documentName : L"";
    if (name.empty() && general)
        name = general->Text(L"print.documentname");
    if (name.empty())
        name = L"Ravelin";
    if (general && (general->Number(L"print.prompt") || general->IsYes(L"print.prompt"))
        && !shr_PrinterSetup(m_window)) {
        m_lastError = L"The printing was cancelled.";
        return -1;
    }
    const PrintPageSetup setup = PageSetupOf(general);
    PrintJob* job = shr_PrintOpenPage(m_window, name.c_str(), &setup);
    if (!job) {
        m_lastError = L"There is no printer to print on.";
        return -1;
    }
    // The control's pixels print at the screen's size, 96 to the inch; the page measured in them.
    shr_PrintSetScale(job, 100000 / 96);
    // Device units to 1000 pixels, kept above zero because they divide below. If 1000 pixels make
    // 6250 units, a page 5000 units wide measures 800 pixels.
    const int unit = std::max(shr_PrintToDevice(job, 1000, PrintAxis::Vertical), 1);
    const int across = std::max(shr_PrintToDevice(job, 1000, PrintAxis::Horizontal), 1);
    const int pageWidth = std::max(MulDiv(shr_PrintGetMetric(job, PrintMetric::PageWidth), 1000, across), 1);
    const int pageHeight = MulDiv(shr_PrintGetMetric(job, PrintMetric::PageHeight), 1000, unit);
    // At least one row's height, even where header and footer fill the page.
    const int room = std::max(pageHeight - HeaderHeight() - BandPixels(L"footer"), RowHeight());

    // Drawing reads the window's scroll members, so they are borrowed for the job. Every way out
    // of the page loop must reach the lines that put them back; hence the break there rather than
    // a return.
    const int savedRows = m_rowsScrolled;
    const int savedPixels = m_pixelsScrolled;
    m_rowsScrolled = 0;
    m_pixelsScrolled = 0;
    const std::vector<std::vector<PrintedItem>> down = FlowPages(room);
    const std::vector<std::pair<int, int>> parts = AcrossPages(pageWidth);
    // Each row of pages prints its parts from left to right before the next row of pages.
    const int pages = static_cast<int>(down.size() * parts.size());
    bool drawn = true;
    for (int number = 1; number <= pages && drawn; ++number) {
        const HDC dc = shr_PrintGetJobHandle(job);
        if (!dc || shr_PrintIsCancelled(job)) {
            drawn = false;
            break;
        }
        // With two parts, page 3 takes the first part of the second row of pages.
        const std::pair<int, int> part = parts[(number - 1) % parts.size()];
        m_pixelsScrolled = part.first;
        m_printing = {number, pages, pageWidth};
        const int state = SaveDC(dc);
        // A world transform is refused unless the device context is in advanced graphics mode, so
        // the mode comes first.
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM scale{static_cast<float>(across) / 1000.0f, 0, 0, static_cast<float>(unit) / 1000.0f, 0, 0};
        ModifyWorldTransform(dc, &scale, MWT_LEFTMULTIPLY);
        SetBkMode(dc, TRANSPARENT);
        const SelectedObject font(dc, InterfaceFont());
        PrintPage(dc, down[(number - 1) / parts.size()], part, pageHeight);
        RestoreDC(dc, state);
        // No new page after the last one, which would come out blank.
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
