// The conditions of a where or having clause for the query tools (request 238), and one outer-join condition
// written as the server takes it (request 84).

#include "dbdriver/driver.h"

#include "kz/database/sql_scanner.h"
#include "support/text.h"

#include <algorithm>
#include <cwchar>

namespace kz::qvj {

using namespace db;

namespace {

// An outer join of the server's own form, outside quotes and comments, in the text the parser read.
bool HasOuterJoin(std::wstring_view text)
{
    wchar_t quote = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const wchar_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == L'\'' || c == L'"') {
            quote = c;
        } else if (c == L'/' && text[i + 1] == L'*') {
            const size_t close = text.find(L"*/", i + 2);
            if (close == std::wstring_view::npos)
                return false;
            i = close + 1;
        } else if ((c == L'*' && text[i + 1] == L'=') || (c == L'=' && text[i + 1] == L'*')) {
            return true;
        }
    }
    return false;
}

} // namespace

void ParseConditions(tagDBRequest* request)
{
    request->argument = 0;
    request->data = 0;
    const wchar_t* text = request->statementText;
    if (!text || !text[0] || !text[1])
        return;
    ItemList* conditions = nullptr;
    int position = 0, length = 0;
    const int kind = request->data3 == clause::Having ? clause::Having : clause::Where;
    shr_SqlParseConditionsRead(request, text, kind, &conditions, &position, &length);
    if (request->errorCode) {
        // A clause the parser does not take leaves the tools without conditions; once an outer join of the
        // server's form was read, the caller hears of it and keeps the conditions read before the fault.
        const std::wstring_view read(text, std::min(wcslen(text), static_cast<size_t>(std::max(position + length, 0))));
        const bool outerJoin = HasOuterJoin(read);
        request->messageText[0] = 0;
        if (!outerJoin && conditions) {
            shr_SqlConditionsFree(request, conditions);
            conditions = nullptr;
        }
        request->errorCode = outerJoin ? error::Failed : 0;
        request->result = reinterpret_cast<intptr_t>(conditions);
        return;
    }
    request->result = reinterpret_cast<intptr_t>(conditions);
}

void OuterJoinText(tagDBRequest* request)
{
    auto* join = reinterpret_cast<tagDBJoinText*>(request->statementText);
    tagDBConnection* connection = request->connection;
    if (!join || !join->output)
        return;
    if (connection && (connection->ojSyntaxNative || connection->serverRelease < 3)) {
        const std::wstring left = OrEmpty(join->left), op = OrEmpty(join->op);
        std::wstring text = left;
        text += left == OrEmpty(join->preserved) ? L" *" + op + L" " : L" " + op + L"* ";
        text += OrEmpty(join->right);
        if (join->outputLength <= 0 || text.size() >= static_cast<size_t>(join->outputLength)) {
            Fail(request, L"The join condition is longer than its room.");
            return;
        }
        CopyText(join->output, static_cast<size_t>(join->outputLength), text);
        return;
    }
    const int16_t flags[2] = {1, 0};
    shr_SqlAnsiJoinText(connection, request, flags);
}

} // namespace kz::qvj
