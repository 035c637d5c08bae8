#include "platform/runtime/windowhost/picture.h"

#include <gdiplus.h>

#include <map>

#include "kz/runtime/commands.h"
#include "kz/runtime/session.h"
#include "kz/runtime/toolbar.h"
#include "platform/runtime/delivery/packed_files.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

using Pixel = DWORD; // alpha, red, green and blue, from the high byte down

constexpr Pixel kOpaque = 0xFF000000;
constexpr int kMaxImageSize = 256;

struct StockName {
    const wchar_t* name;
    const wchar_t* resource;
};

const StockName kStockIcons[] = {
    {L"Application!", IDI_APPLICATION}, {L"Asterisk!", IDI_ASTERISK}, {L"Exclamation!", IDI_EXCLAMATION},
    {L"Information!", IDI_INFORMATION}, {L"Question!", IDI_QUESTION}, {L"StopSign!", IDI_ERROR},
    {L"Warning!", IDI_WARNING},
};

const StockName kStockCursors[] = {
    {L"Arrow!", IDC_ARROW},   {L"Cross!", IDC_CROSS},       {L"HourGlass!", IDC_WAIT},    {L"HyperLink!", IDC_HAND},
    {L"IBeam!", IDC_IBEAM},   {L"Size!", IDC_SIZEALL},      {L"SizeNESW!", IDC_SIZENESW}, {L"SizeNS!", IDC_SIZENS},
    {L"SizeWE!", IDC_SIZEWE}, {L"SizeNWSE!", IDC_SIZENWSE}, {L"UpArrow!", IDC_UPARROW},
};

// Menu items may also name the pictures of the environment's everyday commands.
constexpr std::pair<const wchar_t*, CommandId> kStockPictures[] = {
    {L"New!", cmd::New},       {L"Open!", cmd::Open},        {L"Save!", cmd::Save},         {L"SaveAs!", cmd::SaveAs},
    {L"Print!", cmd::Print},   {L"Close!", cmd::CloseSheet}, {L"Exit!", cmd::Exit},         {L"Undo!", cmd::Undo},
    {L"Redo!", cmd::Redo},     {L"Cut!", cmd::Cut},          {L"Copy!", cmd::Copy},         {L"Paste!", cmd::Paste},
    {L"Delete!", cmd::Delete}, {L"Find!", cmd::Find},        {L"Help!", cmd::HelpContents},
};

