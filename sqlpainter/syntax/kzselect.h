#pragma once

// KZSELECT: the painter's own, database-independent text of a SELECT, stored in query objects and in the data
// sources of Ravelin objects. The writer's spacing is part of the format; the reader ignores blanks.

#include "kz/sqlpainter/context.h"

namespace kz {

// The text of the current statement on the painter's heap, ending in one blank.
wchar_t* PDV_WriteKZSelect(tagPDVContext* context, int writeArguments);
// The ARG items alone and one blank; null without retrieval arguments.
wchar_t* PDV_WriteArguments(tagPDVContext* context);
// A copy with a tilde before every double quote and every tilde.
wchar_t* PDV_KzsEscape(const wchar_t* text, tagPDVContext* context);

// Reads a text into the current statement, which the caller has emptied: 0 on success. With argumentsOnly the text
// holds only ARG items. On failure the transaction record gets message PDV_TEXT_COULD_NOT_RECONSTRUCT unless it holds
// an error already.
int PDV_ReadKZSelect(const wchar_t* text, tagPDVContext* context, int argumentsOnly);

} // namespace kz
