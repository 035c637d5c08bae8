#pragma once

// The property page on which a font is chosen, and the drop-down lists of colours.

#include "kz/base.h"

#include <cstddef>
#include <prsht.h>

namespace kz {

struct tagThis;

namespace font_page {
constexpr UINT PrinterFonts = 0x01;
constexpr UINT ScreenFonts = 0x02;
constexpr UINT Effects = 0x04; // strike-out and underline
constexpr UINT Colors = 0x18;  // the text and the background colour
} // namespace font_page

struct Heap;

// What the page is handed: it edits the record and the font in place and calls `apply` when the user applies it.
// Both must outlive the sheet. The layout is fixed: the callers of every library fill it field by field.
struct FontPageRecord {
    DWORD size;      // font_page::RecordSize; the System Options sheet hands its own word. The page reads neither.
    DWORD backColor; // colour values of the runtime; left as they are without font_page::Colors
    DWORD options;   // font_page:: bits; other bits are the caller's
    DWORD textColor;
    LOGFONTW* font; // its height is the negative size in points
    Heap* heap;
    tagThis* context;
    void* owner;
    BOOL (*apply)(FontPageRecord* record);
};
static_assert(offsetof(FontPageRecord, backColor) == 4 && offsetof(FontPageRecord, options) == 8
              && offsetof(FontPageRecord, textColor) == 12 && offsetof(FontPageRecord, font) == 16);
static_assert(offsetof(FontPageRecord, heap) == 16 + sizeof(void*)
              && offsetof(FontPageRecord, context) == 16 + 2 * sizeof(void*)
              && offsetof(FontPageRecord, owner) == 16 + 3 * sizeof(void*)
              && offsetof(FontPageRecord, apply) == 16 + 4 * sizeof(void*)
              && sizeof(FontPageRecord) == 16 + 5 * sizeof(void*));

namespace font_page {
constexpr DWORD RecordSize = 228;
} // namespace font_page

// What the page's Help button does; without one the page has no Help button.
using FontPageHelp = void (*)(FontPageRecord* record);

// Fills the record of a property sheet's page. The title stays the caller's.
KZ_API void shr_FontPageCreate(PROPSHEETPAGEW* page, const wchar_t* title, FontPageRecord* record, FontPageHelp help);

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
