// Steps through a document by characters and words.
#pragma once

#include "platform/editcontrol/text_document.h"
#include "support/text.h"

namespace kz::wed {

bool IsWordCharacter(wchar_t character);
bool IsBlank(wchar_t character);

// The blanks and tabs a line begins with.
std::wstring_view Indentation(std::wstring_view line);

Position NextCharacter(const TextDocument& document, Position position);
Position PreviousCharacter(const TextDocument& document, Position position);
Position NextWord(const TextDocument& document, Position position);
Position PreviousWord(const TextDocument& document, Position position);

// The word that touches the position; empty when there is none.
Span WordAround(const TextDocument& document, Position position);
// The line with its break.
Span WholeLine(const TextDocument& document, int line);

} // namespace kz::wed
