#include "shell/tools/font_options.h"

#include "kz/devservices/selection.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/core/sheet.h"
#include "shell/tools/option_page.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/text.h"

namespace kz::tools {
namespace {

constexpr wchar_t kLibrarySection[] = L"library";

// What this sheet hands its two font pages: its own leading word and a kind for each page. The page reads the font
// bits of the kind; 0x80 and 0x100 of the printer page's kind tell it nothing more.
constexpr DWORD kSheetRecord = 285;
constexpr DWORD kSystemFontKind = font_page::ScreenFonts | font_page::Effects;
constexpr DWORD kPrinterFontKind = font_page::PrinterFonts | font_page::Effects | 0x80 | 0x100;
static_assert(kSystemFontKind == 6 && kPrinterFontKind == 389);

// Gives the font the face that the system would really draw it in.
void ResolveFace(HDC dc, LOGFONTW& font)
{
    const UniqueFont created(CreateFontIndirectW(&font));
    const SelectedObject selected(dc, created.get());
    GetTextFaceW(dc, LF_FACESIZE, font.lfFaceName);
}

LOGFONTW DisplayFontInPoints(tagThis* context)
{
    LOGFONTW font{};
    GetObjectW(KZ_UtilGetProfFont(context), sizeof font, &font);
    const WindowDC dc(context->hwndFrame);
    ResolveFace(dc, font);
    if (EqualsNoCase(font.lfFaceName, L"KZ Sans Serif")) {
        for (const wchar_t* face : {L"Tahoma", L"Arial"}) {
            CopyText(font.lfFaceName, face);
            ResolveFace(dc, font);
            if (EqualsNoCase(font.lfFaceName, face))
                break;
        }
    }
    font.lfHeight = -MulDiv(std::abs(font.lfHeight), 72, GetDeviceCaps(dc, LOGPIXELSY));
    return font;
}

void StoreFont(tagThis* context, const std::wstring& prefix, const LOGFONTW& font)
{
    const std::pair<const wchar_t*, int> numbers[] = {
        {L"Height", -font.lfHeight},           {L"Bold", font.lfWeight >= FW_BOLD},
        {L"Italic", font.lfItalic != 0},       {L"StrikeOut", font.lfStrikeOut != 0},
        {L"Underline", font.lfUnderline != 0}, {L"Fixed", font.lfPitchAndFamily == FIXED_PITCH},
    };
    PutSetting(context, (prefix + L"Name").c_str(), font.lfFaceName);
    for (const auto& [name, value] : numbers)
        PutSettingInt(context, (prefix + name).c_str(), value);
}

} // namespace

FontPageRecord SystemFontRecord(tagThis* context, LOGFONTW& font)
{
    font = DisplayFontInPoints(context);
    return {.size = kSheetRecord,
            .options = kSystemFontKind,
            .font = &font,
            .heap = context->heap,
            .context = context,
            .owner = context,
            .apply = KZ_SysOptFont};
}

FontPageRecord PrinterFontRecord(tagThis* context, LOGFONTW& font)
{
    const LOGFONTW display = DisplayFontInPoints(context);
    const auto stored = [](const wchar_t* key, int fallback) {
        return shr_ProfileGetInt(kLibrarySection, key, fallback);
    };
    const int points = stored(L"NormalFontHeight", 0);
    font = {
        .lfHeight = points > 0 ? -points : display.lfHeight,
        .lfWeight = stored(L"NormalFontBold", display.lfWeight >= FW_BOLD) ? FW_BOLD : FW_NORMAL,
        .lfItalic = stored(L"NormalFontItalic", display.lfItalic) != 0,
    };
    CopyText(font.lfFaceName, ReadProfileText(kLibrarySection, L"NormalFont", display.lfFaceName));
    return {.size = kSheetRecord,
            .options = kPrinterFontKind,
            .font = &font,
            .heap = context->heap,
            .context = context,
            .owner = context,
            .apply = KZ_SysSaveLibraryFont};
}

KZ_API BOOL KZ_SysOptFont(FontPageRecord* record)
{
    tagThis* context = record->context;
    StoreFont(context, L"Font", *record->font);
    StoreFont(context, L"EditorFont", *record->font);

    SendMessageW(context->hwndFrame, msg::ProfileChanged, 0, 0);
    if (const tagSheet* sheet = ActiveSheet(context))
        CallPainter(*sheet, msg::ProfileChanged);
    if (const auto events = FindService<ISelectionService>(context->services, service::ShellEvents))
        Publish(*events.Get(), nullptr, event::DisplayFontChanged, KZ_UtilGetProfFont(context));
    KZ_ShowRestartNotice();
    return TRUE;
}

KZ_API BOOL KZ_SysSaveLibraryFont(FontPageRecord* record)
{
    const LOGFONTW& font = *record->font;
    const auto put = [record](const wchar_t* key, const std::wstring& value) {
        KZ_UtilPutProfStr(record->context, kLibrarySection, key, value.c_str());
    };
    put(L"NormalFont", font.lfFaceName);
    put(L"NormalFontHeight", std::to_wstring(-font.lfHeight));
    put(L"NormalFontBold", font.lfWeight >= FW_BOLD ? L"1" : L"0");
    put(L"NormalFontItalic", font.lfItalic ? L"1" : L"0");
    StoreFont(record->context, L"PrinterFont", font);
    return TRUE;
}

} // namespace kz::tools
