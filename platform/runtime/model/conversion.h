#pragma once

// Simple values: their defaults, converting them to other types, and their texts.

#include "platform/runtime/model/value.h"

#include <optional>

namespace kz::vm {

constexpr int kMaxDecimalScale = 18;
constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000;

std::int64_t PowerOfTen(int exponent);

// Cuts a whole number to the width of its type.
constexpr std::int64_t WrapWhole(std::int64_t number, TypeId type)
{
    switch (type) {
    case datatype::Integer: return static_cast<std::int16_t>(number);
    case datatype::Long: return static_cast<std::int32_t>(number);
    case datatype::UnsignedInteger: return static_cast<std::uint16_t>(number);
    case datatype::UnsignedLong:
    case datatype::ObjHandle: return static_cast<std::uint32_t>(number);
    case datatype::Byte: return static_cast<std::uint8_t>(number);
    default: return number;
    }
}

// Nothing when the number has more than 18 digits before the point.
std::optional<Value> MakeDecimal(long double number, int significantDigits = kMaxDecimalScale);
// Rounds half away from zero.
std::optional<Value> WithScale(const Value& decimal, int scale);

// Of a type that is no array; for a class, a reference that is not valid.
Value SimpleDefault(const Type& type);
// To a built-in or enumerated type. False, with the value unchanged, when it is of another sort or does not fit.
bool ConvertSimple(Value& value, const Type& type);

// As the source writes it, without quotes; empty for null, enumerated values, objects and arrays.
std::wstring ValueText(const Value& value);
// A whole number, a decimal, or with an exponent a double.
std::optional<Value> ParseNumber(std::wstring_view text);
// "2024-01-31", "10:20[:30[.5]]", or both with a blank between them.
std::optional<Value> ParseMoment(std::wstring_view text, TypeId type);
std::optional<Value> MakeDate(std::int64_t year, std::int64_t month, std::int64_t day);
std::int64_t TimeOfDay(std::int64_t moment);

// The built-in type of that name or short name ("int", "ulong").
std::optional<TypeId> FindBuiltInType(std::wstring_view name);
const wchar_t* BuiltInTypeName(TypeId type);

} // namespace kz::vm
