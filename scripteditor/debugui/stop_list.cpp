/*
 * Keeps the rows of a list control in step with stop records. Each row stores the address of its
 * record, and that address is how a row is found again and how a row leads back to its stop. A
 * record must therefore stay where it is while it has a row. Changes to the rows end by fitting
 * the column to the text.
 */
#include "scripteditor/debugui/stop_list.h"

#include "scripteditor/debugui/live_stops.h"
#include "support/window.h"

namespace kz {

void StopList::Prepare(HIMAGELIST marks) const
{
    const LVCOLUMNW column{};
    ListView_InsertColumn(m_list, 0, &column);
    ListView_SetImageList(m_list, marks, LVSIL_SMALL);
}

void StopList::Show(RuntimeSession* session, std::span<PD_StopRecord* const> stops) const
{
    const int count = static_cast<int>(stops.size());
    // Surplus rows go from the end, so the remaining indexes hold: with 5 rows and 3 stops, rows 4
    // and 3 are deleted. The loop below rewrites the others and appends what is missing.
    for (int rows = ListView_GetItemCount(m_list); rows > count;)
        ListView_DeleteItem(m_list, --rows);
    for (int row = 0; row < count; ++row)
        Put(session, *stops[row], row, row >= ListView_GetItemCount(m_list));
    FitColumn();
}

void StopList::ShowStop(RuntimeSession* session, const PD_StopRecord& stop, bool add) const
{
    const int row = RowOf(stop);
    if (row == kNone && !add)
        return;
    // A new stop's row is the current count, which is one past the last row.
    Put(session, stop, row == kNone ? ListView_GetItemCount(m_list) : row, row == kNone);
    FitColumn();
}

void StopList::RemoveStop(const PD_StopRecord& stop) const
{
    if (const int row = RowOf(stop); row != kNone) {
        ListView_DeleteItem(m_list, row);
        FitColumn();
    }
}

PD_StopRecord* StopList::StopAt(int row) const
{
    LVITEMW item{.mask = LVIF_PARAM, .iItem = row};
    // Null for kNone and for a row that the control doesn't have.
    return row != kNone && ListView_GetItem(m_list, &item) ? FromParam<PD_StopRecord>(item.lParam) : nullptr;
}

int StopList::RowOf(const PD_StopRecord& stop) const
{
    LVFINDINFOW find{.flags = LVFI_PARAM, .lParam = AsParam(&stop)};
    return ListView_FindItem(m_list, kNone, &find);
}

// Inserting and updating take the same item, so just the message differs.
void StopList::Put(RuntimeSession* session, const PD_StopRecord& stop, int row, bool insert) const
{
    std::wstring text = DescribeStop(session, stop);
    const LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM,
                       .iItem = row,
                       .pszText = text.data(),
                       .iImage = static_cast<int>(ImageOf(stop)),
                       .lParam = AsParam(&stop)};
    SendMessageW(m_list, insert ? LVM_INSERTITEMW : LVM_SETITEMW, 0, AsParam(&item));
}

void StopList::FitColumn() const
{
    constexpr int kRoomForImage = 24;
    int widest = 0;
    wchar_t text[1024];
    for (int row = 0, rows = ListView_GetItemCount(m_list); row < rows; ++row) {
        ListView_GetItemText(m_list, row, 0, text, static_cast<int>(std::size(text)));
        widest = std::max(widest, ListView_GetStringWidth(m_list, text));
    }
    // The measured text width leaves out the image, so room for it is added; an empty list gets 24
    // pixels.
    ListView_SetColumnWidth(m_list, 0, widest + kRoomForImage);
}

void StopList::Select(int row) const
{
    ListView_SetItemState(m_list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(m_list, row, FALSE);
}

int StopList::RowOfClickedImage(const NMHDR& click) const
{
    LVHITTESTINFO hit{reinterpret_cast<const NMITEMACTIVATE&>(click).ptAction};
    const int row = ListView_HitTest(m_list, &hit);
    // A click on the text hits a row too, but only the icon counts.
    return hit.flags & LVHT_ONITEMICON ? row : kNone;
}

} // namespace kz
