/*
 * Builds a Code object instruction by instruction. Constants, types and call sites go into side
 * lists, and the instructions refer to them by index. A caller opens each statement with
 * BeginStatement or BeginLine, emits its instructions, directs forward jumps with Land and ends
 * with Finish. Instruction 0 is a jump to the next one, which Finish redirects if some locals have
 * to be built before the code runs.
 */
#include "platform/compiler/code_builder.h"

#include "platform/runtime/model/class.h"
#include "platform/runtime/model/conversion.h"

namespace kz::vm {
namespace {

constexpr int kEntryJump = 0;

bool NeedsBuilding(const Type& type)
{
    return type.isArray || (type.code == kObjectValue && type.cls->HasValueSemantics());
}

} // namespace

void CodeRoom::Reclaim(Code& code)
{
    instructions = std::move(code.instructions);
    constants = std::move(code.constants);
    types = std::move(code.types);
    // clear() destroys the elements but keeps the storage, which is what the next builder gains.
    instructions.clear();
    constants.clear();
    types.clear();
}

CodeBuilder::CodeBuilder(bool isBreakable, CodeRoom* room) : m_isBreakable(isBreakable)
{
    if (room) {
        m_code->instructions = std::move(room->instructions);
        m_code->constants = std::move(room->constants);
        m_code->types = std::move(room->types);
    }
    Emit(Op::Jump, kEntryJump + 1);
}

int CodeBuilder::Emit(Op op, int a, int b)
{
    // `b` is cut to 16 bits, so it must lie between 0 and 65535. The depth is an upper bound: five
    // instructions since the start of the statement can have pushed at most five values.
    m_code->instructions.push_back({op, static_cast<std::uint16_t>(b), a});
    // The stack is empty between statements, and no instruction pushes more than one value.
    m_code->stackDepth = std::max(m_code->stackDepth, Position() - m_statementStart);
    return Position() - 1;
}

void CodeBuilder::EmitConstant(Value value)
{
    // The size before the push is the index that the new constant will get.
    Emit(Op::Constant, static_cast<int>(m_code->constants.size()));
    m_code->constants.push_back(std::move(value));
}

void CodeBuilder::EmitTyped(Op op, const Type& type)
{
    Emit(op, static_cast<int>(m_code->types.size()));
    m_code->types.push_back(type);
}

void CodeBuilder::EmitCall(CallSite site)
{
    Emit(Op::Call, static_cast<int>(m_code->sites.size()));
    m_code->sites.push_back(std::move(site));
}

void CodeBuilder::Land(int jump)
{
    m_code->instructions[jump].a = Position();
}

void CodeBuilder::Land(std::span<const int> jumps)
{
    for (const int jump : jumps)
        Land(jump);
}

void CodeBuilder::BeginStatement(int line)
{
    m_statementStart = Position();
    // Several statements on one line share a single Op::Statement, so a debugger stops there once.
    if (!m_isBreakable)
        BeginLine(line);
    else if (std::exchange(m_line, line) != line)
        m_code->breakableLines.emplace(line, Emit(Op::Statement, line));
}

void CodeBuilder::BeginLine(int line)
{
    m_statementStart = Position();
    Emit(Op::Line, line);
}

void CodeBuilder::Invalidate(int position, std::wstring reason)
{
    auto& instructions = m_code->instructions;
    // A line marker at `position` survives, so that the failure still has a line. With a marker at
    // 10, eleven instructions remain and Op::Invalid lands at 11; without one, ten remain and it
    // lands at 10.
    const bool keepsLine =
        position < Position() && (instructions[position].op == Op::Statement || instructions[position].op == Op::Line);
    instructions.resize(position + keepsLine);
    std::erase_if(m_code->breakableLines, [&](const auto& entry) { return entry.second >= Position(); });
    std::erase_if(m_code->handlers, [&](const Handler& handler) { return handler.target > position; });
    m_statementStart = Position();
    Emit(Op::Invalid, static_cast<int>(m_code->constants.size()));
    m_code->constants.push_back(Value::Text(std::move(reason)));
}

int CodeBuilder::AddParameter(Local parameter)
{
    ++m_code->parameterCount;
    return AddLocal(std::move(parameter));
}

int CodeBuilder::AddLocal(Local local)
{
    m_code->initialValues.push_back(local.type.isArray ? Value() : SimpleDefault(local.type));
    m_code->locals.push_back(std::move(local));
    return static_cast<int>(m_code->locals.size()) - 1;
}

int CodeBuilder::AddTemporary()
{
    return AddLocal({.type = {datatype::Any}});
}

// Arrays and structures exist from the start, wherever they are declared: the debugger may jump past a declaration.
Ref<Code> CodeBuilder::Finish()
{
    const int prologue = m_statementStart = Position();
    // Parameters are skipped, since their values come from the caller. They must therefore be
    // added before the other locals.
    for (int slot = m_code->parameterCount; slot < std::ssize(m_code->locals); ++slot) {
        if (NeedsBuilding(LocalAt(slot).type)) {
            EmitTyped(Op::Default, LocalAt(slot).type);
            Emit(Op::StoreLocal, slot);
        }
    }
    // If the code ends at 20, instruction 0 now jumps to 20, the locals are built there, and the
    // last jump returns to 1.
    if (Position() > prologue) {
        m_code->instructions[kEntryJump].a = prologue;
        Emit(Op::Jump, kEntryJump + 1);
    }
    return m_code;
}

} // namespace kz::vm
