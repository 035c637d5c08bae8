#pragma once

// Compiles the SQL statements that scripts hold: the statement's text goes to the database as it is written, with
// each host variable replaced by a parameter mark and bound to the variable's value when the statement runs.

#include "platform/compiler/expression_emitter.h"
#include "platform/compiler/expression_parser.h"

#include <map>

namespace kz::vm {

class EmbeddedSqlCompiler {
public:
    EmbeddedSqlCompiler(TokenReader& reader, Scope& scope, ExpressionParser& parser, ExpressionEmitter& emitter);

    static bool StartsStatement(const Token& first, const Token& second);
    // The reader stands on the statement's first word; it ends at its ";".
    void Compile();

private:
    // A statement as it is read: the text for the database, what it binds and what it fetches into.
    struct Body {
        std::wstring text;
        std::vector<Expression> inputs;
        std::vector<Expression> outputs;
        std::optional<Expression> transaction;
    };
    struct Cursor {
        Body body;
        Expression transaction;
        bool isProcedure = false; // run by EXECUTE; a cursor is run by OPEN
    };

    Body ReadBody(bool takesInto);
    void ReadHostVariable(Body& body);
    void ReadInto(Body& body);
    bool AtUsing() const;
    bool AtEnd() const;
    void SkipLineBreaks();
    void ExpectEnd();
    Expression Transaction(const Body& body) const;
    const Cursor& DeclaredCursor(std::wstring_view name) const;

    void Simple(SqlStatement::Kind kind);
    void ExecuteImmediate();
    void DeclareCursor();
    void DeclareProcedure();
    void ExecuteProcedure();
    void CursorStatement(SqlStatement::Kind kind);
    void Emit(SqlStatement statement, const Expression& transaction, const std::vector<Expression>& inputs,
              const std::vector<Expression>& outputs);

    TokenReader& m_reader;
    Scope& m_scope;
    CodeBuilder& m_code;
    ExpressionParser& m_parser;
    ExpressionEmitter& m_emitter;
    std::map<std::wstring, Cursor, std::less<>> m_cursors;
};

} // namespace kz::vm
