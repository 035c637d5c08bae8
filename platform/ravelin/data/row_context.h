#pragma once

#include "platform/ravelin/data/row_buffers.h"
#include "platform/ravelin/expression/expression.h"
#include "platform/ravelin/object/ravelin_object.h"

namespace kz::ravelin {

ExprValue ExprValueOf(RavelinType type, const CellValue& value);

// A row of the primary buffer as an expression sees it: its columns by name or "#n", its number and the other
// rows for aggregates. One column may be given another value, the one that a validation rule is asked about.
class RowContext final : public ExprRow {
public:
    RowContext(const RavelinObject& object, const RowBuffers& rows, int row, int column = 0,
               const CellValue* value = nullptr);
    // A row that may stand in no buffer's order, as a filter sees it.
    RowContext(const RavelinObject& object, const RowBuffers& rows, const Row& row);

    int ColumnId(std::wstring_view name) const override;
    ExprValue Column(int id) const override;
    int RowNumber() const override { return m_number; }
    int RowCount() const override { return m_rows.Count(); }
    ExprValue ColumnInRow(int id, int row) const override;
    std::optional<std::pair<int, int>> GroupRows(int level) const override;
    std::optional<std::pair<int, int>> Page() const override { return m_page; }
    // The page that the row is shown or printed on, and how many there are.
    void SetPage(int number, int count) { m_page = {number, count}; }

private:
    const RavelinObject& m_object;
    const RowBuffers& m_rows;
    const Row* m_row;
    int m_number;
    int m_column;
    const CellValue* m_value;
    std::vector<TableColumn> m_columns;
    std::optional<std::pair<int, int>> m_page;
};

} // namespace kz::ravelin
