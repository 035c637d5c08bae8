// What a form asks of Quick Select: captions that say whether the master or the detail table is chosen, and that
// the columns which updating and inserting need are in the data source.
#pragma once

#include "kz/sqlpainter/quick_select.h"

#include <string>
#include <vector>

namespace kz {

class CKZWS_FormPainter;

// The names of a described table's key columns, in key order.
std::vector<std::wstring> KeyColumnNames(const db::tagDBTableInfo& table);

class FormQuickQueryCallback : public QuickQueryCallback {
public:
    explicit FormQuickQueryCallback(CKZWS_FormPainter& painter) : m_painter(painter) {}

    int KZ_CALL OnInitDialog(HWND dialog) override;
    int KZ_CALL CheckKeyColumns(BOOL* missing, QuickQueryTable* tables, int count,
                                db::tagDBRequest* transaction) override;
    int KZ_CALL CheckRequiredColumns(BOOL* missing, QuickQueryTable* tables, int count) override;
    int KZ_CALL CheckKeySelection(HWND columnList, BOOL* missing, int* count, int* positions, db::tagDBTableInfo* table,
                                  const wchar_t* owner, ItemList* columns, db::tagDBRequest* transaction) override;

private:
    CKZWS_FormPainter& m_painter;
};

} // namespace kz
