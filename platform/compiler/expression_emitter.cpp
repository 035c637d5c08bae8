/*
 * Walks a checked expression tree depth first and appends instructions to the scope's code
 * builder, operands before the instruction that takes them. Loading, converting and storing are
 * separate paths. A variable that has to be read and later written goes through KeepPlace first,
 * which puts its object and subscripts into temporaries, so that EmitStore reaches the same place
 * without computing them again. EmitCall brings these together: it loads a reference argument
 * before the call and stores it back from a temporary after it.
 */
#include "platform/compiler/expression_emitter.h"

#include "platform/runtime/model/conversion.h"

namespace kz::vm {
namespace {

using Kind = Expression::Kind;

// These read the same at any time, so Keep spends no temporary on them. A local is not among them,
// since code that runs between two reads may change it.
bool IsStable(const Expression& expression)
{
    return expression.kind == Kind::Constant || expression.kind == Kind::This;
}

// Arrays and structures are parts of the variable that holds them.
bool IsContainer(const Expression& expression)
{
    return expression.IsVariable()
           && (expression.type.isArray || (expression.type.cls && expression.type.cls->HasValueSemantics()));
}

bool NeedsConversion(const Expression& expression, const Type& type)
{
    // These get a Convert even when the source has the same type: an array has to be copied, and
    // SameAs alone does not settle whether a value has the wanted precision.
    if (type.isArray || type.code == datatype::Any || type.precision >= 0)
        return true;
    // A reference to a descendant fits as it is, while a structure is converted because that
    // copies it. The source's class is read only after its type has proved to be an object.
    if (type.code == kObjectValue)
        return !expression.type.Is(kObjectValue) || !expression.type.cls->DescendsFrom(*type.cls)
               || type.cls->HasValueSemantics();
    return !expression.type.SameAs(type);
}

} // namespace

ExpressionEmitter::ExpressionEmitter(Scope& scope)
    : m_code(scope.Builder()), m_shortCircuits(scope.HasOption(compileroption::ShortCircuit))
{
}

void ExpressionEmitter::Emit(const Expression& expression)
{
    switch (expression.kind) {
    case Kind::Constant: m_code.EmitConstant(expression.value); break;
    case Kind::Local: m_code.Emit(Op::LoadLocal, expression.index); break;
    case Kind::Static: m_code.Emit(Op::LoadStatic, expression.index, expression.group); break;
    case Kind::This: m_code.Emit(Op::LoadThis); break;
    case Kind::Operation: EmitOperation(expression); break;
    case Kind::Call: EmitCall(expression); break;
    case Kind::Create: m_code.EmitTyped(Op::Create, expression.type); break;
    case Kind::Element:
        EmitElementOperands(expression, false);
        // The first operand is the array, so the count is one less: a[2, 3] has three operands and
        // passes 2. The flag is false because a read must not grow the array.
        m_code.Emit(Op::LoadElement, false, std::ssize(expression.operands) - 1);
        break;
    case Kind::Field:
        Emit(expression.operands[0]);
        m_code.Emit(Op::LoadField, expression.index);
        break;
    case Kind::Parent:
        Emit(expression.operands[0]);
        m_code.Emit(Op::LoadParent);
        break;
    case Kind::CreateUsing:
        // The parser checked only that the name can be assigned to a string, not that it is one,
        // hence the conversion.
        Emit(expression.operands[0], {datatype::String});
        m_code.Emit(Op::CreateUsing);
        break;
    case Kind::List:
        for (const Expression& item : expression.operands)
            Emit(item);
        m_code.Emit(Op::MakeList, std::ssize(expression.operands));
        break;
    }
}

void ExpressionEmitter::Emit(const Expression& expression, const Type& type)
{
    // Converts a constant now instead of at run time, working on a copy because the expression is
    // const. One that ConvertSimple cannot convert falls through and is loaded with a Convert
    // behind it.
    if (Value value = expression.value;
        expression.kind == Kind::Constant && !type.isArray && ConvertSimple(value, type))
        return m_code.EmitConstant(std::move(value));
    Emit(expression);
    if (NeedsConversion(expression, type))
        m_code.EmitTyped(Op::Convert, type);
}

// On the way to a store, an array of structures grows to the element that is named.
void ExpressionEmitter::EmitContainer(const Expression& expression)
{
    // A local or static has no operands, so there is nothing on the way to it that could grow. For
    // s.list[3].x = 1, where s and the elements are structures, the calls go down to s and emit:
    // load s, load field list, 3, LoadElement with the flag true.
    if (!IsContainer(expression) || expression.operands.empty()) {
        Emit(expression);
    } else if (expression.kind == Kind::Field) {
        EmitContainer(expression.operands[0]);
        m_code.Emit(Op::LoadField, expression.index);
    } else {
        EmitElementOperands(expression, true);
        m_code.Emit(Op::LoadElement, true, std::ssize(expression.operands) - 1);
    }
}

void ExpressionEmitter::EmitElementOperands(const Expression& element, bool forStore)
{
    if (forStore)
        EmitContainer(element.operands[0]);
    else
        Emit(element.operands[0]);
    for (const Expression& subscript : std::span(element.operands).subspan(1))
        Emit(subscript);
}

void ExpressionEmitter::EmitAssignment(const Expression& target, const Expression& value)
{
    // EmitStore emits the object that holds a system array twice, for the store and for
    // FieldChanged. Keeping the place first makes a call inside that object or a subscript run
    // once.
    const bool isOfSystemArray = target.kind == Kind::Element && target.operands[0].isSystemField;
    EmitStore(isOfSystemArray ? KeepPlace(target) : target, value, true);
}

void ExpressionEmitter::EmitStore(const Expression& target, const Expression& value, bool convert)
{
    if (target.kind == Kind::Element) {
        // The array converts by its own type, which for an `any` is known only then.
        EmitElementOperands(target, true);
        Emit(value);
        m_code.Emit(Op::StoreElement, 0, std::ssize(target.operands) - 1);
        // Storing an element does not go through StoreField, so the object is loaded again and
        // FieldChanged is given the field's index.
        if (const Expression& array = target.operands[0]; array.isSystemField) {
            Emit(array.operands[0]);
            m_code.Emit(Op::FieldChanged, array.index);
        }
        return;
    }
    // The object has to be loaded before the value, as StoreField takes both. A local or static
    // needs only its index.
    if (target.kind == Kind::Field)
        EmitContainer(target.operands[0]);
    if (convert)
        Emit(value, target.type);
    else
        Emit(value);
    m_code.Emit(target.kind == Kind::Field   ? Op::StoreField
                : target.kind == Kind::Local ? Op::StoreLocal
                                             : Op::StoreStatic,
                target.index, target.kind == Kind::Static ? target.group : 0);
}

// The computation happens where this is called; the returned expression is only a read of the new
// local.
Expression ExpressionEmitter::Keep(const Expression& expression)
{
    if (IsStable(expression))
        return expression;
    const int slot = m_code.AddTemporary();
    Emit(expression);
    m_code.Emit(Op::StoreLocal, slot);
    return MakeLocal(slot, expression.type);
}

Expression ExpressionEmitter::KeepPlace(Expression variable)
{
    // An array or structure in front is kept as a place, not as a value, so that a later store
    // still goes into the variable itself. In a[f()] the local a comes back unchanged and f() goes
    // into a temporary, say t, which leaves a[t].
    for (size_t i = 0; i < variable.operands.size(); ++i) {
        Expression& operand = variable.operands[i];
        operand = i == 0 && IsContainer(operand) ? KeepPlace(std::move(operand)) : Keep(operand);
    }
    return variable;
}

void ExpressionEmitter::EmitOperation(const Expression& operation)
{
    Emit(operation.operands[0]);
    const bool mayBeDecided = m_shortCircuits && (operation.op == Op::And || operation.op == Op::Or);
    // The jump lands behind the operation, so the deciding left value is itself the result. The
    // flag is the value that decides: true for `or`, false for `and`.
    const int skip = mayBeDecided ? m_code.Emit(Op::JumpDecided, 0, operation.op == Op::Or) : 0;
    if (operation.operands.size() > 1)
        Emit(operation.operands[1]);
    m_code.Emit(operation.op);
    if (mayBeDecided)
        m_code.Land(skip);
}

// Reads the variable and may store to it, and the caller reads it once more, so it must already
// have gone through KeepPlace.
void ExpressionEmitter::EmitInstanceFor(const Expression& variable)
{
    Emit(variable);
    m_code.EmitTyped(Op::IsInstance, variable.type);
    m_code.Emit(Op::Not);
    const int skip = m_code.Emit(Op::JumpUnless);
    // No conversion is needed, since Create gives exactly the variable's type.
    EmitStore(variable, {.kind = Kind::Create, .type = variable.type}, false);
    m_code.Land(skip);
}

void ExpressionEmitter::EmitCall(const Expression& call)
{
    const CallPlan& plan = *call.call;
    // Copies of the expression share the plan, so the write-backs are added to a copy of its site.
    CallSite site = plan.site;
    std::vector<Expression> references;
    Emit(call.operands[0]);
    for (int i = 0; i < site.argumentCount; ++i) {
        const Expression& argument = call.operands[i + 1];
        const VariableDecl* parameter = plan.parameters.empty() ? nullptr : &plan.parameters[i];
        if (!parameter) {
            Emit(argument, {datatype::Any});
        } else if (parameter->createsInstance) {
            const Expression variable = KeepPlace(argument);
            EmitInstanceFor(variable);
            Emit(variable);
        } else if (parameter->passing == Passing::Reference && !site.isPosted) {
            // The place is fixed before the call, so the store afterwards reaches the element that
            // was passed even if the called code changes the variables used as subscripts.
            EmitContainer(references.emplace_back(KeepPlace(argument)));
            site.writeBacks.push_back({i, m_code.AddTemporary()});
        } else if (const Type& type = plan.parameterTypes[i];
                   parameter->passing == Passing::ReadOnly && !site.isPosted
                   && (type.Is(datatype::Any) || type.SameAs(argument.type))) {
            // Leaving out the conversion spares a read-only array or structure its copy.
            Emit(argument);
        } else {
            Emit(argument, type);
        }
    }
    m_code.EmitCall(site);
    // Both lists gain one entry for each reference argument, so they match by index; the plan's
    // site must therefore arrive without write-backs.
    for (size_t i = 0; i < references.size(); ++i) {
        const Type& type = plan.parameterTypes[site.writeBacks[i].argument];
        // A parameter of precision 4 going back into a variable of precision 2 still has to be
        // converted, as has anything with bounds. For an element the flag changes nothing, since
        // the array converts by its own type.
        const bool isUnchanged = type.SameAs(references[i].type) && type.precision == references[i].type.precision
                                 && type.bounds.empty() && references[i].type.bounds.empty();
        EmitStore(references[i], MakeLocal(site.writeBacks[i].slot, type), !isUnchanged);
    }
}

} // namespace kz::vm
