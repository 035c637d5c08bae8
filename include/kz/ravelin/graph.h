#pragma once

// Ravelin graphs (KZRVE170): a window of class "kzgraph170" that draws series of values over categories.

#include "kz/base.h"

namespace kz {

inline constexpr wchar_t kRavelinGraphClass[] = L"kzgraph170";

enum class GraphType : int { Area = 1, Bar = 2, Column = 3, Line = 4, Pie = 5, Scatter = 6 };
enum class GraphLegend : int { None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

// Null when the window cannot be made.
KZ_API HWND rve_GraphCreateControl(DWORD exStyle, DWORD style, int x, int y, int width, int height, HWND parent,
                                   UINT id);
// The settings redraw the graph. An unknown type draws columns.
KZ_API void rve_GraphSetType(HWND graph, GraphType type);
KZ_API void rve_GraphSetTitle(HWND graph, const wchar_t* title);
KZ_API void rve_GraphSetRender(HWND graph, BOOL threeD);
KZ_API void rve_GraphSetLegend(HWND graph, GraphLegend legend);
// The gap between groups of bars, in percent of a bar; below 0 keeps the usual gap.
KZ_API void rve_GraphSetSpacing(HWND graph, int percent);

// Series and categories count from 1; adding a name that is there gives its number. 0 or -1 when it fails.
KZ_API int rve_GraphAddSeries(HWND graph, const wchar_t* name);
KZ_API int rve_GraphAddCategory(HWND graph, const wchar_t* name);
// The value of a series at a category, which is added when it is new; the series' number, or -1.
KZ_API int rve_GraphAddData(HWND graph, int series, const wchar_t* category, double value);
KZ_API void rve_GraphReset(HWND graph);
KZ_API int rve_GraphSeriesCount(HWND graph);
KZ_API int rve_GraphCategoryCount(HWND graph);
// 0 for a series or category that is not there.
KZ_API double rve_GraphGetData(HWND graph, int series, int category);

} // namespace kz
