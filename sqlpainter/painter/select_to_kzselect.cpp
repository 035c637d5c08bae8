#include "kz/sqlpainter/exports.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"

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

} // namespace kz
