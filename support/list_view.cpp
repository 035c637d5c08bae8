#include "support/list_view.h"

#include "support/window.h"

namespace kz {

void ListView::AddColumn(const std::wstring& title, int width) const
{
    const LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = width, .pszText = const_cast<wchar_t*>(title.c_str())};
    ListView_InsertColumn(m_window, SHRT_MAX, &column);
}

int ListView::AddRow(const std::wstring& text, int image, LPARAM data) const
{
    const LVITEMW item{.mask = LVIF_TEXT | LVIF_PARAM | (image < 0 ? 0u : LVIF_IMAGE),
                       .iItem = Count(),
                       .pszText = const_cast<wchar_t*>(text.c_str()),
                       .iImage = image,
                       .lParam = data};
    return ListView_InsertItem(m_window, &item);
}

void ListView::SetText(int row, int column, const std::wstring& text) const
{
    ListView_SetItemText(m_window, row, column, const_cast<wchar_t*>(text.c_str()));
}

std::wstring ListView::Text(int row, int column) const
{
    for (std::wstring text(MAX_PATH, 0);; text.resize(text.size() * 4)) {
        LVITEMW item{.iSubItem = column, .pszText = text.data(), .cchTextMax = static_cast<int>(text.size())};
        if (SendMessageW(m_window, LVM_GETITEMTEXTW, row, AsParam(&item)) < item.cchTextMax - 1)
            return item.pszText;
    }
}

LPARAM ListView::Data(int row) const
{
    LVITEMW item{.mask = LVIF_PARAM, .iItem = row};
    return ListView_GetItem(m_window, &item) ? item.lParam : 0;
}

std::vector<int> ListView::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = Selected(); row >= 0; row = ListView_GetNextItem(m_window, row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void ListView::Select(int row) const
{
    ListView_SetItemState(m_window, -1, 0, LVIS_SELECTED);
    if (row < 0 || row >= Count())
        return;
    ListView_SetItemState(m_window, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(m_window, row, FALSE);
}

} // namespace kz
