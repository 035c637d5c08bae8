#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace kz {

// A list view control, spoken to in standard strings. It does not own the window.
class ListView {
public:
    explicit ListView(HWND window = nullptr) : m_window(window) {}
    operator HWND() const { return m_window; }

    void AddColumn(const std::wstring& title, int width) const;
    // Returns the row's index.
    int AddRow(const std::wstring& text, int image = -1, LPARAM data = 0) const;
    void SetText(int row, int column, const std::wstring& text) const;
    std::wstring Text(int row, int column = 0) const;
    LPARAM Data(int row) const;
    int Count() const { return ListView_GetItemCount(m_window); }

    // -1 for none.
    int Selected() const { return ListView_GetNextItem(m_window, -1, LVNI_SELECTED); }
    std::vector<int> SelectedRows() const;
    // Makes it the only selected row, and scrolls to it.
    void Select(int row) const;

private:
    HWND m_window;
};

} // namespace kz