HANDLE LoadNamedImage(RuntimeSession* session, const std::wstring& name, UINT type, std::span<const StockName> stock)
{
    const auto row =
        std::ranges::find_if(stock, [&](const StockName& entry) { return EqualsNoCase(entry.name, name); });
    if (row != stock.end())
        return LoadImageW(nullptr, row->resource, type, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
    if (name.empty() || name.ends_with(L'!'))
        return nullptr;

    // Windows does not share what it loads from a file, and a window may show it for as long as the process lives.
    static std::map<std::wstring, HANDLE, LessNoCase> loaded;
    const std::wstring path = FindResourceFile(session, name);
    HANDLE& image = loaded[path];
    if (!image)
        image = LoadImageW(nullptr, path.c_str(), type, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    return image;
}

UniqueBitmap CreatePixels(SIZE size, std::span<Pixel>* pixels = nullptr)
{
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap && pixels)
        *pixels = {static_cast<Pixel*>(bits), static_cast<size_t>(size.cx) * size.cy};
    return bitmap;
}

Pixel PixelOf(COLORREF value)
{
    return kOpaque | RGB(GetBValue(value), GetGValue(value), GetRValue(value));
}

void Recolor(std::span<Pixel> pixels, const PictureOptions& options)
{
    if (!color::IsTransparent(options.maskColor))
        std::ranges::replace(pixels, PixelOf(vm_ColorToRGB(options.maskColor)), Pixel{0});
    if (options.map3DColors) {
        std::ranges::replace(pixels, PixelOf(RGB(192, 192, 192)), PixelOf(GetSysColor(COLOR_3DFACE)));
        std::ranges::replace(pixels, PixelOf(RGB(128, 128, 128)), PixelOf(GetSysColor(COLOR_3DSHADOW)));
    }
    if (!options.invert)
        return;
    for (Pixel& pixel : pixels) {
        const BYTE alpha = HIBYTE(HIWORD(pixel));
        pixel = (pixel & kOpaque) | (RGB(alpha, alpha, alpha) - (pixel & ~kOpaque));
    }
}

// GDI+ lives only while a picture is decoded, as a DLL may not shut it down while it is being unloaded.
class Decoder {
public:
    Decoder()
    {
        const Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    ~Decoder() { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

} // namespace

Picture Picture::Load(RuntimeSession* session, const std::wstring& name, const PictureOptions& options)
{
    if (name.empty())
        return {};
    const Decoder decoder;
    const std::unique_ptr<Gdiplus::Bitmap> source(
        name.ends_with(L'!') ? Gdiplus::Bitmap::FromHICON(LoadNamedIcon(session, name))
                             : Gdiplus::Bitmap::FromFile(FindResourceFile(session, name).c_str()));
    if (!source || source->GetLastStatus() != Gdiplus::Ok)
        return {};

    Picture picture;
    picture.m_size = {static_cast<LONG>(source->GetWidth()), static_cast<LONG>(source->GetHeight())};
    std::span<Pixel> pixels;
    picture.m_bitmap = CreatePixels(picture.m_size, &pixels);
    Gdiplus::BitmapData target{};
    target.Stride = picture.m_size.cx * sizeof(Pixel);
    target.Scan0 = pixels.data();
    const Gdiplus::Rect all(0, 0, picture.m_size.cx, picture.m_size.cy);
    constexpr UINT kIntoTarget = Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf;
    if (!picture || source->LockBits(&all, kIntoTarget, PixelFormat32bppPARGB, &target) != Gdiplus::Ok)
        return {};
    source->UnlockBits(&target);
    Recolor(pixels, options);
    return picture;
}

void Picture::Draw(HDC dc, const RECT& area, BYTE opacity) const
{
    if (!m_bitmap)
        return;
    const UniqueDC source(CreateCompatibleDC(dc));
    const SelectedObject selected(source.get(), m_bitmap.get());
    GdiAlphaBlend(dc, area.left, area.top, Width(area), Height(area), source.get(), 0, 0, m_size.cx, m_size.cy,
                  {AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA});
}

UniqueBitmap Picture::Scaled(SIZE size) const
{
    UniqueBitmap scaled = CreatePixels(size);
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const SelectedObject selected(dc.get(), scaled.get());
    Draw(dc.get(), {0, 0, size.cx, size.cy});
    return scaled;
}

std::wstring FindResourceFile(RuntimeSession* session, const std::wstring& name)
{
    if (!PathIsRelativeW(name.c_str()) || FileExists(name))
        return name;
    int count = 0;
    const wchar_t** libraries = vm_LibListGet(session, &count);
    const ScopeExit release([&] { vm_MemFree(session, libraries); });
    for (const wchar_t* library : std::span(libraries, count)) {
        if (std::wstring path = JoinPath(FolderOf(library), name); FileExists(path))
            return path;
        if (std::wstring path = delivery::UnpackFile(library, name); !path.empty())
            return path;
    }
    return name;
}

UniqueImageList LoadImageList(RuntimeSession* session, const PictureList& list, int defaultSize)
{
    if (list.names.empty())
        return nullptr;
    std::vector<Picture> pictures;
    for (const ControlText& name : list.names)
        pictures.push_back(Picture::Load(session, name.c_str(), {list.maskColor}));

    const SIZE natural = pictures.front() ? pictures.front().Size() : SIZE{defaultSize, defaultSize};
    const SIZE size{std::min<LONG>(list.width > 0 ? list.width : natural.cx, kMaxImageSize),
                    std::min<LONG>(list.height > 0 ? list.height : natural.cy, kMaxImageSize)};
    UniqueImageList images(ImageList_Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 0, 1));
    for (const Picture& picture : pictures) {
        if (picture)
            ImageList_Add(images.get(), picture.Scaled(size).get(), nullptr);
        else
            ImageList_AddMasked(images.get(), CreatePixels(size).get(), RGB(0, 0, 0));
    }
    return images;
}

HICON LoadNamedIcon(RuntimeSession* session, const std::wstring& name)
{
    return static_cast<HICON>(LoadNamedImage(session, name, IMAGE_ICON, kStockIcons));
}

HCURSOR LoadNamedCursor(RuntimeSession* session, const std::wstring& name)
{
    return static_cast<HCURSOR>(LoadNamedImage(session, name, IMAGE_CURSOR, kStockCursors));
}

} // namespace kz::vm

HICON kz::vm_LoadToolbarPicture(RuntimeSession* session, const wchar_t* name)
{
    constexpr int kSize = 16;
    constexpr WORD kOpaque[kSize] = {};
    for (const auto& [stockName, command] : vm::kStockPictures) {
        if (EqualsNoCase(stockName, name))
            return CopyIcon(vm_PictureIcon(command));
    }
    const vm::Picture picture = vm::Picture::Load(session, name);
    if (!picture)
        return nullptr;
    const UniqueBitmap colors = picture.Scaled({kSize, kSize});
    const UniqueBitmap mask(CreateBitmap(kSize, kSize, 1, 1, kOpaque));
    ICONINFO parts{TRUE, 0, 0, mask.get(), colors.get()};
    return CreateIconIndirect(&parts);
}

namespace {

// The row whose name is `name`, as written or in any case.
template <class Row, size_t count, class Name>
const Row* StockRow(const Row (&rows)[count], Name nameOf, const wchar_t* name, bool anyCase)
{
    if (!name)
        return nullptr;
    const auto found = std::ranges::find_if(rows, [&](const Row& row) {
        return anyCase ? kz::EqualsNoCase(nameOf(row), name) : std::wstring_view(nameOf(row)) == name;
    });
    return found == std::end(rows) ? nullptr : found;
}

WORD StockBitmap(const wchar_t* name, bool anyCase)
{
    const auto* row = StockRow(
        kz::vm::kStockPictures, [](const auto& row) { return row.first; }, name, anyCase);
    return row ? static_cast<WORD>(kz::vm_CommandPictureId(row->second)) : 0;
}

WORD StockIcon(const wchar_t* name, bool anyCase)
{
    const auto* row = StockRow(
        kz::vm::kStockIcons, [](const auto& row) { return row.name; }, name, anyCase);
    return row ? LOWORD(reinterpret_cast<ULONG_PTR>(row->resource)) : 0;
}

} // namespace

WORD kz::vm_StockBitmapId(const wchar_t* name)
{
    return StockBitmap(name, false);
}

WORD kz::vm_StockBitmapIdEx(const wchar_t* name)
{
    return StockBitmap(name, true);
}

WORD kz::vm_StockIconId(const wchar_t* name)
{
    return StockIcon(name, false);
}

WORD kz::vm_StockIconIdEx(const wchar_t* name)
{
    return StockIcon(name, true);
}

HICON kz::vm_LoadIconPicture(RuntimeSession* session, HWND, const wchar_t* name, int width, int height)
{
    const HICON icon = name ? vm::LoadNamedIcon(session, name) : nullptr;
    return icon ? static_cast<HICON>(CopyImage(icon, IMAGE_ICON, width, height, 0)) : nullptr;
}

HBITMAP kz::vm_LoadBitmapPicture(RuntimeSession* session, HWND, const wchar_t* name, UINT)
{
    const vm::Picture picture = name ? vm::Picture::Load(session, name) : vm::Picture{};
    return picture ? picture.Scaled(picture.Size()).release() : nullptr;
}
