// Retrieval and update of a control's rows through its transaction.

#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "platform/ravelin/data/database_rows.h"
#include "platform/ravelin/grid_control.h"
#include "platform/ravelin/rich_text_presentation.h"

namespace kz {

int GridControl::Retrieve(const std::vector<std::wstring>& arguments)
{
    if (AcceptText() < 0)
        return -1;
    // Retrieving from query mode takes the criteria typed so far.
    if (m_queryMode) {
        m_definition.Modify(L"ravelin.querymode=no");
        SyncQueryMode();
    }
    m_editor.Close();
    m_current = {};
    m_rows.Reset(m_definition.TableColumns().size());
    m_dropDowns.clear();
    const std::wstring error =
        ravelin::RetrieveRows(m_transaction, m_definition, arguments, m_rows, std::exchange(m_criteria, {}));
    Relayout();
    if (!error.empty()) {
        Fail(rvn::DbError, error);
        return -1;
    }
    m_lastError.clear();
    // The control's sort holds for the rows that come again, as for those it had.
    Sort();
    if (const std::vector<int> columns = EditableColumns(); RowCount() > 0 && !columns.empty())
        SetCurrentCell({1, columns.front()});
    Notify(rvn::RetrieveEnd);
    RichTextPresentation::RowsRetrieved(m_richText);
    return RowCount();
}

std::vector<ravelin::CodeEntry> GridControl::Codes(const ravelin::Element& column) const
{
    if (ravelin::EditStyleOf(column) == ravelin::EditStyle::DropDownObject)
        return DropDownRows(column);
    return ravelin::CodeTable(column);
}

// Without a transaction there are no rows, and nothing is kept: they come once one is set.
const std::vector<ravelin::CodeEntry>& GridControl::DropDownRows(const ravelin::Element& column) const
{
    static const std::vector<ravelin::CodeEntry> kNone;
    const std::wstring key = column.Text(L"name");
    if (const auto found = m_dropDowns.find(key); found != m_dropDowns.end())
        return found->second;
    if (!m_transaction || m_designTime)
        return kNone;
    std::vector<ravelin::CodeEntry>& entries = m_dropDowns[key];
    const std::vector<const wchar_t*> libraries = Pointers(m_definition.libraries);
    const std::unique_ptr<RavelinObject> child(
        rve_ObjectLoad(libraries.data(), static_cast<int>(libraries.size()), column.Text(L"ddrv.name").c_str()));
    if (!child)
        return entries;
    const int display = child->ColumnNumber(column.Text(L"ddrv.displaycolumn"));
    const int data = child->ColumnNumber(column.Text(L"ddrv.datacolumn"));
    ravelin::RowBuffers rows(child->TableColumns().size());
    if (display < 1 || data < 1 || !ravelin::RetrieveRows(m_transaction, *child, {}, rows).empty())
        return entries;
    for (int row = 1; row <= rows.Count(); ++row) {
        const ravelin::Row& values = rows.At(row);
        entries.push_back({values.values[display - 1].value_or(L""), values.values[data - 1].value_or(L"")});
    }
    return entries;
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
    Invalidate();
    return 1;
}

} // namespace kz
