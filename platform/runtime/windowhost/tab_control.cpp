#include "platform/runtime/windowhost/tab_control.h"

#include <ranges>

#include "platform/runtime/windowhost/container_window.h"
#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_painting.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kPictureSize = 16;
constexpr int kItemPadding = 6;
constexpr int kSelectedGrowth = 2;
constexpr DWORD kLayoutStyles =
    TCS_FIXEDWIDTH | TCS_MULTILINE | TCS_RAGGEDRIGHT | TCS_FOCUSONBUTTONDOWN | TCS_FORCELABELLEFT;

// The common control's style for each entry of tab_style::kPositions. A pair of sides starts on the first of them.
constexpr DWORD kSideways = TCS_VERTICAL | TCS_MULTILINE;
constexpr DWORD kSideStyles[] = {0, TCS_BOTTOM, kSideways,  kSideways | TCS_RIGHT,
                                 0, kSideways,  TCS_BOTTOM, kSideways | TCS_RIGHT};

bool HasTabStyle(const ControlRecord& tab, DWORD bits)
{
    return (tab.Block<TabBlock>().tabStyle & bits) != 0;
}

bool IsVertical(HWND tab)
{
    return GetWindowLongW(tab, GWL_STYLE) & TCS_VERTICAL;
}

bool ShowsPicture(const ControlRecord& tab, const ControlRecord& page)
{
    return page.HasPicture() && !HasTabStyle(tab, tab_style::HidePicture);
}

int ItemOfPage(HWND tab, const ControlRecord& page)
{
    for (int item = 0, count = TabCtrl_GetItemCount(tab); item < count; ++item) {
        if (PageOfItem(tab, item) == &page)
            return item;
    }
    return -1;
}

// The item's text and image only make the common control leave room; the painting goes by the page.
TCITEMW DescribeItem(const ControlRecord& tab, const ControlRecord& page)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = const_cast<wchar_t*>(HasTabStyle(tab, tab_style::HideText) ? L"" : page.text.c_str());
    item.iImage = ShowsPicture(tab, page) ? 0 : -1;
    item.lParam = AsParam(page.window);
    if (item.iImage == 0 && !tab.resources->pictures) {
        tab.resources->pictures.reset(ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR, 1, 0));
        ImageList_SetImageCount(tab.resources->pictures.get(), 1);
    }
    if (TabCtrl_GetImageList(tab.window) != tab.resources->pictures.get())
        TabCtrl_SetImageList(tab.window, tab.resources->pictures.get());
    return item;
}

void UpdateItem(const ControlRecord& tab, int index)
{
    if (const ControlRecord* page = PageOfItem(tab.window, index)) {
        const TCITEMW item = DescribeItem(tab, *page);
        TabCtrl_SetItem(tab.window, index, &item);
    }
}

// Makes every item as large as the longest text needs, for a fixed width or for texts that run across the row.
void FitItemSize(const ControlRecord& tab)
{
    const WindowDC dc(tab.window);
    const SelectedObject font(dc, tab.resources->secondFont.get());
    SIZE size{kPictureSize, kPictureSize};
    for (int index = 0; const ControlRecord* page = PageOfItem(tab.window, index); ++index) {
        RECT extent{};
        DrawTextW(dc, DescribeItem(tab, *page).pszText, -1, &extent, DT_CALCRECT);
        size.cx = std::max(size.cx, extent.right + (ShowsPicture(tab, *page) ? kPictureSize + kItemPadding : 0));
        size.cy = std::max(size.cy, extent.bottom);
    }
    size = {size.cx + 2 * kItemPadding, size.cy + kItemPadding};
    if (HasTabStyle(tab, tab_style::PerpendicularText))
        std::swap(size.cx, size.cy);
    TabCtrl_SetItemSize(tab.window, size.cx, size.cy);
}

void SetTabStyle(const ControlRecord& tab, DWORD combined)
{
    const auto position =
        std::ranges::find(tab_style::kPositions, combined & tab_style::PositionMask) - tab_style::kPositions;
    DWORD style = (GetWindowLongW(tab.window, GWL_STYLE) & ~0xFFFF) | (combined & kLayoutStyles)
                  | kSideStyles[position % std::size(kSideStyles)];
    if (combined & tab_style::PerpendicularText)
        style |= TCS_FIXEDWIDTH;
    SetWindowLongW(tab.window, GWL_STYLE, style);
    TabCtrl_SetPadding(tab.window, combined & tab_style::BoldSelectedText ? 2 * kItemPadding : kItemPadding + 2, 3);
    for (int index = 0, count = TabCtrl_GetItemCount(tab.window); index < count; ++index)
        UpdateItem(tab, index);
    vm_TabRelayout(tab.window);
}

