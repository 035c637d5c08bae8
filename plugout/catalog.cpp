#include "plugout/catalog.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/devservices/data_sources.h"
#include "kz/shared/item_list.h"
#include "kz/shell/context.h"
#include "support/services.h"
#include "support/text.h"

namespace kz::plugout {
namespace {

template <typename Item>
std::vector<Item*> ItemsOf(void* list)
{
    std::vector<Item*> items;
    for (const ItemListNode* node = list ? static_cast<ItemList*>(list)->first : nullptr; node; node = node->next)
        items.push_back(static_cast<Item*>(node->item));
    return items;
}

db::tagDBTableInfo* FindTable(void* connection, const std::wstring& name)
{
    if (!connection || name.empty())
        return nullptr;
    auto* request = static_cast<db::tagDBRequest*>(connection);
    db::tagDBTableInfo* table = shr_DbTableFind(request, name.c_str());
    if (table && !table->columnList)
        shr_DbTableDescribe(request, table, db::describe::All);
    return table;
}

std::vector<std::wstring> KeyColumns(db::tagDBTableInfo& table, const int32_t* numbers, int count)
{
    const auto columns = ItemsOf<db::tagDBColumnInfo>(table.columnList);
    std::vector<std::wstring> names(static_cast<size_t>(std::max(count, 0)));
    for (int place = 0; place < count; ++place) {
        const int number = numbers[place];
        if (number >= 1 && number <= static_cast<int>(columns.size()) && columns[number - 1]->name)
            names[place] = columns[number - 1]->name;
    }
    return names;
}

} // namespace

Catalog::Catalog(tagThis* context)
{
    if (!context)
        return;
    m_connection = context->transaction;
    if (const auto sources = FindService<IKZ_DataSourceService>(context->services); sources && !m_connection) {
        ComPtr<IKZ_DataSource> source;
        if (sources->GetDefault(source.GetAddressOf()) == S_OK && source)
            m_connection = source->GetConnection();
    }
}

std::vector<std::wstring> Catalog::ForeignKeys(const std::wstring& primaryTable, const std::wstring& foreignTable) const
{
    std::vector<std::wstring> names;
    const db::tagDBTableInfo* primary = FindTable(m_connection, primaryTable);
    const db::tagDBTableInfo* foreign = FindTable(m_connection, foreignTable);
    if (!primary || !foreign || !primary->primaryKey)
        return names;
    for (const db::tagDBForeignKeyInfo* key : ItemsOf<db::tagDBForeignKeyInfo>(foreign->foreignKeys)) {
        if (EqualsNoCase(key->referencedTable, primary->name))
            names.emplace_back(key->name);
    }
    return names;
}

std::vector<std::wstring> Catalog::Indexes(const std::wstring& table) const
{
    std::vector<std::wstring> names;
    if (const db::tagDBTableInfo* found = FindTable(m_connection, table)) {
        for (const db::tagDBIndexInfo* index : ItemsOf<db::tagDBIndexInfo>(found->indexList))
            names.emplace_back(index->name);
    }
    return names;
}

ColumnList Catalog::Columns(const std::wstring& table) const
{
    ColumnList list;
    if (const db::tagDBTableInfo* found = FindTable(m_connection, table)) {
        for (const db::tagDBColumnInfo* column : ItemsOf<db::tagDBColumnInfo>(found->columnList)) {
            list.names.emplace_back(column->name ? column->name : L"");
            list.allowNulls.push_back(column->nulls == db::nulls::Allowed ? 1 : 0);
        }
    }
    return list;
}

std::vector<std::wstring> Catalog::ColumnsForKey(const std::wstring& table, const std::wstring& key,
                                                 const std::wstring& type) const
{
    db::tagDBTableInfo* found = FindTable(m_connection, table);
    if (!found)
        return {};
    if (EqualsNoCase(type, L"primary")) {
        const db::tagDBPrimaryKeyInfo* primary = found->primaryKey;
        return primary ? KeyColumns(*found, primary->columns, std::min(primary->keyCount, db::kKeyColumns))
                       : std::vector<std::wstring>{};
    }
    if (EqualsNoCase(type, L"foreign")) {
        for (const db::tagDBForeignKeyInfo* each : ItemsOf<db::tagDBForeignKeyInfo>(found->foreignKeys)) {
            if (EqualsNoCase(each->name, key))
                return KeyColumns(*found, each->columns, std::min(each->keyCount, db::kForeignKeyColumns));
        }
    }
    if (EqualsNoCase(type, L"index")) {
        for (const db::tagDBIndexInfo* each : ItemsOf<db::tagDBIndexInfo>(found->indexList)) {
            if (EqualsNoCase(each->name, key))
                return KeyColumns(*found, each->columns, std::min(each->keyCount, db::kIndexColumns));
        }
    }
    return {};
}

} // namespace kz::plugout
