#include "scripteditor/debugui/images.h"

#include "kz/shell/util.h"
#include "scripteditor/debugui/resources.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kSize = 16;
constexpr int kFontHeight = 13;
constexpr COLORREF kMaskColor = RGB(255, 0, 255);

// `initial` is only the room made at first: the list takes every picture of the bitmap.
UniqueImageList ListOfStrip(UINT bitmap, int initial)
{
    UniqueImageList list(ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, initial, 1));
    if (const UniqueBitmap strip(LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(bitmap))); strip)
        ImageList_AddMasked(list.get(), strip.get(), kMaskColor);
    return list;
}

} // namespace

DebuggerImages::DebuggerImages()
    : margin(ListOfStrip(debug_strip::Margin, 3)),
      variables(ListOfStrip(debug_strip::Variables, 8)),
      frames(ListOfStrip(debug_strip::Frames, 2)),
      marks(ListOfStrip(debug_strip::Stops, 4)),
      browser(ListOfStrip(debug_strip::Browser, 8)),
      instances(ListOfStrip(debug_strip::Instances, 4)),
      font(KZ_UtilHelvFont(nullptr, kFontHeight))
{
}

} // namespace kz
