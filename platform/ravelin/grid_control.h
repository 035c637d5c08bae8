#pragma once

#include <memory>

#include "platform/ravelin/cell_editor.h"

namespace kz {

// The object behind a "kzrv170" window: rows of texts, a current cell and a selection of rows.
// grid_painting.cpp has the geometry and the drawing.
class GridControl {
public:
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };

    // Takes the object over when it makes the window.
    static HWND Create(DWORD exStyle, DWORD style, RECT bounds, HWND parent, UINT id, RavelinObject* object);
    // Null for a window of another class.
    static GridControl* Of(HWND window);

    const RavelinObject& Definition() const { return m_definition; }
    RavelinObject* Object() const { return m_object.get(); }
    std::wstring Modify(std::wstring_view assignments);

    // Null when there is no such cell.
    const std::wstring* Item(Cell cell) const;
    bool SetItem(Cell cell, std::wstring text);
    bool SetCurrentCell(Cell cell);
    Cell CellAtPointer() const;

private:
    struct Row {
        std::vector<std::wstring> items; // by column id
        bool selected = false;
    };

    GridControl(HWND window, RavelinObject* object);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRowMessage(UINT message, WPARAM wParam, int row);
    void OnEditorNotification(UINT code);
    void OnPress(POINT point);
    void OnKey(WPARAM key);
    void Notify(UINT code) const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    bool IsRow(int row) const { return row >= 1 && row <= RowCount(); }
    int InsertRow(int before);
    void DeleteRow(int row);
    void AcceptText();
    void GoTo(Cell cell);
    void OpenEditor();
    std::vector<int> EditableColumns() const;

    int RowHeight() const;
    int RowsPerPage() const;
    RECT CellRect(Cell cell) const;
    Cell CellAt(POINT point) const;
    void OnScroll(int bar, int code);
    void Reveal(Cell cell);
    // After a change of the definition, the size or the scroll position. New rows wait for the next painting.
    void Relayout();
    void Paint() const;
    void DrawCell(HDC dc, const ravelin::Element& column, int row) const;
    // The text of the header that goes with the column: the header text object named after it with "_t".
    std::wstring Title(const ravelin::Element& column) const;

    HWND m_window;
    std::unique_ptr<RavelinObject> m_object;
    RavelinObject& m_definition;
    std::vector<Row> m_rows;
    Cell m_current;
    Cell m_clicked;
    CellEditor m_editor;
    bool m_fillingEditor = false;
    int m_rowsScrolled = 0;
    int m_pixelsScrolled = 0;
};

} // namespace kz
