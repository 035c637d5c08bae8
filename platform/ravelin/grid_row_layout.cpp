// Where a control's rows stand in its window, with the bands of the groups that start and end among them.

#include "platform/ravelin/data/row_groups.h"
#include "platform/ravelin/grid_control.h"
#include "support/window.h"

namespace kz {

// Groups whose bands have no height count as none; RowTop and ItemAt then work by plain division
// and multiplication instead of listing the rows.
bool GridControl::HasGroupBands() const
{
    return std::ranges::any_of(ravelin::GroupLevels(m_definition), [](const ravelin::GroupLevel& level) {
        return level.headerHeight > 0 || level.trailerHeight > 0;
    });
}

// Lists the bands from the first scrolled row down, with y counted from the bottom of the header.
// The room is tested once a row, so the last row comes with all its bands even when they reach
// below the window.
std::vector<GridControl::PrintedItem> GridControl::ShownItems() const
{
    const int room = Height(ClientRect(m_window)) - HeaderHeight();
    const std::vector<ravelin::GroupLevel> groups = ravelin::GroupLevels(m_definition);
    std::vector<PrintedItem> items;
    int y = 0;
    const auto add = [&](std::wstring band, int row, int height) {
        // The band takes the present y, and y moves on by its height: after a header of 30, a row
        // of 20 stands at 30 and the next band at 50.
        if (height > 0)
            items.push_back({std::move(band), row, height, std::exchange(y, y + height)});
    };
    int row = m_rowsScrolled + 1;
    for (; row <= RowCount() && y < room; ++row) {
        for (size_t level = 0; level < groups.size(); ++level) {
            if (ravelin::GroupStartsAt(groups, level, m_rows, row))
                add(L"header." + std::to_wstring(groups[level].level), row, PixelsY(groups[level].headerHeight));
        }
        add(L"detail", row, RowHeight());
        for (size_t level = groups.size(); level-- > 0;) {
            if (ravelin::GroupStartsAt(groups, level, m_rows, row + 1))
                add(L"trailer." + std::to_wstring(groups[level].level), row, PixelsY(groups[level].trailerHeight));
        }
    }
    // The summary follows the last row once it is in sight.
    if (row > RowCount())
        items.push_back({L"summary", 0, BandPixels(L"summary"), y});
    return items;
}

// Rows scrolled off above are placed as if no bands stood between them, which gives a top above
// the first shown row.
int GridControl::RowTop(int row) const
{
    const int uniform = HeaderHeight() + (row - 1 - m_rowsScrolled) * RowHeight();
    if (row <= m_rowsScrolled || !HasGroupBands())
        return uniform;
    int last = m_rowsScrolled;
    int below = 0;
    for (const PrintedItem& item : ShownItems()) {
        if (item.band != L"detail")
            continue;
        if (item.row == row)
            return HeaderHeight() + item.y;
        last = item.row;
        below = item.y + item.height;
    }
    // A row below the listed ones is reckoned from the last listed row, without the bands between.
    // If row 8 ends at 180 and rows are 20 high, row 10 stands at 200 under the header.
    return HeaderHeight() + below + (row - last - 1) * RowHeight();
}

GridControl::PrintedItem GridControl::ItemAt(int y) const
{
    const int below = y - HeaderHeight();
    if (!HasGroupBands()) {
        // With header and rows 20 high and three rows scrolled away, y 65 is 45 below the header:
        // 45 / 20 + 3 + 1 gives row 6, whose own y is 40.
        const int row = below / RowHeight() + m_rowsScrolled + 1;
        if (IsRow(row))
            return {L"detail", row, RowHeight(), (row - 1 - m_rowsScrolled) * RowHeight()};
        return {L"summary", 0, BandPixels(L"summary"), (RowCount() - m_rowsScrolled) * RowHeight()};
    }
    const std::vector<PrintedItem> items = ShownItems();
    for (const PrintedItem& item : items) {
        if (below >= item.y && below < item.y + item.height)
            return item;
    }
    // A point that no band covers answers as the summary, with row 0 for no row.
    const int end = items.empty() ? 0 : items.back().y + items.back().height;
    return {L"summary", 0, BandPixels(L"summary"), end};
}

} // namespace kz
