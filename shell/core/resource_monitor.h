#pragma once

// The outside program that says whether there are resources enough for another painter.

namespace kz {

// Reads the settings, and starts the monitor if they ask for it and none is running.
void KZ_SysStartResourceMonitor();
// A monitor that does not answer in time counts as a shortage.
bool ResourcesAreLow();
void KZ_CloseResourceMonitor();

} // namespace kz
