#include "platform/ravelin/graph/graph_data.h"

#include <algorithm>
#include <cmath>

#include "support/text.h"

namespace kz::ravelin {

int GraphData::AddSeries(std::wstring_view name)
{
    for (size_t i = 0; i < series.size(); ++i) {
        if (EqualsNoCase(series[i].name, name))
            return static_cast<int>(i) + 1;
    }
    series.push_back({std::wstring(name), std::vector<std::optional<double>>(categories.size())});
    return static_cast<int>(series.size());
}

int GraphData::AddCategory(std::wstring_view name)
{
    for (size_t i = 0; i < categories.size(); ++i) {
        if (EqualsNoCase(categories[i], name))
            return static_cast<int>(i) + 1;
    }
    categories.emplace_back(name);
    for (Series& each : series)
        each.values.resize(categories.size());
    return static_cast<int>(categories.size());
}

int GraphData::AddData(int seriesNumber, std::wstring_view category, double value)
{
    if (seriesNumber < 1 || seriesNumber > static_cast<int>(series.size()) || !std::isfinite(value))
        return -1;
    const int place = AddCategory(category);
    series[seriesNumber - 1].values[place - 1] = value;
    return seriesNumber;
}

std::optional<double> GraphData::Value(int seriesNumber, int category) const
{
    if (seriesNumber < 1 || seriesNumber > static_cast<int>(series.size()) || category < 1
        || category > static_cast<int>(categories.size()))
        return std::nullopt;
    return series[seriesNumber - 1].values[category - 1];
}

std::pair<double, double> GraphData::Range() const
{
    double low = 0;
    double high = 0;
    bool any = false;
    for (const Series& each : series) {
        for (const std::optional<double>& value : each.values) {
            if (!value)
                continue;
            low = std::min(low, *value);
            high = std::max(high, *value);
            any = true;
        }
    }
    return any && high > low ? std::pair(low, high) : std::pair(0.0, 1.0);
}

std::pair<double, int> GraphData::Steps(double low, double high)
{
    const double span = std::max(high - low, 1e-9);
    const double rough = span / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * magnitude;
        if (span / step <= 6)
            break;
    }
    return {step, static_cast<int>(std::ceil(high / step) - std::floor(low / step))};
}

} // namespace kz::ravelin
