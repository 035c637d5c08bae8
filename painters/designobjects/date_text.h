#pragma once

#include <optional>
#include <string>

#include "kz/runtime/control_blocks.h"

namespace kz {

// Reads "2020-5-6 7:08:09.5", of which all after the year may be left out. Nothing for a year outside 1800 to 2999,
// and for a date or time that does not exist.
std::optional<CalendarTime> ParseCalendarTime(std::wstring_view dateText, bool withTime);

} // namespace kz
