// The catalog queries for the product's wizard scripts: the same four as the catalog object gives the host.

#include "plugout/catalog.h"
#include "plugout/script_call.h"

using namespace kz;
using namespace kz::plugout;

namespace {

std::wstring Named(const ScriptText& text)
{
    return text.value_or(L"");
}

} // namespace

KZVSX_EXPORT kzvsx_getforeignkeys(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText primary = call.Text();
    const ScriptText foreign = call.Text();
    const tagValueRef keys = call.Reference();
    call.SetStrings(keys, Catalog(KZ_GetKzThis()).ForeignKeys(Named(primary), Named(foreign)));
    call.ReturnStatus(0, call.AnyNull());
    return 1;
}

KZVSX_EXPORT kzvsx_getindexes(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText table = call.Text();
    const tagValueRef indexes = call.Reference();
    call.SetStrings(indexes, Catalog(KZ_GetKzThis()).Indexes(Named(table)));
    call.ReturnStatus(0, call.AnyNull());
    return 1;
}

KZVSX_EXPORT kzvsx_getcolumns(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText table = call.Text();
    const tagValueRef columns = call.Reference();
    const tagValueRef allowNulls = call.Reference();
    const ColumnList list = Catalog(KZ_GetKzThis()).Columns(Named(table));
    call.SetStrings(columns, list.names);
    call.SetYesNos(allowNulls, {list.allowNulls.begin(), list.allowNulls.end()});
    call.ReturnStatus(0, call.AnyNull());
    return 1;
}

KZVSX_EXPORT kzvsx_getcolumnsforkey(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText table = call.Text();
    const ScriptText key = call.Text();
    const ScriptText type = call.Text();
    const tagValueRef columns = call.Reference();
    call.SetStrings(columns, Catalog(KZ_GetKzThis()).ColumnsForKey(Named(table), Named(key), Named(type)));
    call.ReturnStatus(0, call.AnyNull());
    return 1;
}
