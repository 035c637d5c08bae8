#pragma once

// The data layer's profile store, as the server reads it.

#include <string>
#include <vector>

namespace kz::plugout {

std::vector<std::wstring> ProfileNames();
// Empty when no profile is the default one.
std::wstring DefaultProfileName();

} // namespace kz::plugout
