#pragma once

// The menu and keys of the probe painter's sheet (probe_painter.rc), which share one id.

#include "kz/base.h"

namespace kz::probe_sheet {

constexpr UINT Resources = 1;

} // namespace kz::probe_sheet
