#pragma once

// The record with which the runtime creates a rich text window (class KZRTC170 of the rich text library): what the
// window shows and how, read at its creation; some defaults are written back.

#include "kz/base.h"

namespace kz {

inline constexpr wchar_t kRichTextClass[] = L"KZRTC170";
inline constexpr wchar_t kRichTextLibrary[] = L"kzrtn170.dll";

// What the runtime asks of a rich text window; the window's other messages are in kz/richtext/rich_text.h. These
// ask it of one that presents a Ravelin control's rows.
namespace rtcmsg {
inline constexpr UINT PrintRows = 1303;    // lParam 1: without the dialog and the cancel window
inline constexpr UINT DataAttached = 1306; // the control has rows: answers their count
inline constexpr UINT RefillRow = 3051;    // the control's rows changed: the current one is shown again
// What a script asks of a rich text edit. The document types: 3 rich text, 4 UTF-8 text, 7 a page, 8 a
// word-processing document.
inline constexpr UINT InsertDocument = 3000; // wParam: the document type; lParam: the file
inline constexpr UINT Print = 3014;          // lParam: print settings, or 0 for the window's own
inline constexpr UINT SaveDocument = 3016;   // wParam: the document type, 0 for rich text; lParam: the file
inline constexpr UINT ResetContents = 3091;  // empties the document
} // namespace rtcmsg

// The creation record, given as the creation parameter of CreateWindowEx. Its offsets are those of the 32-bit
// build, where pointers take four bytes; on x64 they are pointer-sized.
struct tagRTCCreate {
    int32_t inputFieldBackColor; // runtime colour; the resolved RGB comes back
    int32_t hScrollBar;
    int32_t vScrollBar;
    int32_t modified;
    int32_t wordWrap;
    int32_t pictureFrame;
    int32_t returnsVisible;
    int32_t spacesVisible;
    int32_t controlChars;
    int32_t inputFieldsVisible;
    int32_t inputFieldNamesVisible;
    int32_t rulerVisible;
    int32_t statusBarVisible;
    int32_t toolBarVisible;
    int32_t headerFooter;
    int32_t popMenu;
    const wchar_t* text;   // RTF
    const wchar_t* header; // RTF, with headerFooter
    const wchar_t* footer; // RTF, with headerFooter
    const wchar_t* file;   // a document to load
    int32_t backColor;     // runtime colour; 0x20000000 transparent
    int32_t undoDepth;
    int32_t reserved88;
    const wchar_t* pointer;
    void* computes;
    void* columns;
    void* painterContext;
    int32_t unit; // 1000 thousandths of an inch, 2540 or 2541 of a centimetre
    int32_t ravelin;
    int32_t displayOnly;
    int32_t reserved120;
    int32_t marginLeft;
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
    const wchar_t* documentName;
    int32_t paperSize;
    int32_t orientation; // 1 landscape, 2 portrait
    const LOGFONTW* font;
    int32_t floatingToolBar;
    int32_t bare;
    int16_t transparency;
    int16_t reserved166;
    int16_t reserved168;
};

#if !defined(_WIN64)
static_assert(offsetof(tagRTCCreate, text) == 64 && offsetof(tagRTCCreate, pointer) == 92);
static_assert(offsetof(tagRTCCreate, unit) == 108 && offsetof(tagRTCCreate, documentName) == 140);
static_assert(offsetof(tagRTCCreate, font) == 152 && offsetof(tagRTCCreate, transparency) == 164);
#endif

// What messages 3139 (ANSI text) and 3165 (wide text) render into a device context, and 3141 and 3166 measure: RTF
// text laid out on a page of the given width. Lengths are twips; a negative top margin prints every page, each the
// page height over the scale further down.
#pragma pack(push, 4)
struct tagRTCRender {
    HDC dc;
    int32_t reserved;
    const void* text;
    int32_t topMargin;
    int32_t leftMargin; // negative: the page starts at the horizontal origin
    int32_t pageWidth;
    int32_t originY; // used when negative
    double scale;
    int32_t originX;
    int16_t zoom;
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(offsetof(tagRTCRender, text) == 8 && offsetof(tagRTCRender, scale) == 28);
static_assert(offsetof(tagRTCRender, originX) == 36 && offsetof(tagRTCRender, zoom) == 40);
#endif

} // namespace kz