void PaintLabel(const ControlRecord& tab, const ControlRecord& page, HDC dc, RECT area)
{
    InflateRect(&area, -kItemPadding, 0);
    if (ShowsPicture(tab, page)) {
        const bool onRight = HasTabStyle(tab, tab_style::PictureOnRight);
        const int left = onRight ? area.right - kPictureSize : area.left;
        const int top = area.top + (Height(area) - kPictureSize) / 2;
        page.resources->picture.Draw(dc, {left, top, left + kPictureSize, top + kPictureSize});
        (onRight ? area.right : area.left) += (onRight ? -1 : 1) * (kPictureSize + kItemPadding / 2);
    }
    if (HasTabStyle(tab, tab_style::HideText))
        return;
    const Alignment alignment = tab.style & TCS_FORCELABELLEFT            ? Alignment::Left
                                : HasTabStyle(tab, tab_style::AlignRight) ? Alignment::Right
                                                                          : Alignment::Center;
    SetTextColor(dc, page.style & WS_DISABLED ? GetSysColor(COLOR_GRAYTEXT)
                                              : vm_ColorToRGB(page.Block<UserObjectBlock>().tabTextColor));
    DrawTextW(dc, page.text.c_str(), -1, &area, TextFormatOf(alignment) | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

// The label is painted as if it ran across, into a device context that is turned to read upwards.
void PaintTurnedLabel(const ControlRecord& tab, const ControlRecord& page, HDC dc, const RECT& area)
{
    const XFORM turn{0, -1, 1, 0, static_cast<FLOAT>(area.left), static_cast<FLOAT>(area.bottom)};
    const int mode = SetGraphicsMode(dc, GM_ADVANCED);
    SetWorldTransform(dc, &turn);
    PaintLabel(tab, page, dc, {0, 0, Height(area), Width(area)});
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc, mode);
}

void PaintItem(const ControlRecord& tab, HDC dc, int index, bool selected)
{
    const ControlRecord* page = PageOfItem(tab.window, index);
    RECT area{};
    if (!page || !TabCtrl_GetItemRect(tab.window, index, &area))
        return;
    RECT face = area;
    if (selected)
        InflateRect(&face, kSelectedGrowth, kSelectedGrowth);
    const bool farSide = GetWindowLongW(tab.window, GWL_STYLE) & TCS_BOTTOM;
    const UINT openSide = IsVertical(tab.window) ? (farSide ? BF_LEFT : BF_RIGHT) : (farSide ? BF_TOP : BF_BOTTOM);
    SetDCBrushColor(dc, vm_ColorToRGB(page->Block<UserObjectBlock>().tabBackColor));
    FillRect(dc, &face, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    DrawEdge(dc, &face, EDGE_RAISED, (BF_RECT & ~openSide) | BF_SOFT);

    const bool bold = selected && HasTabStyle(tab, tab_style::BoldSelectedText);
    const SelectedObject font(dc, (bold ? tab.resources->secondFont : tab.resources->font).get());
    const bool turned = IsVertical(tab.window) != HasTabStyle(tab, tab_style::PerpendicularText);
    (turned ? PaintTurnedLabel(tab, *page, dc, area) : PaintLabel(tab, *page, dc, area));
    if (selected && GetFocus() == tab.window) {
        InflateRect(&area, -kSelectedGrowth, -kSelectedGrowth);
        DrawFocusRect(dc, &area);
    }
}

// The client area less the rows of items.
RECT BodyRect(HWND tab)
{
    RECT body = ClientRect(tab);
    const bool farSide = GetWindowLongW(tab, GWL_STYLE) & TCS_BOTTOM;
    for (RECT item{}; const int index : std::views::iota(0, TabCtrl_GetItemCount(tab))) {
        TabCtrl_GetItemRect(tab, index, &item);
        if (IsVertical(tab))
            farSide ? body.right = std::min(body.right, item.left) : body.left = std::max(body.left, item.right);
        else
            farSide ? body.bottom = std::min(body.bottom, item.top) : body.top = std::max(body.top, item.bottom);
    }
    return body;
}

void Paint(const ControlRecord& tab, HDC dc)
{
    const RECT client = ClientRect(tab.window);
    FillRect(dc, &client, BackgroundBrush(tab));
    SendMessageW(GetParent(tab.window), msg::PaintBackground, AsParam(dc), AsParam(tab.window));
    RECT body = BodyRect(tab.window);
    if (!color::IsTransparent(tab.backColor))
        FillRect(dc, &body, BackgroundBrush(tab));
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT | BF_SOFT);

    SetBkMode(dc, TRANSPARENT);
    const int selected = TabCtrl_GetCurSel(tab.window);
    for (int index = 0, count = TabCtrl_GetItemCount(tab.window); index < count; ++index) {
        if (index != selected)
            PaintItem(tab, dc, index, false);
    }
    PaintItem(tab, dc, selected, true);
}

// The tip follows the item under the pointer.
void UpdateGlintTip(ControlRecord& tab, POINT point)
{
    TCHITTESTINFO hit{point, 0};
    const int item = TabCtrl_HitTest(tab.window, &hit);
    if (!HasTabStyle(tab, tab_style::GlintTips) || std::exchange(tab.resources->tipItem, item) == item)
        return;
    const ControlRecord* page = PageOfItem(tab.window, item);
    SetGlintTip(tab, page ? page->Block<UserObjectBlock>().glintTipText : ControlText());
}

} // namespace

bool IsTabControl(HWND window)
{
    const ControlRecord* record = RecordOf(window);
    return record && record->kind == systype::Tab;
}

