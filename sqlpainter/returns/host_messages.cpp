// What a host that holds the painter's sheet asks of it: whether the statement changed, the statement and its parts
// by name, and whether it may be saved now.

#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/devservices/data_sources.h"
#include "kz/shell/context.h"
#include "kz/shell/messages.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/returns/return.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <string>
#include <utility>

namespace kz {

namespace {

constexpr std::pair<int, const wchar_t*> kKindNames[] = {
    {stmt::DeclareCursor, L"declarecursor"},
    {stmt::FetchCursor, L"fetchcursor"},
    {stmt::UpdateCursor, L"updatecursor"},
    {stmt::DeleteCursor, L"deletecursor"},
    {stmt::SingletonSelect, L"selectinto"},
    {stmt::Insert, L"insert"},
    {stmt::Update, L"update"},
    {stmt::Delete, L"delete"},
    {stmt::View, L"view"},
    {stmt::Select, L"select"},
    {stmt::NestedSelect, L"nested"},
    {stmt::UnionMember, L"union"},
    {stmt::DeclareProcedure, L"declareproc"},
    {stmt::FetchProcedure, L"fetchproc"},
    {stmt::Query, L"query"},
};

std::wstring Take(tagPDVContext* context, wchar_t* text)
{
    std::wstring copy = text ? text : L"";
    shr_MemFree(context->heap, text);
    return copy;
}

// Where the texts a caller asked for go: its own heap, or the shell's.
Heap* ResultHeap(tagPDVContext* context)
{
    return context->resultHeap ? context->resultHeap : context->heap;
}

// The statement as a host keeps it: a data set's design as KZSELECT, anything else as SQL, ended for a script, in
// the host's form of argument references. A data set's text in syntax mode is the editor's, on the heap of the
// caller's texts; every other answer is on the painter's heap.
wchar_t* StatementText(tagPDVContext* context)
{
    const int kind = context->statementKind;
    const bool dataSet = (kind == stmt::Select || kind == stmt::Query) && context->dataSetMode;
    std::wstring text;
    if (context->syntaxMode)
        text = PDV_SyntaxText(context);
    else if (dataSet)
        text = Take(context, PDV_WriteKZSelect(context, 1));
    else
        text = Take(context, PDV_BuildSQLText(sql_mode::Lines, context));
    PDV_AddTerminator(context, text);
    if (wchar_t* rewritten = PDV_ArgsForHost(text.c_str(), context))
        return rewritten;
    return shr_StrDup(dataSet && context->syntaxMode ? ResultHeap(context) : context->heap, text.c_str());
}

// A database's own rendering of the statement's rows or their schema as XML: the record's result text, handed on
// as it is; null when the database gave none.
wchar_t* XmlAnswer(tagPDVContext* context, int code)
{
    db::tagDBRequest* request = PDV_Request(context);
    if (!request)
        return nullptr;
    std::wstring sql = Take(context, PDV_BuildSQLText(sql_mode::Lines, context));
    wchar_t* kept = request->statementText;
    request->statementText = sql.data();
    request->requestCode = code;
    request->errorCode = 0;
    request->result = 0;
    db::shr_DbRequest(request);
    request->statementText = kept;
    return reinterpret_cast<wchar_t*>(std::exchange(request->result, 0));
}

// The connection's profile or database, as sign-on registered it; empty for a connection it does not know.
std::wstring ConnectionText(tagPDVContext* context, bool database)
{
    const auto sources =
        context->shellContext ? FindService<IKZ_DataSourceService>(context->shellContext->services) : nullptr;
    ComPtr<IKZ_DataSource> source;
    if (!sources || !context->shellContext->transaction
        || sources->GetDataSource(context->shellContext->transaction, source.GetAddressOf()) != S_OK || !source)
        return L"";
    KZStringPtr text;
    if (FAILED(database ? source->GetDatabaseName(text.Out()) : source->GetProfileName(text.Out())))
        return L"";
    return text.ToString();
}

// The answer to a property by name, null for "args" without arguments and for XML the database did not give.
bool Property(tagPDVContext* context, const std::wstring& name, wchar_t** answer)
{
    const auto copy = [&](const std::wstring& text) { *answer = shr_StrDup(context->heap, text.c_str()); };
    if (name == L"sql") {
        *answer = StatementText(context);
    } else if (name == L"args") {
        *answer = PDV_WriteArguments(context);
    } else if (name == L"xmlresult" || name == L"xmlschema") {
        *answer = XmlAnswer(context, name == L"xmlresult" ? db::req::XmlResult : db::req::XmlSchema);
    } else if (name == L"profile" || name == L"database") {
        copy(ConnectionText(context, name == L"database"));
    } else if (name == L"objectname") {
        copy(context->untitledName ? context->untitledName : L"");
    } else if (name == L"type") {
        std::wstring word;
        for (const auto& [kind, text] : kKindNames) {
            if (kind == context->statementKind)
                word = text;
        }
        copy(word);
    } else {
        return false;
    }
    return true;
}

// A host saves only a statement that has columns and that the governor lets through.
LRESULT CheckBeforeSave(tagPDVContext* context)
{
    PDV_CommitPages(context);
    tagPDVStatement* statement = context->statement;
    if (context->syntaxMode || PDV_ListCount(statement->selection) + PDV_ListCount(statement->computed) > 0)
        return context->syntaxMode || PDV_CheckGovernor(context, false) == 1 ? 1 : 0;
    PDV_MessageBox(GetParent(context->painterWindow),
                   PDV_ListCount(statement->tables) > 0 ? PDV_TEXT_SELECT_COLUMNS : PDV_TEXT_SELECT_TABLES_COLUMNS,
                   nullptr, MB_OK | MB_ICONWARNING, context);
    return 0;
}

} // namespace

bool PDV_HostMessage(UINT message, WPARAM wParam, LPARAM lParam, tagPDVContext* context, LRESULT* answer)
{
    switch (message) {
    case msg::HostIsModified: *answer = context->titleModified; return true;
    case msg::HostSetModified:
        context->titleModified = wParam ? 1 : 0;
        PDV_Retitle(context);
        *answer = 0;
        return true;
    case msg::HostGetDocument: {
        auto* asked = reinterpret_cast<wchar_t**>(lParam);
        wchar_t* text = nullptr;
        *answer = asked && *asked && Property(context, *asked, &text) ? 1 : 0;
        if (*answer)
            *asked = text;
        return true;
    }
    case msg::HostCheckSave: *answer = CheckBeforeSave(context); return true;
    default: return false;
    }
}

} // namespace kz
