// Update Properties: whether a control's object writes its changes back, into which table, by which columns it finds
// the rows and which of them it may change.

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/dialogs.h"
#include "platform/ravelin/painter/object_columns.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

using rvp::ObjectColumn;

// What the dialog works on while it is open. The positions in both vectors are also the positions
// of the entries in the dialog's lists, so neither may be reordered once Show has filled the
// controls.
struct UpdateDialog {
    HWND control;
    const wchar_t* caption;
    std::vector<ObjectColumn> columns;
    std::vector<std::wstring> tables;
    bool changed = false;
};

// The member pointer chooses which flag preselects the entries, so one function fills both the
// update list and the key list. Entry i has to stay column i, because Store turns selected
// positions back into column numbers.
void FillList(HWND list, const std::vector<ObjectColumn>& columns, bool ObjectColumn::*selected)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(columns[i].dbName.c_str()));
        SendMessageW(list, LB_SETSEL, columns[i].*selected, static_cast<LPARAM>(i));
    }
}

// The AllowUpdates box is left out on purpose: disabled along with the rest, it could not be used
// to switch updating on again.
void EnableUpdating(HWND dialog, bool on)
{
    for (const int item :
         {rvp::item::UpdateTable, rvp::item::UpdateColumns, rvp::item::KeyColumns, rvp::item::WhereKey,
          rvp::item::WhereUpdatable, rvp::item::WhereModified, rvp::item::KeyDeleteInsert, rvp::item::KeyInPlace})
        EnableWindow(GetDlgItem(dialog, item), on);
}

void Show(HWND dialog, UpdateDialog& state)
{
    if (state.caption && *state.caption)
        SetWindowTextW(dialog, (std::wstring(state.caption) + L" - Update Properties").c_str());
    // The columns come first, since the choice of tables is derived from them.
    state.columns = rvp::ObjectColumns(state.control);
    for (const ObjectColumn& column : state.columns) {
        const std::wstring table = column.Table();
        // Names differing only in case count as one table: "orders" after "Orders" adds nothing,
        // and the first spelling is kept. Columns without a table are passed over.
        if (!table.empty() && std::ranges::none_of(state.tables, [&](const auto& t) { return EqualsNoCase(t, table); }))
            state.tables.push_back(table);
    }
    const HWND tables = GetDlgItem(dialog, rvp::item::UpdateTable);
    for (const std::wstring& table : state.tables)
        SendMessageW(tables, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(table.c_str()));
    const std::wstring current = rvp::DescribeText(state.control, L"ravelin.table.updatetable");
    // The start index -1 searches the whole list. When the object's table is not found the result
    // is negative, and the first entry is selected instead.
    const LRESULT at =
        SendMessageW(tables, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.c_str()));
    SendMessageW(tables, CB_SETCURSEL, at >= 0 ? static_cast<WPARAM>(at) : 0, 0);
    FillList(GetDlgItem(dialog, rvp::item::UpdateColumns), state.columns, &ObjectColumn::update);
    FillList(GetDlgItem(dialog, rvp::item::KeyColumns), state.columns, &ObjectColumn::key);

    const int where = _wtoi(rvp::DescribeText(state.control, L"ravelin.table.updatewhere").c_str());
    // The setting is an offset from the first button, so the three buttons need consecutive
    // numbers in this order. A value of 5 is clamped to 2 and checks the last one; an empty text
    // reads as 0 and checks the first.
    CheckRadioButton(dialog, rvp::item::WhereKey, rvp::item::WhereModified,
                     rvp::item::WhereKey + std::clamp(where, 0, 2));
    const bool inPlace = EqualsNoCase(rvp::DescribeText(state.control, L"ravelin.table.updatekeyinplace"), L"yes");
    CheckRadioButton(dialog, rvp::item::KeyDeleteInsert, rvp::item::KeyInPlace,
                     inPlace ? rvp::item::KeyInPlace : rvp::item::KeyDeleteInsert);
    // There is no separate switch in the object: an empty update table is what stands for "no
    // updates", and Store writes it that way.
    const bool updating = !current.empty();
    CheckDlgButton(dialog, rvp::item::AllowUpdates, updating ? BST_CHECKED : BST_UNCHECKED);
    EnableUpdating(dialog, updating);
}

std::wstring Flag(bool on)
{
    return on ? L"yes" : L"no";
}

