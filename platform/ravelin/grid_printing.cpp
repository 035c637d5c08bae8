// Printing a control's rows: pages laid out from its bands and drawn as the window draws them.

#include "kz/ravelin/control.h"
#include "kz/shared/printing.h"
#include "platform/ravelin/grid_control.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

using ravelin::Element;

// The columns that each group level breaks on, outer level first.
std::vector<std::vector<int>> GroupColumns(const RavelinObject& definition)
{
    std::vector<std::pair<int, std::vector<int>>> levels;
    for (const Element* group : definition.OfKind(L"group")) {
        std::vector<int> columns;
        if (const ravelin::Attribute* by = group->Find(L"by")) {
            const auto add = [&](const std::wstring& name) {
                const int number =
                    name.starts_with(L"#") ? ParseInt(name.substr(1)).value_or(0) : definition.ColumnNumber(name);
                if (number > 0)
                    columns.push_back(number);
            };
            if (by->value.isList) {
                for (const ravelin::Attribute& item : by->value.list)
                    add(item.value.text);
            } else {
                add(by->value.text);
            }
        }
        levels.emplace_back(group->Number(L"level", static_cast<int>(levels.size()) + 1), std::move(columns));
    }
    std::ranges::sort(levels, {}, &std::pair<int, std::vector<int>>::first);
    std::vector<std::vector<int>> ordered;
    for (auto& level : levels)
        ordered.push_back(std::move(level.second));
    return ordered;
}

int GroupBandHeight(const RavelinObject& definition, size_t level, const wchar_t* which)
{
    const auto groups = definition.OfKind(L"group");
    for (const Element* group : groups) {
        if (group->Number(L"level") == static_cast<int>(level) + 1)
            return std::max(group->Number(std::wstring(which) + L".height"), 0);
    }
    return 0;
}

} // namespace

std::vector<std::vector<GridControl::PrintedItem>> GridControl::FlowPages(int room) const
{
    const std::vector<std::vector<int>> groups = GroupColumns(m_definition);
    // Whether a group of the level or of an outer one starts at the row.
    const auto breaks = [&](int row, size_t level) {
        if (row <= 1 || row > RowCount())
            return true;
        for (size_t outer = 0; outer <= level; ++outer) {
            for (const int column : groups[outer]) {
                if (m_rows.At(row).values[column - 1] != m_rows.At(row - 1).values[column - 1])
                    return true;
            }
        }
        return false;
    };
    std::vector<PrintedItem> items;
    for (int row = 1; row <= RowCount(); ++row) {
        for (size_t level = 0; level < groups.size(); ++level) {
            if (breaks(row, level))
                items.push_back(
                    {L"header." + std::to_wstring(level + 1), row, GroupBandHeight(m_definition, level, L"header")});
        }
        items.push_back({L"detail", row, RowHeight()});
        for (size_t level = groups.size(); level-- > 0;) {
            if (breaks(row + 1, level))
                items.push_back(
                    {L"trailer." + std::to_wstring(level + 1), row, GroupBandHeight(m_definition, level, L"trailer")});
        }
    }
    items.push_back({L"summary", 0, m_definition.BandHeight(L"summary")});
    std::vector<std::vector<PrintedItem>> pages(1);
    int used = 0;
    for (PrintedItem& item : items) {
        if (item.height <= 0)
            continue;
        if (used + item.height > room && !pages.back().empty()) {
            pages.emplace_back();
            used = 0;
        }
        item.y = used;
        used += item.height;
        pages.back().push_back(std::move(item));
    }
    return pages;
}

void GridControl::PrintBands(HDC dc, const std::vector<PrintedItem>& items, int pageHeight) const
{
    const int header = HeaderHeight();
    for (const Element& element : m_definition.source.elements) {
        const std::wstring band = element.Text(L"band");
        if (!ravelin::IsVisible(element) || band.empty())
            continue;
        if (EqualsNoCase(band, L"header"))
            DrawObject(dc, element, 0, {0, 0});
        else if (EqualsNoCase(band, L"footer"))
            DrawObject(dc, element, 0, {0, pageHeight - m_definition.BandHeight(L"footer")});
        for (const PrintedItem& item : items) {
            if (EqualsNoCase(band, item.band))
                DrawObject(dc, element, item.row, {0, header + item.y});
        }
    }
}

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
    // The other styles flow their bands, group headers and trailers among the rows.
    const std::vector<std::vector<PrintedItem>> flowed =
        IsGrid() ? std::vector<std::vector<PrintedItem>>{} : FlowPages(room);
    if (!IsGrid())
        pages = static_cast<int>(flowed.size());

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
            PrintBands(dc, flowed[number - 1], pageHeight);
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
