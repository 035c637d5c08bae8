#include "platform/runtime/interpreter/operators.h"

#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/object.h"

#include <cmath>

namespace kz::vm {
namespace {

long double Widen(const Value& number)
{
    return IsFloatType(number.Type()) ? number.AsDouble()
                                      : static_cast<long double>(number.Raw()) / PowerOfTen(number.Scale());
}

template <typename T>
T Compute(Op op, T left, T right)
{
    switch (op) {
    case Op::Add: return left + right;
    case Op::Subtract: return left - right;
    case Op::Multiply: return left * right;
    case Op::Divide: return left / right;
    default: return std::pow(left, right);
    }
}

// Nothing when the exact result has too many digits.
std::optional<Value> ExactDecimal(Op op, const Value& left, const Value& right)
{
    std::int64_t digits = 0;
    if (op == Op::Multiply) {
        const int scale = left.Scale() + right.Scale();
        const bool fits = scale <= kMaxDecimalScale && !__builtin_mul_overflow(left.Raw(), right.Raw(), &digits);
        return fits ? std::optional(Value::Decimal(digits, scale)) : std::nullopt;
    }
    const int scale = std::max(left.Scale(), right.Scale());
    const auto first = WithScale(left, scale);
    const auto second = WithScale(right, scale);
    if (op == Op::Divide || !first || !second)
        return std::nullopt;
    const bool overflow = op == Op::Add ? __builtin_add_overflow(first->Raw(), second->Raw(), &digits)
                                        : __builtin_sub_overflow(first->Raw(), second->Raw(), &digits);
    return overflow ? std::nullopt : std::optional(Value::Decimal(digits, scale));
}

Outcome Arithmetic(Op op, Value& left, const Value& right)
{
    if (op == Op::Add && IsTextType(left.Type()) && IsTextType(right.Type())) {
        left = Value::Text(ValueText(left) + ValueText(right));
        return Outcome::Done;
    }
    if (!IsNumberType(left.Type()) || !IsNumberType(right.Type()))
        return Outcome::Mismatch;
    if (op == Op::Divide && right.AsDouble() == 0)
        return Outcome::DivisionByZero;

    const bool areWhole = IsWholeType(left.Type()) && IsWholeType(right.Type());
    std::optional<Value> result;
    if (areWhole && op != Op::Divide && op != Op::Power) {
        result = Value::Whole(WholeResult(op, left.Raw(), right.Raw()), datatype::LongLong);
    } else if (areWhole || op == Op::Power || IsFloatType(left.Type()) || IsFloatType(right.Type())) {
        if (const double number = Compute(op, left.AsDouble(), right.AsDouble()); std::isfinite(number))
            result = Value::Float(number);
    } else if (result = ExactDecimal(op, left, right); !result) {
        result = MakeDecimal(Compute(op, Widen(left), Widen(right)));
    }
    if (!result)
        return Outcome::Overflow;
    left = *result;
    return Outcome::Done;
}

bool CompareNumbers(Op op, const Value& left, const Value& right)
{
    if (left.Type() == datatype::Real || right.Type() == datatype::Real)
        return Holds(op, static_cast<float>(left.AsDouble()), static_cast<float>(right.AsDouble()));
    if (left.Type() == datatype::Double || right.Type() == datatype::Double)
        return Holds(op, left.AsDouble(), right.AsDouble());
    if (const auto difference = ExactDecimal(Op::Subtract, left, right))
        return Holds<std::int64_t>(op, difference->Raw(), 0);
    return Holds(op, Widen(left), Widen(right));
}

std::optional<bool> Compare(Op op, const Value& left, const Value& right)
{
    const TypeId first = left.Type();
    const TypeId second = right.Type();
    if (IsNumberType(first) && IsNumberType(second))
        return CompareNumbers(op, left, right);
    if (first == second && (first == datatype::String || first == datatype::Blob))
        return Holds(op, left.AsText().compare(right.AsText()), 0);
    if (IsTextType(first) && IsTextType(second))
        return Holds(op, ValueText(left).compare(ValueText(right)), 0);
    if (first == kObjectValue && second == kObjectValue)
        return Holds(op, ValidObject(left), ValidObject(right));
    const bool areDates =
        IsMomentType(first) && IsMomentType(second) && first != datatype::Time && second != datatype::Time;
    if (areDates || (first == second && first != kArrayValue))
        return Holds(op, left.Raw(), right.Raw());
    return std::nullopt;
}

Outcome Logic(Op op, Value& left, const Value& right)
{
    const bool deciding = op == Op::Or;
    bool isDecided = false;
    for (const Value* operand : {static_cast<const Value*>(&left), &right}) {
        if (!operand->IsNull() && operand->Type() != datatype::Boolean)
            return Outcome::Mismatch;
        isDecided = isDecided || (!operand->IsNull() && operand->AsBoolean() == deciding);
    }
    const bool isUnknown = !isDecided && (left.IsNull() || right.IsNull());
    left = isUnknown ? Value::Null(datatype::Boolean) : Value::Boolean(isDecided == deciding);
    return Outcome::Done;
}

} // namespace

Outcome ApplyBinary(Op op, Value& left, const Value& right)
{
    if (op == Op::And || op == Op::Or)
        return Logic(op, left, right);
    if (left.IsNull() || right.IsNull()) {
        left = Value::Null();
        return Outcome::Done;
    }
    if (op <= Op::Power)
        return Arithmetic(op, left, right);
    const auto result = Compare(op, left, right);
    if (!result)
        return Outcome::Mismatch;
    left = Value::Boolean(*result);
    return Outcome::Done;
}

Outcome ApplyUnary(Op op, Value& operand)
{
    if (operand.IsNull())
        return Outcome::Done;
    if (op == Op::Negate)
        return Arithmetic(Op::Multiply, operand, Value::Whole(-1));
    if (operand.Type() != datatype::Boolean)
        return Outcome::Mismatch;
    operand = Value::Boolean(!operand.AsBoolean());
    return Outcome::Done;
}

bool IsSameValue(const Value& first, const Value& second)
{
    if (first.IsNull() || second.IsNull())
        return first.IsNull() == second.IsNull();
    return Compare(Op::Equal, first, second).value_or(first.Type() == second.Type());
}

} // namespace kz::vm
