#pragma once

// The property page on which a font is chosen, and the drop-down lists of colours.

#include "kz/base.h"

#include <prsht.h>

namespace kz {

struct tagThis;

namespace font_page {
constexpr UINT PrinterFonts = 0x01;
constexpr UINT ScreenFonts = 0x02;
constexpr UINT Effects = 0x04; // strike-out and underline
constexpr UINT Colors = 0x18;  // the text and the background colour
} // namespace font_page

// The page edits the record in place and calls `apply` when the user applies it. It must outlive the sheet.
struct FontPageRecord {
    UINT flags;
    LOGFONTW font;   // its height is the negative size in points
    DWORD textColor; // colour values of the runtime
    DWORD backColor;
    tagThis* context;
    void* owner;
    BOOL (*apply)(FontPageRecord* record);
    // Without it the page has no Help button.
    void (*help)(FontPageRecord* record);
};

// Fills the record of a property sheet's page. The title stays the caller's.
KZ_API void shr_FontPageCreate(PROPSHEETPAGEW* page, const wchar_t* title, FontPageRecord* record);

// For a combo box with CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS. An item's data is its colour value.
KZ_API void shr_ColorComboInit(HWND combo);
// A colour that is not listed is added.
KZ_API void shr_ColorComboSelect(HWND combo, DWORD color);
KZ_API DWORD shr_ColorComboGet(HWND combo);
KZ_API void shr_ColorComboDrawItem(const DRAWITEMSTRUCT* item);
KZ_API void shr_ColorComboMeasureItem(HWND dialog, MEASUREITEMSTRUCT* item);
// Draws an owner-drawn control as a sample: its own text, centred, in these colour values. A null font keeps its own.
KZ_API void shr_DrawTextSample(const DRAWITEMSTRUCT* item, HFONT font, DWORD textColor, DWORD backColor);

} // namespace kz
