#pragma once

#include <optional>
#include <string>

#include "kz/ravelin/graph.h"
#include "kz/runtime/control_blocks.h"

namespace kz {

// Reads "2020-5-6 7:08:09.5", of which all after the year may be left out. Nothing for a year outside 1800 to 2999,
// and for a date or time that does not exist.
std::optional<CalendarTime> ParseCalendarTime(std::wstring_view dateText, bool withTime);

// A graph axis's date-time bound as its create event writes it: "DateTime(yyyy-mm-dd,hh:mm:ss.ffffff)", a date of
// none as 1900-01-01 and a time of none as 00:00:00; and read back.
std::wstring GraphDateTimeText(const GraphDateTime& value);
std::optional<GraphDateTime> ReadGraphDateTime(std::wstring_view text);

} // namespace kz
