#pragma once

// What a rich text window asks of the Ravelin painter library (KZRVP170), bound by name, while a painter edits the
// rich text object of a Ravelin control. The painter's object, first in every call, is that control's window; its
// computed fields are the object's compute objects, which keep the rich text field's flags and width.

#include "kz/base.h"

#include <prsht.h>

namespace kz {

// The whole object's general values, as the general page edits them: on/off switches, the unit (1000 or 2540) and
// the background and input field colours in the runtime's encoding.
struct tagRTEGeneral {
    int32_t wordWrap;
    int32_t popMenu;
    int32_t displayOnly;
    int32_t picturesAsFrame;
    int32_t headerFooter;
    int32_t fieldNamesVisible;
    int32_t fieldsVisible;
    int32_t controlChars;
    int32_t ruler;
    int32_t statusBar;
    int32_t toolBar;
    int32_t unit;
    int32_t backColor;
    int32_t fieldColor;
};

// How the object's documents print: margins in thousandths of the unit, orientation (0 default, 1 landscape,
// 2 portrait), the printer's paper code (-1 customised) and bin code, and whether the user is asked first.
struct tagRTEPrintSpec {
    wchar_t documentName[32];
    int32_t marginLeft;
    int32_t marginRight;
    int32_t marginTop;
    int32_t marginBottom;
    int16_t orientation;
    int16_t paperSize;
    int16_t paperSource;
    int32_t prompt;
};

// The Ravelin object's properties that keep its print settings: the document name, then the numbers in the
// order PrintSpecNumber counts them.
inline constexpr wchar_t kPrintSpecDocumentName[] = L"ravelin.print.documentname";
inline constexpr const wchar_t* kPrintSpecNumbers[] = {L"ravelin.print.margin.left",  L"ravelin.print.margin.right",
                                                       L"ravelin.print.margin.top",   L"ravelin.print.margin.bottom",
                                                       L"ravelin.print.orientation",  L"ravelin.print.paper.size",
                                                       L"ravelin.print.paper.source", L"ravelin.print.prompt"};

inline int32_t PrintSpecNumber(const tagRTEPrintSpec& spec, int index)
{
    const int32_t numbers[] = {spec.marginLeft,  spec.marginRight, spec.marginTop,   spec.marginBottom,
                               spec.orientation, spec.paperSize,   spec.paperSource, spec.prompt};
    return numbers[index];
}

inline void SetPrintSpecNumber(tagRTEPrintSpec& spec, int index, int32_t value)
{
    switch (index) {
    case 0: spec.marginLeft = value; break;
    case 1: spec.marginRight = value; break;
    case 2: spec.marginTop = value; break;
    case 3: spec.marginBottom = value; break;
    case 4: spec.orientation = static_cast<int16_t>(value); break;
    case 5: spec.paperSize = static_cast<int16_t>(value); break;
    case 6: spec.paperSource = static_cast<int16_t>(value); break;
    default: spec.prompt = value != 0; break;
    }
}

} // namespace kz

// Marks the control's object as changed, so that the painter asks to save it.
KZ_API void PRV_RTE_SetNeedSave(HWND control);
// The computed field's expression into the buffer; its length, 0 when there is no such field.
KZ_API int PRV_RTE_GetComputeExpression(HWND control, const wchar_t* name, wchar_t* buffer, int size);
// The field's flags as the rich text window knows them (0x24 when the object keeps none) and its width.
KZ_API int PRV_RTE_GetComputeAttributes(HWND control, const wchar_t* name);
KZ_API int PRV_RTE_GetComputeWidth(HWND control, const wchar_t* name);
// TRUE for a name that a new computed field may take: a name of the language that no column or object has.
KZ_API BOOL PRV_RTE_VerifyComputeName(HWND control, const wchar_t* name);
// 1 when the expression is one of the object's language, else 0 after a warning owned by the page; with report set
// a valid expression is confirmed to the user too.
KZ_API int PRV_RTE_VerifyExpr(HWND control, HWND page, const wchar_t* expression, int report);
// Lets the user edit the expression in the engine's expression dialog; TRUE when he chose OK, with the buffer
// holding the new text.
KZ_API BOOL PRV_RTE_ModifyExpr(HWND control, HWND owner, wchar_t* expression, int size, const wchar_t* name);
// A new computed field, a changed one, and one taken out of the document; FALSE when the object refuses it.
KZ_API BOOL PRV_RTE_AddCompute(HWND control, const wchar_t* name, const wchar_t* expression, int flags, int width,
                               int verified);
KZ_API BOOL PRV_RTE_ModifyCompute(HWND control, const wchar_t* name, const wchar_t* expression, int flags, int width,
                                  int verified);
KZ_API BOOL PRV_RTE_DeleteCompute(HWND control, const wchar_t* name);
// The flags (4 changeable when the column keeps none) and width of the input field of a column, and new ones.
KZ_API int PRV_RTE_GetColumnAttributes(HWND control, const wchar_t* name);
KZ_API int PRV_RTE_GetColumnWidth(HWND control, const wchar_t* name);
KZ_API BOOL PRV_RTE_ModifyColumn(HWND control, const wchar_t* name, int flags, int width);
// The object's general values over the ones given, and new ones.
KZ_API void PRV_RTE_GeneralInit(HWND control, kz::tagRTEGeneral* values);
KZ_API BOOL PRV_RTE_GeneralUpdate(HWND control, const kz::tagRTEGeneral* values);
// The object's print settings over the ones given, and new ones.
KZ_API void PRV_RTE_PrintSpecInit(HWND control, kz::tagRTEPrintSpec* spec);
KZ_API BOOL PRV_RTE_PrintSpecUpdate(HWND control, const kz::tagRTEPrintSpec* spec);
// Pages of the painter added to a sheet of a field: the validation of a column, and the display format of a column
// (inputField set) or of a computed field. Each goes at the end of the sheet's page array, which has room for it.
KZ_API BOOL PRV_RTE_ValidationPropSheet(HWND control, const wchar_t* name, PROPSHEETHEADERW* sheet);
KZ_API BOOL PRV_RTE_FormatPropSheet(HWND control, const wchar_t* name, PROPSHEETHEADERW* sheet, int inputField);
// The background colour chosen for the selected text, and for the input fields, in the runtime's encoding.
KZ_API BOOL PRV_RTE_BackColorUpdate(HWND control, int color);
KZ_API BOOL PRV_RTE_IFBackColorUpdate(HWND control, int color);
// The object's mouse pointer ("ARROW!" when it names none) into the buffer, and a new one.
KZ_API int PRV_RTE_PtrGet(HWND control, wchar_t* buffer, int size);
KZ_API BOOL PRV_RTE_PtrUpdate(HWND control, const wchar_t* pointer);
// Whether the object's documents have a header and a footer.
KZ_API BOOL PRV_RTE_UpdateHeaderFooter(HWND control, int headerFooter);
// The control draws its object again after the document's fields changed.
KZ_API void PRV_RTE_RedoView(HWND control);
