// Retrieval and update of a control's rows through its transaction.

#include "kz/ravelin/control.h"
#include "platform/ravelin/data/database_rows.h"
#include "platform/ravelin/grid_control.h"

namespace kz {

int GridControl::Retrieve(const std::vector<std::wstring>& arguments)
{
    if (AcceptText() < 0)
        return -1;
    m_editor.Close();
    m_current = {};
    m_rows.Reset(m_definition.TableColumns().size());
    const std::wstring error = ravelin::RetrieveRows(m_transaction, m_definition, arguments, m_rows);
    Relayout();
    if (!error.empty()) {
        Fail(rvn::DbError, error);
        return -1;
    }
    m_lastError.clear();
    if (const std::vector<int> columns = EditableColumns(); RowCount() > 0 && !columns.empty())
        SetCurrentCell({1, columns.front()});
    Notify(rvn::RetrieveEnd);
    return RowCount();
}

int GridControl::Update()
{
    if (AcceptText() < 0)
        return -1;
    Notify(rvn::UpdateStart);
    const auto plan = ravelin::PlanUpdate(m_definition, m_rows);
    if (const auto* error = std::get_if<std::wstring>(&plan)) {
        Fail(rvn::DbError, *error);
        return -1;
    }
    const auto& statements = std::get<std::vector<ravelin::UpdateStatement>>(plan);
    const ravelin::WriteOutcome outcome = ravelin::WriteRows(m_transaction, statements);
    if (!outcome.error.empty()) {
        // The rows keep their changes, so that the user may mend them and update again.
        if (const int row = m_rows.Find(outcome.row))
            Reveal({row, m_current.column});
        Fail(rvn::DbError, outcome.error);
        return -1;
    }
    m_rows.ResetUpdate();
    m_lastError.clear();
    Notify(rvn::UpdateEnd);
    InvalidateRect(m_window, nullptr, FALSE);
    return 1;
}

} // namespace kz
