#include "platform/ravelin/data/update_plan.h"

namespace kz::ravelin {
namespace {

// Names go into the statement as they stand, so they must be plain names; values go as parameters.
bool IsPlainName(std::wstring_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](wchar_t c) {
        return iswalnum(c) || c == L'_' || c == L'.' || c == L'$' || c == L'#';
    }) && !iswdigit(name.front());
}

std::wstring ColumnInTable(const TableColumn& column)
{
    const std::wstring& name = column.dbName.empty() ? column.name : column.dbName;
    const size_t dot = name.rfind(L'.');
    return dot == name.npos ? name : name.substr(dot + 1);
}

class Planner {
public:
    Planner(const RavelinObject& object, const RowBuffers& rows) : m_rows(rows), m_columns(object.TableColumns())
    {
        const RavelinObject::Element* table = object.Table();
        m_table = table ? table->Text(L"updatetable") : L"";
        m_where = table ? table->Number(L"updatewhere") : 0;
        m_keyInPlace = table && table->IsYes(L"updatekeyinplace");
    }

    std::variant<std::vector<UpdateStatement>, std::wstring> Plan()
    {
        if (!m_rows.HasChanges())
            return std::vector<UpdateStatement>();
        if (m_table.empty())
            return std::wstring(L"The object has no table to update.");
        if (!IsPlainName(m_table))
            return Format(L"The update table \"%s\" is no plain name.", m_table.c_str());
        bool hasKey = false;
        for (const TableColumn& column : m_columns) {
            if ((column.key || column.updatable) && !IsPlainName(ColumnInTable(column)))
                return Format(L"The column \"%s\" is no plain name.", ColumnInTable(column).c_str());
            hasKey = hasKey || column.key;
        }
        if (!hasKey)
            return std::wstring(L"The object has no key columns to update by.");

        for (int row = 1; row <= m_rows.Count(Buffer::Deleted); ++row)
            Delete(m_rows.At(row, Buffer::Deleted));
        for (const Buffer buffer : {Buffer::Primary, Buffer::Filtered}) {
            for (int row = 1; row <= m_rows.Count(buffer); ++row) {
                const Row& changed = m_rows.At(row, buffer);
                if (changed.status == RowStatus::DataModified)
                    Update(changed);
            }
        }
        for (const Buffer buffer : {Buffer::Primary, Buffer::Filtered}) {
            for (int row = 1; row <= m_rows.Count(buffer); ++row) {
                const Row& added = m_rows.At(row, buffer);
                if (added.status == RowStatus::NewModified)
                    Insert(added);
            }
        }
        if (!m_refused.empty())
            return m_refused;
        return std::move(m_statements);
    }

private:
    bool InWhere(const Row& row, size_t column) const
    {
        const TableColumn& definition = m_columns[column];
        return definition.key || (m_where == 1 && definition.updatable)
               || (m_where == 2 && definition.updatable && row.changed[column]);
    }

    void Where(const Row& row, UpdateStatement& statement) const
    {
        std::vector<std::wstring> tests;
        for (size_t column = 0; column < m_columns.size(); ++column) {
            // A value that arrived cut compares with nothing the database holds; the key still finds the row.
            if (!InWhere(row, column) || (row.Cut(column) && !m_columns[column].key))
                continue;
            const CellValue& original = row.Original(column);
            if (original) {
                tests.push_back(ColumnInTable(m_columns[column]) + L" = ?");
                statement.parameters.push_back({m_columns[column].type, original});
            } else {
                tests.push_back(ColumnInTable(m_columns[column]) + L" IS NULL");
            }
        }
        statement.sql += L" WHERE " + Join(tests, L" AND ");
    }

    // Nothing of the update is written when a row would write a column whose value arrived cut.
    void Refuse(const TableColumn& column)
    {
        if (m_refused.empty())
            m_refused = Format(L"The row cannot be written: the value of column \"%s\" was read only in part.",
                               ColumnInTable(column).c_str());
    }

    void Delete(const Row& row)
    {
        UpdateStatement statement{UpdateStatement::Kind::Delete, L"DELETE FROM " + m_table, {}, row.id, true};
        Where(row, statement);
        m_statements.push_back(std::move(statement));
    }

    void Update(const Row& row)
    {
        bool keyChanged = false;
        std::vector<size_t> set;
        for (size_t column = 0; column < m_columns.size(); ++column) {
            if (!row.changed[column])
                continue;
            keyChanged = keyChanged || m_columns[column].key;
            if (m_columns[column].updatable || m_columns[column].key)
                set.push_back(column);
        }
        if (set.empty())
            return;
        if (keyChanged && !m_keyInPlace) {
            Delete(row);
            return Insert(row);
        }
        UpdateStatement statement{UpdateStatement::Kind::Update, L"UPDATE " + m_table + L" SET ", {}, row.id, true};
        std::vector<std::wstring> assignments;
        for (const size_t column : set) {
            if (row.Cut(column))
                Refuse(m_columns[column]);
            assignments.push_back(ColumnInTable(m_columns[column]) + L" = ?");
            statement.parameters.push_back({m_columns[column].type, row.values[column]});
        }
        statement.sql += Join(assignments, L", ");
        Where(row, statement);
        m_statements.push_back(std::move(statement));
    }

    void Insert(const Row& row)
    {
        UpdateStatement statement{UpdateStatement::Kind::Insert, {}, {}, row.id, false};
        std::vector<std::wstring> names;
        for (size_t column = 0; column < m_columns.size(); ++column) {
            const bool written = m_columns[column].updatable || (m_columns[column].key && row.values[column]);
            if (!written)
                continue;
            if (row.Cut(column))
                Refuse(m_columns[column]);
            names.push_back(ColumnInTable(m_columns[column]));
            statement.parameters.push_back({m_columns[column].type, row.values[column]});
        }
        if (names.empty())
            return;
        const std::vector<std::wstring> markers(names.size(), L"?");
        statement.sql =
            L"INSERT INTO " + m_table + L" (" + Join(names, L", ") + L") VALUES (" + Join(markers, L", ") + L")";
        m_statements.push_back(std::move(statement));
    }

    const RowBuffers& m_rows;
    std::vector<TableColumn> m_columns;
    std::wstring m_table;
    int m_where = 0;
    bool m_keyInPlace = false;
    std::vector<UpdateStatement> m_statements;
    std::wstring m_refused;
};

} // namespace

std::variant<std::vector<UpdateStatement>, std::wstring> PlanUpdate(const RavelinObject& object, const RowBuffers& rows)
{
    return Planner(object, rows).Plan();
}

} // namespace kz::ravelin
