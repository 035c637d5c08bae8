#pragma once

// The rich text window (class KZRTC170 of kzrtn170.dll): its creation record, the messages the runtime sends it, the
// notifications it sends back, and the RTC_ exports. Every export takes the window first and answers -1 when the
// window is not a rich text window or has lost its text control.

#include "kz/base.h"
#include "kz/runtime/rich_text_record.h"

namespace kz {

// The control id under which the text control's events reach the window, and the runtime notification.
inline constexpr int kTextControlId = 3247;
inline constexpr WPARAM kRichTextNotify = 0x10910CAF; // high word 4241

// Events of the text control, as the high word of WM_COMMAND with kTextControlId.
namespace event {
inline constexpr int TextChanged = 4096;
inline constexpr int RightUp = 4097;
inline constexpr int LeftUp = 4098;
inline constexpr int MiddleUp = 4099;
inline constexpr int RightDown = 4100;
inline constexpr int LeftDown = 4101;
inline constexpr int MiddleDown = 4102;
inline constexpr int DoubleClick = 4103;
inline constexpr int MouseMove = 4104;
inline constexpr int Click = 4105;
inline constexpr int FocusLost = 4112;
inline constexpr int Key = 4114;
inline constexpr int Changed = 4115;
inline constexpr int ObjectChanged = 4116;
inline constexpr int FileExists = 4129;
inline constexpr int ObjectKind = 4130;
inline constexpr int FieldActivated = 4144;
inline constexpr int FieldColored = 4146;
inline constexpr int FieldEntered = 4147;
inline constexpr int FieldLeft = 4150;
inline constexpr int FormatChanged = 4160;
inline constexpr int FormatChanged2 = 4161;
inline constexpr int PartShown = 4242;
inline constexpr int PagesChanged = 4244;
inline constexpr int Error = 4249;
} // namespace event

// The runtime notification codes (lParam of kRichTextNotify).
namespace rtnotify {
inline constexpr int ObjectSelected = 1;
inline constexpr int FieldEntered = 2;
inline constexpr int DoubleClicked = 3;
inline constexpr int FileExists = 4;
inline constexpr int Modified = 7;
inline constexpr int RightButtonDown = 8;
inline constexpr int ObjectChanged = 9;
inline constexpr int Changed = 10;
inline constexpr int ButtonDown = 11;
inline constexpr int ButtonUp = 12;
inline constexpr int MouseMove = 13;
inline constexpr int RightButtonUp = 14;
inline constexpr int Key = 15;
inline constexpr int GotFocus = 16;
inline constexpr int LostFocus = 17;
inline constexpr int TooLong = 19;
inline constexpr int FormatChanged = 20;
} // namespace rtnotify

// What a rich text presentation of a Ravelin control tells the control's parent, as the control's own events.
namespace ravelin_event {
inline constexpr int DoubleClicked = 1280;
inline constexpr int RowClicked = 1281;
inline constexpr int CellChanged = 1792;
inline constexpr int RowChanged = 2048;
inline constexpr int FocusLost = 2309;
inline constexpr int FocusGot = 2310;
inline constexpr int Resized = 2320;
inline constexpr int PrintStart = 2323; // also the preview coming up
inline constexpr int PrintPage = 2324;  // a nonzero answer skips the page
inline constexpr int PrintEnd = 2325;
inline constexpr int RightClicked = 2314;
inline constexpr int ObjectChanged = 2317;
inline constexpr int Changed = 2318;
inline constexpr int Key = 2326;
} // namespace ravelin_event

// Parts of a document as the word-processing control numbers them.
namespace part {
inline constexpr int Header = 1;
inline constexpr int Footer = 4;
inline constexpr int Main = 16;
} // namespace part

// Messages the runtime sends a rich text window (WM_USER range and beyond); the names say what they do.
namespace rtcmsg {
inline constexpr UINT DeleteKey = 3001;
inline constexpr UINT Copy = 3002;
inline constexpr UINT Cut = 3003;
inline constexpr UINT SetFieldData = 3004;
inline constexpr UINT InsertField = 3006;
inline constexpr UINT LineCount = 3007;
inline constexpr UINT InsertPicture = 3009;
inline constexpr UINT PageCount = 3010;
inline constexpr UINT Paste = 3011;
inline constexpr UINT Preview = 3013;
inline constexpr UINT SelectText = 3022;
inline constexpr UINT SelectAll = 3023;
inline constexpr UINT ShowHeaderFooter = 3027;
inline constexpr UINT UndoState = 3028;
inline constexpr UINT CanUndo = 3038;
inline constexpr UINT Undo = 3041;
inline constexpr UINT NextPage = 3043;
inline constexpr UINT PriorPage = 3044;
inline constexpr UINT CopyRtf = 3048;
inline constexpr UINT RtfLength = 3049;
inline constexpr UINT PasteRtf = 3050;
inline constexpr UINT PageNumber = 3055;
inline constexpr UINT SetCursorPosition = 3056;
inline constexpr UINT ObjectSheet = 3064;
inline constexpr UINT DocumentSheet = 3065;
inline constexpr UINT SetAttribute = 3070;
inline constexpr UINT GetAttribute = 3071;
inline constexpr UINT StyleBits = 3116;
inline constexpr UINT Find = 3123;
inline constexpr UINT FindNext = 3124;
inline constexpr UINT FindPrevious = 3125;
inline constexpr UINT Replace = 3126;
inline constexpr UINT GetSelStart = 3129;
inline constexpr UINT SetSelStart = 3130;
inline constexpr UINT GetSelLength = 3131;
inline constexpr UINT SetSelLength = 3132;
inline constexpr UINT TextLength = 3158;
inline constexpr UINT GetText = 3159;
inline constexpr UINT Zoom = 3164;
// Asked of a rich text window that presents a Ravelin control's rows (see also kz/runtime/rich_text_record.h).
inline constexpr UINT AnyColumnUpdates = 1357; // 1 when any column of the control is updated
inline constexpr UINT RowState = 3101;         // -1 without a current row, else 0
inline constexpr UINT SaveField = 3103;        // wParam: the field whose data goes to its column
inline constexpr UINT RowsBeyondData = 3114;   // the current row past the control's rows, at least 1
inline constexpr UINT GoToCell = 3122;         // column wParam (-n: the first of 1 to n), row lParam
inline constexpr UINT RefusedFirst = 1343;     // the Ravelin control's messages from here to RefusedLast answer -1
inline constexpr UINT RefusedLast = 1345;
// Reading and selecting the text.
inline constexpr UINT LineLength = 3008; // of line lParam, counted from 1
inline constexpr UINT Position = 3012;   // lParam: a position record
inline constexpr UINT SelectLine = 3024;
inline constexpr UINT SelectWord = 3025;
inline constexpr UINT IsPageView = 3052;
inline constexpr UINT NewComputeSheet = 3060;
inline constexpr UINT SetFont = 3092; // lParam: a LOGFONTW
inline constexpr UINT DefineComputedField = 3095;
inline constexpr UINT ObjectName = 3098; // of the current object, on the window heap
inline constexpr UINT NewText = 3100;    // an empty text on the window heap
inline constexpr UINT SelectToCaret = 3107;
inline constexpr UINT SelectFromCaret = 3108;
inline constexpr UINT SelectRestOfLine = 3109; // from column wParam of the caret's line
inline constexpr UINT SelectCount = 3110;      // wParam characters from the caret
inline constexpr UINT CopySelectionRtf = 3111;
inline constexpr UINT SelectionRtfLength = 3112;
inline constexpr UINT DeleteFields = 3115; // lParam: the name, or all
inline constexpr UINT FontRecord = 3119;
inline constexpr UINT HideFloatingBar = 3137;
inline constexpr UINT LoadRtf = 3140;
inline constexpr UINT ShowFloatingBar = 3142;
inline constexpr UINT SetPageWidth = 3156;
inline constexpr UINT CopyPartRtf = 3160;
inline constexpr UINT PartRtfLength = 3161;
inline constexpr UINT InsertRtf = 3163;
inline constexpr UINT RenderAnsi = 3139;  // into a device context
inline constexpr UINT Render = 3165;      // the same with wide text
inline constexpr UINT MeasureAnsi = 3141; // the height of RTF text at page width wParam
inline constexpr UINT Measure = 3166;     // the same with wide text
inline constexpr UINT SelectionFont = 4240;
// Sent to the parent of a transparent window: paint your background into the device context wParam.
inline constexpr UINT PaintParentBackground = 2060;
} // namespace rtcmsg

// The attributes that rtcmsg::SetAttribute and rtcmsg::GetAttribute take in wParam.
namespace rtcattr {
inline constexpr WPARAM WordWrap = 3072;
inline constexpr WPARAM HeaderFooter = 3076;
inline constexpr WPARAM FieldsVisible = 3077;
inline constexpr WPARAM PictureFrame = 3078;
inline constexpr WPARAM FieldNamesVisible = 3079;
inline constexpr WPARAM PopMenu = 3080;
inline constexpr WPARAM Unit = 3081;
inline constexpr WPARAM BackColor = 3082;
inline constexpr WPARAM FieldBackColor = 3083;
inline constexpr WPARAM StatusBarShown = 3084;
inline constexpr WPARAM Ruler = 3085;
inline constexpr WPARAM ToolBar = 3086;
inline constexpr WPARAM DisplayOnly = 3087;
inline constexpr WPARAM TextBackColor = 3088;
inline constexpr WPARAM StatusBar = 3089;
inline constexpr WPARAM ControlChars = 3128;
inline constexpr WPARAM Modified = 3134;
inline constexpr WPARAM RtfLimit = 3135;
inline constexpr WPARAM Bold = 3145;
inline constexpr WPARAM Italic = 3146;
inline constexpr WPARAM Underline = 3147;
inline constexpr WPARAM Strikeout = 3148;
inline constexpr WPARAM TextColor = 3151;
inline constexpr WPARAM FontSize = 3152;
inline constexpr WPARAM Alignment = 3153;
inline constexpr WPARAM FontName = 3154;
inline constexpr WPARAM BaseLine = 3155;
inline constexpr WPARAM VScrollBar = 3157;
inline constexpr WPARAM MaxLength = 3162;
} // namespace rtcattr

// What RTC_Print takes: which pages, how many copies, on which printer. Packed as the runtime lays it out.
#pragma pack(push, 2)
struct tagRTCPrintSettings {
    const wchar_t* range; // "2-3,5"; null or empty: all
    const wchar_t* documentName;
    const wchar_t* device;
    const wchar_t* port;
    int32_t marginLeft;
    int32_t marginRight;
    int32_t marginTop;
    int32_t marginBottom;
    int16_t copies;
    int16_t parity; // 0 all pages, 1 even, 2 odd
    int16_t paperSize;
    int16_t reserved38;
    int16_t orientation;
    int32_t collate;
    int32_t options[5]; // 0: the device context is in a job already; 3: silent; 4: print dialog first
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(offsetof(tagRTCPrintSettings, copies) == 32 && offsetof(tagRTCPrintSettings, collate) == 42);
static_assert(offsetof(tagRTCPrintSettings, options) == 46 && sizeof(tagRTCPrintSettings) == 66);
#endif

// What a click in a rich text window of the Ravelin painter tells the painter, kept in the property "RTC_CLICK" of
// the window's parent.
#pragma pack(push, 2)
struct tagRTCClick {
    HWND window;
    int16_t column; // of the input position
    int32_t line;   // counted from 0 over all pages
    LOGFONTW font;  // at the selection; its height is the size in points
    int32_t backColor;
    int32_t textColor;
    int16_t alignment;
    int16_t reserved112;
    int16_t reserved114;
    int32_t inField; // 1 in a named input field
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(offsetof(tagRTCClick, font) == 10 && offsetof(tagRTCClick, backColor) == 102);
static_assert(offsetof(tagRTCClick, inField) == 116 && sizeof(tagRTCClick) == 120);
#endif

// A margin record, in the window's unit.
struct tagRTCMargins {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};

} // namespace kz

KZ_API LRESULT __stdcall RTC_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API int RTC_SetWndProcRC(int value);
KZ_API int RTC_GetExtension(const wchar_t* name, wchar_t* extension);
// The record of a rich text window, which only the library reads; null for a window that is not one.
KZ_API void* RTC_UtilGetProp(HWND window);

KZ_API int RTC_Attr_UndoDepth(HWND window, int* value, int write);
KZ_API int RTC_Attr_SelectLength(HWND window, int* value, int write);
KZ_API int RTC_Attr_SelectStart(HWND window, int* value, int write);
KZ_API int RTC_Attr_BackColor(HWND window, int* value, int write);
KZ_API int RTC_Attr_InputFieldBackColor(HWND window, int* value, int write);
KZ_API int RTC_Attr_Margin(HWND window, int* value, int which, int write);
KZ_API int RTC_Attr_Modified(HWND window, int* value, int write);
KZ_API int RTC_Attr_PictureFrame(HWND window, int* value, int write);
KZ_API int RTC_Attr_PopMenu(HWND window, int* value, int write);
KZ_API int RTC_Attr_ReadOnly(HWND window, int* value, int write);
KZ_API int RTC_Attr_ControlCharsVisible(HWND window, int* value, int write);
KZ_API int RTC_Attr_InputFieldNamesVisible(HWND window, int* value, int write);
KZ_API int RTC_Attr_InputFieldsVisible(HWND window, int* value, int write);
KZ_API int RTC_Attr_HScrollBar(HWND window, int* value, int write);
KZ_API int RTC_Attr_VScrollBar(HWND window, int* value, int write);
KZ_API int RTC_Attr_RulerBar(HWND window, int* value, int write);
KZ_API int RTC_Attr_StatusBar(HWND window, int* value, int write);
KZ_API int RTC_Attr_ToolBar(HWND window, int* value, int write);
KZ_API int RTC_Attr_HeaderFooter(HWND window, int* value, int write);
KZ_API int RTC_Attr_Unit(HWND window, int* value, int write);
KZ_API int RTC_Attr_WordWrap(HWND window, int* value, int write);
KZ_API int RTC_Attr_PaperWidth(HWND window, int* value, int write);
KZ_API int RTC_Attr_PaperHeight(HWND window, int* value, int write);
KZ_API int RTC_Attr_PaperOrientation(HWND window, int* value, int write);
KZ_API int RTC_Attr_DocumentName(HWND window, wchar_t* value, int write);
KZ_API int RTC_Attr_Pointer(HWND window, wchar_t* value, int write);

KZ_API int RTC_Cut(HWND window);
KZ_API int RTC_Copy(HWND window);
KZ_API int RTC_Paste(HWND window);
KZ_API int RTC_Clear(HWND window, int rows);
KZ_API int RTC_InsertPicture(HWND window, const wchar_t* file, int exportFormat);
KZ_API int RTC_ReplaceText(HWND window, const wchar_t* text);
KZ_API int RTC_ClearAll(HWND window);
KZ_API int RTC_SelectTextAll(HWND window);
KZ_API int RTC_SelectTextLine(HWND window);
KZ_API int RTC_SelectTextWord(HWND window);
KZ_API int RTC_SelectText(HWND window, int characters, int lines);
KZ_API int RTC_SetCursorPosition(HWND window, int column, int line);
KZ_API int RTC_Position(HWND window, int* line1, int* column1, int* line2, int* column2, int mode);
KZ_API int RTC_SelectedLength(HWND window);
KZ_API int RTC_SelectedText(HWND window, wchar_t* buffer);
KZ_API int RTC_SelectedStart(HWND window);
KZ_API int RTC_SelectedLine(HWND window);
KZ_API int RTC_SelectedColumn(HWND window);
KZ_API int RTC_SelectedPage(HWND window);
KZ_API int RTC_TextLine(HWND window, wchar_t* buffer);
KZ_API int RTC_LineCount(HWND window);
KZ_API int RTC_LineLength(HWND window);
KZ_API int RTC_PageCount(HWND window);
KZ_API int RTC_PageNo(HWND window);
KZ_API int RTC_ShowHeadFoot(HWND window, int show, int header);
KZ_API int RTC_UNDOCanUndo(HWND window);
KZ_API int RTC_UNDOUndo(HWND window);

KZ_API int RTC_IFInsert(HWND window, int flags, const wchar_t* name);
KZ_API int RTC_IFLocate(HWND window, int mode, const wchar_t* name);
KZ_API int RTC_IFDeleteAll(HWND window, const wchar_t* name);
KZ_API int RTC_IFDeleteCurrent(HWND window);
KZ_API int RTC_IFGetCurrentName(HWND window, wchar_t* buffer);
KZ_API int RTC_IFGetCurrentNameLength(HWND window);
KZ_API int RTC_IFGetData(HWND window, const wchar_t* name, wchar_t* buffer);
KZ_API int RTC_IFGetDataLength(HWND window, const wchar_t* name);
KZ_API int RTC_IFChangeData(HWND window, const wchar_t* name, const wchar_t* data);

// The fields named like the columns of a Ravelin control (its window) show the values of the current row.
KZ_API int RTC_RVShareData(HWND window, intptr_t ravelin);
KZ_API int RTC_ScrollToRow(HWND window, int row);
KZ_API int RTC_ScrollNextRow(HWND window);
KZ_API int RTC_ScrollPriorRow(HWND window);
KZ_API int RTC_ScrollNextPage(HWND window);
KZ_API int RTC_ScrollPriorPage(HWND window);

KZ_API int RTC_Scroll(HWND window, int count);
KZ_API int RTC_SetCursor(HWND window, const wchar_t* pointer);
KZ_API int RTC_GetAlignment(HWND window);
KZ_API int RTC_SetAlignment(HWND window, int alignment);
KZ_API int RTC_GetTextBold(HWND window);
KZ_API int RTC_GetTextItalic(HWND window);
KZ_API int RTC_GetTextStrikeOut(HWND window);
KZ_API int RTC_GetTextUnderline(HWND window);
KZ_API int RTC_GetTextSubscript(HWND window);
KZ_API int RTC_GetTextSuperscript(HWND window);
KZ_API int RTC_GetTextColor(HWND window);
KZ_API int RTC_GetTextBKColor(HWND window);
KZ_API int RTC_SetTextColor(HWND window, int color);
KZ_API int RTC_SetTextBKColor(HWND window, int color);
KZ_API int RTC_SetTextStyle(HWND window, int bold, int underline, int, int, int italic, int strikeout);
KZ_API int RTC_GetSpacing(HWND window);
KZ_API int RTC_SetSpacing(HWND window, int spacing);
KZ_API int RTC_GetParagraphSetting(HWND window, int which);
KZ_API int RTC_SetParagraphSetting(HWND window, int which, int value);
KZ_API void RTC_GetMargins(HWND window, kz::tagRTCMargins* margins);
KZ_API int RTC_SetMargins(HWND window, const kz::tagRTCMargins* margins);
KZ_API void RTC_SetPaperSize(HWND window, int paper, int orientation);
KZ_API int RTC_IsPreview(HWND window);
KZ_API int RTC_Preview(HWND window, int on);

KZ_API int RTC_Print(HWND window, HDC dc, kz::tagRTCPrintSettings* settings, int silent);
KZ_API BOOL __stdcall RTC_PrtAbortProc(HDC dc, int code);
// The dialog that lets the user cancel printing onto a device context the caller gave.
KZ_API INT_PTR __stdcall RTC_PrtAbortDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

KZ_API int RTC_Find(HWND window, const wchar_t* text, int forward, int ignoreCase, int wholeWord, int fromCaret);
KZ_API int RTC_FindNext(HWND window);
KZ_API INT_PTR __stdcall RTC_Find_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR __stdcall RTC_Replace_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The pages of the window's property sheets and what they call when a sheet is applied, with the record that the
// pages of one sheet share (the font and pointer callbacks with the record of their page).
KZ_API INT_PTR __stdcall RTC_DlgGeneralProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR __stdcall RTC_DlgPrintSpecProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR __stdcall RTC_DlgComputeProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR __stdcall RTC_DlgIFProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR __stdcall RTC_DlgSelectedTextProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR __stdcall RTC_DlgBitmapProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API int RTC_GeneralUpdate(void* page);
KZ_API int RTC_PrintSpecUpdate(void* page);
KZ_API int RTC_ComputeUpdate(void* page);
KZ_API int RTC_IFUpdate(void* page);
KZ_API int RTC_SelectedTextUpdate(void* page);
KZ_API int RTC_BitmapUpdate(void* page);
KZ_API int RTC_PropPtrUpdate(void* page);
KZ_API int RTC_UtilPropFontUpdate(void* font);

KZ_API int RTC_CopyRTF(HWND window, wchar_t* buffer, int selection);
KZ_API int RTC_CopyRTFLength(HWND window, int selection);
KZ_API int RTC_PasteRTF(HWND window, const wchar_t* rtf, int part, int insert);
KZ_API int RTC_LoadFromMemory(HWND window, const wchar_t* text, int whole, int type);
KZ_API int RTC_SaveDocument(HWND window, const wchar_t* file, int type);
KZ_API wchar_t* RTC_SaveToMemory(HWND window, int type);
KZ_API int RTC_InsertDocument(HWND window, const wchar_t* file, int whole, int type);
