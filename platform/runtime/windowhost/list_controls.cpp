#include "platform/runtime/windowhost/list_controls.h"

#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kItemMargin = 2;
constexpr int kSmallPicture = 16;
constexpr int kLargePicture = 32;
constexpr int kMaxItemText = 1024;

SIZE PictureSize(const ControlRecord& record)
{
    int width = 0;
    int height = 0;
    if (record.resources->pictures)
        ImageList_GetIconSize(record.resources->pictures.get(), &width, &height);
    return {width, height};
}

SIZE TextExtent(const ControlRecord& record, HDC dc, std::wstring_view sample)
{
    const SelectedObject font(dc, record.resources->font.get());
    SIZE extent{};
    GetTextExtentPoint32W(dc, sample.data(), static_cast<int>(sample.size()), &extent);
    return extent;
}

void FitItemHeight(const ControlRecord& record)
{
    const int height =
        std::max(TextExtent(record, WindowDC(record.window), L"Ag").cy, PictureSize(record).cy) + kItemMargin;
    if (IsListBox(record.kind)) {
        SendMessageW(record.window, LB_SETITEMHEIGHT, 0, height);
        return;
    }
    SendMessageW(record.window, CB_SETITEMHEIGHT, 0, height);
    SendMessageW(record.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void FitHorizontalExtent(const ControlRecord& record)
{
    const WindowDC dc(record.window);
    LONG widest = 0;
    for (const ControlText& item : record.Block<ListBlock>().items)
        widest = std::max(widest, TextExtent(record, dc, item.c_str()).cx);
    SendMessageW(record.window, IsListBox(record.kind) ? LB_SETHORIZONTALEXTENT : CB_SETHORIZONTALEXTENT,
                 widest + PictureSize(record).cx + 2 * kItemMargin, 0);
}

// The window is given the new list before the old one goes.
void SetImages(const ControlRecord& record, UINT message, int which, UniqueImageList& kept, const PictureList& list,
               int defaultSize)
{
    UniqueImageList images = LoadImageList(record.resources->host->session, list, defaultSize);
    if (images || kept)
        SendMessageW(record.window, message, which, AsParam(images.get()));
    kept = std::move(images);
}

int SortedPlace(const ItemList& items, const wchar_t* itemText, SortType order)
{
    int low = 0;
    int high = items.Count();
    while (low < high && order != SortType::Unsorted) {
        const int middle = (low + high) / 2;
        const int comparison = lstrcmpiW(items.Text(middle).c_str(), itemText);
        if (order == SortType::Ascending ? comparison <= 0 : comparison >= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return high;
}

} // namespace

LRESULT ItemList::Send(UINT toList, UINT toCombo, WPARAM wParam, LPARAM lParam) const
{
    return SendMessageW(m_record.window, IsDropDown(m_record.kind) ? toCombo : toList, wParam, lParam);
}

bool ItemList::SelectsSeveral() const
{
    return IsListBox(m_record.kind) && (m_record.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}

int ItemList::Count() const
{
    return IsListView() ? ListView_GetItemCount(m_record.window) : static_cast<int>(Send(LB_GETCOUNT, CB_GETCOUNT));
}

std::wstring ItemList::Text(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    if (!IsListView())
        return IsDropDown(m_record.kind) ? ComboBoxText(m_record.window, index) : ListBoxText(m_record.window, index);
    wchar_t buffer[kMaxItemText] = L"";
    ListView_GetItemText(m_record.window, index, 0, buffer, kMaxItemText);
    return buffer;
}

int ItemList::PictureIndex(int index) const
{
    if (!IsListView())
        return static_cast<int>(Send(LB_GETITEMDATA, CB_GETITEMDATA, index));
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    ListView_GetItem(m_record.window, &item);
    return std::max(item.iImage + 1, 0);
}

int ItemList::Insert(int index, const wchar_t* itemText, int pictureIndex) const
{
    if (IsListView()) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = index < 0 ? SortedPlace(*this, itemText, m_record.Block<ListBlock>().sortType) : index;
        item.pszText = const_cast<wchar_t*>(itemText);
        item.iImage = pictureIndex > 0 ? pictureIndex - 1 : I_IMAGENONE;
        return ListView_InsertItem(m_record.window, &item);
    }
    const LRESULT place = index < 0
                              ? Send(LB_ADDSTRING, CB_ADDSTRING, 0, AsParam(itemText))
                              : Send(LB_INSERTSTRING, CB_INSERTSTRING, std::min(index, Count()), AsParam(itemText));
    if (place >= 0 && pictureIndex != 0)
        Send(LB_SETITEMDATA, CB_SETITEMDATA, place, pictureIndex);
    return std::max(static_cast<int>(place), -1);
}

void ItemList::Delete(int index) const
{
    Send(IsListView() ? LVM_DELETEITEM : LB_DELETESTRING, CB_DELETESTRING, index);
}

void ItemList::Clear() const
{
    Send(IsListView() ? LVM_DELETEALLITEMS : LB_RESETCONTENT, CB_RESETCONTENT);
}

int ItemList::Selected() const
{
    if (IsListView())
        return ListView_GetNextItem(m_record.window, -1, LVNI_SELECTED);
    if (!SelectsSeveral())
        return static_cast<int>(Send(LB_GETCURSEL, CB_GETCURSEL));
    int first = -1;
    SendMessageW(m_record.window, LB_GETSELITEMS, 1, AsParam(&first));
    return first;
}

bool ItemList::IsSelected(int index) const
{
    if (IsListView())
        return ListView_GetItemState(m_record.window, index, LVIS_SELECTED) != 0;
    return SelectsSeveral() ? SendMessageW(m_record.window, LB_GETSEL, index, 0) > 0
                            : index >= 0 && Selected() == index;
}

void ItemList::Select(int index) const
{
    if (IsListView()) {
        ListView_SetItemState(m_record.window, index, index < 0 ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    } else if (SelectsSeveral()) {
        SendMessageW(m_record.window, LB_SETSEL, index >= 0, index);
    } else {
        Send(LB_SETCURSEL, CB_SETCURSEL, index);
    }
}

void RefreshList(ControlRecord& record)
{
    if (!record.window)
        return;
    const auto& block = record.Block<ListBlock>();
    record.resources->pictures = LoadImageList(record.resources->host->session, block.pictures, kSmallPicture);
    if (IsDropDown(record.kind)) {
        SendMessageW(record.window, CB_LIMITTEXT, std::max(block.limit, 0), 0);
    } else {
        const std::vector<int> stops = TabStopsInDialogUnits(block.tabStops);
        SendMessageW(record.window, LB_SETTABSTOPS, stops.size(), AsParam(stops.data()));
    }
    UpdateListLook(record);
    vm_ControlFillList(&record);
}

void RefreshListView(ControlRecord& record)
{
    if (!record.window)
        return;
    const auto& block = record.Block<ListBlock>();
    ControlResources& resources = *record.resources;
    SetImages(record, LVM_SETIMAGELIST, LVSIL_NORMAL, resources.pictures, block.pictures, kLargePicture);
    SetImages(record, LVM_SETIMAGELIST, LVSIL_SMALL, resources.smallPictures, block.smallPictures, kSmallPicture);
    SetImages(record, LVM_SETIMAGELIST, LVSIL_STATE, resources.statePictures, block.statePictures, kSmallPicture);
    ListView_SetExtendedListViewStyle(record.window, block.listViewExStyle);

    // The report view shows nothing without a column.
    if (LVCOLUMNW column{};
        (record.style & LVS_TYPEMASK) == LVS_REPORT && !ListView_GetColumn(record.window, 0, &column)) {
        column.mask = LVCF_WIDTH;
        column.cx = Width(ClientRect(record.window)) - GetSystemMetrics(SM_CXVSCROLL);
        ListView_InsertColumn(record.window, 0, &column);
    }
    vm_ControlFillList(&record);
}

void RefreshTreeView(ControlRecord& record)
{
    const auto& block = record.Block<ListBlock>();
    ControlResources& resources = *record.resources;
    SetImages(record, TVM_SETIMAGELIST, TVSIL_NORMAL, resources.pictures, block.pictures, kSmallPicture);
    SetImages(record, TVM_SETIMAGELIST, TVSIL_STATE, resources.statePictures, block.statePictures, kSmallPicture);
    if (block.indent > 0)
        TreeView_SetIndent(record.window, vm_PixelsToUnits(block.indent, UnitConversion::XToPixels));
}

void ShowDropDownText(const ControlRecord& record)
{
    const auto item =
        SendMessageW(record.window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), AsParam(record.text.c_str()));
    ItemList(record).Select(static_cast<int>(item));
    if (item == CB_ERR)
        SetWindowTextW(record.window, record.text.c_str());
}

void UpdateListLook(const ControlRecord& record)
{
    const HWND window = record.window;
    switch (record.kind) {
    case systype::PictureListBox:
    case systype::DropDownPictureListBox: FitItemHeight(record); break;
    case systype::ListView:
        ListView_SetBkColor(window, vm_ColorToRGB(record.backColor));
        ListView_SetTextBkColor(window,
                                color::IsTransparent(record.backColor) ? CLR_NONE : vm_ColorToRGB(record.backColor));
        ListView_SetTextColor(window, vm_ColorToRGB(record.textColor));
        break;
    case systype::TreeView:
        TreeView_SetBkColor(window, vm_ColorToRGB(record.backColor));
        TreeView_SetTextColor(window, vm_ColorToRGB(record.textColor));
        break;
    }
}

void DrawListItem(const ControlRecord& record, const DRAWITEMSTRUCT& item)
{
    const bool selected = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_DISABLED;
    FillRect(item.hDC, &item.rcItem, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : BackgroundBrush(record));

    const ItemList items(record);
    const SIZE picture = PictureSize(record);
    RECT area = item.rcItem;
    area.left += kItemMargin;
    if (const int index = static_cast<int>(item.itemID); index >= 0) {
        if (record.resources->pictures && items.PictureIndex(index) > 0) {
            ImageList_Draw(record.resources->pictures.get(), items.PictureIndex(index) - 1, item.hDC, area.left,
                           area.top + (Height(area) - picture.cy) / 2, ILD_TRANSPARENT);
        }
        area.left += picture.cx + kItemMargin;
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, disabled   ? GetSysColor(COLOR_GRAYTEXT)
                               : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                          : vm_ColorToRGB(record.textColor));
        DrawTextW(item.hDC, items.Text(index).c_str(), -1, &area,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    }
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

} // namespace kz::vm

namespace kz {

void vm_ControlFillList(ControlRecord* record)
{
    const HWND window = record->window;
    if (!window)
        return;
    const auto& block = record->Block<ListBlock>();
    const RedrawLock lock(window);
    const vm::ItemList items(*record);
    items.Clear();
    for (size_t index = 0; index < block.items.size(); ++index)
        items.Insert(-1, block.items[index].c_str(), index < block.itemPictures.size() ? block.itemPictures[index] : 0);

    if (record->kind != systype::ListView && (record->style & WS_HSCROLL))
        vm::FitHorizontalExtent(*record);
    if (vm::IsDropDown(record->kind))
        vm::ShowDropDownText(*record);
}

} // namespace kz
