/*
 * Wraps a two-column report list and tells the user's selection changes from the program's own.
 * Create comes first, since the other methods work on the window it makes; Append then adds rows
 * at the end. Clear and Select raise m_updating while they run, and BeginsSelectionChange ignores
 * what the list reports meanwhile. A change by the user sets m_userIsSelecting, which stays set
 * until EndSelectionChange.
 */
#include "painters/framework/object_list_control.h"

#include "kz/painters/events.h"
#include "kz/shared/list_controls.h"
#include "painters/framework/framework_resources.h"
#include "painters/scriptviews/script_selection.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

namespace {
constexpr int kColumnWidth = 150;

int CALLBACK AlwaysGreater(LPARAM, LPARAM, LPARAM)
{
    // The items are not looked at, so the resulting order depends on the sequence in which the
    // control makes its comparisons.
    return 1;
}
} // namespace

void ObjectListControl::Create(HWND parent, IKZ_ServiceTable* services)
{
    m_pictures = FindService<IKZ_PictureService>(services);
    m_dragDrop = FindService<IDragDropService>(services);
    m_list = CreateWindowExW(0, kSharedListClass, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT | LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, parent, nullptr, ThisModule(), nullptr);
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_DOUBLEBUFFER);
    for (int index = 0; const TextId title : {text::ControlColumn, text::AncestorColumn}) {
        std::wstring caption = LoadText(title);
        const LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = kColumnWidth, .pszText = caption.data()};
        ListView_InsertColumn(m_list, index++, &column);
    }
    HIMAGELIST images = nullptr;
    if (const auto service = FindService<IKZ_ImageListService>(services))
        service->GetSmallImageList(&images);
    ListView_SetImageList(m_list, images, LVSIL_SMALL);
}

void ObjectListControl::FillParent() const
{
    MoveTo(m_list, ClientRect(GetParent(m_list)));
}

void ObjectListControl::Clear()
{
    const ScopedValue updating(m_updating, true);
    ListView_DeleteAllItems(m_list);
}

void ObjectListControl::Release()
{
    Clear();
    // A list view created without LVS_SHAREIMAGELISTS destroys its image list along with itself,
    // so the list is detached first.
    ListView_SetImageList(m_list, nullptr, LVSIL_SMALL);
}

void ObjectListControl::Append(std::wstring name, std::wstring ancestor, UINT picture, LPARAM data)
{
    // An index beyond the last row makes the control append. The real index is what the insertion
    // returns, and the second column needs it. Without a picture service iImage stays 0, the first
    // picture.
    LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, .iItem = INT_MAX, .pszText = name.data(), .lParam = data};
    if (m_pictures)
        m_pictures->GetImageIndex(picture, &item.iImage);
    const int row = ListView_InsertItem(m_list, &item);
    ListView_SetItemText(m_list, row, 1, ancestor.data());
}

LPARAM ObjectListControl::DataOf(size_t row) const
{
    LVITEMW item{.mask = LVIF_PARAM, .iItem = static_cast<int>(row)};
    return ListView_GetItem(m_list, &item) ? item.lParam : 0;
}

void ObjectListControl::SortAsTheListDoes() const
{
    ListView_SortItems(m_list, AlwaysGreater, 0);
}

std::vector<size_t> ObjectListControl::SelectedRows() const
{
    // The search begins after the given row, so -1 includes row 0. With rows 1 and 3 selected it
    // goes -1, 1, 3 and ends at -1.
    std::vector<size_t> rows;
    for (int row = -1; (row = ListView_GetNextItem(m_list, row, LVNI_SELECTED)) >= 0;)
        rows.push_back(row);
    return rows;
}

void ObjectListControl::Select(const std::vector<bool>& selected)
{
    constexpr UINT kMarks = LVIS_SELECTED | LVIS_FOCUSED;
    const ScopedValue updating(m_updating, true);
    for (int row = 0; row < std::ssize(selected); ++row) {
        // Selection and focus are set or removed together. For rows {on, off} and a wanted {off,
        // on}, row 0 loses both and row 1 gains both. Rows beyond the end of the vector are not
        // touched.
        if (selected[row] != (ListView_GetItemState(m_list, row, LVIS_SELECTED) != 0))
            ListView_SetItemState(m_list, row, selected[row] ? kMarks : 0, kMarks);
    }
    if (const int focused = ListView_GetNextItem(m_list, -1, LVNI_FOCUSED); focused >= 0)
        ListView_EnsureVisible(m_list, focused, FALSE);
}

bool ObjectListControl::BeginsSelectionChange(const NMHDR& notification)
{
    if (notification.code != LVN_ITEMCHANGED || m_updating)
        return false;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(notification);
    // The exclusive or keeps the bits that differ: from focused to focused and selected leaves
    // LVIS_SELECTED, while a mere move of the focus leaves only LVIS_FOCUSED. The exchange comes
    // last so that such a move does not start a run.
    return (change.uNewState ^ change.uOldState) & LVIS_SELECTED && !std::exchange(m_userIsSelecting, true);
}

// From the keyboard the menu opens at the focused row.
POINT ObjectListControl::MenuPoint(LPARAM lParam) const
{
    POINT point = PointFrom(lParam);
    if (point.x == -1 && point.y == -1) {
        ListView_GetItemPosition(m_list, ListView_GetNextItem(m_list, -1, LVNI_FOCUSED), &point);
        ClientToScreen(m_list, &point);
    }
    return point;
}

void ObjectListControl::DragScripts(ClassHandle object) const
{
    ScriptSelection request;
    request.object = object;
    request.viewCode = view_code::Script;
    request.scriptKind = ScriptKind::Window;
    m_dragDrop->BeginDrag(kDragScript, &request, nullptr, DROPEFFECT_LINK, nullptr);
}

} // namespace kz
