/*
 * Turns the profile's texts and numbers into values the editor control understands, and writes
 * colours and fonts back in the form the readers here expect. A missing value falls back in steps:
 * first the current key, for some settings then the old section, and last a built-in default or
 * the stock font. ReadColors feeds ApplyStoredColors, which passes each stored number through
 * AsTextColor or AsBackColor before sending it to the control. No state is kept here, so a changed
 * setting takes effect the next time it is read and applied.
 */
#include "scripteditor/editor/editor_settings.h"

#include "kz/shell/util.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/profile.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// Where earlier versions kept the settings.
constexpr wchar_t kOldSection[] = L"script";

constexpr int kDefaultTabSize = 3;
constexpr int kPointsPerInch = 72;
constexpr int kSmallestFont = 2;
constexpr int kLargestFont = 72;

// Editor and printer fonts share their names behind different prefixes: true with FontBold gives
// PrinterFontBold.
std::wstring FontKey(bool printer, const wchar_t* name)
{
    return std::wstring(printer ? L"Printer" : L"Editor") + name;
}

int FontNumber(bool printer, const wchar_t* name)
{
    return SettingInt(FontKey(printer, name).c_str(), 0);
}

// Zero counts as no value. The old section has no prefix, so the editor and the printer fall back
// to the same old number.
int FontNumberOrOld(bool printer, const wchar_t* name)
{
    const int value = FontNumber(printer, name);
    return value != 0 ? value : KZ_UtilGetProfInt(nullptr, kOldSection, name, 0);
}

RuntimeColor ParseColor(const std::wstring& text)
{
    return wcstoul(text.c_str(), nullptr, 10);
}

// A stored colour names a system colour by the first of its flags in this order, else by the system index in its low
// four bits; without a flag it is an RGB value.
COLORREF StoredColorToRgb(RuntimeColor value)
{
    constexpr std::pair<RuntimeColor, int> kSystemColors[] = {{color::Window, COLOR_WINDOW},
                                                              {color::WindowText, COLOR_WINDOWTEXT},
                                                              {color::AppWorkspace, COLOR_APPWORKSPACE},
                                                              {color::ButtonFace, COLOR_BTNFACE}};
    for (const auto& [flag, systemColor] : kSystemColors) {
        if (value & flag)
            return GetSysColor(systemColor);
    }
    // With this flag set and 5 in the low four bits, the result is GetSysColor(5).
    if (value & color::SystemIndex)
        return GetSysColor(static_cast<int>(value & 0xF));
    // The mask drops the top byte, so no flag stored there can leak into the COLORREF.
    return value & RGB(255, 255, 255);
}

} // namespace

// The dot belongs to the extension. Any single character after ".sr" makes a script, so ".SRW"
// gives Script, while a bare ".sr" has only three characters and gives Plain.
TextLanguage LanguageOfFile(const std::wstring& path)
{
    const std::wstring extension = ToLower(ExtensionOf(path));
    if (extension == L".sql")
        return TextLanguage::Sql;
    const bool source = extension.size() == 4 && extension.starts_with(L".sr");
    return source || extension == L".fun" || extension == L".scr" ? TextLanguage::Script : TextLanguage::Plain;
}

int TabSizeSetting()
{
    // A stored 0 is the same as a missing entry, so the result is not 0 even if the profile says
    // so.
    int size = SettingInt(setting::TabSize, 0);
    if (size == 0)
        size = KZ_UtilGetProfInt(nullptr, kOldSection, L"TabSize", 0);
    return size != 0 ? size : kDefaultTabSize;
}

int ListOrderSetting()
{
    return SettingInt(setting::ListOrder, list_order::ScriptedFirst);
}

bool IsColoringOn()
{
    return SettingInt(setting::Coloring, TRUE);
}

bool IsIndentingOn()
{
    return SettingInt(setting::Indenting, TRUE);
}

// The text holds up to two decimal numbers, text colour first. "255" alone sets text and leaves
// back empty; an empty optional means not stored, which differs from a stored 0, black.
StoredColors ReadColors(const std::wstring& key)
{
    const std::vector<std::wstring> numbers = Split(SettingText(key.c_str()), L' ');
    StoredColors colors;
    if (!numbers.empty())
        colors.text = ParseColor(numbers[0]);
    if (numbers.size() > 1)
        colors.back = ParseColor(numbers[1]);
    return colors;
}

void WriteColors(tagThis* context, const std::wstring& key, RuntimeColor text, RuntimeColor back)
{
    PutSetting(context, key.c_str(), Format(L"%lu %lu", text, back).c_str());
}

std::wstring StyleColorKey(bool sql, int style)
{
    return Format(L"EditorColor%s%d", sql ? L"Sql" : L"", style);
}

