#pragma once

#include "painters/structure/structure.h"

namespace kz {

// The Ravelin control in which a structure's members are typed. One of its rows, the entry row, waits for the next
// member. Rows count from 1.
class MemberGrid {
public:
    enum Column { kType = 1, kName, kComment, kMarker };

    struct Content {
        StructureRows rows;
        int entryRow = 0; // 0: a new one at the end

        bool operator==(const Content&) const = default;
    };

    void Create(HWND parent);
    HWND Window() const { return m_grid; }
    HWND EditWindow() const;
    int EntryRow() const { return m_entryRow; }
    // The unit is the height of the font of the view.
    void Place(const RECT& bounds, int unit) const;

    Content Read() const;
    // The entry row's name becomes the current cell.
    void Show(const Content& content);
    void AcceptText() const;
    void GoTo(int row, Column column) const;
    // After a cell has been edited: tidies its row, and adds another entry row when this one has been used.
    void CompleteCurrentRow();

    std::vector<int> SelectedRows() const;
    // Of the current cell.
    int CurrentRow() const;
    void Select(int row) const;
    // The selected rows, or else the row of the current cell.
    std::vector<int> RowsToActOn() const;
    void DeselectAll() const;

    // A press on a row's button selects as in a list, and may start a drag of the selected rows.
    // True when the press was on the rows' buttons.
    bool OnRowPressed();
    // True when the drag line has moved to another row.
    bool OnMouseMoved();
    // The row before which the drag wants the selected rows; 0 when it was none, or a row between them.
    int EndDrag();

private:
    LRESULT Send(UINT message, int row = 0, WPARAM wParam = 0) const;
    std::wstring Text(int row, Column column) const;
    int Describe(const wchar_t* property) const;
    void Modify(const std::wstring& assignments) const;
    void AddEntryRow(int row, const std::wstring& type);

    HWND m_grid = nullptr;
    int m_entryRow = 0;
    int m_anchorRow = 0;
    int m_pressedRow = 0;
    int m_dragTarget = 0;
    int m_headerHeight = 0; // of the bands of the grid's object
    int m_detailHeight = 0;
};

} // namespace kz
