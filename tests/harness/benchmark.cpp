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
    return times[times.size() / 2];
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
