/*
 * Times code on the steady clock, counts GDI objects and prints figures as table rows. The timing
 * functions return medians, which one slow run hardly moves, and leave printing to the caller, who
 * hands the figure to a reporting function. A missed target only changes the last column of its
 * row.
 */
#include "tests/harness/benchmark.h"

#include <chrono>

namespace kz::test {
namespace {

void Report(const std::string& what, double figure, const char* relation, double target, const char* unit, bool met)
{
    printf("| %s | %.4g %s | %s %g %s | %s |\n", what.c_str(), figure, unit, relation, target, unit,
           met ? "met" : "MISSED");
}

} // namespace

int CountGdiObjects()
{
    int count = 0;
    // Tries each 16-bit index as a handle; GetObjectType gives 0 for one that names no object.
    for (UINT_PTR index = 0; index <= 0xFFFF; ++index)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return count;
}

double MedianSeconds(int runs, const std::function<void()>& measured, const std::function<void()>& prepare)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        measured();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    // Needs at least one run. For an even number this is the upper of the two middle values: 4
    // runs give index 2, the third smallest.
    return times[times.size() / 2];
}

Ratio MedianRatio(int runs, const std::function<void()>& measured, const std::function<void()>& floor)
{
    const auto time = [](const std::function<void()>& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ratios, times, floorTimes;
    for (int run = 0; run < runs; ++run) {
        floorTimes.push_back(time(floor));
        times.push_back(time(measured));
        ratios.push_back(times.back() / floorTimes.back());
    }
    const auto median = [](std::vector<double>& figures) {
        std::ranges::sort(figures);
        return figures[figures.size() / 2];
    };
    // Sorting breaks the pairing of the lists, so the ratios had to be taken before it. The three
    // medians may come from different runs, and the first need not equal the second divided by the
    // third.
    return {median(ratios), median(times), median(floorTimes)};
}

void ReportReference(const std::string& what, double figure, const char* relation, double reference, const char* unit)
{
    printf("| %s | %.4g %s | %s %g %s, a reference | reference |\n", what.c_str(), figure, unit, relation, reference,
           unit);
}

void ReportAtMost(const std::string& what, double figure, double target, const char* unit)
{
    Report(what, figure, "at most", target, unit, figure <= target);
}

void ReportAtLeast(const std::string& what, double figure, double target, const char* unit)
{
    Report(what, figure, "at least", target, unit, figure >= target);
}

} // namespace kz::test
