#pragma once

// The module's count of living objects and factory locks, which DllCanUnloadNow answers from.

namespace kz::wp {

void ModuleLock(bool lock);

} // namespace kz::wp
