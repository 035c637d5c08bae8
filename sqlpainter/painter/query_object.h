#pragma once

// Query objects: a statement stored as a library entry "name.srq", its data the text as UTF-16 without a terminator.
// In graphics mode the text is KZSELECT with its ARG items; in syntax mode the editor's SQL, and, when there are
// retrieval arguments, U+0001 and the ARG items.

#include "kz/sqlpainter/context.h"

#include <string>

namespace kz {

inline constexpr wchar_t kPDVQueryExtension[] = L".srq";
inline constexpr wchar_t kPDVArgumentsMark = 0x0001;

// "name.srq", the name cut to 99 characters as entries are named.
std::wstring PDV_QueryEntryName(const wchar_t* name);

// What a save stores: the model's KZSELECT, or the syntax text with the arguments after the mark.
std::wstring PDV_QueryText(tagPDVContext* context, const wchar_t* syntaxText);
// Splits a stored SQL text at the mark; the ARG items go to *arguments.
std::wstring PDV_SplitArguments(const std::wstring& text, std::wstring* arguments);
bool PDV_IsKZSelectText(const std::wstring& text);

enum class QueryIo { Ok, OpenLibraryFailed, OpenEntryFailed, WriteFailed, ReadFailed, CloseEntryFailed, CloseFailed };
QueryIo PDV_WriteQueryEntry(const wchar_t* library, const wchar_t* name, const std::wstring& text);
QueryIo PDV_ReadQueryEntry(const wchar_t* library, const wchar_t* name, std::wstring& text);

// Reads a stored text into the painter. In graphics mode a KZSELECT text builds the model and an SQL text is parsed;
// in syntax mode *syntaxText gets the statement for the editor. False, with *message set when there is one to show,
// when the text cannot be read: the painter then holds nothing of it.
bool PDV_LoadQueryText(tagPDVContext* context, const std::wstring& text, std::wstring* syntaxText,
                       std::wstring* message);

// A loaded SQL text laid out for the editor: FROM, WHERE, GROUP, HAVING and ORDER on lines of their own, a line
// feed after each comma of a list.
std::wstring PDV_LayoutSelectText(tagPDVContext* context, const std::wstring& text);

} // namespace kz
