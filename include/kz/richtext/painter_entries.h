#pragma once

// What a rich text window asks of the Ravelin painter library (KZRVP170), bound by name, while a painter edits the
// rich text object of a Ravelin control. The painter's object, first in every call, is that control's window; its
// computed fields are the object's compute objects, which keep the rich text field's flags and width.

#include "kz/base.h"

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
// The object's mouse pointer ("ARROW!" when it names none) into the buffer, and a new one.
KZ_API int PRV_RTE_PtrGet(HWND control, wchar_t* buffer, int size);
KZ_API BOOL PRV_RTE_PtrUpdate(HWND control, const wchar_t* pointer);
// Whether the object's documents have a header and a footer.
KZ_API BOOL PRV_RTE_UpdateHeaderFooter(HWND control, int headerFooter);
// The control draws its object again after the document's fields changed.
KZ_API void PRV_RTE_RedoView(HWND control);
