#include "kz/shell/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"

namespace kz {
namespace {

// A painter without windows that reads a SELECT in one form and writes it in the other; freed at the end of its scope.
struct ConversionPainter : tagPDVContext {
    explicit ConversionPainter(tagThis* context)
    {
        PDV_ContextInit(this, context);
        PDV_ContextConnectSite(this);
        conversionOnly = 1;
        readingSyntax = 1;
        statementKind = stmt::Select;
    }
    ConversionPainter(const ConversionPainter&) = delete;
    ConversionPainter& operator=(const ConversionPainter&) = delete;
    ~ConversionPainter() { PDV_ContextFree(this); }
};

} // namespace

// The statement is read into the model and written back as KZSELECT.
KZ_API wchar_t* PDV_SelectToKZSelect(tagThis* context, const wchar_t* sql, const wchar_t* arguments)
{
    if (!context || !sql)
        return nullptr;
    ConversionPainter painter(context);
    if (arguments && *arguments)
        PDV_ReadKZSelect(arguments, &painter, 1);
    wchar_t* message = PDV_ParseSQL(sql, &painter, 0);
    wchar_t* answer = message ? nullptr : PDV_WriteKZSelect(&painter, painter.retrievalArgs != nullptr);
    shr_MemFree(painter.heap, message);
    return answer;
}

// The other way: a KZSELECT text read into the model and written as the connection's SQL.
KZ_API wchar_t* PDV_KZSelectToSelect(tagThis* context, const wchar_t* kzselect)
{
    if (!context || !kzselect)
        return nullptr;
    ConversionPainter painter(context);
    wchar_t* answer = nullptr;
    if (PDV_ReadKZSelect(kzselect, &painter, 0) == 0) {
        wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, &painter);
        answer = sql ? shr_StrDup(context->heap, sql) : nullptr;
        shr_MemFree(painter.heap, sql);
    }
    return answer;
}

} // namespace kz
