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

    GraphType type = GraphType::Column;
    std::wstring title;
    bool threeD = false;
    GraphLegend legend = GraphLegend::None;
    int spacing = 100;
    std::vector<std::wstring> categories;
    std::vector<Series> series;

    int AddSeries(std::wstring_view name);
    int AddCategory(std::wstring_view name);
    int AddData(int series, std::wstring_view category, double value);
    std::optional<double> Value(int series, int category) const;
    // The smallest and largest values, with 0 among them; 0 to 1 when there are none.
    std::pair<double, double> Range() const;
    // Round steps for a value axis from the range: their size and count.
    static std::pair<double, int> Steps(double low, double high);
};

} // namespace kz::ravelin
