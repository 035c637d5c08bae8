#include "shell/dialogs/controls.h"

#include "kz/devservices/images.h"
#include "kz/shared/dialogs.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kIconSize = 16;
constexpr int kMargin = 2;

} // namespace

void ResizeDialog(HWND dialog, int width, int height)
{
    constexpr int kTooSmall = 10;
    if (width > kTooSmall && height > kTooSmall)
        SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    shr_DlgCenter(dialog);
}

HIMAGELIST SmallImages(IKZ_ServiceTable* services)
{
    HIMAGELIST images = nullptr;
    if (const auto service = FindService<IKZ_ImageListService>(services))
        service->GetSmallImageList(&images);
    return images;
}

int PictureIndex(IKZ_ServiceTable* services, UINT picture)
{
    int index = -1;
    if (const auto service = FindService<IKZ_PictureService>(services))
        service->GetImageIndex(picture, &index);
    return index;
}

UINT PictureItem::Height(HWND dialog)
{
    const WindowDC dc(dialog);
    const SelectedObject font(dc, FontOf(dialog));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return std::max<int>(metrics.tmHeight, kIconSize) + 2 * GetSystemMetrics(SM_CYBORDER);
}

void PictureItem::Draw(const DRAWITEMSTRUCT& item) const
{
    const bool disabled = item.itemState & ODS_DISABLED;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    const int index = static_cast<int>(item.itemID);
    if (index < 0)
        return;

    RECT label = item.rcItem;
    label.left += indent;
    if (images && image >= 0) {
        ImageList_Draw(images, image, item.hDC, label.left + kMargin, label.top + (kz::Height(label) - kIconSize) / 2,
                       ILD_TRANSPARENT);
    }
    if (images)
        label.left += kTextIndent - kMargin;
    if (selected)
        FillRect(item.hDC, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &label);

    const std::wstring text =
        item.CtlType == ODT_COMBOBOX ? ComboBoxText(item.hwndItem, index) : ListBoxText(item.hwndItem, index);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    label.left += kMargin;
    DrawTextW(item.hDC, text.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace kz
