#pragma once

// An expression whose names are resolved and whose type is known, and the rules by which types fit each other.

#include "platform/runtime/model/class.h"

#include <optional>

namespace kz::vm {

struct CallPlan {
    CallSite site;
    // Both empty for a call by name.
    VariableDecls parameters;
    std::vector<Type> parameterTypes;
};

struct Expression {
    enum class Kind {
        Constant,
        Local,  // index
        Static, // index, group
        This,
        Parent,    // of the operand
        Field,     // index; of the operand
        Element,   // the array, then the subscripts
        Operation, // op on one or two operands
        List,
        Call, // the receiver, then the arguments
        Create,
        CreateUsing, // the class name
    };

    bool IsVariable() const
    {
        return kind == Kind::Local || kind == Kind::Static || kind == Kind::Field || kind == Kind::Element;
    }
    void Add(Expression operand)
    {
        height = std::max(height, operand.height + 1);
        operands.push_back(std::move(operand));
    }

    Kind kind;
    Type type;
    int index = 0;
    GroupId group = kNoGroup;
    Op op = Op::Pop;
    bool isReadOnly = false;
    bool isSystemField = false;
    int height = 0;
    Value value;
    // Of an enumerated literal, whose enumeration depends on where it is used.
    std::wstring_view enumName;
    std::vector<Expression> operands;
    std::shared_ptr<CallPlan> call;
};

Expression MakeConstant(Value value, Type type);
Expression MakeLocal(int slot, Type type);

// How far the expression is from being of that type: 0 when it is. Nothing when it cannot be assigned to it.
std::optional<int> Distance(const Expression& expression, const Type& type);
// Gives enumerated literals in the expression the enumeration that is asked for.
void Adapt(Expression& expression, const Type& type);
// Nothing when the operator does not apply to such operands.
std::optional<Type> OperationType(Op op, const Type& left, const Type& right);

} // namespace kz::vm
