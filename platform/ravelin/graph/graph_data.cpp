/*
 * Keeps a graph's values as series over shared categories and works out the value axis that fits
 * them. Callers number series and categories from 1, while the vectors behind them count from 0.
 * AddSeries and AddCategory together keep one slot per category in each series, and AddData and
 * Value index on the strength of that. For an axis that scales itself, ValueScale takes the extent
 * from Range and a round step from Steps. The functions at the end turn axis values into text and
 * back.
 */
#include "platform/ravelin/graph/graph_data.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "support/text.h"

namespace kz::ravelin {

int GraphData::AddSeries(std::wstring_view name)
{
    // A name that differs only in case is the same series, so adding it again returns the number
    // it already has.
    for (size_t i = 0; i < series.size(); ++i) {
        if (EqualsNoCase(series[i].name, name))
            return static_cast<int>(i) + 1;
    }
    // The new series starts with an empty slot for each category known so far, which keeps its
    // values as long as the category list.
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
    // Series that were there before get an empty slot for the new category; without it AddData
    // would write past their end.
    for (Series& each : series)
        each.values.resize(categories.size());
    return static_cast<int>(categories.size());
}

int GraphData::AddData(int seriesNumber, std::wstring_view category, double value)
{
    // Checked before AddCategory runs, so that a refused value leaves no new category behind.
    if (seriesNumber < 1 || seriesNumber > static_cast<int>(series.size()) || !std::isfinite(value))
        return -1;
    const int place = AddCategory(category);
    // A second value for the same series and category replaces the first.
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

std::pair<double, double> GraphData::Range(bool stacked) const
{
    // Starting both at 0 keeps the zero line within the range even when the values all lie on one
    // side of it.
    double low = 0;
    double high = 0;
    bool any = false;
    const size_t count = stacked ? categories.size() : 0;
    std::vector<double> above(count), below(count);
    for (const Series& each : series) {
        for (size_t c = 0; c < each.values.size(); ++c) {
            const std::optional<double>& value = each.values[c];
            if (!value)
                continue;
            any = true;
            // Positive and negative values pile up apart, away from zero: 3, -2 and 4 in one
            // category reach up to 7 and down to -2. The sums only ever grow outwards, so
            // comparing them at each step ends with the full piles.
            if (stacked) {
                (*value < 0 ? below : above)[c] += *value;
                low = std::min(low, below[c]);
                high = std::max(high, above[c]);
                continue;
            }
            low = std::min(low, *value);
            high = std::max(high, *value);
        }
    }
    // Values that are all 0 have no extent either and also get 0 to 1, so the step worked out from
    // the range is never 0.
    return any && high > low ? std::pair(low, high) : std::pair(0.0, 1.0);
}

GraphData::Scale GraphData::ValueScale(bool stacked) const
{
    const GraphAxis& axis = settings.Axis(GraphAxisKind::Value);
    // Fixed bounds count only when the maximum lies above the minimum; otherwise the axis is
    // scaled from the values.
    if (!axis.autoScale && axis.maximumValue > axis.minimumValue) {
        const int steps =
            axis.majorDivisions > 0 ? axis.majorDivisions : Steps(axis.minimumValue, axis.maximumValue).second;
        const int count = std::max(steps, 1);
        return {axis.minimumValue, axis.maximumValue, (axis.maximumValue - axis.minimumValue) / count, count};
    }
    const auto [low, high] = Range(stacked);
    auto [step, steps] = Steps(low, high);
    if (axis.roundTo > 0 && axis.roundToUnit == 0)
        step = std::max(step, axis.roundTo);
    // The bounds move outwards to whole steps. A range of -3 to 7 has a step of 2, so the bottom
    // is -4 and six steps lead to a top of 8. The small amount taken off below keeps a rounding
    // error from adding an empty step.
    const double bottom = std::floor(low / step) * step;
    steps = std::max(static_cast<int>(std::ceil((high - bottom) / step - 1e-9)), 1);
    return {bottom, bottom + step * steps, step, steps};
}

std::pair<double, int> GraphData::Steps(double low, double high)
{
    // The least span keeps the logarithm finite when both ends are equal.
    const double span = std::max(high - low, 1e-9);
    const double rough = span / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    // Takes the first round step that divides the span into at most six parts. For 0 to 10 the
    // magnitude is 1: a step of 1 would give ten parts, 2 gives five and is taken. A factor of 10
    // always suffices, so the loop ends with a fitting step.
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * magnitude;
        if (span / step <= 6)
            break;
    }
    return {step, static_cast<int>(std::ceil(high / step) - std::floor(low / step))};
}

bool IsDateAxis(AxisDataType type)
{
    return type == AxisDataType::DateTime || type == AxisDataType::Date || type == AxisDataType::Time;
}

std::optional<double> ParseAxisNumber(std::wstring_view text)
{
    const std::wstring trimmed(Trim(text));
    if (trimmed.empty())
        return std::nullopt;
    wchar_t* end = nullptr;
    // The whole text must be a number: after "12 kg" the end pointer stands before the unit and
    // the text is refused.
    const double value = std::wcstod(trimmed.c_str(), &end);
    return end && *end == 0 && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::wstring AxisNumberText(double value)
{
    // Fifteen digits show 0.1 as 0.1, without the binary remainder that more digits would bring
    // out.
    return Format(L"%.15g", value);
}

// "yyyy-mm-dd", "hh:mm:ss[.ffffff]" or both with a blank between, as the axis's type has them.
std::optional<GraphDateTime> ParseAxisDateTime(std::wstring_view text, AxisDataType type)
{
    const std::wstring trimmed(Trim(text));
    GraphDateTime value;
    const wchar_t* at = trimmed.c_str();
    int used = 0;
    if (type != AxisDataType::Time) {
        // The count of characters read by %n is not part of the result, so three fields are a full
        // match.
        if (swscanf(at, L"%4d-%2d-%2d%n", &value.year, &value.month, &value.day, &used) != 3 || value.month < 1
            || value.month > 12 || value.day < 1 || value.day > 31)
            return std::nullopt;
        value.hasDate = true;
        at += used;
        while (*at == L' ')
            ++at;
    }
    if (type != AxisDataType::Date && *at) {
        double seconds = 0;
        if (swscanf(at, L"%2d:%2d:%lf%n", &value.hour, &value.minute, &seconds, &used) != 3 || value.hour > 23
            || value.minute > 59 || seconds < 0 || seconds >= 60)
            return std::nullopt;
        value.second = static_cast<int>(seconds);
        // Rounded, since 15.1 less 15 comes out a little under 0.1 and would be cut to 99999.
        value.microsecond = static_cast<int>(std::lround((seconds - value.second) * 1e6));
        value.hasTime = true;
        at += used;
    }
    // Text left over refuses the whole. A date alone is enough for a DateTime axis, which then has
    // hasTime unset, but a Time axis needs its time.
    if (*at || (type == AxisDataType::Time && !value.hasTime))
        return std::nullopt;
    return value;
}

std::wstring AxisDateTimeText(const GraphDateTime& value, AxisDataType type)
{
    const std::wstring date = Format(L"%04d-%02d-%02d", value.year, value.month, value.day);
    const std::wstring time = Format(L"%02d:%02d:%02d", value.hour, value.minute, value.second)
                              + (value.microsecond ? Format(L".%06d", value.microsecond) : L"");
    if (type == AxisDataType::Date || (type == AxisDataType::DateTime && !value.hasTime))
        return value.hasDate ? date : L"";
    if (type == AxisDataType::Time)
        return value.hasTime ? time : L"";
    return value.hasDate || value.hasTime ? date + L" " + time : L"";
}

} // namespace kz::ravelin
