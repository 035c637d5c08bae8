#pragma once

#include <string>

#include "platform/ravelin/object/ravelin_object.h"

namespace kz {

// The field that lies over a grid's current cell: an edit box, or for a drop-down column a combo box.
// It hands the keys that lead to other cells to the grid, as WM_KEYDOWN.
class CellEditor {
public:
    // A field of a right-to-left control reads from right to left; another direction gives it new windows.
    void Create(HWND grid, bool rightToLeft);
    void SetRightToLeft(bool rightToLeft);

    // With its text selected.
    // A drop-down list or drop-down object offers the entries; another column is typed into.
    void Open(const ravelin::Element& column, const std::wstring& text, const std::vector<ravelin::CodeEntry>& entries);
    void Place(const RECT& bounds) const;
    void Close();

    bool IsOpen() const { return m_shown != nullptr; }
    HWND EditWindow() const { return m_shown == m_combo ? m_comboEdit : m_edit; }
    std::wstring Text() const;
    bool HasFocus() const { return GetFocus() == m_edit || GetFocus() == m_comboEdit || GetFocus() == m_combo; }

private:
    static LRESULT CALLBACK KeyFilter(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    bool IsGridKey(WPARAM key) const;
    bool IsAtEdge(bool forward) const;
    void ScrollToStart() const;

    void CreateFields();

    HWND m_grid = nullptr;
    bool m_rightToLeft = false;
    HWND m_edit = nullptr;
    HWND m_combo = nullptr;
    HWND m_comboEdit = nullptr;
    HWND m_shown = nullptr;
    std::vector<ravelin::CodeEntry> m_values; // that the combo box lists
};

} // namespace kz
