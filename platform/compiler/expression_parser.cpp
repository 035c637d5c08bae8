/*
 * Builds a typed expression tree by recursive descent, resolving names through the scope and
 * checking types while it reads. Binary operators are handled in ParseLevel, prefix operators in
 * ParseUnary, members and subscripts in ParseTarget, and everything else in ParsePrimary, from
 * which parentheses and list items lead back to Parse. Each step leaves the reader behind what it
 * has taken. Faults leave by exception, so a caller does not get a half-built tree.
 */
#include "platform/compiler/expression_parser.h"

#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/declaration_parser.h"
#include "support/handles.h"

namespace kz::vm {
namespace {

// The compiler recurses over both.
constexpr int kMaxNesting = 120;
// Height is that of the tree, which can grow without any nesting: in a + b + c each operator adds
// one level. A chain of plain variables with 1000 plus signs passes, and one with 1001 fails.
constexpr int kMaxHeight = 1000;

// Runs from the loosest to the tightest, and ParseLevel compares the numbers, so the order is the
// precedence. kNot and kSign have no row in the table below: they only set how far the operand of
// a prefix operator reaches.
enum Level { kOr, kAnd, kNot, kComparison, kSum, kProduct, kSign, kPower };

struct Operator {
    std::wstring_view spelling;
    Op op;
    int level;
};

constexpr Operator kOperators[] = {
    {L"+", Op::Add, kSum},
    {L"-", Op::Subtract, kSum},
    {L"*", Op::Multiply, kProduct},
    {L"/", Op::Divide, kProduct},
    {L"^", Op::Power, kPower},
    {L"=", Op::Equal, kComparison},
    {L"<>", Op::NotEqual, kComparison},
    {L"<", Op::Less, kComparison},
    {L"<=", Op::LessOrEqual, kComparison},
    {L">", Op::Greater, kComparison},
    {L">=", Op::GreaterOrEqual, kComparison},
    {L"and", Op::And, kAnd},
    {L"or", Op::Or, kOr},
};

const Operator* OperatorAt(const Token& token)
{
    if (token.EndsStatement())
        return nullptr;
    const auto found = std::ranges::find_if(kOperators, [&](const Operator& row) { return token.Is(row.spelling); });
    return found == std::end(kOperators) ? nullptr : found;
}

} // namespace

std::optional<Op> ComparisonAt(const Token& token)
{
    // No operator and an operator of another level both give nothing.
    const Operator* row = OperatorAt(token);
    return row && row->level == kComparison ? std::optional(row->op) : std::nullopt;
}

Expression ExpressionParser::Parse()
{
    return ParseLevel(kOr);
}

Expression ExpressionParser::Parse(const Type& type)
{
    Expression expression = Parse();
    Require(expression, type);
    return expression;
}

void ExpressionParser::Require(Expression& expression, const Type& type) const
{
    if (!Distance(expression, type)) {
        // A list has the type of an array of `any` whatever it holds, so the message describes it
        // in words instead of naming that type.
        const std::wstring found =
            expression.kind == Expression::Kind::List ? L"a list of other values" : TypeName(expression.type);
        m_reader.Fail(Fault::TypeMismatch,
                      Format(L"Incompatible types: expected %s, but found %s.", TypeName(type), found));
    }
    // Comes after the check, so an enumerated literal takes the enumeration of the target only
    // once it is known to fit.
    Adapt(expression, type);
}

void ExpressionParser::RequireAssignable(const Expression& target) const
{
    // Other kinds, such as a call or an operation, give a value but no place to store into.
    if (!target.IsVariable())
        m_reader.Fail(Fault::NotAssignable, L"A variable is needed here.");
    if (target.isReadOnly)
        m_reader.Fail(Fault::NotAssignable, L"The variable is constant or read-only.");
}

Type ExpressionParser::ParseType(const VariableDecl& variable) const
{
    // This lookup only proves that the name is known and is not void. The result is built from the
    // whole declaration, not from its name alone.
    const auto type = m_scope.GetSession().FindType(variable.typeName, &m_scope.Owner());
    if (!type || type->code == datatype::Void)
        m_reader.Fail(Fault::UnknownType, Format(L"Illegal data type: %s", variable.typeName));
    return DeclaredType(m_scope.Owner(), variable);
}

Expression ExpressionParser::Checked(Expression expression) const
{
    // Runs whenever an operator, member or subscript has put a level on the tree, so an overlong
    // chain is stopped while it grows, before the emitter recurses over it.
    if (expression.height > kMaxHeight)
        m_reader.Fail(Fault::TooComplex, L"The expression is too long.");
    return expression;
}

Expression ExpressionParser::MakeOperation(Op op, Expression left, std::optional<Expression> right)
{
    if (right) {
        // Each side takes on the type of the other, so an enumerated literal may stand on either
        // side of a comparison. A literal on the left has the first enumeration that knows its
        // name until the second call gives it the one of the right side.
        Adapt(*right, left.type);
        Adapt(left, right->type);
    }
    // With one operand its type stands on both sides. The reference points into the operands, so
    // it must not be read once they are moved into the operation.
    const Type& other = right ? right->type : left.type;
    auto type = OperationType(op, left.type, other);
    if (!type) {
        const std::wstring operands = right ? TypeName(left.type) + L" and " + TypeName(other) : TypeName(other);
        m_reader.Fail(Fault::TypeMismatch, Format(L"Incompatible types in expression: %s.", operands));
    }
    Expression operation{.kind = Expression::Kind::Operation, .type = std::move(*type), .op = op};
    operation.operands.reserve(2);
    operation.Add(std::move(left));
    if (right)
        operation.Add(std::move(*right));
    return Checked(std::move(operation));
}

// Takes the operators that bind at least as tightly as `level`.
Expression ExpressionParser::ParseLevel(int level)
{
    // Parentheses, subscripts, list items and prefix operators all come back through here, so this
    // one counter bounds the parser's recursion.
    const ScopedValue nested(m_depth, m_depth + 1);
    if (m_depth > kMaxNesting)
        m_reader.Fail(Fault::TooComplex, L"The expression is nested too deeply.");
    Expression left = ParseUnary();
    for (const Operator* row; (row = OperatorAt(m_reader.Peek())) && row->level >= level;) {
        m_reader.Next();
        // The right side starts one level higher, which groups equal operators to the left: in 10
        // - 4 - 3 it stops after 4, giving 6 - 3 = 3. In 2 + 3 * 4 it goes on to take the product,
        // giving 14. Powers group the same way, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
        left = MakeOperation(row->op, std::move(left), ParseLevel(row->level + 1));
    }
    return left;
}

Expression ExpressionParser::ParseUnary()
{
    // The operand reaches over comparisons but stops at `and`: not a = b and c means (not (a = b))
    // and c.
    if (m_reader.Accept(L"not"))
        return MakeOperation(Op::Not, ParseLevel(kNot));
    // Only a power binds tighter than the sign, so - 2 ^ 2 is -(2 ^ 2) = -4, while - a * b is (-a)
    // * b.
    if (m_reader.Accept(L"-"))
        return MakeOperation(Op::Negate, ParseLevel(kSign));
    // Built as a product with 1, so that the operand goes through the same type check as any
    // product.
    if (m_reader.Accept(L"+"))
        return MakeOperation(Op::Multiply, ParseLevel(kSign), MakeConstant(Value::Whole(1), {datatype::Long}));
    return ParseTarget();
}

Expression ExpressionParser::ParseTarget()
{
    Expression expression = ParsePrimary();
    // A loop, so a.b.c does not use up nesting depth; the height check bounds such a chain
    // instead.
    for (;;) {
        if (m_reader.Accept(L"."))
            expression = Checked(ParseMember(std::move(expression)));
        else if (m_reader.Accept(L"["))
            expression = Checked(ParseSubscripts(std::move(expression)));
        else
            return expression;
    }
}

Expression ExpressionParser::ParsePrimary()
{
    if (m_reader.Peek().IsWord())
        return ParseWord();
    if (m_reader.Accept(L"(")) {
        Expression inner = Parse();
        m_reader.Expect(L")");
        return inner;
    }
    if (m_reader.Accept(L"{"))
        return ParseList();
    // After `::` only global variables are looked up, so a local of the same name does not get in
    // the way.
    if (!m_reader.Accept(L"::"))
        return ParseLiteral();
    const std::wstring name(m_reader.ExpectWord());
    auto global = m_scope.FindGlobalVariable(name);
    if (!global)
        m_reader.Fail(Fault::UnknownVariable, Format(L"Undefined global variable: %s", name));
    return std::move(*global);
}

Expression ExpressionParser::ParseLiteral()
{
    const Token& token = m_reader.Peek();
    std::optional<Value> value;
    switch (token.kind) {
    case TokenKind::Enumerated: return ParseEnumLiteral();
    case TokenKind::String: value = Value::Text(StringContent(token)); break;
    case TokenKind::Number: value = ParseNumber(token.text); break;
    case TokenKind::Date: value = ParseMoment(token.text, datatype::Date); break;
    case TokenKind::Time: value = ParseMoment(token.text, datatype::Time); break;
    default: m_reader.FailExpecting(L"a value");
    }
    // Checked before the token is taken, while its text is still at hand for the message.
    if (!value)
        m_reader.Fail(Fault::BadLiteral, Format(L"%s is not a valid number, date or time.", std::wstring(token.text)));
    m_reader.Next();
    // The type follows the value, because a number's text decides which numeric type ParseNumber
    // gives it.
    return MakeConstant(*value, {value->Type()});
}

Expression ExpressionParser::ParseEnumLiteral()
{
    const std::wstring_view text = m_reader.Peek().text;
    // The name leaves out the token's last character. It is a view, so the text of the token must
    // outlive the expression.
    Expression literal{.kind = Expression::Kind::Constant, .enumName = text.substr(0, text.size() - 1)};
    const auto enumerations = m_scope.GetSession().System().EnumerationsWith(literal.enumName);
    if (enumerations.empty())
        m_reader.Fail(Fault::UnknownEnumValue, Format(L"Illegal enumerated constant: %s", std::wstring(text)));
    m_reader.Next();
    // Several enumerations may have a value of this name. The first one serves until Adapt is
    // called with the type that the surrounding code asks for.
    Adapt(literal, TypeOf(*enumerations.front()));
    return literal;
}

Expression ExpressionParser::ParseList()
{
    // Items are only required to fit `any`, not each other. Whether they suit an array is decided
    // when the list meets its target type in Require.
    Expression list{.kind = Expression::Kind::List, .type = {.code = datatype::Any, .isArray = true}};
    if (m_reader.Accept(L"}"))
        return list;
    do
        list.Add(Parse({datatype::Any}));
    while (m_reader.Accept(L","));
    m_reader.Expect(L"}");
    return list;
}

Expression ExpressionParser::Instance() const
{
    // The scope may offer several instances; the first is the one that `this` means.
    auto instances = m_scope.Instances();
    if (instances.empty())
        m_reader.Fail(Fault::Misplaced, L"There is no current object here.");
    return std::move(instances.front());
}

Expression ExpressionParser::ParseWord()
{
    // The order of these tests matters. Fixed words come before variables, and a call is known by
    // what follows the word, so name( is a call even when a variable has that name.
    if (m_reader.Peek().Is(L"true") || m_reader.Peek().Is(L"false"))
        return MakeConstant(Value::Boolean(m_reader.Next().Is(L"true")), {datatype::Boolean});
    if (m_reader.Accept(L"this"))
        return Instance();
    if (m_reader.Accept(L"parent"))
        return Scope::ParentOf(Instance());
    if (m_reader.Accept(L"create"))
        return ParseCreate();
    if (m_reader.Peek(1).Is(L"::") || m_reader.Peek(1).Is(L"`"))
        return ParseQualifiedCall();
    if (m_reader.Peek(1).Is(L"(") || AtCallWord())
        return ParseFreeCall();

    const std::wstring_view name = m_reader.Peek().text;
    auto variable = m_scope.FindVariable(name);
    // A reserved word is refused only after the lookup has failed, so a variable that bears such a
    // name can still be read.
    if (!variable && IsReservedWord(name))
        m_reader.FailExpecting(L"a value");
    // Where names may contain dashes, a-b is read as one name and not as a subtraction, hence the
    // hint.
    if (!variable)
        m_reader.Fail(Fault::UnknownVariable,
                      Format(L"Undefined variable: %s%s", std::wstring(name),
                             name.find(L'-') == name.npos ? L"" : L" (to subtract, put blanks around the minus sign)"));
    m_reader.Next();
    return std::move(*variable);
}

Expression ExpressionParser::ParseCreate()
{
    if (m_reader.Accept(L"using")) {
        // Which class it will be is known only at run time, so the expression has the type of the
        // root class.
        Expression creation{.kind = Expression::Kind::CreateUsing,
                            .type = TypeOf(*m_scope.GetSession().SystemClassAt(kRootClass))};
        creation.Add(Parse({datatype::String}));
        return creation;
    }
    VariableDecl named;
    ReadTypeName(m_reader, named);
    Type type = ParseType(named);
    if (type.code != kObjectValue)
        m_reader.Fail(Fault::TypeMismatch, Format(L"%s is not a class.", named.typeName));
    return {.kind = Expression::Kind::Create, .type = std::move(type)};
}

Expression ExpressionParser::ParseMember(Expression object)
{
    // Looked at first because a call and a field ask for different things: a method may be called
    // on an `any`, whose class is found at run time, but a field needs a class that is known now.
    const bool isCall = m_reader.Peek(1).Is(L"(") || AtCallWord();
    if (!object.type.Is(kObjectValue) && !(isCall && object.type.Is(datatype::Any)))
        m_reader.Fail(Fault::TypeMismatch, Format(L"A value of type %s has no members.", TypeName(object.type)));
    if (isCall)
        return ParseMethodCall(object);

    const std::wstring name(m_reader.ExpectWord());
    if (auto field = m_scope.FindField(object, name))
        return std::move(*field);
    // FindField gives nothing both for a field that is out of reach and for one that does not
    // exist. The layout of the class tells the two apart for the message.
    if (object.type.cls->Fields().Find(name) >= 0)
        m_reader.Fail(Fault::NoAccess, Format(L"%s of %s is not accessible from here.", name, TypeName(object.type)));
    m_reader.Fail(Fault::UnknownVariable, Format(L"%s has no property or variable %s.", TypeName(object.type), name));
}

Expression ExpressionParser::ParseSubscripts(Expression array)
{
    if (!array.type.isArray && !array.type.Is(datatype::Any))
        m_reader.Fail(Fault::TypeMismatch, Format(L"A value of type %s takes no subscript.", TypeName(array.type)));
    // Empty brackets stand for the whole array, so a[] is the same expression as a.
    if (m_reader.Accept(L"]"))
        return array;

    // Zero stands for an `any`, whose dimensions are not known yet: it takes up to kMaxDimensions
    // subscripts. An array without bounds counts as one dimension, and one with two bounds refuses
    // a[1].
    const size_t dimensions = array.type.isArray ? std::max<size_t>(array.type.bounds.size(), 1) : 0;
    // Type and read-only mark are taken before the array is moved away below. Passing on the mark
    // makes RequireAssignable refuse the elements of a constant array too.
    Expression element{.kind = Expression::Kind::Element, .type = array.type.Element(), .isReadOnly = array.isReadOnly};
    element.Add(std::move(array));
    do
        element.Add(Parse({datatype::Long}));
    while (m_reader.Accept(L","));
    const size_t subscripts = element.operands.size() - 1;
    if (dimensions == 0 ? subscripts > kMaxDimensions : subscripts != dimensions)
        m_reader.Fail(Fault::BadArguments, L"The number of subscripts does not match the array.");
    m_reader.Expect(L"]");
    return element;
}

} // namespace kz::vm
