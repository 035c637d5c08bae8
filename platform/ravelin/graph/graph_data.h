#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kz/ravelin/graph.h"

namespace kz::ravelin {

// What a graph shows: its settings, and series of values over categories.
struct GraphData {
    struct Series {
        std::wstring name;
        std::vector<std::optional<double>> values; // by category
    };

    GraphSettings settings;
    std::vector<std::wstring> categories;
    std::vector<Series> series;

    int AddSeries(std::wstring_view name);
    int AddCategory(std::wstring_view name);
    int AddData(int series, std::wstring_view category, double value);
    std::optional<double> Value(int series, int category) const;
    // The smallest and largest values, with 0 among them; 0 to 1 when there are none. Stacked, the sums of each
    // category's positive and negative values.
    std::pair<double, double> Range(bool stacked = false) const;
    // Round steps for a value axis from the range: their size and count.
    static std::pair<double, int> Steps(double low, double high);
    // The value axis from bottom to top, with the size of a step: the settings' own bounds and divisions when it
    // does not scale itself.
    struct Scale {
        double bottom;
        double top;
        double step;
        int steps;
    };
    Scale ValueScale(bool stacked) const;
};

// A value of an axis of that type as it is typed, and the text that gives it back.
std::optional<double> ParseAxisNumber(std::wstring_view text);
std::optional<GraphDateTime> ParseAxisDateTime(std::wstring_view text, AxisDataType type);
std::wstring AxisNumberText(double value);
std::wstring AxisDateTimeText(const GraphDateTime& value, AxisDataType type);
bool IsDateAxis(AxisDataType type);

// Draws the graph into the area, as its window would.
void DrawGraph(HDC dc, const GraphData& data, RECT area);

} // namespace kz::ravelin
