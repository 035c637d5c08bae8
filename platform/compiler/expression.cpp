/*
 * Rates how well an expression fits a type and finds the type that an operation yields. Distance
 * gives a number that grows as the fit gets worse, or nothing when there is no fit; it looks into
 * array literals and leaves the other cases to TypeDistance. Adapt then turns enumerator names
 * into values of the type that was settled on. OperationType uses the same distances to decide
 * whether two operands can be compared or joined by logic.
 */
#include "platform/compiler/expression.h"

namespace kz::vm {
namespace {

// Smaller is closer. The gaps leave room for the steps that ClassDistance counts between kSame and
// kLossy.
enum Closeness { kSame = 0, kNatural = 1, kWidened = 4, kLossy = 8, kChecked = 16, kUntyped = 32 };

// Looks only at the type's code and not at whether it is an array, so callers that care must test
// that themselves. The pointer refers into the class's own list.
const Enumerator* FindEnumerator(const Expression& literal, const Type& type)
{
    if (literal.enumName.empty() || type.code != kEnumValue)
        return nullptr;
    const auto& all = type.cls->enumerators;
    const auto found =
        std::ranges::find_if(all, [&](const Enumerator& item) { return EqualsNoCase(item.name, literal.enumName); });
    return found == all.end() ? nullptr : &*found;
}

std::optional<int> ClassDistance(Class& from, Class& to)
{
    int steps = 0;
    for (Class* cls = &from; cls; cls = cls->Ancestor(), ++steps) {
        // An ancestor two levels up gives 2. The cap at 8 keeps even a distant ancestor closer
        // than the 16 of a descendant, which fits only some objects.
        if (cls == &to)
            return std::min<int>(steps, kLossy);
    }
    return to.DescendsFrom(from) ? std::optional<int>(kChecked) : std::nullopt;
}

// The order of the tests matters: void fits nothing, not even any, and arrays are settled by their
// elements before the number and text rules see their codes.
std::optional<int> TypeDistance(const Type& from, const Type& to)
{
    if (from.code == datatype::Void)
        return std::nullopt;
    if (from.SameAs(to))
        return kSame;
    if (to.Is(datatype::Any))
        return kUntyped;
    if (from.Is(datatype::Any))
        return kChecked;
    if (from.isArray || to.isArray)
        return from.isArray == to.isArray ? TypeDistance(from.Element(), to.Element()) : std::nullopt;
    // Whole to whole gives 1, long to double 4 and double to long 8.
    if (IsNumberType(from.code) && IsNumberType(to.code))
        return IsWholeType(from.code) ? (IsWholeType(to.code) ? kNatural : kWidened)
               : IsWholeType(to.code) ? kLossy
                                      : kWidened;
    if ((IsTextType(from.code) && IsTextType(to.code))
        || (from.code == datatype::Date && to.code == datatype::DateTime))
        return kWidened;
    return from.code == kObjectValue && to.code == kObjectValue ? ClassDistance(*from.cls, *to.cls) : std::nullopt;
}

// Two whole operands give LongLong, but dividing them gives Double. Decimal is tested before that,
// so a decimal divided by a whole number stays Decimal.
std::optional<Type> ArithmeticType(Op op, TypeId left, TypeId right)
{
    if (left == datatype::Any || right == datatype::Any)
        return Type{datatype::Any};
    if (op == Op::Add && IsTextType(left) && IsTextType(right))
        return Type{datatype::String};
    if (!IsNumberType(left) || !IsNumberType(right))
        return std::nullopt;
    if (op == Op::Power || IsFloatType(left) || IsFloatType(right))
        return Type{datatype::Double};
    if (left == datatype::Decimal || right == datatype::Decimal)
        return Type{datatype::Decimal};
    return Type{op == Op::Divide ? datatype::Double : datatype::LongLong};
}

} // namespace

Expression MakeConstant(Value value, Type type)
{
    return {.kind = Expression::Kind::Constant, .type = std::move(type), .value = std::move(value)};
}

Expression MakeLocal(int slot, Type type)
{
    return {.kind = Expression::Kind::Local, .type = std::move(type), .index = slot};
}

std::optional<int> Distance(const Expression& expression, const Type& type)
{
    if (!type.isArray && FindEnumerator(expression, type))
        return kSame;
    if (expression.kind != Expression::Kind::List || !type.isArray)
        return TypeDistance(expression.type, type);
    // A list is as far away as its worst element: {1, 2.5} against an array of long gives 8
    // because of 2.5. An empty list fits every array with 0.
    int farthest = kSame;
    for (const Expression& item : expression.operands) {
        // Painters write the elements of a boolean array as 1 and 0.
        const bool isFlag =
            type.code == datatype::Boolean && item.kind == Expression::Kind::Constant && IsWholeType(item.type.code);
        const auto distance = isFlag ? kLossy : Distance(item, type.Element());
        if (!distance)
            return std::nullopt;
        farthest = std::max(farthest, *distance);
    }
    return farthest;
}

void Adapt(Expression& expression, const Type& type)
{
    if (const Enumerator* item = FindEnumerator(expression, type)) {
        expression.type = type.Element();
        expression.value = Value::Enumerated(type.cls->Index(), item->value);
    } else if (expression.kind == Expression::Kind::List) {
        for (Expression& element : expression.operands)
            Adapt(element, type);
    }
}

std::optional<Type> OperationType(Op op, const Type& left, const Type& right)
{
    if (left.isArray || right.isArray || left.code == datatype::Void || right.code == datatype::Void)
        return std::nullopt;
    // Relies on the arithmetic operations standing first in Op, up to Power.
    if (op <= Op::Power || op == Op::Negate)
        return ArithmeticType(op, left.code, right.code);

    const Type boolean{datatype::Boolean};
    const bool isLogic = op == Op::And || op == Op::Or || op == Op::Not;
    const bool isOrdering = !isLogic && op != Op::Equal && op != Op::NotEqual;
    // Only the presence of a distance counts, so kSame, which is 0, is a fit as well. For a
    // comparison one direction is enough: a date and a datetime compare either way round.
    bool applies = isLogic ? TypeDistance(left, boolean) && TypeDistance(right, boolean)
                           : TypeDistance(left, right) || TypeDistance(right, left);
    // Objects replace the result above: they can be tested for equality even when their classes
    // are unrelated, but never ordered, and not when the left class has value semantics.
    if (left.code == kObjectValue && right.code == kObjectValue && !isLogic)
        applies = !isOrdering && !left.cls->HasValueSemantics();
    return applies ? std::optional(boolean) : std::nullopt;
}

} // namespace kz::vm
