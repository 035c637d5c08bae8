/*
 * Lists the cursors and procedures that a script declares for embedded SQL. The script is cut into
 * tokens once; ReadDeclarations walks over them statement by statement and gives each `declare` at
 * the start of one to ReadDeclaration, which also tells where to go on. The result leaves as one
 * block that owns both the records and the strings they point into, so the pointers are good until
 * cmp_FreeSqlDeclarations is called.
 */
#include "kz/compiler/sql_declarations.h"

#include "platform/runtime/model/lexer.h"
#include "support/text.h"

#include <string>
#include <vector>

namespace kz {
namespace {

using vm::Token;
using vm::TokenKind;

struct Declaration {
    SqlDeclarationKind kind;
    std::wstring name;
    std::wstring text;
    std::wstring procedure;
    // Stays 0 for a procedure.
    int columns = 0;
};

// What the caller holds: the records and, behind them, the texts they point at.
struct DeclarationList : tagSqlDeclarations {
    // Must not change once `records` is filled: a short string keeps its characters inside the
    // object, so moving it would leave the record's pointer dangling.
    std::vector<Declaration> declarations;
    std::vector<tagSqlDeclaration> records;
};

// The tokenizer ends a statement at a line break as well, but SQL runs over several lines up to
// its semicolon, so the two have to be told apart.
bool IsSemicolon(const Token& token)
{
    return token.kind == TokenKind::StatementEnd && token.text == L";";
}

bool IsLineBreak(const Token& token)
{
    return token.kind == TokenKind::StatementEnd && !IsSemicolon(token);
}

// The columns of the select list that starts at `at` (after SELECT): the commas outside brackets before FROM or INTO.
int SelectColumns(const std::vector<Token>& tokens, size_t at, size_t end)
{
    // For `distinct a, f(b, c) from t`, `distinct` is skipped, the first comma makes 2, the comma
    // in brackets lies at depth 1 and is not counted, and `from` ends the list: 2 columns.
    int depth = 0;
    int columns = 1;
    bool any = false;
    for (size_t i = at; i < end; ++i) {
        const Token& token = tokens[i];
        if (IsLineBreak(token))
            continue;
        if (token.Is(L"("))
            ++depth;
        else if (token.Is(L")"))
            --depth;
        else if (depth == 0 && (token.Is(L"from") || token.Is(L"into")))
            break;
        else if (depth == 0 && token.Is(L","))
            ++columns;
        else if (!any && (token.Is(L"distinct") || token.Is(L"all")))
            continue;
        // Not reached for a leading DISTINCT or ALL, so a list with nothing behind them gives 0
        // instead of 1.
        any = true;
    }
    return any ? columns : 0;
}

// DECLARE name CURSOR FOR select ...; or DECLARE name PROCEDURE FOR [owner.]procedure ...; starting at `at`.
bool ReadDeclaration(const std::vector<Token>& tokens, size_t at, Declaration& declaration, size_t& next)
{
    size_t end = at;
    while (end < tokens.size() && !IsSemicolon(tokens[end]) && tokens[end].kind != TokenKind::End)
        ++end;
    next = end + 1;
    // Five tokens, as in `declare c cursor for select`, are the least a declaration has before its
    // semicolon. The check also keeps the fixed positions below within the vector.
    if (end >= tokens.size() || !IsSemicolon(tokens[end]) || end - at < 5)
        return false;
    const Token& name = tokens[at + 1];
    const Token& kind = tokens[at + 2];
    if (!name.IsWord() || !tokens[at + 3].Is(L"for") || !(kind.Is(L"cursor") || kind.Is(L"procedure")))
        return false;
    size_t body = at + 4;
    while (body < end && IsLineBreak(tokens[body]))
        ++body;
    if (body >= end)
        return false;
    declaration.kind = kind.Is(L"cursor") ? SqlDeclarationKind::Cursor : SqlDeclarationKind::Procedure;
    declaration.name = std::wstring(name.text);
    // Taken from the script itself, semicolon included, so that spacing and line breaks are kept.
    declaration.text = std::wstring(tokens[at].Begin(), tokens[end].End());
    if (declaration.kind == SqlDeclarationKind::Cursor) {
        if (!tokens[body].Is(L"select"))
            return false;
        declaration.columns = SelectColumns(tokens, body + 1, end);
        return true;
    }
    if (!tokens[body].IsWord())
        return false;
    declaration.procedure = std::wstring(tokens[body].text);
    // An owner takes two more tokens: `dbo.get_rows` arrives as three and is joined again.
    if (body + 2 < end && tokens[body + 1].Is(L".") && tokens[body + 2].IsWord())
        declaration.procedure += L"." + std::wstring(tokens[body + 2].text);
    return true;
}

std::vector<Declaration> ReadDeclarations(std::wstring_view script, bool dashes)
{
    const std::vector<Token> tokens = vm::Tokenize(script, {.dashesInNames = dashes});
    std::vector<Declaration> found;
    // `declare` counts only as the first word of a statement.
    bool statementStart = true;
    for (size_t i = 0; i < tokens.size() && tokens[i].kind != TokenKind::End;) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::StatementEnd) {
            statementStart = true;
            ++i;
            continue;
        }
        Declaration declaration;
        size_t next = i + 1;
        if (statementStart && token.Is(L"declare") && ReadDeclaration(tokens, i, declaration, next)) {
            // A later declaration of the same name, in whatever case, replaces the earlier one and
            // takes its place at the end.
            std::erase_if(found,
                          [&](const Declaration& earlier) { return EqualsNoCase(earlier.name, declaration.name); });
            found.push_back(std::move(declaration));
            // `next` lies behind the semicolon, so a new statement begins there.
            i = next;
            statementStart = true;
            continue;
        }
        statementStart = false;
        ++i;
    }
    return found;
}

} // namespace

tagSqlDeclarations* cmp_ListSqlDeclarations(CompilerSession* compiler, const wchar_t* script)
{
    // Without a compiler, a dash is not part of a name.
    const bool dashes = compiler && (compiler->options & compileroption::DashesInIdentifiers);
    auto* list = new DeclarationList{};
    list->declarations = ReadDeclarations(OrEmpty(script), dashes);
    for (const Declaration& declaration : list->declarations)
        list->records.push_back({declaration.kind, declaration.name.c_str(), declaration.text.c_str(),
                                 declaration.procedure.c_str(), declaration.columns});
    // Set after the last push_back, since the records move while the vector grows.
    list->items = list->records.data();
    list->count = static_cast<int>(list->records.size());
    return list;
}

void cmp_FreeSqlDeclarations(tagSqlDeclarations* declarations)
{
    // The cast restores the full type, so that both vectors are freed too. The pointer must come
    // from cmp_ListSqlDeclarations; null does nothing.
    delete static_cast<DeclarationList*>(declarations);
}

} // namespace kz
