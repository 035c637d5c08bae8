#pragma once

// Tests wait for conditions, never for a length of time.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kz::test {

// Generous, because it is only ever spent by a test that fails. KZ_PATIENCE_MS sets another.
inline const DWORD kPatienceMs = getenv("KZ_PATIENCE_MS") ? atoi(getenv("KZ_PATIENCE_MS")) : 30'000;

bool Eventually(const std::function<bool()>& condition, DWORD patienceMs = kPatienceMs);

// Ends the test with the message, a list of the open windows and a screenshot.
[[noreturn]] void Fail(const std::wstring& message);

// A test that runs for minutes calls it now and then, or it is taken to hang.
void ReportProgress();

// Fails when the condition does not come true.
void WaitFor(const std::wstring& what, const std::function<bool()>& condition);

} // namespace kz::test

#define EXPECT_EVENTUALLY(...) EXPECT_TRUE(::kz::test::Eventually([&] { return static_cast<bool>(__VA_ARGS__); }))

#define EXPECT_BECOMES(actual, ...)                                                                                    \
    ::kz::test::Eventually([&] { return (actual) == (__VA_ARGS__); });                                                 \
    EXPECT_EQ(actual, (__VA_ARGS__))
