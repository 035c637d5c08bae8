#include "shell/util/display_font.h"

#include "kz/shell/frame.h"
#include "kz/shell/util.h"
#include "support/handles.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kDefaultFace[] = L"Tahoma";
constexpr int kPointsPerInch = 72;
constexpr int kSmallest = 6;
constexpr int kLargest = 72;
constexpr int kInPlaceOfTooLarge = 16;

LOGFONTW DescribeDisplayFont()
{
    const WindowDC screen(nullptr);
    const SelectedObject stock(screen, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    const int points =
        SettingInt(L"FontHeight", MulDiv(metrics.tmHeight - metrics.tmInternalLeading, kPointsPerInch, pixelsPerInch));

    LOGFONTW font{};
    font.lfHeight =
        -MulDiv(points > kLargest ? kInPlaceOfTooLarge : std::max(points, kSmallest), pixelsPerInch, kPointsPerInch);
    font.lfWeight = SettingInt(L"FontBold", 0) ? FW_BOLD : FW_DONTCARE;
    font.lfPitchAndFamily = SettingInt(L"FontFixed", 0) ? FIXED_PITCH : DEFAULT_PITCH;
    font.lfItalic = SettingInt(L"FontItalic", 0) != 0;
    font.lfStrikeOut = SettingInt(L"FontStrikeOut", 0) != 0;
    font.lfUnderline = SettingInt(L"FontUnderline", 0) != 0;
    const std::wstring face = SettingText(L"FontName");
    CopyText(font.lfFaceName, face.empty() ? kDefaultFace : face);
    return font;
}

} // namespace

HFONT KZ_UtilMakeProfFont(tagThis* context)
{
    const LOGFONTW description = DescribeDisplayFont();
    HFONT& font = context->frameBlock->displayFont;
    const UniqueFont previous(std::exchange(font, CreateFontIndirectW(&description)));
    return font;
}

// Windows that show the font hold its handle, so it is not replaced when the settings describe the same font.
bool KZ_UtilRefreshProfFont(tagThis* context)
{
    static LOGFONTW s_current;
    const LOGFONTW wanted = DescribeDisplayFont();
    if (context->frameBlock->displayFont && memcmp(&wanted, &s_current, sizeof wanted) == 0)
        return false;
    s_current = wanted;
    KZ_UtilMakeProfFont(context);
    return true;
}

HFONT KZ_UtilGetProfFont(tagThis* context)
{
    if (!context->frameBlock->displayFont)
        KZ_UtilRefreshProfFont(context);
    return context->frameBlock->displayFont;
}

HFONT KZ_UtilHelvFont(tagThis*, int height)
{
    LOGFONTW font = {.lfHeight = height, .lfWeight = FW_NORMAL};
    CopyText(font.lfFaceName, kDefaultFace);
    return CreateFontIndirectW(&font);
}

HFONT KZ_UtilChicagoFont()
{
    return nullptr;
}

} // namespace kz
