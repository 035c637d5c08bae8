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

inline bool RavelinCellShown(HWND grid, const std::wstring& cell)
{
    wchar_t* answer = rve_Describe(grid, (cell + L".visible").c_str());
    const std::wstring visible = OrEmpty(answer);
    rve_FreeString(answer);
    return visible != L"0";
}

// The middle of a cell of a row in sight; the row is scrolled into sight first.
inline POINT RavelinCellPoint(const Control& grid, int row, int column)
{
    while (RavelinNumber(grid, L"ravelin.firstrowonpage") > row)
        grid.Send(WM_VSCROLL, SB_LINEUP);
    while (RavelinNumber(grid, L"ravelin.lastrowonpage") < row)
        grid.Send(WM_VSCROLL, SB_LINEDOWN);
    const int first = std::max(RavelinNumber(grid, L"ravelin.firstrowonpage"), 1);
    // An object in thousandths of an inch (units 2) or of a centimetre (units 3) is placed in the screen's pixels.
    const int units = RavelinNumber(grid, L"ravelin.units");
    const int perInch = units == 2 ? 1000 : units == 3 ? 2540 : 0;
    const HDC screen = GetDC(nullptr);
    const int across = GetDeviceCaps(screen, LOGPIXELSX);
    const int down = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const auto pixels = [&](const std::wstring& property, int perPixel) {
        const int value = RavelinNumber(grid, property);
        return perInch ? MulDiv(value, perPixel, perInch) : value;
    };
    const int header = pixels(L"ravelin.header.height", down);
    const int height = pixels(L"ravelin.detail.height", down);
    const std::wstring cell = L"#" + std::to_wstring(column);
    int x = RavelinNumber(grid, cell + L".x") + RavelinNumber(grid, cell + L".width") / 2;
    if (perInch) {
        // A grid's cells stand side by side in the order of their x, the hidden ones left out.
        const int count = RavelinNumber(grid, L"ravelin.column.count");
        const int cellX = RavelinNumber(grid, cell + L".x");
        x = pixels(cell + L".width", across) / 2;
        for (int other = 1; other <= count; ++other) {
            const std::wstring name = L"#" + std::to_wstring(other);
            if (other != column && RavelinNumber(grid, name + L".x") < cellX && RavelinCellShown(grid, name))
                x += pixels(name + L".width", across);
        }
    }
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
