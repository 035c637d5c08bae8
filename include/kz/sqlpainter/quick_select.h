#pragma once

// Quick Select (KZSQL170): the short way to a data source. A modal dialog in which the user picks a table, or a
// chain of tables related by their keys, ticks columns and types sort and selection criteria; the answer is a
// KZSELECT text. The form painter calls it when a form gets a new data source and serves its checks through the
// callback.

#include "kz/base.h"

namespace kz {

struct tagThis;
struct ItemList;
namespace db {
struct tagDBRequest;
struct tagDBTableInfo;
struct tagDBColumnInfo;
} // namespace db

// A listed column of a table in the dialog: what the user chose and what the checks mark.
struct QuickQueryColumn {
    db::tagDBColumnInfo* column; // the connection's description (borrowed)
    BOOL selected;
    BOOL keyColumn; // set by CheckKeyColumns: a column of the table's key
    int gridColumn; // its column in the criteria grid, from 1
};

// A table of the dialog's selection, with its listed columns (types the dialog cannot show are left out).
struct QuickQueryTable {
    db::tagDBTableInfo* table; // described: columns, primary key, foreign keys (borrowed)
    const wchar_t* owner;      // "" when the catalog gives none
    QuickQueryColumn* columns;
    int columnCount;
};

// The caller's side of the dialog, called in this order. Every operation answers 0, unless said otherwise.
struct QuickQueryCallback {
    // The dialog has been made; the caller may give it another caption.
    virtual int KZ_CALL OnInitDialog(HWND dialog) = 0;
    // Multi-table mode: when exactly one table is selected, marks its key columns (keyColumn) and raises *missing
    // when one of them is not selected.
    virtual int KZ_CALL CheckKeyColumns(BOOL* missing, QuickQueryTable* tables, int count,
                                        db::tagDBRequest* transaction) = 0;
    // Raises *missing when a selected table has a column that takes no nulls and is not selected.
    virtual int KZ_CALL CheckRequiredColumns(BOOL* missing, QuickQueryTable* tables, int count) = 0;
    // Single-table mode: fills positions (room for 32) with the 1-based positions in the table's column list
    // (db::tagDBColumnInfo items) of its key columns, and raises *missing when one of them is not selected in the
    // column list box, whose entries are column names. Answers 1 when the caller has nothing to check.
    virtual int KZ_CALL CheckKeySelection(HWND columnList, BOOL* missing, int* count, int* positions,
                                          db::tagDBTableInfo* table, const wchar_t* owner, ItemList* columns,
                                          db::tagDBRequest* transaction) = 0;
};

// mode nonzero asks for the multi-table mode; it falls back to one table when fewer than two can be listed. The
// answer is a KZSELECT text on the context's heap (free it with shr_MemFree there), or null when the user cancelled
// or chose nothing. group is the caller's allocation group.
KZ_API wchar_t* KZC_QuickQuery(tagThis* context, HWND owner, QuickQueryCallback* callback, int group, int mode);

// The dialog's procedure, and the window procedure it gives its two list boxes (comments on the right button).
KZ_API INT_PTR CALLBACK PQ_DlgDBProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API LRESULT CALLBACK PQ_UtilSubLB(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
