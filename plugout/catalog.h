#pragma once

// Catalog data of the database that the session is connected to, read from the data layer's table descriptions.

#include <string>
#include <vector>

namespace kz {
struct tagThis;
}

namespace kz::plugout {

struct ColumnList {
    std::vector<std::wstring> names;
    std::vector<long> allowNulls; // 1 where the column allows nulls
};

// Without a connection, or for a table that is not there, every answer is empty. A name "owner.table" is looked up
// in that owner.
class Catalog {
public:
    explicit Catalog(tagThis* context);

    // The foreign keys of `foreignTable` that refer to `primaryTable`, which must have a primary key.
    std::vector<std::wstring> ForeignKeys(const std::wstring& primaryTable, const std::wstring& foreignTable) const;
    std::vector<std::wstring> Indexes(const std::wstring& table) const;
    ColumnList Columns(const std::wstring& table) const;
    // By type "primary", "foreign" or "index"; each key position gets its column's name, empty where the position
    // lies beyond the table's columns.
    std::vector<std::wstring> ColumnsForKey(const std::wstring& table, const std::wstring& key,
                                            const std::wstring& type) const;

private:
    void* m_connection = nullptr;
};

} // namespace kz::plugout