ControlRecord* PageOfItem(HWND tab, int item)
{
    TCITEMW description{};
    description.mask = TCIF_PARAM;
    const bool exists = item >= 0 && item < TabCtrl_GetItemCount(tab) && TabCtrl_GetItem(tab, item, &description);
    return exists ? RecordOf(FromParam<HWND__>(description.lParam)) : nullptr;
}

void RefreshTab(ControlRecord& tab)
{
    LOGFONTW selectedFont = tab.font;
    if (HasTabStyle(tab, tab_style::BoldSelectedText))
        selectedFont.lfWeight = FW_BOLD;
    tab.resources->secondFont = FontFor(selectedFont);
    if (tab.window)
        SetTabStyle(tab, LOWORD(tab.style) | tab.Block<TabBlock>().tabStyle);
}

void RefreshPage(ControlRecord& page)
{
    const HWND tab = page.window ? GetParent(page.window) : nullptr;
    if (!IsTabControl(tab))
        return;
    const auto& block = page.Block<UserObjectBlock>();
    page.resources->picture =
        Picture::Load(page.resources->host->session, block.pictureName.c_str(), {block.pictureMaskColor});
    page.pictureSize = page.resources->picture.Size();
    UpdateItem(*RecordOf(tab), ItemOfPage(tab, page));
    vm_TabRelayout(tab);
}

void AppendPage(HWND tab, ControlRecord& page)
{
    const TCITEMW item = DescribeItem(*RecordOf(tab), page);
    const int index = TabCtrl_InsertItem(tab, TabCtrl_GetItemCount(tab), &item);
    vm_TabRelayout(tab);
    if (index == 0)
        SelectTabItem(tab, index);
}

void SelectTabItem(HWND tab, int item)
{
    TabCtrl_SetCurSel(tab, item);
    const ControlRecord* selected = PageOfItem(tab, item);
    for (HWND child = GetWindow(tab, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (const ControlRecord* page = RecordOf(child))
            ShowWindow(child, page == selected ? SW_SHOWNA : SW_HIDE);
    }
    InvalidateRect(tab, nullptr, FALSE);
}

void RebuildTabItems(const ControlRecord& tab, int selected)
{
    TabCtrl_DeleteAllItems(tab.window);
    int number = 1;
    int selectedItem = 0;
    for (ControlRecord* page = tab.firstChild; page; page = page->nextSibling, ++number) {
        if (!page->window || !(page->style & WS_VISIBLE))
            continue;
        const TCITEMW item = DescribeItem(tab, *page);
        const int index = TabCtrl_InsertItem(tab.window, TabCtrl_GetItemCount(tab.window), &item);
        if (number == selected)
            selectedItem = index;
    }
    vm_TabRelayout(tab.window);
    SelectTabItem(tab.window, selectedItem);
}

LRESULT CALLBACK TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlRecord* tab = RecordOf(window);
    if (const auto answer = ServeChild(message, wParam, lParam))
        return *answer;
    switch (tab ? message : WM_NULL) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(*tab, PaintDC(window)); return 0;
    case WM_PRINTCLIENT: Paint(*tab, FromParam<HDC__>(wParam)); return 0;
    case msg::PaintBackground: PrintBehindChild(window, FromParam<HWND__>(lParam), FromParam<HDC__>(wParam)); return 0;
    case msg::TabSetStyle: SetTabStyle(*tab, static_cast<DWORD>(wParam)); return 0;
    case WM_MOUSEMOVE: UpdateGlintTip(*tab, PointFrom(lParam)); break;
    case WM_SIZE:
        CallWindowProcW(g_baseTabProc, window, message, wParam, lParam);
        vm_TabRelayout(window);
        return 0;
    }
    return CallWindowProcW(g_baseTabProc, window, message, wParam, lParam);
}

} // namespace kz::vm

namespace kz {

void vm_TabRelayout(HWND tab)
{
    if (!vm::IsTabControl(tab))
        return;
    vm::FitItemSize(*vm::RecordOf(tab));
    RECT display = ClientRect(tab);
    TabCtrl_AdjustRect(tab, FALSE, &display);
    for (int index = 0, count = TabCtrl_GetItemCount(tab); index < count; ++index) {
        if (ControlRecord* page = vm::PageOfItem(tab, index)) {
            page->pageIndex = index;
            MoveTo(page->window, display);
        }
    }
    InvalidateRect(tab, nullptr, FALSE);
}

void vm_ControlApplyProperty(WindowHost* host, ControlRecord* page, PageProperty property)
{
    const HWND tab = page->window ? GetParent(page->window) : nullptr;
    if (!vm::IsTabControl(tab))
        return;
    switch (property) {
    case PageProperty::BackColor: vm_ControlUpdate(host, page); break;
    case PageProperty::PictureName: vm::RefreshPage(*page); break;
    case PageProperty::Text:
        vm::UpdateItem(*vm::RecordOf(tab), vm::ItemOfPage(tab, *page));
        vm_TabRelayout(tab);
        break;
    default: InvalidateRect(tab, nullptr, FALSE);
    }
}

} // namespace kz
