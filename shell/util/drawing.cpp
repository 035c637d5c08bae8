#include "kz/shared/dialogs.h"
#include "kz/shell/util.h"
#include "shell/util/icons.h"
#include "support/text.h"

namespace kz {

UniqueIcon KZ_UtilLoadIconByName(const std::wstring& name, IconSize size)
{
    static const std::map<std::wstring, const wchar_t*, LessNoCase> s_stock = {
        {L"Rectangle!", IDI_APPLICATION},   {L"Hand!", IDI_HAND},         {L"StopSign!", IDI_HAND},
        {L"Question!", IDI_QUESTION},       {L"Asterisk!", IDI_ASTERISK}, {L"Information!", IDI_ASTERISK},
        {L"Exclamation!", IDI_EXCLAMATION},
    };
    const int extent = GetSystemMetrics(size == IconSize::Small ? SM_CXSMICON : SM_CXICON);
    if (const auto stock = s_stock.find(name); stock != s_stock.end())
        return UniqueIcon(
            static_cast<HICON>(CopyImage(LoadIconW(nullptr, stock->second), IMAGE_ICON, extent, extent, 0)));
    if (name.empty() || EqualsNoCase(name, L"none!"))
        return nullptr;
    return UniqueIcon(
        static_cast<HICON>(LoadImageW(nullptr, name.c_str(), IMAGE_ICON, extent, extent, LR_LOADFROMFILE)));
}

DWORD KZ_UtilDlgBaseUnits(tagThis*, HWND window)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(WindowDC(window), &metrics);
    return MAKELONG(metrics.tmAveCharWidth, metrics.tmHeight);
}

void KZ_UtilDlgBoxCenter(tagThis*, HWND dialog)
{
    shr_DlgCenter(dialog);
}

void KZ_UtilDrawBitmap(tagThis*, HWND window, int x, int y, HINSTANCE instance, UINT bitmapId, BOOL invert,
                       HBITMAP bitmap, HDC dc)
{
    const UniqueBitmap loaded(bitmapId ? LoadBitmapW(instance, MAKEINTRESOURCEW(bitmapId)) : nullptr);
    if (bitmapId)
        bitmap = loaded.get();
    BITMAP size;
    if (!bitmap || !GetObjectW(bitmap, sizeof size, &size))
        return;
    std::optional<WindowDC> own;
    const HDC target = dc ? dc : HDC(own.emplace(window));
    const UniqueDC source(CreateCompatibleDC(target));
    const SelectedObject selected(source.get(), bitmap);
    BitBlt(target, x, y, size.bmWidth, size.bmHeight, source.get(), 0, 0, invert ? NOTSRCCOPY : SRCCOPY);
}

HBITMAP KZ_UtilPalToSysColor(tagThis*, HBITMAP bitmap, int paletteIndex, int systemColor)
{
    PALETTEENTRY entry{};
    BITMAP size;
    if (!GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), paletteIndex, 1, &entry)
        || !GetObjectW(bitmap, sizeof size, &size))
        return bitmap;
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const SelectedObject selected(dc.get(), bitmap);
    for (int y = 0; y < size.bmHeight; ++y) {
        for (int x = 0; x < size.bmWidth; ++x) {
            if (GetPixel(dc.get(), x, y) == RGB(entry.peRed, entry.peGreen, entry.peBlue))
                SetPixel(dc.get(), x, y, GetSysColor(systemColor));
        }
    }
    return bitmap;
}

} // namespace kz
