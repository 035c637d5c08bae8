#pragma once

// Texts made ready for a connection or a column.

#include <string>

namespace kz::dts {

// One statement as a driver takes it: line ends as line feeds, without the terminator or the blanks after it.
std::wstring PreparedSqlText(std::wstring_view text);

// A display format as the formatter takes it; empty for none, the general format included.
std::wstring PreparedFormat(std::wstring_view format);

} // namespace kz::dts
