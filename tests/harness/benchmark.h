#pragma once

// Benchmarks are written as tests. They print each figure beside its target; a miss is shown and does not fail.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kz::test {

// The preparation runs before each run and is not timed.
double MedianSeconds(int runs, const std::function<void()>& measured, const std::function<void()>& prepare = {});

// Of this process. Wine does not count GDI objects, but its handles are indexes that can be tried.
int CountGdiObjects();

void ReportAtMost(const std::string& what, double figure, double target, const char* unit);
void ReportAtLeast(const std::string& what, double figure, double target, const char* unit);

} // namespace kz::test
