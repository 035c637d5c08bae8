#pragma once

// Compiles the body of one script. After a faulty statement it goes on with the next, so that one pass finds them all.

#include "platform/compiler/embedded_sql.h"
#include "platform/compiler/expression_emitter.h"
#include "platform/compiler/expression_parser.h"

#include <functional>

namespace kz::vm {

// What the statements need to know of the script around them.
struct Routine {
    Type result;
    bool isEvent = false;
    int parameterCount = 0;
    bool warnsOfUnused = false;
};

class StatementCompiler {
public:
    StatementCompiler(TokenReader& reader, Scope& scope, const Routine& routine, Diagnostics& errors);

    // With an event name, the ancestor's script of that event runs first.
    void CompileBody(std::wstring_view extendedEvent);

private:
    static constexpr size_t kMaxBlockDepth = 100;

    struct Loop {
        size_t enclosingTries;
        std::vector<int> exits;
        std::vector<int> continues;
    };
    struct Try {
        int wayBack;
        std::vector<int> gosubs;
    };
    using Words = std::initializer_list<std::wstring_view>;

    // False when the piece was faulty; the reader then stands at the end of the statement.
    bool Attempt(const std::function<void()>& compile);
    bool AttemptLine(const std::function<void()>& compile);
    void Report(Diagnostic error, int position);
    // Up to one of the words, which stays unread.
    void Block(Words terminators);
    bool AtTerminator() const;
    void Close(std::wstring_view first, std::wstring_view second, int openingLine);

    void Statement();
    void SimpleStatement();
    bool AtDeclaration() const;
    void Declaration();
    int Declare(const VariableDecl& variable, const Type& type);
    void AssignmentOrCall();
    void ExtendAncestor(std::wstring_view event);
    void Return();
    void ReturnDefault();
    void LeaveLoop(std::vector<int> Loop::*jumps);
    void RunFinallyBlocks(size_t outermost);

    void If();
    void IfOnOneLine(int skip);
    int Condition();
    void For();
    void Do();
    int LoopCondition();
    void Choose();
    Expression CaseTest(const Expression& subject);
    void TryBlock();
    void Catch(int exceptionSlot, std::vector<int>& ends);

    TokenReader& m_reader;
    Scope& m_scope;
    CodeBuilder& m_code;
    ExpressionParser m_parser;
    ExpressionEmitter m_emitter;
    const Routine& m_routine;
    Diagnostics& m_errors;
    EmbeddedSqlCompiler m_sql;
    std::vector<Loop> m_loops;
    std::vector<Try> m_tries;
    std::vector<Words> m_terminators;
    std::vector<std::pair<int, int>> m_declared; // slot and line
    std::optional<int> m_ancestorResult;
};

} // namespace kz::vm
