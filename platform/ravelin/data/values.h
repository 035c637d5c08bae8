#pragma once

#include <optional>
#include <string>

#include "kz/ravelin/object.h"

namespace kz::ravelin {

// A value of a cell: null, or its text in the column type's own form: integers and decimals as digits with "."
// and "-", dates as yyyy-mm-dd, times as hh:mm:ss with a fraction when it has one, and both with a blank between.
using CellValue = std::optional<std::wstring>;

// What a user or a script gives, made into the type's form. Nothing when it does not suit the type; an empty text
// is null for every type but a string.
std::optional<CellValue> ToColumnValue(RavelinType type, std::wstring_view text);
// As a display format shows it: "#,##0.00", "0.000", "yyyy-mm-dd", "dd/mm/yyyy hh:mm", "[general]" or none.
std::wstring FormatValue(RavelinType type, const CellValue& value, std::wstring_view format);
bool IsNumeric(RavelinType type);

// A text column's edit mask: "#" a digit, "a" a letter or digit, "!" a letter made upper case, "^" one made lower
// case, "x" any character; every other character of the mask is shown as it stands.
std::wstring ApplyTextMask(std::wstring_view value, std::wstring_view mask);
// What is stored of a typed text: the characters at the mask's places, with or without the mask's own characters
// typed as well. Nothing when a character does not suit its place or there are more than the mask has places.
std::optional<std::wstring> StripTextMask(std::wstring_view typed, std::wstring_view mask);
// For sorting: below 0, 0 or above 0; nulls first.
int CompareValues(RavelinType type, const CellValue& left, const CellValue& right);

} // namespace kz::ravelin
