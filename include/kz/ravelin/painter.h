#pragma once

// The Ravelin painter library (KZRVP170): the dialogs and readers that other painters use on Ravelin objects and
// controls. Its own painter is not part of the product, so it has no painter entry. Texts that it returns come
// from the shared heap (shr_MemAlloc with no heap) unless a heap is named.

#include "kz/base.h"
#include "kz/ravelin/object.h"

namespace kz {

struct tagThis;

// The query governor's rules, as rvp_GetPainterOptions fills them.
struct RavelinQueryRules {
    int16_t limitTables; // nonzero: at most maxTables may be joined
    int16_t maxTables;
    int16_t noCrossProducts;
    int16_t noOuterJoins;
    int16_t noDistinct;
    int16_t reserved[10];
};
static_assert(sizeof(RavelinQueryRules) == 30);

// Writes the style specification for a style code (RavelinStyle): "style(type=grid ...)" and the groups that follow
// it, as the user's settings have them. Answers its length, 0 when the buffer is too small or the code unknown.
KZ_API int rvp_GetStyleSpec(tagThis* context, int style, wchar_t* buffer, int size);
KZ_API BOOL rvp_GetPainterOptions(tagThis* context, RavelinQueryRules* rules);

// Shows an object with its data in a window of its own, retrieved through the transaction; FALSE when it cannot.
// The preview takes the object over.
KZ_API BOOL rvp_OpenPreview(tagThis* context, HWND owner, RavelinObject* object, db::tagDBRequest* transaction,
                            const wchar_t* title);

// Dialogs on a control's object. Nonzero when the user has changed it.
KZ_API BOOL rvp_UpdatePropertiesDialog(HWND control, const wchar_t* caption);
KZ_API BOOL rvp_PromptCriteriaDialog(HWND control, const wchar_t* caption);
KZ_API void rvp_QueryGovernor(HWND owner, tagThis* context);
// Builds a query from a question in plain words; mode 1 only shows the query, 0 also makes an object of it.
KZ_API void rvp_EnglishWizard(tagThis* context, int mode);
KZ_API BOOL rvp_CustomColorsDialog(HWND owner);

// A name the user chooses; null when he cancels.
KZ_API wchar_t* rvp_SelectDisplayFormat(tagThis* context, HWND owner);
KZ_API wchar_t* rvp_SelectFunction(tagThis* context, HWND owner);
// A Ravelin object of the current target's libraries, into the buffer; FALSE when none is chosen.
KZ_API BOOL rvp_SelectRavelinObject(HWND owner, tagThis* context, wchar_t* buffer, int size);

// Prints the report of a library's Ravelin object (its style, data source, columns and source) on the job whose
// device context shr_PrintGetJobHandle gave, under the page header that the caller has printed. For an entry that
// cannot be read or is no object it prints what is wrong and answers FALSE, as it does when there is no such job.
KZ_API BOOL rvp_PrintObjectReport(tagThis* context, const wchar_t* library, const wchar_t* entry, HWND cancel, HDC job);

} // namespace kz
