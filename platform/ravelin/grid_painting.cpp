// Where a grid's cells lie, its scrolling and its drawing. Row 0 stands for the header.

#include "platform/ravelin/grid_control.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kTextMargin = 4;
constexpr int kSideStep = 16;

int WidthOf(const ravelin::Element& column)
{
    return ravelin::IsVisible(column) ? std::max(column.Number(L"width"), 0) : 0;
}

void DrawArrow(HDC dc, const RECT& cell)
{
    const POINT middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 - 1};
    const POINT corners[] = {{middle.x - 2, middle.y - 4}, {middle.x + 2, middle.y}, {middle.x - 2, middle.y + 4}};
    const SelectedObject brush(dc, GetSysColorBrush(COLOR_BTNTEXT));
    Polygon(dc, corners, static_cast<int>(std::size(corners)));
}

} // namespace

int GridControl::RowHeight() const
{
    return std::max(m_definition.BandHeight(L"detail"), 1);
}

int GridControl::RowsPerPage() const
{
    return std::max((Height(ClientRect(m_window)) - m_definition.BandHeight(L"header")) / RowHeight(), 1);
}

RECT GridControl::CellRect(Cell cell) const
{
    RECT bounds{0, 0, -m_pixelsScrolled, m_definition.BandHeight(L"header")};
    if (cell.row > 0) {
        bounds.top = bounds.bottom + (cell.row - 1 - m_rowsScrolled) * RowHeight();
        bounds.bottom = bounds.top + RowHeight();
    }
    for (const ravelin::Element* column : m_definition.Columns()) {
        bounds.left = std::exchange(bounds.right, bounds.right + WidthOf(*column));
        if (column->Number(L"id") == cell.column)
            break;
    }
    return bounds;
}

GridControl::Cell GridControl::CellAt(POINT point) const
{
    const int below = point.y - m_definition.BandHeight(L"header");
    const int row = below < 0 ? 0 : below / RowHeight() + m_rowsScrolled + 1;
    Cell cell{IsRow(row) ? row : 0, 0};
    for (const ravelin::Element* column : m_definition.Columns()) {
        if (const RECT title = CellRect({0, column->Number(L"id")}); point.x >= title.left && point.x < title.right)
            cell.column = column->Number(L"id");
    }
    return cell;
}

GridControl::Cell GridControl::CellAtPointer() const
{
    POINT point = PointFrom(GetMessagePos());
    ScreenToClient(m_window, &point);
    return CellAt(point);
}

void GridControl::OnScroll(int bar, int code)
{
    SCROLLINFO state{.cbSize = sizeof state, .fMask = SIF_ALL};
    GetScrollInfo(m_window, bar, &state);
    int& position = bar == SB_VERT ? m_rowsScrolled : m_pixelsScrolled;
    const int step = code == SB_PAGEUP || code == SB_PAGEDOWN ? static_cast<int>(state.nPage)
                     : bar == SB_VERT                         ? 1
                                                              : kSideStep;
    if (code == SB_THUMBTRACK)
        position = state.nTrackPos;
    else if (code <= SB_PAGEDOWN)
        position += code == SB_LINEUP || code == SB_PAGEUP ? -step : step;
    Relayout();
}

void GridControl::Reveal(Cell cell)
{
    m_rowsScrolled = std::clamp(m_rowsScrolled, cell.row - RowsPerPage(), cell.row - 1);
    const RECT bounds = CellRect(cell);
    m_pixelsScrolled += std::min(std::max<LONG>(bounds.right - ClientRect(m_window).right, 0), bounds.left);
    Relayout();
}

// The scroll bars keep the positions within their ranges.
void GridControl::Relayout()
{
    const auto update = [this](int bar, int extent, int page, int position) {
        const SCROLLINFO range{sizeof range,
                               SIF_RANGE | SIF_PAGE | SIF_POS,
                               0,
                               std::max(extent - 1, 0),
                               static_cast<UINT>(page),
                               position,
                               0};
        return SetScrollInfo(m_window, bar, &range, TRUE);
    };
    m_rowsScrolled = update(SB_VERT, RowCount(), RowsPerPage(), m_rowsScrolled);
    m_pixelsScrolled =
        update(SB_HORZ, CellRect({}).right + m_pixelsScrolled, ClientRect(m_window).right, m_pixelsScrolled);

    // Out of sight it keeps the focus, but must not cover the header.
    RECT field = CellRect(m_current);
    if (m_current.row <= m_rowsScrolled)
        OffsetRect(&field, 0, -2 * RowHeight() - m_definition.BandHeight(L"header"));
    m_editor.Place(field);
    InvalidateRect(m_window, nullptr, FALSE);
}

void GridControl::Paint() const
{
    const PaintDC dc(m_window);
    const SelectedObject font(dc, InterfaceFont());
    const RECT client = ClientRect(m_window);
    SetBkMode(dc, TRANSPARENT);

    const int lastRow = std::min(RowCount(), m_rowsScrolled + RowsPerPage() + 1);
    for (const ravelin::Element* column : m_definition.Columns()) {
        DrawCell(dc, *column, 0);
        for (int row = m_rowsScrolled + 1; row <= lastRow; ++row)
            DrawCell(dc, *column, row);
    }
    const RECT corner = CellRect({lastRow, 0});
    for (const RECT& rest :
         {RECT{corner.right, 0, client.right, corner.bottom}, RECT{0, corner.bottom, client.right, client.bottom}})
        FillRect(dc, &rest, GetSysColorBrush(COLOR_WINDOW));

    const UniquePen pen(CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT)));
    const SelectedObject selected(dc, pen.get());
    for (const ravelin::Element* line : m_definition.OfKind(L"line")) {
        MoveToEx(dc, 0, line->Number(L"y1") - m_rowsScrolled * RowHeight(), nullptr);
        if (ravelin::IsVisible(*line))
            LineTo(dc, client.right, line->Number(L"y2") - m_rowsScrolled * RowHeight());
    }
}

void GridControl::DrawCell(HDC dc, const ravelin::Element& column, int row) const
{
    const Cell cell{row, column.Number(L"id")};
    const std::wstring text = row ? *Item(cell) : Title(column);
    const bool isMarker = column.IsYes(L"marker");
    const bool selected = row && m_rows[row - 1].selected;
    RECT bounds = CellRect(cell);
    if (!row || isMarker) {
        DrawEdge(dc, &bounds, selected ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
    } else {
        FillRect(dc, &bounds, GetSysColorBrush(COLOR_3DLIGHT));
        const RECT inside{bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1};
        FillRect(dc, &inside, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    }
    if (isMarker && !text.empty())
        return DrawArrow(dc, bounds);
    SetTextColor(dc, GetSysColor(!row ? COLOR_BTNTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    InflateRect(&bounds, -kTextMargin, 0);
    DrawTextW(dc, text.c_str(), -1, &bounds, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

std::wstring GridControl::Title(const ravelin::Element& column) const
{
    const ravelin::Element* title = m_definition.Find(column.Text(L"name") + L"_t");
    return title && title->kind == L"text" ? title->Text(L"text") : L"";
}

} // namespace kz
