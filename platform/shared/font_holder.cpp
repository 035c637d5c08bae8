/*
 * Collects the font faces of the screen, and on request those of the default printer, and serves
 * them to a face list, a size list and a LOGFONTW. Both passes fill one map, where a face keeps
 * the character set and pitch it was first seen with. The caller owns the holder from
 * shr_FontHolderCreate until shr_FontHolderFree. The measure and draw handlers need no holder and
 * work from the item alone.
 */
#include "kz/shared/font_holder.h"

#include "platform/shared/default_printer.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

struct FontHolder {
    struct Face {
        BYTE charSet;
        BYTE pitchAndFamily;
        // Empty for a face that scales.
        std::set<int> sizes;
    };

    std::map<std::wstring, Face, LessNoCase> faces;
};

namespace {

constexpr int kScalableSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kPointsPerInch = 72;

struct Enumeration {
    FontHolder& holder;
    int pixelsPerInch;
};

int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM parameter)
{
    const auto& [holder, pixelsPerInch] = *FromParam<Enumeration>(parameter);
    // "@" marks the faces for vertical writing.
    if (font->lfFaceName[0] == L'@')
        return TRUE;
    // GDI reports a face once for each character set it covers, and the printer can repeat the
    // screen's faces. try_emplace leaves an existing entry alone, so the first report wins.
    const auto face = holder.faces.try_emplace(font->lfFaceName, font->lfCharSet, font->lfPitchAndFamily).first;
    // A raster face comes in fixed sizes. At 96 pixels per inch, a height of 16 with an internal
    // leading of 3 gives 13 * 72 / 96 = 9.75, which MulDiv rounds to 10 points.
    if (type & RASTER_FONTTYPE)
        face->second.sizes.insert(
            MulDiv(metrics->tmHeight - metrics->tmInternalLeading, kPointsPerInch, pixelsPerInch));
    return TRUE;
}

void AddFaces(FontHolder& holder, HDC dc)
{
    Enumeration enumeration = {holder, GetDeviceCaps(dc, LOGPIXELSY)};
    LOGFONTW all = {.lfCharSet = DEFAULT_CHARSET};
    EnumFontFamiliesExW(dc, &all, AddFace, AsParam(&enumeration), 0);
}

} // namespace

FontHolder* shr_FontHolderCreate(FontSource source)
{
    auto* holder = new FontHolder;
    AddFaces(*holder, WindowDC(nullptr));
    if (const UniqueDC printer = source == FontSource::ScreenAndPrinter ? DefaultPrinter() : nullptr)
        AddFaces(*holder, printer.get());
    return holder;
}

void shr_FontHolderFree(FontHolder* holder)
{
    delete holder;
}

void shr_FontHolderFillFaces(FontHolder* holder, HWND faces)
{
    SendMessageW(faces, CB_RESETCONTENT, 0, 0);
    for (const auto& [name, face] : holder->faces)
        SendMessageW(faces, CB_INSERTSTRING, static_cast<WPARAM>(-1), AsParam(name.c_str()));
}

void shr_FontFaceSelect(FontHolder* holder, HWND sizes, const wchar_t* face)
{
    const auto found = holder->faces.find(face);
    // An unknown face gets the standard sizes too. The set holds numbers, and CB_INSERTSTRING at
    // -1 appends without sorting, so 8 stays ahead of 10.
    std::set<int> points(std::begin(kScalableSizes), std::end(kScalableSizes));
    if (found != holder->faces.end() && !found->second.sizes.empty())
        points = found->second.sizes;

    // CB_RESETCONTENT also clears the edit field, so its text is saved here and put back after the
    // refill, even when the new face lacks that size.
    const std::wstring text = WindowText(sizes);
    SendMessageW(sizes, CB_RESETCONTENT, 0, 0);
    for (const int size : points)
        SendMessageW(sizes, CB_INSERTSTRING, static_cast<WPARAM>(-1), AsParam(std::to_wstring(size).c_str()));
    SetWindowTextW(sizes, text.c_str());
}

// A face that is not in the map leaves the font as it was.
void shr_FontHolderSetFace(FontHolder* holder, LOGFONTW* font)
{
    if (const auto found = holder->faces.find(font->lfFaceName); found != holder->faces.end()) {
        font->lfCharSet = found->second.charSet;
        font->lfPitchAndFamily = found->second.pitchAndFamily;
    }
}

void shr_FontHolderMeasureItem(MEASUREITEMSTRUCT* item)
{
    const WindowDC screen(nullptr);
    const SelectedObject font(screen, InterfaceFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    item->itemHeight = metrics.tmHeight + 2;
}

void shr_FontHolderDrawItem(const DRAWITEMSTRUCT* item)
{
    constexpr int kIndent = 3;
    const bool selected = item->itemState & ODS_SELECTED;
    const bool disabled = item->itemState & ODS_DISABLED;
    FillRect(item->hDC, &item->rcItem,
             GetSysColorBrush(disabled   ? COLOR_BTNFACE
                              : selected ? COLOR_HIGHLIGHT
                                         : COLOR_WINDOW));
    // An empty combo box asks for item -1: it gets its background, but there is no text to fetch.
    if (item->itemID == static_cast<UINT>(-1))
        return;
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = item->rcItem;
    text.left += kIndent;
    DrawTextW(item->hDC, ComboBoxText(item->hwndItem, item->itemID).c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace kz
