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

// The statement as a host keeps it: a data set's design as KZSELECT, anything else as SQL, ended for a script, in
// the host's form of argument references.
std::wstring StatementText(tagPDVContext* context)
{
    const int kind = context->statementKind;
    std::wstring text;
    if (context->syntaxMode)
        text = PDV_SyntaxText(context);
    else if ((kind == stmt::Select || kind == stmt::Query) && context->dataSetMode)
        text = Take(context, PDV_WriteKZSelect(context, 1));
    else
        text = Take(context, PDV_BuildSQLText(sql_mode::Lines, context));
    PDV_AddTerminator(context, text);
    wchar_t* rewritten = PDV_ArgsForHost(text.c_str(), context);
    return rewritten ? Take(context, rewritten) : text;
}

// A database's own rendering of the statement's rows or their schema as XML.
bool XmlAnswer(tagPDVContext* context, int code, std::wstring& answer)
{
    db::tagDBRequest* request = PDV_Request(context);
    if (!request)
        return false;
    std::wstring sql = Take(context, PDV_BuildSQLText(sql_mode::Lines, context));
    wchar_t* kept = request->statementText;
    request->statementText = sql.data();
    request->requestCode = code;
    request->errorCode = 0;
    const bool failed = db::shr_DbRequest(request) != 0 || request->errorCode != 0;
    request->statementText = kept;
    if (failed || !request->result)
        return false;
    answer = reinterpret_cast<const wchar_t*>(request->result);
    db::shr_DbTableFilter(request, reinterpret_cast<void*>(request->result));
    request->result = 0;
    return true;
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

bool Property(tagPDVContext* context, const std::wstring& name, std::wstring& answer, bool& none)
{
    if (name == L"sql") {
        answer = StatementText(context);
    } else if (name == L"args") {
        wchar_t* arguments = PDV_WriteArguments(context);
        none = !arguments;
        answer = Take(context, arguments);
    } else if (name == L"xmlresult" || name == L"xmlschema") {
        return XmlAnswer(context, name == L"xmlresult" ? db::req::XmlResult : db::req::XmlSchema, answer);
    } else if (name == L"profile" || name == L"database") {
        answer = ConnectionText(context, name == L"database");
    } else if (name == L"objectname") {
        answer = context->untitledName ? context->untitledName : L"";
    } else if (name == L"type") {
        for (const auto& [kind, word] : kKindNames) {
            if (kind == context->statementKind)
                answer = word;
        }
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
        std::wstring text;
        bool none = false;
        *answer = asked && *asked && Property(context, *asked, text, none) ? 1 : 0;
        if (*answer)
            *asked = none ? nullptr : shr_StrDup(context->heap, text.c_str());
        return true;
    }
    case msg::HostCheckSave: *answer = CheckBeforeSave(context); return true;
    default: return false;
    }
}

} // namespace kz
