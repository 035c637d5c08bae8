/*
 * Edits a table value in a modal dialog that works on its own parsed copy of the rows. The list is
 * given only a row count and asks for each text as it paints, so m_rows is the one place where
 * cells live. Buttons, drags and typing change m_rows first. Select then brings the count, the
 * selection and the fields back in line with it, while typing redraws just the edited row. The
 * rows become text again only when the dialog ends with OK.
 */
#include "platform/devservices/mouse_tracking.h"
#include "platform/devservices/properties/resources.h"
#include "platform/devservices/properties/value_dialogs.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// Columns beyond the second are listed but get no field to edit them in.
constexpr int kFieldCount = 2;
constexpr int kNumberColumnWidth = 36;

// Lists the rows of a table, with a field below for each cell of the selected one.
class TableDialog : public KZDialog {
public:
    // The descriptor is kept by reference, so it has to outlive the dialog; the rows are a copy
    // that Cancel simply drops.
    TableDialog(HWND owner, const Descriptor& descriptor, const std::wstring& value)
        : KZDialog(nullptr, ThisModule(), dialog::PropertyTable),
          m_descriptor(descriptor),
          m_rows(ReadTable(descriptor, value))
    {
        SetOwner(owner);
    }

    const TableRows& Rows() const { return m_rows; }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_NOTIFY: OnNotify(*FromParam<NMHDR>(lParam)); return FALSE;
        default: return FALSE;
        }
    }

    void OnInit()
    {
        SetWindowTextW(Window(), m_descriptor.label.c_str());
        ListView_SetExtendedListViewStyle(Item(table_dialog::List), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // The number column is added even without row numbers, then with width 0, so that subitem
        // n shows cell n - 1 in either case.
        const int numberWidth = m_descriptor.rowNumbers ? kNumberColumnWidth : 0;
        // The scroll bar's width is set aside from the start. With a client width of 400, a bar of
        // 17 and a number column of 36, two columns get 347 / 2 = 173 each.
        const int room = ClientRect(Item(table_dialog::List)).right - GetSystemMetrics(SM_CXVSCROLL) - numberWidth;
        AddColumn(L"", numberWidth);
        for (const TableColumn& column : m_descriptor.columns)
            AddColumn(column.header, room / ColumnCount());

        for (int field = 0; field < kFieldCount; ++field) {
            const bool used = field < ColumnCount() && !m_descriptor.reorderOnly;
            ShowItem(table_dialog::FirstField + field, used);
            if (used)
                SetItemText(table_dialog::FirstLabel + field, m_descriptor.columns[field].header + L':');
        }
        ShowItem(table_dialog::Add, !m_descriptor.reorderOnly);
        ShowItem(table_dialog::Remove, !m_descriptor.reorderOnly);
        // In an empty table this selects nothing and leaves the fields and the row buttons
        // disabled.
        Select(0);
    }

    void OnCommand(int id, UINT notification)
    {
        const int row = Current();
        switch (id) {
        case IDOK:
        case IDCANCEL: EndDialog(Window(), id); break;
        case table_dialog::Up: MoveRow(row - 1); break;
        case table_dialog::Down: MoveRow(row + 1); break;
        case table_dialog::Add:
            // The new row goes below the current one and has an empty cell for each column.
            // Without a selection row is -1, which puts it at the top.
            m_rows.emplace(m_rows.begin() + row + 1, ColumnCount());
            Select(row + 1);
            FocusItem(table_dialog::FirstField);
            break;
        case table_dialog::Remove:
            // Needs a current row, which ShowCurrent ensures by disabling Remove when there is
            // none.
            m_rows.erase(m_rows.begin() + row);
            Select(row);
            // Removing the last remaining row disables the Remove button, which should not be left
            // holding the focus.
            FocusItem(table_dialog::List);
            break;
        default:
            // Filling the fields raises EN_CHANGE as well; m_filling keeps that from being stored
            // as if it were typed. The column follows from the control's id, so the ids of the
            // fields must be consecutive.
            if (notification == EN_CHANGE && !m_filling && row >= 0)
                StoreField(row, id - table_dialog::FirstField);
        }
    }

    void OnNotify(NMHDR& header)
    {
        if (header.code == LVN_ITEMCHANGED) {
            ShowCurrent();
        } else if (header.code == LVN_BEGINDRAG) {
            DragRow();
        } else if (header.code == LVN_GETDISPINFOW) {
            const LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
            // The list may still ask for a row that m_rows has already lost, before Select sets
            // the new count. For item 4, subitem 0 gives "5" and subitem 2 gives m_rows[4][1].
            if (item.mask & LVIF_TEXT && item.iItem < RowCount())
                CopyText(item.pszText, item.cchTextMax,
                         item.iSubItem ? m_rows[item.iItem][item.iSubItem - 1] : std::to_wstring(item.iItem + 1));
        }
    }

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return static_cast<int>(m_descriptor.columns.size()); }
    int Current() const
    {
        // Gives -1 when nothing is selected or no rows are left. The upper bound matters while the
        // list still counts a row that was just erased.
        return std::min(ListView_GetNextItem(Item(table_dialog::List), -1, LVNI_SELECTED), RowCount() - 1);
    }

    void AddColumn(std::wstring header, int width) const
    {
        // The header is taken by value because pszText needs a writable buffer.
        const LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = width, .pszText = header.data()};
        // This index is never below the number of columns present, so each column is appended.
        ListView_InsertColumn(Item(table_dialog::List), ColumnCount(), &column);
    }

    void Select(int row)
    {
        // The count comes first, since a row must exist in the list before it can be selected.
        ListView_SetItemCount(Item(table_dialog::List), RowCount());
        if (row = std::min(row, RowCount() - 1); row >= 0) {
            ListView_SetItemState(Item(table_dialog::List), row, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(Item(table_dialog::List), row, FALSE);
        }
        // After a move the count is unchanged but the texts are not, so the whole list is
        // repainted.
        InvalidateRect(Item(table_dialog::List), nullptr, TRUE);
        // The selected index may be the same as before, and then the list reports no change.
        // Removing row 2 of 5 leaves row 2 selected, but it now holds the former row 3.
        ShowCurrent();
    }

    void ShowCurrent()
    {
        const ScopedValue filling(m_filling, true);
        const int row = Current();
        for (int field = 0; field < std::min(kFieldCount, ColumnCount()); ++field) {
            SetItemText(table_dialog::FirstField + field, row < 0 ? L"" : m_rows[row][field]);
            EnableItem(table_dialog::FirstField + field, row >= 0);
        }
        for (const int button : {table_dialog::Remove, table_dialog::Up, table_dialog::Down})
            EnableItem(button, row >= 0);
    }

    // A character that the value cannot hold is dropped as it is typed.
    void StoreField(int row, int column)
    {
        // The text goes into the row first and is then filtered in place through this reference.
        std::wstring& cell = m_rows[row][column] = ItemText(table_dialog::FirstField + column);
        const bool number = m_descriptor.columns[column].style == RowStyle::Number;
        const auto unfit = [&](wchar_t character) {
            return number ? !iswdigit(character) && character != L'-' : m_descriptor.pipeTable && character == L'|';
        };
        // In a number column "1a2" becomes "12". The field is then rewritten from the cell, which
        // moves the caret, so it is put back at the end.
        if (std::erase_if(cell, unfit)) {
            MessageBeep(MB_OK);
            ShowCurrent();
            SendItem(table_dialog::FirstField + column, EM_SETSEL, cell.size(), cell.size());
        }
        ListView_RedrawItems(Item(table_dialog::List), row, row);
    }

    void MoveRow(int to)
    {
        // Up on the first row, Down on the last one and a drag outside the rows all arrive here as
        // targets out of range and do nothing.
        const int from = Current();
        if (from < 0 || to < 0 || to >= RowCount() || to == from)
            return;
        auto row = std::move(m_rows[from]);
        // The target is the index the row has afterwards, so it needs no adjustment for the erased
        // place. Moving A in A B C D from 0 to 2 leaves B C D, then B C A D.
        m_rows.erase(m_rows.begin() + from);
        m_rows.insert(m_rows.begin() + to, std::move(row));
        Select(to);
    }

    void DragRow()
    {
        // Each call moves the selected row to the row under the pointer and selects it there, so
        // the next call carries on from the new place. A point that hits no row gives -1, which
        // MoveRow ignores.
        TrackMouse(Window(), [this](POINT point, DWORD) {
            LVHITTESTINFO hit{.pt = point};
            ScreenToClient(Item(table_dialog::List), &hit.pt);
            MoveRow(ListView_HitTest(Item(table_dialog::List), &hit));
        });
    }

    const Descriptor& m_descriptor;
    TableRows m_rows;
    bool m_filling = false;
};

} // namespace

std::optional<std::wstring> EditTable(HWND owner, const Descriptor& descriptor, const std::wstring& value)
{
    TableDialog dialog(owner, descriptor, value);
    return dialog.DoModal() == IDOK ? std::optional(WriteTable(descriptor, dialog.Rows())) : std::nullopt;
}

} // namespace kz
