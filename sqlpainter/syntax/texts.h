#pragma once

// What the statement texts share: heap copies, case-blind comparison, the operator and connective codes.

#include "kz/sqlpainter/context.h"

#include <string>
#include <string_view>

namespace kz {

wchar_t* PDV_HeapText(tagPDVContext* context, std::wstring_view text);
bool PDV_EqualNoCase(std::wstring_view a, std::wstring_view b);
bool PDV_StartsNoCase(std::wstring_view text, std::wstring_view prefix);
std::wstring PDV_Lower(std::wstring_view text);
std::wstring PDV_Upper(std::wstring_view text);
std::wstring_view PDV_Trim(std::wstring_view text);

// The criteria operator code of a text (case-blind), 0 when unknown; and its text.
int PDV_OperatorCode(std::wstring_view text);
const wchar_t* PDV_OperatorText(int code);
int PDV_LogicCode(std::wstring_view text);
// The join operator's string id, 0 for a text that names none.
UINT PDV_JoinOperatorId(std::wstring_view text);

// Type words of retrieval arguments, and their codes; 0 for an unknown word.
const wchar_t* PDV_ArgTypeWord(int type);
int PDV_ArgTypeCode(std::wstring_view word);

// Whether a Where or Having value is an expression, which Autoquote leaves as typed: one of ( ) * + - / % = or the
// host variable prefix stands before its last character, in quotes or not, or a quoted part is left open there (a
// value in apostrophes among them). `openQuoteOnly` tells that only a part that the last character leaves open too
// made it one.
bool PDV_IsExpression(std::wstring_view value, wchar_t hostPrefix, bool* openQuoteOnly = nullptr);

// The number a text begins with; only its first 255 characters count.
long PDV_TextToLong(const wchar_t* text);
int PDV_TextToInt(const wchar_t* text);

} // namespace kz
