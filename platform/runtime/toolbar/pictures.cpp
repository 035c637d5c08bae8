#include "platform/runtime/toolbar/pictures.h"

#include "kz/runtime/toolbar.h"
#include "kz/shared/menu_renderer.h"
#include "support/text.h"

#include <algorithm>
#include <gdiplus.h>

namespace kz {
namespace {

constexpr DWORD kOpaque = 0xFF000000;

UniqueIcon LoadPicture(UINT pictureId)
{
    if (UniqueIcon glyph = DrawGlyph(pictureId))
        return glyph;
    return UniqueIcon(static_cast<HICON>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(pictureId), IMAGE_ICON, kPictureSize, kPictureSize, 0)));
}

} // namespace

PictureCanvas::PictureCanvas() : m_dc(CreateCompatibleDC(nullptr))
{
    const BITMAPINFO format = {{sizeof(BITMAPINFOHEADER), kPictureSize, -kPictureSize, 1, 32, BI_RGB}};
    m_bitmap.reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pixels), nullptr, 0));
    SelectObject(m_dc.get(), m_bitmap.get());
}

std::span<DWORD> PictureCanvas::Pixels() const
{
    GdiFlush();
    return {m_pixels, m_pixels ? size_t{kPictureSize * kPictureSize} : 0};
}

UniqueIcon PictureCanvas::ToIcon(DWORD transparent) const
{
    std::vector<DWORD> colors;
    for (const DWORD pixel : Pixels())
        colors.push_back((pixel & ~kOpaque) == transparent ? 0 : pixel | kOpaque);
    if (colors.empty())
        return nullptr;
    const WORD noMask[kPictureSize] = {};
    const UniqueBitmap mask(CreateBitmap(kPictureSize, kPictureSize, 1, 1, noMask));
    const UniqueBitmap image(CreateBitmap(kPictureSize, kPictureSize, 1, 32, colors.data()));
    ICONINFO parts = {TRUE, 0, 0, mask.get(), image.get()};
    return UniqueIcon(CreateIconIndirect(&parts));
}

void DrawPicture(HDC dc, POINT position, HICON icon, bool enabled)
{
    if (icon)
        shr_MenuDrawPicture(dc, icon, position, FALSE, !enabled);
}

UniqueIcon LoadPictureFile(const std::wstring& path)
{
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return nullptr;
    const ScopeExit shutdown([token] { Gdiplus::GdiplusShutdown(token); });
    HICON icon = nullptr;
    Gdiplus::Bitmap(path.c_str()).GetHICON(&icon);
    return UniqueIcon(icon);
}

HICON vm_PictureIcon(UINT pictureId)
{
    // Kept to the end of the process, which frees the icons: destroying them as it ends can wait forever on the
    // display's lock when a thread that the end stopped was holding it.
    static auto& s_icons = *new std::unordered_map<UINT, UniqueIcon>;
    const auto [entry, isNew] = s_icons.try_emplace(pictureId);
    if (isNew && pictureId != 0)
        entry->second = LoadPicture(pictureId);
    return entry->second.get();
}

UINT vm_CommandPictureId(UINT command)
{
    return vm_PictureIcon(command) ? command : 0;
}

HICON vm_CommandPicture(UINT command)
{
    using namespace lent_picture;
    constexpr CommandId kLent[] = {New,        Open,       Save,  Cut,           Copy,   Paste,  Undo,
                                   InsertItem, DeleteItem, Close, DefaultScript, Script, Options};
    return std::ranges::find(kLent, command) == std::end(kLent) ? vm_PictureIcon(command) : nullptr;
}

} // namespace kz
