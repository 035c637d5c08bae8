#pragma once

// The binary and unary operators on values. Null in gives null out, except where `and` and `or` are decided anyway.

#include "platform/runtime/model/code.h"

namespace kz::vm {

enum class Outcome { Done, Mismatch, DivisionByZero, Overflow };

// The result replaces the left operand.
Outcome ApplyBinary(Op op, Value& left, const Value& right);
Outcome ApplyUnary(Op op, Value& operand);
// Whether a watched variable still holds what it held.
bool IsSameValue(const Value& first, const Value& second);

template <typename T>
constexpr bool Holds(Op comparison, T left, T right)
{
    switch (comparison) {
    case Op::Equal: return left == right;
    case Op::NotEqual: return left != right;
    case Op::Less: return left < right;
    case Op::LessOrEqual: return left <= right;
    case Op::Greater: return left > right;
    default: return left >= right;
    }
}

// Add, Subtract or Multiply; whole numbers wrap around.
constexpr std::int64_t WholeResult(Op op, std::uint64_t left, std::uint64_t right)
{
    return static_cast<std::int64_t>(op == Op::Add ? left + right : op == Op::Subtract ? left - right : left * right);
}

} // namespace kz::vm
