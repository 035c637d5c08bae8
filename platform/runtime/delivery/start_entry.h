#pragma once

namespace kz::delivery {

// The entry of a program's library that says what to run: the application's name, and then the file names of its
// dynamic libraries, a line each.
constexpr wchar_t kStartEntry[] = L"program.start";

} // namespace kz::delivery
