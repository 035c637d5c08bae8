#include "platform/ravelin/data/row_context.h"

#include "platform/ravelin/data/row_groups.h"

namespace kz::ravelin {

ExprValue ExprValueOf(RavelinType type, const CellValue& value)
{
    if (!value)
        return ExprValue::Null();
    if (IsNumeric(type))
        return ExprValue::Of(wcstod(value->c_str(), nullptr));
    return ExprValue::Of(*value);
}

RowContext::RowContext(const RavelinObject& object, const RowBuffers& rows, int row, int column, const CellValue* value)
    : m_object(object),
      m_rows(rows),
      m_row(rows.IsRow(row) ? &rows.At(row) : nullptr),
      m_number(row),
      m_column(column),
      m_value(value),
      m_columns(object.TableColumns())
{
}

RowContext::RowContext(const RavelinObject& object, const RowBuffers& rows, const Row& row)
    : m_object(object),
      m_rows(rows),
      m_row(&row),
      m_number(0),
      m_column(0),
      m_value(nullptr),
      m_columns(object.TableColumns())
{
}

int RowContext::ColumnId(std::wstring_view name) const
{
    if (name.starts_with(L'#')) {
        const int id = ParseInt(name.substr(1)).value_or(0);
        return id >= 1 && id <= std::ssize(m_columns) ? id : 0;
    }
    return m_object.ColumnNumber(name);
}

ExprValue RowContext::Column(int id) const
{
    if (id < 1 || id > std::ssize(m_columns) || !m_row)
        return ExprValue::Null();
    const CellValue& value = id == m_column && m_value ? *m_value : m_row->values[id - 1];
    return ExprValueOf(m_columns[id - 1].type, value);
}

ExprValue RowContext::ColumnInRow(int id, int row) const
{
    if (id < 1 || id > std::ssize(m_columns) || !m_rows.IsRow(row))
        return ExprValue::Null();
    return ExprValueOf(m_columns[id - 1].type, m_rows.At(row).values[id - 1]);
}

std::optional<std::pair<int, int>> RowContext::GroupRows(int level) const
{
    if (!m_rows.IsRow(m_number))
        return std::nullopt;
    const std::vector<GroupLevel> levels = GroupLevels(m_object);
    const auto found = std::ranges::find(levels, level, &GroupLevel::level);
    if (found == levels.end())
        return std::nullopt;
    return GroupRowsOf(levels, static_cast<size_t>(found - levels.begin()), m_rows, m_number);
}

} // namespace kz::ravelin
