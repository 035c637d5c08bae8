#pragma once

// A Ravelin control's rows as a person reads and points at them: the texts of a column, and where a cell is on the
// screen. Only for suites that import the engine.

#include "kz/ravelin/control.h"
#include "support/text.h"
#include "tests/harness/control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kz::test {

inline std::wstring RavelinCell(HWND grid, int row, int column)
{
    std::wstring text(static_cast<size_t>(std::max(rve_GetItemStringLength(grid, row, column), 0)), L'\0');
    rve_GetItemString(grid, row, column, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

inline std::vector<std::wstring> RavelinRows(HWND grid, int column = 1)
{
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendMessageW(grid, rvm::GetRowCount, 0, 0));
    for (int row = 1; row <= count; ++row)
        rows.push_back(RavelinCell(grid, row, column));
    return rows;
}

inline int RavelinNumber(HWND grid, const std::wstring& property)
{
    wchar_t* answer = rve_Describe(grid, property.c_str());
    const int value = ParseInt(OrEmpty(answer)).value_or(0);
    rve_FreeString(answer);
    return value;
}

// The middle of a cell of a row in sight; the row is scrolled into sight first.
inline POINT RavelinCellPoint(const Control& grid, int row, int column)
{
    while (RavelinNumber(grid, L"ravelin.firstrowonpage") > row)
        grid.Send(WM_VSCROLL, SB_LINEUP);
    while (RavelinNumber(grid, L"ravelin.lastrowonpage") < row)
        grid.Send(WM_VSCROLL, SB_LINEDOWN);
    const int first = std::max(RavelinNumber(grid, L"ravelin.firstrowonpage"), 1);
    const int header = RavelinNumber(grid, L"ravelin.header.height");
    const int height = RavelinNumber(grid, L"ravelin.detail.height");
    const std::wstring cell = L"#" + std::to_wstring(column);
    const int x = RavelinNumber(grid, cell + L".x") + RavelinNumber(grid, cell + L".width") / 2;
    return grid.ToScreen({x, header + (row - first) * height + height / 2});
}

// The first row of the column whose text it is; the test ends when there is none.
inline POINT RavelinRowPoint(const Control& grid, const std::wstring& text, int column = 1)
{
    const std::vector<std::wstring> rows = RavelinRows(grid, column);
    const auto found = std::find(rows.begin(), rows.end(), text);
    EXPECT_NE(found, rows.end()) << "no row " << std::string(text.begin(), text.end());
    return RavelinCellPoint(grid, static_cast<int>(found - rows.begin()) + 1, column);
}

// Clicks the cell, types over what it holds and leaves it with Tab.
inline void TypeInRavelinCell(const Control& grid, int row, int column, const std::wstring& text)
{
    ClickAt(RavelinCellPoint(grid, row, column));
    Press(VK_END);
    Press(VK_HOME, {VK_SHIFT});
    if (text.empty())
        Press(VK_DELETE);
    else
        Type(text);
    Press(VK_TAB);
}

} // namespace kz::test
