// Catalog data for the host, as arrays.

#include "kz/shell/context.h"
#include "plugout/catalog.h"
#include "plugout/objects.h"

namespace kz::plugout {
namespace {

HRESULT HandOutStrings(const std::vector<std::wstring>& texts, SAFEARRAY** out)
{
    if (!out)
        return E_POINTER;
    *out = NewStringArray(texts);
    return *out ? S_OK : E_OUTOFMEMORY;
}

class DBAccess final : public Automation<IKZVSX_DBAccess> {
public:
    HRESULT STDMETHODCALLTYPE GetForeignKeys(BSTR primaryTable, BSTR foreignTable, SAFEARRAY** keys) override
    {
        return HandOutStrings(Catalog(KZ_GetKzThis()).ForeignKeys(TextOf(primaryTable), TextOf(foreignTable)), keys);
    }
    HRESULT STDMETHODCALLTYPE GetIndexes(BSTR table, SAFEARRAY** indexes) override
    {
        return HandOutStrings(Catalog(KZ_GetKzThis()).Indexes(TextOf(table)), indexes);
    }
    HRESULT STDMETHODCALLTYPE GetColumns(BSTR table, SAFEARRAY** columns, SAFEARRAY** allowNulls) override
    {
        if (!columns || !allowNulls)
            return E_POINTER;
        const ColumnList list = Catalog(KZ_GetKzThis()).Columns(TextOf(table));
        *allowNulls = nullptr;
        KZ_RETURN_IF_FAILED(HandOutStrings(list.names, columns));
        *allowNulls = NewLongArray({list.allowNulls.begin(), list.allowNulls.end()});
        return *allowNulls ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetColumnsForKey(BSTR table, BSTR key, BSTR type, SAFEARRAY** columns) override
    {
        return HandOutStrings(Catalog(KZ_GetKzThis()).ColumnsForKey(TextOf(table), TextOf(key), TextOf(type)), columns);
    }
};

} // namespace

HRESULT CreateDBAccess(REFIID id, void** object, IUnknown* outer)
{
    return MakeObject<DBAccess>(outer, id, object);
}

} // namespace kz::plugout
