#pragma once

#include "kz/sqlpainter/context.h"

namespace kz {

// What the argument dialogs answer for a confirmed empty list.
inline tagPDVArgList* const kPDVNoArguments = reinterpret_cast<tagPDVArgList*>(-1);

// Runs the dialog on a copy of the retrieval arguments: the edited copy (the caller stores it and frees the old
// one), kPDVNoArguments when the user confirmed an empty list, or null on Cancel.
tagPDVArgList* PDV_EditArguments(HWND owner, tagPDVContext* context);
// The same for the values of the arguments, which the preview substitutes.
tagPDVArgList* PDV_EditArgumentValues(HWND owner, tagPDVContext* context);

// Not "column" or "ravelin"; a letter, then letters, digits, "_" or "$"; at most 41 characters.
bool PDV_IsValidArgName(const wchar_t* name);

} // namespace kz