// All settings in one statement, so that the object takes all of them or none.
bool Store(HWND dialog, UpdateDialog& state)
{
    std::wstring statement;
    const bool updating = IsDlgButtonChecked(dialog, rvp::item::AllowUpdates) == BST_CHECKED;
    const HWND tables = GetDlgItem(dialog, rvp::item::UpdateTable);
    const LRESULT chosen = SendMessageW(tables, CB_GETCURSEL, 0, 0);
    // Stays empty when updating is off or nothing is selected. The index is valid for the vector
    // because Show added the tables to the box in the vector's order.
    const std::wstring table = updating && chosen >= 0 && static_cast<size_t>(chosen) < state.tables.size()
                                   ? state.tables[static_cast<size_t>(chosen)]
                                   : L"";
    // A table name has no quotes in it; one that had them could not be a name of the object's columns either.
    if (table.find_first_of(L"\"'~") != std::wstring::npos)
        return false;
    statement += L"ravelin.table.updatetable=\"" + table + L"\"";
    if (updating) {
        int where = 0;
        // The reverse of Show: the distance of the checked button from the first is the stored
        // value, so the second button gives 1.
        for (int item = rvp::item::WhereKey; item <= rvp::item::WhereModified; ++item) {
            if (IsDlgButtonChecked(dialog, item) == BST_CHECKED)
                where = item - rvp::item::WhereKey;
        }
        statement += L" ravelin.table.updatewhere=" + std::to_wstring(where);
        statement += L" ravelin.table.updatekeyinplace="
                     + Flag(IsDlgButtonChecked(dialog, rvp::item::KeyInPlace) == BST_CHECKED);
    }
    const std::vector<int> updated = rvp::SelectedEntries(GetDlgItem(dialog, rvp::item::UpdateColumns));
    const std::vector<int> keys = rvp::SelectedEntries(GetDlgItem(dialog, rvp::item::KeyColumns));
    // Columns that are not selected are written too, with "no", so that flags set earlier are
    // cleared. With updating off this holds for all columns.
    for (size_t i = 0; i < state.columns.size(); ++i) {
        const bool update = updating && std::ranges::count(updated, static_cast<int>(i)) > 0;
        const bool key = updating && std::ranges::count(keys, static_cast<int>(i)) > 0;
        // List positions start at 0 and the object's column numbers at 1: entry 0, selected only
        // for update, becomes " #1.update=yes #1.key=no".
        const std::wstring id = L" #" + std::to_wstring(i + 1);
        statement += id + L".update=" + Flag(update) + id + L".key=" + Flag(key);
    }
    if (!rvp::ModifyOrTell(dialog, state.control, statement,
                           state.caption && *state.caption ? state.caption : L"Update Properties"))
        return false;
    // Reached only when the object has taken the statement, so a refused change does not report
    // the object as changed.
    state.changed = true;
    return true;
}

INT_PTR CALLBACK UpdateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = DialogState<UpdateDialog>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        shr_DlgCenter(dialog);
        Show(dialog, *state);
        return TRUE;
    }
    // Commands can arrive only usefully once WM_INITDIALOG has brought the state; before that
    // there is nothing to store into.
    if (message != WM_COMMAND || !state)
        return FALSE;
    switch (LOWORD(wParam)) {
    case rvp::item::AllowUpdates:
        EnableUpdating(dialog, IsDlgButtonChecked(dialog, rvp::item::AllowUpdates) == BST_CHECKED);
        return TRUE;
    default: return EndOnOkOrCancel(dialog, LOWORD(wParam), [&] { return Store(dialog, *state); });
    }
}

} // namespace

// Returns TRUE only when a changed statement was accepted, not merely because the dialog was
// shown. The caption's pointer is kept as it is, so it has to stay valid until the dialog closes.
BOOL rvp_UpdatePropertiesDialog(HWND control, const wchar_t* caption)
{
    if (!control || !IsWindow(control))
        return FALSE;
    UpdateDialog state{control, caption};
    // The state lives on this stack frame and the dialog gets its address, so the call must not
    // return before the dialog has ended.
    shr_DialogBoxParam(ThisModule(), rvp::dialog::UpdateProperties, GetParent(control), UpdateProc,
                       reinterpret_cast<LPARAM>(&state));
    return state.changed;
}

} // namespace kz
