// Blocks, recovery from faults, and the statements that hold no others.

#include "platform/compiler/statement_compiler.h"

#include "platform/runtime/model/declaration_parser.h"

namespace kz::vm {
namespace {

// Slots are named by 16 bits, in instructions and to the debugger.
constexpr int kMaxSlots = 60000;

// Words that end or divide a block. Where no open block waits for one, SimpleStatement reports it
// as misplaced.
constexpr std::wstring_view kBlockWords[] = {L"end",  L"else", L"elseif", L"next",
                                             L"loop", L"case", L"catch",  L"finally"};

// `++` and `--` share the operations of `+=` and `-=`; AssignmentOrCall supplies the 1.
constexpr std::pair<std::wstring_view, Op> kCompoundAssignments[] = {
    {L"+=", Op::Add},   {L"-=", Op::Subtract}, {L"*=", Op::Multiply}, {L"/=", Op::Divide},
    {L"^=", Op::Power}, {L"++", Op::Add},      {L"--", Op::Subtract},
};

template <typename Range>
bool IsOneOf(const Token& token, const Range& words)
{
    return std::ranges::any_of(words, [&](std::wstring_view word) { return token.Is(word); });
}

} // namespace

StatementCompiler::StatementCompiler(TokenReader& reader, Scope& scope, const Routine& routine, Diagnostics& errors)
    : m_reader(reader),
      m_scope(scope),
      m_code(scope.Builder()),
      m_parser(reader, scope),
      m_emitter(scope),
      m_routine(routine),
      m_errors(errors),
      m_sql(reader, scope, m_parser, m_emitter)
{
}

// The ancestor's script runs first, then the text, then a default return for code that reaches the
// end without one. Unused variables can be named only afterwards, when every use has been seen.
void StatementCompiler::CompileBody(std::wstring_view extendedEvent)
{
    const int start = m_code.Position();
    if (!extendedEvent.empty())
        ExtendAncestor(extendedEvent);
    Block({});
    ReturnDefault();
    // The number of a fresh slot shows how many the script has taken. Beyond the limit the whole
    // body is invalidated from `start`, and a new return follows it.
    if (m_code.AddTemporary() > kMaxSlots) {
        Report({Fault::TooComplex, L"The script is too large.", 1}, start);
        ReturnDefault();
    }
    for (const auto& [slot, line] : m_declared) {
        if (m_routine.warnsOfUnused && !m_scope.IsUsed(slot))
            m_errors.push_back({Fault::Unused, Format(L"The variable %s is never used.", m_code.LocalAt(slot).name),
                                line, 0, MessageKind::Warning});
    }
}

void StatementCompiler::ExtendAncestor(std::wstring_view event)
{
    // The event may have moved from the ancestor to this class since the text was written.
    Class* ancestor = m_scope.Holder().Ancestor();
    // With no ancestor script for the event there is nothing to extend, and the text compiles like
    // any other.
    if (!ancestor || ancestor->Scripts().FindEvent(event) == kNoScript)
        return;
    m_code.BeginLine(1);
    Attempt([&] {
        const Expression call = m_parser.AncestorCall(ancestor, event, m_routine.parameterCount);
        m_emitter.Emit(call);
        // A call leaves a value on the stack even when its type is Void, so it has to be popped.
        if (call.type.code == datatype::Void) {
            m_code.Emit(Op::Pop);
            return;
        }
        // The script can read the result under this name, and ReturnDefault hands it on. As it is
        // bound before the text is compiled, a variable the script declares with that name is a
        // duplicate.
        m_ancestorResult = m_code.AddLocal({.name = L"AncestorReturnValue", .type = call.type});
        m_scope.Bind(L"AncestorReturnValue", *m_ancestorResult);
        m_code.Emit(Op::StoreLocal, *m_ancestorResult);
    });
}

void StatementCompiler::Report(Diagnostic error, int position)
{
    // Must come before the push_back, which moves the text out of `error`.
    m_code.Invalidate(position, Format(L"The script does not compile: %s", error.text));
    m_errors.push_back(std::move(error));
}

// Faults in the text are thrown as a Diagnostic from wherever they are noticed. Here the code
// emitted since `start` is invalidated and the reader moves past the statement, so compiling
// continues and one script can report several errors.
bool StatementCompiler::Attempt(const std::function<void()>& compile)
{
    const int start = m_code.Position();
    try {
        compile();
        return true;
    } catch (Diagnostic& error) {
        Report(std::move(error), start);
        m_reader.SkipStatement();
        return false;
    }
}

// What is left on the line is a fault of its own, so that the jumps of the piece itself stay in place.
bool StatementCompiler::AttemptLine(const std::function<void()>& compile)
{
    const bool compiled = Attempt(compile);
    Attempt([&] { m_reader.ExpectStatementEnd(); });
    return compiled;
}

// Also that of an outer block: the inner one then reports its own as missing.
bool StatementCompiler::AtTerminator() const
{
    // For `end` the word after it decides: `end if` is looked up as `if`. The other block words
    // stand for themselves.
    const Token& word = m_reader.Peek().Is(L"end") ? m_reader.Peek(1) : m_reader.Peek();
    // The first test is needed because the lists hold the word after `end`: without it, an `if`
    // that opens a new statement would look like the end of the block around it.
    return IsOneOf(m_reader.Peek(), kBlockWords)
           && std::ranges::any_of(m_terminators, [&](Words words) { return IsOneOf(word, words); });
}

// The body itself passes no terminators, so no word ends it and a stray `end if` reaches
// SimpleStatement. Terminators stay on the stack while the block is compiled, which is how inner
// blocks see those of the outer ones.
void StatementCompiler::Block(Words terminators)
{
    // Blocks compile by recursion, so this also bounds the depth of the native stack. The rest of
    // the text is consumed, so nothing of it is compiled as part of an outer block.
    if (m_terminators.size() >= kMaxBlockDepth) {
        Report({Fault::TooComplex, L"The statements are nested too deeply.", m_reader.Peek().line}, m_code.Position());
        while (!m_reader.AtEnd())
            m_reader.Next();
    }
    m_terminators.push_back(terminators);
    while (m_reader.SkipEmptyStatements() && !AtTerminator()) {
        Statement();
        // A statement must be followed by its end. The exception is one that has already consumed
        // its end and stands directly before the word that closes the block.
        if (!m_reader.Peek().EndsStatement() && !(m_reader.Previous().EndsStatement() && AtTerminator()))
            Attempt([&] { m_reader.ExpectStatementEnd(); });
    }
    m_terminators.pop_back();
}

// Consumes nothing when the words are missing, so an outer block can still take the word found
// instead. The error carries the line where the statement began, not where the gap was noticed.
void StatementCompiler::Close(std::wstring_view first, std::wstring_view second, int openingLine)
{
    if (second.empty() ? m_reader.Accept(first) : m_reader.Accept(first, second))
        return;
    // Trim drops the space left over when there is no second word.
    const std::wstring words(Trim(std::wstring(first) + L' ' + std::wstring(second)));
    Report({Fault::Unterminated, Format(L"'%s' is missing for the statement that starts here.", words), openingLine},
           m_code.Position());
}

// Statements with a body are not wrapped in Attempt here: a fault caught at this level would
// invalidate everything compiled for the body.
void StatementCompiler::Statement()
{
    const Token& first = m_reader.Peek();
    if (first.Is(L"if"))
        If();
    else if (first.Is(L"for"))
        For();
    else if (first.Is(L"do"))
        Do();
    else if (first.Is(L"choose"))
        Choose();
    else if (first.Is(L"try"))
        TryBlock();
    else
        Attempt([&] { SimpleStatement(); });
}

void StatementCompiler::SimpleStatement()
{
    const Token& first = m_reader.Peek();
    const Token& second = m_reader.Peek(1);
    if (IsOneOf(first, kBlockWords))
        m_reader.Fail(
            Fault::Misplaced,
            Format(L"'%s' belongs to no statement.",
                   std::wstring(first.Begin(), first.Is(L"end") && second.IsWord() ? second.End() : first.End())));
    if (EmbeddedSqlCompiler::StartsStatement(first, second))
        return m_sql.Compile();
    if (first.Is(L"goto") || second.Is(L":"))
        m_reader.Fail(Fault::Unsupported, L"Labels and goto are not supported.");
    if (AtDeclaration())
        return Declaration();

    m_code.BeginStatement(first.line);
    if (m_reader.Accept(L"return")) {
        Return();
    } else if (m_reader.Accept(L"exit")) {
        LeaveLoop(&Loop::exits);
    } else if (m_reader.Accept(L"continue")) {
        LeaveLoop(&Loop::continues);
    } else if (m_reader.Accept(L"halt")) {
        // The operand is 1 for `halt close` and 0 for plain `halt`.
        m_code.Emit(Op::Halt, m_reader.Accept(L"close"));
    } else if (m_reader.Accept(L"destroy")) {
        m_emitter.Emit(m_parser.Parse(TypeOf(*m_scope.GetSession().SystemClassAt(kRootClass))));
        m_code.Emit(Op::Destroy);
    } else if (m_reader.Accept(L"throw")) {
        const Type throwable = m_parser.ParseType({.typeName = L"throwable"});
        m_emitter.Emit(m_parser.Parse(throwable), throwable);
        m_code.Emit(Op::Throw);
    } else if (m_reader.Accept(L"call")) {
        m_emitter.Emit(m_parser.ParseAncestorCall(m_routine.parameterCount));
        m_code.Emit(Op::Pop);
    } else {
        AssignmentOrCall();
    }
}

// Two words in a row, as in `long count`, make a declaration. `return x` has the same shape, which
// is why reserved words and words that begin a call are ruled out.
bool StatementCompiler::AtDeclaration() const
{
    const Token& first = m_reader.Peek();
    if (first.Is(L"constant"))
        return true;
    // With a backtick behind the first word, the type takes three tokens and the variable's name
    // is the fourth, at index 3. A brace after the type also marks a declaration.
    const size_t afterType = m_reader.Peek(1).Is(L"`") ? 3 : 1;
    const bool namesVariable = m_reader.Peek(afterType).IsWord() || m_reader.Peek(afterType).Is(L"{");
    return first.IsWord() && namesVariable && !IsReservedWord(first.text) && !m_parser.AtCallWord();
}

int StatementCompiler::Declare(const VariableDecl& variable, const Type& type)
{
    const int slot = m_code.AddLocal({variable.name, type, variable.isConstant, variable.isConstant});
    // On a duplicate the name keeps its first slot, so later uses refer to the earlier variable.
    if (!m_scope.Bind(variable.name, slot))
        m_reader.Fail(Fault::Duplicate, Format(L"Duplicate variable: %s", variable.name));
    return slot;
}

void StatementCompiler::Declaration()
{
    VariableDecl common{.isConstant = m_reader.Accept(L"constant")};
    ReadTypeName(m_reader, common);
    do {
        // A fresh copy for each name, so that bounds stay with their variable: in `long a[3], b`
        // only a is an array.
        VariableDecl variable = common;
        variable.name = m_reader.ExpectName();
        ReadArrayBounds(m_reader, variable);
        // Declared even when its type is unknown, so that each use is not another error.
        const int slot = Declare(variable, DeclaredType(m_scope.Owner(), variable));
        m_declared.emplace_back(slot, common.line);
        if (m_reader.Accept(L"=")) {
            const Type type = m_code.LocalAt(slot).type;
            m_code.BeginLine(common.line);
            // The local is made directly instead of being looked up. The initial value therefore
            // does not count as a use, and a constant can receive its value although it is
            // read-only.
            m_emitter.EmitAssignment(MakeLocal(slot, type), m_parser.Parse(type));
        } else if (variable.isConstant) {
            m_reader.FailExpecting(L"the value of the constant");
        }
    } while (m_reader.Accept(L","));
    // Reports an unknown type, once for the statement and only after all its names are declared.
    m_parser.ParseType(common);
}

void StatementCompiler::AssignmentOrCall()
{
    const Expression target = m_parser.ParseTarget();
    if (m_reader.Accept(L"=")) {
        m_parser.RequireAssignable(target);
        return m_emitter.EmitAssignment(target, m_parser.Parse(target.type));
    }
    for (const auto& [spelling, op] : kCompoundAssignments) {
        if (!m_reader.Accept(spelling))
            continue;
        m_parser.RequireAssignable(target);
        // `place` serves as operand and as destination. Emitting `target` itself both times would
        // run a call in its index twice, as in `a[f()] += 2`.
        const Expression place = m_emitter.KeepPlace(target);
        // `n += 5` becomes n + 5 with the parsed value; `n++` does not end in `=`, so it becomes n
        // + 1 and nothing more is read.
        Expression value = m_parser.MakeOperation(
            op, place, spelling.ends_with(L'=') ? m_parser.Parse() : MakeConstant(Value::Whole(1), {datatype::Long}));
        // The operation may yield another type than the variable has, so the result is checked
        // against the place before it is stored.
        m_parser.Require(value, place.type);
        return m_emitter.EmitAssignment(place, value);
    }
    // A call is the only expression that may stand alone; its result is dropped.
    if (target.kind != Expression::Kind::Call)
        m_reader.FailExpecting(L"an assignment or a call");
    m_emitter.Emit(target);
    m_code.Emit(Op::Pop);
}

void StatementCompiler::Return()
{
    const bool hasResult = m_routine.result.code != datatype::Void;
    // `else` ends the statement too, for an `if a then return else ...` on one line.
    if (m_reader.Peek().EndsStatement() || m_reader.Peek().Is(L"else")) {
        // An event may return without a value and then gives its default; a function with a result
        // may not.
        if (hasResult && !m_routine.isEvent)
            m_reader.Fail(Fault::TypeMismatch,
                          Format(L"The function must return a value of type %s.", TypeName(m_routine.result)));
        RunFinallyBlocks(0);
        return ReturnDefault();
    }
    if (!hasResult)
        m_reader.Fail(Fault::TypeMismatch, L"The script returns no value.");
    m_emitter.Emit(m_parser.Parse(m_routine.result), m_routine.result);
    if (!m_tries.empty()) {
        // The value is computed before the finally blocks run and waits in a slot of its own, so
        // it is off the stack meanwhile and later changes to variables do not alter it.
        const int result = m_code.AddTemporary();
        m_code.Emit(Op::StoreLocal, result);
        RunFinallyBlocks(0);
        m_code.Emit(Op::LoadLocal, result);
    }
    m_code.Emit(Op::Return);
}

void StatementCompiler::ReturnDefault()
{
    // An extended event that names no result of its own returns what the ancestor returned.
    if (m_ancestorResult)
        m_code.Emit(Op::LoadLocal, *m_ancestorResult);
    else
        m_code.EmitTyped(Op::Default, m_routine.result);
    m_code.Emit(Op::Return);
}

void StatementCompiler::LeaveLoop(std::vector<int> Loop::*jumps)
{
    if (m_loops.empty())
        m_reader.Fail(Fault::Misplaced, L"'exit' and 'continue' must stand in a loop.");
    // Leaves only the tries opened inside the loop. If the loop began within one try and holds
    // another, enclosingTries is 1 and just the inner finally block runs.
    RunFinallyBlocks(m_loops.back().enclosingTries);
    (m_loops.back().*jumps).push_back(m_code.Emit(Op::Jump));
}

// Runs from the innermost try outwards: with three open and `outermost` 1, those at index 2 and
// then 1. The position of each Gosub is kept with its try, because the finally block it leads to
// comes later in the code.
void StatementCompiler::RunFinallyBlocks(size_t outermost)
{
    for (size_t i = m_tries.size(); i-- > outermost;)
        m_tries[i].gosubs.push_back(m_code.Emit(Op::Gosub, 0, m_tries[i].wayBack));
}

} // namespace kz::vm
