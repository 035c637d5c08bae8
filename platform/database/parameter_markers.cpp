// The server database's interface binds a statement's parameters by name, "@Parm1", "@Parm2", ... in the order of
// their list; the layer's callers mark them "?", as every other driver takes them. The layer names each marker in
// its place before the statement goes to that interface; texts, quoted names and comments keep their question marks.

#include "platform/database/layer_state.h"
#include "platform/database/sql_lexer.h"

#include "kz/shared/memory.h"

#include <string>

namespace kz::db {

void NameParameterMarkers(tagDBRequest* request)
{
    if (!request->statementText)
        return;
    const std::wstring_view text = request->statementText;
    const sql::Lexed lexed = sql::Lex(text);
    if (lexed.failed)
        return;
    std::wstring named;
    size_t copied = 0;
    int number = 0;
    for (const sql::Token& token : lexed.tokens) {
        if (token.kind != sql::Kind::Variable || sql::TextOf(text, token) != L"?")
            continue;
        named.append(text.substr(copied, token.start - copied));
        named += L"@Parm" + std::to_wstring(++number);
        copied = token.end;
    }
    if (number == 0)
        return;
    named.append(text.substr(copied));
    shr_DbSetText(request, &request->statementText, named.c_str());
}

} // namespace kz::db
