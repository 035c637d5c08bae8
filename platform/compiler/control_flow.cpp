// The part of StatementCompiler for the statements that hold others.

#include "platform/compiler/statement_compiler.h"
#include "platform/runtime/model/declaration_parser.h"

namespace kz::vm {

// Gives the jump that is taken when the condition does not hold.
int StatementCompiler::Condition()
{
    m_emitter.Emit(m_parser.Parse({datatype::Boolean}));
    return m_code.Emit(Op::JumpUnless);
}

// Each branch ends with a jump to the end of the statement, and its skip lands just behind that
// jump. "if a then X else Y end if" becomes: a, skip to 1, X, jump to 2, 1: Y, 2.
void StatementCompiler::If()
{
    const int line = m_reader.Peek().line;
    std::vector<int> ends;
    do {
        m_code.BeginStatement(m_reader.Next().line);
        int skip = 0;
        const bool compiled = Attempt([&] {
            skip = Condition();
            m_reader.Expect(L"then");
        });
        // ends is empty only on the first pass, so just the opening "if" can take the one-line
        // form, never an "elseif".
        if (ends.empty() && compiled && !m_reader.Peek().EndsStatement())
            return IfOnOneLine(skip);
        // After a failed condition the block is still read if "then" was the last token passed;
        // otherwise the statement is given up here, without looking for an "end if".
        if (ends.empty() && !compiled && !m_reader.Previous().Is(L"then"))
            return;
        Block({L"elseif", L"else", L"if"});
        ends.push_back(m_code.Emit(Op::Jump));
        // skip holds a jump only when the condition compiled; its initial 0 must not be landed.
        if (compiled)
            m_code.Land(skip);
    } while (m_reader.Peek().Is(L"elseif"));

    if (m_reader.Accept(L"else"))
        Block({L"if"});
    Close(L"end", L"if", line);
    m_code.Land(ends);
}

// An "else" belongs to the nearest "if": in "if a then if b then X else Y" the inner call takes it
// before this one looks for its own.
void StatementCompiler::IfOnOneLine(int skip)
{
    const auto branch = [&] {
        m_terminators.push_back({});
        // The list pushed for each nested one-line "if" counts against kMaxBlockDepth, which
        // bounds the recursion. At the limit the "if" goes to SimpleStatement instead.
        if (m_reader.Peek().Is(L"if") && m_terminators.size() < kMaxBlockDepth)
            If();
        else
            Attempt([&] { SimpleStatement(); });
        m_terminators.pop_back();
    };
    branch();
    if (!m_reader.Accept(L"else"))
        return m_code.Land(skip);
    const int end = m_code.Emit(Op::Jump);
    m_code.Land(skip);
    branch();
    m_code.Land(end);
}

// The limit is compared with the sum before that is cut to the counter's type, so a loop may run to the type's end.
void StatementCompiler::For()
{
    const int line = m_reader.Next().line;
    m_code.BeginStatement(line);
    // Holds the running sum apart from the counter. For "i = 1 to 10 step 4" it takes 1, 5, 9 and
    // 13. The counter is assigned before the test, so i ends as 13, and "i = 5 to 1" leaves it at
    // 5 without running the body.
    const Expression next = MakeLocal(m_code.AddTemporary(), {datatype::Any});
    std::optional<Expression> counter, limit, step;
    int top = 0;
    int finish = 0;
    const bool compiled = AttemptLine([&] {
        counter = m_parser.ParseTarget();
        m_parser.RequireAssignable(*counter);
        m_parser.Require(*counter, {datatype::Double});
        counter = m_emitter.KeepPlace(*counter);
        m_reader.Expect(L"=");
        m_emitter.Emit(m_parser.Parse(counter->type));
        m_code.Emit(Op::StoreLocal, next.index);
        m_reader.Expect(L"to");
        // What is emitted for the limit and the step lies ahead of top, so it runs once and not on
        // each round.
        limit = m_emitter.Keep(m_parser.Parse(counter->type));
        step = m_emitter.Keep(m_reader.Accept(L"step") ? m_parser.Parse(counter->type)
                                                       : MakeConstant(Value::Whole(1), {datatype::Long}));
        top = m_code.Position();
        m_emitter.EmitAssignment(*counter, next);
        for (const Expression* operand : std::initializer_list<const Expression*>{&next, &*limit, &*step})
            m_emitter.Emit(*operand);
        m_code.Emit(Op::WithinLimit, counter->type.code);
        finish = m_code.Emit(Op::JumpUnless);
    });

    // The loop is entered even when its head failed, so that exits and continues in the body have
    // a place to collect. It records how many try statements are open around it.
    m_loops.push_back({m_tries.size()});
    Block({L"next", L"for"});
    const Loop loop = std::move(m_loops.back());
    m_loops.pop_back();
    // A continue lands ahead of the addition, so the step is still taken.
    m_code.Land(loop.continues);
    if (compiled) {
        m_code.BeginStatement(m_reader.Peek().line);
        // The sum starts from the counter itself, so a change that the body made to it counts.
        m_emitter.Emit(*counter);
        m_emitter.Emit(*step);
        m_code.Emit(Op::Add);
        m_code.Emit(Op::StoreLocal, next.index);
        m_code.Emit(Op::Jump, top);
        m_code.Land(finish);
    }
    if (!m_reader.Accept(L"end", L"for"))
        Close(L"next", {}, line);
    m_code.Land(loop.exits);
}

// "while ..." or "until ...": gives the jump that ends the loop.
int StatementCompiler::LoopCondition()
{
    const bool isUntil = m_reader.Next().Is(L"until");
    m_emitter.Emit(m_parser.Parse({datatype::Boolean}));
    // Both forms leave through JumpUnless, so "until" has its value turned around first.
    if (isUntil)
        m_code.Emit(Op::Not);
    return m_code.Emit(Op::JumpUnless);
}

void StatementCompiler::Do()
{
    const int line = m_reader.Next().line;
    const int top = m_code.Position();
    // Called at the head and at the foot, so a loop may have a condition at either, at both or at
    // neither. It adds to m_loops.back(), so the loop must be pushed before the first call.
    const auto test = [&] {
        if (!m_reader.Peek().Is(L"while") && !m_reader.Peek().Is(L"until"))
            return;
        m_code.BeginStatement(m_reader.Peek().line);
        AttemptLine([&] { m_loops.back().exits.push_back(LoopCondition()); });
    };
    m_loops.push_back({m_tries.size()});
    test();
    Block({L"loop"});
    // A continue goes to the foot, where a closing condition is still tested; the jump to top then
    // repeats the opening one.
    m_code.Land(m_loops.back().continues);
    Close(L"loop", {}, line);
    test();
    m_code.Emit(Op::Jump, top);
    m_code.Land(m_loops.back().exits);
    m_loops.pop_back();
}

// "5", "1 to 9" or "is > 5".
Expression StatementCompiler::CaseTest(const Expression& subject)
{
    if (m_reader.Accept(L"is")) {
        const auto comparison = ComparisonAt(m_reader.Peek());
        if (!comparison)
            m_reader.FailExpecting(L"a comparison");
        m_reader.Next();
        return m_parser.MakeOperation(*comparison, subject, m_parser.Parse());
    }
    Expression first = m_parser.Parse();
    if (!m_reader.Accept(L"to"))
        return m_parser.MakeOperation(Op::Equal, subject, std::move(first));
    // "1 to 9" becomes subject >= 1 and subject <= 9, so both ends belong to the range.
    return m_parser.MakeOperation(Op::And, m_parser.MakeOperation(Op::GreaterOrEqual, subject, std::move(first)),
                                  m_parser.MakeOperation(Op::LessOrEqual, subject, m_parser.Parse()));
}

void StatementCompiler::Choose()
{
    const int line = m_reader.Next().line;
    m_code.BeginStatement(line);
    // Used when the line below fails, so that the cases can still be compiled and their errors
    // found.
    Expression subject = MakeConstant({}, {datatype::Any});
    AttemptLine([&] {
        m_reader.Expect(L"case");
        subject = m_emitter.Keep(m_parser.Parse({datatype::Any}));
    });

    std::vector<int> ends;
    // "case else" ends the loop: a case behind it is not read, and Close meets it where it expects
    // "end choose".
    for (bool sawElse = false; !sawElse && m_reader.SkipEmptyStatements() && m_reader.Accept(L"case");) {
        int skip = 0;
        sawElse = m_reader.Accept(L"else");
        const bool hasTest = !sawElse && AttemptLine([&] {
            m_code.BeginStatement(m_reader.Peek().line);
            Expression test = CaseTest(subject);
            // "case 1, 3 to 5" gives a single test: subject = 1 or (subject >= 3 and subject <=
            // 5).
            while (m_reader.Accept(L","))
                test = m_parser.MakeOperation(Op::Or, std::move(test), CaseTest(subject));
            m_emitter.Emit(test);
            skip = m_code.Emit(Op::JumpUnless);
        });
        Block({L"case", L"choose"});
        ends.push_back(m_code.Emit(Op::Jump));
        if (hasTest)
            m_code.Land(skip);
    }
    m_reader.SkipEmptyStatements();
    Close(L"end", L"choose", line);
    m_code.Land(ends);
}

// Every way out of the guarded blocks passes the finally block as a subroutine; without one, that is empty.
void StatementCompiler::TryBlock()
{
    const int line = m_reader.Next().line;
    const int exception = m_code.AddTemporary();
    m_tries.push_back({m_code.AddTemporary()});
    const size_t own = m_tries.size() - 1;

    const int begin = m_code.Position();
    Block({L"catch", L"finally", L"try"});
    RunFinallyBlocks(own);
    std::vector<int> ends{m_code.Emit(Op::Jump)};

    const int catches = m_code.Position();
    while (m_reader.Peek().Is(L"catch"))
        Catch(exception, ends);
    // Also reached from the last catch's skip, when no catch takes the exception: the finally
    // block runs and the exception is thrown again.
    const int uncaught = m_code.Position();
    // The first range sends exceptions of the guarded block to the catches. The second sends those
    // thrown inside a catch past its siblings to the rethrow. Without a catch the two positions
    // are equal and the second range is empty.
    m_code.AddHandler({begin, catches, catches, exception});
    m_code.AddHandler({catches, uncaught, uncaught, exception});
    RunFinallyBlocks(own);
    m_code.Emit(Op::LoadLocal, exception);
    m_code.Emit(Op::Throw, true);

    // The entry is removed before the finally block is compiled, so a way out of that block does
    // not call it again. Its code lies behind both ranges, so its own exceptions pass these
    // handlers by.
    const Try finished = std::move(m_tries.back());
    m_tries.pop_back();
    m_code.Land(finished.gosubs);
    if (m_reader.Accept(L"finally"))
        Block({L"try"});
    m_code.Emit(Op::GoBack, 0, finished.wayBack);
    Close(L"end", L"try", line);
    m_code.Land(ends);
}

// Tests the exception against the declared class and skips to the next catch if it does not fit.
// The body is compiled even when the head failed.
void StatementCompiler::Catch(int exceptionSlot, std::vector<int>& ends)
{
    m_code.BeginLine(m_reader.Next().line);
    VariableDecl variable;
    int skip = 0;
    const bool compiled = AttemptLine([&] {
        m_reader.Expect(L"(");
        ReadTypeName(m_reader, variable);
        const Type type = m_parser.ParseType(variable);
        if (!type.cls || !type.cls->DescendsFrom(*m_parser.ParseType({.typeName = L"throwable"}).cls))
            m_reader.Fail(Fault::TypeMismatch, Format(L"%s is not an exception class.", variable.typeName));
        variable.name = m_reader.ExpectName();
        m_reader.Expect(L")");
        m_code.Emit(Op::LoadLocal, exceptionSlot);
        m_code.EmitTyped(Op::IsInstance, type);
        skip = m_code.Emit(Op::JumpUnless);
        m_code.Emit(Op::LoadLocal, exceptionSlot);
        // Declaring comes after everything that can be rejected above, so the name is bound
        // whenever compiled is true, and only then is it unbound below.
        m_code.Emit(Op::StoreLocal, Declare(variable, type));
    });
    Block({L"catch", L"finally", L"try"});
    // Inner try statements have removed their entries by now, so the last one is the try that this
    // catch belongs to.
    RunFinallyBlocks(m_tries.size() - 1);
    ends.push_back(m_code.Emit(Op::Jump));
    if (compiled) {
        m_scope.Unbind(variable.name);
        m_code.Land(skip);
    }
}

} // namespace kz::vm
