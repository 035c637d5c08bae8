#pragma once

#include <string>

namespace kz::test {

// Writes the whole screen to build/screenshots/<name>.png.
void SaveScreenshot(const std::wstring& name);

// The test that failure screenshots are named after.
void SetRunningTest(const std::wstring& name);
// Only the first failure of a test is kept.
void SaveFailureScreenshot();

} // namespace kz::test
