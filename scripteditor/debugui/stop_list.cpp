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
    constexpr int kRoomForImage = 24;
    const int count = static_cast<int>(stops.size());
    for (int rows = ListView_GetItemCount(m_list); rows > count;)
        ListView_DeleteItem(m_list, --rows);
    int widest = 0;
    for (int row = 0; row < count; ++row) {
        std::wstring text = DescribeStop(session, *stops[row]);
        const LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE,
                           .iItem = row,
                           .pszText = text.data(),
                           .iImage = static_cast<int>(ImageOf(*stops[row]))};
        SendMessageW(m_list, row < ListView_GetItemCount(m_list) ? LVM_SETITEMW : LVM_INSERTITEMW, 0, AsParam(&item));
        widest = std::max(widest, ListView_GetStringWidth(m_list, text.c_str()));
    }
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
    return hit.flags & LVHT_ONITEMICON ? row : kNone;
}

} // namespace kz
