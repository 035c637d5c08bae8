#include "kz/devservices/cell_grid.h"

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace kz {
namespace {

constexpr int kSplitterSize = 4;
constexpr int kMinimumCellSize = 8;
constexpr int kMaximumCells = 1000; // along one axis
constexpr UINT_PTR kSubclassId = 1;
constexpr wchar_t kGridProperty[] = L"KZCellGrid";

// The rows or the columns of a grid. Splitters keep their place as a fraction, so cells scale with the host.
class Axis {
public:
    int Count() const { return static_cast<int>(m_splitters.size()) + 1; }

    void SetCount(int count)
    {
        if (count == Count())
            return;
        m_splitters.clear();
        for (int i = 1; i < count; ++i)
            m_splitters.push_back(static_cast<double>(i) / count);
    }

    void SetExtent(int extent) { m_extent = extent; }

    int Start(int cell) const { return cell == 0 ? 0 : End(cell - 1) + kSplitterSize; }

    int End(int cell) const
    {
        return cell == Count() - 1 ? m_extent : static_cast<int>(m_splitters[cell] * m_extent) - kSplitterSize / 2;
    }

    int NearestCell(int position) const
    {
        int cell = 0;
        while (cell < Count() - 1 && position >= End(cell) + kSplitterSize / 2)
            ++cell;
        return cell;
    }

    // Splitter n follows cell n.
    std::optional<int> SplitterAt(int position) const
    {
        for (int cell = 0; cell < Count() - 1; ++cell) {
            if (position >= End(cell) && position < Start(cell + 1))
                return cell;
        }
        return std::nullopt;
    }

    void MoveSplitter(int splitter, int position)
    {
        const int lowest = Start(splitter) + kMinimumCellSize;
        const int highest = End(splitter + 1) - kMinimumCellSize;
        if (lowest <= highest)
            m_splitters[splitter] = static_cast<double>(std::clamp(position, lowest, highest)) / m_extent;
    }

private:
    std::vector<double> m_splitters;
    int m_extent = 0;
};

struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};

// The grid of one host window, which it subclasses to follow its size and to let the splitters be dragged.
class CellGrid {
public:
    static CellGrid* Of(HWND host) { return static_cast<CellGrid*>(GetPropW(host, kGridProperty)); }

    static CellGrid* Attach(HWND host)
    {
        if (CellGrid* existing = Of(host))
            return existing;
        auto grid = std::make_unique<CellGrid>(host);
        if (!SetWindowSubclass(host, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(grid.get())))
            return nullptr;
        SetPropW(host, kGridProperty, grid.get());
        return grid.release();
    }

    explicit CellGrid(HWND host) : m_host(host) {}

    int Rows() const { return m_rows.Count(); }
    int Columns() const { return m_columns.Count(); }

    void Resize(int rows, int columns)
    {
        m_rows.SetCount(std::min(rows, kMaximumCells));
        m_columns.SetCount(std::min(columns, kMaximumCells));
        LayOut();
    }

    bool Place(HWND control, Cell cell)
    {
        if (!Has(cell))
            return false;
        m_controls[control] = cell;
        Fit(control, cell);
        return true;
    }

    void Remove(HWND control) { m_controls.erase(control); }

    Cell NearestCell(POINT point) const { return {m_rows.NearestCell(point.y), m_columns.NearestCell(point.x)}; }

    RECT Bounds(Cell cell) const
    {
        return {m_columns.Start(cell.column), m_rows.Start(cell.row), m_columns.End(cell.column), m_rows.End(cell.row)};
    }

    HWND Occupant(Cell cell) const
    {
        for (const auto& [control, place] : m_controls) {
            if (place == cell && IsWindow(control))
                return control;
        }
        return nullptr;
    }

    bool IsOnSplitter(POINT point) const { return m_rows.SplitterAt(point.y) || m_columns.SplitterAt(point.x); }

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data)
    {
        auto* grid = reinterpret_cast<CellGrid*>(data);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (message) {
        case WM_SIZE: grid->LayOut(); break;
        case WM_PAINT:
            DefSubclassProc(window, message, wParam, lParam);
            grid->DrawSplitters();
            return 0;
        case WM_LBUTTONDOWN:
            if (grid->BeginDrag(point))
                return 0;
            break;
        case WM_MOUSEMOVE:
            if (grid->OnMouseMove(point))
                return 0;
            break;
        case WM_LBUTTONUP:
            if (grid->IsDragging())
                return ReleaseCapture(), 0;
            break;
        case WM_CAPTURECHANGED: grid->m_draggedRow = grid->m_draggedColumn = std::nullopt; break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, SubclassProc, kSubclassId);
            RemovePropW(window, kGridProperty);
            delete grid;
            break;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    bool Has(Cell cell) const
    {
        return cell.row >= 0 && cell.row < Rows() && cell.column >= 0 && cell.column < Columns();
    }

    void Fit(HWND control, Cell cell) const
    {
        const RECT bounds = Bounds(cell);
        SetWindowPos(control, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void LayOut()
    {
        RECT client{};
        GetClientRect(m_host, &client);
        m_rows.SetExtent(client.bottom);
        m_columns.SetExtent(client.right);
        for (const auto& [control, cell] : m_controls) {
            if (Has(cell))
                Fit(control, cell);
        }
        InvalidateRect(m_host, nullptr, TRUE);
    }

    void DrawSplitters() const
    {
        RECT client{};
        GetClientRect(m_host, &client);
        const HDC dc = GetDC(m_host);
        for (int row = 0; row < Rows() - 1; ++row) {
            RECT bar{0, m_rows.End(row), client.right, m_rows.Start(row + 1)};
            DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_TOP | BF_BOTTOM | BF_MIDDLE);
        }
        for (int column = 0; column < Columns() - 1; ++column) {
            RECT bar{m_columns.End(column), 0, m_columns.Start(column + 1), client.bottom};
            DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_LEFT | BF_RIGHT | BF_MIDDLE);
        }
        ReleaseDC(m_host, dc);
    }

    bool IsDragging() const { return m_draggedRow || m_draggedColumn; }

    bool BeginDrag(POINT point)
    {
        if (!IsOnSplitter(point))
            return false;
        SetCapture(m_host);
        m_draggedRow = m_rows.SplitterAt(point.y);
        m_draggedColumn = m_columns.SplitterAt(point.x);
        return true;
    }

    bool OnMouseMove(POINT point)
    {
        if (IsDragging()) {
            if (m_draggedRow)
                m_rows.MoveSplitter(*m_draggedRow, point.y);
            if (m_draggedColumn)
                m_columns.MoveSplitter(*m_draggedColumn, point.x);
            LayOut();
            return true;
        }
        if (GetCapture() || !IsOnSplitter(point))
            return false;
        SetCursor(LoadCursorW(nullptr, m_rows.SplitterAt(point.y) ? IDC_SIZENS : IDC_SIZEWE));
        return true;
    }

    HWND m_host;
    Axis m_rows;
    Axis m_columns;
    std::map<HWND, Cell> m_controls;
    std::optional<int> m_draggedRow;
    std::optional<int> m_draggedColumn;
};

} // namespace

