#include "kz/shell/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"

namespace kz {

// A painter without windows: the statement is read into the model and written back as KZSELECT.
KZ_API wchar_t* PDV_SelectToKZSelect(tagThis* context, const wchar_t* sql, const wchar_t* arguments)
{
    if (!context || !sql)
        return nullptr;
    tagPDVContext painter;
    PDV_ContextInit(&painter, context);
    PDV_ContextConnectSite(&painter);
    painter.conversionOnly = 1;
    painter.readingSyntax = 1;
    painter.statementKind = stmt::Select;
    if (arguments && *arguments)
        PDV_ReadKZSelect(arguments, &painter, 1);
    wchar_t* message = PDV_ParseSQL(sql, &painter, 0);
    wchar_t* answer = message ? nullptr : PDV_WriteKZSelect(&painter, painter.retrievalArgs != nullptr);
    shr_MemFree(painter.heap, message);
    PDV_ContextFree(&painter);
    return answer;
}

// The other way: a KZSELECT text read into the model and written as the connection's SQL.
KZ_API wchar_t* PDV_KZSelectToSelect(tagThis* context, const wchar_t* kzselect)
{
    if (!context || !kzselect)
        return nullptr;
    tagPDVContext painter;
    PDV_ContextInit(&painter, context);
    PDV_ContextConnectSite(&painter);
    painter.conversionOnly = 1;
    painter.readingSyntax = 1;
    painter.statementKind = stmt::Select;
    wchar_t* answer = nullptr;
    if (PDV_ReadKZSelect(kzselect, &painter, 0) == 0) {
        wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, &painter);
        answer = sql ? shr_StrDup(context->heap, sql) : nullptr;
        shr_MemFree(painter.heap, sql);
    }
    PDV_ContextFree(&painter);
    return answer;
}

} // namespace kz