int StyleCount(bool sql)
{
    return sql ? wed::kSqlStyleCount : wed::kScriptStyleCount;
}

// The flag is tested apart from the colour because StoredColorToRgb returns a plain RGB value,
// from which nobody could tell that the window's default was meant.
wed::Color AsTextColor(RuntimeColor value)
{
    return {(value & color::WindowText) != 0, StoredColorToRgb(value)};
}

wed::Color AsBackColor(RuntimeColor value)
{
    return {(value & color::Window) != 0, StoredColorToRgb(value)};
}

// An empty name switches colouring off, which happens for plain text whatever the setting says.
void ApplyColoring(const EditControl& control, TextLanguage language)
{
    const bool colored = language != TextLanguage::Plain && IsColoringOn();
    const wchar_t* name = language == TextLanguage::Sql ? wed::kSqlColoring : wed::kScriptColoring;
    control.SendText(wed::SetColoring, colored ? name : L"");
}

// A half that is not stored sends no message, so the control keeps what it has. The general colour
// goes first, then each style under its own key, such as EditorColorSql3 or EditorColor3.
void ApplyStoredColors(const EditControl& control, bool sql)
{
    const auto apply = [&control](const std::wstring& key, UINT textMessage, UINT backMessage, int style) {
        const auto [text, back] = ReadColors(key);
        if (text)
            control.SendRecord(textMessage, AsTextColor(*text), style);
        if (back)
            control.SendRecord(backMessage, AsBackColor(*back), style);
    };
    apply(setting::EditorColor, wed::SetTextColor, wed::SetBackColor, 0);
    for (int style = 0; style < StyleCount(sql); ++style)
        apply(StyleColorKey(sql, style), wed::SetStyleTextColor, wed::SetStyleBackColor, style);
}

LOGFONTW ReadEditorFont(bool inPoints, bool printer, int stockFont)
{
    const WindowDC screen(nullptr);
    const SelectedObject defaultFont(screen, GetStockObject(stockFont));
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);

    int points = FontNumberOrOld(printer, L"FontHeight");
    // The stock font is measured only when no height is stored. Height 16 with internal leading 3
    // at 96 pixels per inch gives 13 * 72 / 96, rounded to 10 points. If measuring fails, the
    // clamp below lifts 0 to 2.
    if (TEXTMETRICW metrics; points == 0 && GetTextMetricsW(screen, &metrics))
        points = MulDiv(metrics.tmHeight - metrics.tmInternalLeading, kPointsPerInch, pixelsPerInch);
    points = std::clamp(points, kSmallestFont, kLargestFont);

    LOGFONTW font{};
    // A negative lfHeight asks for character height without internal leading, matching the
    // measurement above. 10 points at 96 pixels per inch become -13.
    font.lfHeight = -(inPoints ? points : MulDiv(points, pixelsPerInch, kPointsPerInch));
    font.lfWeight = FontNumberOrOld(printer, L"FontBold") ? FW_BOLD : FW_NORMAL;
    font.lfItalic = FontNumber(printer, L"FontItalic") != 0;
    font.lfStrikeOut = FontNumber(printer, L"FontStrikeOut") != 0;
    font.lfUnderline = FontNumber(printer, L"FontUnderline") != 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FontNumberOrOld(printer, L"FontFixed") ? FIXED_PITCH : DEFAULT_PITCH;

    std::wstring face = SettingText(FontKey(printer, L"FontName").c_str());
    if (face.empty())
        face = ReadProfileText(kOldSection, L"FontName");
    // The stock font must still be selected into the screen's context here, since its face name is
    // what GetTextFaceW reports.
    if (CopyText(font.lfFaceName, face) == 0)
        GetTextFaceW(screen, LF_FACESIZE, font.lfFaceName);
    return font;
}

// The height is stored as points, so the font must come with its height in points, as
// ReadEditorFont gives it with inPoints set; -10 is stored as 10.
void WriteEditorFont(tagThis* context, const LOGFONTW& font, bool printer)
{
    const std::pair<const wchar_t*, int> numbers[] = {
        {L"FontHeight", -font.lfHeight},           {L"FontBold", font.lfWeight >= FW_BOLD},
        {L"FontItalic", font.lfItalic != 0},       {L"FontStrikeOut", font.lfStrikeOut != 0},
        {L"FontUnderline", font.lfUnderline != 0}, {L"FontFixed", font.lfPitchAndFamily == FIXED_PITCH},
    };
    PutSetting(context, FontKey(printer, L"FontName").c_str(), font.lfFaceName);
    for (const auto& [name, value] : numbers)
        PutSettingInt(context, FontKey(printer, name).c_str(), value);
}

} // namespace kz
