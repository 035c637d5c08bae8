#pragma once

// Turns checked expressions into instructions.

#include "platform/compiler/scope.h"

namespace kz::vm {

class ExpressionEmitter {
public:
    explicit ExpressionEmitter(Scope& scope);

    void Emit(const Expression& expression);
    // Converted to the type, and copied when it is an array or a structure.
    void Emit(const Expression& expression, const Type& type);
    void EmitAssignment(const Expression& target, const Expression& value);
    // Computes the value once; the result reads it again.
    Expression Keep(const Expression& expression);
    // Computes the object and the subscripts of a variable once, so that it can be read and then written.
    Expression KeepPlace(Expression variable);

private:
    void EmitContainer(const Expression& expression);
    void EmitElementOperands(const Expression& element, bool forStore);
    void EmitStore(const Expression& target, const Expression& value, bool convert);
    void EmitOperation(const Expression& operation);
    void EmitCall(const Expression& call);
    void EmitInstanceFor(const Expression& variable);

    CodeBuilder& m_code;
    bool m_shortCircuits;
};

} // namespace kz::vm
