#pragma once

// Texts made ready for a connection or a column.

#include <string>

namespace kz::dts {

// One statement as a driver takes it: line ends as line feeds, without the terminator or the blanks after it.
std::wstring PreparedSqlText(std::wstring_view text);

// A display format of a column kind (80 text, 81 number, 82 date, 83 time, 84 date and time) as the formatter takes
// it: empty for none; the general format as it is, which shows a value as it stands; the named date and time formats
// of the three date kinds spelt out in the formatter's codes.
std::wstring PreparedFormat(std::wstring_view format, int kind);

} // namespace kz::dts
