/*
 * Turns one embedded SQL statement into code for the virtual machine. Compile picks a path by the
 * first word; for statements with free text, ReadBody splits the tokens into the text, the host
 * variables, the INTO targets and the transaction. Emit then pushes the transaction and the
 * inputs, runs the statement and stores a fetched row. DECLARE emits no SQL operation: it files
 * the body in m_cursors, where OPEN, FETCH, CLOSE and EXECUTE look it up, so it must come earlier
 * in the script than they do.
 */
#include "platform/compiler/embedded_sql.h"

#include "support/text.h"

namespace kz::vm {
namespace {

using Kind = SqlStatement::Kind;

constexpr std::pair<std::wstring_view, Kind> kSimpleStatements[] = {
    {L"connect", Kind::Connect},
    {L"disconnect", Kind::Disconnect},
    {L"commit", Kind::Commit},
    {L"rollback", Kind::Rollback},
};

// PREPARE and the two blob statements are listed so that Compile can report them instead of
// leaving them to be read as script. A word added here needs its own branch in Compile, whose last
// line takes whatever is left for one of the blob statements.
constexpr std::wstring_view kStatementWords[] = {
    L"select",  L"selectblob", L"insert", L"update",   L"updateblob", L"delete",  L"declare", L"fetch",
    L"connect", L"disconnect", L"commit", L"rollback", L"execute",    L"prepare", L"open",    L"close"};

// Line breaks are StatementEnd tokens too, but only ";" ends an SQL statement.
bool IsSemicolon(const Token& token)
{
    return token.kind == TokenKind::StatementEnd && token.text == L";";
}

[[noreturn]] void Unsupported(const TokenReader& reader, const wchar_t* what)
{
    reader.Fail(Fault::Unsupported, Format(L"%s is not supported in embedded SQL.", what));
}

} // namespace

EmbeddedSqlCompiler::EmbeddedSqlCompiler(TokenReader& reader, Scope& scope, ExpressionParser& parser,
                                         ExpressionEmitter& emitter)
    : m_reader(reader), m_scope(scope), m_code(scope.Builder()), m_parser(parser), m_emitter(emitter)
{
}

// The second token tells SQL from script that uses the same word as a name: "update t" and
// "commit;" start a statement, while "open(x)" and "update = 1" do not.
bool EmbeddedSqlCompiler::StartsStatement(const Token& first, const Token& second)
{
    return (second.IsWord() || second.EndsStatement() || second.Is(L"*"))
           && std::ranges::any_of(kStatementWords, [&](std::wstring_view word) { return first.Is(word); });
}

void EmbeddedSqlCompiler::Compile()
{
    // The reference is still used for the error's position after ReadBody has moved the reader on,
    // so it relies on the tokens staying where they are.
    const Token& first = m_reader.Peek();
    m_code.BeginStatement(first.line);
    for (const auto& [word, kind] : kSimpleStatements) {
        if (first.Is(word))
            return Simple(kind);
    }
    if (first.Is(L"select") || first.Is(L"insert") || first.Is(L"update") || first.Is(L"delete")) {
        const bool selects = first.Is(L"select");
        // Only SELECT gives up its INTO; in "insert into t" the word belongs to the text.
        Body body = ReadBody(selects);
        if (selects && body.outputs.empty())
            throw Diagnostic{Fault::Syntax, L"A SELECT in a script needs INTO and the variables that take its row.",
                             first.line, first.column};
        const Expression transaction = Transaction(body);
        return Emit({selects ? Kind::Select : Kind::Run, std::move(body.text)}, transaction, body.inputs, body.outputs);
    }
    if (first.Is(L"execute")) {
        m_reader.Next();
        if (m_reader.Accept(L"immediate"))
            return ExecuteImmediate();
        return ExecuteProcedure();
    }
    if (first.Is(L"declare")) {
        m_reader.Next();
        // The reader stands on the declared name, so the word after it tells a procedure from a
        // cursor.
        if (m_reader.Peek(1).Is(L"procedure"))
            return DeclareProcedure();
        return DeclareCursor();
    }
    if (first.Is(L"open"))
        return CursorStatement(Kind::Open);
    if (first.Is(L"fetch"))
        return CursorStatement(Kind::Fetch);
    if (first.Is(L"close"))
        return CursorStatement(Kind::Close);
    if (first.Is(L"prepare"))
        Unsupported(m_reader, L"PREPARE");
    Unsupported(m_reader, first.Is(L"selectblob") ? L"SELECTBLOB" : L"UPDATEBLOB");
}

// The end of the script counts as well, so loops stop there; ExpectEnd then reports the missing
// ";".
bool EmbeddedSqlCompiler::AtEnd() const
{
    return IsSemicolon(m_reader.Peek()) || m_reader.AtEnd();
}

void EmbeddedSqlCompiler::SkipLineBreaks()
{
    while (m_reader.Peek().kind == TokenKind::StatementEnd && !IsSemicolon(m_reader.Peek()))
        m_reader.Next();
}

// Checks for the ";" but leaves it unread.
void EmbeddedSqlCompiler::ExpectEnd()
{
    SkipLineBreaks();
    if (!IsSemicolon(m_reader.Peek()))
        m_reader.FailExpecting(L"\";\" at the end of the SQL statement");
}

// "USING transaction" at the end of the statement, where SQL's own USING would be followed by more.
bool EmbeddedSqlCompiler::AtUsing() const
{
    return m_reader.Peek().Is(L"using") && m_reader.Peek(1).IsWord() && IsSemicolon(m_reader.Peek(2));
}

// Copies the statement's tokens into the text and takes out what is not meant for the database.
// "select a into :x from t where id=:id" gives the text "select a from t where id=?", with x as
// output and id as input.
EmbeddedSqlCompiler::Body EmbeddedSqlCompiler::ReadBody(bool takesInto)
{
    Body body;
    int depth = 0;
    const wchar_t* previousEnd = nullptr;
    // Tokens that stood apart in the script stand apart in the text; what was taken out leaves a blank.
    const auto append = [&](std::wstring_view text, const wchar_t* begin) {
        // A token that begins where the last one ended is joined to it, so "id=" stays together; a
        // null previousEnd always asks for a blank.
        if ((!previousEnd || begin != previousEnd) && !body.text.empty() && body.text.back() != L' ')
            body.text += L' ';
        body.text += text;
        previousEnd = begin + text.size();
    };
    while (!AtEnd()) {
        const Token& token = m_reader.Peek();
        if (token.kind == TokenKind::StatementEnd) {
            // A line break inside the statement.
            m_reader.Next();
            previousEnd = nullptr;
            if (!body.text.empty())
                body.text += L' ';
            continue;
        }
        if (token.kind == TokenKind::Unterminated)
            m_reader.Fail(Fault::Unterminated, L"A string or comment of the SQL statement is not terminated.");
        // Inside parentheses USING and INTO stay part of the text; only those at the outer level
        // are taken out.
        if (depth == 0 && AtUsing()) {
            m_reader.Next();
            body.transaction = m_parser.ParseTarget();
            break;
        }
        if (depth == 0 && takesInto && token.Is(L"into") && body.outputs.empty()) {
            m_reader.Next();
            ReadInto(body);
            previousEnd = nullptr;
            continue;
        }
        // The name must follow its colon directly; a colon that stands apart is copied like any
        // other token.
        if (token.Is(L":") && m_reader.Peek(1).IsWord() && m_reader.Peek(1).Begin() == token.End()) {
            append(L"?", token.Begin());
            ReadHostVariable(body);
            // append counted only the "?" itself. Moving the end behind the variable keeps "(:id)"
            // together as "(?)" instead of "(? )".
            previousEnd = m_reader.Previous().End();
            continue;
        }
        depth += token.Is(L"(") ? 1 : token.Is(L")") ? -1 : 0;
        append(token.text, token.Begin());
        m_reader.Next();
    }
    ExpectEnd();
    body.text = Trim(body.text);
    return body;
}

void EmbeddedSqlCompiler::ReadHostVariable(Body& body)
{
    m_reader.Expect(L":");
    // Inputs are collected in the order of their marks, which is what ties a value to its "?".
    body.inputs.push_back(m_parser.ParseTarget());
    if (body.inputs.back().kind == Expression::Kind::Call)
        m_reader.Fail(Fault::Syntax, L"A host variable names a variable, not a call.");
}

// Targets are kept in the order of the columns they take. Each needs its own colon and may begin
// on a new line.
void EmbeddedSqlCompiler::ReadInto(Body& body)
{
    do {
        SkipLineBreaks();
        m_reader.Expect(L":");
        Expression target = m_parser.ParseTarget();
        m_parser.RequireAssignable(target);
        body.outputs.push_back(std::move(target));
    } while (m_reader.Accept(L","));
}

// A transaction named by USING wins; otherwise the global variable sqlca is used, and it is an
// error if there is none.
Expression EmbeddedSqlCompiler::Transaction(const Body& body) const
{
    if (body.transaction)
        return *body.transaction;
    auto sqlca = m_scope.FindGlobalVariable(L"sqlca");
    if (!sqlca)
        m_reader.Fail(Fault::UnknownVariable, L"The statement names no transaction, and there is no sqlca.");
    return *sqlca;
}

void EmbeddedSqlCompiler::Simple(Kind kind)
{
    m_reader.Next();
    Body body;
    if (AtUsing()) {
        m_reader.Next();
        body.transaction = m_parser.ParseTarget();
    }
    ExpectEnd();
    Emit({kind}, Transaction(body), {}, {});
}

// The SQL is known only at run time, so the statement carries no text and its one input is the
// string to run. The colon before it is optional.
void EmbeddedSqlCompiler::ExecuteImmediate()
{
    m_reader.Accept(L":");
    Body body;
    body.inputs.push_back(m_parser.Parse({datatype::String}));
    if (AtUsing()) {
        m_reader.Next();
        body.transaction = m_parser.ParseTarget();
    }
    ExpectEnd();
    Emit({Kind::Immediate}, Transaction(body), body.inputs, {});
}

void EmbeddedSqlCompiler::DeclareCursor()
{
    const std::wstring name = ToLower(m_reader.ExpectName());
    m_reader.Expect(L"cursor");
    m_reader.Expect(L"for");
    SkipLineBreaks();
    if (!m_reader.Peek().Is(L"select"))
        m_reader.FailExpecting(L"the SELECT of the cursor");
    // An INTO here stays in the text, since the variables are named by FETCH.
    Body body = ReadBody(false);
    const Expression transaction = Transaction(body);
    // Cursors and procedures share this map and its lower-case names, so a later DECLARE of the
    // same name replaces the earlier one for the statements after it. The transaction is worked
    // out first because the body is moved away here.
    m_cursors.insert_or_assign(name, Cursor{std::move(body), transaction});
}

// DECLARE name PROCEDURE FOR procedure [(]argument, ...[)]: the call goes to the database in the call syntax
// that every ODBC driver translates into its own; its result rows are fetched like a cursor's.
void EmbeddedSqlCompiler::DeclareProcedure()
{
    const Token& at = m_reader.Peek();
    const std::wstring name = ToLower(m_reader.ExpectName());
    m_reader.Expect(L"procedure");
    m_reader.Expect(L"for");
    SkipLineBreaks();
    Body body = ReadBody(false);
    // The name ends at a parenthesis or blank, or with the text. "sp_get :id, 5" arrives as
    // "sp_get ?, 5" and becomes "{call sp_get(?, 5)}"; a bare "sp_get" becomes "{call sp_get()}".
    const size_t nameEnd = std::min(body.text.find_first_of(L"( \t"), body.text.size());
    const std::wstring procedure = body.text.substr(0, nameEnd);
    std::wstring arguments(Trim(std::wstring_view(body.text).substr(nameEnd)));
    // Finding both parentheses means at least two characters, so the length below cannot wrap
    // around.
    if (arguments.starts_with(L'(') && arguments.ends_with(L')'))
        arguments = Trim(std::wstring_view(arguments).substr(1, arguments.size() - 2));
    if (procedure.empty())
        m_reader.FailExpecting(L"the name of the procedure");
    // Thrown with the position of the declared name, because the reader already stands at the
    // closing ";".
    if (arguments.find(L'@') != std::wstring::npos)
        throw Diagnostic{Fault::Unsupported,
                         L"Named procedure arguments (@name = value) are not supported in embedded SQL; give the "
                         L"arguments in the procedure's order.",
                         at.line, at.column};
    body.text = L"{call " + procedure + L"(" + arguments + L")}";
    const Expression transaction = Transaction(body);
    m_cursors.insert_or_assign(name, Cursor{std::move(body), transaction, true});
}

void EmbeddedSqlCompiler::ExecuteProcedure()
{
    const std::wstring name = ToLower(m_reader.ExpectName());
    const Cursor& procedure = DeclaredCursor(name);
    if (!procedure.isProcedure)
        m_reader.Fail(Fault::Syntax, Format(L"%s is a cursor: OPEN runs it.", name));
    ExpectEnd();
    // Runs as an OPEN under the declared name, so that FETCH and CLOSE find its rows as they do a
    // cursor's.
    Emit({Kind::Open, procedure.body.text, name}, procedure.transaction, procedure.body.inputs, {});
}

// Looks names up without regard to case. The reference points into m_cursors and holds until the
// same name is declared again.
const EmbeddedSqlCompiler::Cursor& EmbeddedSqlCompiler::DeclaredCursor(std::wstring_view name) const
{
    const auto found = m_cursors.find(ToLower(name));
    if (found == m_cursors.end())
        m_reader.Fail(Fault::UnknownVariable,
                      Format(L"The cursor or procedure %s is not declared in this script.", std::wstring(name)));
    return found->second;
}

void EmbeddedSqlCompiler::CursorStatement(Kind kind)
{
    m_reader.Next();
    const std::wstring name = ToLower(m_reader.ExpectName());
    const Cursor& cursor = DeclaredCursor(name);
    if (kind == Kind::Open && cursor.isProcedure)
        m_reader.Fail(Fault::Syntax, Format(L"%s is a procedure: EXECUTE runs it.", name));
    Body fetched;
    if (kind == Kind::Fetch && m_reader.Accept(L"into"))
        ReadInto(fetched);
    if (kind == Kind::Fetch && fetched.outputs.empty())
        m_reader.Fail(Fault::Syntax, L"A FETCH needs INTO and the variables that take its row.");
    ExpectEnd();
    // Only OPEN carries the text and the inputs, so host variables give the values they have when
    // the cursor is opened, not when it is declared or fetched. FETCH and CLOSE refer to it by
    // name.
    SqlStatement statement{kind, kind == Kind::Open ? cursor.body.text : L"", name};
    Emit(std::move(statement), cursor.transaction, kind == Kind::Open ? cursor.body.inputs : std::vector<Expression>{},
         fetched.outputs);
}

void EmbeddedSqlCompiler::Emit(SqlStatement statement, const Expression& transaction,
                               const std::vector<Expression>& inputs, const std::vector<Expression>& outputs)
{
    // The operation finds the transaction lowest on the stack and the inputs above it, first to
    // last; the counts stored with the statement tell how many there are.
    m_emitter.Emit(transaction);
    for (const Expression& input : inputs)
        m_emitter.Emit(input);
    statement.inputs = static_cast<int>(inputs.size());
    statement.outputs = static_cast<int>(outputs.size());
    // Only these two kinds leave a flag that tells whether a row came, so the jump below must not
    // be emitted for the others.
    const bool fetches = statement.kind == Kind::Select || statement.kind == Kind::Fetch;
    m_code.Emit(Op::Sql, m_code.AddSqlStatement(std::move(statement)));
    if (!fetches)
        return;
    // The variables keep their values when no row came.
    const int skip = m_code.Emit(Op::JumpUnless);
    // Each column passes through a temporary of type any, and EmitAssignment does the rest as for
    // an ordinary assignment. With ":a, :b", column 0 is stored in a before column 1 is read.
    for (size_t column = 0; column < outputs.size(); ++column) {
        const int slot = m_code.AddTemporary();
        m_code.Emit(Op::SqlColumn, static_cast<int>(column));
        m_code.Emit(Op::StoreLocal, slot);
        m_emitter.EmitAssignment(outputs[column], MakeLocal(slot, {datatype::Any}));
    }
    m_code.Land(skip);
}

} // namespace kz::vm
