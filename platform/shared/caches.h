#pragma once

// What the library remembers between calls.

namespace kz {

void ForgetProfile();
void ForgetLibraryDirectories();

} // namespace kz