BOOL uis_GridResize(HWND host, int rows, int columns)
{
    CellGrid* grid = rows > 0 && columns > 0 ? CellGrid::Attach(host) : nullptr;
    if (grid)
        grid->Resize(rows, columns);
    return grid != nullptr;
}

BOOL uis_GridSetRows(HWND host, int rows)
{
    const CellGrid* grid = CellGrid::Of(host);
    return grid && uis_GridResize(host, rows, grid->Columns());
}

BOOL uis_GridSetColumns(HWND host, int columns)
{
    const CellGrid* grid = CellGrid::Of(host);
    return grid && uis_GridResize(host, grid->Rows(), columns);
}

BOOL uis_GridPlaceControl(HWND host, HWND control, int row, int column)
{
    CellGrid* grid = CellGrid::Of(host);
    return grid && control && grid->Place(control, {row, column});
}

void uis_GridRemoveControl(HWND host, HWND control)
{
    if (CellGrid* grid = CellGrid::Of(host))
        grid->Remove(control);
}

HWND uis_GridCellAt(HWND host, POINT point)
{
    const CellGrid* grid = CellGrid::Of(host);
    if (!grid)
        return nullptr;
    const Cell cell = grid->NearestCell(point);
    const RECT bounds = grid->Bounds(cell);
    return PtInRect(&bounds, point) ? grid->Occupant(cell) : nullptr;
}

BOOL uis_GridCellFromPoint(HWND host, POINT point, int* row, int* column)
{
    const CellGrid* grid = CellGrid::Of(host);
    if (!grid)
        return FALSE;
    const Cell cell = grid->NearestCell(point);
    *row = cell.row;
    *column = cell.column;
    return TRUE;
}

BOOL uis_GridCellRect(HWND host, POINT point, RECT* cell)
{
    const CellGrid* grid = CellGrid::Of(host);
    if (grid)
        *cell = grid->Bounds(grid->NearestCell(point));
    return grid != nullptr;
}

BOOL uis_GridSnap(HWND host, const RECT* rect, int* row, int* column, HWND* occupant)
{
    const POINT middle{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
    if (!uis_GridCellFromPoint(host, middle, row, column))
        return FALSE;
    *occupant = CellGrid::Of(host)->Occupant({*row, *column});
    return TRUE;
}

BOOL uis_GridHitSplitter(HWND host, POINT point)
{
    const CellGrid* grid = CellGrid::Of(host);
    return grid && grid->IsOnSplitter(point);
}

} // namespace kz
