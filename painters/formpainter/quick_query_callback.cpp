/*
 * Fits a quick query dialog to the form control that is current in the painter: it sets the title
 * for a master or detail form and reports key or required columns left out of the selection. The
 * checks answer through their out parameters, and the return value is separate from that answer.
 * Key columns are stored in a table as positions, so they are first turned into names, which are
 * then compared without regard to case.
 */
#include "painters/formpainter/quick_query_callback.h"

#include "kz/database/catalog.h"
#include "kz/shared/item_list.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kMostKeyColumns = 32;

// Positions count from 1; zero or a position past the end gives null.
const db::tagDBColumnInfo* ColumnAt(const db::tagDBTableInfo& table, int position)
{
    auto* list = static_cast<ItemList*>(table.columnList);
    int at = 1;
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list), ++at) {
        if (at == position)
            return static_cast<const db::tagDBColumnInfo*>(item);
    }
    return nullptr;
}

int FormKindOfCurrent(CKZWS_FormPainter& painter)
{
    // Without a current control or a record the kind is 0, which has neither the master nor the
    // detail bit, so the dialog keeps its title.
    const FormRecord* record = painter.CurrentFormControl() ? painter.RecordOf(painter.CurrentFormControl()) : nullptr;
    return record ? record->kind : 0;
}

} // namespace

std::vector<std::wstring> KeyColumnNames(const db::tagDBTableInfo& table)
{
    std::vector<std::wstring> names;
    if (!table.primaryKey)
        return names;
    // A position that leads to no column, or to one without a name, is skipped, so the result can
    // be shorter than keyCount.
    for (int i = 0; i < table.primaryKey->keyCount && i < kMostKeyColumns; ++i) {
        if (const db::tagDBColumnInfo* column = ColumnAt(table, table.primaryKey->columns[i]); column && column->name)
            names.emplace_back(column->name);
    }
    return names;
}

int FormQuickQueryCallback::OnInitDialog(HWND dialog)
{
    const int kind = FormKindOfCurrent(m_painter);
    if (kind & form::kind::Master)
        SetWindowTextW(dialog, LoadText(form::text::SelectMaster).c_str());
    else if (kind & form::kind::Detail)
        SetWindowTextW(dialog, LoadText(form::text::SelectDetail).c_str());
    return 0;
}

int FormQuickQueryCallback::CheckKeyColumns(BOOL* missing, QuickQueryTable* tables, int count, db::tagDBRequest*)
{
    *missing = FALSE;
    // Applies to a single table only; with two the key marks are left untouched and nothing is
    // reported missing.
    if (!m_painter.CurrentFormControl() || count != 1 || !tables[0].table)
        return 0;
    const std::vector<std::wstring> keys = KeyColumnNames(*tables[0].table);
    for (int i = 0; i < tables[0].columnCount; ++i) {
        QuickQueryColumn& column = tables[0].columns[i];
        // The mark is set or cleared on every column, which is why the loop does not stop at the
        // first missing key.
        column.keyColumn = column.column && std::ranges::any_of(keys, [&](const std::wstring& key) {
                               return EqualsNoCase(key, column.column->name);
                           });
        if (column.keyColumn && !column.selected)
            *missing = TRUE;
    }
    return 0;
}

int FormQuickQueryCallback::CheckRequiredColumns(BOOL* missing, QuickQueryTable* tables, int count)
{
    *missing = FALSE;
    if (!m_painter.CurrentFormControl())
        return 0;
    for (int t = 0; t < count; ++t) {
        for (int i = 0; i < tables[t].columnCount; ++i) {
            const QuickQueryColumn& column = tables[t].columns[i];
            if (column.column && column.column->nulls == db::nulls::NotNull && !column.selected)
                *missing = TRUE;
        }
    }
    return 0;
}

int FormQuickQueryCallback::CheckKeySelection(HWND columnList, BOOL* missing, int* count, int* positions,
                                              db::tagDBTableInfo* table, const wchar_t*, ItemList* columns,
                                              db::tagDBRequest*)
{
    // Returns 1 with the out parameters unwritten, unlike the paths below.
    if (!m_painter.CurrentFormControl())
        return 1;
    *missing = FALSE;
    *count = 0;
    if (!table)
        return 0;
    // Positions come out in key order, not list order: keys "b" and "a" in a list "a", "b" give 2
    // and 1. The count stays within 32.
    for (const std::wstring& key : KeyColumnNames(*table)) {
        int position = 1;
        for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns), ++position) {
            const auto* column = static_cast<const db::tagDBColumnInfo*>(item);
            if (column->name && EqualsNoCase(key, column->name) && *count < kMostKeyColumns) {
                positions[(*count)++] = position;
                break;
            }
        }
    }
    // The list box leaves out the columns it cannot show, so a key column's entry is found by its name.
    for (const std::wstring& key : KeyColumnNames(*table)) {
        const LRESULT entry = SendMessageW(columnList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(key.c_str()));
        // LB_GETSEL returns a positive value for a selected entry, so zero and LB_ERR both count
        // as missing, as does a key the list box does not show.
        if (entry == LB_ERR || SendMessageW(columnList, LB_GETSEL, static_cast<WPARAM>(entry), 0) < 1)
            *missing = TRUE;
    }
    return 0;
}

} // namespace kz
