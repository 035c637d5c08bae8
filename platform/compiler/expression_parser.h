#pragma once

// Reads expressions, resolving their names and checking their types. A fault throws a Diagnostic.

#include "platform/compiler/scope.h"
#include "platform/runtime/model/lexer.h"

namespace kz::vm {

std::optional<Op> ComparisonAt(const Token& token);

class ExpressionParser {
public:
    ExpressionParser(TokenReader& reader, Scope& scope) : m_reader(reader), m_scope(scope) {}

    Expression Parse();
    // One that can be assigned to that type.
    Expression Parse(const Type& type);
    // A variable or a call: what a statement starts with, where "=" is no comparison.
    Expression ParseTarget();
    // What follows the word "call": an ancestor's event, with the arguments of the running one.
    Expression ParseAncestorCall(int ownParameters);
    Expression AncestorCall(Class* ancestor, std::wstring_view event, int ownParameters);

    Expression MakeOperation(Op op, Expression left, std::optional<Expression> right = std::nullopt);
    void Require(Expression& expression, const Type& type) const;
    void RequireAssignable(const Expression& target) const;
    Type ParseType(const VariableDecl& variable) const;
    bool AtCallWord() const;

private:
    // A call as it is written.
    struct Request {
        bool isEvent = false;
        bool isDynamic = false;
        bool isPosted = false;
        std::wstring name;
        std::vector<Expression> arguments;
        bool isNameKnown = false;
    };

    Expression ParseLevel(int level);
    Expression ParseUnary();
    Expression ParsePrimary();
    Expression ParseLiteral();
    Expression ParseEnumLiteral();
    Expression ParseList();
    Expression ParseWord();
    Expression ParseCreate();
    Expression ParseMember(Expression object);
    Expression ParseSubscripts(Expression array);
    Expression Instance() const;
    Expression Checked(Expression expression) const;

    Request ParseRequest();
    Class* ParseAncestorName();
    Expression ParseFreeCall();
    Expression ParseQualifiedCall();
    Expression ParseMethodCall(const Expression& object);
    std::optional<Expression> Bind(Request& request, Class& cls, const Expression& receiver, CallSite::Binding binding);
    Expression BindByName(Request& request, Expression receiver);
    Expression MakeCall(Request& request, const Slot& slot, CallSite site, const Expression& receiver);
    [[noreturn]] void FailCall(const Request& request) const;

    TokenReader& m_reader;
    Scope& m_scope;
    int m_depth = 0;
};

} // namespace kz::vm
