#pragma once

// Reads statement text into the query model. The shared utilities' SQL scanner splits the clauses; the connection
// checks a SELECT without running it and describes its tables. Every parser answers null on success, or a message
// on the painter's heap that the caller shows and frees. The model is built without windows; the workspace draws
// what the model holds.

#include "kz/sqlpainter/context.h"

#include <string>
#include <string_view>

namespace kz {

// Empties the current statement (making one when there is none) and reads a SELECT into it, as kind 1009. With
// offerGraphic set, messages end with the question whether to go on in graphic mode.
wchar_t* PDV_ParseSQL(const wchar_t* text, tagPDVContext* context, int offerGraphic);

// INSERT, UPDATE and DELETE: the pairs go to the context's editList. *proceed is cleared once the target is known.
wchar_t* PDV_ParseInsert(const wchar_t* text, tagPDVContext* context, int reserved, int* proceed);
wchar_t* PDV_ParseUpdate(const wchar_t* text, tagPDVContext* context, int reserved, int* proceed);
wchar_t* PDV_ParseDelete(const wchar_t* text, tagPDVContext* context, int reserved, int* proceed);

// Makes the pairs of editList the statement's INSERT or UPDATE values, as the Column Values dialog stores them.
void PDV_StoreEditList(tagPDVContext* context);
// Frees editList with its pairs and the source select of an INSERT.
void PDV_ResetStatement(int freePairs, tagPDVContext* context);
// Closes the window of the values dialog's own table and frees the table.
void PDV_ReleaseCurrentTable(tagPDVContext* context);

// Text with tabs and line breaks outside literals, quoted names and comments turned into blanks; a comment that
// runs to its line end keeps that line end. Positions stay where they were.
std::wstring PDV_BlankLineBreaks(std::wstring_view text);
// Whether the text is one query: it begins with SELECT (after blanks and comments) and no second statement follows.
bool PDV_IsSingleQuery(std::wstring_view text);
// The statement before its options clause ("for xml ..."), which tells a host how to deliver the rows and is no
// part of what the database runs; `options` gets the clause, or an empty text without one.
std::wstring PDV_WithoutOptions(db::tagDBRequest* request, std::wstring_view text, std::wstring* options = nullptr);
// What the database says is wrong with a query's text, with its arguments as parameter markers; empty when it takes
// it, and for a text that is no query or uses an undefined argument, which the reader reports.
std::wstring PDV_CheckWithDatabase(const std::wstring& text, tagPDVContext* context);
// Whether no second statement follows the first: after a terminator only blanks and comments.
bool PDV_IsSingleStatement(std::wstring_view text);

} // namespace kz
