#pragma once

// Collects the instructions, constants and slots of one piece of code.

#include "platform/runtime/model/code.h"

namespace kz::vm {

// The storage of the largest lists of code that was made and dropped, empty, for the next code to be built in.
struct CodeRoom {
    std::vector<Instruction> instructions;
    std::vector<Value> constants;
    std::vector<Type> types;

    // Takes the lists of code that is no longer used, and empties them.
    void Reclaim(Code& code);
};

class CodeBuilder {
public:
    // Generated code (create, destroy, initial values) has no line at which a debugger stops. The code is built in the
    // room, when one is given.
    explicit CodeBuilder(bool isBreakable, CodeRoom* room = nullptr);

    int Position() const { return static_cast<int>(m_code->instructions.size()); }
    // Gives the instruction's position.
    int Emit(Op op, int a = 0, int b = 0);
    void EmitConstant(Value value);
    void EmitTyped(Op op, const Type& type);
    void EmitCall(CallSite site);
    // Makes a jump go to the next instruction.
    void Land(int jump);
    void Land(std::span<const int> jumps);
    void AddHandler(const Handler& handler) { m_code->handlers.push_back(handler); }
    // Gives its index.
    int AddSqlStatement(SqlStatement statement)
    {
        m_code->sqlStatements.push_back(std::move(statement));
        return static_cast<int>(m_code->sqlStatements.size() - 1);
    }

    void BeginStatement(int line);
    // For a declaration's initial value.
    void BeginLine(int line);
    // Drops what was emitted from `position` on, and puts a failure in its place.
    void Invalidate(int position, std::wstring reason);

    int AddParameter(Local parameter);
    int AddLocal(Local local);
    int AddTemporary();
    const Local& LocalAt(int slot) const { return m_code->locals[slot]; }

    // The code must end with Op::Return.
    Ref<Code> Finish();

private:
    Ref<Code> m_code = new Code;
    bool m_isBreakable;
    int m_line = 0;
    int m_statementStart = 0;
};

} // namespace kz::vm
