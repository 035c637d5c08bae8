#pragma once

// Benchmarks are written as tests. They print each figure beside its target; a miss is shown and does not fail.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kz::test {

// The preparation runs before each run and is not timed.
double MedianSeconds(int runs, const std::function<void()>& measured, const std::function<void()>& prepare = {});

// A figure against its floor: the two are taken in turn, so that both see the machine under the same load.
struct Ratio {
    double ratio;        // the median of each run's time over the floor's run just before it
    double seconds;      // the median run
    double floorSeconds; // the floor's median run
};
Ratio MedianRatio(int runs, const std::function<void()>& measured, const std::function<void()>& floor);

// Of this process. Wine does not count GDI objects, but its handles are indexes that can be tried.
int CountGdiObjects();

void ReportAtMost(const std::string& what, double figure, double target, const char* unit);
void ReportAtLeast(const std::string& what, double figure, double target, const char* unit);
// A figure shown beside a former target that it is no longer held to.
void ReportReference(const std::string& what, double figure, const char* relation, double reference, const char* unit);

} // namespace kz::test
