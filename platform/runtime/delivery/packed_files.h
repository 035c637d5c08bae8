#pragma once

#include <string>

namespace kz::delivery {

// The path of a copy of a file that a build packed into the library, or empty. The copy lasts until the process ends.
std::wstring UnpackFile(const std::wstring& library, const std::wstring& name);

} // namespace kz::delivery
